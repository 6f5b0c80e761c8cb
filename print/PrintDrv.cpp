// TMWPrintObject: data model and document lifecycle.

#include "print/PrintDrv.h"

#include "platform/ui/Dialogs.h"
#include "print/PaperTable.h"
#include "print/PrintStrings.h"
#include "print/PrintUi.h"
#include "print/PrintUnits.h"
#include "print/PrinterBackend.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>
#include <exception>

namespace {

// Runs one step of Quit; an error shows the step's fixed message and the
// steps go on.
template <class F>
void step(const QString& message, F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
        Dialogs::message(message);
    }
}

}  // namespace

TMWPrintObject::TMWPrintObject()
{
    // No back-end can have been set on this object yet, so the default printer is selected on the
    // one from PrintEnvironment.
    PrinterBackend& printer = printerBackend();
    if (printer.hasPrinter())
        printer.selectDefaultPrinter();
}

TMWPrintObject::~TMWPrintObject()
{
    // Handlers go first, so nothing that happens while the members are torn down calls back into a
    // caller's code; the progress window's callback holds this object's pointer and is cut for the
    // same reason.
    OnNewPage = nullptr;
    AfterNewPage = nullptr;
    BeforePrint = nullptr;
    OnFirstPage = nullptr;
    OnLastPage = nullptr;
    AfterPrint = nullptr;
    OnCancel = nullptr;
    PrintDone = nullptr;
    if (m_progress)
        m_progress->onCancel = nullptr;
}

void TMWPrintObject::setPrinterBackend(PrinterBackend* backend)
{
    m_backend = backend;
}

PrinterBackend& TMWPrintObject::printerBackend() const
{
    return m_backend ? *m_backend : PrintEnvironment::backend();
}

PrintUi* TMWPrintObject::ui() const
{
    // m_uiSet tells setUi(nullptr), which means no windows at all, from setUi never called, which
    // falls back to the environment.
    return m_uiSet ? m_ui : PrintEnvironment::ui();
}

void TMWPrintObject::setProgressBarMax(int value)
{
    ProgressMax = std::clamp(value, 0, 65535);
}

void TMWPrintObject::setProgressBarInc(int value)
{
    ProgressInc = std::clamp(value, 0, 65535);
}

bool TMWPrintObject::Start()
{
    // Refused while a page is being started or a document is ending, since an event handler could
    // otherwise replace the document its caller is still working on.
    if (m_inEnd || m_inNewPage)
        return false;
    // A new document replaces one still open, without showing or printing it.
    if (m_documentActive)
        endDocument();

    // The canvas alone selects the mode; drawing on a caller's surface needs no printer, so the
    // printer check applies only without one.
    ImagePrinting = ImageCanvas != nullptr;
    if (!ImagePrinting && !printerBackend().hasPrinter()) {
        Dialogs::message(PrintStrings::noPrinters());
        return false;
    }
    // Must be set before SetPreviewTarget below, which picks the preview page only while
    // PrintingOK is true.
    PrintingOK = true;
    m_documentActive = true;

    if (!ImagePrinting) {
        m_preview = std::make_unique<PreviewModel>();
        if (PrintUi* u = ui())
            m_previewView = u->createPreviewView(*this, *m_preview);
    }

    // The printer's own settings are saved before the document's are written, so that endDocument
    // and Abort can put them back.
    ReadPrinterSpecs(true);
    WritePrinterSpecs(false);

    m_paperWidth = PaperTable::width(PaperDimension);
    m_paperHeight = PaperTable::height(PaperDimension);

    SetPreviewTarget(!ImagePrinting);

    if (!ImagePrinting) {
        m_pages = std::make_unique<TMWPages>();
        m_pages->NewPage();
        m_pages->setFromPage(1);
        m_pages->setToPage(1);
    }
    DryRun = !ImagePrinting;
    m_totalPages = 1;
    ScaleByValue = 1.0f;

    if (DryRun && UseProgress) {
        createProgress(PrintStrings::preparingReport(), ShowCancel, ProgressMax);
    }
    PrintingInternal = false;

    // The drawing surface is chosen before CalculateMeasurements and the margins, because while
    // recording the preview page supplies the geometry they rest on.
    if (DryRun) {
        m_preview->setOrient(m_pageOrientation, m_paperWidth, m_paperHeight);
        SetPrnPrinter(&m_preview->page);
    } else {
        SetPrnPrinter(ImageCanvas);
    }
    CalculateMeasurements();

    // The printable area, in inches whatever Measurement is.
    setMarginsInches(PixelsToInchesVertical(GutterTop),
                     TotalPageHeightInches - PixelsToInchesVertical(GutterBottom),
                     PixelsToInchesHorizontal(GutterLeft),
                     TotalPageWidthInches - PixelsToInchesHorizontal(GutterRight));

    HeaderCoordinates.Boxed = false;
    HeaderCoordinates.Shading = 0;
    FooterCoordinates.Boxed = false;
    FooterCoordinates.Shading = 0;
    for (HeaderLine& l : Header)
        l.text.clear();
    for (HeaderLine& l : Footer)
        l.text.clear();
    PageNumber.Text.clear();
    CurrentTab = 0;
    LastYPosition = 0;
    LastXPosition = 0;

    // The field keeps its value, but the call also records it, so replay starts from the same
    // paging setting; setAutomaticPaging alone records nothing.
    SetAutoPaging(AutoPaging);
    return true;
}

