// TMWPrintObject: graphics output.

#include "print/PrintDrv.h"

#include "print/PrintUnits.h"
#include "print/PrinterBackend.h"

using namespace PrintUnits;

// ---- Mapping -------------------------------------------------------------------

float TMWPrintObject::toPixelsH(float v) const
{
    // The shape methods hold coordinates in pixels and not inches. This result is what they record
    // and then pass to shapeX, which maps it to the device.
    return toSurfacePixels(Measure, v, PixelsPerInchHorizontal, ScaleByValue);
}

float TMWPrintObject::toPixelsV(float v) const
{
    return toSurfacePixels(Measure, v, PixelsPerInchVertical, ScaleByValue);
}

float TMWPrintObject::shapeK() const
{
    // Both axes share this one factor, so shapeX and shapeY differ only in the gutter. The
    // resolutions are read from the surface itself and not from the stored fields.
    return shapeFactor(m_surface->logicalDpiX(), m_surface->logicalDpiY());
}

int TMWPrintObject::shapeX(float v) const
{
    return shapeToDevice(v, shapeK(), ScaleByValue, GutterLeft);
}

int TMWPrintObject::shapeY(float v) const
{
    return shapeToDevice(v, shapeK(), ScaleByValue, GutterTop);
}

// Line widths are in pixels of the selected printer: the width times the
// ratio of the page to the printer's printable width; as given in image printing.
int TMWPrintObject::scaledWidth(int width) const
{
    if (ImagePrinting)
        return width;
    // The selected printer's width is used in preview too, which keeps lines in proportion to the
    // page. With a page of 850 pixels and a printer width of 5100, a width of 12 becomes about 2
    // at scale 1.
    return scaledLineWidth(width, TotalPageWidthPixels, printerBackend().pageWidth(), ScaleByValue);
}

// ---- Pen and brush -------------------------------------------------------------

void TMWPrintObject::SetPenColor(Color color)
{
    // The canvas is changed even while recording, because the getter reads the value back from
    // there. The other pen and brush setters work in the same way.
    TheCanvas().pen.color = color;
    if (TMWPages* s = rec())
        s->StorePColor(color);
}

Color TMWPrintObject::GetPenColor()
{
    return TheCanvas().pen.color;
}

void TMWPrintObject::SetPenStyle(PenStyle style)
{
    TheCanvas().pen.style = style;
    if (TMWPages* s = rec())
        s->StorePStyle(style);
}

PenStyle TMWPrintObject::GetPenStyle()
{
    return TheCanvas().pen.style;
}

void TMWPrintObject::SetPenMode(PenMode mode)
{
    TheCanvas().pen.mode = mode;
    if (TMWPages* s = rec())
        s->StorePMode(mode);
}

PenMode TMWPrintObject::GetPenMode()
{
    return TheCanvas().pen.mode;
}

void TMWPrintObject::SetPenWidth(int width)
{
    // Sets the pen to the width as given, limited to 16 bits; SetLineWidth is the one that scales
    // for the page.
    TheCanvas().pen.width = std::clamp(width, 0, 65535);
    if (TMWPages* s = rec())
        s->StoreLineWidth(static_cast<quint16>(toWord(width)));
}

int TMWPrintObject::GetPenWidth()
{
    return TheCanvas().pen.width;
}

void TMWPrintObject::SetLineWidth(int width)
{
    // Limited first because the record holds 16 bits: 70000 becomes 65535.
    width = std::clamp(width, 0, 65535);
    TheCanvas().pen.width = std::clamp(scaledWidth(width), 0, 65535);
    // The unscaled width is stored, since the scaled one fits only the current page and printer.
    if (TMWPages* s = rec())
        s->StoreLineWidth(static_cast<quint16>(width));
}

int TMWPrintObject::GetLineWidth()
{
    // Returns the scaled pen width, which can differ from the value given to SetLineWidth. Passing
    // it back there would scale it a second time.
    return TheCanvas().pen.width;
}

void TMWPrintObject::SetBrushColor(Color color)
{
    TheCanvas().brush.color = color;
    if (TMWPages* s = rec())
        s->StoreBColor(color);
}

Color TMWPrintObject::GetBrushColor()
{
    return TheCanvas().brush.color;
}

void TMWPrintObject::SetBrushStyle(BrushStyle style)
{
    TheCanvas().brush.style = style;
    if (TMWPages* s = rec())
        s->StoreBStyle(style);
}

BrushStyle TMWPrintObject::GetBrushStyle()
{
    return TheCanvas().brush.style;
}

