/*
 * Turns the application's raw focus changes into exits and enters for one window's widget tree.
 * The event filter notes the reason of each focus event, onFocusChanged() drops changes that are
 * no real move, and moveTo() walks from m_current up to the common container and down to the
 * target, running the handlers. Handlers can move the focus and so re-enter moveTo(); m_generation
 * lets the outer call notice and stop, and m_exiting keeps a running exit from starting again.
 */
#include "platform/controls/FocusTracker.h"

#include "platform/ui/ErrorGuard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSet>
#include <QWidget>

FocusTracker::FocusTracker(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::onFocusChanged);
    QWidget* focus = QApplication::focusWidget();
    if (focus && inWindow(focus)) {
        m_current = focus;
        m_everFocused = true;
    }
}

FocusTracker::~FocusTracker() { qApp->removeEventFilter(this); }

void FocusTracker::watch(QWidget* widget)
{
    // Being a key in either hash marks a widget as connected already, so this has to run before
    // the caller appends its handler.
    if (m_enter.contains(widget) || m_exit.contains(widget))
        return;
    connect(widget, &QObject::destroyed, this, &FocusTracker::forget);
}

void FocusTracker::forget(QObject* widget)
{
    // By the time destroyed() arrives the QWidget part is gone; the pointer serves only as a key.
    auto* w = static_cast<QWidget*>(widget);
    m_enter.remove(w);
    m_exit.remove(w);
    m_exiting.removeAll(w);
}

void FocusTracker::onEnter(QWidget* widget, std::function<void()> handler)
{
    watch(widget);
    m_enter[widget].append(std::move(handler));
}

void FocusTracker::onExit(QWidget* widget, std::function<void(const FocusExit&)> handler)
{
    watch(widget);
    m_exit[widget].append(std::move(handler));
}

bool FocusTracker::inWindow(const QWidget* widget) const
{
    return m_window && widget && (widget == m_window || m_window->isAncestorOf(widget));
}

QWidget* FocusTracker::focusInWindow() const
{
    QWidget* actual = QApplication::focusWidget();
    if (actual && inWindow(actual))
        return actual;
    return m_window ? m_window->focusWidget() : nullptr;
}

bool FocusTracker::isInside(const QWidget* container) const
{
    return m_current && container && (m_current == container || container->isAncestorOf(m_current));
}

bool FocusTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        m_lastReason = static_cast<QFocusEvent*>(event)->reason();
    return QObject::eventFilter(watched, event);
}

void FocusTracker::onFocusChanged(QWidget*, QWidget*)
{
    if (!m_window)
        return;
    // Read afresh, since a focus handler may have moved the focus again after this signal's
    // arguments were set.
    QWidget* actual = QApplication::focusWidget();
    const Qt::FocusReason reason = m_lastReason;
    if (actual && !inWindow(actual))
        return;  // another window (a message box, a popup) has it for a while
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        // Coming back from another window or a popup is no move; only the
        // window's very first focus counts as entering a control.
        if (m_everFocused || !actual)
            return;
    }
    moveTo(actual, reason);
}

void FocusTracker::clearFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && inWindow(focus)) {
        m_lastReason = Qt::OtherFocusReason;
        focus->clearFocus();  // runs the exits through focusChanged
        return;
    }
    // Another window has the focus: the control it would come back to has it no more.
    if (QWidget* kept = m_window ? m_window->focusWidget() : nullptr)
        kept->clearFocus();
    // The window's kept focus has to be cleared before this: interrupted() compares
    // focusInWindow() with the null target and would otherwise stop the walk at the first widget.
    if (m_current)
        moveTo(nullptr, Qt::OtherFocusReason);
}

QWidget* FocusTracker::commonContainer(QWidget* a, QWidget* b) const
{
    if (!a || !b)
        return m_window;
    QSet<QWidget*> above;
    for (QWidget* w = a; w; w = w->parentWidget()) {
        above.insert(w);
        if (w == m_window)
            break;
    }
    for (QWidget* w = b; w; w = w->parentWidget()) {
        if (above.contains(w))
            return w;
        if (w == m_window)
            break;
    }
    return m_window;
}

void FocusTracker::moveTo(QWidget* target, Qt::FocusReason reason)
{
    if (target == m_current)
        return;
    if (target)
        m_everFocused = true;
    // A nested moveTo() raises the count: if this call took 5 and a handler's move takes 6,
    // interrupted() turns true here.
    const int generation = ++m_generation;
    QPointer<QWidget> guardTarget(target);
    const auto interrupted = [&] {
        // A handler moved the focus itself; its move has been followed already.
        // A box a handler showed is no move: the focus comes back where it was.
        return generation != m_generation || focusInWindow() != guardTarget.data() || (target && !guardTarget);
    };
    QWidget* common = commonContainer(m_current, target);

    for (QWidget* w = m_current; w && w != common && w != m_window;) {
        QWidget* parent = w->parentWidget();
        if (!m_exiting.contains(w)) {
            // While w's exit handlers run, a nested move passes over w, so they are not run twice.
            m_exiting.append(w);
            QPointer<QWidget> alive(w);
            const FocusExit exit {w, reason};
            // A copy, as a handler may register others or delete w, which drops its list.
            const auto handlers = m_exit.value(w);
            for (const auto& handler : handlers) {
                guarded([&] { handler(exit); }, m_window);
                if (!alive || interrupted())
                    break;
            }
            if (alive)
                Q_EMIT exited(w, reason);
            m_exiting.removeAll(w);
            if (interrupted())
                return;
        }
        // Moves up with the walk, so a move begun by the container's handler starts its exits
        // there, not at the control already left.
        m_current = parent;
        w = parent;
    }

    QList<QWidget*> chain;
    for (QWidget* w = target; w && w != common && w != m_window; w = w->parentWidget())
        chain.prepend(w);
    for (QWidget* w : std::as_const(chain)) {
        m_current = w;
        QPointer<QWidget> alive(w);
        const auto handlers = m_enter.value(w);
        for (const auto& handler : handlers) {
            guarded(handler, m_window);
            if (!alive || interrupted())
                break;
        }
        if (alive)
            Q_EMIT entered(w);
        if (interrupted())
            return;
    }
    // Needed when nothing was entered: from a control to its own container the chain is empty, and
    // with a null target m_current becomes null.
    m_current = target;
}
