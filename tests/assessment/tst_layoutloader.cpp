/*
 * Checks LayoutLoader from both sides: what a good layout yields and which message a bad one is
 * refused with. Most tests hand a small JSON text, built by page() or json(), to
 * LayoutLoader::parse and inspect the PageLayout it returns or the exception it throws. Fonts take
 * a second step, since resolveFonts() fills them in from the parents after parsing. The refusal
 * cases are a table: each row of the _data slot is one run of the slot with the same name. The
 * last test uses load() on the compiled-in resources, where number 0 is the frame.
 */
#include "TestMain.h"

#include "assessment/layout/LayoutLoader.h"

#include <stdexcept>

class TestLayoutLoader : public QObject {
    Q_OBJECT

    // Fixtures are written with single quotes, which stand for double ones.
    static QByteArray json(QByteArray text) { return text.replace('\'', '"'); }
    // Page 5 is fixed, so a test supplies elements alone. Requoting happens after joining, so
    // elements are passed in with single quotes.
    static QByteArray page(const QByteArray& elements) { return json("{'page': 5, 'elements': [\n" + elements + "\n]}"); }

private Q_SLOTS:
    void readsAnElementWithEverythingItCarries()
    {
        // The doubled backslash in the hint reaches the JSON as an escape, which the parser turns
        // into one carriage return. That is why the comparison below expects a real \r between a
        // and b.
        const PageLayout layout = LayoutLoader::parse(page(
            "{'kind': 'panel', 'name': 'PanelPage5', 'parent': 'ScrollBox5', 'x': 0, 'y': 0, 'w': 788, 'h': 1050, 'tag': -1},\n"
            "{'kind': 'rzcombo', 'name': 'cmbC0700', 'parent': 'PanelPage5', 'x': 30, 'y': 40, 'w': 44, 'h': 21, 'field': 'C0700', 'items': [['0', '0'], ['-', '-2']], 'enabled': false, 'tabOrder': 3, 'tag': 0, 'hint': 'a\\rb', 'events': {'change': 'edtC0600Change', 'exit': 'chkA1000FExit'}}"),
            QStringLiteral("fixture"));
        QCOMPARE(layout.page(), 5);
        QCOMPARE(layout.elements().size(), 2);
        // The fixture spells the name cmbC0700, so this lookup passes because find() ignores case.
        const LayoutElement* combo = layout.find(QStringLiteral("CMBC0700"));
        QVERIFY(combo);
        QCOMPARE(combo->geometry, QRect(30, 40, 44, 21));
        QCOMPARE(combo->items, (QList<ListEntry> {{"0", "0"}, {"-", "-2"}}));
        // Each entry is a pair of shown and stored text. The entry ['-', '-2'] shows a dash but
        // contributes -2 here.
        QCOMPARE(combo->storedCodes(), QStringList({"0", "-2"}));
        QVERIFY(!combo->enabled);
        // The fixture never mentions visibility, so this is the default, while enabled above was
        // switched off explicitly.
        QVERIFY(combo->visible);
        QCOMPARE(combo->tabOrder, 3);
        QCOMPARE(combo->hint, QStringLiteral("a\rb"));
        QCOMPARE(combo->events.value(QStringLiteral("exit")), QStringLiteral("chkA1000FExit"));
        QCOMPARE(combo->catalogueInput(), QStringLiteral("list"));
        QVERIFY(combo->isInput());
        QCOMPARE(layout.panel()->tag, -1);
        // Indexes count from 0 in file order: the panel is 0 and the combo 1.
        QCOMPARE(layout.indexOf(QStringLiteral("cmbC0700")), 1);
    }

    void fontsComeDownFromParentsAndOverrideByKey()
    {
        // The chain for L is outside, P, G, L; M hangs directly under P. Each level sets different
        // keys, so the source of every resolved value can be told apart.
        PageLayout layout = LayoutLoader::parse(page(
            "{'kind': 'panel', 'name': 'P', 'parent': 'S', 'x': 0, 'y': 0, 'w': 10, 'h': 10, 'font': {'family': 'Arial', 'size': 11}},\n"
            "{'kind': 'groupbox', 'name': 'G', 'parent': 'P', 'x': 0, 'y': 0, 'w': 10, 'h': 10, 'font': {'bold': true}},\n"
            "{'kind': 'label', 'name': 'L', 'parent': 'G', 'x': 0, 'y': 0, 'w': 5, 'h': 5, 'font': {'size': 13, 'color': '#FFFFFF'}},\n"
            "{'kind': 'label', 'name': 'M', 'parent': 'P', 'x': 0, 'y': 0, 'w': 5, 'h': 5}"),
            QStringLiteral("fixture"));
        // Stands for the font around the panel. P replaces its family with Arial, but nothing
        // below mentions italic, so that key must travel down to L.
        LayoutFont outside;
        outside.family = QStringLiteral("MS Sans Serif");
        outside.italic = true;
        layout.resolveFonts(outside);
        const LayoutFont label = layout.find(QStringLiteral("L"))->font;
        QCOMPARE(label.family, QStringLiteral("Arial"));
        // The nearest setting wins: P says 11, L itself says 13.
        QCOMPARE(label.pixelSize, 13);
        QVERIFY(label.bold);
        QVERIFY(label.italic);
        QCOMPARE(label.color, QStringLiteral("#FFFFFF"));
        const LayoutFont plain = layout.find(QStringLiteral("M"))->font;
        // G's bold belongs to its own children. M is a sibling of G and must not pick it up.
        QVERIFY(!plain.bold);
        // No level above M names a color, so this is the default of LayoutFont.
        QCOMPARE(plain.color, QStringLiteral("#000000"));
    }

