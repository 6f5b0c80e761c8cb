// TMWPrintObject: the column table and the column writers that the header
// and the replay use. Word wrapping, MemoPrint and the other
// column writers build on these.

#include "print/PrintDrv.h"

#include "platform/ui/Dialogs.h"
#include "print/PrintStrings.h"
#include "print/PrintUnits.h"

using namespace PrintUnits;

void TMWPrintObject::CreateColumn(int number, float xPosition, float length)
{
    if (!PrintingOK)
        return;
    if (number < 1 || number > MaxColumns) {
        Dialogs::message(PrintStrings::columnRange() + QString::number(MaxColumns) + QLatin1Char('.'));
        return;
    }
    if (converting()) {
        xPosition = toInchesH(xPosition);
        length = toInchesH(length);
    }
    ColumnInformation[static_cast<std::size_t>(number - 1)] = {xPosition, length};
    if (TMWPages* s = rec())
        s->StoreColumn(static_cast<quint16>(number), xPosition, length);
}

float TMWPrintObject::GetColumnLeft(int number) const
{
    if (number < 1 || number > MaxColumns)
        return 0;
    const float inches = ColumnInformation[static_cast<std::size_t>(number - 1)].position;
    return converting() ? fromInches(Measure, inches, PixelsPerInchHorizontal, ScaleByValue) : inches;
}

float TMWPrintObject::GetColumnWidth(int number) const
{
    if (number < 1 || number > MaxColumns)
        return 0;
    const float inches = ColumnInformation[static_cast<std::size_t>(number - 1)].length;
    return converting() ? fromInches(Measure, inches, PixelsPerInchHorizontal, ScaleByValue) : inches;
}

float TMWPrintObject::GetColumnRight(int number) const
{
    if (number < 1 || number > MaxColumns)
        return 0;
    const ColumnInfo& c = ColumnInformation[static_cast<std::size_t>(number - 1)];
    const float inches = c.position + c.length;
    return converting() ? fromInches(Measure, inches, PixelsPerInchHorizontal, ScaleByValue) : inches;
}

int TMWPrintObject::GetColumnsPerLine()
{
    const int w = TheCanvas().textWidth(QStringLiteral("B"));
    if (w <= 0)
        return 0;
    return (RightMargin - LeftMargin) / w;
}

void TMWPrintObject::SetColumnHeader(int line, float yPosition, const QString& text, const QString& alignment,
                                     const QString& fontName, int fontSize, FontStyles fontStyle)
{
    if (line < 1 || line > MaxColumns)
        return;
    ColumnHeading& h = HColumn[static_cast<std::size_t>(line - 1)];
    h.text = cut(text, MaxTextLength);
    h.yPosition = yPosition;
    h.alignment = cut(alignment, 10);
    h.fontName = cut(fontName, 80);
    h.fontSize = std::clamp(fontSize, 0, 65535);
    h.fontStyle = fontStyle;
}

// Step 4 of WriteHeader.
void TMWPrintObject::writeColumnHeadings()
{
    for (int i = 0; i < MaxColumns; ++i) {
        const ColumnHeading h = HColumn[static_cast<std::size_t>(i)];
        if (h.text.isEmpty())
            continue;
        SetFontName(h.fontName);
        SetFontSize(h.fontSize);
        SetFontStyle(h.fontStyle);
        if (h.alignment == QLatin1String("L"))
            WriteLineColumn(i + 1, h.yPosition, h.text);
        else if (h.alignment == QLatin1String("C"))
            WriteLineColumnCenter(i + 1, h.yPosition, h.text);
        else if (h.alignment == QLatin1String("R"))
            WriteLineColumnRight(i + 1, h.yPosition, h.text);
        NextLine();
    }
}

void TMWPrintObject::WriteLineColumn(int columnNumber, float y, const QString& text)
{
    if (!PrintingOK || columnNumber < 1 || columnNumber > MaxColumns)
        return;
    WriteLine(GetColumnLeft(columnNumber) + 0.02f, y, text);
}

void TMWPrintObject::WriteLineColumnCenter(int columnNumber, float y, const QString& text)
{
    if (!PrintingOK || columnNumber < 1 || columnNumber > MaxColumns)
        return;
    const int w = TheCanvas().textWidth(text);
    int p = 0;
    const float left = GetColumnLeft(columnNumber);
    const float width = GetColumnWidth(columnNumber);
    switch (converting() ? Measure : mtInches) {
    case mtInches:
        p = InchesToPixelsHorizontal(left) + (InchesToPixelsHorizontal(width) - w) / 2;
        break;
    case mtMM:
        p = MMToPixelsHorizontal(left) + (MMToPixelsHorizontal(width) - w) / 2;
        break;
    case mtPixels:
        p = PrintUnits::trunc(left) + PrintUnits::trunc((static_cast<double>(PrintUnits::trunc(width)) - w) / 2);
        break;
    }
    const float tab = GetTab();
    SetTab(0);
    WriteLine(pixelsToMeasure(p), y, text);
    SetTab(tab);
}

void TMWPrintObject::WriteLineColumnRight(int columnNumber, float y, const QString& text)
{
    if (!PrintingOK || columnNumber < 1 || columnNumber > MaxColumns)
        return;
    const float tab = GetTab();
    SetTab(0);
    if (DryRun) {
        // Recorded only, and aligned at replay with the target's metrics.
        if (y == -1.0f)
            NextLine();
        if (y < 0)
            y = GetYPosition();
        y = toInchesV(y);
        if (TMWPages* s = rec())
            s->StoreColRight(columnNumber, y, text);
    } else {
        const int w = GetTextWidth(text) + 4;
        const float right = GetColumnRight(columnNumber) / ScaleByValue;
        int r = 0;
        switch (converting() ? Measure : mtInches) {
        case mtInches: r = InchesToPixelsHorizontal(right); break;
        case mtMM: r = MMToPixelsHorizontal(right); break;
        case mtPixels: r = PrintUnits::trunc(right); break;
        }
        WriteLine(pixelsToMeasure(r - w), y, text);
    }
    SetTab(tab);
}
