// TMWPrintObject: page geometry, measures and printer settings.

#include "print/PrintDrv.h"

#include "print/PaperTable.h"
#include "print/PrintUnits.h"
#include "print/PrinterBackend.h"

#include <cmath>

using namespace PrintUnits;

// Applies ScaleByValue as well as the resolution, so the result is in scaled pixels of the current
// surface.
int TMWPrintObject::InchesToPixelsHorizontal(float inches) const
{
    return inchesToPixels(inches, PixelsPerInchHorizontal, ScaleByValue);
}

int TMWPrintObject::InchesToPixelsVertical(float inches) const
{
    return inchesToPixels(inches, PixelsPerInchVertical, ScaleByValue);
}

// Takes no scale, so it undoes InchesToPixelsHorizontal only at scale 1: one inch converted at
// scale 2 reads back as two inches.
float TMWPrintObject::PixelsToInchesHorizontal(int pixels) const
{
    return pixelsToInches(pixels, PixelsPerInchHorizontal);
}

float TMWPrintObject::PixelsToInchesVertical(int pixels) const
{
    return pixelsToInches(pixels, PixelsPerInchVertical);
}

float TMWPrintObject::MMToInches(float mm) const
{
    return mmToInches(mm);
}

float TMWPrintObject::InchesToMM(float inches) const
{
    return inchesToMM(inches);
}

int TMWPrintObject::MMToPixelsHorizontal(float mm) const
{
    // Goes through the inch conversion, so millimetres pick up the scale in the same way as
    // inches.
    return InchesToPixelsHorizontal(mmToInches(mm));
}

int TMWPrintObject::MMToPixelsVertical(float mm) const
{
    return InchesToPixelsVertical(mmToInches(mm));
}

float TMWPrintObject::PixelsToMMHorizontal(int pixels) const
{
    return inchesToMM(PixelsToInchesHorizontal(pixels));
}

float TMWPrintObject::PixelsToMMVertical(int pixels) const
{
    return inchesToMM(PixelsToInchesVertical(pixels));
}

void TMWPrintObject::GetPixelsPerInch(int& x, int& y) const
{
    x = PixelsPerInchHorizontal;
    y = PixelsPerInchVertical;
}

void TMWPrintObject::GetPixelsPerMM(int& x, int& y) const
{
    x = pixelsPerMM(PixelsPerInchHorizontal);
    y = pixelsPerMM(PixelsPerInchVertical);
}

void TMWPrintObject::GetPixelsPerPage(int& x, int& y) const
{
    // The printable part of the page. In image printing and preview the gutters are 0, so this is
    // the whole page.
    x = TotalPageWidthPixels - GutterLeft - GutterRight;
    y = TotalPageHeightPixels - GutterTop - GutterBottom;
}

void TMWPrintObject::GetGutter(int& top, int& bottom, int& left, int& right) const
{
    top = GutterTop;
    bottom = GutterBottom;
    left = GutterLeft;
    right = GutterRight;
}

void TMWPrintObject::SetScale(float scaleFactor)
{
    // Written as a negated comparison so that NaN is refused too, because every comparison with
    // NaN is false. The old scale is kept on a refused value.
    if (!(scaleFactor > 0.0f) || std::isinf(scaleFactor))
        return;  // a scale of 0 or less would divide by zero everywhere
    ScaleByValue = scaleFactor;
    // This refreshes the page sizes and clamps the margins, but does not rescale margins already
    // held in pixels. Set the margins again if they should follow the new scale.
    CalculateMeasurements();
}

void TMWPrintObject::SetMeasure(MeasureType meas)
{
    // rec() gives the page store while recording and null otherwise; the setters and drawing
    // methods use the same test.
    if (TMWPages* s = rec())
        s->StoreMeasure(static_cast<int>(meas));
    Measure = meas;
}

float TMWPrintObject::toInchesH(float v) const
{
    // No scale is passed here, because InchesToPixelsHorizontal adds it later; applying it in both
    // places would count it twice.
    return toInches(Measure, v, PixelsPerInchHorizontal);
}

