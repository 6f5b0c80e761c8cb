/*
 * Drives the assessment window through RuleScenario to pin down the entry rules of pages 19 to 23:
 * which controls an answer opens or closes, which stored columns it clears, and where the focus
 * goes on Tab. Tests seed a row with column values, show a page, act on its controls and compare
 * the screen with the stored row, since a rule may change one without the other. Showing a page
 * runs rules of its own, so the tests keep apart what showing does and what a pick or a click
 * does.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/DBComboBox.h"

#include <QLineEdit>

namespace {

// Folds a null column into the word null, so one string comparison tells a cleared column from an
// empty string, for which toString alone would give the same result.
QString storedText(RuleScenario& s, const QString& column)
{
    const QVariant value = s.stored(column);
    return value.isNull() ? QStringLiteral("null") : value.toString();
}

}  // namespace

class TestSectionKLMN : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The weight is typed into the one visible edit; the dash is stored as -2 and shown as "-" again.
    void weightEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("dash") << "-" << "-2" << false;
        QTest::newRow("pounds") << "145" << "145" << false;
        QTest::newRow("empty") << "" << "null" << false;
        // A refused entry leaves the seeded 150 in the column, so stored repeats the seed here and
        // not the typed text.
        QTest::newRow("letters") << "ab" << "150" << true;
        QTest::newRow("a sign alone") << "+" << "150" << true;
    }
    void weightEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        // The seed differs from each accepted result, so a write that never happened cannot pass
        // for a good one.
        RuleScenario s({{"K0200B", 150}});
        s.showPage(19);
        auto* entry = s.c<QLineEdit>("Edit1");
        QCOMPARE(entry->text(), QStringLiteral("150"));
        QVERIFY(!s.w("edtK0200B")->isVisible());
        s.typeInto("Edit1", typed);
        // The message must be expected before the focus leaves, because leaving is what runs the
        // check.
        if (refused)
            s.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Please enter a valid integer."));
        s.leave("Edit1", RuleScenario::Leave::Tab);
        QCOMPARE(storedText(s, "K0200B"), stored);
        if (refused) {
            QCOMPARE(s.focused(), QStringLiteral("Edit1"));
            QCOMPARE(entry->text(), typed);
            return;
        }
        // Leaving and coming back checks that the stored value reads as it was typed: -2 as a dash
        // and null as an empty edit.
        s.showPage(20);
        s.showPage(19);
        QCOMPARE(entry->text(), typed);
    }

    // K0710 is asked for parenteral or tube feeding only; the click gate empties the lists, the page clears the items.
    void k0510GatesK0700()
    {
        RuleScenario s({{"K0510A", "True"}, {"K0700A", "2"}, {"K0700B", "1"}});
        s.showPage(19);
        QVERIFY(s.enabled("cmbK0700A"));
        QCOMPARE(storedText(s, "K0700A"), QStringLiteral("2"));
        QCOMPARE(s.focused(), QStringLiteral("cmbK0310"));

        s.clickBox("chkK0510A");
        QVERIFY(!s.enabled("cmbK0700A"));
        QVERIFY(!s.enabled("cmbK0700B"));
        // The list is unusable because something around it closed, while its own flag stays set.
        QVERIFY(s.ownEnabled("cmbK0700A"));
        QCOMPARE(s.c<DBComboBox>("cmbK0700A")->text(), QString());
        QCOMPARE(storedText(s, "K0700A"), QStringLiteral("2"));  // the gate writes nothing

        // B alone is enough to open the lists, with A just unchecked.
        s.clickBox("chkK0510B");
        QVERIFY(s.enabled("cmbK0700A"));
        QVERIFY(s.enabled("cmbK0700B"));
        // K0710B comes before K0100 in the tab order and turns the page.
        s.leave("cmbK0700B", RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 20);
        s.showPage(19);

        // With A and B both off, the trip to page 20 and back turns the two columns null, where
        // the click alone had left K0700A at 2.
        s.clickBox("chkK0510B");
        s.showPage(20);
        s.showPage(19);
        QVERIFY(!s.enabled("cmbK0700B"));
        QCOMPARE(storedText(s, "K0700A"), QStringLiteral("null"));
        QCOMPARE(storedText(s, "K0700B"), QStringLiteral("null"));
    }

    // None of the above clears A and B, which closes K0710 through their own click rules.
    void k0510NoneClosesK0700()
    {
        // D is seeded too, to show that the click clears more than the two gates; C was never set
        // and must stay null.
        RuleScenario s({{"K0510A", "True"}, {"K0510B", "True"}, {"K0510D", "True"}});
        s.showPage(19);
        QVERIFY(s.enabled("cmbK0700A"));
        s.clickBox("chkK0510Z");
        for (const char* member : {"K0510A", "K0510B", "K0510C", "K0510D"})
            QVERIFY2(s.stored(QLatin1String(member)).isNull(), member);
        QCOMPARE(s.stored("K0510Z").toInt(), 1);
        QVERIFY(!s.enabled("cmbK0700A"));
    }

    // M0210 "0" skips the stage counts and, left by Tab, goes on to M1030.
    void m0210SkipsM0300()
    {
        RuleScenario s({{"M0300A", 1}, {"M0300G", 2}});
        s.showPage(21);
        QCOMPARE(s.focused(), QStringLiteral("chkM0100A"));
        QVERIFY(s.enabled("edtM0300A"));
        s.pickEntry("cmbM0210", "0");
        QVERIFY(!s.enabled("edtM0300G"));
        // The pick clears at once, before any page change: the 1 in A and the 2 in G are gone
        // already.
        for (const QChar stage : QStringLiteral("ABCDEFG"))
            QVERIFY(s.stored(QStringLiteral("M0300") + stage).isNull());
        s.leave("cmbM0210", RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 22);
        QCOMPARE(s.focused(), QStringLiteral("edtM1030"));

        s.showPage(21);
        QVERIFY(!s.enabled("edtM0300A"));  // the page derives it again
        s.pickEntry("cmbM0210", "1");
        QVERIFY(s.enabled("edtM0300A"));
        // Answering "1" opens the counts again but does not bring back the 1 that A held before.
        QCOMPARE(s.c<QLineEdit>("edtM0300A")->text(), QString());
    }

    // Counterpart of the skip above: with "1" stored, Tab goes to the first stage count on the
    // same page.
    void m0210LeftWithYesStays()
    {
        RuleScenario s({{"M0210", "1"}});
        s.showPage(21);
        s.leave("cmbM0210", RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 21);
        QCOMPARE(s.focused(), QStringLiteral("edtM0300A"));
    }

    void page22StartsAtM1030WithoutDeepUlcers_data()
    {
        QTest::addColumn<QVariant>("c");
        QTest::addColumn<QVariant>("d");
        QTest::addColumn<QVariant>("f");
        QTest::addColumn<bool>("atM1030");
        // Null and zero both count as no ulcer. One positive count is enough to keep the focus
        // away from M1030, such as c = 2 with the others null.
        QTest::newRow("none counted") << QVariant() << QVariant() << QVariant() << true;
        QTest::newRow("all zero") << QVariant(0) << QVariant(0) << QVariant(0) << true;
        QTest::newRow("stage 3") << QVariant(2) << QVariant() << QVariant() << false;
        QTest::newRow("unstageable") << QVariant(0) << QVariant(0) << QVariant(1) << false;
    }
    void page22StartsAtM1030WithoutDeepUlcers()
    {
        QFETCH(QVariant, c);
        QFETCH(QVariant, d);
        QFETCH(QVariant, f);
        QFETCH(bool, atM1030);
        RuleScenario s({{"M0300C", c}, {"M0300D", d}, {"M0300F", f}});
        s.showPage(22);
        // Moves the focus off first, so that finding it on edtM1030 afterwards is the entry rule's
        // doing and not left over from showPage.
        s.focusOn("chkM1040A");
        s.window().Pageform->showActivePage();  // the entry rule alone
        QCOMPARE(s.focused() == QLatin1String("edtM1030"), atM1030);
    }

    void n0300GatesInsulin_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("open");
        QTest::newRow("no injections") << "0" << false;
        QTest::newRow("three days") << "3" << true;
        QTest::newRow("unanswered") << "" << true;
    }
    void n0300GatesInsulin()
    {
        QFETCH(QString, answer);
        QFETCH(bool, open);
        // Starting at "0" makes opening a real change. For the answer "0" the pick repeats the
        // stored value and must still clear both items, which showing the page did not.
        RuleScenario s({{"N0300", "0"}, {"N0350A", "2"}, {"N0350B", "1"}});
        s.showPage(23);
        QCOMPARE(s.focused(), QStringLiteral("chkM1200A"));
        // Showing the page closes N0350 for "0" but clears nothing.
        QVERIFY(!s.ownEnabled("gbN0350"));
        QVERIFY(!s.ownEnabled("cmbN0350A"));
        QCOMPARE(storedText(s, "N0350A"), QStringLiteral("2"));

        if (answer.isEmpty())
            s.emptyEntry("cmbN0300");
        else
            s.pickEntry("cmbN0300", answer);
        // Here the rule sets the flags of the lists as well as that of the box, unlike K0700,
        // where the list keeps its own flag.
        for (const char* control : {"gbN0350", "cmbN0350A", "cmbN0350B"})
            QVERIFY2(s.ownEnabled(QLatin1String(control)) == open, control);
        QCOMPARE(storedText(s, "N0350A"), open ? QStringLiteral("2") : QStringLiteral("null"));
        QCOMPARE(storedText(s, "N0350B"), open ? QStringLiteral("1") : QStringLiteral("null"));
    }

    void page23OpensInsulinForInjections()
    {
        RuleScenario s({{"N0300", "4"}, {"N0350A", "4"}});
        s.showPage(23);
        QVERIFY(s.enabled("cmbN0350A"));
        s.c<DBComboBox>("cmbN0300")->setText(QStringLiteral("0"));  // on screen only: no pick
        // Calls the show handler directly, so that it judges the text just put on screen. It
        // closes the lists for that "0" and still leaves the stored 4 alone.
        s.window().handlers().call(QStringLiteral("Page23Show"), s.w("Page23"));
        QVERIFY(!s.enabled("cmbN0350B"));
        QCOMPARE(storedText(s, "N0350A"), QStringLiteral("4"));
    }

    void lockedWindowWritesNothing()
    {
        // A locked window still derives what is enabled but clears nothing: K0700A keeps its 3
        // behind a closed list, and M0300B keeps its 1 although M0210 is "0".
        RuleScenario s({{"K0200B", -2}, {"K0700A", "3"}, {"M0210", "0"}, {"M0300B", 1}}, OpenMode::Locked);
        s.showPage(19);
        QCOMPARE(s.c<QLineEdit>("Edit1")->text(), QStringLiteral("-"));
        QVERIFY(!s.enabled("cmbK0700A"));
        QCOMPARE(storedText(s, "K0700A"), QStringLiteral("3"));
        s.showPage(21);
        QVERIFY(!s.ownEnabled("gbM0300"));
        QCOMPARE(storedText(s, "M0300B"), QStringLiteral("1"));
    }

    void showingPages19To23TwiceIsShowingThemOnce()
    {
        // The seeds give the pages something to derive, such as a dash, closed lists and closed
        // counts; an empty string means the second showing changed nothing.
        RuleScenario s({{"K0200B", -2}, {"K0700A", "1"}, {"M0210", "0"}, {"M0300A", 3}, {"N0300", "0"}, {"N0350B", "2"}});
        for (int page : {19, 21, 22, 23}) {
            s.showPage(page);
            QCOMPARE(s.whatShowingAgainChanges(), QString());
        }
    }
};

TENDREL_TEST_MAIN(TestSectionKLMN)
#include "tst_sectionklmn.moc"
