// Replaying recorded pages: onto logging
// surfaces at 96 and 600 dpi, onto images, and printed to the fake printer.

#include "TestMain.h"

#include "PrintFakes.h"
#include "ScriptedDialogs.h"
#include "print/PreviewController.h"
#include "print/PrintDrv.h"

#include <QPixmap>

namespace {

struct Doc {
    FakePrinterBackend printer;
    FakePrintUi ui;
    PrintEnvironmentScope env {&printer, &ui};
    LoggingSurface screen {96};
    TMWPrintObject po;

    Doc()
    {
        po.setShowProgress(false);
        po.setShowPrintDialog(false);
    }
    bool start()
    {
        if (!po.Start())
            return false;
        po.SetPrnPrinter(&screen);
        po.CalculateMeasurements();
        return true;
    }
    LoggingCanvas& paper() { return printer.loggingSurface().log(); }
    // Quit with Preview: while the preview is shown, replay page n onto the surface.
    void replayInPreview(int n, Surface& target)
    {
        ui.whilePreviewShown = [n, &target](TMWPrintObject& obj, PreviewModel&) {
            obj.SetPrnPrinter(&target);
            obj.CalculateMeasurements();
            obj.PrintPage(obj.pages()->Get(n), n);
        };
        po.setPreview(true);
        po.Quit();
    }
    QStringList paperTexts()
    {
        QStringList out;
        for (const DeviceCall& c : paper().of(QStringLiteral("textOut")))
            out << c.text;
        return out;
    }
};

// The renderers' opening.
void openLikeTheRenderers(TMWPrintObject& po)
{
    po.SetMargins(0, 0, 0, 0);
    po.SetTopOfPage();
    po.SetMeasure(mtPixels);
    po.SetPageNumberInfo(1025, QStringLiteral("Page:%d"), 1, true, po.GetFont());
    po.setPrintPageNumbers(false);
    po.setTransparent(false);
}

}  // namespace

class TestPrintReplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printedAt600DpiWithQuarterInchGutters()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        openLikeTheRenderers(po);
        po.Ellipse(100, 100, 200, 150);
        po.DrawLine(10, 20, 110, 20, 4);
        po.WriteLine(120, 300, QStringLiteral("abc"));
        po.WriteLineRight(400, QStringLiteral("right"));
        po.setTransparent(true);
        int leftMargin = -1, rightMargin = -1, topMargin = -1, bottomMargin = -1;
        po.OnLastPage = [&](TMWPrintObject& obj) {
            leftMargin = obj.leftMargin();
            rightMargin = obj.rightMargin();
            topMargin = obj.topMargin();
            bottomMargin = obj.bottomMargin();
        };
        po.Quit();

        QCOMPARE(d.printer.job, (QStringList {"begin ", "end"}));  // one page: no page break
        // Shapes: Trunc(v × 6.25) minus the gutters.
        QCOMPARE(d.paper().log(QStringLiteral("ellipse")), QStringList {"ellipse(475,475,1100,787)"});
        // Lines: inches to printer pixels minus the gutters, width Trunc(4 × 5100 / 4800).
        const QList<DeviceCall> lines = d.paper().of(QStringLiteral("lineTo"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].args, (QList<int> {687 - 150, 125 - 150}));
        QCOMPARE(lines[0].pen.width, 4);
        QCOMPARE(d.paper().of(QStringLiteral("moveTo"))[0].args, (QList<int> {62 - 150, 125 - 150}));
        QCOMPARE(po.GetPenWidth(), 1);
        // Text: from the paper's corner, less the gutter, at the top of its cell.
        const QList<DeviceCall> texts = d.paper().of(QStringLiteral("textOut"));
        QCOMPARE(texts[0].args, (QList<int> {750 - 150, 1875 - 150}));
        QCOMPARE(texts[0].brush.style, BrushStyle::Clear);  // Transparent as set before Quit
        // Right-aligned at replay with the printer's metrics: R - w - 4.
        QCOMPARE(texts[1].text, QStringLiteral("right"));
        QCOMPARE(texts[1].args[0] + 150 + 50 + 4, 4950);
        QCOMPARE(texts[1].args[1], 2500 - 150);
        // The printer's printable area.
        QCOMPARE(leftMargin, 150);
        QCOMPARE(rightMargin, 4950);
        QCOMPARE(topMargin, 150);
        QCOMPARE(bottomMargin, 6450);
    }

    void replayedOnThe96PpiPreview()
    {
        Doc d;
        QVERIFY(d.start());
        openLikeTheRenderers(d.po);
        d.po.Ellipse(100, 100, 200, 150);
        d.po.DrawLine(10, 20, 110, 20, 4);
        d.po.WriteLine(120, 300, QStringLiteral("abc"));
        d.po.SetBrushColor(Colors::Yellow);
        d.po.WriteLine(-1, -2, QStringLiteral("def"));  // right after it, same line
        d.po.WriteLine(-5, 500, QStringLiteral("margin"));
        d.po.WriteLine(0, 20000, QStringLiteral("clamped"));
        LoggingSurface target(96);
        const int before = d.screen.log().calls.size();
        d.replayInPreview(1, target);
        QCOMPARE(d.screen.log().calls.size(), before);  // nothing drawn on the recording surface
        QCOMPARE(target.log().log(QStringLiteral("ellipse")), QStringList {"ellipse(100,100,200,150)"});
        QCOMPARE(target.log().of(QStringLiteral("lineTo"))[0].pen.width, 0);
        QCOMPARE(target.log().log(QStringLiteral("textOut")),
                 (QStringList {"textOut(120,300,\"abc\")", "textOut(150,300,\"def\")", "textOut(0,500,\"margin\")",
                               "textOut(0,1056,\"clamped\")"}));
        const QList<DeviceCall> texts = target.log().of(QStringLiteral("textOut"));
        QCOMPARE(texts[0].brush.color, Colors::White);   // the brush recorded with each text
        QCOMPARE(texts[1].brush.color, Colors::Yellow);
        QCOMPARE(texts[1].brush.style, BrushStyle::Solid);
    }

    void pageNumbersAreWrittenAgainAtReplay()
    {
        Doc d;
        d.po.setShowPrintDialog(true);
        d.ui.dialogRange = qMakePair(2, 3);
        QVERIFY(d.start());
        d.po.setPrintPageNumbers(true);
        d.po.SetPageNumberInfo(10.5f, QStringLiteral("Page:%d"), 2, true, d.po.GetFont());
        for (int i = 0; i < 4; ++i) {
            d.po.WriteLine(1, 1, QStringLiteral("body %1").arg(i + 1));
            d.po.NewPage();
        }
        d.po.Quit();
        QCOMPARE(d.ui.dialogCount, 1);
        QCOMPARE(d.ui.lastRequest.maxPage, 5);
        QCOMPARE(d.ui.lastRequest.toPage, 5);
        QCOMPARE(d.printer.job, (QStringList {"begin ", "newPage", "end"}));
        const QStringList texts = d.paperTexts();
        QCOMPARE(texts, (QStringList {"body 2", "Page:2 of 5", "body 3", "Page:3 of 5"}));
        // Right-aligned at the printer's right margin with the recorded text's width.
        const DeviceCall pageNumber = d.paper().of(QStringLiteral("textOut"))[1];
        QCOMPARE(pageNumber.args[1], 6300 - 150);
    }

    void pageNumberGroupWithoutTextShowsItsMessage()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.setPrintPageNumbers(true);
        TMWPageList broken;
        broken.Add(TMWPrintCommand(commWritePage));
        broken.Add(TMWPrintCommand(commEllipse, TMWEllipse {{1, 2}, {3, 4}}));
        LoggingSurface target(96);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Error writing page number information."));
        d.ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel&) {
            obj.SetPrnPrinter(&target);
            obj.CalculateMeasurements();
            obj.PrintPage(&broken, 1);
        };
        d.po.setPreview(true);
        d.po.Quit();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(target.log().log(QStringLiteral("ellipse")).size(), 1);  // replay goes on
    }

    void aFailingCommandShowsItsMessageAndReplayGoesOn()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.Ellipse(1, 1, 2, 2);
        d.po.WriteLine(1, 3, QStringLiteral("after"));
        d.po.FloodFill(1, 1, 0, FillStyle::Surface);
        LoggingSurface target(96);
        target.log().failOn = QStringLiteral("ellipse");
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Error in Ellipse command."));
        d.replayInPreview(1, target);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(target.log().log(QStringLiteral("textOut")).size(), 1);
        QCOMPARE(target.log().log(QStringLiteral("floodFill")).size(), 1);
    }

    // Each drawing command whose device call fails shows its own message, and
    // the replay goes on with the next command.
    void replayErrorsOfEveryDrawingCommand_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::newRow("line to") << "lineTo" << "Error in LineTo command.";
        QTest::newRow("text") << "textOut" << "Error Writing Line of Text.";
        QTest::newRow("ellipse") << "ellipse" << "Error in Ellipse command.";
        QTest::newRow("arc") << "arc" << "Error in Arc command.";
        QTest::newRow("pie") << "pie" << "Error in Pie command.";
        QTest::newRow("fill rect") << "fillRect" << "Error in FillRect command.";
        QTest::newRow("frame rect") << "frameRect" << "Error in FrameRect command.";
        QTest::newRow("flood fill") << "floodFill" << "Error in FloodFill command.";
        QTest::newRow("polyline") << "polyline" << "Error in PolyLine command.";
        QTest::newRow("polygon") << "polygon" << "Error in Polygon command.";
        QTest::newRow("graphic") << "drawBitmap" << "Error in Graphics Drawing routine.";
    }
    void replayErrorsOfEveryDrawingCommand()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        Doc d;
        QVERIFY(d.start());
        // One command of each kind, each drawing exactly one kind of device call.
        d.po.SetMeasure(mtPixels);
        d.po.MoveTo(10, 10);
        d.po.LineTo(20, 20);
        d.po.SetMeasure(mtInches);
        d.po.WriteLine(1, 1, QStringLiteral("text"));
        d.po.Ellipse(1, 1, 2, 2);
        d.po.Arc(1, 1, 2, 2, 1, 1, 2, 2);
        d.po.Pie(1, 1, 2, 2, 1, 1, 2, 2);
        d.po.FillRect(1, 1, 2, 2);
        d.po.FrameRect(1, 1, 2, 2);
        d.po.FloodFill(1, 1, 0, FillStyle::Surface);
        d.po.PolyLine({1, 1, 2, 2});
        d.po.Polygon({1, 1, 2, 2, 3, 1});
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::green);
        d.po.PrintGraphic(3, 3, 1, 1, Picture::bitmap(img));
        LoggingSurface target(96);
        target.log().failOn = failing;
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Plain, message);
        d.replayInPreview(1, target);
        VERIFY_DIALOGS(dialogs);
        // Every other kind was still drawn.
        const QStringList kinds {"lineTo", "textOut", "ellipse", "arc", "pie", "fillRect", "frameRect",
                                 "floodFill", "polyline", "polygon", "drawBitmap"};
        for (const QString& kind : kinds)
            if (kind != failing)
                QVERIFY2(!target.log().log(kind).isEmpty(), qPrintable(kind));
    }

    void replayCarriesTheSavedYStack()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.SetYPosition(2);
        d.po.SaveCurrentY();
        d.po.SetYPosition(5);
        d.po.RestoreCurrentY();
        d.po.WriteLine(1, -2, QStringLiteral("back at 2"));
        LoggingSurface target(96);
        d.replayInPreview(1, target);
        QCOMPARE(target.log().log(QStringLiteral("textOut")), QStringList {"textOut(96,192,\"back at 2\")"});
    }

    void rotatedTextAtReplay()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.SetFontAngle(90);
        d.po.WriteLine(1, 1, QStringLiteral("up"));
        d.po.SetFontAngle(0);
        d.po.WriteLine(-1, -2, QStringLiteral("next"));
        LoggingSurface target(96);
        d.replayInPreview(1, target);
        const QList<DeviceCall> texts = target.log().of(QStringLiteral("textOut"));
        QCOMPARE(texts[0].font.escapement, 900);
        QCOMPARE(texts[0].font.cellHeight, 16);
        QCOMPARE(texts[1].font.escapement, 0);
        QCOMPARE(texts[1].args[0], 0);  // after the last unrotated text: none yet, the left edge
    }

    void progressWhilePrinting_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("3 pages") << 3 << QList<int> {0, 33, 67, 100, 100};
        QTest::newRow("8 pages: half to even") << 8 << QList<int> {0, 12, 25, 38, 50, 62, 75, 88, 100, 100};
        QTest::newRow("1 page") << 1 << QList<int> {0, 100, 100};
    }
    void progressWhilePrinting()
    {
        QFETCH(int, pages);
        QFETCH(QList<int>, positions);
        Doc d;
        QVERIFY(d.start());
        for (int i = 1; i < pages; ++i)
            d.po.NewPage();
        d.po.setShowProgress(true);
        d.po.Quit();
        QCOMPARE(d.ui.progress.size(), std::size_t(1));
        const ProgressRecord& bar = d.ui.progress[0];
        QCOMPARE(bar.captions, QStringList {QStringLiteral("Printing Report.......")});
        QVERIFY(bar.cancelVisible);
        QCOMPARE(bar.max, 100);
        QCOMPARE(bar.positions, positions);
        QVERIFY(bar.destroyed);
        QCOMPARE(d.printer.pagesInJob(), pages);
    }

    void cancelAfterTheFirstPage()
    {
        Doc d;
        int cancelled = 0;
        d.po.OnCancel = [&](TMWPrintObject&) { ++cancelled; };
        QVERIFY(d.start());
        d.po.NewPage();
        d.po.NewPage();
        d.po.setShowProgress(true);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Abort printing?"), Dialogs::Button::Yes);
        d.ui.onProgressPosition = [&](FakeProgressView& view) {
            if (view.position() == 33)
                view.onCancel();
        };
        bool okAfterPrinting = false;
        d.po.AfterPrint = [&](TMWPrintObject& obj) { okAfterPrinting = obj.PrintingStatus(); };
        d.po.Quit();
        VERIFY_DIALOGS(dialogs);
        // Part of a form is no print of it: the job is thrown away, not ended.
        QCOMPARE(d.printer.job, (QStringList {"begin ", "abort"}));
        QCOMPARE(cancelled, 0);  // OnCancel does not fire while printing
        Q_UNUSED(okAfterPrinting);
    }

    // However printing stops before the last page, the job is thrown away:
    // the Cancel of the progress window, an error while printing, the print
    // object's Abort (as from the preview's Print button).
    void aPrintStoppedMidwayIsThrownAway_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("error") << "error";
        QTest::newRow("Abort") << "Abort";
    }
    void aPrintStoppedMidwayIsThrownAway()
    {
        QFETCH(QString, how);
        Doc d;
        QVERIFY(d.start());
        d.po.NewPage();
        d.po.NewPage();
        d.po.pages()->setToPage(3);
        d.po.setShowProgress(true);
        ScriptedDialogs dialogs;
        if (how == QLatin1String("cancel"))
            dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Abort printing?"), Dialogs::Button::Yes);
        d.ui.onProgressPosition = [&](FakeProgressView& view) {
            if (view.position() != 33)
                return;
            if (how == QLatin1String("cancel"))
                view.onCancel();
            else if (how == QLatin1String("error"))
                throw PrintError("the page could not be printed");
            else
                d.po.Abort();
        };
        bool thrown = false;
        try {
            d.po.PrintFromPreview();
        } catch (const PrintError&) {
            thrown = true;
        }
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(thrown, how == QLatin1String("error"));
        QCOMPARE(d.printer.job, (QStringList {"begin ", "abort"}));
        QVERIFY(!d.printer.printing());
    }

    void printingFromThePreviewKeepsThePreviewsPaper()
    {
        Doc d;
        d.po.setShowPrintDialog(true);
        d.ui.dialogChangesPrinter = [](PrinterBackend& printer) { printer.setDeviceSettings(5, 2); };
        QVERIFY(d.start());
        const PaperSizes started = d.po.PaperSize();
        d.po.WriteLine(1, 1, QStringLiteral("x"));
        d.ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel& model) {
            obj.SetPrnPrinter(&model.page);
            PreviewController(obj, model).printDocument();  // the preview's Print button: legal, landscape
            QCOMPARE(obj.Orientation(), PageOrientation::Portrait);
            QCOMPARE(obj.PaperSize(), started);
        };
        d.po.setPreview(true);
        d.po.Quit();
        QCOMPARE(d.printer.pagesInJob(), 1);
    }

    void cancelledPrintLeavesThePreviewUsable()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.NewPage();
        d.po.WriteLine(1, 1, QStringLiteral("page 2"));
        d.po.setShowProgress(true);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Abort printing?"), Dialogs::Button::Yes);
        d.ui.onProgressPosition = [&](FakeProgressView& view) {
            if (view.position() == 50)
                view.onCancel();
        };
        LoggingSurface target(96);
        d.ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel& model) {
            obj.SetPrnPrinter(&model.page);  // as the preview does to show a page
            obj.PrintFromPreview();          // the preview's Print button
            QVERIFY(obj.PrintingStatus());
            QVERIFY(obj.previewMode());
            QCOMPARE(&obj.currentSurface(), static_cast<Surface*>(&model.page));
            obj.SetPrnPrinter(&target);
            obj.CalculateMeasurements();
            obj.PrintPage(obj.pages()->Get(2), 2);
        };
        d.po.setPreview(true);
        d.po.Quit();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(d.printer.pagesInJob(), 1);
        QCOMPARE(target.log().log(QStringLiteral("textOut")).size(), 1);
    }

    void dialogCancelledPrintsNothing()
    {
        Doc d;
        d.po.setShowPrintDialog(true);
        d.ui.dialogAccepts = false;
        int done = 0;
        d.po.PrintDone = [&](TMWPrintObject&) { ++done; };
        QVERIFY(d.start());
        d.po.WriteLine(1, 1, QStringLiteral("x"));
        d.po.Quit();
        QCOMPARE(d.ui.dialogCount, 1);
        QVERIFY(d.printer.job.isEmpty());
        QCOMPARE(done, 1);
        QVERIFY(!d.po.pages());
    }

    void dialogChangesOrientationAndPaper()
    {
        Doc d;
        d.po.setShowPrintDialog(true);
        d.ui.dialogChangesPrinter = [](PrinterBackend& printer) { printer.setDeviceSettings(5, 2); };
        QVERIFY(d.start());
        d.po.Quit();
        QCOMPARE(d.po.PaperSize(), PAPER_LEGAL);
        QCOMPARE(d.po.Orientation(), PageOrientation::Landscape);
    }

    void autoPageFeedOffPrintsOnOnePage()
    {
        Doc d;
        d.po.setAutoPageFeed(false);
        QVERIFY(d.start());
        d.po.WriteLine(1, 1, QStringLiteral("one"));
        d.po.NewPage();
        d.po.WriteLine(1, 1, QStringLiteral("two"));
        d.po.Quit();
        QCOMPARE(d.printer.job, (QStringList {"begin ", "end"}));
        QCOMPARE(d.paperTexts(), (QStringList {"one", "two"}));
    }

    void eventsOfPrinting()
    {
        Doc d;
        QStringList seen;
        d.po.BeforePrint = [&](TMWPrintObject&) { seen << "before " + d.printer.job.join(','); };
        d.po.OnFirstPage = [&](TMWPrintObject&) { seen << "first " + d.printer.job.join(','); };
        d.po.OnLastPage = [&](TMWPrintObject&) { seen << "last"; };
        d.po.AfterPrint = [&](TMWPrintObject&) { seen << "after " + d.printer.job.join(','); };
        d.po.PrintDone = [&](TMWPrintObject&) { seen << "done"; };
        d.po.setTitle(QStringLiteral("Report"));
        QVERIFY(d.start());
        d.po.Quit();
        QCOMPARE(seen, (QStringList {"before ", "first begin Report", "last", "after begin Report,end", "done"}));
        QCOMPARE(d.printer.settingsWritten.size(), 3);  // Start, PrintFromPreview, the restore
    }

    void imagePrintingWithNoPrinterInstalled()
    {
        FakePrinterBackend printer(QStringList {});
        PrintEnvironmentScope env(&printer, nullptr);
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        ImageSurface surface(image);
        TMWPrintObject po;
        int done = 0;
        po.PrintDone = [&](TMWPrintObject&) { ++done; };
        po.setPrinterCanvas(&surface);
        QVERIFY(po.Start());
        QVERIFY(po.imagePrinting());
        QVERIFY(!po.pages());
        po.SetMeasure(mtPixels);
        po.SetMargins(0, 300, 0, 400);  // the page size comes from the margins
        QCOMPARE(po.totalPageWidthPixels(), 400);
        QCOMPARE(po.totalPageHeightPixels(), 300);
        po.SetBrushColor(Colors::Red);
        po.FillRect(10, 10, 50, 40);
        po.SetLineWidth(3);
        QCOMPARE(po.GetLineWidth(), 3);  // as given in image printing
        po.ClearCanvasArea(100, 100, 110, 110, Colors::Blue);
        po.NewPage();  // nothing in image printing
        QCOMPARE(po.GetPageNumber(), -1);
        po.Quit();
        QVERIFY(!po.PrinterCanvas());
        QCOMPARE(done, 0);
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(image.pixelColor(50, 40), QColor(Qt::white));  // right and bottom excluded
        QCOMPARE(image.pixelColor(105, 105), QColor(Qt::blue));
        QVERIFY(printer.settingsWritten.isEmpty());
    }

    void imagePrintingOntoAnyPaintDevice()
    {
        FakePrinterBackend printer(QStringList {});
        PrintEnvironmentScope env(&printer, nullptr);
        QPixmap pixmap(200, 100);
        pixmap.fill(Qt::white);
        {
            DeviceSurface surface(pixmap);
            QCOMPARE(surface.physicalSize(), QSize(200, 100));
            TMWPrintObject po;
            po.setPrinterCanvas(&surface);
            QVERIFY(po.Start());
            po.SetMeasure(mtPixels);
            po.SetMargins(0, 100, 0, 200);
            po.SetBrushColor(Colors::Blue);
            po.FillRect(10, 10, 30, 30);
            po.Quit();
        }
        const QImage image = pixmap.toImage();
        QCOMPARE(image.pixelColor(15, 15), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(35, 35), QColor(Qt::white));
    }

    // Recording then replaying at scale 1 gives the pixels of image printing.
    void recordAndReplayEqualsImagePrinting()
    {
        auto draw = [](TMWPrintObject& po) {
            // Replay carries the canvas state the recording left on the preview
            // image, so the page sets what it draws with.
            po.SetPenColor(Colors::Black);
            po.SetBrushColor(Colors::White);
            po.SetMeasure(mtPixels);
            po.SetMargins(0, 1056, 0, 816);
            po.SetFontInformation(QStringLiteral("Arial"), 10, FontStyle::Bold);
            po.WriteLine(50, 40, QStringLiteral("Hello MN && LOC"));
            po.WriteLine(-1, -2, QStringLiteral(" continued"));
            po.SetFontInformation(QStringLiteral("Arial"), 8, {});
            po.SetFontColor(Colors::Blue);
            po.WriteLine(50, 80, QStringLiteral("second line 1234567890"));
            po.DrawLine(50, 100, 400, 100, 1);
            po.DrawLine(50, 100, 50, 300, 1);
            po.SetBrushColor(Colors::Silver);
            po.FillRect(60, 110, 200, 150);
            po.SetPenColor(Colors::Red);
            po.Ellipse(220, 110, 320, 160);
        };

        QImage direct(816, 1056, QImage::Format_RGB32);
        direct.setDotsPerMeterX(3780);
        direct.setDotsPerMeterY(3780);
        direct.fill(Qt::white);
        {
            FakePrinterBackend printer(QStringList {});
            PrintEnvironmentScope env(&printer, nullptr);
            ImageSurface surface(direct);
            TMWPrintObject po;
            po.setPrinterCanvas(&surface);
            QVERIFY(po.Start());
            draw(po);
            po.Quit();
        }

        QImage replayed;
        {
            FakePrinterBackend printer;
            FakePrintUi ui;
            PrintEnvironmentScope env(&printer, &ui);
            TMWPrintObject po;
            po.setShowProgress(false);
            QVERIFY(po.Start());
            draw(po);
            ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel& model) {
                model.page.clear();
                obj.SetPrnPrinter(&model.page);
                obj.CalculateMeasurements();
                obj.PrintPage(obj.pages()->Get(1), 1);
                replayed = model.page.image().copy();
            };
            po.setPreview(true);
            po.Quit();
        }
        QCOMPARE(replayed.size(), direct.size());
        int differing = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                if (direct.pixel(x, y) != replayed.pixel(x, y))
                    ++differing;
        QCOMPARE(differing, 0);
    }

    void previewImageConventions()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetMeasure(mtPixels);
        po.SetBrushColor(Colors::Yellow);
        po.SetFontInformation(QStringLiteral("Arial"), 12, {});
        po.WriteLine(100, 100, QStringLiteral("HHHH"));  // the cell filled with the brush: Transparent False
        po.SetBrushColor(Colors::Red);
        po.FillRect(300, 100, 340, 120);
        po.SetPenColor(Colors::Black);
        po.SetBrushStyle(BrushStyle::Clear);
        po.FrameRect(400, 100, 440, 140);  // a clear brush frames nothing
        po.SetBrushStyle(BrushStyle::Solid);
        po.SetBrushColor(Colors::Black);
        po.FrameRect(500, 100, 540, 140);
        po.SetBrushColor(Colors::Blue);
        po.FloodFill(520, 120, Colors::Black, FillStyle::Border);
        po.SetBrushColor(Colors::Red);
        po.Pie(100, 300, 300, 400, 300, 350, 200, 300);  // from 3 o'clock counter-clockwise to 12
        // An ellipse twice as wide as high, to the ray at 45 degrees: the slice ends on
        // the ray itself (the angle is converted to the ellipse's parametric angle).
        po.Pie(100, 500, 300, 600, 300, 550, 300, 450);
        QImage bitmap(4, 4, QImage::Format_ARGB32);
        bitmap.fill(Qt::transparent);
        bitmap.setPixelColor(0, 0, Qt::blue);
        po.PrintGraphic(600, 300, 96, 96, Picture::bitmap(bitmap));

        QImage page;
        d.ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel& model) {
            model.page.clear();
            obj.SetPrnPrinter(&model.page);
            obj.CalculateMeasurements();
            obj.PrintPage(obj.pages()->Get(1), 1);
            page = model.page.image().copy();
        };
        po.setPreview(true);
        po.Quit();

        // Text: the top of its cell is at y, and the cell is filled with the brush colour.
        int top = -1;
        for (int y = 90; y < 130 && top < 0; ++y)
            for (int x = 95; x < 180; ++x)
                if (page.pixelColor(x, y) != QColor(Qt::white)) {
                    top = y;
                    break;
                }
        QCOMPARE(top, 100);
        QCOMPARE(page.pixelColor(100, 100), QColor(Qt::yellow));
        // BGR colours; rectangles exclude their right and bottom edges.
        QCOMPARE(page.pixelColor(300, 100), QColor(Qt::red));
        QCOMPARE(page.pixelColor(339, 119), QColor(Qt::red));
        QCOMPARE(page.pixelColor(340, 119), QColor(Qt::white));
        QCOMPARE(page.pixelColor(339, 120), QColor(Qt::white));
        // Flood fill inside a frame drawn in the brush colour.
        QCOMPARE(page.pixelColor(500, 100), QColor(Qt::black));
        QCOMPARE(page.pixelColor(520, 120), QColor(Qt::blue));
        QCOMPARE(page.pixelColor(545, 120), QColor(Qt::white));
        QCOMPARE(page.pixelColor(400, 100), QColor(Qt::white));
        // The pie's quarter lies between the rays to 3 o'clock and 12 o'clock.
        QCOMPARE(page.pixelColor(250, 330), QColor(Qt::red));
        QCOMPARE(page.pixelColor(150, 330), QColor(Qt::white));
        QCOMPARE(page.pixelColor(250, 370), QColor(Qt::white));
        QCOMPARE(page.pixelColor(226, 535), QColor(Qt::red));    // 30 degrees: inside
        QCOMPARE(page.pixelColor(215, 524), QColor(Qt::white));  // 60 degrees: outside
        QCOMPARE(page.pixelColor(240, 512), QColor(Qt::red));    // just below the 45-degree ray
        QCOMPARE(page.pixelColor(236, 508), QColor(Qt::white));  // just above it
        // A bitmap: stretched, transparent pixels white.
        QCOMPARE(page.pixelColor(610, 310), QColor(Qt::blue));
        QCOMPARE(page.pixelColor(680, 380), QColor(Qt::white));
    }

    void transparentIsReadAtReplay()
    {
        auto render = [](bool transparentAtQuit) {
            Doc d;
            d.start();
            d.po.SetMeasure(mtPixels);
            d.po.SetBrushColor(Colors::Yellow);
            d.po.WriteLine(100, 100, QStringLiteral("HHHH"));
            d.po.setTransparent(transparentAtQuit);
            QImage page;
            d.ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel& model) {
                model.page.clear();
                obj.SetPrnPrinter(&model.page);
                obj.CalculateMeasurements();
                obj.PrintPage(obj.pages()->Get(1), 1);
                page = model.page.image().copy();
            };
            d.po.setPreview(true);
            d.po.Quit();
            return page;
        };
        QCOMPARE(render(false).pixelColor(100, 100), QColor(Qt::yellow));
        QCOMPARE(render(true).pixelColor(100, 100), QColor(Qt::white));
    }

    void otherPicturesPrintNothingAndMinusOneCentres()
    {
        Doc d;
        QVERIFY(d.start());
        Picture other = Picture::bitmap(QImage(8, 8, QImage::Format_RGB32));
        other.kind = Picture::Kind::Other;
        d.po.PrintGraphic(1, 1, 1, 1, other);
        Picture icon = Picture::bitmap(QImage(8, 8, QImage::Format_ARGB32));
        icon.kind = Picture::Kind::Icon;
        d.po.PrintGraphic(1, 1, 1, 1, icon);
        Picture logo = Picture::bitmap(QImage(96, 48, QImage::Format_RGB32));
        d.po.PrintGraphic(-1, 2, -1, 1, logo);  // inches: centred at its own width scaled to the printer
        d.po.SetMeasure(mtPixels);
        d.po.PrintGraphic(-1, 96, 96, 96, logo);  // in pixels -1 is an ordinary value
        d.po.Quit();
        QCOMPARE(d.paper().log(QStringLiteral("stretchDraw")), QStringList {"stretchDraw(450,450,1050,1050)"});
        const QStringList bitmaps = d.paper().log(QStringLiteral("drawBitmap"));
        QCOMPARE(bitmaps.size(), 2);
        // width Trunc(96 × 6.25) = 600; left Trunc(5100 - 600 - 150) div 2 = 2175.
        QCOMPARE(bitmaps[0], QStringLiteral("drawBitmap(2175,1050,2775,1650)"));
        // x = Trunc(-1) / 96 in = -6 printer pixels, less the gutter.
        QCOMPARE(bitmaps[1], QStringLiteral("drawBitmap(-156,450,444,1050)"));
    }
};

TENDREL_TEST_MAIN(TestPrintReplay)
#include "tst_printreplay.moc"
