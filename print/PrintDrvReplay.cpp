// TMWPrintObject: page replay and printing.

#include "print/PrintDrv.h"

#include "platform/ui/Dialogs.h"
#include "print/PaperTable.h"
#include "print/PrintStrings.h"
#include "print/PrintUi.h"
#include "print/PrintUnits.h"
#include "print/PrinterBackend.h"

#include <QCoreApplication>

#include <exception>

namespace {

// The fixed message of each command whose replay fails; empty for the codes
// that do nothing and for those without a handler (25 to 28).
QString replayMessage(CommandSet code)
{
    switch (code) {
    case commLine: return QStringLiteral("Error in Line Drawing command.");
    case commNewLine: return QStringLiteral("Error in Next Line command.");
    case commGraphic: return QStringLiteral("Error in Graphics Drawing routine.");
    case commWritePage: return QStringLiteral("Error writing page number information.");
    case commDetailArea: return QStringLiteral("Error in Setting Detail Top/Bottom settings.");
    case commFont: return QStringLiteral("Error in Changing Font information");
    case commFooterDim: return QStringLiteral("Error in Setting Footer Dimensions.");
    case commFooterInf: return QStringLiteral("Error in Setting Footer Information.");
    case commHeaderDim: return QStringLiteral("Error in Setting Header Dimensions.");
    case commHeaderInf: return QStringLiteral("Error in Setting Header Information.");
    case commLineWidth: return QStringLiteral("Error in Setting Line Width.");
    case commMargins: return QStringLiteral("Error in Setting Margins.");
    case commOrient: return QStringLiteral("Error in Setting Page Orientation.");
    case commPageNumber: return QStringLiteral("Error Setting Page Number Information.");
    case commTab: return QStringLiteral("Error Setting Tab.");
    case commTopOfPage: return QStringLiteral("Error Setting Top of Page.");
    case commSetY: return QStringLiteral("Error Setting Vertical Position.");
    case commText: return QStringLiteral("Error Writing Line of Text.");
    case commColumn: return QStringLiteral("Error Creating Column Setting.");
    case commFColor: return QStringLiteral("Error in Font Color change.");
    case commBColor: return QStringLiteral("Error in Brush Color change.");
    case commPColor: return QStringLiteral("Error in Pen Color change.");
    case commMoveTo: return QStringLiteral("Error in MoveTo command.");
    case commLineTo: return QStringLiteral("Error in LineTo command.");
    case commEllipse: return QStringLiteral("Error in Ellipse command.");
    case commBrushStyle: return QStringLiteral("Error Setting Brush Style.");
    case commFloodFill: return QStringLiteral("Error in FloodFill command.");
    case commFillRect: return QStringLiteral("Error in FillRect command.");
    case commFrameRect: return QStringLiteral("Error in FrameRect command.");
    case commArc: return QStringLiteral("Error in Arc command.");
    case commPie: return QStringLiteral("Error in Pie command.");
    case commPolyLine: return QStringLiteral("Error in PolyLine command.");
    case commPolygon: return QStringLiteral("Error in Polygon command.");
    case commPStyle: return QStringLiteral("Error setting pen style.");
    case commPMode: return QStringLiteral("Error setting pen mode.");
    case commFontAngle: return QStringLiteral("Error setting font angle.");
    case commColRight: return QStringLiteral("Error writing right justified column text.");
    case commWriteRight: return QStringLiteral("Error writing right justified text.");
    case commIndent: return QStringLiteral("Error setting indent value.");
    // A code not listed gives the empty string, and PrintPage then catches the error without
    // showing a dialog. A new command that should report failures needs a case here as well as one
    // in replayCommand.
    default: break;
    }
    return {};
}

}  // namespace

