/*
 * Turns a label into something to press: mouse events become clicked(), mouseEntered() and
 * mouseLeft(), and each event still goes on to QLabel.
 */
#include "platform/controls/ClickableImage.h"

#include <QMouseEvent>

ClickableImage::ClickableImage(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the picture and released outside it is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableImage::enterEvent(QEnterEvent* event)
{
    Q_EMIT mouseEntered();
    QLabel::enterEvent(event);
}

void ClickableImage::leaveEvent(QEvent* event)
{
    Q_EMIT mouseLeft();
    QLabel::leaveEvent(event);
}
