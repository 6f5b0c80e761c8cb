#pragma once

#include <QLineEdit>

#include <functional>

// An edit for the number fields' rules: it judges typed characters and
// pastes, reports released keys, and remembers the selection it had when the
// focus left it (leaving clears a line edit's selection). Leaving the field is
// seen through the window's FocusTracker.
class WatchedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WatchedEdit(QWidget* parent = nullptr);

    // Decides on a typed printable character; false discards it. A character
    // beyond the basic plane comes as its two halves.
    std::function<bool(QChar)> acceptsCharacter;
    // Decides whether a paste may go in, given the text the field would then hold.
    std::function<bool(const QString&)> acceptsPaste;

    struct Selection {
        int start = 0;
        int length = 0;
    };
    Selection selectionWhenLeft() const { return m_selectionWhenLeft; }

Q_SIGNALS:
    void keyReleased();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pasteAllowed(const QString& pasted) const;
    Selection m_selectionWhenLeft;
};
