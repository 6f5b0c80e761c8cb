// TMWPrintObject: headers, footers and page numbers.

#include "print/PrintDrv.h"

#include "platform/ui/Dialogs.h"
#include "print/PageNumberFormat.h"
#include "print/PrintStrings.h"
#include "print/PrintUnits.h"

using namespace PrintUnits;

namespace {
// Copies name, size, style and colour only. The fields that WriteLine sets for rotated text,
// cellHeight and escapement, stay at FontSpec's defaults, so a font kept for a heading or page
// number carries no rotation with it.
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

// The box is kept in the caller's unit but recorded in inches. writeLineBox reads the kept copy in
// the unit current at that time, so the unit must not change between this call and WriteHeader.
void TMWPrintObject::SetHeaderDimensions(float xTop, float yTop, float xBottom, float yBottom, bool boxed, int lineWidth, Color shading)
{
    if (!PrintingOK)
        return;
    HeaderCoordinates = {xTop, yTop, xBottom, yBottom, boxed, shading, std::clamp(lineWidth, 0, 65535)};
    if (TMWPages* s = rec())
        s->StoreHeaderDim(toInchesH(xTop), toInchesV(yTop), toInchesH(xBottom), toInchesV(yBottom), boxed,
                          static_cast<quint16>(toWord(lineWidth)), shading);
}

void TMWPrintObject::SetFooterDimensions(float xTop, float yTop, float xBottom, float yBottom, bool boxed, int lineWidth, Color shading)
{
    if (!PrintingOK)
        return;
    FooterCoordinates = {xTop, yTop, xBottom, yBottom, boxed, shading, std::clamp(lineWidth, 0, 65535)};
    if (TMWPages* s = rec())
        s->StoreFooterDim(toInchesH(xTop), toInchesV(yTop), toInchesH(xBottom), toInchesV(yBottom), boxed,
                          static_cast<quint16>(toWord(lineWidth)), shading);
}

TMWPrintObject::HeaderLine* TMWPrintObject::setHeadingLine(std::array<HeaderLine, MaxHeaderLines>& lines, int line, float yPosition, const QString& text, int alignment,
                                           const FontSpec& font)
{
    // Lines 1 to 10 only; any other number is ignored.
    if (!PrintingOK || line < 1 || line > MaxHeaderLines)
        return nullptr;
    HeaderLine& l = lines[static_cast<std::size_t>(line - 1)];
    l.text = cut(text, MaxTextLength);
    l.yPosition = yPosition;
    l.alignment = alignment;
    l.font = face(font);
    return &l;
}

void TMWPrintObject::SetHeaderInfo(int line, float yPosition, const QString& text, int alignment, const FontSpec& font)
{
    HeaderLine* l = setHeadingLine(Header, line, yPosition, text, alignment, font);
    if (!l)
        return;
    if (TMWPages* s = rec())
        s->StoreHeaderInf(line, toInchesV(yPosition), l->text, static_cast<quint16>(toWord(alignment)), font);
}

void TMWPrintObject::SetFooterInfo(int line, float yPosition, const QString& text, int alignment, const FontSpec& font)
{
    HeaderLine* l = setHeadingLine(Footer, line, yPosition, text, alignment, font);
    if (!l)
        return;
    if (TMWPages* s = rec())
        s->StoreFooterInf(line, toInchesV(yPosition), l->text, static_cast<quint16>(toWord(alignment)), font);
}

// The text is a format, not the finished string: pageNumberText puts the page number into it when
// the page is written.
void TMWPrintObject::SetPageNumberInfo(float yPosition, const QString& text, int alignment, bool includeTotal, const FontSpec& font)
{
    if (!PrintingOK)
        return;
    const FontSpec given = face(font);  // the font may be the canvas's own
    PageNumber.Text = cut(text, MaxTextLength);
    PageNumber.YPosition = yPosition;
    PageNumber.Alignment = alignment;
    PageNumber.Font = given;
    PageNumber.ShowTotalPages = includeTotal;
    if (TMWPages* s = rec())
        s->StorePageNumber(toInchesV(yPosition), PageNumber.Text, static_cast<quint16>(toWord(alignment)), includeTotal, given);
}

// The lines of a header or footer box, in the unit current now.
void TMWPrintObject::writeLineBox(const BoxCoordinates& box, const std::array<HeaderLine, MaxHeaderLines>& lines)
{
    for (const HeaderLine& line : lines) {
        if (line.text.isEmpty())
            continue;
        // The font has to be in place before the width is measured. A line without its own font is
        // written in whatever font is on the canvas, such as that of the line before it.
        if (line.font)
            SetFontInfo(*line.font);
        const int w = GetTextWidth(line.text);
        float x = 0;
        switch (line.alignment) {
        case 0:
            x = box.XTop;
            break;
        case 1:
            switch (Measure) {
            case mtInches:
                // Takes half the text width from the middle of the box. For a box from 1 to 7 and
                // a half width of 0.5 inch, x is 1 + 3 - 0.5 = 3.5.
                x = box.XTop + (box.XBottom - box.XTop) / 2 - PixelsToInchesHorizontal(w / 2);
                break;
            case mtMM:
                x = box.XTop + (box.XBottom - box.XTop) / 2 - PixelsToMMHorizontal(w / 2);
                break;
            // With a box from 100 to 501 and w = 51, the middle 300.5 is cut to 300 and x becomes
            // 300 - 25.5 = 274.5.
            case mtPixels:
                // Pixels halve the width as a real number; the other units use
                // integer division.
                x = static_cast<float>(PrintUnits::trunc(static_cast<double>(box.XTop) + (static_cast<double>(box.XBottom) - box.XTop) / 2)
                                       - w / 2.0);
                break;
            }
            break;
        case 2:
            switch (Measure) {
            case mtInches: x = box.XBottom - GetTextWidthInches(line.text); break;
            case mtMM: x = box.XBottom - GetTextWidthMM(line.text); break;
            case mtPixels: x = box.XBottom - static_cast<float>(w); break;
            }
            break;
        default:
            continue;  // any other alignment writes nothing
        }
        WriteLine(x, line.yPosition, line.text);
    }
}

void TMWPrintObject::WriteHeader()
{
    if (!PrintingOK)
        return;
    // Automatic paging is off while the header writes, as it is for the
    // footer, so a header line or column heading can never start a page (and
    // through it this header again).
    const bool oldAutoPaging = AutoPaging;
    AutoPaging = false;
    // The box goes first so that the text lies on top of its shading. Shading below 1 selects the
    // plain box.
    if (HeaderCoordinates.Boxed) {
        if (HeaderCoordinates.Shading < 1)
            DrawBox(HeaderCoordinates.XTop, HeaderCoordinates.YTop, HeaderCoordinates.XBottom, HeaderCoordinates.YBottom,
                    HeaderCoordinates.LineWidth);
        else
            DrawBoxShaded(HeaderCoordinates.XTop, HeaderCoordinates.YTop, HeaderCoordinates.XBottom,
                          HeaderCoordinates.YBottom, HeaderCoordinates.LineWidth, HeaderCoordinates.Shading);
    }
    // The lines below can change the canvas font. The save needs its matching restore at the end,
    // because both move the same stack counter.
    SaveCurrentFont();
    writeLineBox(HeaderCoordinates, Header);
    writeColumnHeadings();
    RestoreCurrentFont();
    AutoPaging = oldAutoPaging;
}

void TMWPrintObject::WriteFooter()
{
    if (!PrintingOK)
        return;
    SaveCurrentFont();
    const bool oldAutoPaging = AutoPaging;
    if (FooterCoordinates.Boxed) {
        if (FooterCoordinates.Shading < 1)
            DrawBox(FooterCoordinates.XTop, FooterCoordinates.YTop, FooterCoordinates.XBottom, FooterCoordinates.YBottom,
                    FooterCoordinates.LineWidth);
        else
            DrawBoxShaded(FooterCoordinates.XTop, FooterCoordinates.YTop, FooterCoordinates.XBottom,
                          FooterCoordinates.YBottom, FooterCoordinates.LineWidth, FooterCoordinates.Shading);
    }
    AutoPaging = false;
    writeLineBox(FooterCoordinates, Footer);
    RestoreCurrentFont();
    AutoPaging = oldAutoPaging;
}

// Takes page and total as arguments because it serves two callers: WritePageNumber passes the
// current page, while the replay passes the page being printed and the total known by then. If the
// formatted text is "Page 3" and the total is 12, the result is "Page 3 of 12". When ok is false
// the returned string is empty and must not be written.
QString TMWPrintObject::pageNumberText(int page, int total, bool& ok) const
{
    const std::optional<QString> formatted = formatPageNumber(PageNumber.Text, page);
    ok = formatted.has_value();
    if (!ok)
        return {};
    QString text = *formatted;
    if (PageNumber.ShowTotalPages)
        text += QStringLiteral(" of ") + QString::number(total);
    return text;
}

void TMWPrintObject::WritePageNumber()
{
    if (!PrintingOK || !PageNumbering || PageNumber.Text.isEmpty())
        return;
    bool ok = false;
    const QString text = pageNumberText(CurrentPageNumber(), m_totalPages, ok);
    if (!ok) {
        Dialogs::message(PrintStrings::pageNumberFormatting());
        // Nothing has been saved or switched off yet, so this exit has nothing to undo.
        return;
    }
    SaveCurrentFont();
    if (PageNumber.Font)
        SetFontInfo(*PageNumber.Font);
    const bool oldAutoPaging = AutoPaging;
    SetAutoPaging(false);
    // Marks the start of the page-number group for printPageNumberGroup. The font is set before
    // this mark because the replay ignores font commands inside the group; the text must follow it
    // because the search for the text runs forward from here.
    if (TMWPages* s = rec())
        s->StoreGeneral(commWritePage);
    switch (PageNumber.Alignment) {
    case 0:
        WriteLine(pixelsToMeasure(LeftMargin), PageNumber.YPosition, text);
        break;
    case 1:
        WriteLineCenter(PageNumber.YPosition, text);
        break;
    case 2: {
        float width = 0;
        switch (Measure) {
        case mtInches: width = GetTextWidthInches(text); break;
        case mtMM: width = GetTextWidthMM(text); break;
        case mtPixels: width = static_cast<float>(GetTextWidth(text)); break;
        }
        WriteLine(pixelsToMeasure(RightMargin) - width, PageNumber.YPosition, text);
        break;
    }
    default:
        break;
    }
    SetAutoPaging(oldAutoPaging);
    RestoreCurrentFont();
}
