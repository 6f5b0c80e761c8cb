// Recording a document: the print
// object driven through its public operations on a surface with fixed
// metrics, checked in its page store.

#include "TestMain.h"

#include "PrintFakes.h"
#include "ScriptedDialogs.h"
#include "print/PrintDrv.h"
#include "print/PrintStrings.h"

#include <limits>

namespace {

// One document on the fake printer, recording onto a 96-ppi logging surface
// (every character 10 px wide, a line 2 × the font size high).
struct Doc {
    // The order of the fields is part of the setup. env takes the addresses of printer and ui, and
    // start() hands the address of screen to po, so po is declared last and is destroyed before
    // everything it points to.
    FakePrinterBackend printer;
    FakePrintUi ui;
    PrintEnvironmentScope env {&printer, &ui};
    LoggingSurface screen {96};
    TMWPrintObject po;

    Doc() { po.setShowProgress(false); }
    // Start must come first, as it opens the document and page 1. Then the logging surface
    // replaces the recording surface, and CalculateMeasurements has to follow so that sizes and
    // line height are taken from the new surface. Start has by then recorded commands of its own
    // on page 1, which is why tests count the commands before the step they check.
    bool start()
    {
        if (!po.Start())
            return false;
        po.SetPrnPrinter(&screen);
        po.CalculateMeasurements();
        return true;
    }
    // Gives null while no document is open, so a test can ask for a page after Quit or Abort. Page
    // numbers start at 1.
    const TMWPageList* page(int n) const { return po.pages() ? po.pages()->Get(n) : nullptr; }
    QStringList names(int n) const { return commandNames(page(n)); }
    const TMWPrintCommand* last(int n = 1) const
    {
        const TMWPageList* p = page(n);
        return p ? p->Get(p->Count()) : nullptr;
    }
    // The commands of page n from index `from` (1-based) on.
    QStringList namesFrom(int n, int from) const { return names(n).mid(from - 1); }
    // Collects copies of the records with the given code, in the order they were recorded. A
    // command whose record is not of type T is left out without a sign, so a wrong pair of code
    // and type shows up as an empty list.
    template <class T>
    QList<T> all(int n, CommandSet code) const
    {
        QList<T> out;
        if (const TMWPageList* p = page(n))
            for (const TMWPrintCommand& c : p->Items())
                if (c.Command() == code)
                    if (const T* r = c.get<T>())
                        out << *r;
        return out;
    }
};

// Turns pixels of the 96-ppi surface into the inches that the page store keeps. One line of the
// starting font, size 8, is 2 × 8 = 16 pixels high, so in(16) is one line, a sixth of an inch.
float in(int pixels) { return static_cast<float>(pixels) / 96.0f; }

}  // namespace

