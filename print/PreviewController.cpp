/*
 * Runs the print preview: it keeps the zoom step and the text of the page box, and redraws the
 * current page through the print object. The page buttons write a number into the box and call
 * pgNumbExit(), which brings it into range, makes it the current page and draws it with
 * CopyCurrentCanvas(). A zoom change first resizes the page image and sets the font resolution and
 * scale, then redraws. Print object and model belong to the caller and are shared, so
 * printDocument() puts back the settings it disturbs.
 */
#include "print/PreviewController.h"

#include "platform/ui/Dialogs.h"
#include "print/PrintDr1.h"
#include "print/PrintDrv.h"
#include "print/PrintStrings.h"
#include "print/PrintUnits.h"

#include <algorithm>
#include <exception>

QStringList PreviewController::zoomItems()
{
    return {QStringLiteral("60 %"), QStringLiteral("70 %"), QStringLiteral("80 %"), QStringLiteral("90 %"),
            QStringLiteral("100 %")};
}

PreviewController::PreviewController(TMWPrintObject& printObject, PreviewModel& model)
    : m_printObject(printObject)
    , m_model(model)
{
}

void PreviewController::formShow(Percentages startZoom)
{
    // The enum value serves as an index into ZoomTable and is clamped, so a value outside the
    // table picks its nearest end.
    m_zoom = std::clamp(static_cast<int>(startZoom), 0, static_cast<int>(ZoomTable.size()) - 1);
    m_model.currentPage = 1;
    m_pageBox = QStringLiteral("1");
    // Comes last because it already draws, using the page and zoom set above.
    zoomFactorChange();
}

QString PreviewController::lastPageHint() const
{
    return m_model.texts.lastPageHint + QStringLiteral(" (") + QString::number(m_model.totalPages) + QLatin1Char(')');
}

void PreviewController::setZoomIndex(int index)
{
    m_zoom = std::clamp(index, 0, static_cast<int>(ZoomTable.size()) - 1);
    zoomFactorChange();
}

// At either end of the table this returns false and draws nothing, whereas setZoomIndex() clamps
// the index and redraws in any case.
bool PreviewController::stepZoom(int delta)
{
    const int next = m_zoom + delta;
    if (next < 0 || next >= static_cast<int>(ZoomTable.size()))
        return false;
    setZoomIndex(next);
    return true;
}

void PreviewController::zoomFactorChange()
{
    // The table holds percentages: 80 gives a factor of 0.8.
    const float factor = static_cast<float>(ZoomTable[static_cast<std::size_t>(m_zoom)]) / 100.0f;
    const float ppi = static_cast<float>(NormalPixelsPerInch);
    float across = m_printObject.paperWidthInches();
    float down = m_printObject.paperHeightInches();
    if (m_model.orientation == PageOrientation::Landscape)
        std::swap(across, down);
    const float w = ppi * across * factor;
    const float h = ppi * down * factor;
    // The image size is rounded, but the font resolution on the next line is cut off: a product of
    // 67.2 gives 67, and so would 67.9.
    m_model.page.resize(QSize(PrintUnits::roundHalfEven(w), PrintUnits::roundHalfEven(h)));
    m_model.page.setFontPixelsPerInch(PrintUnits::trunc(factor * ppi));
    m_printObject.SetScale(factor);
    // Beyond page 1 the redraw is a step back and a step forward, both counted from the page box:
    // with "3" in it, page 2 is drawn and then page 3. Page 1 has no page before it and is drawn
    // directly.
    if (m_model.currentPage <= 1) {
        CopyCurrentCanvas();
    } else {
        prevPageClick();
        nextPageClick();
    }
}

