// End to end: a document recorded with text, lines, boxes, shapes and a
// picture replays onto the preview image and prints through Qt's PDF printer
// at 600 dpi; the PDF is read back with the poppler tools.

#include "TestMain.h"

#include "FileModes.h"
#include "FileSyncs.h"
#include "PdfReader.h"
#include "PrintFakes.h"
#include "ScriptedDialogs.h"
#include "SmallDisk.h"
#include "platform/system/WholeFile.h"
#include "print/PdfFiles.h"
#include "print/PrintDrv.h"
#include "print/QtPrinterBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <memory>

namespace {

using PdfReader::render;
using PdfReader::words;
using PdfReader::Word;

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
bool isGreen(QRgb c) { return qGreen(c) > 100 && qRed(c) < 80 && qBlue(c) < 80; }

QRect boundsOf(const QImage& img, bool (*pred)(QRgb))
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (pred(img.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

// The leftmost and topmost dark pixel inside the area.
QPoint firstInk(const QImage& img, const QRect& area)
{
    int left = INT_MAX, top = INT_MAX;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return QPoint(left, top);
}

void recordTheDocument(TMWPrintObject& po)
{
    QVERIFY(po.Start());
    po.SetMargins(0, 0, 0, 0);
    po.SetTopOfPage();
    po.SetPenColor(Colors::Black);
    po.SetBrushColor(Colors::White);
    po.SetFontInformation(QStringLiteral("Arial"), 12, {});
    po.WriteLine(1, 1, QStringLiteral("Hello PDF"));
    po.DrawBoxShaded(2, 2, 4, 3, 1, Colors::Red);
    po.SetPenColor(Colors::Blue);
    po.Ellipse(5, 5, 6, 5.5f);
    po.SetPenColor(Colors::Black);
    po.DrawLine(1, 8, 7, 8, 4);
    QImage green(16, 16, QImage::Format_RGB32);
    green.fill(QColor(0, 160, 0));
    po.PrintGraphic(5, 1, 1, 1, Picture::bitmap(green));
    po.FloodFill(5, 6, Colors::White, FillStyle::Surface);  // raster only: fails on PDF
    po.NewPage();
    po.SetMeasure(mtMM);
    po.WriteLine(25.4f, 50.8f, QStringLiteral("Second page"));
}


// Five pages with a boxed header, a footer, page numbers, column headings and
// wrapped text that pages by itself.
void recordFivePages(TMWPrintObject& po)
{
    QVERIFY(po.Start());
    FontSpec font;
    font.name = QStringLiteral("Arial");
    font.size = 10;
    po.SetFontInfo(font);
    po.SetMargins(0.5f, 10.5f, 0.5f, 8.0f);
    po.SetDetailTopBottom(1.6f, 9.5f);
    po.SetHeaderDimensions(0.5f, 0.4f, 8.0f, 1.1f, true, 1, 0);
    po.SetHeaderInfo(1, 0.6f, QStringLiteral("Tendrel Service Plan"), 1, font);
    po.SetFooterInfo(1, 9.9f, QStringLiteral("Confidential"), 0, font);
    po.setPrintPageNumbers(true);
    po.SetPageNumberInfo(10.1f, QStringLiteral("Page:%d"), 2, true, font);
    po.CreateColumn(1, 0.5f, 3.0f);
    po.CreateColumn(2, 4.5f, 3.0f);
    po.SetColumnHeader(1, 1.3f, QStringLiteral("Item"), QStringLiteral("L"), QStringLiteral("Arial"), 10, FontStyle::Bold);
    po.SetColumnHeader(2, 1.3f, QStringLiteral("Notes"), QStringLiteral("R"), QStringLiteral("Arial"), 10, FontStyle::Bold);
    po.setAutomaticPaging(true);
    po.SetTopOfPage();
    for (int i = 1; i < 1000 && po.pages()->Count() < 5; ++i)
        po.WriteLineWrap(0.5f, 4.0f, -1,
                         QStringLiteral("Entry %1 describes the visit in words long enough to wrap onto a second line.").arg(i),
                         false, false);
    QCOMPARE(po.pages()->Count(), 5);
}

using PdfReader::pageText;

int pdfPages(const QString& pdf) { return PdfReader::pageCount(pdf); }

// What stands under the given file's name before a print that must leave it as it was.
const QByteArray kEarlier("earlier");

bool writeEarlierFile(const QString& path)
{
    QFile earlier(path);
    return earlier.open(QIODevice::WriteOnly) && earlier.write(kEarlier) == kEarlier.size();
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A print into a new file in `folder`, or into the one file `given`.
std::unique_ptr<QtPrinterBackend> pdfBackend(const QString& given, const QString& folder, bool intoFolder)
{
    auto backend = std::make_unique<QtPrinterBackend>(given);
    if (intoFolder)
        backend->setPdfFolder(folder);
    return backend;
}

// Five pages printed without progress; `told` gets the file the print names as written.
void printFivePages(QStringList& told)
{
    TMWPrintObject po;
    po.setShowProgress(false);
    recordFivePages(po);
    po.AfterPrint = [&](TMWPrintObject& p) { told << p.printerBackend().writtenFile(); };
    po.Quit();
}

}  // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(PdfReader::toolsAvailable(), PdfReader::kToolsMissing);
    }

    void noPrinterMeansThePdfPrinter()
    {
        QtPrinterBackend backend;
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has printers: what a machine without any is offered cannot be seen here");
        QCOMPARE(backend.printers(), QStringList {QStringLiteral("PDF file")});
        QVERIFY(backend.isPdf());
        QCOMPARE(backend.surface().logicalDpiX(), 600);
    }

    // A printed form holds a client's identity and health: each PDF file, and
    // each folder made for them, is the user's alone. A folder that was there
    // keeps its mode.
    void pdfFilesAndTheFoldersMadeForThemAreOwnerOnly()
    {
        const UmaskScope usual(022);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("Documents/Tendrel.pdf"));
        QtPrinterBackend backend(pdf);
        QVERIFY(backend.beginDoc());
        backend.endDoc();
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(modeOf(pdf), QStringLiteral("0600"));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("Documents"))), QStringLiteral("0700"));

        const QString shared = dir.filePath(QStringLiteral("Shared"));
        QVERIFY(QDir().mkdir(shared));
        for (const QString& folder : {shared, dir.filePath(QStringLiteral("Home/Documents"))}) {
            backend.setPdfFolder(folder);
            QVERIFY(backend.beginDoc());
            backend.endDoc();
            QVERIFY(QFileInfo(backend.writtenFile()).size() > 0);
            QCOMPARE(modeOf(backend.writtenFile()), QStringLiteral("0600"));
        }
        QCOMPARE(modeOf(shared), QStringLiteral("0755"));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("Home"))), QStringLiteral("0700"));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("Home/Documents"))), QStringLiteral("0700"));
    }

    // A file name carries what is printed, for whom and when, and nothing
    // that leads out of the folder.
    void pdfFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "MN LOC 3.0 assessment Doe Jane" << "MN LOC 3.0 assessment Doe Jane 2026-03-10 14.05.09.pdf";
        QTest::newRow("separators") << "Service plan ../../etc/x\\y" << "Service plan .. .. etc x y 2026-03-10 14.05.09.pdf";
        QTest::newRow("leading dots") << "../x" << "x 2026-03-10 14.05.09.pdf";
        QTest::newRow("control characters") << "a\tb\nc:d*e?" << "a b c d e 2026-03-10 14.05.09.pdf";
        QTest::newRow("nothing left") << " / " << "Tendrel 2026-03-10 14.05.09.pdf";
    }
    void pdfFileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(PdfFiles::fileName(title, QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9))), name);
    }

    // Each job of the "PDF file" printer gets a new file in its folder; one
    // there already is never replaced, and a job that fails leaves none.
    void everyJobWritesAFileOfItsOwn()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Documents"));  // made when missing
        QtPrinterBackend backend(dir.filePath(QStringLiteral("x.pdf")));
        backend.setPdfFolder(folder);
        QStringList written;
        for (int i = 0; i < 3; ++i) {
            backend.setTitle(QStringLiteral("Service plan Doe Jane"));
            QVERIFY(backend.beginDoc());
            QCOMPARE(backend.writtenFile(), QString());
            backend.endDoc();
            written << backend.writtenFile();
            QVERIFY(QFileInfo(written.last()).size() > 0);
            QCOMPARE(QFileInfo(written.last()).absolutePath(), QFileInfo(folder).absoluteFilePath());
            QVERIFY(QFileInfo(written.last()).fileName().startsWith(QLatin1String("Service plan Doe Jane ")));
        }
        QCOMPARE(QSet<QString>(written.cbegin(), written.cend()).size(), 3);
        // Taken names are skipped, whoever made the file.
        const QDateTime when(QDate(2026, 3, 10), QTime(14, 5, 9));
        QFile mine(QDir(folder).filePath(PdfFiles::fileName(QStringLiteral("t"), when)));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        WholeFile another(folder, QStringLiteral("t"));
        QVERIFY(another.open() && another.write("another") == 7 && another.finish());
        const QString next = PdfFiles::place(another, folder, QStringLiteral("t"), when);
        QVERIFY(next.endsWith(QLatin1String("t 2026-03-10 14.05.09 (2).pdf")));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
        // An aborted job takes its file away again.
        const qsizetype before = QDir(folder).entryList(QDir::Files).size();
        QVERIFY(backend.beginDoc());
        backend.abortDoc();
        QCOMPARE(backend.writtenFile(), QString());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), before);
    }

    void paperCodesRoundTripThroughQt_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QSizeF>("inches");
        QTest::newRow("letter") << 1 << QSizeF(8.5, 11);
        QTest::newRow("legal") << 5 << QSizeF(8.5, 14);
        QTest::newRow("folio, which Qt lacks") << 14 << QSizeF(8.5, 13);
        QTest::newRow("11x17, which Qt calls tabloid") << 17 << QSizeF(11, 17);
        QTest::newRow("tabloid") << 3 << QSizeF(11, 17);
        QTest::newRow("C5") << 28 << QSizeF(6.38, 9.02);
    }
    void paperCodesRoundTripThroughQt()
    {
        QFETCH(int, code);
        QFETCH(QSizeF, inches);
        QTemporaryDir dir;
        QtPrinterBackend backend(dir.filePath(QStringLiteral("x.pdf")));
        backend.setDeviceSettings(code, 2);
        QCOMPARE(backend.paperCode(), code);
        QCOMPARE(backend.orientationCode(), 2);
        const QSizeF size = backend.qprinter()->pageLayout().pageSize().size(QPageSize::Inch);
        QVERIFY2(qAbs(size.width() - inches.width()) < 0.02 && qAbs(size.height() - inches.height()) < 0.02,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        // Landscape: the physical page is wider than high.
        QVERIFY(backend.surface().physicalSize().width() > backend.surface().physicalSize().height());
    }

    void aCodeChangedByTheDialogReadsBackFromQt()
    {
        QTemporaryDir dir;
        QtPrinterBackend backend(dir.filePath(QStringLiteral("x.pdf")));
        backend.setDeviceSettings(14, 1);
        backend.qprinter()->setPageSize(QPageSize(QPageSize::Legal));  // as a print dialog would
        QCOMPARE(backend.paperCode(), 5);
    }

    // Done when: the document replays onto an image and prints to a PDF whose
    // pages, text and positions match what was recorded.
    void fivePagesWholeAndByRange()
    {
        QTemporaryDir dir;
        const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
        const QString range = dir.filePath(QStringLiteral("range.pdf"));
        {
            QtPrinterBackend backend(whole);
            FakePrintUi ui;  // the dialog confirms all pages
            PrintEnvironmentScope env(&backend, &ui);
            TMWPrintObject po;
            po.setShowProgress(false);
            recordFivePages(po);
            po.Quit();
            QCOMPARE(ui.dialogCount, 1);
        }
        QCOMPARE(pdfPages(whole), 5);
        for (int page = 1; page <= 5; ++page) {
            const QString text = pageText(whole, page);
            QVERIFY2(text.contains(QStringLiteral("Page:%1 of 5").arg(page)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Tendrel Service Plan")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Confidential")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Item")) && text.contains(QStringLiteral("Notes")), qPrintable(text));
        }
        // Wrapped: every entry in two lines, the break at a blank.
        const QString first = pageText(whole, 1);
        QVERIFY2(first.contains(QStringLiteral("Entry 1 describes")), qPrintable(first));
        QVERIFY2(!first.contains(QStringLiteral("Page:1 of 1")), qPrintable(first));

        {
            QtPrinterBackend backend(range);
            FakePrintUi ui;
            ui.dialogRange = qMakePair(2, 3);
            PrintEnvironmentScope env(&backend, &ui);
            TMWPrintObject po;
            po.setShowProgress(false);
            recordFivePages(po);
            po.Quit();
        }
        QCOMPARE(pdfPages(range), 2);
        QVERIFY(pageText(range, 1).contains(QStringLiteral("Page:2 of 5")));
        QVERIFY(pageText(range, 2).contains(QStringLiteral("Page:3 of 5")));
        QCOMPARE(pageText(range, 1), pageText(whole, 2));
    }

    // The print tests' ink check reads each word's glyphs: the colour they are
    // filled with and what is seen where they are. A word printed white over a
    // dark line is not in ink, though dark pixels lie in its box, nor is one a
    // white box covers; white on a black band is, and black crossed by a line.
    void inkIsLookedForUnderTheGlyphs()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ink.pdf"));
        QtPrinterBackend backend(pdf);
        {
            PrintEnvironmentScope env(&backend, nullptr);
            TMWPrintObject po;
            po.setShowProgress(false);
            QVERIFY(po.Start());
            po.SetMargins(0, 0, 0, 0);
            po.SetTopOfPage();
            po.setTransparent(true);  // each text on what was drawn before it
            po.SetFontInformation(QStringLiteral("Arial"), 12, {});
            po.SetPenColor(Colors::Black);
            po.DrawLine(1, 1.1f, 3, 1.1f, 4);
            po.DrawLine(1, 2.1f, 3, 2.1f, 4);
            po.DrawBoxShaded(1, 3, 3, 3.4f, 1, Colors::Black);
            po.SetFontColor(Colors::Black);
            po.WriteLine(1, 1, QStringLiteral("Crossed"));
            po.WriteLine(1, 4, QStringLiteral("Covered"));
            po.SetFontColor(Colors::White);
            po.WriteLine(1, 2, QStringLiteral("Whitewashed"));
            po.WriteLine(1.2f, 3.1f, QStringLiteral("Banner"));
            po.SetPenColor(Colors::White);
            po.DrawBoxShaded(0.9f, 3.9f, 3, 4.4f, 1, Colors::White);
            po.Quit();
        }
        const QList<Word> all = words(pdf, 1);
        QCOMPARE(all.size(), 4);

        // A look at the pixels of its box alone finds ink under the white word: the line's.
        const int dpi = 120;
        const QImage page = render(pdf, 1, dpi);
        const auto white = std::find_if(all.cbegin(), all.cend(), [](const Word& w) { return w.text == QLatin1String("Whitewashed"); });
        QVERIFY(white != all.cend());
        const QRect box = QRectF(QPointF(white->xMin, white->yMin) * dpi / 72, QPointF(white->xMax, white->yMax) * dpi / 72).toAlignedRect();
        QVERIFY(firstInk(page, box).x() < box.right());

        QStringList inkless;
        for (const QString& word : PdfReader::wordsWithoutInk(pdf, 1))
            inkless << word.section(QLatin1Char('@'), 0, 0);
        QCOMPARE(inkless, QStringList({QStringLiteral("Whitewashed"), QStringLiteral("Covered")}));
    }

    void documentReplaysOntoAnImageAndPrintsToPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
        QtPrinterBackend backend(pdf);
        backend.setPdfGutters(QMarginsF(0.25, 0.25, 0.25, 0.25));
        QCOMPARE(backend.surface().printableOffset(), QPoint(150, 150));

        // The preview: page 1 replayed onto the 96-ppi page image.
        QImage preview;
        {
            FakePrintUi ui;
            PrintEnvironmentScope env(&backend, &ui);
            TMWPrintObject po;
            po.setShowProgress(false);
            recordTheDocument(po);
            ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel& model) {
                model.page.clear();
                obj.SetPrnPrinter(&model.page);
                obj.CalculateMeasurements();
                obj.PrintPage(obj.pages()->Get(1), 1);
                preview = model.page.image().copy();
            };
            po.setPreview(true);
            po.Quit();
        }
        QCOMPARE(preview.size(), QSize(816, 1056));

        // The print: through Qt's PDF printer at 600 dpi with quarter-inch gutters.
        {
            PrintEnvironmentScope env(&backend, nullptr);  // no windows: no dialog
            ScriptedDialogs dialogs;
            dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Error in FloodFill command."));
            TMWPrintObject po;
            po.setShowProgress(false);
            po.setTitle(QStringLiteral("Test document"));
            recordTheDocument(po);
            po.Quit();
            VERIFY_DIALOGS(dialogs);
        }
        QVERIFY(QFile::exists(pdf));

        const QString info = PdfReader::info(pdf);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Test document")), qPrintable(info));

        // Text: on its page, at 1 inch (72 pt) from the paper's corner despite the gutters.
        const QList<Word> first = words(pdf, 1);
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[0].text, QStringLiteral("Hello"));
        QCOMPARE(first[1].text, QStringLiteral("PDF"));
        QVERIFY2(qAbs(first[0].xMin - 72.0) < 1.5, qPrintable(QString::number(first[0].xMin)));
        QVERIFY2(first[0].yMin >= 71.5 && first[0].yMin < 76.0, qPrintable(QString::number(first[0].yMin)));
        const QList<Word> second = words(pdf, 2);
        QCOMPARE(second.size(), 2);
        QCOMPARE(second[0].text, QStringLiteral("Second"));
        QVERIFY(qAbs(second[0].xMin - 72.0) < 1.5);
        QVERIFY(second[0].yMin >= 143.5 && second[0].yMin < 148.0);

        // The PDF page rendered at 96 dpi against the preview image.
        const QImage paper = render(pdf, 1, 96);
        QCOMPARE(paper.size(), QSize(816, 1056));
        const QRect redOnPaper = boundsOf(paper, isRed);
        const QRect redInPreview = boundsOf(preview, isRed);
        QVERIFY2(qAbs(redOnPaper.left() - 192) <= 1 && qAbs(redOnPaper.top() - 192) <= 1
                     && qAbs(redOnPaper.right() - 383) <= 1 && qAbs(redOnPaper.bottom() - 287) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(redOnPaper.x()).arg(redOnPaper.y()).arg(redOnPaper.width()).arg(redOnPaper.height())));
        QVERIFY(qAbs(redInPreview.left() - redOnPaper.left()) <= 1);
        QVERIFY(qAbs(redInPreview.right() - redOnPaper.right()) <= 1);
        QVERIFY(qAbs(redInPreview.top() - redOnPaper.top()) <= 1);
        QVERIFY(qAbs(redInPreview.bottom() - redOnPaper.bottom()) <= 1);
        // The picture at 5 in, 1 in, one inch square (the renderer may blend one edge pixel).
        const QRect greenOnPaper = boundsOf(paper, isGreen);
        QCOMPARE(boundsOf(preview, isGreen), QRect(480, 96, 96, 96));
        QVERIFY2(greenOnPaper.topLeft() == QPoint(480, 96) && qAbs(greenOnPaper.width() - 96) <= 1
                     && qAbs(greenOnPaper.height() - 96) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(greenOnPaper.x()).arg(greenOnPaper.y()).arg(greenOnPaper.width()).arg(greenOnPaper.height())));
        // The text's first ink near (96, 96) in both.
        const QPoint inkPaper = firstInk(paper, QRect(80, 80, 200, 40));
        const QPoint inkPreview = firstInk(preview, QRect(80, 80, 200, 40));
        QVERIFY2((inkPaper - inkPreview).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(inkPaper.x()).arg(inkPaper.y()).arg(inkPreview.x()).arg(inkPreview.y())));
        QVERIFY(inkPaper.x() >= 96 && inkPaper.x() <= 99);
        QVERIFY(inkPaper.y() >= 96 && inkPaper.y() <= 102);

        // At the PDF's own 600 dpi the box's fill ends exactly where it was recorded:
        // the right edge at 4 in (paper pixel 2400) is excluded, and the frame starts there.
        const QImage edge = render(pdf, 1, 600, QRect(2390, 1490, 20, 20));
        QCOMPARE(edge.size(), QSize(20, 20));
        QVERIFY(isRed(edge.pixel(2398 - 2390, 10)));
        QVERIFY(!isRed(edge.pixel(2400 - 2390, 10)));
        QCOMPARE(qGray(edge.pixel(2405 - 2390, 10)), 255);
        // and the bottom edge at 3 in (paper pixel 1800).
        const QImage bottom = render(pdf, 1, 600, QRect(1500, 1790, 20, 20));
        QVERIFY(isRed(bottom.pixel(10, 1798 - 1790)));
        QVERIFY(!isRed(bottom.pixel(10, 1800 - 1790)));
        QCOMPARE(qGray(bottom.pixel(10, 1805 - 1790)), 255);
        // The 4-pixel line at 8 in: Trunc(4 × 5100 / 4800) = 4 printer pixels.
        const QImage line = render(pdf, 1, 600, QRect(1000, 4790, 1, 20));
        int dark = 0;
        for (int y = 0; y < line.height(); ++y)
            if (qGray(line.pixel(0, y)) < 128)
                ++dark;
        QVERIFY2(dark >= 4 && dark <= 5, qPrintable(QString::number(dark)));
    }

    // A print cancelled after its first page is no print: no file takes a
    // name, none is left beside one, a file of the given name stays as it
    // was, and nothing is called saved.
    void aCancelledPrintLeavesNoFile_data()
    {
        QTest::addColumn<bool>("intoFolder");  // a new file in a folder, or the one given file
        QTest::newRow("new file in a folder") << true;
        QTest::newRow("the given file") << false;
    }
    void aCancelledPrintLeavesNoFile()
    {
        QFETCH(bool, intoFolder);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkdir(folder));
        const QString given = QDir(folder).filePath(QStringLiteral("plan.pdf"));
        if (!intoFolder)
            QVERIFY(writeEarlierFile(given));
        const auto backend = pdfBackend(given, folder, intoFolder);
        FakePrintUi ui;
        PrintEnvironmentScope env(backend.get(), &ui);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Abort printing?"), Dialogs::Button::Yes);
        ui.onProgressPosition = [](FakeProgressView& view) {
            if (view.position() == 20)
                view.onCancel();
        };
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QStringList told;
        {
            TMWPrintObject po;
            recordFivePages(po);
            po.setShowProgress(true);
            po.AfterPrint = [&](TMWPrintObject& p) { told << p.printerBackend().writtenFile(); };
            po.Quit();
        }
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(told, QStringList {QString()});
        QCOMPARE(backend->writtenFile(), QString());
        QCOMPARE(backend->failure(), QString());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        if (!intoFolder)
            QCOMPARE(contentsOf(given), kEarlier);
    }

    // A PDF is on the disk before it takes its name, so that a loss of power
    // never leaves a file of that name with less in it. A disk that finds only
    // then that it cannot keep the bytes (a share out of room, a failing disk)
    // has the print told as not saved, and nothing is left in the folder.
    void aPdfIsOnTheDiskBeforeItTakesItsName_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::newRow("out of room") << ENOSPC;
        QTest::newRow("failing disk") << EIO;
    }
    void aPdfIsOnTheDiskBeforeItTakesItsName()
    {
        QFETCH(int, systemError);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkdir(folder));
        QtPrinterBackend backend(dir.filePath(QStringLiteral("x.pdf")));
        backend.setPdfFolder(folder);
        FakePrintUi ui;
        PrintEnvironmentScope env(&backend, &ui);
        FileSyncs syncs;
        ScriptedDialogs dialogs;
        QStringList told;

        syncs.failIn(folder, systemError);
        dialogs.expect(Dialogs::Kind::Error, PdfFiles::notWrittenMessage(folder, systemError));
        printFivePages(told);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(told, QStringList {QString()});
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

        syncs.failIn(folder, 0);
        told.clear();
        printFivePages(told);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(told.size(), 1);
        QCOMPARE(pdfPages(told.first()), 5);
        QVERIFY(syncs.syncedWholeBeforeNamed(told.first()));
    }

    // A PDF that does not fit the disk is never called saved: the nurse is
    // told that the disk is full, whether its bytes or its file entries ran
    // out, and nothing is left under the file's name nor beside it; a file of
    // that name that was there stays as it was. With room again the same
    // print comes out whole.
    void aPdfThatDoesNotFitTheDiskIsNeverCalledSaved_data()
    {
        QTest::addColumn<bool>("intoFolder");  // a new file in a folder, or the one given file
        QTest::addColumn<bool>("folderThere");  // else the print makes it
        QTest::addColumn<qint64>("room");       // bytes left; -1: room, but no file entries left
        QTest::newRow("new file in a folder, no room") << true << true << qint64(0);
        QTest::newRow("new file in a folder, a few kilobytes") << true << true << qint64(8192);
        QTest::newRow("the given file, no room") << false << true << qint64(0);
        QTest::newRow("the given file, a few kilobytes") << false << true << qint64(8192);
        QTest::newRow("new file in a folder, no file entries") << true << true << qint64(-1);
        QTest::newRow("the given file, no file entries") << false << true << qint64(-1);
        QTest::newRow("new file in a folder to be made, no file entries") << true << false << qint64(-1);
        QTest::newRow("the given file in a folder to be made, no file entries") << false << false << qint64(-1);
    }
    void aPdfThatDoesNotFitTheDiskIsNeverCalledSaved()
    {
        QFETCH(bool, intoFolder);
        QFETCH(bool, folderThere);
        QFETCH(qint64, room);
        SmallDisk disk(256 * 1024, 64);
        QVERIFY(disk.mounted());
        const QString folder = disk.filePath(QStringLiteral("Documents"));
        const QString given = QDir(folder).filePath(QStringLiteral("plan.pdf"));
        if (folderThere)
            QVERIFY(QDir().mkdir(folder));
        if (folderThere && !intoFolder)
            QVERIFY(writeEarlierFile(given));
        const auto backend = pdfBackend(given, folder, intoFolder);
        FakePrintUi ui;
        PrintEnvironmentScope env(backend.get(), &ui);
        ScriptedDialogs dialogs;
        QStringList told;
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        if (room < 0)
            disk.useUpFileEntries();
        else
            disk.fill(room);
        dialogs.expect(Dialogs::Kind::Error, PdfFiles::notWrittenMessage(folder, ENOSPC));
        printFivePages(told);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(told.join(QString()), QString());  // no file named by the print, if it began at all
        QCOMPARE(backend->writtenFile(), QString());
        QCOMPARE(QFileInfo::exists(folder), folderThere);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        if (folderThere && !intoFolder)
            QCOMPARE(contentsOf(given), kEarlier);

        disk.free();
        told.clear();
        printFivePages(told);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(told.size(), 1);
        QVERIFY(!told.first().isEmpty());
        QCOMPARE(pdfPages(told.first()), 5);
        QVERIFY2(QFileInfo(told.first()).size() > room, "the print fits the room left: no full disk was met");
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {QFileInfo(told.first()).fileName()});
    }
};

TENDREL_TEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
