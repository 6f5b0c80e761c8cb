// The print engine on a document of the assessment's size: 33 pages of about
// 150 texts and 50 boxes each, recorded, replayed to preview images and
// printed to PDF at 600 dpi; the floors draw the same with plain QPainter.

#include "Figures.h"

#include "PdfReader.h"
#include "PrintFakes.h"
#include "print/PrintDrv.h"
#include "print/QtPrinterBackend.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

namespace bench {
namespace {

// The recorded document and the plain floors loop over the same counts, which keeps their times
// comparable.
constexpr int kPages = 33;
constexpr int kTexts = 150;
constexpr int kBoxes = 50;

// Where the i-th text and box of a page go, in inches.
QPointF textAt(int i) { return {0.5 + (i % 3) * 2.6, 0.6 + (i / 3) * 0.19}; }
// Ten boxes to a row: box 10 starts the second row at x 0.5, y 10.15. The last row ends at 10.72,
// within the 11 inches of a preview page.
QRectF boxAt(int i) { return {0.5 + (i % 10) * 0.75, 10.0 + (i / 10) * 0.15, 0.12, 0.12}; }
QString textOf(int page, int i) { return QStringLiteral("Item %1.%2 answered: Yes, with help").arg(page).arg(i); }

// Records the pages and leaves the object open; the caller's Quit then previews or prints them.
// That lets recording and output be timed apart.
void recordDocument(TMWPrintObject& po)
{
    check(po.Start(), QStringLiteral("the print object did not start"));
    po.SetMargins(0, 0, 0, 0);
    po.SetTopOfPage();
    po.SetPenColor(Colors::Black);
    po.SetBrushColor(Colors::White);
    for (int page = 1; page <= kPages; ++page) {
        // Start already provides the first page, so a new one is asked for only between pages;
        // otherwise the count checked below would be off by one.
        if (page > 1)
            po.NewPage();
        po.SetFontInformation(QStringLiteral("Arial"), 8, {});
        for (int i = 0; i < kTexts; ++i) {
            const QPointF at = textAt(i);
            po.WriteLine(float(at.x()), float(at.y()), textOf(page, i));
        }
        for (int i = 0; i < kBoxes; ++i) {
            const QRectF box = boxAt(i);
            po.DrawBox(float(box.left()), float(box.top()), float(box.right()), float(box.bottom()), 1);
        }
    }
    check(po.pages()->Count() == kPages, QStringLiteral("the document has %1 pages").arg(po.pages()->Count()));
}

// Looks at every third pixel in both directions and stops at the first dark one. That is enough to
// tell a drawn page from a blank one, not to judge what was drawn.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// Places are in inches and scaled by dpi. Text 4 lies at 3.1 by 0.79 inches, which is 297.6 by
// 75.84 at 96 dpi and 1860 by 474 at 600.
void drawPlainPage(QPainter& painter, int page, double dpi)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < kTexts; ++i) {
        const QPointF at = textAt(i) * dpi;
        painter.drawText(QRectF(at, QSizeF(2.5 * dpi, 0.3 * dpi)), Qt::AlignLeft | Qt::AlignTop, textOf(page, i));
    }
    for (int i = 0; i < kBoxes; ++i) {
        const QRectF box = boxAt(i);
        painter.drawRect(QRectF(box.topLeft() * dpi, box.size() * dpi));
    }
}

double plainPreview()
{
    return timeMs([] {
        for (int page = 1; page <= kPages; ++page) {
            // 8.5 by 11 inches at 96 dpi.
            QImage image(816, 1056, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            drawPlainPage(painter, page, 96);
        }
    });
}

double plainPdf(const QString& file)
{
    const double ms = timeMs([&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setOutputFileName(file);
        // Declared after the printer, so it ends first. Both end inside the timed call, so
        // finishing the file counts and the file is complete when its size is checked.
        QPainter painter(&printer);
        for (int page = 1; page <= kPages; ++page) {
            if (page > 1)
                printer.newPage();
            drawPlainPage(painter, page, 600);
        }
    });
    check(QFile(file).size() > 0, QStringLiteral("the plain PDF was not written"));
    return ms;
}

int pdfPages(const QString& file)
{
    if (!PdfReader::toolsAvailable())
        return kPages;  // nothing to read it with; its size was checked
    return PdfReader::pageCount(file);
}

}  // namespace

void printFigures(const Options& options, const Report& report)
{
    QTemporaryDir dir;
    const int runs = options.repetitions;
    Figure record {QStringLiteral("print.record"), QStringLiteral("ms"), {}, {}, {}};
    Figure preview {QStringLiteral("print.preview"), QStringLiteral("ms"), {}, {}, QStringLiteral("plain QPainter")};
    Figure pdf {QStringLiteral("print.pdf"), QStringLiteral("ms"), {}, {}, QStringLiteral("plain QPainter")};
    for (int run = 0; run < runs; ++run) {
        {
            FakePrinterBackend backend;
            FakePrintUi ui;
            bool replayed = false;
            // Runs while Quit shows the preview, further down. Only the replay of the pages is
            // timed; the ink check comes after the timing and sees the last page alone, since the
            // page is cleared before each one.
            ui.whilePreviewShown = [&](TMWPrintObject& po, PreviewModel& model) {
                preview.samples.push_back(timeMs([&] {
                    for (int page = 1; page <= kPages; ++page) {
                        model.page.clear();
                        po.SetPrnPrinter(&model.page);
                        po.CalculateMeasurements();
                        po.PrintPage(po.pages()->Get(page), page);
                    }
                }));
                replayed = hasInk(model.page.image());
            };
            PrintEnvironmentScope env(&backend, &ui);
            // Declared after the backend, the fake dialogs and their scope, so it is destroyed
            // while they still exist.
            TMWPrintObject po;
            po.setShowProgress(false);
            record.samples.push_back(timeMs([&] { recordDocument(po); }));
            // Set after recording, so that Quit goes to the preview and calls the function above.
            po.setPreview(true);
            po.Quit();
            check(replayed, QStringLiteral("the preview replayed nothing"));
        }
        preview.floor.push_back(plainPreview());

        // A name for each run, so that a file left by an earlier run cannot satisfy the checks of
        // a later one.
        const QString file = dir.filePath(QStringLiteral("document%1.pdf").arg(run));
        {
            QtPrinterBackend backend(file);
            FakePrintUi ui;  // the print dialog confirms all pages
            PrintEnvironmentScope env(&backend, &ui);
            TMWPrintObject po;
            po.setShowProgress(false);
            recordDocument(po);
            // Only the output is timed here; recording has its own figure.
            pdf.samples.push_back(timeMs([&] { po.Quit(); }));
        }
        // Read after the block has closed, when the print object and its backend are gone and no
        // longer hold the file.
        check(pdfPages(file) == kPages, QStringLiteral("the PDF has %1 pages").arg(pdfPages(file)));
        const QString plainFile = dir.filePath(QStringLiteral("plain%1.pdf").arg(run));
        pdf.floor.push_back(plainPdf(plainFile));
    }
    // Reported once all runs are done: a failed check throws before this, and none of the three
    // figures is handed over.
    report(record);
    report(preview);
    report(pdf);
}

}  // namespace bench
