#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The frame the window manager puts around a window, as it does around the
// opener; none to measure before anything is on screen.
QMargins frameMargins(const QWidget* window)
{
    const QWidget* measured = window->isVisible() ? window : openerOf(window);
    if (!measured)
        return {};
    const QRect frame = measured->frameGeometry();
    const QRect inner = measured->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

}  // namespace

void centreWindow(QWidget* window, const QWidget* over)
{
    QRect area;
    if (over && over->window()->isVisible())
        area = over->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QRect frame = window->frameGeometry();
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
    placed.moveCenter(opener->frameGeometry().center());
    placed.moveLeft(std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
    window->move(placed.topLeft());
}