void TMWPrintObject::UnShade()
{
    // The printer's own canvas, directly and unrecorded: no effect on the preview.
    PrinterBackend& printer = printerBackend();
    if (printer.hasPrinter())
        printer.surface().canvas().brush.color = Colors::White;
}

// ---- Lines and boxes (inch family) ---------------------------------------------

void TMWPrintObject::DrawLine(float topX, float topY, float bottomX, float bottomY, int lineWidth)
{
    if (!PrintingOK)
        return;
    // Converted before recording, so the record is in inches whatever the measure was.
    if (converting()) {
        topX = toInchesH(topX);
        topY = toInchesV(topY);
        bottomX = toInchesH(bottomX);
        bottomY = toInchesV(bottomY);
    }
    const int width = std::clamp(lineWidth, 0, 65535);
    if (TMWPages* s = rec())
        s->StoreLine(topX, topY, bottomX, bottomY, static_cast<quint16>(width));
    Canvas& canvas = TheCanvas();
    // The width applies to this line alone. It is put back on the exception path as well, so a
    // failed line does not change the pen for later drawing.
    const int oldWidth = canvas.pen.width;
    canvas.pen.width = std::clamp(scaledWidth(width), 0, 65535);
    // The gutters are subtracted because canvas coordinates start at the printable corner and not
    // at the paper's edge: 1 inch at 600 pixels per inch with a gutter of 100 lands at 500.
    canvas.moveTo(InchesToPixelsHorizontal(topX) - GutterLeft, InchesToPixelsVertical(topY) - GutterTop);
    try {
        canvas.lineTo(InchesToPixelsHorizontal(bottomX) - GutterLeft, InchesToPixelsVertical(bottomY) - GutterTop);
    } catch (...) {
        canvas.pen.width = oldWidth;
        throw;
    }
    canvas.pen.width = oldWidth;
}

void TMWPrintObject::DrawTheBox(float topX, float topY, float bottomX, float bottomY, int lineWidth)
{
    // A box is four separate lines round the corners, and is recorded as such. Each goes through
    // DrawLine, which converts the coordinates, so they must arrive in the caller's measure.
    DrawLine(topX, topY, bottomX, topY, lineWidth);
    DrawLine(bottomX, topY, bottomX, bottomY, lineWidth);
    DrawLine(bottomX, bottomY, topX, bottomY, lineWidth);
    DrawLine(topX, bottomY, topX, topY, lineWidth);
}

void TMWPrintObject::DrawBox(float xTop, float yTop, float xBottom, float yBottom, int lineWidth)
{
    if (!PrintingOK)
        return;
    const Color old = GetBrushColor();
    // The brush takes the pen's colour while the sides are drawn and is then put back. Nothing is
    // filled, and both changes are recorded around the four lines.
    SetBrushColor(GetPenColor());
    DrawTheBox(xTop, yTop, xBottom, yBottom, lineWidth);
    SetBrushColor(old);
}

void TMWPrintObject::DrawBoxShaded(float xTop, float yTop, float xBottom, float yBottom, int lineWidth, Color shading)
{
    // FillRect does not test PrintingOK itself, so this check also keeps the fill off the page
    // when printing is not under way.
    if (!PrintingOK)
        return;
    const Color old = GetBrushColor();
    SetBrushColor(shading);
    // The fill comes first so that it does not cover the outline. FillRect works in pixels and
    // DrawTheBox in inches, but each converts from the caller's measure, so the same untouched
    // coordinates go to both.
    FillRect(xTop, yTop, xBottom, yBottom);
    SetBrushColor(GetPenColor());
    DrawTheBox(xTop, yTop, xBottom, yBottom, lineWidth);
    SetBrushColor(old);
}

void TMWPrintObject::DrawIt(float a, float b, float c, float d)
{
    DrawBoxShaded(a, b, c, d, 1, Colors::Silver);
    // The two diagonals come after the shaded box, as its silver fill would hide them.
    DrawLine(a, b, c, d, 2);
    DrawLine(a, d, c, b, 2);
}

void TMWPrintObject::ShadeNotWorked()
{
    DrawBox(0, 0, 0, 0, 1);
}

// ---- Shapes (pixel family) -------------------------------------------------------

void TMWPrintObject::Ellipse(float x1, float y1, float x2, float y2)
{
    // Unlike the line and box methods, the shape methods do not test PrintingOK; a caller that
    // needs the check must make it.
    if (converting()) {
        x1 = toPixelsH(x1);
        y1 = toPixelsV(y1);
        x2 = toPixelsH(x2);
        y2 = toPixelsV(y2);
    }
    // Recorded before shapeX and shapeY are applied, so the stored values are free of the gutters
    // and the device factor. The other shape methods keep this order.
    if (TMWPages* s = rec())
        s->StoreEllipse(x1, y1, x2, y2);
    TheCanvas().ellipse(shapeX(x1), shapeY(y1), shapeX(x2), shapeY(y2));
}