bool PreviewController::acceptsPageBoxCharacter(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Makes the text of the page box the current page. An empty box counts as 1. Text that is no int,
// which includes digits too large for one, brings a message and leaves box, page and picture as
// they were.
void PreviewController::pgNumbExit()
{
    if (m_pageBox.isEmpty())
        m_pageBox = QStringLiteral("1");
    bool ok = false;
    int n = m_pageBox.toInt(&ok);
    if (!ok) {
        Dialogs::message(QStringLiteral("Error in page number.") + QLatin1Char('\n') + QLatin1Char('\'') + m_pageBox
                         + QStringLiteral("' is not a valid integer value"));
        return;
    }
    // The upper limit is applied before the lower one, so a document with 0 pages still ends at 1.
    // Of 5 pages, 12 becomes 5 and 0 becomes 1.
    if (n > m_model.totalPages)
        n = m_model.totalPages;
    if (n <= 0)
        n = 1;
    m_pageBox = QString::number(n);
    m_model.currentPage = n;
    CopyCurrentCanvas();
}

// Unreadable or empty text counts as 0, so there is no previous page, and the next one is page 1
// if the document has pages.
int PreviewController::pageBoxNumber() const
{
    bool ok = false;
    const int n = m_pageBox.toInt(&ok);
    return ok ? n : 0;
}

void PreviewController::firstPageClick()
{
    m_pageBox = QStringLiteral("1");
    pgNumbExit();
}

void PreviewController::prevPageClick()
{
    const int n = pageBoxNumber();
    if (n > 1) {
        m_pageBox = QString::number(n - 1);
        pgNumbExit();
    }
}

void PreviewController::nextPageClick()
{
    const int n = pageBoxNumber();
    if (n < m_model.totalPages) {
        m_pageBox = QString::number(n + 1);
        pgNumbExit();
    }
}

void PreviewController::lastPageClick()
{
    m_pageBox = QString::number(m_model.totalPages);
    pgNumbExit();
}

// Follows the text in the box, not the current page, so the result can change while a number is
// being typed, before pgNumbExit() has accepted it.
PreviewController::Buttons PreviewController::buttons() const
{
    const int n = pageBoxNumber();
    Buttons b;
    b.first = b.prev = n > 1;
    b.next = b.last = n < m_model.totalPages;
    return b;
}

// Paper width at normal resolution without the zoom, cut to whole pixels; in landscape the paper's
// height lies across. GetHeight() is its counterpart.
int PreviewController::GetWidth() const
{
    const float across = m_model.orientation == PageOrientation::Portrait ? m_printObject.paperWidthInches()
                                                                          : m_printObject.paperHeightInches();
    return PrintUnits::trunc(static_cast<float>(NormalPixelsPerInch) * across);
}

int PreviewController::GetHeight() const
{
    const float down = m_model.orientation == PageOrientation::Portrait ? m_printObject.paperHeightInches()
                                                                        : m_printObject.paperWidthInches();
    return PrintUnits::trunc(static_cast<float>(NormalPixelsPerInch) * down);
}

int PreviewController::currentPage() const
{
    return m_model.currentPage;
}

int PreviewController::totalPages() const
{
    return m_model.totalPages;
}

void PreviewController::CopyCurrentCanvas()
{
    try {
        // The page is wiped before the print object is pointed at it and replays, or the new page
        // would be drawn over the old one. When there are no pages it stays blank.
        m_model.page.clear();
        m_printObject.SetPrnPrinter(&m_model.page);
        if (TMWPages* pages = m_printObject.pages())
            m_printObject.PrintPage(pages->Get(m_model.currentPage), m_model.currentPage);
    } catch (const std::exception&) {
        Dialogs::message(QStringLiteral("There was an error displaying the page."));
        // The error goes on to the caller after the message. By then pgNumbExit() has already
        // stored the new page number.
        throw;
    }
}

void PreviewController::printDocument()
{
    // The preview's pages keep the scale and the paper they were recorded on,
    // whatever paper the print dialog chose for the printout.
    struct PreviewBack {
        TMWPrintObject& object;
        float scale;
        PageOrientation orientation;
        PaperSizes paper;
        // Runs on every way out of printDocument(), also when printing throws.
        ~PreviewBack()
        {
            object.SetScale(scale);
            object.setOrientation(orientation);
            object.setPaperSize(paper);
        }
    } back {m_printObject, m_printObject.GetScale(), m_printObject.Orientation(), m_printObject.PaperSize()};
    // Must follow the initialiser above, which records the zoomed scale to return to. The printout
    // itself is made at full size, whatever the zoom.
    m_printObject.SetScale(1.0f);
    m_printObject.PrintFromPreview();
}