float TMWPrintObject::toInchesV(float v) const
{
    return toInches(Measure, v, PixelsPerInchVertical);
}

float TMWPrintObject::pixelsToMeasure(int pixels) const
{
    return PrintUnits::pixelsToMeasure(Measure, pixels, PixelsPerInchHorizontal, converting());
}

// Rereads the surface and derives page size and gutters for one of three cases: image, preview or
// printer. The order matters: the right and bottom gutters need the page size and the left and top
// gutters, and the margins are clamped last against all of them.
void TMWPrintObject::CalculateMeasurements()
{
    Surface& surface = *m_surface;
    PixelsPerInchVertical = surface.logicalDpiY();
    PixelsPerInchHorizontal = surface.logicalDpiX();

    const QPoint offset = surface.printableOffset();
    if (ImagePrinting || PreviewMode) {
        GutterLeft = 0;
        GutterTop = 0;
    } else {
        GutterLeft = offset.x();
        GutterTop = offset.y();
    }

    int width = 0;
    int height = 0;
    if (ImagePrinting) {
        // An image has no paper, so its right and bottom margins are its size. They must be set
        // before this method runs, as setMarginsInches does.
        width = RightMargin;
        height = BottomMargin;
    } else if (PreviewMode) {
        // The preview page is the paper size at screen resolution. At 96 pixels per inch, 8.5 by
        // 11 paper gives 816 by 1056, and landscape swaps the two.
        width = PrintUnits::trunc(static_cast<float>(ScreenPixelsPerInch) * m_paperWidth);
        height = PrintUnits::trunc(static_cast<float>(ScreenPixelsPerInch) * m_paperHeight);
        if (m_pageOrientation == PageOrientation::Landscape)
            std::swap(width, height);
    } else {
        const QSize size = surface.physicalSize();
        width = size.width();
        height = size.height();
    }
    TotalPageWidthPixels = width;
    TotalPageHeightPixels = height;
    TotalPageWidthInches = pixelsToInches(width, PixelsPerInchHorizontal);
    TotalPageHeightInches = pixelsToInches(height, PixelsPerInchVertical);

    if (ImagePrinting || PreviewMode) {
        GutterRight = 0;
        GutterBottom = 0;
    } else {
        const QSize printable = surface.printableSize();
        // What remains after the left gutter and the printable width: 5100 - 100 - 4900 leaves
        // 100.
        GutterRight = width - GutterLeft - printable.width();
        GutterBottom = height - GutterTop - printable.height();
    }

    // Margins are only pulled inwards here. One that was cut for a small page does not grow back
    // when the page becomes larger.
    if (TopMargin < GutterTop)
        TopMargin = GutterTop;
    if (BottomMargin > height - GutterBottom)
        BottomMargin = height - GutterBottom;
    if (LeftMargin < GutterLeft)
        LeftMargin = GutterLeft;
    if (RightMargin > width - GutterRight)
        RightMargin = width - GutterRight;
}

void TMWPrintObject::SetMargins(float top, float bottom, float left, float right)
{
    if (!PrintingOK)
        return;
    // Converts from the current measure to inches once, so setMarginsInches can take values that
    // are inches already.
    if (converting()) {
        top = toInchesV(top);
        bottom = toInchesV(bottom);
        left = toInchesH(left);
        right = toInchesH(right);
    }
    setMarginsInches(top, bottom, left, right);
}

