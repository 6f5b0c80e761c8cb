#include "TestMain.h"

#include "RuleScenario.h"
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
        RuleScenario s({{QStringLiteral("A0310A"), type.isEmpty() ? QVariant() : QVariant(type)}, {QStringLiteral("Q0300A"), 2},
                        {QStringLiteral("Q0300B"), 9}});
        s.showPage(28);
        QCOMPARE(s.focused(), QStringLiteral("cmbP0100A"));
        QCOMPARE(s.enabled(QStringLiteral("cmbQ0300A")), open);
        QVERIFY(s.ownEnabled(QStringLiteral("cmbQ0300A")));  // only the group box closes
        QCOMPARE(s.stored(QStringLiteral("Q0300A")).isNull(), !open);
        QCOMPARE(s.stored(QStringLiteral("Q0300B")).isNull(), !open);
        QCOMPARE(s.c<DBComboBox>(QStringLiteral("cmbQ0300B"))->text(), open ? QStringLiteral("9") : QString());
    }

    void page29AloneDecidesNothing()
    {
        RuleScenario s({{QStringLiteral("A0310A"), QStringLiteral("01")}, {QStringLiteral("Q0300A"), 2}});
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
        QCOMPARE(s.stored(QStringLiteral("Z0500B")).toString(), QStringLiteral("2026-03-05"));
        s.window().tblMNLOC30->post();
        QCOMPARE(s.stored(QStringLiteral("Z0500B")).toString(), QStringLiteral("2026-03-02"));

        // An empty reference date empties the shown date as well.
        s.window().tblMNLOC30->edit();
        s.window().tblMNLOC30->field(QStringLiteral("A2300"))->clear();
        s.showPage(28);
        s.showPage(29);
        QCOMPARE(s.c<DBDateEdit>(QStringLiteral("dateZ0500B"))->text(), QString());
    }

    void tabOutOfQ0100CPassesAClosedQ0300()
    {
        for (const char* type : {"03", "01"}) {
            RuleScenario s({{QStringLiteral("A0310A"), QString::fromLatin1(type)}});
            s.showPage(28);
            s.showPage(29);
            s.leave(QStringLiteral("cmbQ0100C"), RuleScenario::Leave::Tab);
            const bool closed = QByteArray(type) == "03";
            QCOMPARE(s.page(), closed ? 30 : 29);
            if (!closed) {
                s.leave(QStringLiteral("cmbQ0100C"), RuleScenario::Leave::BackTab);
                QCOMPARE(s.page(), 29);
            }
        }
    }

    void theLastItemsOfPages28And29MoveOnByTab()
    {
        RuleScenario s;
        s.showPage(28);
        s.leave(QStringLiteral("cmbP0200F"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 29);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 29 of 33"));
        s.leave(QStringLiteral("cmbQ0300B"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 30);
    }

    void showingPages28And29TwiceIsShowingThemOnce()
    {
        RuleScenario s({{QStringLiteral("A0310A"), QStringLiteral("03")}, {QStringLiteral("Q0300A"), 1},
                        {QStringLiteral("A2300"), QStringLiteral("2026-03-02")}});
        for (int page : {28, 29}) {
            s.showPage(page);
            s.window().tblMNLOC30->post();
            s.window().tblMNLOC30->edit();
            const QString row = s.wholeRow();
            const bool open = s.enabled(QStringLiteral("gbQ0300"));
            s.window().handlers().call(QStringLiteral("Page%1Show").arg(page), s.window().Pageform->currentWidget());
            s.window().tblMNLOC30->post();
            s.window().tblMNLOC30->edit();
            QCOMPARE(s.wholeRow(), row);
            QCOMPARE(s.enabled(QStringLiteral("gbQ0300")), open);
        }
    }
};

TENDREL_TEST_MAIN(TestSectionPQZ)
#include "tst_sectionpqz.moc"