void TMWPrintObject::NewPage()
{
    if (ImagePrinting || !PrintingOK)
        return;
    // A header, footer or event handler that would start a page while one is
    // being started is ignored, so paging can never recurse without end.
    if (m_inNewPage)
        return;
    m_inNewPage = true;
    const auto reset = qScopeGuard([this] { m_inNewPage = false; });

    // Header, footer and handlers below may move the position and change the font; both are kept
    // here so the caller's text can go on with them.
    const float rememberedY = LastYPosition;
    SaveCurrentFont();

    // These belong to the page being finished, so they must be written before the page break is
    // recorded or sent to the printer.
    WriteHeader();
    WriteFooter();
    WritePageNumber();
    DoNewPage();

    if (DryRun && m_pages) {
        m_pages->StoreGeneral(commNewPage);
        ++m_totalPages;
        // One line above the detail area, so a step of one line lands on its top: with DetailTop
        // 1.0 and a line height of 0.2 this is 0.8.
        LastYPosition = DetailTop - GetLineHeightInches();
        LastXPosition = PixelsToInchesHorizontal(LeftMargin);
    } else if (!PreviewMode && PageFeeding) {
        printerBackend().newPage();
        LastYPosition = DetailTop - GetLineHeightInches();
        LastXPosition = PixelsToInchesHorizontal(LeftMargin);
    }

    // Recording or auto paging starts the new page at the top; otherwise writing continues at the
    // height reached on the old page.
    if (DryRun || AutoPaging)
        SetTopOfPage();
    else
        SetYPosition(rememberedY);

    DoAfterNewPage();
    RestoreCurrentFont();
}

// A bare page break: unlike NewPage it writes no header, footer or page number, fires no event,
// leaves the position alone and does not look at PageFeeding.
void TMWPrintObject::PageFeed()
{
    if (!PrintingOK || ImagePrinting)
        return;
    if (DryRun && m_pages) {
        m_pages->StoreGeneral(commNewPage);
        ++m_totalPages;
    } else if (!PreviewMode) {
        printerBackend().newPage();
    }
}

void TMWPrintObject::endImageDocument()
{
    // An image document has no pages, preview or printer job to finish.
    if (!m_documentActive)
        return;
    // Cleared so that the next Start records a document unless the caller sets a surface again.
    ImageCanvas = nullptr;
    PrintingOK = false;
    m_documentActive = false;
    SetPrnPrinter(nullptr);
}

void TMWPrintObject::Quit()
{
    if (m_inEnd)
        return;
    if (ImagePrinting) {
        endImageDocument();
        return;
    }
    // Ending a document is idempotent: after a failed Start, after Abort or a
    // first Quit there is nothing to end, and nothing is restored or fired.
    if (!m_documentActive)
        return;
    // From here to the end, Start, Quit and Abort called by a handler or from the modal preview
    // return without effect.
    m_inEnd = true;

    if (PrintingOK) {
        // NewPage finishes only the pages before a break, so the last page gets its header, footer
        // and number here. No break is recorded: two NewPage calls make m_totalPages 3, and it
        // stays 3.
        step(PrintStrings::errorCompletingLastPage(), [&] {
            WriteHeader();
            WriteFooter();
            WritePageNumber();
            DoNewPage();
        });
        // Recording ends only after the last page is complete; from now on rec() gives nullptr, so
        // showing or printing the pages cannot append to the store.
        DryRun = false;
        step(PrintStrings::errorPreparingFinalReport(), [&] {
            if (UseProgress)
                closeProgress();
            BarShowing = false;
            if (m_pages) {
                m_pages->setFromPage(1);
                m_pages->setToPage(m_pages->Count());
            }
        });
        // Recorded pages already hold their breaks and converted positions, so they are replayed
        // with paging off and in inches. The caller's two settings return afterwards, even when
        // the step reported an error.
        const bool oldAutoPaging = AutoPaging;
        const MeasureType oldMeasure = Measure;
        AutoPaging = false;
        RotateAngle = 0;
        Measure = mtInches;
        step(PrintStrings::errorShowingFinalReport(), [&] {
            if (ActualPreview)
                ShowPreview();
            else
                PrintFromPreview();
        });
        Measure = oldMeasure;
        AutoPaging = oldAutoPaging;
    } else {
        closeProgress();
        BarShowing = false;
    }

    step(PrintStrings::errorCleaningUp(), [&] {
        ClearLayoutSettings();
        m_pages.reset();
    });
    endDocument();
    m_inEnd = false;
    // Fired last, with m_inEnd already false and the document closed, so the handler may call
    // Start for another one.
    if (PrintDone)
        PrintDone(*this);
}