void TMWPrintObject::setMarginsInches(float top, float bottom, float left, float right)
{
    if (!PrintingOK)
        return;
    if (ImagePrinting) {
        // Image margins skip the range checks and the recording and take the scale once. They also
        // define the image size, so the measurements are worked out again afterwards.
        TopMargin = InchesToPixelsVertical(top);
        BottomMargin = InchesToPixelsVertical(bottom);
        LeftMargin = InchesToPixelsHorizontal(left);
        RightMargin = InchesToPixelsHorizontal(right);
        CalculateMeasurements();
        return;
    }
    // Stores the margins as requested, before the corrections below, which depend on the gutters
    // and size of this surface.
    if (TMWPages* s = rec())
        s->StoreMargins(top, bottom, left, right);

    const float pageWidth = TotalPageWidthInches;
    const float pageHeight = TotalPageHeightInches;
    const float leftEdge = PixelsToInchesHorizontal(GutterLeft);
    // Right and bottom are positions from the left and top of the page, not widths of the border,
    // so their defaults are the page size less the gutter.
    const float rightEdge = pageWidth - PixelsToInchesHorizontal(GutterRight);
    const float topEdge = PixelsToInchesVertical(GutterTop);
    const float bottomEdge = pageHeight - PixelsToInchesVertical(GutterBottom);

    // "Greater than" for the width, "greater than or equal" for the height.
    if (static_cast<double>(left) + right > pageWidth) {
        left = leftEdge;
        right = rightEdge;
    }
    // Zero or less means the edge of the printable area, so four zeros select all of it.
    if (left <= 0)
        left = leftEdge;
    if (right <= 0)
        right = rightEdge;
    if (static_cast<double>(top) + bottom >= pageHeight) {
        top = topEdge;
        bottom = bottomEdge;
    }
    if (top <= 0)
        top = topEdge;
    if (bottom <= 0)
        bottom = bottomEdge;

    // The scale applies twice here (once in the conversion); stored layouts rely on it.
    TopMargin = PrintUnits::trunc(static_cast<float>(InchesToPixelsVertical(top)) * ScaleByValue);
    if (TopMargin < GutterTop)
        TopMargin = GutterTop;
    // At 600 pixels per inch and scale 0.5, a bottom of 10 inches becomes 3000 in the conversion
    // and 1500 here, and is then held inside the printable area.
    BottomMargin = PrintUnits::trunc(static_cast<float>(InchesToPixelsVertical(bottom)) * ScaleByValue);
    if (BottomMargin > TotalPageHeightPixels - GutterBottom)
        BottomMargin = TotalPageHeightPixels - GutterBottom;
    LeftMargin = PrintUnits::trunc(static_cast<float>(InchesToPixelsHorizontal(left)) * ScaleByValue);
    if (LeftMargin < GutterLeft)
        LeftMargin = GutterLeft;
    RightMargin = PrintUnits::trunc(static_cast<float>(InchesToPixelsHorizontal(right)) * ScaleByValue);
    if (RightMargin > TotalPageWidthPixels - GutterRight)
        RightMargin = TotalPageWidthPixels - GutterRight;
}

// Returns inches whatever the current measure is, with the scale still in them, and right and
// bottom as positions on the page.
void TMWPrintObject::GetMargins(float& top, float& bottom, float& left, float& right) const
{
    top = PixelsToInchesVertical(TopMargin);
    bottom = PixelsToInchesVertical(BottomMargin);
    left = PixelsToInchesHorizontal(LeftMargin);
    right = PixelsToInchesHorizontal(RightMargin);
}

void TMWPrintObject::SetDetailTopBottom(float top, float bottom)
{
    if (!PrintingOK)
        return;
    if (converting()) {
        top = toInchesV(top);
        bottom = toInchesV(bottom);
    }
    if (TMWPages* s = rec())
        s->StoreDetailArea(top, bottom);
    DetailTop = top;
    DetailBottom = bottom;
    // Places the position one line above the area, so that advancing by one line reaches its top:
    // with top 1.0 and line height 0.2 it starts at 0.8.
    LastYPosition = DetailTop - GetLineHeightInches();
}

