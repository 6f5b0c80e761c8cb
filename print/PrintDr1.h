#pragma once

// Unit PrintDr1: the print command store and the model of the
// preview window (the window itself belongs to the user-interface
// layer).
//
// Every document is recorded before it is shown or printed: each drawing or
// state-changing call of the print object appends one command record to the
// current page. Text, line, picture and position records hold inches; shape
// records hold pixels of the surface on which they were recorded.

#include "print/PrintTypes.h"
#include "print/Surface.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

struct PrintDialogRequest;

// The command codes, one byte each, in their fixed order.
enum CommandSet : quint8 {
    commLine, commNewLine, commNewPage, commGraphic, commWritePage, commDetailArea, commFont,
    commFooterDim, commFooterInf, commGraphicFile, commHeaderDim, commHeaderInf, commLineWidth,
    commMargins, commOrient, commPageNumber, commTab, commTopOfPage, commSetY, commText, commColumn,
    commSetPrint, commGetPrint, commSizeLetter, commSizeLegal, commAutoPageTrue, commAutoPageFalse,
    commSaveY, commRestoreY, commFColor, commBColor, commPColor, commMoveTo, commLineTo, commEllipse,
    commBrushStyle, commFloodFill, commFillRect, commFrameRect, commArc, commPie, commPolyLine,
    commPolygon, commMeasure, commPStyle, commPMode, commFontAngle, commColRight, commWriteRight,
    commIndent
};
inline constexpr int CommandSetCount = 50;

// ---- Command records, with their established field names (some of which mislead:
// see the comments). ------------------------------------------------------

struct TMWPoint {
    float X = 0;
    float Y = 0;
    bool operator==(const TMWPoint&) const = default;
};

struct TMWLine {  // commLine; inches
    float xTop, yTop, xBottom, yBottom;
    quint16 lWidth;  // pen width in pixels
};

struct TMWGraphic {  // commGraphic; inches
    float xTop, yTop;
    float xHeight;  // the WIDTH handed to PrintGraphic
    float yWidth;   // the HEIGHT handed to PrintGraphic
    Picture image;  // the store's own copy
    int iType;      // the OfType argument; the recorder passes 1
};

struct TMWDetail {  // commDetailArea; inches
    float xTop;     // detail top
    float xBottom;  // detail bottom
};

struct TMWFont {  // commFont
    FontSpec fFont;
};

struct TMWBoxDim {  // inches
    float xTop, yTop, xBottom, yBottom;
    bool isBox;
    quint16 lWidth;
    Color shade;
};
struct TMWFooterDim : TMWBoxDim {};  // commFooterDim
struct TMWHeaderDim : TMWBoxDim {};  // commHeaderDim

struct TMWLineInf {
    int iLine;      // 1..10
    float yBottom;  // the line's Y, inches
    QString sText;
    quint16 wAlign;
    FontSpec fFont;
};
struct TMWFooterInf : TMWLineInf {};  // commFooterInf
struct TMWHeaderInf : TMWLineInf {};  // commHeaderInf

struct TMWLineWidth {  // commLineWidth
    quint16 lWidth;    // pixels; replayed through SetLineWidth, which scales it
};

struct TMWMargins {  // commMargins; inches, margin lines from the page's top left corner
    float xTop;      // = top
    float yTop;      // = bottom (a position)
    float xBottom;   // = left
    float yBottom;   // = right (a position)
};

struct TMWOrient {  // commOrient (never recorded by an operation)
    PageOrientation pOrient;
};

struct TMWPageNumber {  // commPageNumber
    float yBottom;      // Y of the page-number line, inches
    QString sText;      // format text
    quint16 wAlign;
    FontSpec fFont;
    bool DoTotal;
};

struct TMWTab {  // commTab; inches
    float sTab;
};
struct TMWIndent {  // commIndent; inches
    float sIndent;
};
struct TMWSetY {  // commSetY; inches
    float yBottom;
};

struct TMWColorRecord {
    Color iColor;
};
struct TMWFColor : TMWColorRecord {};  // commFColor
struct TMWBColor : TMWColorRecord {};  // commBColor
struct TMWPColor : TMWColorRecord {};  // commPColor

struct TMWPStyle {  // commPStyle
    PenStyle penStyle;
};
struct TMWPMode {  // commPMode
    PenMode penMode;
};