// Executes one command with the recorded values (the codes with a handler).
void TMWPrintObject::replayCommand(const TMWPrintCommand& c)
{
    // Apart from commOrient, which only sets a field, the commands go back through the ordinary
    // drawing and setting methods, so checks in them such as PrintingOK apply again. The record is
    // fetched by type; when get finds none of that type, the command is passed over without an
    // error.
    switch (c.Command()) {
    case commLine:
        if (auto r = c.get<TMWLine>())
            DrawLine(r->xTop, r->yTop, r->xBottom, r->yBottom, r->lWidth);
        break;
    case commNewLine:
        NextLine();
        break;
    case commGraphic:
        if (auto r = c.get<TMWGraphic>())
            PrintGraphic(r->xTop, r->yTop, r->xHeight, r->yWidth, r->image);
        break;
    case commDetailArea:
        if (auto r = c.get<TMWDetail>())
            SetDetailTopBottom(r->xTop, r->xBottom);
        break;
    case commFont:
        if (auto r = c.get<TMWFont>())
            SetFontInfo(r->fFont);
        break;
    case commFooterDim:
        if (auto r = c.get<TMWFooterDim>())
            SetFooterDimensions(r->xTop, r->yTop, r->xBottom, r->yBottom, r->isBox, r->lWidth, r->shade);
        break;
    case commFooterInf:
        if (auto r = c.get<TMWFooterInf>())
            SetFooterInfo(r->iLine, r->yBottom, r->sText, r->wAlign, r->fFont);
        break;
    case commHeaderDim:
        if (auto r = c.get<TMWHeaderDim>())
            SetHeaderDimensions(r->xTop, r->yTop, r->xBottom, r->yBottom, r->isBox, r->lWidth, r->shade);
        break;
    case commHeaderInf:
        if (auto r = c.get<TMWHeaderInf>())
            SetHeaderInfo(r->iLine, r->yBottom, r->sText, r->wAlign, r->fFont);
        break;
    case commLineWidth:
        if (auto r = c.get<TMWLineWidth>())
            SetLineWidth(r->lWidth);
        break;
    case commMargins:
        if (auto r = c.get<TMWMargins>())
            SetMargins(r->xTop, r->yTop, r->xBottom, r->yBottom);
        break;
    case commOrient:
        if (auto r = c.get<TMWOrient>())
            m_pageOrientation = r->pOrient;
        break;
    case commPageNumber:
        if (auto r = c.get<TMWPageNumber>())
            SetPageNumberInfo(r->yBottom, r->sText, r->wAlign, r->DoTotal, r->fFont);
        break;
    case commTab:
        if (auto r = c.get<TMWTab>())
            SetTab(r->sTab);
        break;
    case commTopOfPage:
        SetTopOfPage();
        break;
    case commSetY:
        if (auto r = c.get<TMWSetY>())
            SetYPosition(r->yBottom);
        break;
    case commText:
        // The text was recorded with the brush colour of its time, and WriteLine fills the text
        // cell with the brush colour unless PrintTransparent is set. That colour is therefore lent
        // to the canvas for this one line. WriteLine restores only the brush it found on entry,
        // which is the lent one, so the old colour has to be put back here.
        if (auto r = c.get<TMWText>()) {
            Canvas& canvas = TheCanvas();
            const Color old = canvas.brush.color;
            canvas.brush.color = r->bColor;
            try {
                WriteLine(r->xTop, r->yTop, r->sText);
            } catch (...) {
                // An error must not leave the lent colour behind, since PrintPage reports a
                // standard exception and carries on with the commands after it.
                TheCanvas().brush.color = old;
                throw;
            }
            TheCanvas().brush.color = old;
        }
        break;
    case commColumn:
        if (auto r = c.get<TMWColumn>())
            CreateColumn(r->Numb, r->sPosition, r->sLength);
        break;
    case commFColor:
        if (auto r = c.get<TMWFColor>())
            SetFontColor(r->iColor);
        break;
    case commBColor:
        if (auto r = c.get<TMWBColor>())
            SetBrushColor(r->iColor);
        break;
    case commPColor:
        if (auto r = c.get<TMWPColor>())
            SetPenColor(r->iColor);
        break;
    // MoveTo and LineTo share one record type, as do Arc and Pie, and PolyLine and Polygon; the
    // command code alone tells the two of a pair apart.
    case commMoveTo:
        if (auto r = c.get<TMWGraphicPoint>())
            MoveTo(r->lPoint.X, r->lPoint.Y);
        break;
    case commLineTo:
        if (auto r = c.get<TMWGraphicPoint>())
            LineTo(r->lPoint.X, r->lPoint.Y);
        break;
    case commEllipse:
        if (auto r = c.get<TMWEllipse>())
            Ellipse(r->Point1.X, r->Point1.Y, r->Point2.X, r->Point2.Y);
        break;
    case commBrushStyle:
        if (auto r = c.get<TMWBrushStyle>())
            SetBrushStyle(r->fStyle);
        break;
    case commFloodFill:
        if (auto r = c.get<TMWFloodFill>())
            FloodFill(r->lX, r->lY, r->lColor, r->lFill);
        break;
    case commFillRect:
        if (auto r = c.get<TMWFillRect>())
            FillRect(r->Point1.X, r->Point1.Y, r->Point2.X, r->Point2.Y);
        break;
    case commFrameRect:
        if (auto r = c.get<TMWFrameRect>())
            FrameRect(r->Point1.X, r->Point1.Y, r->Point2.X, r->Point2.Y);
        break;
    case commArc:
        if (auto r = c.get<TMWPieArc>())
            Arc(r->Point1.X, r->Point1.Y, r->Point2.X, r->Point2.Y, r->Point3.X, r->Point3.Y, r->Point4.X, r->Point4.Y);
        break;
    case commPie:
        if (auto r = c.get<TMWPieArc>())
            Pie(r->Point1.X, r->Point1.Y, r->Point2.X, r->Point2.Y, r->Point3.X, r->Point3.Y, r->Point4.X, r->Point4.Y);
        break;
    case commPolyLine:
        if (auto r = c.get<TMWPolygon>())
            PolyLine(r->values());
        break;
    case commPolygon:
        if (auto r = c.get<TMWPolygon>())
            Polygon(r->values());
        break;
    case commPStyle:
        if (auto r = c.get<TMWPStyle>())
            SetPenStyle(r->penStyle);
        break;
    case commPMode:
        if (auto r = c.get<TMWPMode>())
            SetPenMode(r->penMode);
        break;
    case commFontAngle:
        if (auto r = c.get<TMWFontAngle>())
            SetFontAngle(r->Angle);
        break;
    case commColRight:
        if (auto r = c.get<TMWColRight>())
            WriteLineColumnRight(r->Column, r->yTop, r->sText);
        break;
    case commWriteRight:
        if (auto r = c.get<TMWWriteRight>())
            WriteLineRight(r->yTop, r->sText);
        break;
    case commIndent:
        if (auto r = c.get<TMWIndent>())
            SetIndent(r->sIndent);
        break;
    default:
        // commNewPage, commGraphicFile, 21 to 24 and a top-level commMeasure do nothing.
        break;
    }
}