void TMWPrintObject::Abort()
{
    if (m_inEnd)
        return;
    if (ImagePrinting) {
        endImageDocument();
        return;
    }
    if (!m_documentActive)
        return;
    m_inEnd = true;
    ClearLayoutSettings();
    // While recording, the printer has no job, so the preview image is emptied; otherwise a
    // running printer job is aborted.
    if (PreviewMode) {
        if (m_preview)
            m_preview->forget();
    } else if (printerBackend().printing()) {
        printerBackend().abortDoc();  // an abandoned job prints nothing
    }
    closeProgress();
    BarShowing = false;
    m_pages.reset();
    ImagePrinting = false;
    DryRun = false;
    PrintingOK = false;
    m_documentActive = false;
    WritePrinterSpecs(true);
    // The preview keeps its (blank) page while a print loop that called Abort
    // unwinds; drawing goes nowhere from now on.
    SetPrnPrinter(nullptr);
    m_inEnd = false;
    if (PrintDone)
        PrintDone(*this);
}

// The end common to Quit and a replaced document: windows and store go, the
// printer gets its own paper back.
void TMWPrintObject::endDocument()
{
    closeProgress();
    BarShowing = false;
    m_pages.reset();
    // The view was created with a reference to *m_preview, so it has to close and go before the
    // model is freed.
    if (m_previewView) {
        m_previewView->close();
        m_previewView.reset();
    }
    m_preview.reset();
    DryRun = false;
    PrintingOK = false;
    m_documentActive = false;
    WritePrinterSpecs(true);
    // The surface may have been the page inside m_preview, which is gone by now.
    SetPrnPrinter(nullptr);
}

void TMWPrintObject::OnCancelPrint()
{
    // The question runs an event loop, so a second cancel could arrive while it is open; it is
    // dropped.
    if (m_inCancel)
        return;
    m_inCancel = true;
    if (m_progress)
        m_progress->hide();
    if (Dialogs::confirm(PrintStrings::abortPrinting(), {Dialogs::Button::Yes, Dialogs::Button::No}) == Dialogs::Button::Yes) {
        PrintingOK = false;
        if (!PrintingInternal && OnCancel)
            OnCancel(*this);  // may end the document, and so close the window
    }
    // If OnCancel ended the document, closeProgress has moved the window out of m_progress, so it
    // is not shown again. After No it comes back and the job continues.
    if (m_progress)
        m_progress->show();
    m_inCancel = false;
    m_retiredProgress.reset();
}

void TMWPrintObject::createProgress(const QString& caption, bool cancelVisible, int maximum)
{
    PrintUi* u = ui();
    if (!u)
        return;
    m_progress = u->createProgressView();
    if (!m_progress)
        return;
    m_progress->setColors(BarFormColor, BarTextColor);
    m_progress->setCancelVisible(cancelVisible);
    m_progress->onCancel = [this] { OnCancelPrint(); };
    m_progress->setCaption(caption);
    m_progress->setCancelCaption(PrintStrings::cancel());
    // ProgressMax may be 0 through setProgressBarMax, so at least 1 is passed on.
    m_progress->setMaximum(std::max(1, maximum));
    m_progress->show();
    m_progress->setPosition(0);
    BarShowing = true;
}

void TMWPrintObject::closeProgress()
{
    if (m_progress) {
        m_progress->hide();
        if (m_inCancel) {
            m_retiredProgress = std::move(m_progress);  // its Cancel handler is still running
        } else {
            m_progress->onCancel = nullptr;
            m_progress.reset();
        }
    }
}

