#pragma once

// Unit PrintDrv: the print object TMWPrintObject, the document builder of the
// print engine.
//
// A caller creates one for a print job, opens a document with Start, fills it
// page by page with text, lines, boxes, shapes and pictures in inches,
// millimetres or pixels, and closes it with Quit, which shows the recorded
// document in the preview or prints it. The object works in one of three ways,
// chosen at Start:
// - recording: every call converts its coordinates and appends a command to
//   the page store (PrintDr1); lines and shapes are also drawn on the hidden
//   preview page image, which supplies the page geometry at 96 ppi;
// - image printing: when PrinterCanvas was set before Start, every call draws
//   straight onto that surface; nothing is recorded;
// - replay: PrintPage executes a recorded page onto the current surface (the
//   preview page image or the printer).
//
// The engine has no widgets: it draws on Surfaces, asks the PrinterBackend
// for printers and jobs, shows its windows through PrintUi, and its messages
// through Dialogs.
//
// Method names are the engine's established ones. Property getters carry the property's name and
// their setters "set" + the name; where the engine has an operation of the same
// name (SetOrientation, SetPaperSize, SetShowTotalPages) it is that operation.

#include "print/PrintControls.h"
#include "print/PrintDr1.h"
#include "print/PrintTypes.h"
#include "print/Surface.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PrinterBackend;
class PrintUi;
class ProgressView;
class PreviewView;

class TMWPrintObject {
public:
    using NotifyEvent = std::function<void(TMWPrintObject&)>;

    static constexpr int MaxHeaderLines = 10;
    static constexpr int MaxColumns = 25;
    static constexpr int StackDepth = 10;
    static constexpr int MaxTextLength = 240;

    TMWPrintObject();
    virtual ~TMWPrintObject();
    TMWPrintObject(const TMWPrintObject&) = delete;
    TMWPrintObject& operator=(const TMWPrintObject&) = delete;

    // ---- Seams -----------------------------------------------------------
    // The printer back-end and windows of this object; by default those of
    // PrintEnvironment. The back-end must outlive the object.
    void setPrinterBackend(PrinterBackend* backend);
    PrinterBackend& printerBackend() const;
    void setUi(PrintUi* ui) { m_ui = ui; m_uiSet = true; }
    PrintUi* ui() const;

    // ---- Published properties ---------------------------------
    bool AutomaticPaging() const { return AutoPaging; }
    void setAutomaticPaging(bool value) { AutoPaging = value; }
    QString Title() const { return DocumentTitle; }
    void setTitle(const QString& value) { DocumentTitle = value; }
    bool Preview() const { return ActualPreview; }
    void setPreview(bool value) { ActualPreview = value; }
    bool ShowProgress() const { return UseProgress; }
    void setShowProgress(bool value) { UseProgress = value; }
    bool ShowPrintDialog() const { return ShowDialog; }
    void setShowPrintDialog(bool value) { ShowDialog = value; }
    PageOrientation Orientation() const { return m_pageOrientation; }
    void setOrientation(PageOrientation value) { m_pageOrientation = value; }
    bool ShowTotalPages() const { return GetShowTotalPages(); }
    void setShowTotalPages(bool value) { SetShowTotalPages(value); }
    bool PrintPageNumbers() const { return PageNumbering; }
    void setPrintPageNumbers(bool value) { PageNumbering = value; }
    int ProgressBarMax() const { return ProgressMax; }
    void setProgressBarMax(int value);
    int ProgressBarInc() const { return ProgressInc; }
    void setProgressBarInc(int value);
    bool Transparent() const { return PrintTransparent; }
    void setTransparent(bool value) { PrintTransparent = value; }
    Percentages StartPercent() const { return PreviewPercent; }
    void setStartPercent(Percentages value) { PreviewPercent = value; }
    PaperSizes PaperSize() const { return PaperDimension; }
    void setPaperSize(PaperSizes value) { PaperDimension = value; }
    bool ShowCancelBtn() const { return ShowCancel; }
    void setShowCancelBtn(bool value) { ShowCancel = value; }
    // Setting the property sets the field without recording (SetMeasure records).
    MeasureType Measurement() const { return Measure; }
    void setMeasurement(MeasureType value) { Measure = value; }
    Color ProgressFormColor() const { return BarFormColor; }
    void setProgressFormColor(Color value) { BarFormColor = value; }
    Color ProgressTextColor() const { return BarTextColor; }
    void setProgressTextColor(Color value) { BarTextColor = value; }
    QString Version() const { return CompVersion; }
    void setVersion(const QString&) {}  // the setter ignores its value
    bool AutoPageFeed() const { return PageFeeding; }
    void setAutoPageFeed(bool value) { PageFeeding = value; }