    void refusesMalformedLayouts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // A valid first element, so that the fault in a row lies in the element that follows it.
        const QByteArray panel = "{'kind': 'panel', 'name': 'P', 'parent': 'S', 'x': 0, 'y': 0, 'w': 10, 'h': 10}";
        // Cut off in the middle of the array. Only the source name is expected, so the row does
        // not depend on the wording of the JSON parser.
        QTest::newRow("not json") << QByteArray("{\"page\": 5, \"elements\": [") << "fixture:";
        QTest::newRow("no kind") << page("{'name': 'P', 'parent': 'S'}") << "without a kind";
        QTest::newRow("no name") << page("{'kind': 'panel', 'parent': 'S'}") << "without a name";
        QTest::newRow("no parent") << page("{'kind': 'panel', 'name': 'P'}") << "without a parent";
        // The names are P and p: uniqueness ignores case, just as find() does.
        QTest::newRow("name twice") << page(panel + ",\n" + "{'kind': 'label', 'name': 'p', 'parent': 'P'}")
                                    << "used twice";
        // G does exist, but one element later. Parents must come first in the file.
        QTest::newRow("parent after child")
            << page(panel + ",\n" + "{'kind': 'label', 'name': 'L', 'parent': 'G'},\n"
            "{'kind': 'groupbox', 'name': 'G', 'parent': 'P'}")
            << "does not come before";
        QTest::newRow("entry not a pair") << page(panel + ",\n" + "{'kind': 'rzcombo', 'name': 'C', 'parent': 'P', 'items': [['0']]}")
                                          << "[shown, stored]";
        QTest::newRow("width missing") << page("{'kind': 'panel', 'name': 'P', 'parent': 'S', 'x': 0, 'y': 0, 'h': 10}")
                                       << "width or height";
        QTest::newRow("empty handler") << page(panel + ",\n" + "{'kind': 'edit', 'name': 'E', 'parent': 'P', 'events': {'exit': ''}}")
                                       << "no handler name";
        QTest::newRow("neither page nor frame") << json("{'elements': []}") << "neither a page nor the frame";
        // Numbers out of range or of the wrong type, named with their element.
        const auto placed = [&](const QByteArray& geometry) {
            return page("{'kind': 'panel', 'name': 'P', 'parent': 'S', " + geometry + "}");
        };
        // 2147483647 still fits an int, but adding the width of 10 would not. The message shows
        // the number in six significant digits, hence 2.14748e+09.
        QTest::newRow("x at the end of int") << placed("'x': 2147483647, 'y': 0, 'w': 10, 'h': 10") << "element 1 (P): 'x' is 2.14748e+09";
        QTest::newRow("fractional width") << placed("'x': 0, 'y': 0, 'w': 2.5, 'h': 10") << "element 1 (P): 'w' is 2.5, not a whole number";
        QTest::newRow("huge height") << placed("'x': 0, 'y': 0, 'w': 10, 'h': 1e300") << "element 1 (P): 'h' is 1e+300";
        QTest::newRow("negative width") << placed("'x': 0, 'y': 0, 'w': -4, 'h': 10") << "'w' is -4";
        QTest::newRow("font size a word") << page("{'kind': 'panel', 'name': 'P', 'parent': 'S', 'font': {'size': 'big'}}")
                                          << "element 1 (P) font: 'size' is not a number";
        QTest::newRow("font size zero") << page("{'kind': 'panel', 'name': 'P', 'parent': 'S', 'font': {'size': 0}}") << "'size' is 0";
        QTest::newRow("bold a word") << page("{'kind': 'panel', 'name': 'P', 'parent': 'S', 'font': {'bold': 'yes'}}")
                                     << "'bold' is not true or false";
        // 1e9 is a whole number and fits an int, so this row tests the upper limit and not the
        // type.
        QTest::newRow("typing limit beyond a count") << page("{'kind': 'edit', 'name': 'E', 'parent': 'S', 'typingLimit': 1e9}")
                                                     << "'typingLimit' is 1e+09";
        QTest::newRow("negative page") << json("{'page': -7, 'elements': []}") << "'page' is not a page number from 1 to 33";
        // A string holding digits is not converted to a number.
        QTest::newRow("page as text") << json("{'page': '5', 'elements': []}") << "'page' is not a page number";
    }
    void refusesMalformedLayouts()
    {
        // Inside this slot json is the fetched column and hides the helper function of the same
        // name.
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            LayoutLoader::parse(json, QStringLiteral("fixture"));
            // Reached when parse() returned normally, which means the malformed text was taken.
            QFAIL("accepted");
        } catch (const std::runtime_error& error) {
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(text.contains(message), qPrintable(text));
            // Every refusal must begin with the source name handed to parse(), so that a message
            // says which layout is at fault.
            QVERIFY2(text.startsWith(QLatin1String("fixture")), qPrintable(text));
        }
    }

    void loadsEveryCompiledInFile()
    {
        QCOMPARE(LayoutLoader::resourcePath(0), QStringLiteral(":/layouts/frame.json"));
        // Page numbers are padded to two digits: 7 becomes page07.
        QCOMPARE(LayoutLoader::resourcePath(7), QStringLiteral(":/layouts/page07.json"));
        const PageLayout page26 = LayoutLoader::load(26);
        QCOMPARE(page26.tabSheet()->name, QStringLiteral("page26"));
        // Page texts use the panel's font; the panel's own keys sit on top of the window's.
        QCOMPARE(page26.panel()->font.family, QStringLiteral("Arial"));
        // resolveFonts() is not called in this test, so the fonts must already be resolved when
        // load() returns.
        QCOMPARE(LayoutLoader::load(0).find(QStringLiteral("lblpageno"))->font.family, QStringLiteral("MS Sans Serif"));
    }
};

TENDREL_TEST_MAIN(TestLayoutLoader)
#include "tst_layoutloader.moc"
