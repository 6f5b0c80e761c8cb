/*
 * Pins down how the O0100 boxes and the O0400 rows on pages 24 to 27 depend on each other: minutes
 * open or close the rest of a row, days are checked against the dates, the ongoing box fills the
 * end date, and Tab passes over rows of zeros. Tests seed columns in a RuleScenario, show a page,
 * act on its controls and then compare enabled state, stored values and focus. A dialog has to be
 * expected before the step that raises it. Where control names are built from the row letter, the
 * seeds and the checks use the same letter.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "UserInput.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Field.h"

#include <QLineEdit>

namespace {

// Shared by the two span tests, which must expect the same words.
const QString kSpanMessage = QStringLiteral("The number of days cannot be greater than the range of the start and end dates");

// Null becomes the word null, so a cleared column and an empty string do not compare equal.
QString storedText(RuleScenario& s, const QString& column)
{
    const QVariant value = s.stored(column);
    return value.isNull() ? QStringLiteral("null") : value.toString();
}

// Row A with minutes, co-treatment minutes, days, a start date and the ongoing box.
QVariantMap answeredRowA(const QVariant& start, const QVariant& end, const QString& days)
{
    // The 30 minutes keep the row open; with zeros in all three minutes the days and dates would
    // be closed and cleared before the span could be checked. A null start or end seeds an empty
    // date.
    return {{"O0400A1", 30}, {"O0400A3A", 10}, {"O0400A4", days}, {"O0400A5", start}, {"O0400A6", end}};
}

// The toolbar is disabled while the days or a date have the focus and their check is still to
// come, and it stays so after a failed check. It is released once days that fit have been left.
bool toolbarHeld(RuleScenario& s) { return !s.w("MyToolbar")->isEnabled(); }

}  // namespace

class TestSectionO : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void o0100NoneOfTheAbove()
    {
        // Exclusion is checked in both directions: Z clears the others, then another box clears Z.
        // DBCheckBox61 is the control behind O0100D, as the last comparison shows.
        RuleScenario s({{"O0100D", "True"}, {"O0100N99", "True"}});
        s.showPage(24);
        QCOMPARE(s.focused(), QStringLiteral("chkO0100A"));
        s.clickBox("chkO0100Z");
        QVERIFY(s.stored("O0100D").isNull());
        QVERIFY(s.stored("O0100N99").isNull());
        QCOMPARE(s.stored("O0100Z").toInt(), 1);
        s.clickBox("DBCheckBox61");
        QVERIFY(s.stored("O0100Z").isNull());
        QCOMPARE(s.stored("O0100D").toInt(), 1);
    }

    // Minutes all exactly "0" close the rest of the row and clear it, except the ongoing box.
    void minutesGateTheirRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("coTreatment");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QStringList>("minutes");
        QTest::addColumn<bool>("open");
        const QStringList zero {"0", "0", "0"};
        // The co-treatment and days controls are listed by name because their spelling differs:
        // row A has cmbo0400a4 where row B has cmbO0400B4.
        QTest::newRow("A none") << "A" << "cmbO0400A3A" << "cmbo0400a4" << zero << false;
        // An empty minute is not a zero, so "0", "", "0" leaves the row open.
        QTest::newRow("A one unanswered") << "A" << "cmbO0400A3A" << "cmbo0400a4" << QStringList {"0", "", "0"} << true;
        QTest::newRow("B some") << "B" << "cmbO0400B3A" << "cmbO0400B4" << QStringList {"0", "0", "45"} << true;
        QTest::newRow("C none") << "C" << "cmbO0400C3A" << "cmbO0400C4" << zero << false;
    }
    void minutesGateTheirRow()
    {
        QFETCH(QString, row);
        QFETCH(QString, coTreatment);
        QFETCH(QString, days);
        QFETCH(QStringList, minutes);
        QFETCH(bool, open);
        const QString item = QStringLiteral("O0400") + row;
        // The dependent columns start out filled, so that clearing them is a visible change. Only
        // the first minute is seeded; the other two start as null.
        RuleScenario s({{item + "1", 20}, {item + "3A", 10}, {item + "4", "3"}, {item + "5", QDate(2026, 3, 1)},
                        {item + "6chk", "True"}});
        QCOMPARE(storedText(s, item + "6"), QStringLiteral("2079-06-06"));  // the ongoing rule ran at load
        // Rows A and B sit on page 25, row C on page 26.
        s.showPage(row == QLatin1String("C") ? 26 : 25);
        // The minutes go in one after the other. In "B some" the third is still empty after the
        // two zeros, so the row never passes through three zeros and its seeds survive until 45
        // arrives.
        for (int i = 0; i < 3; ++i)
            s.typeInto(QStringLiteral("edt%1%2").arg(item).arg(i + 1), minutes.at(i));
        for (const QString& dependant : {coTreatment, days, QStringLiteral("edt") + item + "5", QStringLiteral("chk") + item + "6chk"})
            QVERIFY2(s.enabled(dependant) == open, qPrintable(dependant));
        // Each column must be null exactly when the row closed. Column 6 counts too: it held the
        // marker date from the load, so closing the row removes even that.
        for (const QString& cleared : {QStringLiteral("3A"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")})
            QVERIFY2(s.stored(item + cleared).isNull() == !open, qPrintable(item + cleared));
        QCOMPARE(s.field(item + "6chk"), QStringLiteral("True"));
    }

    // Choosing days sums the minutes: a row of zeros and one unanswered minute gets its days cleared again.
    void daysNeedMinutes_data()
    {
        QTest::addColumn<QVariant>("concurrent");
        QTest::addColumn<bool>("kept");
        QTest::newRow("no minutes at all") << QVariant() << false;
        QTest::newRow("concurrent minutes") << QVariant(15) << true;
    }
    void daysNeedMinutes()
    {
        QFETCH(QVariant, concurrent);
        QFETCH(bool, kept);
        // The unanswered minute keeps the row open at first, since null is not "0", and so the
        // days can be picked at all. The pick then adds up 0 + 0 = 0 and clears the 3; with 15
        // concurrent minutes the sum is 15 and the 3 stays.
        RuleScenario s({{"O0400A1", 0}, {"O0400A2", concurrent}, {"O0400A3", 0}, {"O0400A3A", 5}});
        s.showPage(25);
        QVERIFY(s.enabled("cmbo0400a4"));
        s.pickEntry("cmbo0400a4", "3");
        QCOMPARE(s.field("O0400A4"), kept ? QStringLiteral("3") : QString());
        // The field and the box are compared separately, because clearing the value must also
        // empty what is on screen.
        QCOMPARE(s.c<DBComboBox>("cmbo0400a4")->text(), kept ? QStringLiteral("3") : QString());
        QCOMPARE(s.enabled("cmbO0400A3A"), kept);
        QCOMPARE(s.enabled("cmbo0400a4"), kept);  // its box closes ...
        QVERIFY(s.ownEnabled("cmbo0400a4"));      // ... never its own flag
        // A failed sum clears more than the days: the seeded 5 co-treatment minutes go as well.
        QCOMPARE(storedText(s, "O0400A3A"), kept ? QStringLiteral("5") : QStringLiteral("null"));
    }

    // Leaving the days or a date checks the days against the span of the dates, both days counted.
    void daysMustFitTheSpan_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("fits");
        const QVariant first(QDate(2026, 3, 1));
        const QVariant third(QDate(2026, 3, 3));
        // From 1 to 3 March the span is 3 - 1 + 1 = 3 days, so 3 days fit and 4 do not.
        QTest::newRow("three of three") << first << third << "3" << "cmbo0400a4" << true;
        QTest::newRow("four of three") << first << third << "4" << "cmbo0400a4" << false;
        QTest::newRow("four of three, start left") << first << third << "4" << "edtO0400A5" << false;
        // Reversed dates raise no message, and neither does a missing start, although 7 days are
        // entered there.
        QTest::newRow("dates reversed") << third << first << "3" << "edtO0400A6" << true;
        QTest::newRow("no start date") << QVariant() << third << "7" << "cmbo0400a4" << true;
        // The marker as end date gives a span of decades, so 7 days fit without trouble.
        QTest::newRow("ongoing") << first << QVariant(QDate(2079, 6, 6)) << "7" << "edtO0400A5" << true;
    }
    void daysMustFitTheSpan()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(QString, days);
        QFETCH(QString, left);
        QFETCH(bool, fits);
        RuleScenario s(answeredRowA(start, end, days));
        s.showPage(25);
        // Entering the control is what holds the toolbar, so this must come before the check that
        // it is held.
        s.focusOn(left);
        QVERIFY(toolbarHeld(s));
        if (!fits)
            s.dialogs.expect(Dialogs::Kind::Plain, kSpanMessage);
        s.leave(left, RuleScenario::Leave::Mouse, QStringLiteral("edtO0400A1"));
        QCOMPARE(toolbarHeld(s), !fits);
        // A failed check puts the focus back on the control that was left, which may be a date and
        // not the days: with the start date left, it returns to edtO0400A5.
        QCOMPARE(s.focused(), fits ? QStringLiteral("edtO0400A1") : left);
    }

    // Leaving for another page with days that do not fit brings the row's page back, whether the page
    // switches before the check runs or after it: the held toolbar cannot strand the nurse.
    void aFailedSpanCheckBringsTheRowBack_data()
    {
        QTest::addColumn<bool>("switchFirst");
        QTest::newRow("page switched, then checked") << true;
        QTest::newRow("checked, then page switched") << false;
    }
    void aFailedSpanCheckBringsTheRowBack()
    {
        QFETCH(bool, switchFirst);
        // 1 to 2 March spans 2 days, so the seeded 5 cannot fit, while the 2 picked at the end
        // does.
        RuleScenario s(answeredRowA(QDate(2026, 3, 1), QDate(2026, 3, 2), QStringLiteral("5")));
        s.showPage(25);
        s.focusOn("cmbo0400a4");
        s.dialogs.expect(Dialogs::Kind::Plain, kSpanMessage);
        if (switchFirst) {
            // The page moves while the days still have the focus, so the check runs only once the
            // switch is under way.
            s.showPage(24);
        } else {
            // What a click on a tab does under a window system: the focus leaves first, the page changes after.
            s.w("edtO0400A1")->setFocus(Qt::MouseFocusReason);
            s.window().Pageform->setActivePage(23);
        }
        // Both orders must come to rest in the same state, so nothing is compared before the
        // window has settled.
        s.settle();
        QCOMPARE(s.page(), 25);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 25 of 33"));
        QCOMPARE(s.focused(), QStringLiteral("cmbo0400a4"));
        QVERIFY(toolbarHeld(s));

        // The way out is to correct the days: once 2 is picked and left, the check passes and the
        // toolbar is usable again.
        s.pickEntry("cmbo0400a4", "2");
        s.leave("cmbo0400a4", RuleScenario::Leave::Mouse, QStringLiteral("edtO0400A1"));
        QVERIFY(!toolbarHeld(s));
    }

    // The ongoing box puts the marker into the end date and hides its picker; unchecking keeps the marker.
    void ongoingRoundTrip()
    {
        // A real end date is seeded to show that the marker overwrites it and that unchecking does
        // not bring 10 March back.
        RuleScenario s({{"O0400B1", 60}, {"O0400B6", QDate(2026, 3, 10)}});
        s.showPage(25);
        auto* end = s.c<DBDateEdit>("edtO0400B6");
        s.clickBox("chkO0400B6chk");
        QCOMPARE(storedText(s, "O0400B6"), QStringLiteral("2079-06-06"));
        QCOMPARE(s.stored("O0400B6chk").toInt(), 1);
        QVERIFY(!end->isVisible());
        s.clickBox("chkO0400B6chk");
        QVERIFY(end->isVisible());
        QCOMPARE(end->date(), QDate(2079, 6, 6));
        QCOMPARE(storedText(s, "O0400B6"), QStringLiteral("2079-06-06"));
        // Unchecking stores 0 and not null, so the box keeps an answer.
        QCOMPARE(s.stored("O0400B6chk").toInt(), 0);
    }

    // Rows D to F: total minutes "0" close and clear the days; the minutes stay usable.
    void totalMinutesGateTheDays_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<bool>("open");
        QTest::newRow("D none") << "D" << "0" << false;
        QTest::newRow("E none") << "E" << "0" << false;
        QTest::newRow("E fifteen") << "E" << "15" << true;
        // An empty total is not "0", so the days stay open and keep their 4.
        QTest::newRow("F unanswered") << "F" << "" << true;
    }
    void totalMinutesGateTheDays()
    {
        QFETCH(QString, row);
        QFETCH(QString, minutes);
        QFETCH(bool, open);
        const QString item = QStringLiteral("O0400") + row;
        RuleScenario s({{item + "1", 30}, {item + "2", "4"}});
        s.showPage(26);
        s.typeInto(QStringLiteral("edt") + item + "1", minutes);
        // The rule sets the flag on two boxes and on the list itself, so the three must agree.
        for (const QString& closed : {QStringLiteral("gb") + item, QStringLiteral("gb") + item + "2", QStringLiteral("cmb") + item + "2"})
            QVERIFY2(s.ownEnabled(closed) == open, qPrintable(closed));
        QCOMPARE(storedText(s, item + "2"), open ? QStringLiteral("4") : QStringLiteral("null"));
        // If the minutes closed along with the row's box, a "0" typed by mistake could never be
        // corrected.
        QVERIFY(s.enabled(QStringLiteral("edt") + item + "1"));
        // Going from "0" to 20 proves that the gate opens again; in the rows that were open it
        // must simply stay so.
        s.typeInto(QStringLiteral("edt") + item + "1", QStringLiteral("20"));
        QVERIFY(s.enabled(QStringLiteral("cmb") + item + "2"));
    }

    // Showing page 26 derives row C again but leaves rows D to F as their own rules left them.
    void page26DerivesRowCOnly()
    {
        RuleScenario s({{"O0400C1", 0}, {"O0400C2", 0}, {"O0400C3", 0}, {"O0400D1", 0}});
        s.showPage(26);
        QCOMPARE(s.focused(), QStringLiteral("edtO0400C1"));
        QVERIFY(!s.enabled("cmbO0400C4"));
        QVERIFY(!s.enabled("cmbO0400D2"));
        // The controls are forced open past the rules, so that the next showing reveals which rows
        // it derives: C closes again, D stays as forced.
        s.w("gbO0400C2")->setEnabled(true);
        // Row D needs three calls because its rule closes both boxes and the list.
        s.w("gbO0400D2")->setEnabled(true);
        s.w("gbO0400D")->setEnabled(true);
        s.w("cmbO0400D2")->setEnabled(true);
        // Page 27 comes between so that page 26 is shown anew.
        s.showPage(27);
        QCOMPARE(s.focused(), QStringLiteral("cmbO0420"));
        s.showPage(26);
        QVERIFY(!s.enabled("cmbO0400C4"));
        QVERIFY(s.enabled("cmbO0400D2"));
    }

    void zeroRowsAreLeftByTab_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QVariantMap>("columns");
        QTest::addColumn<int>("pageAfter");
        // Three zeros in row B send Tab from page 25 to 26, and a single zero in row F sends it
        // from 26 to 27. The 5 in O0400B2 alone is enough to stay on page 25.
        QTest::newRow("B none") << "edtO0400B3" << QVariantMap {{"O0400B1", 0}, {"O0400B2", 0}, {"O0400B3", 0}} << 26;
        QTest::newRow("B some") << "edtO0400B3" << QVariantMap {{"O0400B1", 0}, {"O0400B2", 5}, {"O0400B3", 0}} << 25;
        QTest::newRow("F none") << "edtO0400F1" << QVariantMap {{"O0400F1", 0}} << 27;
        QTest::newRow("F some") << "edtO0400F1" << QVariantMap {{"O0400F1", 40}} << 26;
    }
    void zeroRowsAreLeftByTab()
    {
        QFETCH(QString, left);
        QFETCH(QVariantMap, columns);
        QFETCH(int, pageAfter);
        RuleScenario s(columns);
        const int page = left == QLatin1String("edtO0400B3") ? 25 : 26;
        s.showPage(page);
        // BackTab goes first on the same scenario, since it must not turn the page even for a row
        // of zeros.
        s.leave(left, RuleScenario::Leave::BackTab);
        QCOMPARE(s.page(), page);
        s.leave(left, RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), pageAfter);
    }

    void minutesTakeNineDigits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("pageNumber");
        QTest::newRow("individual") << "edtO0400A1" << 25;
        QTest::newRow("co-treatment") << "cmbO0400B3A" << 25;
        QTest::newRow("total") << "edtO0400E1" << 26;
    }
    void minutesTakeNineDigits()
    {
        QFETCH(QString, edit);
        QFETCH(int, pageNumber);
        // The 10 minutes keep row B open, so that its co-treatment box can be typed into.
        RuleScenario s({{"O0400B1", 10}});
        s.showPage(pageNumber);
        // Ten digits are typed and nine are kept: the last one is dropped and the first nine
        // stand.
        s.typeInto(edit, QStringLiteral("1234567890"));
        QCOMPARE(s.c<QLineEdit>(edit)->text(), QStringLiteral("123456789"));
    }

    // The minutes hold nine characters by every way in, as typed: what would
    // be longer is refused whole, and the words name the box and the length.
    void minutesHoldNineByEveryWayIn_data() { UserInput::addTextWayRows(); }
    void minutesHoldNineByEveryWayIn()
    {
        QFETCH(int, way);
        // The data column carries the way as an int, so it is turned back into the enum here.
        const auto into = UserInput::TextWay(way);
        RuleScenario s({{"O0400B1", 10}});
        s.showPage(25);
        auto* edit = s.c<QLineEdit>(QStringLiteral("edtO0400A1"));
        // The number told is the length the box would have reached: "-5" and ten digits give 2 +
        // 10 = 12, and nine digits with "7" give 10.
        const QString tooLong = QStringLiteral("O0400A1: the box holds at most 9 characters; with the text it would hold %1.");
        // When text is refused, shown equals before, as nothing of it is kept. An empty told marks
        // text that fits, like "12" with seven more digits, which makes exactly nine.
        const struct {
            const char* before;
            const char* text;
            const char* shown;
            QString told;
        } cases[] {
            {"", "1234567890123", "", tooLong.arg(13)},
            {"-5", "1234567890", "-5", tooLong.arg(12)},
            {"123456789", "7", "123456789", tooLong.arg(10)},
            {"12", "3456789", "123456789", QString()},
        };
        for (const auto& c : cases) {
            s.typeInto(QStringLiteral("edtO0400A1"), QString::fromLatin1(c.before));
            // Puts the cursor at the end with nothing selected, so the text is appended. A
            // selection would be replaced, and the lengths above would no longer hold.
            edit->end(false);
            // Some ways put the words in a note beside the box instead of a dialog. For those no
            // dialog is expected, and the note is compared at the end of the loop.
            if (!c.told.isEmpty() && !UserInput::toldBeside(into))
                s.dialogs.expect(Dialogs::Kind::Error, c.told);
            UserInput::putText(edit, QString::fromLatin1(c.text), into);
            // Waits, since the dialog may come after putText returns. Verifying inside the loop
            // ties each message to its own case.
            QTRY_VERIFY2(s.dialogs.verify(), qPrintable(s.dialogs.problems()));
            QCOMPARE(edit->text(), QString::fromLatin1(c.shown));
            if (UserInput::toldBeside(into) && !c.told.isEmpty())
                QCOMPARE(UserInput::noteBeside(edit), c.told);
        }
    }

    // The dates of a row without minutes are off: nothing enters them by any
    // way, nothing is said, and the post stores none.
    void theDatesOfARowWithoutMinutesTakeNothing_data() { UserInput::addTextWayRows(); }
    void theDatesOfARowWithoutMinutesTakeNothing()
    {
        QFETCH(int, way);
        const auto into = UserInput::TextWay(way);
        // Three zeros close row A, while row B stays open beside it.
        RuleScenario s({{"O0400A1", 0}, {"O0400A2", 0}, {"O0400A3", 0}, {"O0400B1", 10}});
        s.showPage(25);
        // The co-treatment box is tried along with the dates, because the same zeros close it.
        for (const char* name : {"edtO0400A5", "edtO0400A6", "cmbO0400A3A"}) {
            auto* box = s.c<QLineEdit>(QString::fromLatin1(name));
            QVERIFY(!box->isEnabled());
            UserInput::tryText(box, QStringLiteral("05/10/2021"), into);
            QCOMPARE(box->text(), QString());
            QCOMPARE(UserInput::noteBeside(box), QString());
        }
        s.settle();
        // Saves through the navigator's button as a user would; text held anywhere out of sight
        // would reach the columns here.
        QTest::mouseClick(s.window().RzDBNavigator1->postButton(), Qt::LeftButton);
        for (const char* column : {"O0400A5", "O0400A6", "O0400A3A"})
            QCOMPARE(storedText(s, QString::fromLatin1(column)), QStringLiteral("null"));
    }

    void lockedWindowWritesNothing()
    {
        // The seeds contradict the rules on purpose: days beside three zeros, and 5 March instead
        // of the marker beside a checked ongoing box. The locked window closes the row and hides
        // the picker, but leaves both columns as they were read.
        RuleScenario s({{"O0400A1", 0}, {"O0400A2", 0}, {"O0400A3", 0}, {"O0400A4", "2"}, {"O0400A6chk", "True"},
                        {"O0400A6", QDate(2026, 3, 5)}},
                       OpenMode::Locked);
        s.showPage(25);
        QVERIFY(!s.ownEnabled("gbO0400A"));
        QCOMPARE(storedText(s, "O0400A4"), QStringLiteral("2"));
        QCOMPARE(storedText(s, "O0400A6"), QStringLiteral("2026-03-05"));
        QVERIFY(!s.w("edtO0400A6")->isVisible());
    }

    void showingPages24To27TwiceIsShowingThemOnce()
    {
        // Covers a closed row A, an open row B, an ongoing row C and a closed row E, so that
        // showing their pages has something to derive.
        RuleScenario s({{"O0400A1", 0}, {"O0400A2", 0}, {"O0400A3", 0}, {"O0400B1", 5}, {"O0400B4", "1"},
                        {"O0400C6chk", "True"}, {"O0400E1", 0}});
        for (int page : {24, 25, 26, 27}) {
            s.showPage(page);
            QCOMPARE(s.whatShowingAgainChanges(), QString());
        }
    }
};

TENDREL_TEST_MAIN(TestSectionO)
#include "tst_sectiono.moc"