    // ---- Public properties --------------------------------------------------
    bool PrintingStatus() const { return PrintingOK; }
    // Set before Start to draw straight onto a surface (image printing). The
    // surface must outlive the document; Quit and Abort set it back to none.
    Surface* PrinterCanvas() const { return ImageCanvas; }
    void setPrinterCanvas(Surface* surface) { ImageCanvas = surface; }

    // ---- Events --------------------------------------------------------------
    NotifyEvent OnNewPage;     // DoNewPage
    NotifyEvent AfterNewPage;  // DoAfterNewPage
    NotifyEvent BeforePrint;
    NotifyEvent OnFirstPage;
    NotifyEvent OnLastPage;
    NotifyEvent AfterPrint;
    NotifyEvent OnCancel;
    NotifyEvent PrintDone;

    // ---- Document lifecycle -----------------------------------
    bool Start();
    void NewPage();
    void PageFeed();
    void Quit();
    void Abort();
    // The cancel question; the progress window's Cancel calls it.
    void OnCancelPrint();

    void Increment();
    void IncBar(int x);
    void UpdateBar(int x);
    void SetProgressMax(int max);
    void SetProgressText(const QString& s);
    void HideAndCancelBar();
    void DisabePrintButton();  // sic

    // The current drawing font: the canvas's own, not a copy.
    FontSpec& GetFont();
    int CurrentPageNumber() const;
    int GetPageNumber() const;
    // Makes the surface the drawing surface (nullptr: none).
    void SetPrnPrinter(Surface* current);
    void SetAutoPaging(bool value);
    bool GetShowTotalPages() const { return PageNumber.ShowTotalPages; }
    void SetShowTotalPages(bool value) { PageNumber.ShowTotalPages = value; }

    // ---- Headers, footers and page numbers ---------------------
    void SetHeaderDimensions(float xTop, float yTop, float xBottom, float yBottom, bool boxed, int lineWidth, Color shading);
    void SetFooterDimensions(float xTop, float yTop, float xBottom, float yBottom, bool boxed, int lineWidth, Color shading);
    // Lines 1 to 10; any other line number is ignored.
    void SetHeaderInfo(int line, float yPosition, const QString& text, int alignment, const FontSpec& font);
    void SetFooterInfo(int line, float yPosition, const QString& text, int alignment, const FontSpec& font);
    void SetPageNumberInfo(float yPosition, const QString& text, int alignment, bool includeTotal, const FontSpec& font);
    void WriteHeader();
    void WriteFooter();
    void WritePageNumber();

    // ---- Replay and printing ----------------------------------
    void PrintPage(const TMWPageList* page, int iPage);
    void PrintFromPreview();

