#pragma once

#include <QLineEdit>

// An edit for the number fields' rules: it reports released keys and
// remembers the selection it had when the focus left it (leaving clears a
// line edit's selection). What enters it is judged by the window's entry
// rule (TextEntry); leaving it is seen through the window's FocusTracker.
class WatchedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WatchedEdit(QWidget* parent = nullptr);

    struct Selection {
        int start = 0;
        int length = 0;
    };
    Selection selectionWhenLeft() const { return m_selectionWhenLeft; }

Q_SIGNALS:
    void keyReleased();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Selection m_selectionWhenLeft;
};
