/*
 * Checks the pain and falls rules on pages 16 to 19. B0100, J0200 and J0300 act as gates on page
 * 16: an answer there clears and closes the items that no longer apply, and Tab then passes over
 * them to the next page. Page 17 derives J0700 from J0400, and J0700 with J0800Z decides whether
 * J0850 can be answered. J1700A and J1700B open or close the J1900 items. Several rules touch the
 * same control, so many tests look at its state after one rule has set off another.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "platform/controls/DBComboBox.h"

#include <QApplication>
#include <QPalette>

namespace {
// Columns that a comatose person's record must not keep. The test below seeds all ten, so every
// null it finds is the work of the rule.
const QStringList kPainItems {"J0200", "J0300", "J0400", "J0500A", "J0500B", "J0600A", "J0700", "J0800A", "J0800Z", "J0850"};
}

class TestSectionJ : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void comatoseClearsAndClosesThePainItemsAndTabPassesThem()
    {
        // J0800Z is seeded as false, which is a stored answer too; the rule has to turn it into
        // null like the others.
        RuleScenario s({{"B0100", "1"}, {"J0200", "1"}, {"J0300", "1"}, {"J0400", "2"}, {"J0500A", "1"}, {"J0500B", "0"},
                        {"J0600A", "05"}, {"J0700", "0"}, {"J0800A", true}, {"J0800Z", false}, {"J0850", "2"}});
        s.showPage(16);
        for (const QString& item : kPainItems)
            QVERIFY2(s.stored(item).isNull(), qPrintable(item));
        for (const char* closed : {"cmbJ0200", "cmbJ0300", "cmbJ0600B", "cmbJ0700", "chkJ0800A", "cmbJ0850"})
            QVERIFY2(!s.enabled(closed), closed);
        QVERIFY(s.enabled("cmbJ0100A"));
        QCOMPARE(s.focused(), QStringLiteral("cmbJ0100A"));
        // J0100C leads straight to page 17 here because the rest of page 16 is closed. The Tab
        // test further down shows the same key staying on page 16 while those items are open.
        s.leave("cmbJ0100C", RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 17);
        QVERIFY(!s.enabled("cmbJ0850"));  // page 17 keeps the caregiver assessment closed
    }

    // Each row gives one answer and four lists: columns that must be empty, columns that must
    // survive, controls that must be shut and controls that must be open. J0200 "0" and J0300 "9"
    // end the interview but keep J0800A and J0850, whereas J0300 "0" clears those as well.
    void j0200AndJ0300Gateways_data()
    {
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("closed");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("J0200 0: no interview, indicators usable")
            << "cmbJ0200" << "0" << QStringList {"J0300", "J0400", "J0600A", "J0700"} << QStringList {"J0800A", "J0850"}
            << QStringList {"cmbJ0300", "cmbJ0400", "cmbJ0700"} << QStringList {"chkJ0800A", "cmbJ0850"};
        QTest::newRow("J0300 0: no pain, no caregiver assessment")
            << "cmbJ0300" << "0" << QStringList {"J0400", "J0600A", "J0700", "J0800A", "J0850"} << QStringList {"J0200"}
            << QStringList {"cmbJ0400", "cmbJ0700", "chkJ0800A", "cmbJ0850"} << QStringList {"cmbJ0300"};
        QTest::newRow("J0300 9: unable, indicators usable")
            << "cmbJ0300" << "9" << QStringList {"J0400", "J0500A", "J0600A", "J0700"} << QStringList {"J0800A", "J0850"}
            << QStringList {"cmbJ0400", "cmbJ0700"} << QStringList {"chkJ0800A", "cmbJ0850"};
        // The counterpart to the rows above: J0300 is picked with the answer it already has, and
        // nothing may be lost or closed.
        QTest::newRow("J0300 1: everything usable")
            << "cmbJ0300" << "1" << QStringList {} << QStringList {"J0400", "J0600A", "J0700", "J0800A", "J0850"} << QStringList {}
            << QStringList {"cmbJ0400", "cmbJ0600A", "cmbJ0700", "chkJ0800A", "cmbJ0850"};
    }
    void j0200AndJ0300Gateways()
    {
        QFETCH(QString, gateway);
        QFETCH(QString, answer);
        QFETCH(QStringList, cleared);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, closed);
        QFETCH(QStringList, open);
        // J0700 starts at "1" because "0" would shut J0800 and J0850 by itself and hide what the
        // gateway does to them.
        RuleScenario s({{"B0100", "0"}, {"J0200", "1"}, {"J0300", "1"}, {"J0400", "2"}, {"J0500A", "1"}, {"J0600A", "05"},
                        {"J0700", "1"}, {"J0800A", true}, {"J0850", "2"}});
        s.showPage(16);
        s.pickEntry(gateway, answer);
        for (const QString& item : cleared)
            QVERIFY2(s.stored(item).isNull(), qPrintable(item));
        for (const QString& item : kept)
            QVERIFY2(!s.stored(item).isNull(), qPrintable(item));
        for (const QString& control : closed)
            QVERIFY2(!s.enabled(control), qPrintable(control));
        for (const QString& control : open)
            QVERIFY2(s.enabled(control), qPrintable(control));
    }

    void tabOutOfJ0200Or0600AMovesOnOnlyWhenTheRestIsClosed()
    {
        // With both gates at "1" the rest of the page is open, so Tab from J0200 and from J0100C
        // has to stay on page 16.
        RuleScenario s({{"J0200", "1"}, {"J0300", "1"}});
        s.showPage(16);
        s.leave("cmbJ0200", RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 16);
        s.leave("cmbJ0100C", RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 16);
        s.pickEntry("cmbJ0600A", "05");
        // Going backwards from the same box must not turn the page, even though the pain scale has
        // been answered.
        s.leave("cmbJ0600A", RuleScenario::Leave::BackTab);
        QCOMPARE(s.page(), 16);
        s.leave("cmbJ0600A", RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 17);
        s.showPage(16);
        // J0200 "0" closes what follows it, so the Tab that stayed on page 16 at the start of this
        // test now goes to page 17.
        s.pickEntry("cmbJ0200", "0");
        s.leave("cmbJ0200", RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 17);
    }

    void oneOfTheTwoPainScalesWithItsColours()
    {
        const QColor yellow(255, 255, 128);  // the answer boxes' colour, not cyan
        // Read from the running application's palette, so the expected colour follows the style in
        // use; the yellow above is fixed.
        const QColor unused = QApplication::palette().color(QPalette::Midlight);
        {
        // The inner braces end this scenario before the second one is built, so the two windows
        // are not open together.
        RuleScenario s({{"J0300", "1"}});
        s.showPage(16);
        QVERIFY(s.enabled("cmbJ0600A"));
        QVERIFY(s.enabled("cmbJ0600B"));
        // Answering either scale closes the other, and emptying it opens the other again. The
        // steps go through B, back to none, and then A, so both directions are covered in one
        // window.
        s.pickEntry("cmbJ0600B", "2");
        QVERIFY(!s.ownEnabled("cmbJ0600A"));  // the verbal scale answered: the numeric one is closed
        s.emptyEntry("cmbJ0600B");             // taken back, the numeric scale opens again
        QVERIFY(s.ownEnabled("cmbJ0600A"));
        s.pickEntry("cmbJ0600A", "05");
        // After A is answered, B must be empty in the column and on the screen, as well as closed
        // and shown in the unused colour.
        QVERIFY(s.stored("J0600B").isNull());
        QCOMPARE(s.c<DBComboBox>("cmbJ0600B")->text(), QString());
        QCOMPARE(s.stored("J0600A").toString(), QStringLiteral("05"));
        QVERIFY(!s.ownEnabled("cmbJ0600B"));
        QCOMPARE(s.w("cmbJ0600B")->palette().color(QPalette::Base), unused);
        s.showPage(15);
        s.showPage(16);  // both rules run again on show and agree
        QVERIFY(!s.ownEnabled("cmbJ0600B"));
        QCOMPARE(s.stored("J0600A").toString(), QStringLiteral("05"));
        }
        // The reverse case, reached from stored data alone: B is already answered when the page is
        // first shown, so A has to be closed without a pick.
        RuleScenario verbal({{"J0300", "1"}, {"J0600B", "2"}});
        verbal.showPage(16);
        QVERIFY(!verbal.ownEnabled("cmbJ0600A"));
        QCOMPARE(verbal.w("cmbJ0600A")->palette().color(QPalette::Base), unused);
        QVERIFY(verbal.ownEnabled("cmbJ0600B"));
        QCOMPARE(verbal.w("cmbJ0600B")->palette().color(QPalette::Base), yellow);
        QCOMPARE(verbal.stored("J0600B").toString(), QStringLiteral("2"));
    }

    // J0400 "2" counts as an answered interview and gives J0700 "0", which closes the caregiver
    // items. "9" gives "1" and leaves them open.
    void page17DerivesJ0700FromJ0400_data()
    {
        QTest::addColumn<QString>("j0400");
        QTest::addColumn<QString>("j0700");
        QTest::addColumn<bool>("caregiverOpen");
        QTest::newRow("pain 2") << "2" << "0" << false;
        QTest::newRow("unable 9") << "9" << "1" << true;
    }
    void page17DerivesJ0700FromJ0400()
    {
        QFETCH(QString, j0400);
        QFETCH(QString, j0700);
        QFETCH(bool, caregiverOpen);
        // J0700 is not seeded, so the value found later can only come from the rule. J0800B and
        // J0850 are filled to show whether closing also clears them.
        RuleScenario s({{"J0200", "1"}, {"J0300", "1"}, {"J0400", j0400}, {"J0800B", true}, {"J0850", "3"}});
        s.showPage(17);
        QCOMPARE(s.stored("J0700").toString(), j0700);
        QCOMPARE(s.c<DBComboBox>("cmbJ0700")->text(), j0700);
        QCOMPARE(s.enabled("chkJ0800B"), caregiverOpen);
        QCOMPARE(s.enabled("cmbJ0850"), caregiverOpen);
        // Its own flag too, though clearing J0800Z runs the rule that opens it.
        QCOMPARE(s.ownEnabled("gbJ0850"), caregiverOpen);
        QCOMPARE(s.stored("J0800B").isNull(), !caregiverOpen);
        QCOMPARE(s.stored("J0850").isNull(), !caregiverOpen);
    }

    // "0" closes J0850 after its skip, whose clearing of J0800Z opened it again.
    void noCaregiverAssessmentClosesTheFrequency()
    {
        RuleScenario s({{"J0200", "1"}, {"J0300", "1"}, {"J0700", "1"}, {"J0800Z", true}});
        s.showPage(17);
        s.pickEntry("cmbJ0700", "0");
        QVERIFY(s.stored("J0800Z").isNull());
        // The group box and the combo box have separate flags, and both must be off; checking one
        // would miss a rule that reopened the other.
        QVERIFY(!s.ownEnabled("gbJ0850"));
        QVERIFY(!s.ownEnabled("cmbJ0850"));
    }

    // J0800Z and the single signs exclude each other. Checking Z clears A, C and the frequency
    // J0850 and closes it; checking B then clears Z and opens J0850 again.
    void noSignOfPainClearsTheFrequencyUntilUnchecked()
    {
        // J0700 "1" keeps the caregiver items open on page 17, so that it is Z, and not J0700,
        // that closes J0850 here.
        RuleScenario s({{"J0200", "1"}, {"J0300", "1"}, {"J0700", "1"}, {"J0800A", true}, {"J0800C", true}, {"J0850", "2"}});
        s.showPage(17);
        s.clickBox("chkJ0800Z");
        QCOMPARE(s.stored("J0800Z").toInt(), 1);
        QVERIFY(s.stored("J0800A").isNull());
        QVERIFY(s.stored("J0800C").isNull());
        QVERIFY(s.stored("J0850").isNull());
        QVERIFY(!s.enabled("cmbJ0850"));
        s.clickBox("chkJ0800B");  // a sign after all: Z goes
        QVERIFY(s.stored("J0800Z").isNull());
        QCOMPARE(s.stored("J0800B").toInt(), 1);
        QVERIFY(s.enabled("cmbJ0850"));
    }

    void uncheckingNoSignKeepsJ0850ClosedForAComatosePerson()
    {
        RuleScenario s({{"B0100", "1"}, {"J0800Z", true}});
        s.showPage(16);
        s.showPage(17);
        s.clickBox("chkJ0800Z");
        // The box's own flag is read, so a closed group around it would not be enough to pass.
        QVERIFY(!s.ownEnabled("cmbJ0850"));
    }

    // In each group, Z clears the items beside it. Both groups are changed in one record to show
    // that they stay apart: taking J1550Z back by checking J1550E99 leaves J1100Z set.
    void checkGroupsJ1100AndJ1550()
    {
        RuleScenario s({{"J1100A", true}, {"J1100C", true}, {"J1550E99", true}});
        s.showPage(17);
        s.clickBox("chkJ1100Z");
        s.clickBox("chkJ1550Z");
        QVERIFY(s.stored("J1100A").isNull());
        QVERIFY(s.stored("J1100C").isNull());
        QVERIFY(s.stored("J1550E99").isNull());
        s.clickBox("chkJ1550E99");
        QVERIFY(s.stored("J1550Z").isNull());
        QCOMPARE(s.stored("J1100Z").toInt(), 1);
    }

    // A "1" in either J1700A or J1700B opens the J1900 items. Any other mix shown here, such as
    // "0" with "9" or both empty, closes them and clears J1900A.
    void fallsSinceAdmissionFollowJ1700AAndB_data()
    {
        QTest::addColumn<QString>("j1700a");
        QTest::addColumn<QString>("j1700b");
        QTest::addColumn<bool>("open");
        QTest::newRow("0 and 9") << "0" << "9" << false;
        QTest::newRow("both empty") << "" << "" << false;
        QTest::newRow("B 1") << "0" << "1" << true;
        QTest::newRow("A 1") << "1" << "" << true;
    }
    void fallsSinceAdmissionFollowJ1700AAndB()
    {
        QFETCH(QString, j1700a);
        QFETCH(QString, j1700b);
        QFETCH(bool, open);
        // J1700C is "1" in every row, including those that must stay closed, so it is shown to
        // have no say in the decision.
        RuleScenario s({{"J1700A", j1700a.isEmpty() ? QVariant() : QVariant(j1700a)},
                        {"J1700B", j1700b.isEmpty() ? QVariant() : QVariant(j1700b)}, {"J1700C", "1"}, {"J1900A", "2"}});
        s.showPage(18);
        QCOMPARE(s.enabled("cmbJ1900A"), open);
        QCOMPARE(s.stored("J1900A").isNull(), !open);
    }

    void fallsDecisionAlsoRunsFromJ2000AndPage19()
    {
        RuleScenario s({{"J1700A", "1"}, {"J1900B", "1"}});
        s.showPage(18);
        // A was the sole "1", so this pick closes the J1900 items and clears J1900B. Picking "1"
        // for B next has to open them again.
        s.pickEntry("cmbJ1700A", "0");
        QVERIFY(!s.enabled("cmbJ1900B"));
        QVERIFY(s.stored("J1900B").isNull());
        s.pickEntry("cmbJ1700B", "1");
        s.pickEntry("cmbJ1900B", "2");
        QCOMPARE(s.field("J1900B"), QStringLiteral("2"));
        // A screen change of J1700B (as a load would) is no pick; K0300 on page 19 decides again.
        s.c<DBComboBox>("cmbJ1700B")->setText(QStringLiteral("0"));
        s.showPage(19);
        // J1700A is "0" from the earlier pick and J1700B was just set to "0", so this decision
        // finds no "1" and clears the 2 entered in J1900B.
        s.pickEntry("cmbK0300", "1");
        QVERIFY(!s.enabled("cmbJ1900B"));
        QVERIFY(s.stored("J1900B").isNull());
    }
};

// As Q_OBJECT is used in this .cpp file, its moc output is included once the class has been
// defined.
TENDREL_TEST_MAIN(TestSectionJ)
#include "tst_sectionj.moc"
