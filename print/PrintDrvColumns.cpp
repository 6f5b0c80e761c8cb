// TMWPrintObject: the column table and the column writers that the header
// and the replay use. Word wrapping, MemoPrint and the other
// column writers build on these.

#include "print/PrintDrv.h"

#include "platform/ui/Dialogs.h"
#include "print/PrintStrings.h"
#include "print/PrintUnits.h"

#include <algorithm>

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
        y = recordedLineY(y);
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

void TMWPrintObject::WriteLineColumnDecimal(int columnNumber, float x, float y, const QString& text)
{
    if (!PrintingOK || columnNumber < 1 || columnNumber > MaxColumns)
        return;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString integerPart = dot >= 0 ? text.left(dot) : QString();
    float width = 0;
    switch (Measure) {
    case mtInches: width = GetTextWidthInches(integerPart); break;
    case mtMM: width = GetTextWidthMM(integerPart); break;
    case mtPixels: width = static_cast<float>(GetTextWidth(integerPart)); break;
    }
    WriteLine(GetColumnLeft(columnNumber) + x - width, y, text);
}

void TMWPrintObject::WriteLineColumnAlign(int columnNumber, float y, const QString& text, int align)
{
    if (!PrintingOK || columnNumber < 1 || columnNumber > MaxColumns)
        return;
    switch (align) {
    case 0:
        WriteLineColumn(columnNumber, y, text);
        break;
    case 1:
        WriteLineColumnCenter(columnNumber, y, text);
        break;
    case 2:
        WriteLineColumnRight(columnNumber, y, text);
        break;
    case 3: {
        // The fraction and one "W" of room end at the column's right edge.
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        const QString fraction = (dot >= 0 ? text.mid(dot) : text) + QLatin1Char('W');
        float w = 0;
        switch (Measure) {
        case mtInches: w = GetTextWidthInches(fraction); break;
        case mtMM: w = GetTextWidthMM(fraction); break;
        case mtPixels: w = static_cast<float>(GetTextWidth(fraction)); break;
        }
        WriteLineColumnDecimal(columnNumber, GetColumnRight(columnNumber) - GetColumnLeft(columnNumber) - w, y, text);
        break;
    }
    case 4: {
        const float tab = GetTab();
        SetTab(0);
        WriteLine(GetColumnLeft(columnNumber) + GetIndent(), y, text);
        SetTab(tab);
        break;
    }
    default:
        break;
    }
}

void TMWPrintObject::TextColumnBox(float xTop, float yTop, float xBottom, float yBottom, int lineWidth, Color shading,
                                   const QString& text, int column, int alignment)
{
    if (!PrintingOK)
        return;
    DrawBoxShaded(xTop, yTop, xBottom, yBottom, lineWidth, shading);
    switch (alignment) {
    case 0: WriteLineColumn(column, -2, text); break;
    case 1: WriteLineColumnCenter(column, -2, text); break;
    case 2: WriteLineColumnRight(column, -2, text); break;
    default: break;
    }
}

// One line of a wrapped column on the current line.
void TMWPrintObject::writeInColumn(int column, int alignment, const QString& text)
{
    switch (alignment) {
    case 0: WriteLineColumn(column, -2, text); break;
    case 1: WriteLineColumnCenter(column, -2, text); break;
    case 2: WriteLineColumnRight(column, -2, text); break;
    case 3: WriteLineColumnDecimal(column, GetColumnWidth(column) * 0.75f, -2, text); break;
    default: break;
    }
}

// Y in inches whatever the measure (recorded as commSetY).
void TMWPrintObject::setYInches(float inches)
{
    const MeasureType old = Measure;
    Measure = mtInches;
    SetYPosition(inches);
    Measure = old;
}

// The end of a KeepY block: back to the saved Y when the text stayed on its
// page; when it went on to a new page, the saved entry is discarded and the
// position goes to the top of that page. Either way the stack is as the
// caller left it.
void TMWPrintObject::restoreOrDiscardSavedY(int pagesAtSave)
{
    if (m_totalPages == pagesAtSave) {
        RestoreCurrentY();
    } else {
        RestoreCurrentY();
        SetTopOfPage();
    }
}

void TMWPrintObject::WriteLineColumnArray(const std::vector<int>& columns, float y, const std::vector<int>& alignments,
                                          const QStringList& texts, bool keepY, bool samePage)
{
    if (!PrintingOK)
        return;
    if (columns.size() != alignments.size() || columns.size() != static_cast<std::size_t>(texts.size())) {
        Dialogs::message(QStringLiteral("TMWPrintObject Error: array sizes different."));
        return;
    }
    std::vector<QStringList> lists(columns.size());
    qsizetype rows = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        WrapText(texts[static_cast<qsizetype>(i)], lists[i], GetColumnLeft(columns[i]), GetColumnRight(columns[i]));
        rows = std::max(rows, lists[i].size());
    }

    if (y == -1.0f)
        NextLine();
    else if (y != -2.0f)
        SetYPosition(y);
    if (samePage && GetLinesLeft() < rows)
        NewPage();

    if (keepY)
        SaveCurrentY();
    const int pagesAtSave = m_totalPages;
    for (qsizetype row = 0; row < rows; ++row) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (row < lists[i].size())
                writeInColumn(columns[i], alignments[i], lists[i][row]);
        }
        NextLine();
        if (!AutoPaging && static_cast<double>(LastYPosition) + GetLineHeightInches() > DetailBottom)
            NewPage();
    }
    if (keepY)
        restoreOrDiscardSavedY(pagesAtSave);
}