void TMWPrintObject::Arc(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    if (converting()) {
        // Each x is converted with the horizontal resolution and each y with the vertical one,
        // which matters where the two differ.
        x1 = toPixelsH(x1), y1 = toPixelsV(y1), x2 = toPixelsH(x2), y2 = toPixelsV(y2);
        x3 = toPixelsH(x3), y3 = toPixelsV(y3), x4 = toPixelsH(x4), y4 = toPixelsV(y4);
    }
    if (TMWPages* s = rec())
        s->StoreArc(x1, y1, x2, y2, x3, y3, x4, y4);
    TheCanvas().arc(shapeX(x1), shapeY(y1), shapeX(x2), shapeY(y2), shapeX(x3), shapeY(y3), shapeX(x4), shapeY(y4));
}

void TMWPrintObject::Pie(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    if (converting()) {
        x1 = toPixelsH(x1), y1 = toPixelsV(y1), x2 = toPixelsH(x2), y2 = toPixelsV(y2);
        x3 = toPixelsH(x3), y3 = toPixelsV(y3), x4 = toPixelsH(x4), y4 = toPixelsV(y4);
    }
    if (TMWPages* s = rec())
        s->StorePie(x1, y1, x2, y2, x3, y3, x4, y4);
    TheCanvas().pie(shapeX(x1), shapeY(y1), shapeX(x2), shapeY(y2), shapeX(x3), shapeY(y3), shapeX(x4), shapeY(y4));
}

void TMWPrintObject::FillRect(float x1, float y1, float x2, float y2)
{
    if (converting()) {
        x1 = toPixelsH(x1);
        y1 = toPixelsV(y1);
        x2 = toPixelsH(x2);
        y2 = toPixelsV(y2);
    }
    if (TMWPages* s = rec())
        s->StoreFillRect(x1, y1, x2, y2);
    TheCanvas().fillRect({shapeX(x1), shapeY(y1), shapeX(x2), shapeY(y2)});
}

void TMWPrintObject::FrameRect(float x1, float y1, float x2, float y2)
{
    if (converting()) {
        x1 = toPixelsH(x1);
        y1 = toPixelsV(y1);
        x2 = toPixelsH(x2);
        y2 = toPixelsV(y2);
    }
    if (TMWPages* s = rec())
        s->StoreFrameRect(x1, y1, x2, y2);
    TheCanvas().frameRect({shapeX(x1), shapeY(y1), shapeX(x2), shapeY(y2)});
}

void TMWPrintObject::FloodFill(float x, float y, Color color, FillStyle fillStyle)
{
    if (converting()) {
        x = toPixelsH(x);
        y = toPixelsV(y);
    }
    if (TMWPages* s = rec())
        s->StoreFloodFill(x, y, color, fillStyle);
    // Only the start point is mapped; the colour and fill style go to the canvas unchanged.
    TheCanvas().floodFill(shapeX(x), shapeY(y), color, fillStyle);
}

void TMWPrintObject::MoveTo(float x1, float y1)
{
    if (converting()) {
        x1 = toPixelsH(x1);
        y1 = toPixelsV(y1);
    }
    if (TMWPages* s = rec())
        s->StoreMoveTo(x1, y1);
    // Sets the canvas's current point, from which LineTo draws. DrawLine moves the same point, so
    // a call to it between MoveTo and LineTo changes where the line starts.
    TheCanvas().moveTo(shapeX(x1), shapeY(y1));
}

void TMWPrintObject::LineTo(float x1, float y1)
{
    if (converting()) {
        x1 = toPixelsH(x1);
        y1 = toPixelsV(y1);
    }
    if (TMWPages* s = rec())
        s->StoreLineTo(x1, y1);
    TheCanvas().lineTo(shapeX(x1), shapeY(y1));
}

namespace {
std::vector<float> capped(const std::vector<float>& values)
{
    // The limit counts single values, not points, and values past it are dropped without notice.
    // The cast gives std::min two arguments of one type.
    std::vector<float> v(values.begin(), values.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(values.size()), TMWPolygon::Capacity));
    return v;
}
}  // namespace