// The tests call the public operations and then compare the recorded commands, the positions the
// print object reports and the calls logged by the surface. Each one starts from new objects, so
// no test depends on what another left behind.
class TestPrintRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Reads the values before Start is called. They are what a caller gets without setting
    // anything, so a changed default would change existing reports without an error.
    void defaultsOfANewPrintObject()
    {
        FakePrinterBackend printer;
        PrintEnvironmentScope env(&printer, nullptr);
        TMWPrintObject po;
        QCOMPARE(po.AutomaticPaging(), false);
        QCOMPARE(po.Preview(), false);
        QCOMPARE(po.ShowProgress(), true);
        QCOMPARE(po.ShowPrintDialog(), true);
        QCOMPARE(po.Orientation(), PageOrientation::Portrait);
        QCOMPARE(po.ShowTotalPages(), true);
        QCOMPARE(po.PrintPageNumbers(), false);
        QCOMPARE(po.ProgressBarMax(), 100);
        QCOMPARE(po.ProgressBarInc(), 1);
        QCOMPARE(po.Transparent(), false);
        QCOMPARE(po.StartPercent(), P6_Full);
        QCOMPARE(po.PaperSize(), PAPER_LETTER);
        QCOMPARE(po.ShowCancelBtn(), false);
        QCOMPARE(po.Measurement(), mtInches);
        QCOMPARE(po.ProgressFormColor(), static_cast<Color>(0xFF000018));
        QCOMPARE(po.ProgressTextColor(), 0);
        QCOMPARE(po.Version(), QStringLiteral("Version 3.3"));
        // The setter exists but has no effect: the version read afterwards is still the fixed one.
        po.setVersion(QStringLiteral("4.0"));
        QCOMPARE(po.Version(), QStringLiteral("Version 3.3"));
        QCOMPARE(po.AutoPageFeed(), true);
        QCOMPARE(po.PrintingStatus(), false);
        QCOMPARE(po.GetScale(), 1.0f);
        QVERIFY(po.previewMode());
        // -1 means that no document is open. It is also what remains after Abort, as
        // pageNumberOfTheDocument shows.
        QCOMPARE(po.GetPageNumber(), -1);
    }

    // The renderers' use: the commands that open page 1,
    // end a page and open every later page.
    void goldenSequenceOfTheRenderers()
    {
        Doc d;
        d.printer.code = 5;  // the printer's own paper: Legal, landscape
        d.printer.orientation = 2;
        QVERIFY(d.start());
        // The calls below follow the order the expected list is written in. The first two commands
        // of page 1 come from Start, the next four from the margins, top of page, measure and page
        // number calls, two from WriteLine and the last four from NewPage completing the page.
        // setPrintPageNumbers and setTransparent record nothing.
        TMWPrintObject& po = d.po;
        po.SetMargins(0, 0, 0, 0);
        po.SetTopOfPage();
        po.SetMeasure(mtPixels);
        po.SetPageNumberInfo(1025, QStringLiteral("Page:%d"), 1, true, po.GetFont());
        po.setPrintPageNumbers(false);
        po.setTransparent(false);
        po.WriteLine(120, 300, QStringLiteral("A"));
        po.NewPage();
        po.WriteLine(120, 300, QStringLiteral("B"));

        QCOMPARE(d.names(1), (QStringList {"commMargins", "commAutoPageFalse", "commMargins", "commTopOfPage",
                                           "commMeasure", "commPageNumber", "commSetY", "commText", "commFont",
                                           "commFont", "commAutoPageFalse", "commAutoPageFalse"}));
        // A later page does not repeat the margins, measure or page number settings. It opens with
        // four commands written by NewPage, and the text adds its commSetY and commText.
        QCOMPARE(d.names(2), (QStringList {"commTopOfPage", "commAutoPageFalse", "commAutoPageFalse", "commFont",
                                           "commSetY", "commText"}));

        const auto margins = d.all<TMWMargins>(1, commMargins);
        // The field names do not match their content: xTop holds the top, yTop the bottom, xBottom
        // the left and yBottom the right margin. The first record is the one Start made, and its
        // 11 by 8.5 inches are Letter upright, the print object's own setting, although the
        // printer is set to Legal landscape.
        QCOMPARE(margins[0].xTop, 0.0f);
        QCOMPARE(margins[0].yTop, 11.0f);
        QCOMPARE(margins[0].xBottom, 0.0f);
        QCOMPARE(margins[0].yBottom, 8.5f);
        QCOMPARE(margins[1].yTop, 0.0f);
        QCOMPARE(d.all<TMWMeasure>(1, commMeasure)[0].Measure, 2);
        const TMWPageNumber pn = d.all<TMWPageNumber>(1, commPageNumber)[0];
        // The pixel position is converted when it is recorded: 1025 / 96 = 10.677083 inches. The
        // same holds for the text, where 120 / 96 = 1.25 and 300 / 96 = 3.125.
        QCOMPARE(pn.yBottom, 1025.0f / 96.0f);
        QVERIFY(qAbs(pn.yBottom - 10.677083f) < 1e-6f);
        QCOMPARE(pn.sText, QStringLiteral("Page:%d"));
        QCOMPARE(pn.wAlign, quint16(1));
        QCOMPARE(pn.DoTotal, true);
        QCOMPARE(pn.fFont.name, po.GetFont().name);
        const TMWText t = d.all<TMWText>(1, commText)[0];
        QCOMPARE(t.xTop, 1.25f);
        QCOMPARE(t.yTop, 3.125f);
        QCOMPARE(d.all<TMWSetY>(1, commSetY)[0].yBottom, 3.125f);
        QCOMPARE(po.totalPageCount(), 2);

        // Quit completes the last page the same way, then shows the preview.
        QStringList lastPage;
        // The last page has to be read in here, while the preview is shown, because Quit closes
        // the document and its pages are gone when it returns.
        d.ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel& model) {
            lastPage = commandNames(obj.pages()->Get(2));
            QCOMPARE(model.totalPages, 2);
        };
        po.setTransparent(true);
        po.setPreview(true);
        po.Quit();
        // Page 2 had six commands before Quit, so mid(6) leaves those that completing the page
        // added. They are the same four as at the end of page 1.
        QCOMPARE(lastPage.mid(6), (QStringList {"commFont", "commFont", "commAutoPageFalse", "commAutoPageFalse"}));
        QCOMPARE(d.ui.previews.size(), std::size_t(1));
        QCOMPARE(d.ui.previews[0].shownCount, 1);
        QVERIFY(d.ui.previews[0].destroyed);
        // The printer has its own paper and orientation again.
        QCOMPARE(d.printer.settingsWritten, (QList<QPair<int, int>> {{1, 1}, {5, 2}}));
        QVERIFY(!po.pages());
        QCOMPARE(po.PrintingStatus(), false);
    }

    // SetHeaderInfo just stores the header; its text is written when a page is completed. With a
    // single page NewPage is not called, so Quit has to complete the page or the header would be
    // missing.
    void oneDocumentPageGetsItsHeaderFromQuit()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.SetHeaderInfo(1, 0.25f, QStringLiteral("Head"), 0, d.po.GetFont());
        QStringList texts;
        d.ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel&) {
            for (const TMWPrintCommand& c : obj.pages()->Get(1)->Items())
                if (auto t = c.get<TMWText>())
                    texts << t->sText;
        };
        d.po.setPreview(true);
        d.po.Quit();
        QCOMPARE(texts, QStringList {QStringLiteral("Head")});
    }

    // Records one text in each measure and expects inches in the store: 25.4 mm is 1.0 and 50.8 mm
    // is 2.0, while values given in inches are kept. The expected values are written as divisions
    // so that they round in float just as the conversion does.
    void conversionsOfRecordedValues()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetMeasure(mtPixels);
        po.WriteLine(100.9f, 200, QStringLiteral("x"));  // pixels truncate before they convert
        po.SetMeasure(mtMM);
        po.WriteLine(25.4f, 50.8f, QStringLiteral("y"));
        po.SetMeasure(mtInches);
        po.WriteLine(0.5f, 0.75f, QStringLiteral("z"));
        const auto texts = d.all<TMWText>(1, commText);
        QCOMPARE(texts[0].xTop, 100.0f / 96.0f);
        QCOMPARE(texts[0].yTop, 200.0f / 96.0f);
        QCOMPARE(texts[1].xTop, 1.0f);
        QCOMPARE(texts[1].yTop, 50.8f / 25.4f);
        QCOMPARE(texts[2].xTop, 0.5f);
        QCOMPARE(texts[2].yTop, 0.75f);
    }

    void specialPositionsPassUnchangedInEveryMeasure_data()
    {
        QTest::addColumn<int>("measure");
        QTest::newRow("inches") << int(mtInches);
        QTest::newRow("mm") << int(mtMM);
        QTest::newRow("pixels") << int(mtPixels);
    }
    // Negative positions are codes and must skip the conversion. In pixels a converted -1 would
    // become -1/96 and lose its meaning. An X code is recorded as it stands, but a Y code is
    // resolved: -2 gives the current line at 0, and -1 gives one line lower, 16 / 96 inch.
    void specialPositionsPassUnchangedInEveryMeasure()
    {
        QFETCH(int, measure);
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        // Puts the current line at the top margin, here 0, so that the Y values below can be
        // stated exactly. It comes before the change of measure.
        po.SetTopOfPage();
        po.setMeasurement(static_cast<MeasureType>(measure));
        po.WriteLine(-1, -2, QStringLiteral("a"));  // after the last text, on the current line
        po.WriteLine(-5, -1, QStringLiteral("b"));  // at the left margin, one line lower
        const auto texts = d.all<TMWText>(1, commText);
        QCOMPARE(texts[0].xTop, -1.0f);
        QCOMPARE(texts[0].yTop, 0.0f);
        QCOMPARE(texts[1].xTop, -5.0f);
        QCOMPARE(texts[1].yTop, in(16));
    }

    // The commSetY before a text carries the position already worked out. For the relative second
    // line it holds 2.0 plus one line, 2 + 16/96 inches, and not the -1 that was passed.
    void commSetYComesBeforeEveryText()
    {
        Doc d;
        QVERIFY(d.start());
        const int before = d.page(1)->Count();
        d.po.WriteLine(1, 2, QStringLiteral("a"));
        d.po.WriteLine(1, -1, QStringLiteral("b"));
        QCOMPARE(d.namesFrom(1, before + 1), (QStringList {"commSetY", "commText", "commSetY", "commText"}));
        QCOMPARE(d.all<TMWSetY>(1, commSetY)[1].yBottom, 2.0f + in(16));
        QVERIFY(d.screen.log().calls.isEmpty());  // text is never drawn while recording
    }

    // The end of the text is its start plus its width: 1 inch is 96 pixels and "abc" is 3 × 10
    // pixels wide, which gives 126 pixels. WriteLine with X = -1 continues from this value, so it
    // has to stay correct after rotated text and after a new line.
    void lastXIsTheEndOfTheLastText()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.WriteLine(1, 1, QStringLiteral("abc"));
        QCOMPARE(d.po.lastXPosition(), in(96 + 30));
        d.po.SetFontAngle(90);
        d.po.WriteLine(3, 1, QStringLiteral("rotated"));
        QCOMPARE(d.po.lastXPosition(), in(96 + 30));  // rotated text leaves it
        QCOMPARE(d.po.GetFontAngle(), 0);             // the angle lives only inside WriteLine
        d.po.SetFontAngle(0);
        d.po.NextLine();
        QCOMPARE(d.po.lastXPosition(), 0.0f);  // the left margin
    }

    // Automatic paging is on and the detail area ends at 2 inches, yet a line at 20 inches, beyond
    // the 11 inches of the page, is accepted as given. A page break comes from moving on by lines,
    // not from an absolute position.
    void explicitYIsKeptUnclampedAndNeverPages()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.setAutomaticPaging(true);
        d.po.SetDetailTopBottom(1, 2);
        d.po.WriteLine(1, 20, QStringLiteral("far below"));
        QCOMPARE(d.po.lastYPosition(), 20.0f);
        QCOMPARE(d.po.pages()->Count(), 1);
    }

    // The four margins are positions measured from the top and left edges: a right margin of 8
    // inches is 8 × 96 = 768 pixels from the left. The pairs are checked separately, so a bad left
    // and right leave top and bottom alone. The limits differ: left plus right may equal 8.5, but
    // top plus bottom must stay below 11.
    void marginRules_data()
    {
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("right");
        QTest::addColumn<QList<int>>("expected");  // top, bottom, left, right in pixels
        QTest::newRow("zeros give the printable area") << 0.f << 0.f << 0.f << 0.f << QList<int> {0, 1056, 0, 816};
        QTest::newRow("plain") << 1.f << 9.5f << 0.5f << 8.f << QList<int> {96, 912, 48, 768};
        QTest::newRow("left 5 + right 4 > 8.5: reset") << 1.f << 9.5f << 5.f << 4.f << QList<int> {96, 912, 0, 816};
        QTest::newRow("left 4 + right 4.5 = 8.5: kept") << 1.f << 9.5f << 4.f << 4.5f << QList<int> {96, 912, 384, 432};
        QTest::newRow("top 6 + bottom 5 >= 11: reset") << 6.f << 5.f << 1.f << 7.f << QList<int> {0, 1056, 96, 672};
        QTest::newRow("top 1 + bottom 10 = 11: reset") << 1.f << 10.f << 1.f << 7.f << QList<int> {0, 1056, 96, 672};
        // Just the sum is tested, so 6 + 4.99 = 10.99 is kept although the top at 576 pixels lies
        // below the bottom at 479. The 479 is 4.99 × 96 = 479.04 cut to a whole pixel.
        QTest::newRow("top 6 + bottom 4.99: kept") << 6.f << 4.99f << 1.f << 7.f << QList<int> {576, 479, 96, 672};
        QTest::newRow("negatives give the edges") << -1.f << -1.f << -1.f << -1.f << QList<int> {0, 1056, 0, 816};
    }
    void marginRules()
    {
        QFETCH(float, top);
        QFETCH(float, bottom);
        QFETCH(float, left);
        QFETCH(float, right);
        QFETCH(QList<int>, expected);
        Doc d;
        QVERIFY(d.start());
        d.po.SetMargins(top, bottom, left, right);
        QCOMPARE((QList<int> {d.po.topMargin(), d.po.bottomMargin(), d.po.leftMargin(), d.po.rightMargin()}), expected);
        // Recorded as given, before the rules.
        const TMWMargins m = d.all<TMWMargins>(1, commMargins).last();
        QCOMPARE(m.xTop, top);
        QCOMPARE(m.yTop, bottom);
    }

    void getMarginsAfterZerosOnThePreview()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.SetMeasure(mtPixels);
        d.po.SetMargins(0, 0, 0, 0);
        // The starting value -1 is not a possible result here, so an argument that GetMargins left
        // untouched would show.
        float t = -1, b = -1, l = -1, r = -1;
        d.po.GetMargins(t, b, l, r);  // inches whatever the measure
        QCOMPARE(t, 0.0f);
        QCOMPARE(b, 11.0f);
        QCOMPARE(l, 0.0f);
        QCOMPARE(r, 8.5f);
    }

    // Orientation and paper are set before Start, which writes them to the printer and sizes the
    // preview page from them. Legal is 8.5 by 14 inches; turned it is 14 × 96 = 1344 pixels wide
    // and 8.5 × 96 = 816 high.
    void landscapeSwapsThePreviewPage()
    {
        Doc d;
        d.po.setOrientation(PageOrientation::Landscape);
        d.po.setPaperSize(PAPER_LEGAL);
        QVERIFY(d.start());
        QCOMPARE(d.po.totalPageWidthPixels(), 1344);
        QCOMPARE(d.po.totalPageHeightPixels(), 816);
        QCOMPARE(d.po.previewModel()->page.image().size(), QSize(1344, 816));
        QCOMPARE(d.printer.settingsWritten.first(), qMakePair(5, 2));
    }

    // Follows the paper size in both directions: Start and SetPrinterSpecs turn it into the
    // printer's code, and GetPrinterSpecs turns the code back. Setting d.printer.code by hand
    // stands for a change made at the printer.
    void paperCodes()
    {
        Doc d;
        d.po.setPaperSize(PAPER_ENV_C3);
        QVERIFY(d.start());
        QCOMPARE(d.printer.settingsWritten.first().first, 29);
        d.printer.code = 28;
        d.po.GetPrinterSpecs();
        QCOMPARE(d.po.PaperSize(), PAPER_ENV_C5);
        d.printer.code = 256;  // a custom size: the previous paper size stays
        d.po.GetPrinterSpecs();
        QCOMPARE(d.po.PaperSize(), PAPER_ENV_C5);
        d.printer.orientation = 2;
        d.po.GetPrinterSpecs();
        QCOMPARE(d.po.Orientation(), PageOrientation::Landscape);
        d.po.setPaperSize(TBA2);
        d.po.SetPrinterSpecs();
        QCOMPARE(d.printer.code, 24);
        // Ends the first document before another print object with its own fake printer is started
        // below.
        d.po.Abort();

        Doc tba;
        tba.po.setPaperSize(TBA3);
        QVERIFY(tba.start());
        QCOMPARE(tba.po.totalPageWidthPixels(), 0);  // a 0 by 0 page
        QCOMPARE(tba.po.totalPageHeightPixels(), 0);
    }

    // Works with lines of 3 × 8 = 24 pixels, so the numbers come out even: 0.25 inch is 6.35 mm,
    // three lines are 72 pixels and a page of 1056 pixels holds 1056 / 24 = 44 lines. A negative
    // count of lines gives 0 pixels.
    void detailAreaAndLineArithmetic()
    {
        Doc d;
        d.screen.log().lineFactor = 3;  // 24 px = a quarter inch
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        QCOMPARE(po.GetLineHeightPixels(), 24);
        QCOMPARE(po.GetLineHeightInches(), 0.25f);
        QCOMPARE(po.GetLineHeightMM(), 6.35f);
        QCOMPARE(po.LinesToPixels(3), 72);
        QCOMPARE(po.LinesToPixels(-3), 0);
        QCOMPARE(po.GetLinesPerPage(), 44);
        po.SetMeasure(mtPixels);
        po.SetDetailTopBottom(96, 192);  // both vertical
        QCOMPARE(po.GetDetailTop(), 1.0f);
        QCOMPARE(po.GetDetailBottom(), 2.0f);
        // The position is set to 1.0 - 0.25, so that moving on by one line from here lands exactly
        // on the detail top. SetTopOfPage below moves it to the top itself.
        QCOMPARE(po.lastYPosition(), 0.75f);  // one line above the top
        QCOMPARE(po.GetLinesInDetailArea(), 4);
        po.SetTopOfPage();
        // From the top at 1.0 to the bottom at 2.0 there is room for (2.0 - 1.0) / 0.25 = 4 lines.
        // Below the bottom the result is 0 and not a negative number; 300 pixels are 3.125 inches.
        QCOMPARE(po.GetLinesLeft(), 4);
        po.SetYPosition(300);  // below the detail bottom
        QCOMPARE(po.GetLinesLeft(), 0);
        const TMWDetail detail = d.all<TMWDetail>(1, commDetailArea)[0];
        QCOMPARE(detail.xTop, 1.0f);
        QCOMPARE(detail.xBottom, 2.0f);
        // The position is kept in inches and converted to the current measure when it is read, so
        // the same place reads 300 in pixels and 79.375 in millimetres.
        QCOMPARE(po.GetYPosition(), 300.0f);
        po.setMeasurement(mtMM);
        QCOMPARE(po.GetYPosition(), 300.0f / 96.0f * 25.4f);
    }

    void automaticPagingWithNextLineAndWriteLine()
    {
        Doc d;
        d.screen.log().lineFactor = 3;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.setAutomaticPaging(true);
        po.SetDetailTopBottom(1, 2);
        po.SetTopOfPage();
        QList<float> ys;
        // SetTopOfPage leaves the position at 1.0, so the lines go to 1.25, 1.5, 1.75 and 2.0. The
        // fourth ends exactly on the detail bottom and is still accepted; the next would be at
        // 2.25.
        for (int i = 0; i < 5; ++i) {
            po.WriteLine(1, -1, QStringLiteral("line"));
            ys << po.lastYPosition();
        }
        // The fifth line would not fit: a new page, and the text lands one line below its top.
        QCOMPARE(ys, (QList<float> {1.25f, 1.5f, 1.75f, 2.0f, 1.25f}));
        QCOMPARE(po.pages()->Count(), 2);
        QCOMPARE(d.all<TMWText>(2, commText)[0].yTop, 1.25f);
    }

    // A break ends the whole call: the lines still to be moved are dropped instead of being
    // carried over to the new page. The position is therefore 1.0, the detail top, and not two
    // lines below it. The break also comes one line earlier than with WriteLine, which still put a
    // text at 2.0.
    void newLinesStopsAtAPageBreak()
    {
        Doc d;
        d.screen.log().lineFactor = 3;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.setAutomaticPaging(true);
        po.SetDetailTopBottom(1, 2);
        po.SetTopOfPage();
        po.NextLine();  // 1.25
        const int before = d.page(1)->Count();
        po.NewLines(5);  // 1.5, 1.75, then the third would leave no room for the next: new page
        QCOMPARE(po.pages()->Count(), 2);
        QCOMPARE(po.lastYPosition(), 1.0f);
        // The commands recorded before NewLines are skipped, because the NextLine above it
        // recorded a commNewLine as well.
        QCOMPARE(d.names(1).mid(before).count(QStringLiteral("commNewLine")), 2);  // the breaking one records none
        QCOMPARE(d.names(2).count(QStringLiteral("commNewLine")), 0);
    }

    // Makes 40 moves of a quarter inch, 10 inches in all, in a detail area that is 1 inch high.
    // Without automatic paging the detail bottom must not cause a page break.
    void noPagingWithAutomaticPagingOff()
    {
        Doc d;
        d.screen.log().lineFactor = 3;
        QVERIFY(d.start());
        d.po.SetDetailTopBottom(1, 2);
        d.po.SetTopOfPage();
        for (int i = 0; i < 20; ++i) {
            d.po.WriteLine(1, -1, QStringLiteral("x"));
            d.po.NextLine();
        }
        QCOMPARE(d.po.pages()->Count(), 1);
    }

    // Mend: a header written with automatic paging on no longer recurses.
    void headerWithAutomaticPagingTerminates()
    {
        Doc d;
        d.screen.log().lineFactor = 3;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.setAutomaticPaging(true);
        // The header's Y of -1 asks for the next line, and such a move can cause a page break when
        // paging is on. Since a break completes the page and writes the header again, paging has
        // to be off while a page is completed, and on again afterwards.
        po.SetHeaderInfo(1, -1, QStringLiteral("Header on the next line"), 0, po.GetFont());
        po.CreateColumn(1, 1, 2);
        po.SetColumnHeader(1, -2, QStringLiteral("Col"), QStringLiteral("L"), QStringLiteral("Arial"), 8, {});
        po.SetColumnHeader(2, -2, QStringLiteral("Right"), QStringLiteral("R"), QStringLiteral("Arial"), 8, {});
        // Column 2 is created after its heading was set. The heading is still written, because
        // both are read together when the page is completed.
        po.CreateColumn(2, 3, 2);
        for (int i = 0; i < 3; ++i)
            po.NewPage();
        QCOMPARE(po.pages()->Count(), 4);
        QCOMPARE(po.AutomaticPaging(), true);
        QStringList texts;
        for (const TMWText& t : d.all<TMWText>(1, commText))
            texts << t.sText;
        // The heading "Right" is not among the texts: a right-aligned heading is recorded as
        // commColRight, which the next check counts.
        QCOMPARE(texts, (QStringList {QStringLiteral("Header on the next line"), QStringLiteral("Col")}));
        QCOMPARE(d.all<TMWColRight>(1, commColRight).size(), 1);
    }

    // The stack keeps ten fonts but counts further saves, so that pairs of save and restore still
    // match. The eleventh save, made with "Font 9" current, is counted and not stored; the first
    // restore takes back that count, and the tenth after it brings back "First", 9 points, bold.
    void fontStackAcrossTen()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetFontInformation(QStringLiteral("First"), 9, FontStyle::Bold);
        for (int i = 0; i < 11; ++i) {
            po.SaveCurrentFont();
            po.SetFontName(QStringLiteral("Font %1").arg(i));
        }
        QCOMPARE(po.fontStackDepth(), 11);
        const int before = d.page(1)->Count();
        for (int i = 0; i < 11; ++i)
            po.RestoreCurrentFont();
        QCOMPARE(po.fontStackDepth(), 0);
        QCOMPARE(po.GetFontName(), QStringLiteral("First"));
        QCOMPARE(po.GetFontSize(), 9);
        QCOMPARE(po.GetFontStyle(), FontStyles(FontStyle::Bold));
        QCOMPARE(d.names(1).mid(before).count(QStringLiteral("commFont")), 10);  // the eleventh was only counted
        // One restore more than there were saves must leave the depth at 0. A negative depth would
        // make the next save and restore miss each other.
        po.RestoreCurrentFont();  // at 0 nothing happens
        QCOMPARE(po.fontStackDepth(), 0);
    }

    // Works like the font stack, with ten places and a count that goes on. The positions 0 to 10
    // are saved, the 10 is only counted, so the first restore leaves the 50 set by hand and the
    // second gives 9.
    void yStack()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        for (int i = 0; i < 11; ++i) {
            po.SetYPosition(static_cast<float>(i));
            po.SaveCurrentY();
        }
        QCOMPARE(po.yStackDepth(), 11);
        po.SetYPosition(50);
        po.RestoreCurrentY();  // the eleventh: only the count
        QCOMPARE(po.lastYPosition(), 50.0f);
        po.RestoreCurrentY();
        QCOMPARE(po.lastYPosition(), 9.0f);
        for (int i = 0; i < 9; ++i)
            po.RestoreCurrentY();
        QCOMPARE(po.lastYPosition(), 0.0f);
        QCOMPARE(po.yStackDepth(), 0);
        po.RestoreCurrentY();
        QCOMPARE(po.yStackDepth(), 0);
        QCOMPARE(d.names(1).count(QStringLiteral("commSaveY")), 11);
        // A restore is recorded even when the stack is empty: eleven that match a save and one
        // more make 12.
        QCOMPARE(d.names(1).count(QStringLiteral("commRestoreY")), 12);
    }

    void tabIsSuspendedByTheCentredVariants()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        // This is the first of the three commTab records. The centred line sets the tab to 0 for
        // itself and puts the old value back, so the list checked below reads 1, 0, 1.
        po.SetTab(1);
        const int before = d.page(1)->Count();
        po.WriteLineCenter(2, QStringLiteral("abc"));
        QCOMPARE(d.namesFrom(1, before + 1), (QStringList {"commTab", "commSetY", "commText", "commTab"}));
        const auto tabs = d.all<TMWTab>(1, commTab);
        QCOMPARE(tabs[1].sTab, 0.0f);
        QCOMPARE(tabs[2].sTab, 1.0f);
        // The surface is 816 pixels wide and "abc" takes 30, so the text starts at (816 - 30) / 2
        // = 393 pixels. With the tab still active it would stand one inch off the centre.
        QCOMPARE(d.all<TMWText>(1, commText)[0].xTop, in((816 - 30) / 2));  // centred without the tab
        QCOMPARE(po.GetTab(), 1.0f);
        po.setMeasurement(mtPixels);
        QCOMPARE(po.GetTab(), 96.0f);
    }

    void alignmentVariantsWhileRecording()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        // The margins decide the results of WriteLineAlign below: alignment 0 starts at the left
        // one, 3 measures back from the right one, and 4 adds the indent to the left one, 1.0 +
        // 0.5 = 1.5.
        po.SetMargins(0, 0, 1, 7.5f);  // left 96, right 720
        po.WriteLineCenterToX(4, 1, QStringLiteral("abcde"));  // Round(384) - 50 div 2
        po.WriteLineRightToX(4, 1, QStringLiteral("abcde"));   // 384 - 50
        po.WriteLineDecimal(2, 1, QStringLiteral("12.50"));    // "." at 2 in: 2 - width of "12"
        po.WriteLineDecimal(2, 1, QStringLiteral("1250"));     // no ".": at 2 in
        po.WriteLineAlign(1, QStringLiteral("left"), 0);
        po.WriteLineAlign(1, QStringLiteral("3.14"), 3);       // ".14W" ends at the right margin
        po.SetIndent(0.5f);
        po.WriteLineAlign(1, QStringLiteral("indented"), 4);
        po.WriteLineAlign(1, QStringLiteral("nothing"), 7);
        QList<float> xs;
        for (const TMWText& t : d.all<TMWText>(1, commText))
            xs << t.xTop;
        // Seven positions for eight calls, since the unknown alignment 7 records nothing. For
        // "3.14" the part ".14W" is 40 pixels wide, which puts the point at 720 - 40 = 680, and
        // the "3" before it takes 10 more, so the text starts at 670.
        QCOMPARE(xs, (QList<float> {in(359), in(334), 2.0f - in(20), 2.0f, 1.0f, in(720 - 40) - in(10), 1.5f}));
        QCOMPARE(d.all<TMWIndent>(1, commIndent)[0].sIndent, 0.5f);
    }

    // The line is recorded as a commWriteRight with its Y and not as a text with a computed X. The
    // relative position -1 adds the commNewLine, and the two commTab records switch the tab off
    // for this line and back on.
    void writeLineRightRecordsItsOwnCommand()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetTopOfPage();
        const float y = po.lastYPosition();
        const int before = d.page(1)->Count();
        po.WriteLineRight(-1, QStringLiteral("right"));
        QCOMPARE(d.namesFrom(1, before + 1),
                 (QStringList {"commTab", "commNewLine", "commWriteRight", "commTab"}));
        QCOMPARE(d.all<TMWWriteRight>(1, commWriteRight)[0].yTop, y + in(16));
        po.SetMeasure(mtPixels);
        // An absolute position is converted, 480 / 96 = 5.0 inches, but the current line stays
        // where the first call left it.
        po.WriteLineRight(480, QStringLiteral("r2"));
        QCOMPARE(d.all<TMWWriteRight>(1, commWriteRight)[1].yTop, 5.0f);
        QCOMPARE(po.lastYPosition(), y + in(16));  // it does not move Y
    }

    // Name, size and style each record the complete font, so a record can be applied without the
    // ones before it. That is why the first one already carries the red colour and still the old
    // size 8. The colour setter has its own command, commFColor, and adds no commFont.
    void fontSettersRecordACompleteFont()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetFontColor(Colors::Red);
        po.SetFontName(QStringLiteral("Courier New"));
        po.SetFontSize(12);
        po.SetFontStyle(FontStyle::Italic);
        const auto fonts = d.all<TMWFont>(1, commFont);
        QCOMPARE(fonts.size(), 3);
        QCOMPARE(fonts[0].fFont.name, QStringLiteral("Courier New"));
        QCOMPARE(fonts[0].fFont.size, 8);
        QCOMPARE(fonts[0].fFont.color, Colors::Red);
        QCOMPARE(fonts[2].fFont.size, 12);
        QCOMPARE(fonts[2].fFont.style, FontStyles(FontStyle::Italic));
        QCOMPARE(d.all<TMWFColor>(1, commFColor)[0].iColor, Colors::Red);
        QCOMPARE(po.GetFont().name, QStringLiteral("Courier New"));
        po.GetFont().size = 20;  // the canvas's own font, not a copy
        QCOMPARE(po.GetFontSize(), 20);
    }

    // DrawBox: brush colour, four lines, brush colour.
    void drawBoxRecordsSixCommands()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetPenColor(Colors::Blue);
        po.SetBrushColor(Colors::Yellow);
        const int before = d.page(1)->Count();
        // The brush takes the pen's colour while the lines are drawn and gets its own back at the
        // end. The record at index 0 is the yellow set above, so the two made by DrawBox are at 1
        // and 2.
        po.DrawBox(1, 2, 3, 4, 2);
        QCOMPARE(d.namesFrom(1, before + 1), (QStringList {"commBColor", "commLine", "commLine", "commLine",
                                                           "commLine", "commBColor"}));
        const auto brushes = d.all<TMWBColor>(1, commBColor);
        QCOMPARE(brushes[1].iColor, Colors::Blue);
        QCOMPARE(brushes[2].iColor, Colors::Yellow);
        const auto lines = d.all<TMWLine>(1, commLine);
        auto asList = [](const TMWLine& l) { return QList<float> {l.xTop, l.yTop, l.xBottom, l.yBottom}; };
        QCOMPARE(asList(lines[0]), (QList<float> {1, 2, 3, 2}));  // top, left to right
        QCOMPARE(asList(lines[1]), (QList<float> {3, 2, 3, 4}));  // right, downward
        QCOMPARE(asList(lines[2]), (QList<float> {3, 4, 1, 4}));  // bottom, right to left
        QCOMPARE(asList(lines[3]), (QList<float> {1, 4, 1, 2}));  // left, upward
        QCOMPARE(lines[0].lWidth, quint16(2));
        QCOMPARE(po.GetBrushColor(), Colors::Yellow);
        // Lines are drawn on the recording surface too.
        QCOMPARE(d.screen.log().log(QStringLiteral("lineTo")).size(), 4);
    }

    void drawBoxShadedFillsInPixelsAndRestoresTheBrush()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetBrushColor(Colors::Green);
        const int before = d.page(1)->Count();
        // The shade colour serves the fill alone: the lines are drawn with the black pen, and the
        // brush is green again afterwards.
        po.DrawBoxShaded(1, 1, 2, 1.5f, 1, Colors::White);
        QCOMPARE(d.namesFrom(1, before + 1), (QStringList {"commBColor", "commFillRect", "commBColor", "commLine",
                                                           "commLine", "commLine", "commLine", "commBColor"}));
        const TMWFillRect fill = d.all<TMWFillRect>(1, commFillRect)[0];
        // The fill is kept in surface pixels, 1 inch being 96 and 1.5 inches 144, whereas the
        // lines of a box are recorded in inches. Code that reads the store has to treat the two
        // differently.
        QCOMPARE(fill.Point1, (TMWPoint {96, 96}));
        QCOMPARE(fill.Point2, (TMWPoint {192, 144}));
        QCOMPARE(po.GetBrushColor(), Colors::Green);
        const DeviceCall call = d.screen.log().of(QStringLiteral("fillRect"))[0];
        QCOMPARE(call.brush.color, Colors::White);
        QCOMPARE(d.screen.log().of(QStringLiteral("lineTo"))[0].pen.color, Colors::Black);
    }

    // DrawIt records six lines, the last of them 2 wide, and uses silver as its first brush
    // colour. ShadeNotWorked adds four lines, which makes 10 on the page.
    void drawItAndShadeNotWorked()
    {
        Doc d;
        QVERIFY(d.start());
        const int before = d.page(1)->Count();
        d.po.DrawIt(1, 1, 2, 2);
        QCOMPARE(d.namesFrom(1, before + 1).count(QStringLiteral("commLine")), 6);
        QCOMPARE(d.all<TMWBColor>(1, commBColor)[0].iColor, Colors::Silver);
        QCOMPARE(d.all<TMWLine>(1, commLine)[5].lWidth, quint16(2));
        d.po.ShadeNotWorked();
        QCOMPARE(d.all<TMWLine>(1, commLine).size(), 10);
    }

    void lineWidthsWhileRecording()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetPenWidth(3);
        QCOMPARE(po.GetPenWidth(), 3);
        po.SetLineWidth(40);  // scaled to the selected printer: Trunc(40 × 816 / 4800)
        // 40 × 816 / 4800 is 6.8, cut to 6. The scaled value is what the pen holds now.
        QCOMPARE(po.GetLineWidth(), 6);
        po.DrawLine(0, 0, 1, 1, 4);
        QCOMPARE(d.screen.log().of(QStringLiteral("lineTo"))[0].pen.width, 0);  // the thinnest line on the preview
        QCOMPARE(po.GetPenWidth(), 6);                                          // put back
        const auto widths = d.all<TMWLineWidth>(1, commLineWidth);
        QCOMPARE(widths[0].lWidth, quint16(3));
        // The record keeps the 40 as it was given and not the scaled 6, so the width is not scaled
        // twice when the page is drawn from the store.
        QCOMPARE(widths[1].lWidth, quint16(40));
    }

    // Shapes are stored as pixels of the surface, unlike texts and lines, which are stored in
    // inches. One inch and 25.4 mm both become 96.
    void shapesRecordSurfacePixels()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.Ellipse(1, 1, 2, 1.5f);  // inches
        po.SetMeasure(mtPixels);
        po.Ellipse(100.5f, 100, 200, 150);  // pixels unchanged
        po.SetMeasure(mtMM);
        po.FrameRect(25.4f, 25.4f, 50.8f, 50.8f);
        const auto ellipses = d.all<TMWEllipse>(1, commEllipse);
        QCOMPARE(ellipses[0].Point1, (TMWPoint {96, 96}));
        QCOMPARE(ellipses[0].Point2, (TMWPoint {192, 144}));
        // The half pixel is kept in the record; the drawing call on the surface gets whole
        // numbers, so the log shows 100.
        QCOMPARE(ellipses[1].Point1, (TMWPoint {100.5f, 100}));
        const TMWFrameRect frame = d.all<TMWFrameRect>(1, commFrameRect)[0];
        QCOMPARE(frame.Point2, (TMWPoint {192, 192}));
        QCOMPARE(d.screen.log().log(QStringLiteral("ellipse")),
                 (QStringList {"ellipse(96,96,192,144)", "ellipse(100,100,200,150)"}));
    }

    void polylineCutsAndPairs()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.SetMeasure(mtPixels);
        // The values are read as pairs of x and y, so a value left over has no partner and is
        // dropped. For the same reason 101 values give 100, and Num counts these values and not
        // the 50 points.
        po.PolyLine({10, 20, 30, 40, 50});  // the fifth value is unused
        QCOMPARE(d.screen.log().log(QStringLiteral("polyline")), QStringList {"polyline(10,20,30,40)"});
        std::vector<float> many;
        for (int i = 0; i < 101; ++i)
            many.push_back(static_cast<float>(i));
        po.Polygon(many);
        QCOMPARE(d.all<TMWPolygon>(1, commPolygon)[0].Num, 100);
        QCOMPARE(d.screen.log().of(QStringLiteral("polygon"))[0].args.size(), 100);
        po.PolyLine({});
        po.PolyLine({5});
        // Index 2 is the third call, the one with a single value. A list without one whole point
        // still reaches the surface, as a call with no coordinates.
        QCOMPARE(d.screen.log().of(QStringLiteral("polyline"))[2].args.size(), 0);
    }

    void picturesAreRecordedNotDrawn()
    {
        Doc d;
        QVERIFY(d.start());
        Picture pic = Picture::bitmap(QImage(20, 10, QImage::Format_RGB32));
        d.po.SetMeasure(mtPixels);
        d.po.PrintGraphic(96, 48, 192, 96, pic);
        const TMWGraphic g = d.all<TMWGraphic>(1, commGraphic)[0];
        // A picture's place and size are stored in inches like those of a text: 96 / 96 = 1.0 and
        // 48 / 96 = 0.5. The shapes above keep pixels.
        QCOMPARE(g.xTop, 1.0f);
        QCOMPARE(g.yTop, 0.5f);
        QCOMPARE(g.xHeight, 2.0f);  // the width
        QCOMPARE(g.yWidth, 1.0f);   // the height
        QVERIFY(d.screen.log().calls.isEmpty());
    }

    void headerAndFooterLines()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        // One character more than a header line holds, so the cut to 240 is seen at its limit.
        const QString longText(241, QLatin1Char('x'));
        po.SetHeaderInfo(1, 0.25f, longText, 0, po.GetFont());
        po.SetHeaderInfo(0, 0.5f, QStringLiteral("line 0"), 0, po.GetFont());
        po.SetHeaderInfo(11, 0.5f, QStringLiteral("line 11"), 0, po.GetFont());
        QString emoji;
        // This character takes two UTF-16 units. Cutting at 240 units would leave 120 characters,
        // and cutting text of this kind at an odd place would split one in half; 240 whole
        // characters are 480 units.
        for (int i = 0; i < 241; ++i)
            emoji += QString::fromUcs4(U"\U0001F600", 1);
        po.SetFooterInfo(10, 10.5f, emoji, 2, po.GetFont());
        const auto headers = d.all<TMWHeaderInf>(1, commHeaderInf);
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers[0].sText.size(), 240);
        const auto footers = d.all<TMWFooterInf>(1, commFooterInf);
        QCOMPARE(footers[0].sText.toUcs4().size(), 240);  // cut by code points, Unicode kept
        QCOMPARE(footers[0].sText.size(), 480);
        po.NewPage();
        QStringList texts;
        for (const TMWText& t : d.all<TMWText>(1, commText))
            texts << t.sText;
        // Completing the page writes one text for the header line and one for the footer line; the
        // two lines with bad numbers leave nothing behind.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], longText.left(240));
    }

    void headerPositionsAreReadInTheUnitOfCompletion()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        // The dimensions are stored as plain numbers, without a conversion. They get their unit
        // when the page is completed, from the measure that is set at that moment.
        po.SetHeaderDimensions(1, 0.5f, 7, 1, false, 1, 0);
        po.SetHeaderInfo(1, 0.75f, QStringLiteral("abcd"), 1, po.GetFont());  // centred in the box
        po.SetHeaderInfo(2, 0.75f, QStringLiteral("ab"), 2, po.GetFont());    // right-aligned
        po.NewPage();
        auto texts = d.all<TMWText>(1, commText);
        // The middle of the box is 1 + (7 - 1) / 2 = 4 inches, less half the width of "abcd", 20
        // pixels. The right-aligned "ab" starts its whole width, also 20 pixels, left of the edge
        // at 7 inches.
        QCOMPARE(texts[0].xTop, 1.0f + 3.0f - in(20));
        QCOMPARE(texts[1].xTop, 7.0f - in(20));
        // The same settings completed in pixels are read as pixels.
        po.SetMeasure(mtPixels);
        po.NewPage();
        texts = d.all<TMWText>(2, commText);
        // Trunc(1 + 6/2) - 40/2 = -16 pixels: a negative X, kept as given (the left margin).
        QCOMPARE(texts[0].xTop, -16.0f);
        const TMWHeaderDim dim = d.all<TMWHeaderDim>(1, commHeaderDim)[0];
        QCOMPARE(dim.xBottom, 7.0f);
    }

    void headerBoxes()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        // The fill colour 0 leaves the box unfilled as well, so page 1 has the four lines of the
        // header box and the four of the footer box and no fill.
        po.SetHeaderDimensions(1, 1, 2, 2, true, 1, 0);
        po.SetFooterDimensions(1, 9, 2, 10, true, 1, Colors::InfoBackground);  // a system colour: unfilled
        po.NewPage();
        QCOMPARE(d.names(1).count(QStringLiteral("commFillRect")), 0);
        QCOMPARE(d.names(1).count(QStringLiteral("commLine")), 8);
        po.SetHeaderDimensions(1, 1, 2, 2, true, 1, Colors::Silver);
        po.NewPage();
        // The footer box set for page 1 still applies to page 2 and stays unfilled, so the one
        // fill belongs to the header in silver.
        QCOMPARE(d.names(2).count(QStringLiteral("commFillRect")), 1);
    }

    void pageNumbers()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        po.setPrintPageNumbers(true);
        po.SetPageNumberInfo(10.5f, QStringLiteral("Page:%d"), 0, true, po.GetFont());
        po.NewPage();
        po.NewPage();
        QVERIFY(d.names(2).contains(QStringLiteral("commWritePage")));
        const auto texts = d.all<TMWText>(2, commText);
        // The total is the number of pages at the moment page 2 was completed, before the third
        // was added, which is why it reads 2 although the document now has 3.
        QCOMPARE(texts.last().sText, QStringLiteral("Page:1 of 2"));  // the recording reads page 1
        QCOMPARE(po.GetPageNumber(), 1);

        // Setting the format and position alone must not print numbers; without
        // setPrintPageNumbers the completed page has no commWritePage.
        Doc off;
        QVERIFY(off.start());
        off.po.SetPageNumberInfo(10.5f, QStringLiteral("Page:%d"), 0, true, off.po.GetFont());
        off.po.NewPage();
        QVERIFY(!off.names(1).contains(QStringLiteral("commWritePage")));
    }

    void pageNumberFormatIsNeverPrintf()
    {
        Doc d;
        QVERIFY(d.start());
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Error in page number formatting."));
        d.po.setPrintPageNumbers(true);
        // Handed to printf, these conversions would ask for arguments that are not there. The
        // format must be refused with the message, the number left out and the page still turned.
        d.po.SetPageNumberInfo(10.5f, QStringLiteral("Page:%s%n"), 0, true, d.po.GetFont());
        d.po.NewPage();
        VERIFY_DIALOGS(dialogs);
        QVERIFY(!d.names(1).contains(QStringLiteral("commWritePage")));
        QCOMPARE(d.po.pages()->Count(), 2);
    }

    void columns()
    {
        Doc d;
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        ScriptedDialogs dialogs;
        // One message is expected for each of the two numbers just outside the range, 0 and 26,
        // and neither call may record a column.
        dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Column value must be between 1 and 25."));
        dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Column value must be between 1 and 25."));
        po.CreateColumn(0, 1, 1);
        po.CreateColumn(26, 1, 1);
        VERIFY_DIALOGS(dialogs);
        QVERIFY(!d.names(1).contains(QStringLiteral("commColumn")));
        po.SetMeasure(mtPixels);
        po.CreateColumn(3, 96, 192);
        const TMWColumn c = d.all<TMWColumn>(1, commColumn)[0];
        QCOMPARE(c.Numb, quint16(3));
        QCOMPARE(c.sPosition, 1.0f);
        QCOMPARE(c.sLength, 2.0f);
        // The column starts at 96 and is 192 wide, so its right edge is 288. The values come back
        // in the current measure, here pixels, although the record holds 1.0 and 2.0 inches.
        QCOMPARE(po.GetColumnLeft(3), 96.0f);
        QCOMPARE(po.GetColumnRight(3), 288.0f);
        QCOMPARE(po.GetColumnWidth(3), 192.0f);
        // Reading a column that does not exist gives 0, and writing to one records no text.
        QCOMPARE(po.GetColumnLeft(0), 0.0f);
        QCOMPARE(po.GetColumnLeft(26), 0.0f);
        po.WriteLineColumn(26, 1, QStringLiteral("ignored"));
        po.WriteLineColumn(0, 1, QStringLiteral("ignored"));
        QCOMPARE(d.all<TMWText>(1, commText).size(), 0);
        po.WriteLineColumn(3, 96, QStringLiteral("in col"));
        QCOMPARE(d.all<TMWText>(1, commText)[0].xTop, 1.0f);  // 0.02 in the current measure: Trunc(96.02)
        po.WriteLineColumnRight(3, 96, QStringLiteral("r"));
        QCOMPARE(d.all<TMWColRight>(1, commColRight)[0].yTop, 1.0f);
        // The width of a line in characters is 816 / 10 = 81.6, cut to 81.
        QCOMPARE(po.GetColumnsPerLine(), 81);
    }

    // Start has to fail before it changes anything, so there is nothing to undo: no settings are
    // written to the printer, no preview is made, and PrintDone does not come for a document that
    // was not opened.
    void noPrintersInstalled()
    {
        FakePrinterBackend printer(QStringList {});
        FakePrintUi ui;
        PrintEnvironmentScope env(&printer, &ui);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("There are no printers installed."));
        TMWPrintObject po;
        int done = 0;
        po.PrintDone = [&](TMWPrintObject&) { ++done; };
        QVERIFY(!po.Start());
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(po.PrintingStatus(), false);
        QVERIFY(!po.pages());
        // Later calls do nothing; Quit restores nothing it did not save.
        po.WriteLine(1, 1, QStringLiteral("x"));
        po.NewPage();
        po.Quit();
        po.Abort();
        QCOMPARE(done, 0);
        QVERIFY(printer.settingsWritten.isEmpty());
        QVERIFY(ui.previews.empty());
    }

    // Quit and Abort both end the document, and the first of them does the work. A caller may
    // therefore call Abort after an error and still run its usual Quit, without a second PrintDone
    // or a second write to the printer.
    void endingADocumentIsIdempotent()
    {
        Doc d;
        int done = 0;
        d.po.PrintDone = [&](TMWPrintObject&) { ++done; };
        QVERIFY(d.start());
        d.po.Abort();
        QCOMPARE(done, 1);
        QVERIFY(!d.po.pages());
        d.po.Quit();
        d.po.Abort();
        QCOMPARE(done, 1);
        QCOMPARE(d.printer.settingsWritten.size(), 2);  // written at Start, put back once
        d.po.WriteLine(1, 1, QStringLiteral("after"));
        d.po.Ellipse(1, 1, 2, 2);
        // Setters still work without a document: the colour is kept in the print object, even
        // though there is no page to record it on.
        d.po.SetPenColor(Colors::Red);
        QCOMPARE(d.po.GetPenColor(), Colors::Red);

        // A second Quit after a Quit does nothing either.
        QVERIFY(d.start());
        d.po.Quit();
        d.po.Quit();
        QCOMPARE(done, 2);
    }

    // A caller may set colours, styles and indent before Start, and these values must be kept.
    // Drawing calls have no surface and no page yet and must return without touching either.
    void drawingBeforeStartUpdatesFieldsAndDrawsNothing()
    {
        FakePrinterBackend printer;
        PrintEnvironmentScope env(&printer, nullptr);
        TMWPrintObject po;
        po.SetPenColor(Colors::Red);
        po.SetBrushStyle(BrushStyle::Cross);
        po.SetFontColor(Colors::Blue);
        po.SetIndent(1.5f);
        po.SaveCurrentY();
        po.RestoreCurrentY();
        po.Ellipse(1, 2, 3, 4);
        po.PolyLine({1, 2, 3, 4});
        po.FloodFill(1, 1, 0, FillStyle::Surface);
        po.WriteLine(1, 1, QStringLiteral("nothing"));
        po.DrawBox(1, 1, 2, 2, 1);
        po.PrintGraphic(0, 0, 1, 1, Picture::bitmap(QImage(2, 2, QImage::Format_RGB32)));
        po.UnShade();
        QCOMPARE(po.GetPenColor(), Colors::Red);
        QCOMPARE(po.GetBrushStyle(), BrushStyle::Cross);
        QCOMPARE(po.GetFontColor(), Colors::Blue);
        QCOMPARE(po.GetIndent(), 1.5f);
        // Without a surface there is no line height, and the values that divide by it, such as the
        // lines per page, must give 0.
        QCOMPARE(po.GetLineHeightPixels(), 0);
        QCOMPARE(po.GetLinesPerPage(), 0);  // no division by zero
        QCOMPARE(po.GetLinesLeft(), 0);
        QCOMPARE(po.GetColumnsPerLine(), 0);
    }

    void scaleOfZeroOrLessIsRefused()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.SetScale(0);
        QCOMPARE(d.po.GetScale(), 1.0f);
        d.po.SetScale(-2);
        QCOMPARE(d.po.GetScale(), 1.0f);
        // NaN needs its own case because a comparison with it is false: a check written as "scale
        // <= 0" would let it through, and later sizes would be NaN too.
        d.po.SetScale(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(d.po.GetScale(), 1.0f);
        d.po.SetScale(0.52f);
        QCOMPARE(d.po.GetScale(), 0.52f);
        // Converting to pixels uses the scale, 96 × 0.52 = 49.92 cut to 49. Converting back from
        // pixels does not: 48 pixels are 0.5 inch at 96 per inch, so the two are not the inverse
        // of each other at this scale.
        QCOMPARE(d.po.InchesToPixelsHorizontal(1), 49);
        QCOMPARE(d.po.PixelsToInchesHorizontal(48), 0.5f);
    }

    void progressOperations()
    {
        Doc d;
        // Set before start(), because the progress window is created in Start and the checks below
        // read its first state.
        d.po.setShowProgress(true);
        QVERIFY(d.start());
        TMWPrintObject& po = d.po;
        QCOMPARE(d.ui.progress.size(), std::size_t(1));
        ProgressRecord& bar = d.ui.progress[0];
        QCOMPARE(bar.captions, QStringList {QStringLiteral("Preparing Report.......")});
        QCOMPARE(bar.cancelCaption, QStringLiteral("Cancel"));
        QCOMPARE(bar.cancelVisible, false);
        QCOMPARE(bar.panel, Colors::InfoBackground);
        QVERIFY(bar.shown);
        // The smallest maximum is 1, so a caller with nothing to count does not leave the bar with
        // an empty range.
        po.SetProgressMax(0);
        QCOMPARE(po.ProgressBarMax(), 1);
        po.SetProgressMax(10);
        QCOMPARE(bar.max, 10);
        // Two steps of 7 would reach 14; the bar stops at 10. UpdateBar then sets 3, and Increment
        // adds the default step of 1 to give 4.
        po.IncBar(7);
        po.IncBar(7);
        QCOMPARE(bar.pos, 10);  // never past the maximum
        po.UpdateBar(3);
        po.Increment();
        QCOMPARE(bar.pos, 4);
        po.SetProgressText(QStringLiteral("Page 2"));
        QCOMPARE(bar.captions.last(), QStringLiteral("Page 2"));
        po.Quit();
        QVERIFY(bar.destroyed);
    }

    void cancelQuestionWhileRecording()
    {
        Doc d;
        d.po.setShowProgress(true);
        int cancelled = 0;
        int done = 0;
        d.po.OnCancel = [&](TMWPrintObject&) { ++cancelled; };
        d.po.PrintDone = [&](TMWPrintObject&) { ++done; };
        QVERIFY(d.start());
        ScriptedDialogs dialogs;
        // The first answer is No, and the document must go on without OnCancel being called. The
        // second is Yes. While the question is open the progress window is hidden, which the
        // function passed with the second answer checks at that moment.
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Abort printing?"), Dialogs::Button::No);
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Abort printing?"), Dialogs::Button::Yes,
                       [&] { QVERIFY(!d.ui.progress[0].shown); });
        d.po.OnCancelPrint();
        QVERIFY(d.po.PrintingStatus());
        QCOMPARE(cancelled, 0);
        d.po.OnCancelPrint();
        VERIFY_DIALOGS(dialogs);
        QVERIFY(!d.po.PrintingStatus());
        QCOMPARE(cancelled, 1);
        QVERIFY(d.ui.progress[0].shown);  // shown again whatever the answer

        // Later calls do nothing, except the shapes, which keep recording.
        const int before = d.page(1)->Count();
        d.po.WriteLine(1, 1, QStringLiteral("x"));
        d.po.NewPage();
        QCOMPARE(d.page(1)->Count(), before);
        d.po.Ellipse(1, 1, 2, 2);
        QCOMPARE(d.page(1)->Count(), before + 1);

        d.po.setPreview(true);
        d.po.Quit();  // neither previews nor prints
        // The preview object exists, since the document was recorded for it, but it was not shown.
        // Quit still ends the document: PrintDone comes once and the progress window is closed.
        QVERIFY(d.ui.previews[0].shownCount == 0);
        QVERIFY(d.printer.job.isEmpty());
        QCOMPARE(done, 1);
        QVERIFY(d.ui.progress[0].destroyed);
    }

    // The handler runs inside the window's own Cancel call. Destroying the window in Quit would
    // remove the object whose function is still running, so its end has to wait until that call
    // returns; the document itself may close at once.
    void quitFromTheCancelHandlerKeepsTheWindowUntilCancelReturns()
    {
        Doc d;
        d.po.setShowProgress(true);
        bool aliveDuringCancel = false;
        d.po.OnCancel = [&](TMWPrintObject& po) {
            po.Quit();
            // Read straight after Quit but still inside the handler, the one moment at which an
            // early end of the window would show.
            aliveDuringCancel = !d.ui.progress[0].destroyed;
        };
        QVERIFY(d.start());
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Abort printing?"), Dialogs::Button::Yes);
        d.po.progressView()->onCancel();  // the window's Cancel button
        VERIFY_DIALOGS(dialogs);
        QVERIFY(aliveDuringCancel);
        QVERIFY(d.ui.progress[0].destroyed);
        QVERIFY(!d.po.documentOpen());
    }

    void pageNumberOfTheDocument()
    {
        Doc d;
        QCOMPARE(d.po.GetPageNumber(), -1);
        QVERIFY(d.start());
        d.po.NewPage();
        d.po.NewPage();
        QCOMPARE(d.po.GetPageNumber(), 1);  // the preview's page stays 1 while recording
        QCOMPARE(d.po.totalPageCount(), 3);
        // PageFeed adds a page just as NewPage does, in the total and in the page list.
        d.po.PageFeed();
        QCOMPARE(d.po.totalPageCount(), 4);
        QCOMPARE(d.po.pages()->Count(), 4);
        d.po.Abort();
        QCOMPARE(d.po.GetPageNumber(), -1);
    }

    void eventsOfNewPage()
    {
        Doc d;
        QStringList seen;
        // Automatic paging is reported as off here, although the test switched it on: it is
        // suspended while a page is completed, so a line written by the handler cannot break the
        // page again.
        d.po.OnNewPage = [&](TMWPrintObject& po) { seen << QStringLiteral("new %1").arg(po.AutomaticPaging()); };
        d.po.AfterNewPage = [&](TMWPrintObject& po) {
            seen << QStringLiteral("after %1").arg(po.pages()->CurrentPage);
            // If this call were obeyed, each new page would call the handler again and the pages
            // would not end. The document must stay at two.
            po.NewPage();  // a page break from the handler is ignored
        };
        d.po.setAutomaticPaging(true);
        QVERIFY(d.start());
        d.po.NewPage();
        QCOMPARE(seen, (QStringList {"new 0", "after 2"}));
        QCOMPARE(d.po.pages()->Count(), 2);
        QCOMPARE(d.po.AutomaticPaging(), true);
        // The last two commands of page 1 show the suspension from the outside: paging goes off
        // for completing the page and is then set back to the caller's value, True here. In the
        // golden sequence, with paging off from the start, both are False.
        QCOMPARE(d.names(1).mid(d.names(1).size() - 2), (QStringList {"commAutoPageFalse", "commAutoPageTrue"}));
    }
};

TENDREL_TEST_MAIN(TestPrintRecord)
#include "tst_printrecord.moc"