void TMWPrintObject::WrapText(const QString& text, QStringList& theText, float x, float y)
{
    if (text.isEmpty())
        return;
    // Both edges are horizontal positions, converted in every mode.
    const float left = toInches(Measure, x, PixelsPerInchHorizontal);
    const float right = toInches(Measure, y, PixelsPerInchHorizontal);
    const double available = static_cast<double>(right) - left;

    QString s = text;
    s.replace(QLatin1Char('\t'), QStringLiteral("  "));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    if (s.isEmpty())
        return;

    // By code point, so no character is ever split.
    const QList<uint> chars = s.toUcs4();
    const auto piece = [&](qsizetype from, qsizetype to) {  // [from, to)
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + from), to - from);
    };
    const qsizetype n = chars.size();
    qsizetype start = 0;
    qsizetype brk = -1;  // last blank or line feed seen
    bool added = false;
    for (qsizetype i = 0; i < n; ++i) {
        const uint c = chars[i];
        const bool lineFeed = c == '\n';
        if (lineFeed || c == ' ')
            brk = i;
        if (lineFeed) {
            theText << piece(start, brk);
            added = true;
            start = brk + 1;
            continue;
        }
        // The rest after a break may still be too wide: break again.
        while (start <= i && GetTextWidthInches(piece(start, i + 1)) > available) {
            added = true;
            if (brk > start) {
                // At the last blank; the blank is on neither line.
                theText << piece(start, brk);
                start = brk + 1;
            } else if (i > start) {
                // A word wider than the area: broken before the character that overflows.
                theText << piece(start, i);
                start = i;
            } else {
                // Not even one character fits: it stands alone.
                theText << piece(start, i + 1);
                start = i + 1;
            }
        }
    }
    if (start < n || !added)
        theText << piece(start, n);
}

void TMWPrintObject::WriteLineWrap(float xl, float xr, float y, const QString& text, bool keepY, bool samePage)
{
    if (!PrintingOK)
        return;
    QStringList lines;
    WrapText(text, lines, xl, xr);
    const auto blank = [](const QString& l) {
        for (QChar c : l)
            if (c > QLatin1Char(' '))
                return false;
        return true;
    };
    while (!lines.isEmpty() && blank(lines.last()))
        lines.removeLast();

    if (keepY)
        SaveCurrentY();
    if (y == -1.0f)
        NextLine();
    else if (y != -2.0f)
        SetYPosition(y);
    if (samePage && GetLinesLeft() < lines.size()) {
        // The whole text goes to a new page; with KeepY the saved position
        // becomes the top of that page.
        if (keepY)
            RestoreCurrentY();
        NewPage();
        if (keepY)
            SaveCurrentY();
    }
    const int pagesAtSave = m_totalPages;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            NextLine();
        WriteLine(xl, -2, lines[i]);
    }
    if (keepY)
        restoreOrDiscardSavedY(pagesAtSave);
}

void TMWPrintObject::WriteLineColumnWrap(int columnNumber, float y, const QString& text, bool keepY, bool samePage)
{
    if (!PrintingOK || columnNumber < 1 || columnNumber > MaxColumns)
        return;
    WriteLineWrap(GetColumnLeft(columnNumber), GetColumnRight(columnNumber), y, text, keepY, samePage);
}

void TMWPrintObject::MemoPrint(QStringList& myStringList, const QString& strMemoText, int intMaximumWidth, Canvas& myCanvas,
                               qsizetype maxLines)
{
    myStringList.clear();
    const auto full = [&] { return maxLines >= 0 && myStringList.size() >= maxLines; };
    // Each line end ends a line; a text ending in one gets a last, empty line.
    // Paragraphs are cut out one at a time, so that lines past the last one
    // wanted are never looked at.
    qsizetype from = 0;
    const qsizetype n = strMemoText.size();
    while (!full()) {
        qsizetype end = from;
        while (end < n && strMemoText.at(end) != QLatin1Char('\r') && strMemoText.at(end) != QLatin1Char('\n'))
            ++end;
        const QList<uint> rest = QStringView(strMemoText).mid(from, end - from).toUcs4();
        const auto text = [&rest](qsizetype at, qsizetype count) {
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(rest.constData() + at), count);
        };
        // Lines are measured from their start, character by character, so a
        // long paragraph costs what its lines cost, not its length per line.
        qsizetype pos = 0;
        while (!full()) {
            const qsizetype left = rest.size() - pos;
            qsizetype len = 0;
            while (len < left && myCanvas.textWidth(text(pos, len + 1)) <= intMaximumWidth)
                ++len;
            if (len == left) {
                myStringList << text(pos, left);
                break;
            }
            // rest[pos .. pos + len] is the first that is too wide (len + 1 characters).
            qsizetype blank = -1;
            for (qsizetype j = len; j >= 0; --j) {
                if (rest[pos + j] == ' ') {
                    blank = j;
                    break;
                }
            }
            const qsizetype take = blank >= 0 ? blank + 1 : std::max<qsizetype>(len, 1);  // a blank stays at the line's end
            myStringList << text(pos, take);
            pos += take;
        }
        if (end >= n)
            break;
        // CR LF is one line end.
        from = end + (strMemoText.at(end) == QLatin1Char('\r') && end + 1 < n && strMemoText.at(end + 1) == QLatin1Char('\n') ? 2 : 1);
    }
}
