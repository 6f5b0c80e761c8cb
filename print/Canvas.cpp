/*
 * Draws text, lines, shapes, pictures and fills on a Qt paint device with the font, pen and brush
 * set on the canvas at that moment. A drawing call other than the flood fill opens a Scope to get
 * a painter, puts on it the pen, brush or mode it needs, draws, and gives the painter up again.
 * Colours, styles and corner pairs are turned into Qt's own on each call, so a change of pen,
 * brush or font counts from the next call on. textOut and lineTo share penPos, which each leaves
 * where a following line starts. The flood fill bypasses the painter and writes the image's pixels
 * directly, so it refuses to run while the owner's painter is active.
 */
#include "print/Canvas.h"

#include "print/PrintUnits.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygon>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// The index is a system colour's number, answered with the nearest role of the application's
// palette. Numbers without a case, such as 0, 10 or 11, get the window background.
QColor systemColor(int index)
{
    // Without an application object there is no application palette to ask, so a
    // default-constructed one stands in.
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 1: return palette.color(QPalette::Window);           // desktop
    case 2: return palette.color(QPalette::Highlight);        // active caption
    case 3: return palette.color(QPalette::Mid);              // inactive caption
    case 4: return palette.color(QPalette::Window);           // menu
    case 5: return palette.color(QPalette::Base);             // window
    case 6: return palette.color(QPalette::Shadow);           // window frame
    case 7: return palette.color(QPalette::WindowText);       // menu text
    case 8: return palette.color(QPalette::Text);             // window text
    case 9: return palette.color(QPalette::HighlightedText);  // caption text
    case 12: return palette.color(QPalette::Dark);            // application workspace
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 16: return palette.color(QPalette::Dark);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: return palette.color(QPalette::ButtonText);
    case 19: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return palette.color(QPalette::Light);
    case 21: return palette.color(QPalette::Shadow);
    case 22: return palette.color(QPalette::Midlight);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: break;
    }
    return palette.color(QPalette::Window);
}

