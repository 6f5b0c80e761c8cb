/*
 * Runs print jobs through Qt on either a system printer or a built-in PDF printer, behind one
 * interface. The QPrinter holds paper, orientation and margins in both cases. A native job paints
 * on it directly, while a PDF job paints on a QPdfWriter that copies its settings and fills a
 * temporary file. A job runs from beginDoc through newPage to endDoc or abortDoc, and the active
 * painter is what marks it as open. The surface shares the QPrinter by raw pointer, so replacing
 * the printer must also update the surface.
 */
#include "print/QtPrinterBackend.h"

#include "platform/system/PrivateFiles.h"
#include "platform/system/WholeFile.h"
#include "print/PaperTable.h"
#include "print/PdfFiles.h"
#include "print/PrintUnits.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cerrno>

namespace {

// The printer's surface: its resolution, the printable area's offset, the
// physical page and the printable size, from Qt's page layout in device pixels.
class PrinterSurface final : public Surface {
public:
    explicit PrinterSurface(QPrinter* printer)
        : m_printer(printer)
        , m_canvas(printer, nullptr)
    {
        // Fonts are scaled by the printer's own resolution, so the canvas needs this value again
        // whenever the printer changes.
        m_canvas.fontPixelsPerInch = resolution();
    }
    void setPrinter(QPrinter* printer)
    {
        m_printer = printer;
        m_canvas.setDevice(printer, nullptr);
        m_canvas.fontPixelsPerInch = resolution();
    }
    PainterCanvas& painterCanvas() { return m_canvas; }

    Canvas& canvas() override { return m_canvas; }
    int logicalDpiX() const override { return resolution(); }
    int logicalDpiY() const override { return resolution(); }
    // At 600 dpi with a left and top margin of 0.25 inch, this gives (150, 150).
    QPoint printableOffset() const override { return layout().paintRectPixels(resolution()).topLeft(); }
    QSize physicalSize() const override { return layout().fullRectPixels(resolution()).size(); }
    QSize printableSize() const override { return layout().paintRectPixels(resolution()).size(); }

private:
    // The back-end's constructors create the surface before a printer exists, so a null printer
    // has to give usable values here.
    int resolution() const { return m_printer ? m_printer->resolution() : PrintUnits::PdfDotsPerInch; }
    QPageLayout layout() const { return m_printer ? m_printer->pageLayout() : QPageLayout(); }

    QPrinter* m_printer;
    PainterCanvas m_canvas;
};

QPageSize pageSizeForCode(int code, const QPageSize& current)
{
    // Qt has no Folio (14) and maps 11x17 (17) onto Tabloid; both become sizes
    // of their own, so that the code written is the code read back.
    if (code == 14)
        return QPageSize(QSizeF(8.5, 13), QPageSize::Inch, QStringLiteral("Folio"), QPageSize::ExactMatch);
    if (code == 17)
        return QPageSize(QSizeF(11, 17), QPageSize::Inch, QStringLiteral("11x17"), QPageSize::ExactMatch);
    // Yields Custom for a code Qt does not know, which sends the search on to PaperTable.
    const QPageSize::PageSizeId id = QPageSize::id(code);
    QPageSize size(id);
    if (id != QPageSize::Custom && size.isValid())
        return size;
    if (const auto paper = PaperTable::fromCode(code)) {
        const float w = PaperTable::width(*paper);
        const float h = PaperTable::height(*paper);
        if (w > 0 && h > 0)
            return QPageSize(QSizeF(w, h), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    }
    // A code unknown to both tables leaves the paper as it is.
    return current;
}

}  // namespace

struct QtPrinterBackend::Impl {
    // Members are destroyed from the last to the first, so the painter goes before the writer, the
    // writer before its file, and the printer after all of them.
    std::unique_ptr<QPrinter> printer;
    bool pdf = false;
    QString pdfFile;
    // Set: every job gets a new file of its own in this folder, named for its title.
    QString pdfFolder;
    // The PDF job's file, written beside its final name, and the writer that fills it.
    std::unique_ptr<WholeFile> jobFile;
    std::unique_ptr<QPdfWriter> pdfWriter;
    QDateTime jobBegun;
    QString writtenFile;
    QString failure;
    QMarginsF pdfGutters;
    QString title;
    // Zero means that no code has been written yet. Otherwise this is the last code given to
    // setDeviceSettings, valid while the paper still matches writtenSize.
    int writtenCode = 0;
    QPageSize writtenSize;
    std::unique_ptr<QPainter> painter;
    int page = 0;
    std::unique_ptr<PrinterSurface> surface;

