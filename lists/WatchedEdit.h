#pragma once

#include <QLineEdit>

#include <functional>

// An edit that reports what the number fields' rules listen to: typed
// characters, released keys, and leaving the field (not when another window
// or a popup takes the focus, which the rules' own message boxes do).
class WatchedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WatchedEdit(QWidget* parent = nullptr);

    // Decides on a typed printable character; false discards it.
    std::function<bool(QChar)> acceptsCharacter;
    // Decides whether pasted text may go in.
    std::function<bool(const QString&)> acceptsPaste;

Q_SIGNALS:
    void keyReleased();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pasteAllowed(const QString& text) const;
    bool m_inExit = false;
};
