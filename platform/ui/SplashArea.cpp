/*
 * Centres a rectangle of fixed size in a screen's free area.
 */
#include "platform/ui/SplashArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace SplashArea {

QRect within(const QRect& free)
{
    QRect area(QPoint(), kSize);
    // Only the position changes, so a free area smaller than kSize is overhung.
    area.moveCenter(free.center());
    return area;
}

QRect onPrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? within(screen->availableGeometry()) : QRect();
}

}  // namespace SplashArea
