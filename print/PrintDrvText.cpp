// TMWPrintObject: text output.

#include "print/PrintDrv.h"

#include "print/PrintUnits.h"

#include <cmath>

using namespace PrintUnits;

namespace {

// Runs a function when the scope ends, also when an error leaves it.
template <class F>
class Finally {
public:
    explicit Finally(F f)
        : m_f(std::move(f))
    {
    }
    ~Finally() { m_f(); }
    // A copy would run the function a second time, so copying is ruled out.
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F m_f;
};

FontSpec face(const FontSpec& font)
{
    FontSpec f;
    f.name = font.name;
    f.size = font.size;
    f.style = font.style;
    f.color = font.color;
    return f;
}

}  // namespace

// ---- Fonts -------------------------------------------------------------------

void TMWPrintObject::SetFontName(const QString& name)
{
    if (!PrintingOK)
        return;
    FontSpec& f = TheCanvas().font;
    f.name = name;
    // The record takes the whole font although one value changed, so a recorded change does not
    // depend on the ones before it.
    if (TMWPages* s = rec())
        s->StoreFontChange(f.name, f.size, f.style, f.color);
}

void TMWPrintObject::SetFontSize(int size)
{
    if (!PrintingOK)
        return;
    FontSpec& f = TheCanvas().font;
    f.size = std::clamp(size, 0, 65535);
    if (TMWPages* s = rec())
        s->StoreFontChange(f.name, f.size, f.style, f.color);
}

void TMWPrintObject::SetFontStyle(FontStyles style)
{
    if (!PrintingOK)
        return;
    FontSpec& f = TheCanvas().font;
    f.style = style;
    if (TMWPages* s = rec())
        s->StoreFontChange(f.name, f.size, f.style, f.color);
}

void TMWPrintObject::SetFontInformation(const QString& name, int size, FontStyles style)
{
    if (!PrintingOK)
        return;
    FontSpec& f = TheCanvas().font;
    f.name = name;
    f.size = std::clamp(size, 0, 65535);
    f.style = style;
    if (TMWPages* s = rec())
        s->StoreFontChange(f.name, f.size, f.style, f.color);
}

void TMWPrintObject::SetFontInfo(const FontSpec& font)
{
    if (!PrintingOK)
        return;
    const FontSpec given = face(font);  // the argument may be the canvas font itself
    FontSpec& f = TheCanvas().font;
    f.name = given.name;
    f.size = given.size;
    f.style = given.style;
    f.color = given.color;
    CalculateMeasurements();
    if (TMWPages* s = rec())
        s->StoreFontChange(given.name, given.size, given.style, given.color);
}

void TMWPrintObject::SetFontColor(Color color)
{
    // Works without the PrintingOK test of the other font setters, and is recorded as a colour
    // change, not as a whole font.
    TheCanvas().font.color = color;
    if (TMWPages* s = rec())
        s->StoreFColor(color);
}

QString TMWPrintObject::GetFontName()
{
    return TheCanvas().font.name;
}

int TMWPrintObject::GetFontSize()
{
    return TheCanvas().font.size;
}

FontStyles TMWPrintObject::GetFontStyle()
{
    return TheCanvas().font.style;
}

Color TMWPrintObject::GetFontColor()
{
    return TheCanvas().font.color;
}

void TMWPrintObject::SetFontAngle(int angle)
{
    if (!PrintingOK)
        return;
    // Only the angle is noted here. WriteLine turns the canvas font for each text and puts it back
    // afterwards.
    RotateAngle = angle;
    if (TMWPages* s = rec())
        s->StoreFontAngle(angle);
}

int TMWPrintObject::GetFontAngle()
{
    // The escapement is in tenths of a degree, so 450 gives 45.
    return TheCanvas().font.escapement / 10;
}

void TMWPrintObject::SaveCurrentFont()
{
    if (!PrintingOK)
        return;
    // The counter goes on past StackDepth without storing anything, so that deeper saves still
    // pair with their restores. The restore for such a save lowers the counter and leaves the font
    // alone.
    ++CurrentFontRecord;
    if (CurrentFontRecord >= 1 && CurrentFontRecord <= StackDepth)
        CurrentFonts[static_cast<std::size_t>(CurrentFontRecord - 1)] = face(TheCanvas().font);
}