void TMWPrintObject::Increment()
{
    IncBar(ProgressInc);
}

void TMWPrintObject::IncBar(int x)
{
    // After a cancel PrintingOK is false, so a job still counting no longer moves the bar.
    if (!PrintingOK || !UseProgress || !m_progress)
        return;
    const long long next = static_cast<long long>(m_progress->position()) + x;
    m_progress->setPosition(static_cast<int>(std::clamp<long long>(next, 0, m_progress->maximum())));
}

void TMWPrintObject::UpdateBar(int x)
{
    if (ImagePrinting || !PrintingOK || !UseProgress || !m_progress)
        return;
    m_progress->setPosition(x);
}

void TMWPrintObject::SetProgressMax(int max)
{
    // Zero and negative values become 1 and large ones stop at 65535. The value is stored even
    // without a window, and the next progress window uses it.
    if (max <= 0)
        max = 1;
    ProgressMax = std::min(max, 65535);
    if (BarShowing && m_progress)
        m_progress->setMaximum(ProgressMax);
}

void TMWPrintObject::SetProgressText(const QString& s)
{
    if (BarShowing && m_progress)
        m_progress->setCaption(s);
    // Cancel can be served in here, so a long job should look at PrintingStatus after the call.
    QCoreApplication::processEvents();
}

void TMWPrintObject::HideAndCancelBar()
{
    if (m_progress)
        m_progress->hide();
    // The document stays open: Quit must still be called, and with PrintingOK false it cleans up
    // without showing or printing.
    PrintingOK = false;
}

void TMWPrintObject::DisabePrintButton()
{
    if (m_previewView)
        m_previewView->disablePrintButton();
}

FontSpec& TMWPrintObject::GetFont()
{
    // This is the current surface's font, so a reference kept across SetPrnPrinter no longer names
    // the drawing font.
    return TheCanvas().font;
}

int TMWPrintObject::CurrentPageNumber() const
{
    if (PreviewMode)
        return m_preview ? m_preview->currentPage : 0;
    return printerBackend().pageNumber();
}

int TMWPrintObject::GetPageNumber() const
{
    if (ImagePrinting || !PrintingOK)
        return -1;
    return CurrentPageNumber();
}

void TMWPrintObject::SetPrnPrinter(Surface* current)
{
    // m_surface is never null: without a surface, drawing goes to m_detached, so TheCanvas can
    // always dereference it.
    m_surface = current ? current : &m_detached;
}

void TMWPrintObject::SetAutoPaging(bool value)
{
    if (TMWPages* s = rec())
        s->StoreGeneral(value ? commAutoPageTrue : commAutoPageFalse);
    AutoPaging = value;
}

void TMWPrintObject::DoNewPage()
{
    // Paging is off while the handler runs, so text it writes near the bottom cannot start another
    // page. Both switches are recorded, and replay sees them too.
    const bool old = AutoPaging;
    SetAutoPaging(false);
    if (OnNewPage)
        OnNewPage(*this);
    SetAutoPaging(old);
}

void TMWPrintObject::DoAfterNewPage()
{
    const bool old = AutoPaging;
    SetAutoPaging(false);
    if (AfterNewPage)
        AfterNewPage(*this);
    SetAutoPaging(old);
}

void TMWPrintObject::SetPreviewTarget(bool preview)
{
    if (PrintingOK && preview && m_preview)
        SetPrnPrinter(&m_preview->page);
    PreviewMode = preview;
}

void TMWPrintObject::ShowPreview()
{
    if (!PreviewMode || !m_preview)
        return;
    // The count is final only now that recording has ended.
    m_preview->totalPages = m_totalPages;
    if (m_previewView)
        m_previewView->showModal(PreviewPercent);
}

void TMWPrintObject::ClearLayoutSettings()
{
    for (HeaderLine& l : Header) {
        l.text.clear();
        l.font.reset();
    }
    for (HeaderLine& l : Footer) {
        l.text.clear();
        l.font.reset();
    }
    for (ColumnInfo& c : ColumnInformation)
        c = ColumnInfo();
    PageNumber.Text.clear();
    PageNumber.Font.reset();
    CurrentTab = 0;
}

QString TMWPrintObject::cut(const QString& text, int codePoints)
{
    // Counts code points, not UTF-16 units, so a surrogate pair is never split: a letter, an emoji
    // and a letter are 4 units but 3 code points, and cutting to 2 keeps the emoji whole.
    const QList<uint> ucs4 = text.toUcs4();
    if (ucs4.size() <= codePoints)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()), codePoints);
}