    // ---- Page geometry, measures and printer settings ----------
    int InchesToPixelsHorizontal(float inches) const;
    int InchesToPixelsVertical(float inches) const;
    float PixelsToInchesHorizontal(int pixels) const;
    float PixelsToInchesVertical(int pixels) const;
    float MMToInches(float mm) const;
    float InchesToMM(float inches) const;
    int MMToPixelsHorizontal(float mm) const;
    int MMToPixelsVertical(float mm) const;
    float PixelsToMMHorizontal(int pixels) const;
    float PixelsToMMVertical(int pixels) const;
    void GetPixelsPerInch(int& x, int& y) const;
    void GetPixelsPerMM(int& x, int& y) const;
    void GetPixelsPerPage(int& x, int& y) const;
    void GetGutter(int& top, int& bottom, int& left, int& right) const;
    float GetScale() const { return ScaleByValue; }
    // A scale of 0 or less (or not a number) is refused.
    void SetScale(float scaleFactor);
    void SetMeasure(MeasureType meas);
    void CalculateMeasurements();
    void SetMargins(float top, float bottom, float left, float right);
    void GetMargins(float& top, float& bottom, float& left, float& right) const;
    void SetDetailTopBottom(float top, float bottom);
    float GetDetailTop() const { return DetailTop; }
    float GetDetailBottom() const { return DetailBottom; }
    void SetOrientation(PageOrientation orient) { m_pageOrientation = orient; }
    void SetPaperSize(PaperSizes size) { PaperDimension = size; }
    void ReadPrinterSpecs(bool save);
    void WritePrinterSpecs(bool restoreState);
    void GetPrinterSpecs();
    void SetPrinterSpecs();
    void ClearCanvas(Color color);
    void ClearCanvasArea(int xTop, int yTop, int xBottom, int yBottom, Color color);

    // ---- Text output -------------------------------------------
    void SetFontName(const QString& name);
    void SetFontSize(int size);
    void SetFontStyle(FontStyles style);
    void SetFontInformation(const QString& name, int size, FontStyles style);
    void SetFontInfo(const FontSpec& font);
    void SetFontColor(Color color);
    QString GetFontName();
    int GetFontSize();
    FontStyles GetFontStyle();
    Color GetFontColor();
    void SetFontAngle(int angle);
    int GetFontAngle();
    void SaveCurrentFont();
    void RestoreCurrentFont();

    float GetYPosition() const;
    void SetYPosition(float yPosition);
    void SetTopOfPage();
    void NextLine();
    void NewLines(int number);
    void SaveCurrentY();
    void RestoreCurrentY();
    int GetLineHeightPixels();
    float GetLineHeightInches();
    float GetLineHeightMM();
    int LinesToPixels(int line);
    int GetLinesPerPage();
    int GetLinesInDetailArea();
    int GetLinesLeft();
    int GetTextWidth(const QString& text);
    float GetTextWidthInches(const QString& text);
    float GetTextWidthMM(const QString& text);

    void SetTab(float inches);  // despite the name, in the current measure
    float GetTab() const;
    void SetIndent(float indent);
    float GetIndent() const;

    void WriteLine(float x, float y, const QString& text);
    void WriteLineAlign(float y, const QString& text, int align);
    void WriteLineCenter(float y, const QString& text);
    void WriteLineCenterToX(float x, float y, const QString& text);
    void WriteLineRight(float y, const QString& text);
    void WriteLineRightToX(float x, float y, const QString& text);
    void WriteLineDecimal(float x, float y, const QString& text);

    // ---- Columns and word wrapping -------------------------------------------
    void CreateColumn(int number, float xPosition, float length);
    float GetColumnLeft(int number) const;
    float GetColumnWidth(int number) const;
    float GetColumnRight(int number) const;
    int GetColumnsPerLine();
    void SetColumnHeader(int line, float yPosition, const QString& text, const QString& alignment,
                         const QString& fontName, int fontSize, FontStyles fontStyle);
    void WriteLineColumn(int columnNumber, float y, const QString& text);
    void WriteLineColumnCenter(int columnNumber, float y, const QString& text);
    void WriteLineColumnRight(int columnNumber, float y, const QString& text);
    void WriteLineColumnDecimal(int columnNumber, float x, float y, const QString& text);
    void WriteLineColumnAlign(int columnNumber, float y, const QString& text, int align);
    void TextColumnBox(float xTop, float yTop, float xBottom, float yBottom, int lineWidth, Color shading,
                       const QString& text, int column, int alignment);
    // Several wrapped texts side by side, entry i in column columns[i] with
    // alignments[i] (0 left, 1 centre, 2 right, 3 decimal).
    void WriteLineColumnArray(const std::vector<int>& columns, float y, const std::vector<int>& alignments,
                              const QStringList& texts, bool keepY, bool samePage);
    // Appends the lines of text that fit between the left edge x and the right
    // edge y (both horizontal, in the current measure). A word wider than the
    // area is broken at the last character that fits.
    void WrapText(const QString& text, QStringList& theText, float x, float y);
    void WriteLineWrap(float xl, float xr, float y, const QString& text, bool keepY, bool samePage);
    void WriteLineColumnWrap(int columnNumber, float y, const QString& text, bool keepY, bool samePage);
    // The lines of text that fit maxWidth pixels on the canvas with its current
    // font. CR LF, LF and a lone CR each end a line; a break at a blank keeps
    // the blank at the end of the line; a word with no blank is broken before
    // the character that overflows. Records and draws nothing. With maxLines
    // (not negative) it stops after that many lines, whatever the length of the text.
    static void MemoPrint(QStringList& myStringList, const QString& strMemoText, int intMaximumWidth, Canvas& myCanvas,
                          qsizetype maxLines = -1);