Qt::BrushStyle toQtBrushStyle(BrushStyle style)
{
    switch (style) {
    case BrushStyle::Solid: return Qt::SolidPattern;
    case BrushStyle::Clear: return Qt::NoBrush;
    case BrushStyle::Horizontal: return Qt::HorPattern;
    case BrushStyle::Vertical: return Qt::VerPattern;
    case BrushStyle::FDiagonal: return Qt::FDiagPattern;
    case BrushStyle::BDiagonal: return Qt::BDiagPattern;
    case BrushStyle::Cross: return Qt::CrossPattern;
    case BrushStyle::DiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

// Corners may come in any order: {10, 5, 4, 9} becomes a rectangle at (4, 5), 6 wide and 4 high,
// covering columns 4 to 9 and rows 5 to 8.
QRect toQRect(const DeviceRect& r)
{
    // Normalised; right and bottom excluded.
    const int l = std::min(r.left, r.right);
    const int t = std::min(r.top, r.bottom);
    return QRect(l, t, std::abs(r.right - r.left), std::abs(r.bottom - r.top));
}

// The parametric angle (degrees) of the ray from the ellipse's centre towards (x, y).
double parametricAngle(double cx, double cy, double rx, double ry, double x, double y)
{
    const double dx = x - cx;
    const double dy = y - cy;
    if (dx == 0 && dy == 0)
        return 0;
    // y grows downwards on the device while angles grow anticlockwise, hence -dy. Scaling by the
    // other radius gives the ellipse's parameter, not the plain angle: with rx 20 and ry 10, the
    // offset (20, -10) gives atan2(200, 200), which is 45 degrees, where the plain angle is about
    // 27.
    return std::atan2(-dy * rx, dx * ry) * 180.0 / std::numbers::pi;
}

}  // namespace

// A plain colour holds red in its lowest byte, then green, then blue, the reverse of Qt's QRgb:
// 0x0000FF is red and 0xFF0000 is blue. A system colour carries its index in the lowest byte.
QColor toQColor(Color color)
{
    if (Colors::isSystem(color))
        return systemColor(color & 0xFF);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Builds the font anew from the canvas's settings on each call. Measuring and drawing both go
// through it, so a measured width matches the text drawn.
QFont Canvas::qfont() const
{
    QFont f(font.name);
    int pixels = PrintUnits::fontPixelSize(font.size, fontPixelsPerInch);
    if (font.cellHeight > 0) {
        // A rotated font is asked for by its cell height (ascent + descent).
        QFont probe(font.name);
        // The font is measured at a trial size, in plain style, and the size is then scaled by
        // wanted over measured height: a trial of 30 pixels that measures 36, with a cell height
        // of 40, ends at about 33.
        probe.setPixelSize(pixels);
        probe.setKerning(false);
        const int h = QFontMetrics(probe).height();
        if (h > 0)
            pixels = std::max(1, PrintUnits::mulDiv(font.cellHeight, pixels, h));
    }
    // Qt refuses a pixel size of zero or less, so a very small font still gets one pixel.
    f.setPixelSize(std::max(1, pixels));
    f.setBold(font.style.testFlag(FontStyle::Bold));
    f.setItalic(font.style.testFlag(FontStyle::Italic));
    f.setUnderline(font.style.testFlag(FontStyle::Underline));
    f.setStrikeOut(font.style.testFlag(FontStyle::StrikeOut));
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// A painter for one operation: the owner's when there is one (its state saved
// and restored), otherwise a new one on an image device; none on a printer
// outside a job.
class PainterCanvas::Scope {
public:
    // The owner's active painter comes first, even when there is a raster image. The image is the
    // condition for opening a painter here; a device without one leaves the scope empty, so
    // callers test it before using -> or *.
    explicit Scope(PainterCanvas& canvas)
    {
        if (canvas.m_painter && canvas.m_painter->isActive()) {
            m_painter = canvas.m_painter;
            m_painter->save();
            m_saved = true;
        } else if (canvas.m_raster && canvas.m_device && !canvas.m_raster->isNull()) {
            // An image takes one painter at a time. This one ends with the scope, which frees the
            // image for the next operation or for the flood fill.
            m_own.emplace(canvas.m_device);
            if (m_own->isActive())
                m_painter = &*m_own;
        }
    }
    ~Scope()
    {
        // Only a borrowed painter was saved, so only that one is restored; pen, brush, composition
        // mode, rotation and render hints set by the operation go back with it.
        if (m_saved)
            m_painter->restore();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    QPainter* operator->() const { return m_painter; }
    QPainter& operator*() const { return *m_painter; }
    explicit operator bool() const { return m_painter != nullptr; }

private:
    std::optional<QPainter> m_own;
    QPainter* m_painter = nullptr;
    bool m_saved = false;
};

PainterCanvas::PainterCanvas(QPaintDevice* device, QImage* raster)
    : m_device(device)
    , m_raster(raster)
{
}

// Only the device and image change: while the owner's painter is active, drawing still goes to
// that painter, though text is measured for the new device.
void PainterCanvas::setDevice(QPaintDevice* device, QImage* raster)
{
    m_device = device;
    m_raster = raster;
}

int PainterCanvas::textWidth(const QString& text)
{
    const QFont f = qfont();
    const QFontMetrics fm = m_device ? QFontMetrics(f, m_device) : QFontMetrics(f);
    return fm.horizontalAdvance(text);
}

// The height of one line, ascent plus descent, whatever the text holds: line breaks in it add
// nothing.
int PainterCanvas::textHeight(const QString& text)
{
    Q_UNUSED(text);
    const QFont f = qfont();
    const QFontMetrics fm = m_device ? QFontMetrics(f, m_device) : QFontMetrics(f);
    return fm.height();
}

void PainterCanvas::preparePen(QPainter& p) const
{
    if (pen.style == PenStyle::Clear) {
        p.setPen(Qt::NoPen);
        return;
    }
    QPen qpen(toQColor(pen.color));
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale; negative widths are taken as that
    // too.
    qpen.setWidth(std::max(0, pen.width));
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    switch (pen.style) {
    case PenStyle::Dash: qpen.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: qpen.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: qpen.setStyle(Qt::DashDotLine); break;
    case PenStyle::DashDotDot: qpen.setStyle(Qt::DashDotDotLine); break;
    default: qpen.setStyle(Qt::SolidLine); break;
    }
    p.setPen(qpen);
}

void PainterCanvas::prepareBrush(QPainter& p) const
{
    p.setBrush(QBrush(toQColor(brush.color), toQtBrushStyle(brush.style)));
}

// The pen mode as a raster operation; only raster devices know them (printers
// and PDF files draw as Copy). False when nothing is to be drawn (Nop).
bool PainterCanvas::prepareMode(QPainter& p) const
{
    if (pen.mode == PenMode::Nop)
        return false;
    // True here means draw with the composition mode left as it is, so callers go on as usual.
    if (!m_raster || pen.mode == PenMode::Copy)
        return true;
    // The raster operations combine the bits of pen and destination: for MaskPenNot, a source byte
    // 0xF0 over 0x3C gives 0xF0 and not 0x3C, which is 0xC0. With Xor, drawing the same shape
    // twice brings the old pixels back. A mode without a case is drawn as an ordinary copy.
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (pen.mode) {
    case PenMode::Black: mode = QPainter::RasterOp_ClearDestination; break;
    case PenMode::White: mode = QPainter::RasterOp_SetDestination; break;
    case PenMode::Not: mode = QPainter::RasterOp_NotDestination; break;
    case PenMode::NotCopy: mode = QPainter::RasterOp_NotSource; break;
    case PenMode::MergePenNot: mode = QPainter::RasterOp_SourceOrNotDestination; break;
    case PenMode::MaskPenNot: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case PenMode::MergeNotPen: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case PenMode::MaskNotPen: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case PenMode::Merge: mode = QPainter::RasterOp_SourceOrDestination; break;
    case PenMode::NotMerge: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case PenMode::Mask: mode = QPainter::RasterOp_SourceAndDestination; break;
    case PenMode::NotMask: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case PenMode::Xor: mode = QPainter::RasterOp_SourceXorDestination; break;
    case PenMode::NotXor: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    default: break;
    }
    p.setCompositionMode(mode);
    return true;
}

void PainterCanvas::textOut(int x, int y, const QString& text)
{
    const QFont f = qfont();
    const QFontMetrics fm = m_device ? QFontMetrics(f, m_device) : QFontMetrics(f);
    // Measured outside the scope, because penPos moves on by this width even when there is no
    // painter to draw with.
    const int advance = fm.horizontalAdvance(text);
    {
        Scope p(*this);
        if (p) {
            p->setFont(f);
            if (font.escapement != 0) {
                p->translate(x, y);
                // Escapement is in tenths of a degree anticlockwise and Qt turns clockwise, hence
                // the minus: 900 becomes -90 and the text reads upwards. The origin is moved to
                // (x, y) first, so the text turns about its own top left corner.
                p->rotate(-font.escapement / 10.0);
                if (brush.style != BrushStyle::Clear)
                    p->fillRect(QRect(0, 0, advance, fm.height()), toQColor(brush.color));
                p->setPen(toQColor(font.color));
                p->drawText(QPoint(0, fm.ascent()), text);
            } else {
                if (brush.style != BrushStyle::Clear)
                    p->fillRect(QRect(x, y, advance, fm.height()), toQColor(brush.color));
                p->setPen(toQColor(font.color));
                // (x, y) is the top left of the text's cell while Qt places text by its baseline,
                // which lies one ascent lower. The background is filled before this so that it
                // lies under the letters.
                p->drawText(QPoint(x, y + fm.ascent()), text);
            }
        }
    }
    penPos = QPoint(x + advance, y);
}

void PainterCanvas::lineTo(int x, int y)
{
    {
        Scope p(*this);
        if (p && prepareMode(*p)) {
            preparePen(*p);
            p->drawLine(penPos, QPoint(x, y));
        }
    }
    // The position moves even when nothing was drawn (no painter, or mode Nop), so a chain of
    // lines keeps its shape.
    penPos = QPoint(x, y);
}

void PainterCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    Scope p(*this);
    if (!p || !prepareMode(*p))
        return;
    preparePen(*p);
    prepareBrush(*p);
    const QRect r = toQRect({x1, y1, x2, y2});
    // The outline of a thin pen covers left .. right - 1, as the platform's does.
    const int shrink = pen.width <= 1 && pen.style != PenStyle::Clear ? 1 : 0;
    // For corners (0, 0) and (10, 10) and a thin pen, Qt gets a box 9 wide, whose one-pixel
    // outline covers columns 0 to 9. The lower bound keeps an empty rectangle from turning
    // negative.
    p->drawEllipse(QRect(r.x(), r.y(), std::max(0, r.width() - shrink), std::max(0, r.height() - shrink)));
}

// (x3, y3) and (x4, y4) need not lie on the ellipse: they give the rays from its centre at which
// the curve starts and ends, running anticlockwise.
void PainterCanvas::arcOrPie(bool pie, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Scope p(*this);
    if (!p || !prepareMode(*p))
        return;
    preparePen(*p);
    const QRect r = toQRect({x1, y1, x2, y2});
    // Centre and radii come from the full rectangle, not the shrunk box, and keep their halves.
    // The least radius of 0.5 keeps a flat rectangle from wiping out a term of the angle.
    const double cx = r.x() + r.width() / 2.0;
    const double cy = r.y() + r.height() / 2.0;
    const double rx = std::max(r.width() / 2.0, 0.5);
    const double ry = std::max(r.height() / 2.0, 0.5);
    const double start = parametricAngle(cx, cy, rx, ry, x3, y3);
    const double end = parametricAngle(cx, cy, rx, ry, x4, y4);
    double span = std::fmod(end - start, 360.0);
    // Keeps the sweep anticlockwise: from 90 to 45 degrees the difference is -45, so the curve
    // runs 315. Equal angles give 360, the whole ellipse.
    if (span <= 0)
        span += 360.0;
    const int shrink = pen.width <= 1 && pen.style != PenStyle::Clear ? 1 : 0;
    const QRect box(r.x(), r.y(), std::max(0, r.width() - shrink), std::max(0, r.height() - shrink));
    // Qt takes angles in sixteenths of a degree, anticlockwise from three o'clock: 90 degrees is
    // 1440.
    const int a = PrintUnits::roundHalfEven(start * 16);
    const int s = PrintUnits::roundHalfEven(span * 16);
    if (pie) {
        prepareBrush(*p);
        p->drawPie(box, a, s);
    } else {
        p->setBrush(Qt::NoBrush);
        p->drawArc(box, a, s);
    }
}

void PainterCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    arcOrPie(false, x1, y1, x2, y2, x3, y3, x4, y4);
}

void PainterCanvas::pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    arcOrPie(true, x1, y1, x2, y2, x3, y3, x4, y4);
}

void PainterCanvas::fillRect(const DeviceRect& rect)
{
    if (brush.style == BrushStyle::Clear)
        return;
    Scope p(*this);
    if (!p)
        return;
    p->fillRect(toQRect(rect), QBrush(toQColor(brush.color), toQtBrushStyle(brush.style)));
}

void PainterCanvas::frameRect(const DeviceRect& rect)
{
    if (brush.style == BrushStyle::Clear)
        return;  // the frame is drawn with the brush, and a clear brush draws nothing
    Scope p(*this);
    if (!p)
        return;
    const QRect r = toQRect(rect);
    // Without this an empty rectangle would still get strips, the bottom one a row above its top.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QColor c = toQColor(brush.color);
    // Four strips one pixel thick, all inside the rectangle: {0, 0, 10, 5} paints rows 0 and 4 and
    // columns 0 and 9. The pen's width and style play no part.
    p->fillRect(QRect(r.x(), r.y(), r.width(), 1), c);
    p->fillRect(QRect(r.x(), r.y() + r.height() - 1, r.width(), 1), c);
    p->fillRect(QRect(r.x(), r.y(), 1, r.height()), c);
    p->fillRect(QRect(r.x() + r.width() - 1, r.y(), 1, r.height()), c);
}

void PainterCanvas::floodFill(int x, int y, Color color, FillStyle style)
{
    // Qt has no flood fill; this one works on raster images only.
    if (!m_raster || m_raster->isNull() || (m_painter && m_painter->isActive()))
        throw PrintError("flood fill needs a raster image");
    // Pixels are read and written below as 32-bit QRgb values, so an image in another format is
    // converted in place first, and stays converted.
    QImage& img = *m_raster;
    if (img.format() != QImage::Format_RGB32 && img.format() != QImage::Format_ARGB32)
        img.convertTo(QImage::Format_RGB32);
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return;
    // The top byte is masked off in comparisons, so alpha, or the unused byte of RGB32, cannot
    // make equal colours differ.
    const QRgb target = toQColor(color).rgb() & 0xFFFFFF;
    const QRgb fill = toQColor(brush.color).rgb();
    auto at = [&](int px, int py) { return reinterpret_cast<const QRgb*>(img.constScanLine(py))[px] & 0xFFFFFF; };
    auto fillable = [&](int px, int py) {
        const QRgb c = at(px, py);
        // Surface fills the connected area that has the given colour; otherwise the colour is a
        // border, and everything up to it is filled.
        return style == FillStyle::Surface ? c == target : c != target;
    };
    // A surface that already has the fill colour needs no work.
    if (!fillable(x, y) || (at(x, y) == (fill & 0xFFFFFF) && style == FillStyle::Surface))
        return;
    // Marks filled pixels. In a border fill a painted pixel usually still counts as fillable, so
    // without the marks the loop would never end.
    std::vector<bool> done(static_cast<std::size_t>(img.width()) * static_cast<std::size_t>(img.height()), false);
    auto index = [&](int px, int py) { return static_cast<std::size_t>(py) * static_cast<std::size_t>(img.width()) + static_cast<std::size_t>(px); };
    std::vector<QPoint> stack {QPoint(x, y)};
    while (!stack.empty()) {
        QPoint s = stack.back();
        stack.pop_back();
        int lx = s.x();
        const int py = s.y();
        // A pixel can be stacked several times before its turn comes; the later copies are dropped
        // here.
        if (done[index(lx, py)] || !fillable(lx, py))
            continue;
        // Widens the seed to the whole open run on its row, left and then right, before anything
        // is painted.
        while (lx > 0 && !done[index(lx - 1, py)] && fillable(lx - 1, py))
            --lx;
        int rx = s.x();
        while (rx + 1 < img.width() && !done[index(rx + 1, py)] && fillable(rx + 1, py))
            ++rx;
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        for (int px = lx; px <= rx; ++px) {
            line[px] = fill;
            done[index(px, py)] = true;
        }
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= img.height())
                continue;
            // Stacks each open pixel above and below the run: a run over columns 2 to 6 adds at
            // most 5 on either side. The first one taken fills its whole run, and the others in it
            // fall out at the check above.
            for (int px = lx; px <= rx; ++px)
                if (!done[index(px, ny)] && fillable(px, ny))
                    stack.emplace_back(px, ny);
        }
    }
}