// The page-number group opened by the commWritePage at index: the commands up
// to the next commText, of which only tab, right-aligned text, measure and Y
// are executed; the text is formed again with this page's number and the
// final total. The main walk then skips the group.
void TMWPrintObject::printPageNumberGroup(const TMWPageList& page, int& index, int iPage)
{
    const std::vector<TMWPrintCommand>& items = page.Items();
    std::size_t textAt = items.size();
    // Looks ahead for the text that closes the group. With the mark at item 10, a tab at 11, a Y
    // position at 12 and the text at 13, textAt becomes 13 and items 11 and 12 are executed below.
    for (std::size_t j = static_cast<std::size_t>(index) + 1; j < items.size(); ++j) {
        if (items[j].Command() == commText) {
            textAt = j;
            break;
        }
    }
    // Thrown while index still points at the mark, so PrintPage reports the error and goes on with
    // the very next command.
    if (textAt == items.size())
        throw PrintError("the page-number group has no text");
    const int first = index + 1;
    // Moved before anything is executed, so an error further down still leaves the walk behind the
    // group. In the example, the loop in PrintPage goes on at item 14. Otherwise the recorded
    // text, with the total known when it was recorded, would be printed as well.
    index = static_cast<int>(textAt);
    for (std::size_t j = static_cast<std::size_t>(first); j < textAt; ++j) {
        const TMWPrintCommand& c = items[j];
        switch (c.Command()) {
        // WriteLineCenter sets the tab to 0 before its text. Without that step here, a tab still
        // in force would be added to the x of a centred number and push it aside. The command that
        // brings the tab back comes after the text and is left to the main walk.
        case commTab:
            if (auto r = c.get<TMWTab>())
                SetTab(r->sTab);
            break;
        case commWriteRight:
            if (auto r = c.get<TMWWriteRight>())
                WriteLineRight(r->yTop, r->sText);
            break;
        case commMeasure:
            // The number is pulled into the range 0 to 2 before the cast (7 becomes 2), so that
            // the result is not a value for which the switches over Measure have no case.
            if (auto r = c.get<TMWMeasure>())
                SetMeasure(static_cast<MeasureType>(std::clamp(r->Measure, 0, 2)));
            break;
        case commSetY:
            if (auto r = c.get<TMWSetY>())
                SetYPosition(r->yBottom);
            break;
        default:
            break;
        }
    }
    bool ok = false;
    const QString text = pageNumberText(iPage, m_totalPages, ok);
    if (!ok)
        throw PrintError("page-number format");
    // Only the position is taken from the recorded text. The string is replaced, so a page
    // recorded as "Page 2 of 2" prints as "Page 2 of 9" once the total is nine.
    const TMWText* t = items[textAt].get<TMWText>();
    if (!t)
        throw PrintError("page-number text");
    WriteLine(t->xTop, t->yTop, text);
}