void TMWPrintObject::RestoreCurrentFont()
{
    if (!PrintingOK)
        return;
    if (CurrentFontRecord >= 1 && CurrentFontRecord <= StackDepth) {
        auto& slot = CurrentFonts[static_cast<std::size_t>(CurrentFontRecord - 1)];
        // Goes through SetFontInfo, so the restored font is measured and recorded like any other
        // change. A restore without a save finds the counter at 0 and does nothing.
        if (slot)
            SetFontInfo(*slot);
        slot.reset();
        --CurrentFontRecord;
    } else if (CurrentFontRecord > StackDepth) {
        --CurrentFontRecord;
    }
}

// ---- Position and lines -----------------------------------------------------

float TMWPrintObject::GetYPosition() const
{
    return fromInches(Measure, LastYPosition, PixelsPerInchVertical, ScaleByValue);
}

void TMWPrintObject::SetYPosition(float yPosition)
{
    if (!PrintingOK)
        return;
    // The position is held in inches whatever the current unit; GetYPosition converts it back.
    if (converting())
        yPosition = toInchesV(yPosition);
    LastYPosition = yPosition;
    if (TMWPages* s = rec())
        s->StoreSetY(yPosition);
}

void TMWPrintObject::SetTopOfPage()
{
    if (!PrintingOK)
        return;
    LastYPosition = DetailTop;
    LastXPosition = PixelsToInchesHorizontal(LeftMargin);
    if (TMWPages* s = rec())
        s->StoreGeneral(commTopOfPage);
}

void TMWPrintObject::NextLine()
{
    if (!PrintingOK)
        return;
    LastYPosition = LastYPosition + GetLineHeightInches();
    // Moves first, then asks whether one more line would still fit. With a scale of 1, a bottom at
    // 10, a line height of 0.2 and Y at 9.7, the move gives 9.9 and the next line would reach
    // 10.1, so a page begins. No new-line command is recorded then.
    const double next = static_cast<double>(LastYPosition) + GetLineHeightInches();
    if (DryRun && AutoPaging && static_cast<double>(DetailBottom) / ScaleByValue < next) {
        NewPage();
    } else if (TMWPages* s = rec()) {
        s->StoreGeneral(commNewLine);
    }
    LastXPosition = PixelsToInchesHorizontal(LeftMargin);
}

void TMWPrintObject::NewLines(int number)
{
    if (!PrintingOK)
        return;
    for (int i = 0; i < number; ++i) {
        NextLine();
        if (std::fabs(static_cast<double>(LastYPosition) - DetailTop) < 0.001)
            break;  // a new page has begun
    }
}

void TMWPrintObject::SaveCurrentY()
{
    const int previous = CurrentYRecord;
    // As with the fonts, saves beyond StackDepth are counted but not stored.
    ++CurrentYRecord;
    if (previous < StackDepth && previous >= 0)
        CurrentYPosition[static_cast<std::size_t>(previous)] = LastYPosition;
    if (TMWPages* s = rec())
        s->StoreGeneral(commSaveY);
}

void TMWPrintObject::RestoreCurrentY()
{
    if (CurrentYRecord >= 1 && CurrentYRecord <= StackDepth)
        LastYPosition = CurrentYPosition[static_cast<std::size_t>(CurrentYRecord - 1)];
    // Recorded at every call, as SaveCurrentY is, so replay pops what it pushed.
    if (TMWPages* s = rec())
        s->StoreGeneral(commRestoreY);
    if (CurrentYRecord > 0)
        --CurrentYRecord;
}

int TMWPrintObject::GetLineHeightPixels()
{
    return TextLineHeight();
}

float TMWPrintObject::GetLineHeightInches()
{
    return PixelsToInchesVertical(GetLineHeightPixels());
}

float TMWPrintObject::GetLineHeightMM()
{
    return inchesToMM(GetLineHeightInches());
}