void TMWPrintObject::PolyLine(const std::vector<float>& values)
{
    std::vector<float> v = capped(values);
    // Values alternate x and y, so even indexes use the horizontal conversion and odd ones the
    // vertical.
    if (converting())
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = (i % 2 == 0) ? toPixelsH(v[i]) : toPixelsV(v[i]);
    // The record receives the list after capping and conversion, the same values that are drawn
    // below.
    if (TMWPages* s = rec())
        s->StorePolyLine(v);
    QList<QPoint> points;
    // Point j takes values 2j and 2j + 1 while 2j is below the last index.
    const int last = static_cast<int>(v.size()) - 1;
    // Six values give last = 5 and three points. Five values give last = 4 and two points, so a
    // lone x at the end is ignored.
    for (int j = 0; 2 * j < last; ++j)
        points << QPoint(shapeX(v[static_cast<std::size_t>(2 * j)]), shapeY(v[static_cast<std::size_t>(2 * j + 1)]));
    TheCanvas().polyline(points);
}

void TMWPrintObject::Polygon(const std::vector<float>& values)
{
    std::vector<float> v = capped(values);
    if (converting())
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = (i % 2 == 0) ? toPixelsH(v[i]) : toPixelsV(v[i]);
    if (TMWPages* s = rec())
        s->StorePolygon(v);
    QList<QPoint> points;
    // The size is made signed before 1 is taken off. For an empty list last is then -1 and the
    // loop does not run, where an unsigned size would wrap to a huge number.
    const int last = static_cast<int>(v.size()) - 1;
    for (int j = 0; 2 * j < last; ++j)
        points << QPoint(shapeX(v[static_cast<std::size_t>(2 * j)]), shapeY(v[static_cast<std::size_t>(2 * j + 1)]));
    TheCanvas().polygon(points);
}

// ---- Pictures (inch family) ------------------------------------------------------

void TMWPrintObject::PrintGraphic(float x, float y, float w, float h, const Picture& thePicture)
{
    if (!PrintingOK)
        return;
    // This runs before the tests for -1, so a -1 given in pixels becomes a small fraction of an
    // inch and is not taken as the special value.
    if (converting()) {
        x = toInchesH(x);
        y = toInchesV(y);
        w = toInchesH(w);
        h = toInchesV(h);
    }
    if (TMWPages* s = rec()) {
        // The inch values are stored as they are, with any -1 still in place, because the size and
        // position below depend on the surface.
        s->StoreGraphic(x, y, w, h, thePicture);
        return;  // pictures are not drawn while recording
    }

    // Natural size is the picture's own pixel count times this factor and the scale; a given size
    // goes through the inch conversion instead.
    const float k = shapeK();
    // −1 (natural size, centred) is recognised on the inch value.
    const int width = (w == -1.0f)
        ? PrintUnits::trunc(static_cast<float>(thePicture.width) * k * ScaleByValue)
        : InchesToPixelsHorizontal(w);
    const int height = (h == -1.0f)
        ? PrintUnits::trunc(static_cast<float>(thePicture.height) * k * ScaleByValue)
        : InchesToPixelsVertical(h);
    int left;
    // With a page of 5100, a width of 1000, a gutter of 100 and scale 1, the left edge is 4000 / 2
    // = 2000. A picture as wide as the page or wider starts at 0.
    if (x == -1.0f)
        left = width < TotalPageWidthPixels
            ? PrintUnits::trunc(static_cast<double>(TotalPageWidthPixels) * ScaleByValue - width - GutterLeft) / 2
            : 0;
    else
        left = InchesToPixelsHorizontal(x) - GutterLeft;
    int top;
    // The same rule with the page height and the top gutter. The two directions are independent,
    // so a picture can be centred in one and placed in the other.
    if (y == -1.0f)
        top = height < TotalPageHeightPixels
            ? PrintUnits::trunc(static_cast<double>(TotalPageHeightPixels) * ScaleByValue - height - GutterTop) / 2
            : 0;
    else
        top = InchesToPixelsVertical(y) - GutterTop;

    Canvas& canvas = TheCanvas();
    const DeviceRect rect {left, top, left + width, top + height};
    // In image printing the picture is stretched into the rectangle whatever its kind; the choice
    // by kind below applies to preview and printer pages.
    if (ImagePrinting) {
        canvas.stretchDraw(rect, thePicture);
        return;
    }
    switch (thePicture.kind) {
    case Picture::Kind::Icon:
        canvas.stretchDraw(rect, thePicture);
        break;
    case Picture::Kind::Bitmap:
        // Bitmaps pass their image data to PrintBitmap, while icons are drawn from the picture as
        // a whole.
        PrintBitmap(canvas, left, top, width, height, thePicture.image);
        break;
    case Picture::Kind::Other:
    case Picture::Kind::None:
        break;  // any other kind of graphic is not drawn
    }
}
