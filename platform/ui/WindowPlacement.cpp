#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// A shown window with the frame the window manager put around it. Until the
// window manager has told its frame, Qt answers a frame of one pixel at the
// window's corner: the window alone is all that is known then.
QRect framed(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return frame.contains(window->geometry()) ? frame : window->geometry();
}

// The frame the window manager puts around a window, as it does around the
// opener; none to measure before anything is on screen.
QMargins frameMargins(const QWidget* window)
{
    const QWidget* measured = window->isVisible() ? window : openerOf(window);
    if (!measured)
        return {};
    const QRect frame = framed(measured);
    const QRect inner = measured->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// A start on one axis that keeps a stretch of `size` within [low, high); as it
// is when the stretch is longer than that.
int within(int start, int size, int low, int high)
{
    return size <= high - low ? std::clamp(start, low, high - size) : start;
}

// The frame moved as little as it takes to lie whole in the free area, where it can.
QRect inside(QRect frame, const QRect& free)
{
    frame.moveLeft(within(frame.left(), frame.width(), free.left(), free.right() + 1));
    frame.moveTop(within(frame.top(), frame.height(), free.top(), free.bottom() + 1));
    return frame;
}

}  // namespace

void centreWindow(QWidget* window, const QWidget* over)
{
    QRect area;
    if (over && over->window()->isVisible())
        area = framed(over->window());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QRect frame = framed(window);
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

const QWidget* openerOf(const QWidget* window)
{
    if (const QWidget* parent = window->parentWidget(); parent && parent->window()->isVisible())
        return parent->window();
    const QWidget* active = QApplication::activeWindow();
    return active && active != window && active->isVisible() ? active : nullptr;
}

QScreen* openingScreen(const QWidget* window)
{
    const QWidget* opener = openerOf(window);
    QScreen* screen = opener ? opener->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

QSize sizeOnScreen(const QWidget* window, const QSize& designed)
{
    const QScreen* screen = openingScreen(window);
    if (!screen)
        return designed;
    const QSize room = screen->availableGeometry().marginsRemoved(frameMargins(window)).size();
    return designed.boundedTo(room);
}

void fitToScreen(QWidget* window, const QSize& designed)
{
    window->resize(designed);
    const QScreen* screen = openingScreen(window);
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    if (sizeOnScreen(window, designed) != designed) {
        // Filling the free area of the opener's screen.
        window->move(free.topLeft());
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    // Over the window it is opened from, whole on that window's screen.
    const QWidget* opener = openerOf(window);
    if (!opener)
        return;
    const QMargins frame = frameMargins(window);
    QRect placed(QPoint(), designed.grownBy(frame));
    placed.moveCenter(framed(opener).center());
    window->move(inside(placed, free).topLeft());
}

QPoint clearOf(const QRect& frame, const QRect& keepClear, const QRect& free)
{
    if (!frame.intersects(keepClear))
        return frame.topLeft();
    // A gap, so the frame's edge does not run along the area's.
    constexpr int kGap = 8;
    QRect below = frame;
    below.moveTop(keepClear.bottom() + 1 + kGap);
    QRect above = frame;
    above.moveBottom(keepClear.top() - 1 - kGap);
    QRect right = frame;
    right.moveLeft(keepClear.right() + 1 + kGap);
    QRect left = frame;
    left.moveRight(keepClear.left() - 1 - kGap);
    for (const QRect& beside : {below, above}) {
        QRect placed = beside;
        placed.moveLeft(within(beside.left(), beside.width(), free.left(), free.right() + 1));
        if (free.contains(placed))
            return placed.topLeft();
    }
    for (const QRect& beside : {right, left}) {
        QRect placed = beside;
        placed.moveTop(within(beside.top(), beside.height(), free.top(), free.bottom() + 1));
        if (free.contains(placed))
            return placed.topLeft();
    }
    // No side has room: whole in the free area all the same, where it lies
    // under as little of the area as it can, the sides in the same order.
    QPoint best = inside(below, free).topLeft();
    qint64 least = -1;
    for (const QRect& beside : {below, above, right, left}) {
        const QRect placed = inside(beside, free);
        const QRect covered = placed.intersected(keepClear);
        const qint64 under = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || under < least) {
            least = under;
            best = placed.topLeft();
        }
    }
    return best;
}

void placeClearOf(QWidget* window, const QRect& keepClear)
{
    const QScreen* screen = openingScreen(window);
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // move() places the frame, which the window manager adds as it does around the opener.
    QRect frame(QPoint(), window->size().grownBy(frameMargins(window)));
    const QWidget* opener = openerOf(window);
    frame.moveCenter(opener ? framed(opener).center() : free.center());
    window->move(clearOf(inside(frame, free), keepClear, free));
}