int TMWPrintObject::LinesToPixels(int line)
{
    if (line < 0)
        return 0;
    // Multiplied as long long, so a large line count cannot overflow int before the limit applies.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(line) * GetLineHeightPixels(), 0, PixelLimit));
}

int TMWPrintObject::GetLinesPerPage()
{
    const int lh = GetLineHeightPixels();
    if (lh <= 0)
        return 0;
    // Counts the whole page between the gutters, not the detail area: 3300 pixels with gutters of
    // 50 and lines of 50 give 3200 / 50 = 64.
    return (TotalPageHeightPixels - GutterTop - GutterBottom) / lh;
}

int TMWPrintObject::GetLinesInDetailArea()
{
    const int lh = GetLineHeightPixels();
    if (lh <= 0)
        return 0;
    return std::clamp(InchesToPixelsVertical(DetailBottom - DetailTop) / lh, 0, 65535);
}

int TMWPrintObject::GetLinesLeft()
{
    if (LastYPosition > DetailBottom)
        return 0;
    const float lh = GetLineHeightInches();
    if (lh <= 0)
        return 0;
    // Part lines do not count: a bottom at 10, Y at 9.3 and a height of 0.2 give 3.5, so 3 lines.
    return std::clamp(PrintUnits::trunc((static_cast<double>(DetailBottom) - LastYPosition) / lh), 0, 65535);
}

int TMWPrintObject::GetTextWidth(const QString& text)
{
    // The scale is divided out of the canvas width: 301 at a scale of 2 gives 150.
    return PrintUnits::trunc(static_cast<double>(TheCanvas().textWidth(text)) / ScaleByValue);
}

float TMWPrintObject::GetTextWidthInches(const QString& text)
{
    return PixelsToInchesHorizontal(GetTextWidth(text));
}

float TMWPrintObject::GetTextWidthMM(const QString& text)
{
    return PixelsToMMHorizontal(GetTextWidth(text));
}

// ---- Tab and indent -----------------------------------------------------------

void TMWPrintObject::SetTab(float inches)
{
    if (!PrintingOK)
        return;
    if (converting())
        inches = toInchesH(inches);
    // Kept in inches. WriteLine adds a positive tab to the x it has worked out, which is why the
    // centring and right-aligning methods set the tab to 0 around their call.
    CurrentTab = inches;
    if (TMWPages* s = rec())
        s->StoreTab(inches);
}

float TMWPrintObject::GetTab() const
{
    return fromInches(Measure, CurrentTab, PixelsPerInchHorizontal, ScaleByValue);
}

void TMWPrintObject::SetIndent(float indent)
{
    if (converting())
        indent = toInchesH(indent);
    CurrentIndent = indent;
    if (TMWPages* s = rec())
        s->StoreIndent(indent);
}

float TMWPrintObject::GetIndent() const
{
    return fromInches(Measure, CurrentIndent, PixelsPerInchHorizontal, ScaleByValue);
}

// ---- Writing ------------------------------------------------------------------