    void applyMargins()
    {
        QPageLayout layout = printer->pageLayout();
        if (pdf) {
            layout.setUnits(QPageLayout::Inch);
            // Qt checks margins against the minimum, so the minimum is set to zero before the
            // gutters go in. The units come first because the gutters are in inches.
            layout.setMinimumMargins(QMarginsF());
            layout.setMargins(pdfGutters);
        } else {
            // The smallest margins the device allows give the largest printable area.
            layout.setMargins(layout.minimumMargins());
        }
        printer->setPageLayout(layout);
    }

    void makePdf()
    {
        // The layout is read before the old printer is destroyed. Carrying its paper over keeps
        // the user's choice, and lets paperCode still recognise the code written earlier. The
        // first call has no printer, hence an invalid layout and portrait Letter.
        const QPageLayout old = printer ? printer->pageLayout() : QPageLayout();
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(PrintUnits::PdfDotsPerInch);
        printer->setOutputFileName(pdfFile);
        printer->setPageSize(old.isValid() ? old.pageSize() : QPageSize(QPageSize::Letter));
        printer->setPageOrientation(old.isValid() ? old.orientation() : QPageLayout::Portrait);
        pdf = true;
        applyMargins();
        // The surface still points to the printer just destroyed, so it must get the new one
        // before anything measures or draws.
        if (surface)
            surface->setPrinter(printer.get());
    }

    void makeNative(const QString& name)
    {
        const QPageLayout old = printer ? printer->pageLayout() : QPageLayout();
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        // Without an earlier layout, the printer keeps its own default paper and orientation.
        if (old.isValid()) {
            printer->setPageSize(old.pageSize());
            printer->setPageOrientation(old.orientation());
        }
        pdf = false;
        applyMargins();
        if (surface)
            surface->setPrinter(printer.get());
    }
};

QString QtPrinterBackend::pdfPrinterName()
{
    return QStringLiteral("PDF file");
}

QtPrinterBackend::QtPrinterBackend()
    : d(std::make_unique<Impl>())
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    d->pdfFolder = docs.isEmpty() ? QDir::homePath() : docs;
    // Only a placeholder: Qt prints to a file only while it has a name; each job names its own.
    d->pdfFile = QDir(d->pdfFolder).filePath(QStringLiteral("Tendrel.pdf"));
    // Created without a printer; selecting one below connects the two.
    d->surface = std::make_unique<PrinterSurface>(nullptr);
    selectDefaultPrinter();
}

QtPrinterBackend::QtPrinterBackend(const QString& pdfFile)
    : d(std::make_unique<Impl>())
{
    d->pdfFile = pdfFile;
    d->surface = std::make_unique<PrinterSurface>(nullptr);
    d->makePdf();
}

QtPrinterBackend::~QtPrinterBackend()
{
    // Ends painting while the device is still alive. An unfinished PDF never receives its final
    // name.
    if (d->painter && d->painter->isActive())
        d->painter->end();
}

void QtPrinterBackend::setPdfFile(const QString& path)
{
    d->pdfFolder.clear();
    d->pdfFile = path;
    if (d->pdf && !printing())
        d->printer->setOutputFileName(path);
}

QString QtPrinterBackend::pdfFile() const
{
    return d->pdfFile;
}

void QtPrinterBackend::setPdfFolder(const QString& folder)
{
    // setPdfFile clears the folder, so the folder has to be stored after this call.
    setPdfFile(QDir(folder).filePath(QStringLiteral("Tendrel.pdf")));  // the placeholder
    d->pdfFolder = folder;
}

QString QtPrinterBackend::pdfFolder() const
{
    return d->pdfFolder;
}

QString QtPrinterBackend::writtenFile() const
{
    return d->writtenFile;
}

PrinterBackend::FileDestination QtPrinterBackend::fileDestination() const
{
    if (!d->pdf)
        return {};
    // A folder takes precedence over the single file, because pdfFile then holds only the
    // placeholder name.
    if (!d->pdfFolder.isEmpty())
        return {d->pdfFolder, {}};
    return {{}, d->pdfFile};
}

void QtPrinterBackend::setPdfGutters(const QMarginsF& inches)
{
    d->pdfGutters = inches;
    // During a job, or with a system printer selected, the gutters are only stored and take effect
    // at the next applyMargins for the PDF printer.
    if (d->pdf && !printing())
        d->applyMargins();
}

bool QtPrinterBackend::isPdf() const
{
    return d->pdf;
}

