#include "platform/controls/PageControl.h"

#include "platform/controls/ControlState.h"
#include "platform/controls/FocusTracker.h"
#include "platform/ui/ErrorGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>

PageControl::PageControl(QWidget* parent)
    : QTabWidget(parent)
{
    tabBar()->setFocusPolicy(Qt::NoFocus);
    // The arrows that scroll the tabs are for the mouse: a Tab key never lands on them.
    for (QToolButton* arrow : tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    tabBar()->installEventFilter(this);
}

void PageControl::onPageShow(int index, std::function<void()> handler) { m_show[index].append(std::move(handler)); }

void PageControl::runShowHandlers(int index)
{
    const auto handlers = m_show.value(index);
    for (const auto& handler : handlers)
        guarded(handler, window());
    Q_EMIT pageShown(index);
}

void PageControl::showActivePage()
{
    if (currentIndex() >= 0)
        runShowHandlers(currentIndex());
}

void PageControl::setActivePage(int index)
{
    const int old = currentIndex();
    if (index == old || index < 0 || index >= count())
        return;
    QWidget* oldPage = widget(old);
    // While a box of an exit rule is closing, the focus is on its way back to where it was.
    const auto focusNow = [this] { return m_tracker ? m_tracker->focusInWindow() : QApplication::focusWidget(); };
    QWidget* focus = focusNow();
    const bool focusOnOldPage = oldPage
        && ((focus && oldPage->isAncestorOf(focus)) || (m_tracker && m_tracker->isInside(oldPage)));
    if (focusOnOldPage) {
        if (m_tracker)
            m_tracker->clearFocus();
        else if (focus)
            focus->clearFocus();
        if (currentIndex() != old)
            return;  // an exit moved to another page itself
        QWidget* kept = focusNow();
        if (kept && oldPage->isAncestorOf(kept))
            return;  // an exit kept the focus on its page
    }
    setCurrentIndex(index);
    runShowHandlers(index);
    if (currentIndex() != index)
        return;  // a show handler moved on
    // Where the show handlers put it, else on the page's first control; never
    // on the tabs, the old page or nowhere, so the next key typed is not lost.
    QWidget* now = QApplication::focusWidget();
    const bool otherWindow = now && now->window() != window();
    if (!otherWindow && !(now && widget(index)->isAncestorOf(now)))
        focusFirstControl(widget(index));
    Q_EMIT changed();
}

bool PageControl::focusFirstControl(QWidget* page)
{
    if (!page)
        return false;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && ControlState::focusIfPossible(w))
            return true;
    }
    return false;
}

bool PageControl::focusNextPrevChild(bool next)
{
    QWidget* page = currentWidget();
    QWidget* focus = QApplication::focusWidget();
    if (!page || !focus || !page->isAncestorOf(focus))
        return QTabWidget::focusNextPrevChild(next);
    for (QWidget* w = next ? focus->nextInFocusChain() : focus->previousInFocusChain(); w && w != focus;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
            || !ControlState::canTakeFocus(w))
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // No other control of the page can take it: the control is left all the
    // same (its exit may move on), and when nothing moved on the focus comes
    // back to the page's first control.
    page->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QMetaObject::invokeMethod(
        this,
        [this, guard = QPointer<QWidget>(page)] {
            if (guard && QApplication::focusWidget() == guard.data() && currentWidget() == guard.data())
                focusFirstControl(guard.data());
        },
        Qt::QueuedConnection);
    return true;
}

bool PageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabBar()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const int index = tabBar()->tabAt(mouse->position().toPoint());
                if (index >= 0)
                    setActivePage(index);
            }
            return true;
        }
        case QEvent::Wheel:
            return true;
        default:
            break;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void PageControl::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) {
        setActivePage((currentIndex() + 1) % count());
        return;
    }
    if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp)) {
        setActivePage((currentIndex() - 1 + count()) % count());
        return;
    }
    QTabWidget::keyPressEvent(event);
}
