// Columns and word wrapping: WrapText and MemoPrint on fixed metrics (every
// character 10 px wide), the wrapped and column writers while recording, and
// the right-aligned column at replay on the 96-ppi preview and at 600 dpi.

#include "TestMain.h"

#include "PrintFakes.h"
#include "ScriptedDialogs.h"
#include "print/PrintDrv.h"

namespace {

// Fixture shared by the tests below: commands are recorded by po while it measures on screen, and
// the helpers read them back from the page list. The order of the members matters. printer and ui
// must exist before env takes their addresses, and env must be in place before po is built.
// Destruction runs the other way, so po goes first, then env puts back the earlier back-end and
// windows while the fakes are still alive.
struct Doc {
    FakePrinterBackend printer;
    FakePrintUi ui;
    PrintEnvironmentScope env {&printer, &ui};
    LoggingSurface screen {96};
    TMWPrintObject po;

    // No progress window and no print dialog, so Quit() can run through without a scripted answer.
    Doc()
    {
        po.setShowProgress(false);
        po.setShowPrintDialog(false);
        screen.log().lineFactor = 3;  // 24 px: a quarter inch
    }
    // Points po at the 96-ppi screen before CalculateMeasurements(), so one inch is 96 px while
    // recording, although the fake printer's own surface has 600 dpi. It returns false when
    // Start() fails, and callers wrap it in QVERIFY so that the test stops there.
    bool start()
    {
        if (!po.Start())
            return false;
        po.SetPrnPrinter(&screen);
        po.CalculateMeasurements();
        return true;
    }
    // Pages count from 1. The result is null while po has no page list.
    const TMWPageList* page(int n) const { return po.pages() ? po.pages()->Get(n) : nullptr; }
    QStringList names(int n) const { return commandNames(page(n)); }
    // Copies the text records of page n in recording order and skips commands that hold another
    // type, for which get() gives null. A missing page gives an empty list.
    QList<TMWText> texts(int n) const
    {
        QList<TMWText> out;
        if (const TMWPageList* p = page(n))
            for (const TMWPrintCommand& c : p->Items())
                if (const TMWText* t = c.get<TMWText>())
                    out << *t;
        return out;
    }
    QStringList textStrings(int n) const
    {
        QStringList out;
        for (const TMWText& t : texts(n))
            out << t.sText;
        return out;
    }
    // Detail area 1 in to 2 in: four quarter-inch lines.
    void detailArea()
    {
        // These numbers are read in the current measure. Call this helper before
        // SetMeasure(mtPixels), or the area would run from pixel 1 to pixel 2.
        po.SetDetailTopBottom(1, 2);
        po.SetTopOfPage();
    }
};

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Each run builds
// its own Doc, so no page or saved position carries over from one row to the next.
class TestPrintColumns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wrapText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");  // pixels; 10 per character
        QTest::addColumn<QStringList>("lines");
        // "w1 w2" takes 50 of the 60 px; with " w3" it would need 80, so the break falls at the
        // blank before w3, and that blank is dropped.
        QTest::newRow("room for two words") << "w1 w2 w3" << 60 << QStringList {"w1 w2", "w3"};
        QTest::newRow("fits") << "w1 w2" << 50 << QStringList {"w1 w2"};
        // With the tab as two blanks the text is six characters, 60 px, and no longer fits. The
        // break uses up only the last blank, so the first one stays at the end of "ab ".
        QTest::newRow("a tab is two blanks") << "ab\tcd" << 50 << QStringList {"ab ", "cd"};
        // Five characters are exactly 50 px: a line as wide as the limit still fits.
        QTest::newRow("one blank fits the same width") << "ab cd" << 50 << QStringList {"ab cd"};
        QTest::newRow("CR LF breaks though both fit") << "ab\r\ncd" << 200 << QStringList {"ab", "cd"};
        QTest::newRow("lone CR breaks") << "ab\rcd" << 200 << QStringList {"ab", "cd"};
        QTest::newRow("LF breaks") << "ab\ncd" << 200 << QStringList {"ab", "cd"};
        QTest::newRow("blank line between paragraphs") << "ab\r\n\r\ncd" << 200 << QStringList {"ab", "", "cd"};
        // Line breaks at the end add no empty lines, while the empty line between two paragraphs
        // in the row above is kept.
        QTest::newRow("trailing line breaks") << "ab\r\n\r\n" << 200 << QStringList {"ab"};
        QTest::newRow("over-wide word is broken") << "abcdefghij" << 40 << QStringList {"abcd", "efgh", "ij"};
        QTest::newRow("over-wide word after a short one") << "xy abcdefghij" << 40
                                                          << QStringList {"xy", "abcd", "efgh", "ij"};
        // A line takes at least one character even when the width is below 10 px; otherwise the
        // wrapping could not move forward.
        QTest::newRow("not even one character fits") << "abc" << 5 << QStringList {"a", "b", "c"};
        // Five characters need 50 px, so the line breaks at the blank. Nothing is left after it,
        // and that empty rest is not added.
        QTest::newRow("a break at the last blank leaves no empty line") << "abcd " << 40 << QStringList {"abcd"};
        QTest::newRow("empty") << "" << 100 << QStringList {};
        QTest::newRow("only line breaks") << "\r\n\r\n" << 100 << QStringList {};
        // The emoji takes two QString units but is one character of 10 px. "é", the emoji, the
        // blank and "ab" make 50 px, over the limit of 40, and the break must not fall between the
        // two units.
        QTest::newRow("unicode stays whole") << QStringLiteral("é\U0001F600 ab") << 40
                                              << QStringList {QStringLiteral("é\U0001F600"), "ab"};
    }
    void wrapText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        Doc d;
        QVERIFY(d.start());
        // The edges passed below are pixels, so the measure has to change first. The usable width
        // is right minus left: 100 and 100 + width.
        d.po.SetMeasure(mtPixels);
        QStringList out;
        d.po.WrapText(text, out, 100, static_cast<float>(100 + width));
        QCOMPARE(out, lines);
        QVERIFY(!d.names(1).contains(QStringLiteral("commText")));  // records nothing
    }

    // WrapText adds to the list it is given, so a caller who wants only the new lines has to pass
    // an empty one. MemoPrint, tested below, replaces the contents instead.
    void wrapTextAppendsToWhatTheListHolds()
    {
        Doc d;
        QVERIFY(d.start());
        QStringList out {QStringLiteral("before")};
        d.po.WrapText(QStringLiteral("one two"), out, 1, 1.5f);  // inches: 48 px, four characters
        QCOMPARE(out, (QStringList {"before", "one", "two"}));
    }

    // The rules differ from WrapText: the blank at a break stays on the line before it, a break at
    // the end of the text yields one more empty line, and an empty text yields one empty line
    // instead of none.
    void memoPrint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "hello world" << 200 << QStringList {"hello world"};
        QTest::newRow("CR LF") << "a\r\nb" << 200 << QStringList {"a", "b"};
        QTest::newRow("ends with CR LF") << "a\r\n" << 200 << QStringList {"a", ""};
        QTest::newRow("empty") << "" << 200 << QStringList {""};
        QTest::newRow("LF only") << "a\nb" << 200 << QStringList {"a", "b"};
        QTest::newRow("lone CR keeps the next character") << "a\rbc" << 200 << QStringList {"a", "bc"};
        QTest::newRow("empty line between") << "a\r\n\r\nb" << 200 << QStringList {"a", "", "b"};
        QTest::newRow("blank stays at the end") << "ab cdef" << 40 << QStringList {"ab ", "cdef"};
        QTest::newRow("long token, no character twice") << "abcdefghij" << 40 << QStringList {"abcd", "efgh", "ij"};
        // "ab cd" fills the 50 px exactly, and the blank after it stays on the line although that
        // makes six characters, 60 px. A line may therefore be wider than the limit by its closing
        // blank.
        QTest::newRow("overflow at a blank") << "ab cd ef\r\ngh" << 50 << QStringList {"ab cd ", "ef", "gh"};
    }
    void memoPrint()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        LoggingCanvas canvas;
        // The old entry must be gone afterwards, since the list is compared as a whole.
        QStringList out {QStringLiteral("old")};
        TMWPrintObject::MemoPrint(out, text, width, canvas);
        QCOMPARE(out, lines);
        // Whatever the breaks do, no visible character may be lost or doubled. Blanks and line
        // breaks are taken out of both sides because the wrapping may drop them.
        QCOMPARE(out.join(QString()).remove(QLatin1Char(' ')),
                 QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')));
        QVERIFY(canvas.calls.isEmpty());
    }

    void memoPrintMeasuresWithTheCanvasFont()
    {
        LoggingCanvas wide;
        wide.charWidth = 20;
        QStringList out;
        // At 20 px per character only two fit into 40 px, so the widths must come from the canvas
        // passed in.
        TMWPrintObject::MemoPrint(out, QStringLiteral("abcd"), 40, wide);
        QCOMPARE(out, (QStringList {"ab", "cd"}));
    }

    // A negative y is a code and not a position. The rows start at 1 in, the top of the detail
    // area, and lines are 0.25 in apart: -2 gives 1.0 and 1.25, while -1 first steps down and
    // gives 1.25 and 1.5.
    void writeLineWrapPositions_data()
    {
        QTest::addColumn<float>("y");
        QTest::addColumn<QList<float>>("ys");
        QTest::newRow("-2: the current line") << -2.0f << QList<float> {1.0f, 1.25f};
        QTest::newRow("-1: one line lower") << -1.0f << QList<float> {1.25f, 1.5f};
        QTest::newRow("explicit") << 1.5f << QList<float> {1.5f, 1.75f};
    }
    void writeLineWrapPositions()
    {
        QFETCH(float, y);
        QFETCH(QList<float>, ys);
        Doc d;
        QVERIFY(d.start());
        d.detailArea();
        // Commands recorded during the set-up are left out, so the new lines counted below come
        // from the call alone.
        const int before = d.page(1)->Count();
        // From 1 to 1.5 in is 48 px, four characters, so "one two" splits in two. The lines with
        // only blanks or a tab after it must vanish.
        d.po.WriteLineWrap(1, 1.5f, y, QStringLiteral("one two\r\n  \r\n\t"), false, false);
        QList<float> got;
        for (const TMWText& t : d.texts(1))
            got << t.yTop;
        QCOMPARE(d.textStrings(1), (QStringList {"one", "two"}));  // no blank lines at the end
        QCOMPARE(got, ys);
        QCOMPARE(d.po.lastYPosition(), ys.last());  // ends on the last line
        // NextLine only between the lines (and for Y = -1).
        QCOMPARE(d.names(1).mid(before).count(QStringLiteral("commNewLine")), y == -1.0f ? 2 : 1);
        QCOMPARE(d.texts(1)[0].xTop, 1.0f);
    }

    // Two quarter-inch lines are left from 1.5 in to the bottom at 2 in. With samePage, three
    // lines do not fit and all move to page 2, at 1.0, 1.25 and 1.5; KeepY then ends at 1.0, the
    // start on the new page, and not at the old 1.5. Without samePage the three lines stay on page
    // 1, the last one at 2.0.
    void writeLineWrapKeepsTheYStackBalanced_data()
    {
        QTest::addColumn<bool>("keepY");
        QTest::addColumn<bool>("samePage");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::addColumn<float>("finalY");
        QTest::newRow("KeepY, fits") << true << true << 2 << 1 << 1.5f;
        QTest::newRow("KeepY, same page moves the text") << true << true << 3 << 2 << 1.0f;
        QTest::newRow("no KeepY, same page moves the text") << false << true << 3 << 2 << 1.5f;
        QTest::newRow("no KeepY, no same page") << false << false << 3 << 1 << 2.0f;
        QTest::newRow("KeepY, no same page") << true << false << 3 << 1 << 1.5f;
    }
    void writeLineWrapKeepsTheYStackBalanced()
    {
        QFETCH(bool, keepY);
        QFETCH(bool, samePage);
        QFETCH(int, lines);
        QFETCH(int, pages);
        QFETCH(float, finalY);
        Doc d;
        QVERIFY(d.start());
        d.detailArea();
        // The caller's own saved position, which the call must leave alone.
        d.po.SetYPosition(0.5f);
        // Puts 0.5 on the stack. The depth must still be 1 after the call, and RestoreCurrentY()
        // must bring back exactly this value; an entry left behind or taken too much by
        // WriteLineWrap would show in either check.
        d.po.SaveCurrentY();
        d.po.SetYPosition(1.5f);  // two lines left
        QStringList words;
        for (int i = 0; i < lines; ++i)
            words << QStringLiteral("w%1").arg(i);
        // The width of 0.3 in is 28.8 px. A word takes 20 px and two words with a blank take 50,
        // so each word gets its own line and the number of words is the number of lines.
        d.po.WriteLineWrap(1, 1.3f, -2, words.join(QLatin1Char(' ')), keepY, samePage);
        QCOMPARE(d.po.pages()->Count(), pages);
        QCOMPARE(d.po.lastYPosition(), finalY);
        QCOMPARE(d.po.yStackDepth(), 1);
        if (pages == 2)
            QCOMPARE(d.textStrings(2).size(), lines);  // the whole text on the new page
        d.po.RestoreCurrentY();
        QCOMPARE(d.po.lastYPosition(), 0.5f);
    }

    void writeLineColumnWrapUsesTheColumnEdges()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.CreateColumn(2, 2, 0.5f);  // 48 px: four characters
        d.po.SetYPosition(1);
        d.po.WriteLineColumnWrap(2, -2, QStringLiteral("abc def"), false, false);
        QCOMPARE(d.textStrings(1), (QStringList {"abc", "def"}));
        QCOMPARE(d.texts(1)[1].xTop, 2.0f);
        // Column number 26 is ignored without an error: the page still holds the two texts from
        // before.
        d.po.WriteLineColumnWrap(26, -2, QStringLiteral("ignored"), false, false);
        QCOMPARE(d.texts(1).size(), 2);
    }

    void columnArray()
    {
        Doc d;
        QVERIFY(d.start());
        d.detailArea();
        // Positions passed in are pixels from here on, but recorded positions and lastYPosition()
        // stay in inches, so the checks divide by 96.
        d.po.SetMeasure(mtPixels);
        d.po.CreateColumn(1, 96, 48);   // four characters
        d.po.CreateColumn(2, 192, 96);  // eight characters
        d.po.SetYPosition(96);
        // The array is written row by row: the first row holds "abc" and "12.5", and the rows
        // after it only the rest of column 1, because column 2 has run out of lines. Rows are 0.25
        // in apart.
        d.po.WriteLineColumnArray({1, 2}, -2, {0, 3}, {QStringLiteral("abc def ghi"), QStringLiteral("12.5")}, true,
                                  false);
        QCOMPARE(d.textStrings(1), (QStringList {"abc", "12.5", "def", "ghi"}));
        const QList<TMWText> t = d.texts(1);
        QCOMPARE(t[0].yTop, 1.0f);
        QCOMPARE(t[1].yTop, 1.0f);
        QCOMPARE(t[2].yTop, 1.25f);
        QCOMPARE(t[3].yTop, 1.5f);
        // Decimal: the "." at three quarters of the column: 192 + 72 - width("12").
        QCOMPARE(t[1].xTop, 244.0f / 96.0f);
        QCOMPARE(t[0].xTop, 1.0f);  // 96.02 px truncates to 96
        QCOMPARE(d.po.lastYPosition(), 1.0f);  // KeepY
        QCOMPARE(d.po.yStackDepth(), 0);

        ScriptedDialogs dialogs;
        // The expected message has to be registered before the call that raises it. Two columns
        // with only one alignment are refused as a whole, so the page keeps its four texts.
        dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("TMWPrintObject Error: array sizes different."));
        d.po.WriteLineColumnArray({1, 2}, -2, {0}, {QStringLiteral("a"), QStringLiteral("b")}, false, false);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(d.texts(1).size(), 4);
    }

    void columnArrayPagingWithKeepY()
    {
        Doc d;
        QVERIFY(d.start());
        d.detailArea();
        d.po.CreateColumn(1, 1, 0.5f);
        d.po.SetYPosition(1.5f);
        // Rows go to 1.5 and 1.75. The third would start at 2.0, the bottom of the area, so it
        // opens page 2 at 1.0.
        d.po.WriteLineColumnArray({1}, -2, {0}, {QStringLiteral("aaa bbb ccc ddd")}, true, false);
        // Automatic paging is off: the array starts the pages itself.
        QCOMPARE(d.po.pages()->Count(), 2);
        QCOMPARE(d.textStrings(1), (QStringList {"aaa", "bbb"}));
        QCOMPARE(d.textStrings(2), (QStringList {"ccc", "ddd"}));
        // KeepY cannot return to 1.5, since that position belongs to the page before.
        QCOMPARE(d.po.lastYPosition(), 1.0f);  // the top of the new page
        QCOMPARE(d.po.yStackDepth(), 0);       // the saved entry is gone

        Doc s;
        QVERIFY(s.start());
        s.detailArea();
        s.po.CreateColumn(1, 1, 0.5f);
        s.po.SetYPosition(1.5f);
        // Three rows need 0.75 in and only 0.5 in is left, so the whole array moves instead of
        // being split as above.
        s.po.WriteLineColumnArray({1}, -2, {0}, {QStringLiteral("aaa bbb ccc")}, false, true);
        QCOMPARE(s.textStrings(2).first(), QStringLiteral("aaa"));  // same page: all rows start on a new page
    }

    void columnWriters()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.SetMeasure(mtPixels);
        d.po.CreateColumn(1, 96, 192);  // 96 to 288 px
        // The second argument is the distance of the decimal point from the column's left edge.
        // The text starts further left by the width of what stands before the point.
        d.po.WriteLineColumnDecimal(1, 50, 10, QStringLiteral("12.34"));
        d.po.WriteLineColumnDecimal(1, 50, 10, QStringLiteral("1234"));
        d.po.WriteLineColumnAlign(1, 10, QStringLiteral("7.25"), 3);
        d.po.WriteLineColumnAlign(1, 10, QStringLiteral("centre"), 1);
        d.po.SetIndent(30);
        d.po.SetTab(5);
        d.po.WriteLineColumnAlign(1, 10, QStringLiteral("indented"), 4);
        // An alignment of 5, like column 0 in the next call, records nothing, which is why only
        // five texts are counted.
        d.po.WriteLineColumnAlign(1, 10, QStringLiteral("nothing"), 5);
        d.po.WriteLineColumnAlign(0, 10, QStringLiteral("nothing"), 0);
        const QList<TMWText> t = d.texts(1);
        QCOMPARE(t.size(), 5);
        QCOMPARE(t[0].xTop, 126.0f / 96.0f);  // 96 + 50 - 20
        QCOMPARE(t[1].xTop, 146.0f / 96.0f);  // no ".": nothing before it
        // ".25W" (40 px) ends at the right edge: the "." at 248, the text at 238.
        QCOMPARE(t[2].xTop, 238.0f / 96.0f);
        QCOMPARE(t[3].xTop, 162.0f / 96.0f);  // 96 + (192 - 60) / 2
        QCOMPARE(t[4].xTop, 126.0f / 96.0f);  // left + indent
        QCOMPARE(d.po.GetTab(), 5.0f);        // the tab is back after the indented text

        d.po.TextColumnBox(96, 200, 288, 230, 1, Colors::Silver, QStringLiteral("boxed"), 1, 0);
        QVERIFY(d.names(1).contains(QStringLiteral("commFillRect")));
        QCOMPARE(d.texts(1).last().sText, QStringLiteral("boxed"));
        QCOMPARE(d.texts(1).last().xTop, 1.0f);
    }

    // The column ends at 3 in, 288 px on the preview and 1800 at 600 dpi, and "abc" is 30 px wide
    // on both. The results are 254 and 1616; the printer's x is also less by its 150 px gutter.
    // The gap is four pixels of the target itself: four recording pixels scaled to 600 dpi would
    // be 25.
    void columnRightEndsFourTargetPixelsInside_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("x");
        QTest::newRow("preview") << 96 << 288 - 30 - 4;
        QTest::newRow("600 dpi, quarter-inch gutters") << 600 << 1800 - 30 - 4 - 150;
    }
    void columnRightEndsFourTargetPixelsInside()
    {
        QFETCH(int, dpi);
        QFETCH(int, x);
        Doc d;
        QVERIFY(d.start());
        d.po.CreateColumn(1, 1, 2);
        d.po.WriteLineColumnRight(1, 2, QStringLiteral("abc"));
        // Filled by the callback during Quit() and read after it, so it must live outside the
        // callback.
        LoggingSurface preview(96);
        if (dpi == 96) {
            // Replays page 1 on the preview surface. The measurements are taken anew after the
            // switch, because the page was recorded against screen.
            d.ui.whilePreviewShown = [&](TMWPrintObject& obj, PreviewModel&) {
                obj.SetPrnPrinter(&preview);
                obj.CalculateMeasurements();
                obj.PrintPage(obj.pages()->Get(1), 1);
            };
            d.po.setPreview(true);
        }
        d.po.Quit();
        // Without the preview, Quit() itself replays the page on the printer's 600-dpi surface.
        LoggingCanvas& target = dpi == 96 ? preview.log() : d.printer.loggingSurface().log();
        const QList<DeviceCall> texts = target.of(QStringLiteral("textOut"));
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts[0].args[0], x);
    }
};

TENDREL_TEST_MAIN(TestPrintColumns)
#include "tst_printcolumns.moc"
