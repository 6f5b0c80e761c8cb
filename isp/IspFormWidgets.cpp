/*
 * Paints two widgets in code, without image files: a fixed-size form page redrawn from the
 * geometry table at each paint event, and a small badge built once as a pixmap and blended over
 * white at a stored opacity.
 */
#include "isp/IspFormWidgets.h"

#include "isp/IspFormLayout.h"

#include <QPainter>
#include <QPainterPath>

IspFormPicture::IspFormPicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("image1"));
    setFixedSize(IspFormLayout::kWidth, IspFormLayout::kHeight);
    setAutoFillBackground(false);
}

void IspFormPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    IspFormLayout::paint(painter);
}

SaveIndicator::SaveIndicator(QWidget* parent)
    : QWidget(parent)
    , m_picture(holderImg())
{
    setFixedSize(65, 26);
}

QPixmap SaveIndicator::holderImg()
{
    QPixmap picture(65, 26);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(QRectF(1.5, 1.5, 62, 23), 5, 5);
    painter.fillPath(badge, QColor(0x2e, 0x8b, 0x57));
    painter.setPen(QPen(Qt::white, 2.2));
    painter.drawPolyline(QPolygonF({QPointF(8, 13), QPointF(12, 17.5), QPointF(19, 8)}));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(22, 1, 40, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Saved"));
    return picture;
}

void SaveIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Out-of-range values are clamped, so 300 paints as 1.0 and -5 as 0.0, which leaves only the
    // white fill; 128 gives about 0.50.
    painter.setOpacity(qBound(0, m_opacity, 255) / 255.0);
    painter.drawPixmap(0, 0, m_picture);
}
