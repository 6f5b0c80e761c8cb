#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// How the focus left a control or container.
struct FocusExit {
    QWidget* widget = nullptr;
    Qt::FocusReason reason = Qt::OtherFocusReason;
    // Left by the Tab key going forward; Shift+Tab and the mouse are not.
    bool leftByTab() const { return reason == Qt::TabFocusReason; }
};

// Enter and exit events of one window's controls and containers (group
// boxes, panels, tab sheets), derived from where the focus goes.
//
// When the focus moves from A to B, A and then its containers up to the first
// one that also holds B are exited, innermost first; then B's containers
// below that one are entered, outermost first, and B last. A control writes
// its own pending text before its exit runs. Switching windows, message boxes
// and popups are no moves: the focus is still where it was when they end.
// An exit or enter handler may move the focus itself (back into the control it
// checks, or to another page): the move under way then stops there, and the
// original target is not entered.
//
// Handlers run through the error guard.
class FocusTracker : public QObject {
    Q_OBJECT
public:
    explicit FocusTracker(QWidget* window);
    ~FocusTracker() override;

    void onEnter(QWidget* widget, std::function<void()> handler);
    void onExit(QWidget* widget, std::function<void(const FocusExit&)> handler);

    // The control that has the focus as the window's rules see it.
    QWidget* activeControl() const { return m_current; }
    // The window's control with the keyboard focus; while a message box or
    // another window has the focus for a while, the one it comes back to.
    QWidget* focusInWindow() const;
    bool isInside(const QWidget* container) const;
    // No control has the focus any more: the exits run before this returns.
    void clearFocus();

Q_SIGNALS:
    void entered(QWidget* widget);
    void exited(QWidget* widget, Qt::FocusReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    void moveTo(QWidget* target, Qt::FocusReason reason);
    bool inWindow(const QWidget* widget) const;
    QWidget* commonContainer(QWidget* a, QWidget* b) const;
    void forget(QObject* widget);
    void watch(QWidget* widget);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_current;
    QHash<QWidget*, QList<std::function<void()>>> m_enter;
    QHash<QWidget*, QList<std::function<void(const FocusExit&)>>> m_exit;
    QList<QWidget*> m_exiting;
    Qt::FocusReason m_lastReason = Qt::OtherFocusReason;
    int m_generation = 0;
    bool m_everFocused = false;
};
