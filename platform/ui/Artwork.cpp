/*
 * Paints the program's icons and its banner in code, so no image files are needed. Each icon
 * starts on a transparent square from canvas() and places its shapes as fractions of the side,
 * which lets one drawing serve different sizes. Outline pens have a minimum width to stay visible
 * when small. The banner paints its whole area itself and so does not use canvas().
 */
#include "platform/ui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Artwork {
namespace {

const QColor kInk(0x1f, 0x4e, 0x79);
const QColor kAccent(0x2a, 0x9d, 0x8f);

QPixmap canvas(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap retry(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = size * 0.18;
    const QRectF r(m, m, size - 2 * m, size - 2 * m);
    p.setPen(QPen(kInk, qMax(1.5, size / 9.0), Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
    // runs from 60 to 340 degrees and leaves a gap of 80.
    p.drawArc(r, 60 * 16, 280 * 16);
    // The arc's starting point, where the arrowhead sits. The sine is subtracted because y grows
    // downwards.
    const QPointF tip(r.center().x() + r.width() / 2 * qCos(qDegreesToRadians(60.0)),
                      r.center().y() - r.height() / 2 * qSin(qDegreesToRadians(60.0)));
    QPainterPath head;
    head.moveTo(tip + QPointF(-size * 0.05, -size * 0.2));
    head.lineTo(tip + QPointF(size * 0.2, size * 0.02));
    head.lineTo(tip + QPointF(-size * 0.12, size * 0.12));
    head.closeSubpath();
    p.fillPath(head, kInk);
    return pixmap;
}

QPixmap about(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setBrush(Qt::white);
    const qreal w = size * 0.14;
    // At size 100 the dot spans y 20 to 34 and the stem below it 42 to 80, both centred on x 50.
    p.drawEllipse(QRectF(size / 2.0 - w / 2, size * 0.2, w, w));
    p.drawRoundedRect(QRectF(size / 2.0 - w / 2, size * 0.42, w, size * 0.38), w / 3, w / 3);
    return pixmap;
}

QPixmap transactionLog(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(size * 0.15, size * 0.06, size * 0.7, size * 0.88);
    p.setPen(QPen(kInk, qMax(1.0, size / 16.0)));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, size / 12.0, size / 12.0);
    p.setPen(QPen(kAccent, qMax(1.0, size / 14.0), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        // The four lines fall at 22, 41, 60 and 79 percent of the page's height.
        const qreal y = page.top() + page.height() * (0.22 + i * 0.19);
        p.drawLine(QPointF(page.left() + page.width() * 0.18, y), QPointF(page.right() - page.width() * 0.18, y));
    }
    return pixmap;
}

QPixmap programOptions(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin in the middle, each rotation turns a tooth about the centre of the wheel.
    p.translate(size / 2.0, size / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const qreal outer = size * 0.46;
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.rotate(i * 45.0);
        // A tooth reaches from 0.46 to 0.26 of the size from the centre; the disc of radius 0.33
        // drawn later covers its inner end, so no gap shows.
        p.drawRect(QRectF(-size * 0.08, -outer, size * 0.16, size * 0.2));
        p.restore();
    }
    p.drawEllipse(QPointF(0, 0), size * 0.33, size * 0.33);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), size * 0.13, size * 0.13);
    return pixmap;
}

QPixmap aboutBanner(const QSize& size, const QString& versionText)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x24, 0x3b, 0x55));
    sky.setColorAt(1, QColor(0x14, 0x6c, 0x7a));
    p.fillRect(pixmap.rect(), sky);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Tahoma"));
    // Pixel sizes tie the text to the banner's height whatever the screen's resolution: at 240
    // high the title is 40 and the body 12.
    title.setPixelSize(size.height() / 6);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, size.height() / 6, size.width(), size.height() / 4), Qt::AlignCenter, QStringLiteral("Tendrel"));
    QFont body(QStringLiteral("Tahoma"));
    body.setPixelSize(qMax(10, size.height() / 20));
    p.setFont(body);
    p.drawText(QRect(16, size.height() / 2, size.width() - 32, size.height() / 3), Qt::AlignHCenter | Qt::TextWordWrap,
               QStringLiteral("MN/LOC 3.0 assessments and\nindividual service plans\nfor home-health nurses"));
    p.drawText(QRect(0, size.height() - size.height() / 6, size.width(), size.height() / 8), Qt::AlignCenter,
               QStringLiteral("Version %1").arg(versionText));
    return pixmap;
}

}  // namespace Artwork