void TMWPrintObject::WriteLine(float x, float y, const QString& text)
{
    if (!PrintingOK)
        return;

    // 1. The caller's values to inches; the special values pass unchanged.
    if (converting()) {
        if (x > -0.01f)
            x = toInchesH(x);
        // The limit of -0.01 keeps the special values -1 and -2 out of the conversion, while a y
        // that rounding has left a hair below 0 still counts as a position.
        if (y > -0.01f)
            y = toInchesV(y);
    }

    // 2. Horizontal device position.
    int px;
    // From 0 up, x is a position; -1 continues at LastXPosition, which unrotated text leaves at
    // its own end; any other negative value starts at the left margin.
    if (x >= 0)
        px = InchesToPixelsHorizontal(x);
    else if (x == -1.0f)
        px = InchesToPixelsHorizontal(LastXPosition);
    else
        px = LeftMargin;
    if (px < GutterLeft)
        px = GutterLeft;
    if (CurrentTab > 0)
        px += InchesToPixelsHorizontal(CurrentTab);

    // 3. Vertical device position.
    int py = 0;
    if (y > -0.01f) {
        py = InchesToPixelsVertical(y);
        if (py < GutterTop)
            py = GutterTop;
        if (py > TotalPageHeightPixels - GutterBottom)
            py = TotalPageHeightPixels - GutterBottom;
        LastYPosition = y;  // unclamped; an explicit Y never starts a page
    } else if (y == -1.0f) {
        // -1 means the next line, and the page test comes before the move. With a scale of 1, a
        // bottom at 10 and a height of 0.2, Y at 9.9 would give 10.1 and starts a page, while Y at
        // 9.7 just moves to 9.9.
        if (DryRun && AutoPaging
            && static_cast<double>(DetailBottom) / ScaleByValue < static_cast<double>(LastYPosition) + GetLineHeightInches())
            NewPage();
        LastYPosition = LastYPosition + GetLineHeightInches();
        py = InchesToPixelsVertical(LastYPosition);
    } else if (y == -2.0f) {
        // -2 stays on the current line, so a page begins only if that line is already past the
        // bottom.
        if (DryRun && AutoPaging && static_cast<double>(DetailBottom) / ScaleByValue < LastYPosition)
            NewPage();
        py = InchesToPixelsVertical(LastYPosition);
    }
    // Any other negative Y: the top edge, at the current line while recording.

    // 4. The text cell is clear or filled with the brush colour.
    Canvas& canvas = TheCanvas();
    const BrushState savedBrush = canvas.brush;
    Finally restoreBrush([&] { canvas.brush = savedBrush; });
    // Only the style changes, so the colour recorded with the text is still the one the caller had
    // set.
    canvas.brush.style = PrintTransparent ? BrushStyle::Clear : BrushStyle::Solid;

    // 5. The position, recorded in inches before every text.
    {
        const MeasureType old = Measure;
        // SetYPosition reads its argument in the current unit, but LastYPosition is in inches.
        // Without the switch, 2 inches would be taken as 2 mm under mtMM.
        Measure = mtInches;
        SetYPosition(LastYPosition);
        Measure = old;
    }

    // 6. Rotated text gets its own font; other text moves the current X.
    const bool rotated = RotateAngle != 0;
    const FontSpec originalFont = canvas.font;
    if (rotated) {
        const int cell = PrintUnits::trunc(static_cast<float>(GetLineHeightPixels()) * ScaleByValue);
        canvas.font.cellHeight = std::max(1, cell);
        canvas.font.escapement = RotateAngle * 10;
        CalculateMeasurements();
    } else {
        // Leaves X at the end of this text for a following call with x = -1. The device position
        // is divided by the scale because GetTextWidth has already done so for the width.
        LastXPosition = PixelsToInchesHorizontal(GetTextWidth(text) + PrintUnits::trunc(static_cast<double>(px) / ScaleByValue));
    }
    // Declared after restoreBrush, so it runs first on the way out; both also run when recording
    // or drawing throws.
    Finally restoreFont([&] {
        if (rotated) {
            canvas.font = originalFont;
            CalculateMeasurements();
        }
    });

    // 7. Record, or draw from the top of the text cell.
    if (TMWPages* s = rec())
        s->StoreText(x, LastYPosition, text, canvas.brush.color);
    else
        canvas.textOut(px - GutterLeft, py - GutterTop, text);
}

void TMWPrintObject::WriteLineAlign(float y, const QString& text, int align)
{
    switch (align) {
    case 0:
        WriteLine(pixelsToMeasure(LeftMargin), y, text);
        break;
    case 1:
        WriteLineCenter(y, text);
        break;
    case 2:
        WriteLineRight(y, text);
        break;
    case 3: {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        // For "12.50" the fraction is ".50W", and the point is set that far left of the right
        // margin; WriteLineDecimal then moves the start back by the width of "12". A text without
        // a point is taken whole and ends about one W before the margin.
        const QString fraction = (dot >= 0 ? text.mid(dot) : text) + QLatin1Char('W');
        const int w = GetTextWidth(fraction);
        WriteLineDecimal(pixelsToMeasure(RightMargin - w), y, text);
        break;
    }
    case 4:
        WriteLine(pixelsToMeasure(LeftMargin) + GetIndent(), y, text);
        break;
    default:
        break;
    }
}