// Replays one stored page onto the current surface. A command that fails in one of the handlers
// shows its message and the walk continues, so one bad item does not cost the rest of the page.
// iPage is the number written into page-number groups. A null page does nothing.
void TMWPrintObject::PrintPage(const TMWPageList* page, int iPage)
{
    if (!page)
        return;
    if (PageFeeding)
        SetTopOfPage();
    const std::vector<TMWPrintCommand>& items = page->Items();
    // The index is handed by reference to printPageNumberGroup, which advances it to the end of
    // the group.
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const TMWPrintCommand& c = items[static_cast<std::size_t>(i)];
        switch (c.Command()) {
        // No handler: an error here ends the page and reaches the caller.
        case commAutoPageTrue:
            SetAutoPaging(true);
            break;
        case commAutoPageFalse:
            SetAutoPaging(false);
            break;
        case commSaveY:
            SaveCurrentY();
            break;
        case commRestoreY:
            RestoreCurrentY();
            break;
        case commWritePage:
            try {
                printPageNumberGroup(*page, i, iPage);
            } catch (const std::exception&) {
                Dialogs::message(replayMessage(commWritePage));
            }
            break;
        default:
            try {
                replayCommand(c);
            } catch (const std::exception&) {
                const QString message = replayMessage(c.Command());
                if (!message.isEmpty())
                    Dialogs::message(message);
            }
            break;
        }
    }
}

// Returns false only when the dialog was not confirmed, and PrintFromPreview then ends without
// starting a job. The chosen range is not returned: PrintFromPreview reads it from m_pages through
// FromPage and ToPage.
bool TMWPrintObject::setPrintOptions()
{
    PrintUi* u = ui();
    if (!u || !m_pages)
        return true;  // no dialog available: the range stays as it is
    PrinterBackend& printer = printerBackend();
    const bool confirmed = m_pages->SetPrintOptions(
        [&](PrintDialogRequest& request) { return u->execPrintDialog(printer, request); }, m_totalPages);
    if (!confirmed)
        return false;
    // The dialog may have changed the printer's settings, so orientation and paper are read back.
    // Code 1 is portrait and any other code counts as landscape. A paper code that the table does
    // not know leaves PaperDimension as it was.
    m_pageOrientation = printer.orientationCode() == 1 ? PageOrientation::Portrait : PageOrientation::Landscape;
    if (const auto paper = PaperTable::fromCode(printer.paperCode()))
        PaperDimension = *paper;
    return true;
}