void TMWPrintObject::ReadPrinterSpecs(bool save)
{
    if (!PrintingOK)
        return;
    PrinterBackend& printer = printerBackend();
    if (!printer.hasPrinter())
        return;  // image printing works with no printer
    const int code = printer.paperCode();
    const int orient = printer.orientationCode();
    // Saving only remembers the printer's codes for a later restore; the object's own paper and
    // orientation are loaded only when save is false.
    if (save) {
        OrigPaperSize = code;
        OrigPaperOrient = orient;
        m_origSaved = true;
    } else {
        // A code no table entry carries (a custom size) keeps the previous paper size.
        if (const auto paper = PaperTable::fromCode(code))
            PaperDimension = *paper;
        // Code 2 is landscape, and any other value counts as portrait.
        m_pageOrientation = orient == 2 ? PageOrientation::Landscape : PageOrientation::Portrait;
    }
}

void TMWPrintObject::WritePrinterSpecs(bool restoreState)
{
    // A restore is let through even when PrintingOK is false, so the printer can be put back after
    // printing has ended or failed.
    if (!restoreState && !PrintingOK)
        return;
    PrinterBackend& printer = printerBackend();
    if (!printer.hasPrinter())
        return;
    if (restoreState) {
        // Only what Start saved is put back, and only once.
        if (!m_origSaved)
            return;
        printer.setDeviceSettings(OrigPaperSize, OrigPaperOrient);
        m_origSaved = false;
    } else {
        printer.setDeviceSettings(PaperTable::code(PaperDimension),
                                  m_pageOrientation == PageOrientation::Landscape ? 2 : 1);
    }
}

void TMWPrintObject::GetPrinterSpecs()
{
    const bool old = PrintingOK;
    // ReadPrinterSpecs does nothing unless PrintingOK is set, so it is raised for this one call
    // and then put back. SetPrinterSpecs does the same for writing.
    PrintingOK = true;
    ReadPrinterSpecs(false);
    PrintingOK = old;
}

void TMWPrintObject::SetPrinterSpecs()
{
    const bool old = PrintingOK;
    PrintingOK = true;
    WritePrinterSpecs(false);
    PrintingOK = old;
}

void TMWPrintObject::ClearCanvas(Color color)
{
    if (!ImagePrinting || !m_documentActive)
        return;
    Canvas& canvas = TheCanvas();
    const Color old = canvas.brush.color;
    canvas.brush.color = color;
    // The right and bottom margins are the size of the image, so this covers all of it. The brush
    // is changed directly on the canvas and put back, without being recorded.
    canvas.fillRect({0, 0, RightMargin, BottomMargin});
    canvas.brush.color = old;
}

void TMWPrintObject::ClearCanvasArea(int xTop, int yTop, int xBottom, int yBottom, Color color)
{
    if (!ImagePrinting || !m_documentActive)
        return;
    // Inches and millimetres are converted with the scale, while pixels are used exactly as given.
    // At 100 pixels per inch and scale 1, 254 mm becomes 1000 pixels.
    auto h = [&](int v) {
        switch (Measure) {
        case mtInches: return InchesToPixelsHorizontal(static_cast<float>(v));
        case mtMM: return InchesToPixelsHorizontal(mmToInches(static_cast<float>(v)));
        case mtPixels: break;
        }
        return v;
    };
    auto vert = [&](int v) {
        switch (Measure) {
        case mtInches: return InchesToPixelsVertical(static_cast<float>(v));
        case mtMM: return InchesToPixelsVertical(mmToInches(static_cast<float>(v)));
        case mtPixels: break;
        }
        return v;
    };
    Canvas& canvas = TheCanvas();
    const Color old = canvas.brush.color;
    canvas.brush.color = color;
    canvas.fillRect({h(xTop), vert(yTop), h(xBottom), vert(yBottom)});
    canvas.brush.color = old;
}

int TMWPrintObject::TextLineHeight()
{
    // Dividing by the scale takes it out of the measured height: 40 pixels at scale 2 gives 20.
    return PrintUnits::trunc(static_cast<double>(TheCanvas().textHeight(QStringLiteral("A"))) / ScaleByValue);
}

void TMWPrintObject::PrintBitmap(Canvas& canvas, int x, int y, int width, int height, const QImage& bitmap)
{
    // The canvas takes corners and not a size, so the width and height are added to the start
    // point.
    canvas.drawBitmap({x, y, x + width, y + height}, bitmap);
}