void TMWPrintObject::WriteLineCenter(float y, const QString& text)
{
    if (!PrintingOK)
        return;
    const int w = GetTextWidth(text);
    // Margins at 100 and 900 and a width of 201 give 100 + 599 / 2 = 399. The tab is 0 during the
    // call because WriteLine would add it and push the text off centre.
    const int p = LeftMargin + (RightMargin - LeftMargin - w) / 2;
    const float tab = GetTab();
    SetTab(0);
    WriteLine(pixelsToMeasure(p), y, text);
    SetTab(tab);
}

namespace {
// The caller supplies p in inches as well, since this free function cannot reach the object's
// resolution.
float backFromPixels(MeasureType measure, int p, float inchesOfP)
{
    switch (measure) {
    case mtMM: return inchesToMM(inchesOfP);
    case mtPixels: return static_cast<float>(p);
    case mtInches: break;
    }
    return inchesOfP;
}
}  // namespace

void TMWPrintObject::WriteLineCenterToX(float x, float y, const QString& text)
{
    if (!PrintingOK)
        return;
    const int w = TheCanvas().textWidth(text);
    double xPixels = x;
    if (Measure == mtInches)
        xPixels = InchesToPixelsHorizontal(x);
    else if (Measure == mtMM)
        xPixels = MMToPixelsHorizontal(x);
    // x is the middle of the text: 300 pixels and a width of 101 give 300 - 50 = 250.
    const int p = roundHalfEven(xPixels) - w / 2;
    const float tab = GetTab();
    SetTab(0);
    WriteLine(backFromPixels(Measure, p, PixelsToInchesHorizontal(p)), y, text);
    SetTab(tab);
}

void TMWPrintObject::WriteLineRightToX(float x, float y, const QString& text)
{
    if (!PrintingOK)
        return;
    const int w = TheCanvas().textWidth(text);
    double xPixels = x;
    if (Measure == mtInches)
        xPixels = InchesToPixelsHorizontal(x);
    else if (Measure == mtMM)
        xPixels = MMToPixelsHorizontal(x);
    // x is the right end of the text: 300 pixels and a width of 101 give 199.
    const int p = roundHalfEven(xPixels) - w;
    const float tab = GetTab();
    SetTab(0);
    WriteLine(backFromPixels(Measure, p, PixelsToInchesHorizontal(p)), y, text);
    SetTab(tab);
}

void TMWPrintObject::WriteLineDecimal(float x, float y, const QString& text)
{
    // The point ends up at x: if "12" is 0.3 inch wide, "12.50" at x = 4 starts at 3.7. Without a
    // point the text starts at x itself.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString integerPart = dot >= 0 ? text.left(dot) : QString();
    float width = 0;
    switch (Measure) {
    case mtInches: width = GetTextWidthInches(integerPart); break;
    case mtMM: width = GetTextWidthMM(integerPart); break;
    case mtPixels: width = static_cast<float>(GetTextWidth(integerPart)); break;
    }
    WriteLine(x - width, y, text);
}

float TMWPrintObject::recordedLineY(float y)
{
    // -1 is the next line, -2 the current one; the record keeps inches.
    if (y == -1.0f)
        NextLine();
    // After NextLine y is still -1, so this picks up the position just reached; for -2 it is the
    // current line, unmoved.
    if (y < 0)
        y = GetYPosition();
    return toInchesV(y);
}

void TMWPrintObject::WriteLineRight(float y, const QString& text)
{
    if (!PrintingOK)
        return;
    const float tab = GetTab();
    SetTab(0);
    if (DryRun) {
        // Recorded only, and aligned at replay with the target's metrics.
        y = recordedLineY(y);
        if (TMWPages* s = rec())
            s->StoreWriteLineRight(y, text);
    } else {
        // With the margin at 2400, a scale of 1 and a width of 300, the text starts at 2096 and
        // ends 4 pixels before the margin.
        const int p = PrintUnits::trunc(static_cast<double>(RightMargin) / ScaleByValue) - GetTextWidth(text) - 4;
        WriteLine(pixelsToMeasure(p), y, text);
    }
    SetTab(tab);
}