QStringList QtPrinterBackend::printers() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The PDF printer is listed when there is nothing else or while it is selected, so that the
    // current choice appears in the list.
    if (names.isEmpty() || d->pdf)
        names << pdfPrinterName();
    return names;
}

QString QtPrinterBackend::currentPrinter() const
{
    return d->pdf ? pdfPrinterName() : d->printer->printerName();
}

bool QtPrinterBackend::selectPrinter(const QString& name)
{
    // Changing printers would destroy the QPrinter that an open native job is painting on.
    if (printing())
        return false;
    // Tested before the system's list, which need not contain this name; it is accepted even when
    // printers() leaves it out.
    if (name == pdfPrinterName()) {
        d->makePdf();
        return true;
    }
    if (!QPrinterInfo::availablePrinterNames().contains(name))
        return false;
    d->makeNative(name);
    return true;
}

void QtPrinterBackend::selectDefaultPrinter()
{
    const QString def = QPrinterInfo::defaultPrinterName();
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // The system default counts only if it is also among the available printers; otherwise the
    // first one listed is taken.
    if (!def.isEmpty() && names.contains(def))
        selectPrinter(def);
    else if (!names.isEmpty())
        selectPrinter(names.first());
    else
        d->makePdf();
}

int QtPrinterBackend::paperCode() const
{
    const QPageSize now = d->printer->pageLayout().pageSize();
    // The size alone cannot tell 11x17 from Tabloid, as both measure 11 by 17 inches, so the
    // remembered code answers while the paper is unchanged. Once the print dialog picks another
    // size, Qt's code for that size is returned.
    if (d->writtenCode != 0 && now.isEquivalentTo(d->writtenSize))
        return d->writtenCode;
    return now.windowsId();
}