    // ---- Form-control helpers: controls printed where they stand on their form --
    void PrintSpacedString(float xforspacing, float spacing, float useyline, const QString& s);
    void DrawLetterLines(float xforspacing, float spacing, float useyline, int numlines);
    void DrawDateLines(float xforspacing, float spacing, float useyline, int numlines);
    void DrawCheckBox(float left, float top, const QString& text, bool checked);
    void printLabel(const PrintControl& myLabel, bool useBrush);
    void printLabelWrap(const PrintControl& myLabel, Canvas& formCanvas);
    void printDBText(const PrintControl& myText);
    void printEdit(const PrintControl& myText);
    void printDBEdit(const PrintControl& myText);
    void printComboBox(const PrintControl& myBox);
    void printDBComboBox(const PrintControl& myBox);
    void prinTJvDatePickerEdit(const PrintControl& myDate);
    void prinTJvDBDatePickerEdit(const PrintControl& myDate);
    void printCheckBox(const PrintControl& myBox);
    void printDBCheckBox(const PrintControl& myBox);
    void printDBMemoAll(const PrintControl& myMemo);
    void printDBMemoLines(const PrintControl& myMemo, int numLines, Canvas& formCanvas);
    void printTMemoLines(const PrintControl& myMemo, int numLines, double spaceFactor);
    void printImage(const PrintControl& myImage);
    void printShape(const PrintControl& myShape, bool shaded);
    void printShapeShaded(const PrintControl& myShape, int penWidth);
    void printRzGroupBox(const PrintControl& myBox, Canvas& formCanvas);

    // ---- Graphics output ---------------------------------------
    void SetPenColor(Color color);
    Color GetPenColor();
    void SetPenStyle(PenStyle style);
    PenStyle GetPenStyle();
    void SetPenMode(PenMode mode);
    PenMode GetPenMode();
    void SetPenWidth(int width);
    int GetPenWidth();
    void SetLineWidth(int width);
    int GetLineWidth();
    void SetBrushColor(Color color);
    Color GetBrushColor();
    void SetBrushStyle(BrushStyle style);
    BrushStyle GetBrushStyle();
    void UnShade();

    void DrawLine(float topX, float topY, float bottomX, float bottomY, int lineWidth);
    void DrawTheBox(float topX, float topY, float bottomX, float bottomY, int lineWidth);
    void DrawBox(float xTop, float yTop, float xBottom, float yBottom, int lineWidth);
    void DrawBoxShaded(float xTop, float yTop, float xBottom, float yBottom, int lineWidth, Color shading);
    void DrawIt(float a, float b, float c, float d);
    void ShadeNotWorked();

