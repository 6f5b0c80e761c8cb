/*
 * Records a document as one command list per page, and holds the texts and blank page image that
 * the preview starts from. The Store functions pack their arguments into a typed record and hand
 * it to TMWPages::Add, which appends it to page CurrentPage, so NewPage has to run before anything
 * can be recorded. SetPrintOptions turns the user's choice into a page range, CountCommands adds
 * up the commands inside that range, and ClearAll resets pages and range together. PreviewModel at
 * the end does not touch the page store.
 */
#include "print/PrintDr1.h"

#include "platform/ui/Dialogs.h"
#include "print/PrintStrings.h"
#include "print/PrintUi.h"
#include "print/PrintUnits.h"

#include <algorithm>
#include <exception>

// Even indexes read X and odd ones Y, so value(5) is the Y of Points[2]. Num is a public field,
// hence the second check against Capacity, which keeps the index inside the array.
float TMWPolygon::value(int i) const
{
    if (i < 0 || i >= Num || i >= Capacity)
        return 0.0f;
    const TMWPoint& p = Points[static_cast<std::size_t>(i / 2)];
    return (i % 2 == 0) ? p.X : p.Y;
}

// Gives back the flat list that polygonOf packed, in the same order and with Num entries, so an
// odd count survives.
std::vector<float> TMWPolygon::values() const
{
    std::vector<float> v;
    v.reserve(static_cast<std::size_t>(Num));
    for (int i = 0; i < Num; ++i)
        v.push_back(value(i));
    return v;
}

const TMWPrintCommand* TMWPageList::Get(int number) const
{
    if (number < 1 || number > Count())
        return nullptr;
    // The pointer leads into the vector, so a later Add to the same page may move the records and
    // invalidate it.
    return &m_items[static_cast<std::size_t>(number - 1)];
}

TMWPages::~TMWPages()
{
    ClearAll();
}

void TMWPages::NewPage()
{
    // Number and list grow together: the new page becomes the receiving one provided CurrentPage
    // stood on the last page before the call.
    ++CurrentPage;
    m_pages.push_back(std::make_unique<TMWPageList>());
}

void TMWPages::Add(TMWPrintCommand command)
{
    // CurrentPage can be set from outside, so the upper bound is checked too: with two pages and
    // CurrentPage 3 the command is dropped silently.
    if (CurrentPage < 1 || CurrentPage > Count())
        return;
    m_pages[static_cast<std::size_t>(CurrentPage - 1)]->Add(std::move(command));
}

TMWPageList* TMWPages::Get(int number)
{
    if (number < 1 || number > Count())
        return nullptr;
    // The pages are held by pointer, so this address stays valid while further pages are added,
    // until ClearAll.
    return m_pages[static_cast<std::size_t>(number - 1)].get();
}

const TMWPageList* TMWPages::Get(int number) const
{
    if (number < 1 || number > Count())
        return nullptr;
    return m_pages[static_cast<std::size_t>(number - 1)].get();
}

void TMWPages::ClearAll()
{
    while (!m_pages.empty())
        m_pages.pop_back();
    // With CurrentPage at 0, Add discards commands until the next NewPage.
    CurrentPage = 0;
    m_firstPage = 0;
    m_lastPage = 0;
}

int TMWPages::CountCommands() const
{
    if (m_lastPage < m_firstPage)
        return 0;
    int sum = 0;
    // The range is clipped to the existing pages, so Get cannot return null here: a range of 0..5
    // on three pages adds up pages 1, 2 and 3.
    for (int p = std::max(1, m_firstPage); p <= std::min(m_lastPage, Count()); ++p)
        sum += Get(p)->Count();
    return sum;
}