void TMWPrintObject::PrintFromPreview()
{
    if (!m_pages || !m_documentActive)
        return;
    // The pages are already divided, so a replayed line must not start a further one.
    AutoPaging = false;
    WritePrinterSpecs(false);
    // Asked before PreviewMode is switched off, so a refusal leaves the object in preview mode.
    if (ShowDialog && !setPrintOptions())
        return;
    PreviewMode = false;

    const int from = m_pages->FromPage();
    const int to = m_pages->ToPage();
    // Both ends count: 3 to 5 is 3 pages and a step of 33.3. An empty range such as 5 to 4 gives
    // 0; the step is then 0 instead of a division by zero, and the page loop does not run.
    const int count = to - from + 1;
    const float stepSize = count > 0 ? 100.0f / static_cast<float>(count) : 0.0f;
    float progress = 0.0f;

    if (UseProgress) {
        createProgress(PrintStrings::printingReport(), true, 100);
        PrintingInternal = true;
    }
    Surface* const remembered = m_surface;
    PrinterBackend& printer = printerBackend();

    // Whatever leaves the loop, the progress window goes and the surface and
    // preview mode come back; a job that an error left open is thrown away.
    struct Restore {
        TMWPrintObject& self;
        Surface* surface;
        PrinterBackend& printer;
        // Runs on an ordinary finish too, as well as on the early return after a failed start and
        // when an exception leaves a callback. An open job is dropped before the former surface
        // returns. Whatever is added here must not throw, because a destructor is noexcept by
        // default.
        ~Restore()
        {
            if (printer.printing())
                printer.abortDoc();
            self.SetPrnPrinter(surface);
            self.closeProgress();
            self.PreviewMode = true;
            self.BarShowing = false;
            self.ImagePrinting = false;
            self.PrintingInternal = false;
        }
    } restore {*this, remembered, printer};

    // Called before the title is read and before the job begins, so the callback may still change
    // DocumentTitle.
    if (BeforePrint)
        BeforePrint(*this);
    printer.setTitle(DocumentTitle);
    if (!printer.beginDoc()) {
        // A printer that says why is heard: a PDF file that cannot be written, say.
        if (const QString why = printer.failure(); !why.isEmpty()) {
            Dialogs::error(why);
            return;
        }
        throw PrintError("the printer job could not begin");
    }
    // The printer's surface has to be in place before the measurements are worked out again, and
    // both must come before OnFirstPage and the first replayed page.
    SetPrnPrinter(&printer.surface());
    CalculateMeasurements();
    if (OnFirstPage)
        OnFirstPage(*this);

    for (int p = from; p <= to; ++p) {
        // Feeding the next page just before it is printed, not right after the
        // page before it, gives the same job, and a cancel after a
        // page leaves no blank page behind.
        if (p > from && PageFeeding) {
            printer.newPage();
            SetTopOfPage();
        }
        // p is both the key of the page in m_pages and the number printed on it, so printing page
        // 3 alone still shows page 3.
        PrintPage(m_pages->Get(p), p);
        progress += stepSize;
        if (UseProgress && m_progress)
            m_progress->setPosition(PrintUnits::roundHalfEven(progress));
        // Lets a cancel be handled between pages. Event handlers can change this object here,
        // which is why PrintingOK is tested straight after and m_progress is checked anew before
        // each use.
        QCoreApplication::processEvents();
        if (!PrintingOK)
            break;
    }

    // Also called after a cancel, with the job not yet ended. After a full run it can still write
    // on the last page; after a cancel, methods such as WriteLine return at once because
    // PrintingOK is false.
    if (OnLastPage)
        OnLastPage(*this);
    if (UseProgress && m_progress)
        m_progress->setPosition(100);
    // A replayed font-angle command may have left an angle set, and later text would be turned by
    // it.
    RotateAngle = 0;
    // A cancelled job is thrown away, not ended: part of a form is no print of
    // it. Only a job that came out whole is taken as printed (a PDF file cut
    // short by a full disk is not).
    if (!PrintingOK)
        printer.abortDoc();
    else if (!printer.endDoc() && !printer.failure().isEmpty())
        Dialogs::error(printer.failure());
    // Runs before PrintingOK is set back to true, so the callback can still tell a cancelled print
    // from a finished one. PreviewMode is still false here; Restore sets it when the function
    // returns.
    if (AfterPrint)
        AfterPrint(*this);
    // A cancel stops printing only: the document stays usable in the preview.
    if (m_documentActive && m_pages)
        PrintingOK = true;
}