void PainterCanvas::polyline(const QList<QPoint>& points)
{
    if (points.isEmpty())
        return;
    Scope p(*this);
    if (!p || !prepareMode(*p))
        return;
    preparePen(*p);
    // The line stays open and is not filled, unlike the polygon, which Qt closes from the last
    // point to the first.
    p->drawPolyline(QPolygon(points));
}

void PainterCanvas::polygon(const QList<QPoint>& points)
{
    if (points.isEmpty())
        return;
    Scope p(*this);
    if (!p || !prepareMode(*p))
        return;
    preparePen(*p);
    prepareBrush(*p);
    // Odd-even filling leaves areas enclosed twice empty, such as the middle of a five-pointed
    // star drawn in one stroke.
    p->drawPolygon(QPolygon(points), Qt::OddEvenFill);
}

void PainterCanvas::stretchDraw(const DeviceRect& rect, const Picture& picture)
{
    if (picture.image.isNull())
        return;
    Scope p(*this);
    if (!p)
        return;
    // Scaling without smoothing takes whole source pixels and blends in no new colours.
    // Transparent parts of the picture let the page show through, which drawBitmap does not.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(toQRect(rect), picture.image);
}

void PainterCanvas::drawBitmap(const DeviceRect& rect, const QImage& image)
{
    if (image.isNull())
        return;
    // The 24-bit copy of the platform has no alpha: flatten onto white.
    QImage rgb(image.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        // The inner block ends this painter before the copy is drawn. A fully transparent pixel
        // arrives on the page as white and covers what was there.
        QPainter flat(&rgb);
        flat.drawImage(0, 0, image);
    }
    Scope p(*this);
    if (!p)
        return;
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(toQRect(rect), rgb);
}