bool TMWPages::SetPrintOptions(const std::function<bool(PrintDialogRequest&)>& dialog, int totalPages)
{
    PrintDialogRequest request;
    request.minPage = 1;
    request.fromPage = 1;
    // An empty document still offers page 1, so the dialog's maximum never falls below its
    // minimum.
    request.toPage = std::max(1, totalPages);
    request.maxPage = std::max(1, totalPages);
    request.allPages = true;
    // A missing dialog function counts as a cancelled dialog; the stored range stays as it was.
    if (!dialog || !dialog(request))
        return false;
    if (request.allPages) {
        // The total is taken unchanged: for 0 pages the range becomes 1..0, which CountCommands
        // reads as empty.
        m_firstPage = 1;
        m_lastPage = totalPages;
    } else {
        // The start is clamped first because it is the lower limit for the end. With 5 pages, 0..9
        // becomes 1..5 and 4..2 becomes 4..4.
        m_firstPage = std::clamp(request.fromPage, 1, std::max(1, totalPages));
        m_lastPage = std::clamp(request.toPage, m_firstPage, std::max(1, totalPages));
    }
    return true;
}

void TMWPages::StoreLine(float x, float y, float x1, float y1, quint16 width)
{
    Add(TMWPrintCommand(commLine, TMWLine {x, y, x1, y1, width}));
}

void TMWPages::StoreGeneral(CommandSet command)
{
    // A page break is not stored as a command; it opens the next list. Other codes are stored
    // bare, without a record.
    if (command == commNewPage) {
        NewPage();
        return;
    }
    Add(TMWPrintCommand(command));
}

Picture TMWPages::copyPicture(const Picture& source)
{
    Picture copy;
    copy.autoSize = source.autoSize;
    copy.stretch = source.stretch;
    copy.height = source.height;
    copy.width = source.width;
    // For other kinds only the sizes and flags are carried over, and the copy keeps its default
    // kind and image.
    if (source.kind == Picture::Kind::Bitmap || source.kind == Picture::Kind::Icon) {
        copy.kind = source.kind;
        copy.image = source.image;  // copy-on-write: later changes of the caller's image do not reach it
        if (!source.image.isNull() && copy.image.isNull())
            throw PrintError(PrintStrings::notEnoughMemoryForGraphic().toStdString());
    }
    return copy;
}