struct TMWText {  // commText; inches (xTop may be a special negative value)
    float xTop, yTop;
    QString sText;
    Color bColor;  // the canvas brush colour when it was written
};

struct TMWColRight {  // commColRight
    float yTop;
    QString sText;
    int Column;
};

struct TMWWriteRight {  // commWriteRight
    float yTop;
    QString sText;
};

struct TMWColumn {  // commColumn; inches
    quint16 Numb;
    float sPosition;  // left edge
    float sLength;    // width
};

struct TMWGraphicPoint {  // commMoveTo, commLineTo; surface pixels
    TMWPoint lPoint;
};

struct TMWPieArc {  // commArc, commPie; surface pixels
    TMWPoint Point1, Point2, Point3, Point4;
};

struct TMWEllipse {  // commEllipse; surface pixels
    TMWPoint Point1, Point2;
};

struct TMWBrushStyle {  // commBrushStyle
    BrushStyle fStyle;
};

struct TMWFloodFill {  // commFloodFill; surface pixels
    float lX, lY;
    Color lColor;
    FillStyle lFill;
};

struct TMWRectRecord {  // surface pixels
    TMWPoint Point1, Point2;
};
struct TMWFillRect : TMWRectRecord {};   // commFillRect
struct TMWFrameRect : TMWRectRecord {};  // commFrameRect

struct TMWPolygon {  // commPolyLine, commPolygon; surface pixels
    static constexpr int Capacity = 100;  // Single values (50 points)
    std::array<TMWPoint, 50> Points {};
    int Num = 0;  // number of Single values held (not points)
    // Value i (0-based) of X1, Y1, X2, Y2, ...
    float value(int i) const;
    std::vector<float> values() const;
};

struct TMWMeasure {  // commMeasure
    int Measure;     // a MeasureType ordinal
};

struct TMWFontAngle {  // commFontAngle
    int Angle;         // whole degrees
};

// One recorded command: its code and, for all but the bare codes (1, 4, 17,
// 25, 26, 27, 28), its record.
class TMWPrintCommand {
public:
    using Record = std::variant<std::monostate, TMWLine, TMWGraphic, TMWDetail, TMWFont, TMWFooterDim,
                                TMWHeaderDim, TMWFooterInf, TMWHeaderInf, TMWLineWidth, TMWMargins, TMWOrient,
                                TMWPageNumber, TMWTab, TMWIndent, TMWSetY, TMWFColor, TMWBColor, TMWPColor,
                                TMWPStyle, TMWPMode, TMWText, TMWColRight, TMWWriteRight, TMWColumn,
                                TMWGraphicPoint, TMWPieArc, TMWEllipse, TMWBrushStyle, TMWFloodFill,
                                TMWFillRect, TMWFrameRect, TMWPolygon, TMWMeasure, TMWFontAngle>;

    explicit TMWPrintCommand(CommandSet command, Record record = {})
        : m_command(command)
        , m_record(std::move(record))
    {
    }

    CommandSet Command() const { return m_command; }
    bool bare() const { return std::holds_alternative<std::monostate>(m_record); }
    template <class T>
    const T* get() const { return std::get_if<T>(&m_record); }
    const Record& record() const { return m_record; }

private:
    CommandSet m_command;
    Record m_record;
};

// The commands of one page, in recording order.
class TMWPageList {
public:
    void Add(TMWPrintCommand command) { m_items.push_back(std::move(command)); }
    // Number 1 is the first; nullptr outside 1..Count.
    const TMWPrintCommand* Get(int number) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    const std::vector<TMWPrintCommand>& Items() const { return m_items; }

private:
    std::vector<TMWPrintCommand> m_items;
};

// The page store of one document.
class TMWPages {
public:
    TMWPages() = default;
    ~TMWPages();
    TMWPages(const TMWPages&) = delete;
    TMWPages& operator=(const TMWPages&) = delete;

    int CurrentPage = 0;  // the page that receives new commands; 0 until the first NewPage

    int FromPage() const { return m_firstPage; }
    int ToPage() const { return m_lastPage; }
    void setFromPage(int page) { m_firstPage = page; }
    void setToPage(int page) { m_lastPage = page; }
    int Count() const { return static_cast<int>(m_pages.size()); }

