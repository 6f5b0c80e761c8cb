/*
 * Checks how pages 28 and 29 take their state from other pages: the stored A0310A decides whether
 * Q0300 is open, and the reference date A2300 appears as Z0500B. It also follows Tab from the last
 * item of a page to the next one. Tests seed a row, show pages in a set order and compare screen,
 * stored row and focus. The order matters, because page 28 decides on Q0300 and page 29 does not.
 * Some tests post the table themselves, since a shown value may reach the row only then.
 */
#include "TestMain.h"

#include "RuleScenario.h"

#include <QApplication>
#include "platform/controls/PageControl.h"
#include "platform/data/Table.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/data/Field.h"

class TestSectionPQZ : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void q0300FollowsTheStoredTypeWhenPage28Shows_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("open");
        QTest::newRow("01") << "01" << true;
        QTest::newRow("03") << "03" << false;
        QTest::newRow("no type") << "" << false;
    }
    void q0300FollowsTheStoredTypeWhenPage28Shows()
    {
        QFETCH(QString, type);
        QFETCH(bool, open);
        // A missing type is seeded as null and not as an empty string, so the case is a question
        // never answered.
        RuleScenario s({{QStringLiteral("A0310A"), type.isEmpty() ? QVariant() : QVariant(type)}, {QStringLiteral("Q0300A"), 2},
                        {QStringLiteral("Q0300B"), 9}});
        s.showPage(28);
        QCOMPARE(s.focused(), QStringLiteral("cmbP0100A"));
        QCOMPARE(s.enabled(QStringLiteral("cmbQ0300A")), open);
        QVERIFY(s.ownEnabled(QStringLiteral("cmbQ0300A")));  // only the group box closes
        // Closing also clears: for "03" and for no type, the seeded 2 and 9 become null.
        QCOMPARE(s.stored(QStringLiteral("Q0300A")).isNull(), !open);
        QCOMPARE(s.stored(QStringLiteral("Q0300B")).isNull(), !open);
        QCOMPARE(s.c<DBComboBox>(QStringLiteral("cmbQ0300B"))->text(), open ? QStringLiteral("9") : QString());
    }

    void page29AloneDecidesNothing()
    {
        RuleScenario s({{QStringLiteral("A0310A"), QStringLiteral("01")}, {QStringLiteral("Q0300A"), 2}});
        // Page 28 opens Q0300 for "01" first. The later change to "03" on page 1 then neither
        // closes it nor clears the 2, because page 28 is not shown again.
        s.showPage(28);
        s.showPage(1);
        s.pickEntry(QStringLiteral("cmbA0310A"), QStringLiteral("03"));
        s.showPage(29);
        QVERIFY(s.enabled(QStringLiteral("cmbQ0300A")));
        QCOMPARE(s.stored(QStringLiteral("Q0300A")).toInt(), 2);
    }

    void page29ShowsTheReferenceDateAsZ0500BUntilThePostTakesIt()
    {
        RuleScenario s({{QStringLiteral("A2300"), QStringLiteral("2026-03-02")}, {QStringLiteral("Z0500B"), QStringLiteral("2026-03-05")}});
        s.showPage(29);
        QCOMPARE(s.c<DBDateEdit>(QStringLiteral("dateZ0500B"))->date(), QDate(2026, 3, 2));
        QVERIFY(s.ownEnabled(QStringLiteral("dateZ0500B")));  // page 2 was never left
        // Only the control shows 2 March so far; the column keeps 5 March until the post.
        QCOMPARE(s.stored(QStringLiteral("Z0500B")).toString(), QStringLiteral("2026-03-05"));
        s.window().tblMNLOC30->post();
        QCOMPARE(s.stored(QStringLiteral("Z0500B")).toString(), QStringLiteral("2026-03-02"));

        // An empty reference date empties the shown date as well.
        s.window().tblMNLOC30->edit();
        s.window().tblMNLOC30->field(QStringLiteral("A2300"))->clear();
        // Page 28 comes between so that page 29 is shown anew and fills the date again.
        s.showPage(28);
        s.showPage(29);
        QCOMPARE(s.c<DBDateEdit>(QStringLiteral("dateZ0500B"))->text(), QString());
    }

    void tabOutOfQ0100CPassesAClosedQ0300()
    {
        for (const char* type : {"03", "01"}) {
            RuleScenario s({{QStringLiteral("A0310A"), QString::fromLatin1(type)}});
            s.showPage(2);  // leaving page 2 closes the completion date
            s.showPage(28);
            s.showPage(29);
            s.leave(QStringLiteral("cmbQ0100C"), RuleScenario::Leave::Tab);
            const bool closed = QByteArray(type) == "03";
            QCOMPARE(s.page(), closed ? 30 : 29);
            // An open Q0300 is next in the page's tab order, after the closed completion date.
            QCOMPARE(s.focused(), closed ? QStringLiteral("edtS1A") : QStringLiteral("cmbQ0300A"));
            // Only the open case is still on page 29, so BackTab is tried there; it must not turn
            // the page.
            if (!closed) {
                s.leave(QStringLiteral("cmbQ0100C"), RuleScenario::Leave::BackTab);
                QCOMPARE(s.page(), 29);
            }
        }
    }

    // Tab out of a page's last item: the next page shows with the focus where
    // its entry rule puts it or on its first item, never on the tabs' arrows.
    void theFocusLandsOnTheNextPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("focus");
        QTest::newRow("page 4") << 4 << "cmbC0500" << "cmbC0600";
        QTest::newRow("page 8") << 8 << "cmbE0800" << "cmbE0900";
        QTest::newRow("page 11") << 11 << "cmbG0900B" << "chkH0100A";
        QTest::newRow("page 28") << 28 << "cmbP0200F" << "dateZ0500B";  // open until page 2 is left
    }
    void theFocusLandsOnTheNextPage()
    {
        QFETCH(int, page);
        QFETCH(QString, last);
        QFETCH(QString, focus);
        RuleScenario s;
        s.showPage(page);
        s.leave(last, RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), page + 1);
        // Asks Qt for the focus widget itself, because the panel check needs the widget and not
        // just its name.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QVERIFY(s.window().GetActivePagePanel()->isAncestorOf(focused));
        QCOMPARE(s.focused(), focus);
    }

    void theLastItemsOfPages28And29MoveOnByTab()
    {
        RuleScenario s;
        s.showPage(28);
        s.leave(QStringLiteral("cmbP0200F"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 29);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 29 of 33"));
        // Goes on in the same scenario, so page 29 was reached by Tab and not by showPage.
        s.leave(QStringLiteral("cmbQ0300B"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 30);
    }

    void showingPages28And29TwiceIsShowingThemOnce()
    {
        RuleScenario s({{QStringLiteral("A0310A"), QStringLiteral("03")}, {QStringLiteral("Q0300A"), 1},
                        {QStringLiteral("A2300"), QStringLiteral("2026-03-02")}});
        for (int page : {28, 29}) {
            s.showPage(page);
            // Posting before the snapshot lets a value that waits for the post, such as Z0500B
            // taken from A2300, settle into the row. Otherwise the second post would look like a
            // change made by showing the page again.
            s.window().tblMNLOC30->post();
            s.window().tblMNLOC30->edit();
            const QString row = s.wholeRow();
            const bool open = s.enabled(QStringLiteral("gbQ0300"));
            // Calls the handler on the page that is already current, so its rules run again with
            // no page change in between.
            s.window().handlers().call(QStringLiteral("Page%1Show").arg(page), s.window().Pageform->currentWidget());
            s.window().tblMNLOC30->post();
            s.window().tblMNLOC30->edit();
            QCOMPARE(s.wholeRow(), row);
            // The row says nothing about enabled state, so the box is compared on its own.
            QCOMPARE(s.enabled(QStringLiteral("gbQ0300")), open);
        }
    }
};

TENDREL_TEST_MAIN(TestSectionPQZ)
#include "tst_sectionpqz.moc"