void TMWPages::StoreGraphic(float x, float y, float h, float w, const Picture& bitmap)
{
    // The recorder's parameters (x, y, h, w) go straight into xTop, yTop,
    // xHeight, yWidth: the third value is the width, the fourth the height.
    TMWGraphic record {x, y, h, w, Picture(), 0};
    // iType turns 1 only once the copy has succeeded. After a failure that is merely reported, the
    // record is still added, with an empty picture and iType 0.
    try {
        record.image = copyPicture(bitmap);
        record.iType = 1;
    } catch (const PrintError& e) {
        // The memory failure is recognised by its text alone, so copyPicture must throw exactly
        // this string. It goes on to the caller and nothing is recorded.
        if (QString::fromStdString(e.what()) == PrintStrings::notEnoughMemoryForGraphic())
            throw;
        Dialogs::message(PrintStrings::errorInGraphic() + QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        Dialogs::message(PrintStrings::errorInGraphic() + QString::fromStdString(e.what()));
    }
    Add(TMWPrintCommand(commGraphic, std::move(record)));
}

void TMWPages::StoreDetailArea(float x, float x1)
{
    Add(TMWPrintCommand(commDetailArea, TMWDetail {x, x1}));
}

void TMWPages::StoreFontChange(const QString& name, int size, FontStyles style, Color color)
{
    FontSpec f;
    f.name = name;
    f.size = size;
    f.style = style;
    f.color = color;
    Add(TMWPrintCommand(commFont, TMWFont {f}));
}

void TMWPages::StoreFooterDim(float x, float y, float x1, float y1, bool boxed, quint16 width, Color shading)
{
    // The inner braces fill the TMWBoxDim base. The derived type adds no fields but gives the
    // variant separate alternatives, so get can tell a footer box from a header box.
    Add(TMWPrintCommand(commFooterDim, TMWFooterDim {{x, y, x1, y1, boxed, width, shading}}));
}

void TMWPages::StoreHeaderDim(float x, float y, float x1, float y1, bool boxed, quint16 width, Color shading)
{
    Add(TMWPrintCommand(commHeaderDim, TMWHeaderDim {{x, y, x1, y1, boxed, width, shading}}));
}

namespace {
// Takes over name, size, style and colour only; whatever else a FontSpec holds stays at its
// default in the header, footer and page-number records.
FontSpec faceOf(const FontSpec& font)
{
    FontSpec f;
    f.name = font.name;
    f.size = font.size;
    f.style = font.style;
    f.color = font.color;
    return f;
}
}  // namespace

void TMWPages::StoreFooterInf(int line, float y, const QString& text, quint16 alignment, const FontSpec& font)
{
    Add(TMWPrintCommand(commFooterInf, TMWFooterInf {{line, y, text, alignment, faceOf(font)}}));
}

void TMWPages::StoreHeaderInf(int line, float y, const QString& text, quint16 alignment, const FontSpec& font)
{
    Add(TMWPrintCommand(commHeaderInf, TMWHeaderInf {{line, y, text, alignment, faceOf(font)}}));
}

void TMWPages::StoreLineWidth(quint16 width)
{
    Add(TMWPrintCommand(commLineWidth, TMWLineWidth {width}));
}

void TMWPages::StoreMargins(float t, float b, float l, float r)
{
    Add(TMWPrintCommand(commMargins, TMWMargins {t, b, l, r}));
}

void TMWPages::StoreOrient(PageOrientation orient)
{
    Add(TMWPrintCommand(commOrient, TMWOrient {orient}));
}

void TMWPages::StorePageNumber(float y, const QString& text, quint16 alignment, bool totalPage, const FontSpec& font)
{
    // DoTotal is the record's last field, so font and totalPage change places compared with the
    // parameters.
    Add(TMWPrintCommand(commPageNumber, TMWPageNumber {y, text, alignment, faceOf(font), totalPage}));
}

void TMWPages::StoreTab(float inches)
{
    Add(TMWPrintCommand(commTab, TMWTab {inches}));
}

void TMWPages::StoreSetY(float y)
{
    Add(TMWPrintCommand(commSetY, TMWSetY {y}));
}

void TMWPages::StoreText(float x, float y, const QString& text, Color brushColor)
{
    Add(TMWPrintCommand(commText, TMWText {x, y, text, brushColor}));
}

void TMWPages::StoreMoveTo(float x, float y)
{
    Add(TMWPrintCommand(commMoveTo, TMWGraphicPoint {{x, y}}));
}

void TMWPages::StoreLineTo(float x, float y)
{
    Add(TMWPrintCommand(commLineTo, TMWGraphicPoint {{x, y}}));
}

void TMWPages::StoreEllipse(float x1, float y1, float x2, float y2)
{
    Add(TMWPrintCommand(commEllipse, TMWEllipse {{x1, y1}, {x2, y2}}));
}

void TMWPages::StoreFillRect(float x1, float y1, float x2, float y2)
{
    Add(TMWPrintCommand(commFillRect, TMWFillRect {{{x1, y1}, {x2, y2}}}));
}

void TMWPages::StoreFrameRect(float x1, float y1, float x2, float y2)
{
    Add(TMWPrintCommand(commFrameRect, TMWFrameRect {{{x1, y1}, {x2, y2}}}));
}

void TMWPages::StoreFloodFill(float x1, float y1, Color color, FillStyle fillStyle)
{
    Add(TMWPrintCommand(commFloodFill, TMWFloodFill {x1, y1, color, fillStyle}));
}

void TMWPages::StoreArc(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    // Arc and pie share one record type; only the command code tells them apart, so a reader has
    // to check Command() as well.
    Add(TMWPrintCommand(commArc, TMWPieArc {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}));
}

void TMWPages::StorePie(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    Add(TMWPrintCommand(commPie, TMWPieArc {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}));
}

namespace {
// Packs X1, Y1, X2, Y2, ... into points. Of 120 values the first 100 are kept, filling all 50
// points; 5 values give Num 5, and the third point's Y stays 0.
TMWPolygon polygonOf(const std::vector<float>& values)
{
    TMWPolygon p;
    p.Num = std::min<int>(static_cast<int>(values.size()), TMWPolygon::Capacity);
    for (int i = 0; i < p.Num; ++i) {
        TMWPoint& pt = p.Points[static_cast<std::size_t>(i / 2)];
        (i % 2 == 0 ? pt.X : pt.Y) = values[static_cast<std::size_t>(i)];
    }
    return p;
}
}  // namespace

void TMWPages::StorePolyLine(const std::vector<float>& values)
{
    Add(TMWPrintCommand(commPolyLine, polygonOf(values)));
}

void TMWPages::StorePolygon(const std::vector<float>& values)
{
    Add(TMWPrintCommand(commPolygon, polygonOf(values)));
}

void TMWPages::StoreMeasure(int measure)
{
    Add(TMWPrintCommand(commMeasure, TMWMeasure {measure}));
}

void TMWPages::StoreFontAngle(int angle)
{
    Add(TMWPrintCommand(commFontAngle, TMWFontAngle {angle}));
}

void TMWPages::StoreIndent(float x)
{
    Add(TMWPrintCommand(commIndent, TMWIndent {x}));
}

void TMWPages::StoreColumn(quint16 number, float position, float length)
{
    Add(TMWPrintCommand(commColumn, TMWColumn {number, position, length}));
}

void TMWPages::StoreColRight(int col, float y, const QString& text)
{
    // The column number is the record's last field although it is the first parameter.
    Add(TMWPrintCommand(commColRight, TMWColRight {y, text, col}));
}

void TMWPages::StoreWriteLineRight(float y, const QString& text)
{
    Add(TMWPrintCommand(commWriteRight, TMWWriteRight {y, text}));
}

void TMWPages::StoreFColor(Color color)
{
    Add(TMWPrintCommand(commFColor, TMWFColor {{color}}));
}

void TMWPages::StoreBColor(Color color)
{
    Add(TMWPrintCommand(commBColor, TMWBColor {{color}}));
}

void TMWPages::StorePColor(Color color)
{
    Add(TMWPrintCommand(commPColor, TMWPColor {{color}}));
}

void TMWPages::StoreBStyle(BrushStyle style)
{
    Add(TMWPrintCommand(commBrushStyle, TMWBrushStyle {style}));
}

void TMWPages::StorePStyle(PenStyle style)
{
    Add(TMWPrintCommand(commPStyle, TMWPStyle {style}));
}

void TMWPages::StorePMode(PenMode mode)
{
    Add(TMWPrintCommand(commPMode, TMWPMode {mode}));
}

PreviewModel::PreviewModel()
{
    // The strings are fetched once, when the model is made. TPreviewForm's constructor copies them
    // into its widgets, so later changes to these fields do not reach an open window.
    texts.caption = PrintStrings::previewCaption();
    texts.closeCaption = PrintStrings::close();
    texts.closeHint = PrintStrings::closeHint();
    texts.printCaption = PrintStrings::print();
    texts.printHint = PrintStrings::printHint();
    texts.zoomLabel = PrintStrings::zoom();
    texts.firstPageHint = PrintStrings::firstPageHint();
    texts.previousPageHint = PrintStrings::previousPageHint();
    texts.nextPageHint = PrintStrings::nextPageHint();
    texts.lastPageHint = PrintStrings::lastPageHint();
}

void PreviewModel::setOrient(PageOrientation orient, float paperWidthInches, float paperHeightInches)
{
    orientation = orient;
    // Fractions of a pixel are cut off: paper of 8.27 by 11.69 inches gives 793 by 1122 pixels,
    // and 1122 by 793 after the exchange for landscape. The paper size is therefore expected in
    // portrait form.
    int w = PrintUnits::trunc(static_cast<float>(PrintUnits::ScreenPixelsPerInch) * paperWidthInches);
    int h = PrintUnits::trunc(static_cast<float>(PrintUnits::ScreenPixelsPerInch) * paperHeightInches);
    if (orient == PageOrientation::Landscape)
        std::swap(w, h);
    page.resize(QSize(w, h));
}

void PreviewModel::forget()
{
    // Page 0 marks that nothing is shown, unlike a new model, which starts at page 1.
    currentPage = 0;
    totalPages = 0;
    page.clear();
}