    void Ellipse(float x1, float y1, float x2, float y2);
    void Arc(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    void Pie(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    void FillRect(float x1, float y1, float x2, float y2);
    void FrameRect(float x1, float y1, float x2, float y2);
    void FloodFill(float x, float y, Color color, FillStyle fillStyle);
    void MoveTo(float x1, float y1);
    void LineTo(float x1, float y1);
    // At most 100 values (50 points) are recorded and drawn; the rest are cut.
    void PolyLine(const std::vector<float>& values);
    void Polygon(const std::vector<float>& values);

    void PrintGraphic(float x, float y, float w, float h, const Picture& thePicture);

    // ---- State for the windows, the renderers and tests ---------------------
    TMWPages* pages() const { return m_pages.get(); }
    PreviewModel* previewModel() const { return m_preview.get(); }
    int totalPageCount() const { return m_totalPages; }
    bool dryRun() const { return DryRun; }
    bool previewMode() const { return PreviewMode; }
    bool imagePrinting() const { return ImagePrinting; }
    bool documentOpen() const { return m_documentActive; }
    Surface& currentSurface() const { return *m_surface; }
    ProgressView* progressView() const { return m_progress.get(); }
    // The paper inches of the document's paper size (set by Start).
    float paperWidthInches() const { return m_paperWidth; }
    float paperHeightInches() const { return m_paperHeight; }
    int pixelsPerInchHorizontal() const { return PixelsPerInchHorizontal; }
    int pixelsPerInchVertical() const { return PixelsPerInchVertical; }
    int totalPageWidthPixels() const { return TotalPageWidthPixels; }
    int totalPageHeightPixels() const { return TotalPageHeightPixels; }
    int leftMargin() const { return LeftMargin; }
    int rightMargin() const { return RightMargin; }
    int topMargin() const { return TopMargin; }
    int bottomMargin() const { return BottomMargin; }
    float lastXPosition() const { return LastXPosition; }
    float lastYPosition() const { return LastYPosition; }
    int fontStackDepth() const { return CurrentFontRecord; }
    int yStackDepth() const { return CurrentYRecord; }
    int rotateAngle() const { return RotateAngle; }

protected:
    virtual void DoNewPage();
    virtual void DoAfterNewPage();

    int TopMargin = 0;  // pixels; margin lines from the page's top left corner
    int BottomMargin = 0;
    int LeftMargin = 0;
    int RightMargin = 0;
    float DetailTop = 0;  // inches
    float DetailBottom = 0;

private:
    struct HeaderLine {
        QString text;
        float yPosition = 0;
        int alignment = 0;
        std::optional<FontSpec> font;
    };
    struct BoxCoordinates {
        float XTop = 0, YTop = 0, XBottom = 0, YBottom = 0;
        bool Boxed = false;
        Color Shading = 0;
        int LineWidth = 0;
    };
    struct PageNumberRecord {
        float YPosition = 0;
        QString Text;
        int Alignment = 0;
        std::optional<FontSpec> Font;
        bool ShowTotalPages = true;
    };
    struct ColumnInfo {
        float position = 0;
        float length = 0;
    };
    struct ColumnHeading {
        QString text;
        float yPosition = 0;
        QString alignment;
        QString fontName;
        int fontSize = 0;
        FontStyles fontStyle;
    };

    // Modes.
    bool converting() const { return DryRun || ImagePrinting; }
    // The store to record into: only while recording.
    TMWPages* rec() const { return DryRun ? m_pages.get() : nullptr; }
    Canvas& TheCanvas() const { return m_surface->canvas(); }
    float toInchesH(float v) const;
    float toInchesV(float v) const;
    float toPixelsH(float v) const;  // shapes: to recording-surface pixels
    float toPixelsV(float v) const;
    float shapeK() const;
    int shapeX(float v) const;
    int shapeY(float v) const;
    int scaledWidth(int width) const;
    float pixelsToMeasure(int pixels) const;

    // Lifecycle helpers.
    void SetPreviewTarget(bool preview);
    void ShowPreview();
    void ClearLayoutSettings();
    void endDocument();
    void endImageDocument();
    void closeProgress();
    void createProgress(const QString& caption, bool cancelVisible, int maximum);
    void writeLineBox(const BoxCoordinates& box, const std::array<HeaderLine, MaxHeaderLines>& lines);
    // Stores one header or footer line; nullptr when the line number is out of range.
    HeaderLine* setHeadingLine(std::array<HeaderLine, MaxHeaderLines>& lines, int line, float yPosition, const QString& text,
                               int alignment, const FontSpec& font);
    // A Y of a recorded line (-1 next line, -2 current line) in inches.
    float recordedLineY(float y);
    void writeColumnHeadings();
    void writeInColumn(int column, int alignment, const QString& text);
    void setYInches(float inches);
    void restoreOrDiscardSavedY(int pagesAtSave);
    void controlFont(const PrintControl& control);
    void controlText(const PrintControl& control, const QString& text);
    void setMarginsInches(float top, float bottom, float left, float right);
    int TextLineHeight();
    void PrintBitmap(Canvas& canvas, int x, int y, int width, int height, const QImage& bitmap);
    bool setPrintOptions();
    void writeRotated(int x, int y, const QString& text);
    void printPageNumberGroup(const TMWPageList& page, int& index, int iPage);
    void replayCommand(const TMWPrintCommand& command);
    static QString cut(const QString& text, int codePoints);
    QString pageNumberText(int page, int total, bool& ok) const;

    // Fields, with their established names.
    QString CompVersion = QStringLiteral("Version 3.3");
    int PixelsPerInchVertical = 96;
    int PixelsPerInchHorizontal = 96;
    int TotalPageWidthPixels = 0;
    int TotalPageHeightPixels = 0;
    float TotalPageHeightInches = 0;
    float TotalPageWidthInches = 0;
    int GutterLeft = 0, GutterRight = 0, GutterTop = 0, GutterBottom = 0;
    float LastYPosition = 0;
    float LastXPosition = 0;
    bool AutoPaging = false;
    float CurrentTab = 0;
    float CurrentIndent = 0;
    int RotateAngle = 0;
    std::array<std::optional<FontSpec>, StackDepth> CurrentFonts;
    std::array<float, StackDepth> CurrentYPosition {};
    int CurrentFontRecord = 0;
    int CurrentYRecord = 0;
    std::array<HeaderLine, MaxHeaderLines> Header;
    std::array<HeaderLine, MaxHeaderLines> Footer;
    std::array<ColumnInfo, MaxColumns> ColumnInformation;
    std::array<ColumnHeading, MaxColumns> HColumn;
    PageNumberRecord PageNumber;
    BoxCoordinates HeaderCoordinates;
    BoxCoordinates FooterCoordinates;
    bool DryRun = false;
    bool PreviewMode = true;
    bool ActualPreview = false;
    float ScaleByValue = 1.0f;
    bool UseProgress = true;
    QString DocumentTitle;
    PageOrientation m_pageOrientation = PageOrientation::Portrait;
    bool ShowDialog = true;
    bool ShowCancel = false;
    bool PageFeeding = true;
    bool PageNumbering = false;
    bool BarShowing = false;
    int ProgressMax = 100;
    int ProgressInc = 1;
    bool PrintTransparent = false;
    bool PrintingInternal = false;
    Percentages PreviewPercent = P6_Full;
    PaperSizes PaperDimension = PAPER_LETTER;
    bool PrintingOK = false;
    Surface* ImageCanvas = nullptr;
    bool ImagePrinting = false;
    int OrigPaperSize = 0;
    int OrigPaperOrient = 0;
    bool m_origSaved = false;  // OrigPaperSize/OrigPaperOrient hold what Start saved
    MeasureType Measure = mtInches;
    Color BarFormColor = Colors::InfoBackground;
    Color BarTextColor = Colors::Black;

    // The unit's shared state, held per document here.
    std::unique_ptr<TMWPages> m_pages;
    std::unique_ptr<PreviewModel> m_preview;
    std::unique_ptr<PreviewView> m_previewView;
    std::unique_ptr<ProgressView> m_progress;
    // A progress window closed while its own Cancel is being served goes here
    // and is freed when the cancel question returns.
    std::unique_ptr<ProgressView> m_retiredProgress;
    int m_totalPages = 0;
    float m_paperWidth = 0;
    float m_paperHeight = 0;

    // Surfaces.
    DetachedSurface m_detached;
    Surface* m_surface = &m_detached;
    PrinterBackend* m_backend = nullptr;
    PrintUi* m_ui = nullptr;
    bool m_uiSet = false;

    // Guards.
    bool m_documentActive = false;  // between a successful Start and the end of the document
    bool m_inNewPage = false;
    bool m_inEnd = false;
    bool m_inCancel = false;
};