    void NewPage();
    // Appends to page CurrentPage; discarded while CurrentPage is 0.
    void Add(TMWPrintCommand command);
    // Number 1 is the first; nullptr outside 1..Count.
    TMWPageList* Get(int number);
    const TMWPageList* Get(int number) const;
    // Destroys the pages from the last to the first; CurrentPage, FromPage and ToPage := 0.
    void ClearAll();
    // The commands of pages FromPage..ToPage; 0 when ToPage < FromPage.
    int CountCommands() const;
    // The page-range dialog: minimum 1, from 1, to and maximum =
    // the total page count. Confirmed: FromPage and ToPage := the range (the
    // whole document for "all pages"). A dialog range beyond the document is
    // brought inside it.
    bool SetPrintOptions(const std::function<bool(PrintDialogRequest&)>& dialog, int totalPages);

    // Recorders: each builds one record and hands it to Add. Values arrive in
    // the unit of their record.
    void StoreLine(float x, float y, float x1, float y1, quint16 width);
    void StoreGeneral(CommandSet command);
    void StoreGraphic(float x, float y, float h, float w, const Picture& bitmap);
    void StoreDetailArea(float x, float x1);
    void StoreFontChange(const QString& name, int size, FontStyles style, Color color);
    void StoreFooterDim(float x, float y, float x1, float y1, bool boxed, quint16 width, Color shading);
    void StoreHeaderDim(float x, float y, float x1, float y1, bool boxed, quint16 width, Color shading);
    void StoreFooterInf(int line, float y, const QString& text, quint16 alignment, const FontSpec& font);
    void StoreHeaderInf(int line, float y, const QString& text, quint16 alignment, const FontSpec& font);
    void StoreLineWidth(quint16 width);
    void StoreMargins(float t, float b, float l, float r);
    void StoreOrient(PageOrientation orient);
    void StorePageNumber(float y, const QString& text, quint16 alignment, bool totalPage, const FontSpec& font);
    void StoreTab(float inches);
    void StoreSetY(float y);
    void StoreText(float x, float y, const QString& text, Color brushColor);
    void StoreMoveTo(float x, float y);
    void StoreLineTo(float x, float y);
    void StoreEllipse(float x1, float y1, float x2, float y2);
    void StoreFillRect(float x1, float y1, float x2, float y2);
    void StoreFrameRect(float x1, float y1, float x2, float y2);
    void StoreFloodFill(float x1, float y1, Color color, FillStyle fillStyle);
    void StoreArc(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    void StorePie(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    // At most TMWPolygon::Capacity values are kept; the rest are cut.
    void StorePolyLine(const std::vector<float>& values);
    void StorePolygon(const std::vector<float>& values);
    void StoreMeasure(int measure);
    void StoreFontAngle(int angle);
    void StoreIndent(float x);
    void StoreColumn(quint16 number, float position, float length);
    void StoreColRight(int col, float y, const QString& text);
    void StoreWriteLineRight(float y, const QString& text);
    void StoreFColor(Color color);
    void StoreBColor(Color color);
    void StorePColor(Color color);
    void StoreBStyle(BrushStyle style);
    void StorePStyle(PenStyle style);
    void StorePMode(PenMode mode);

    // The copy of a picture that TMWGraphic keeps: size, stretch and
    // auto-size, and the graphic itself only when it is a bitmap or an icon.
    static Picture copyPicture(const Picture& source);

private:
    std::vector<std::unique_ptr<TMWPageList>> m_pages;
    int m_firstPage = 0;
    int m_lastPage = 0;
};

// The model of the preview window (TPreviewForm): its page image
// "DisplayPage", the page shown, the page count and the window's texts.
class PreviewModel {
public:
    PreviewModel();

    PreviewImageSurface page;
    int currentPage = 1;
    int totalPages = 0;
    PageOrientation orientation = PageOrientation::Portrait;

    struct Texts {
        QString caption, closeCaption, closeHint, printCaption, printHint, zoomLabel;
        QString firstPageHint, previousPageHint, nextPageHint, lastPageHint;
    } texts;

    // SetOrient: the orientation, and a blank page image of the paper's size at
    // 96 ppi (Trunc), width and height exchanged in landscape.
    void setOrient(PageOrientation orient, float paperWidthInches, float paperHeightInches);
    // Abort: current page 0, no pages, a blank image.
    void forget();
};