int QtPrinterBackend::orientationCode() const
{
    return d->printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void QtPrinterBackend::setDeviceSettings(int paperCode, int orientationCode)
{
    if (printing())
        return;
    // For an unknown code this is the current size, yet the code is still remembered below and
    // reads back as written.
    const QPageSize size = pageSizeForCode(paperCode, d->printer->pageLayout().pageSize());
    if (size.isValid())
        d->printer->setPageSize(size);
    d->printer->setPageOrientation(orientationCode == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Comes after size and orientation, since a device's minimum margins can depend on both.
    d->applyMargins();
    d->writtenCode = paperCode;
    // Takes the size the printer really holds, not the one requested, so that later comparisons
    // detect only real changes.
    d->writtenSize = d->printer->pageLayout().pageSize();
}

int QtPrinterBackend::pageWidth() const
{
    // Letter in portrait at 600 dpi with 0.25 inch gutters on both sides gives 5100 - 300 = 4800
    // pixels.
    return d->printer->pageLayout().paintRectPixels(d->printer->resolution()).width();
}

int QtPrinterBackend::pageHeight() const
{
    return d->printer->pageLayout().paintRectPixels(d->printer->resolution()).height();
}

Surface& QtPrinterBackend::surface()
{
    if (!d->surface)
        d->surface = std::make_unique<PrinterSurface>(d->printer.get());
    return *d->surface;
}

void QtPrinterBackend::setTitle(const QString& title)
{
    d->title = title;
}

bool QtPrinterBackend::beginDoc()
{
    if (printing())
        return false;
    d->printer->setDocName(d->title);
    // The previous job's results stay readable until a new job starts.
    d->writtenFile.clear();
    d->failure.clear();
    QPaintDevice* device = d->printer.get();
    if (d->pdf) {
        if (!beginPdfFile())
            return false;
        device = d->pdfWriter.get();
    }
    d->painter = std::make_unique<QPainter>();
    if (!d->painter->begin(device)) {
        d->painter.reset();
        // The error is read before dropJobFile destroys the file that holds it. A system printer
        // leaves the message empty.
        if (d->pdf && d->failure.isEmpty())
            d->failure = PdfFiles::notWrittenMessage(pdfTarget(), d->jobFile->systemError());
        dropJobFile();
        return false;
    }
    // The cast holds because Impl stores the surface as a PrinterSurface.
    static_cast<PrinterSurface&>(surface()).painterCanvas().setPainter(d->painter.get());
    d->page = 1;
    return true;
}

QString QtPrinterBackend::pdfTarget() const
{
    // For a single file such as /tmp/out.pdf this is /tmp.
    return d->pdfFolder.isEmpty() ? QFileInfo(d->pdfFile).absolutePath() : d->pdfFolder;
}

bool QtPrinterBackend::beginPdfFile()
{
    // A fresh account has no Documents folder yet; without it every PDF print would fail.
    const QString folder = pdfTarget();
    // Cleared so that a failure that sets no errno is not explained by an older error.
    errno = 0;
    if (!PrivateFiles::makeFolder(folder)) {
        d->failure = PdfFiles::noFolderMessage(folder, errno);
        return false;
    }
    // The file is written beside its final name and takes it only once whole.
    d->jobBegun = QDateTime::currentDateTime();
    // A single file report.v2.pdf gives the stem report.v2. In folder mode the stem comes from
    // title and start time, less its last four characters; endDoc passes the same time when
    // placing the file.
    const QString stem = d->pdfFolder.isEmpty() ? QFileInfo(d->pdfFile).completeBaseName()
                                                : PdfFiles::fileName(d->title, d->jobBegun).chopped(4);
    d->jobFile = std::make_unique<WholeFile>(folder, stem);
    if (!d->jobFile->open()) {
        d->failure = PdfFiles::notWrittenMessage(folder, d->jobFile->systemError());
        dropJobFile();
        return false;
    }
    // The printer's settings, written by a writer of the same engine into the checked file.
    d->pdfWriter = std::make_unique<QPdfWriter>(d->jobFile.get());
    // Drawing coordinates come from the printer's resolution and layout, so the writer must match
    // both or the page would come out at another scale or offset.
    d->pdfWriter->setResolution(d->printer->resolution());
    d->pdfWriter->setPageLayout(d->printer->pageLayout());
    d->pdfWriter->setTitle(d->title);
    d->pdfWriter->setCreator(d->printer->creator());
    return true;
}

void QtPrinterBackend::newPage()
{
    if (!printing())
        return;
    // The writer exists only during a PDF job, so its presence tells which device needs the new
    // page.
    if (d->pdfWriter)
        d->pdfWriter->newPage();
    else
        d->printer->newPage();
    ++d->page;
}

bool QtPrinterBackend::endDoc()
{
    if (!printing())
        return false;
    // Qt's PDF and CUPS engines end every job well (their end() is always
    // true) and keep to themselves what a print queue did with it; what can
    // fail is the writing of the PDF file, which the file itself checks.
    d->painter->end();
    // The canvas must let go of the painter before the painter is destroyed.
    static_cast<PrinterSurface&>(surface()).painterCanvas().setPainter(nullptr);
    d->painter.reset();
    d->page = 0;
    // Only PDF jobs have a file; a native job is finished here.
    if (!d->jobFile)
        return true;
    // The writer fills the file, so it must be gone before the file is finished and checked.
    d->pdfWriter.reset();
    const bool whole = d->jobFile->finish();
    QString path;
    if (whole && d->pdfFolder.isEmpty()) {
        if (d->jobFile->putInPlace(d->pdfFile, WholeFile::Existing::Replaced) == WholeFile::Placed::Yes)
            path = d->pdfFile;
    } else if (whole) {
        path = PdfFiles::place(*d->jobFile, d->pdfFolder, d->title, d->jobBegun);
    }
    // An empty path covers both failures: the file was not whole, or it could not take its name.
    if (path.isEmpty())
        d->failure = PdfFiles::notWrittenMessage(pdfTarget(), d->jobFile->systemError());
    else
        d->writtenFile = path;
    dropJobFile();
    return !path.isEmpty();
}

void QtPrinterBackend::dropJobFile()
{
    // A file that did not take its name is removed with its writer.
    d->pdfWriter.reset();
    // The writer holds a raw pointer to this file and therefore goes first.
    d->jobFile.reset();
}

void QtPrinterBackend::abortDoc()
{
    if (!printing())
        return;
    // A native job is cancelled before its painter ends, since ending the painter would otherwise
    // complete the job. A PDF job needs only its file dropped.
    if (!d->pdfWriter)
        d->printer->abort();
    if (d->painter->isActive())
        d->painter->end();
    static_cast<PrinterSurface&>(surface()).painterCanvas().setPainter(nullptr);
    d->painter.reset();
    d->page = 0;
    dropJobFile();
}

QString QtPrinterBackend::failure() const
{
    return d->failure;
}

QPainter* QtPrinterBackend::jobPainter()
{
    return printing() ? d->painter.get() : nullptr;
}

bool QtPrinterBackend::printing() const
{
    return d->painter && d->painter->isActive();
}

int QtPrinterBackend::pageNumber() const
{
    return d->page;
}

QPrinter* QtPrinterBackend::qprinter()
{
    // The pointer is valid until another printer is selected, which replaces the object.
    return d->printer.get();
}
