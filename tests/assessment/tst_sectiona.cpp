/*
 * Drives the assessment window as a user would and checks the rules of its first two pages: which
 * entries are refused, when a page moves on, and which items open, close, clear or copy their
 * values. A test builds a RuleScenario from a few column values, types, picks or leaves controls
 * through it, then compares focus, page and stored columns. A dialog has to be announced with
 * expect() before the action that raises it, and VERIFY_DIALOGS settles the account afterwards.
 * Slots ending in _data fill the rows that the slot of the same name reads with QFETCH. Expected
 * ages hold only while the scenario takes 14 March 2026 as today.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "UserInput.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Table.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBNavigator.h"
#include "platform/data/Field.h"

#include <QAction>
#include <QCalendarWidget>
#include <QToolButton>

namespace {

const QString kSsnMessage = QStringLiteral("Social Security Number must be 9 digits, and spaces are not allowed.");
const QString kMedicaidMessage = QStringLiteral("Medicaid number must consist of 9 digits and spaces are not allowed.");
const QString kNoSsn = QStringLiteral("You Have to type in a Social Security Number");

// Lets a data row write "" for an unanswered item: the column then starts as null rather than as
// an empty string.
QVariant orNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Rebuilds the expected question with the same Field::formatDate that the tests use to type the
// date, so the wording follows the date format in force instead of a fixed one.
QString ageQuestion(const QDate& birth, int age)
{
    return QStringLiteral("The date you entered, %1, states the member is %2 years old. Is this the correct age?")
        .arg(Field::formatDate(birth))
        .arg(age);
}

}  // namespace

// No state passes from one test or row to the next, because every test function builds its own
// RuleScenario on its stack.
class TestSectionA : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The two flags are independent. The empty row is refused although nothing was changed, so
    // posting stays disabled. In the row with letters, "12a45b6789" loses a and b and leaves
    // 12456789, which is eight digits and therefore refused.
    void theSocialSecurityNumberNeedsNineDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("postEnabled");
        QTest::newRow("nine digits") << "123456789" << false << true;
        QTest::newRow("eight digits") << "12345678" << true << true;
        QTest::newRow("letters are dropped") << "12a45b6789" << true << true;
        QTest::newRow("empty") << "" << true << false;
    }
    void theSocialSecurityNumberNeedsNineDigits()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(bool, postEnabled);
        // The null is passed on purpose: without it the scenario's record already holds a number,
        // and typing the same nine digits would be no change to post.
        RuleScenario s({{QStringLiteral("A0600A"), QVariant()}});
        // Posting must be off before anything is typed, otherwise the closing check on the
        // navigator would prove nothing about the typing.
        QVERIFY(!s.window().RzDBNavigator1->isEnabled());
        s.typeInto(QStringLiteral("JvDBMaskEdit1"), typed);
        if (refused)
            s.dialogs.expect(Dialogs::Kind::Plain, kSsnMessage);
        // The length rule runs when the box is left, not while typing, so this Tab is what brings
        // up the message.
        s.leave(QStringLiteral("JvDBMaskEdit1"), RuleScenario::Leave::Tab);
        VERIFY_DIALOGS(s.dialogs);
        // A refusal puts the focus back into the box; an accepted number lets Tab reach the next
        // one.
        QCOMPARE(s.focused(), refused ? QStringLiteral("JvDBMaskEdit1") : QStringLiteral("JvDBMaskEdit2"));
        QCOMPARE(s.page(), 1);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 1 of 33"));
        QCOMPARE(s.window().RzDBNavigator1->isEnabled(), postEnabled);
    }

    // "stored" is separate from "refused" because the two do not go together. Five digits draw the
    // message and still reach A0700, whereas a lower-case n never gets into the box, so the box is
    // left empty, which is allowed.
    void theMedicaidNumberNeedsNineDigitsOrAMarker_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("N") << "N" << "N" << false;
        QTest::newRow("+") << "+" << "+" << false;
        QTest::newRow("lower-case n is dropped") << "n" << "" << false;
        QTest::newRow("five digits") << "12345" << "12345" << true;
        QTest::newRow("nine digits") << "123456789" << "123456789" << false;
        QTest::newRow("ten digits") << "1234567890" << "1234567890" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void theMedicaidNumberNeedsNineDigitsOrAMarker()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        RuleScenario s;
        s.typeInto(QStringLiteral("JvDBMaskEdit3"), typed);
        if (refused)
            s.dialogs.expect(Dialogs::Kind::Plain, kMedicaidMessage);
        s.leave(QStringLiteral("JvDBMaskEdit3"), RuleScenario::Leave::Tab);
        VERIFY_DIALOGS(s.dialogs);
        // The field is compared for refused rows too: the message keeps the focus but does not
        // take the typed digits back.
        QCOMPARE(s.field(QStringLiteral("A0700")), stored);
        // Compares two truth values, so one line covers both directions: the focus stays exactly
        // when the row is refused.
        QCOMPARE(s.focused() == QLatin1String("JvDBMaskEdit3"), refused);
    }

    // "warning" and "age" exclude each other: a row with age -1 expects the plain warning, any
    // other row expects the age question answered by "yes". "held" says whether the focus stays in
    // the date.
    void theBirthDateMustLieInThePastAndBeConfirmed_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("age");  // -1: no question
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("held");
        // Written out rather than read from the system clock, so that the ages below do not drift
        // as time passes.
        const QDate today(2026, 3, 14);
        QTest::newRow("today") << today << "Warning!! You have entered today 's date." << -1 << false << true;
        QTest::newRow("tomorrow") << today.addDays(1) << "Warning!! You entered a date that has not passed!" << -1 << false << true;
        // The birthday itself already counts: born 14 March 2016 gives 10 on 14 March 2026. Born a
        // day later, on 15 March 2016, the member is still 9, because the tenth birthday is
        // tomorrow.
        QTest::newRow("ten years ago today, Yes") << QDate(2016, 3, 14) << "" << 10 << true << false;
        QTest::newRow("ten years ago tomorrow, No") << QDate(2016, 3, 15) << "" << 9 << false << true;
    }
    void theBirthDateMustLieInThePastAndBeConfirmed()
    {
        QFETCH(QDate, birth);
        QFETCH(QString, warning);
        QFETCH(int, age);
        QFETCH(bool, yes);
        QFETCH(bool, held);
        RuleScenario s;
        s.typeInto(QStringLiteral("JvDBDatePickerEdit1"), Field::formatDate(birth));
        if (age < 0)
            s.dialogs.expect(Dialogs::Kind::Plain, warning);
        else
            s.dialogs.expect(Dialogs::Kind::Confirmation, ageQuestion(birth, age), yes ? Dialogs::Button::Yes : Dialogs::Button::No);
        s.leave(QStringLiteral("JvDBDatePickerEdit1"), RuleScenario::Leave::Tab);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.focused() == QLatin1String("JvDBDatePickerEdit1"), held);

        // Next is held back while the date waits; a confirmed date lets it work at once.
        if (age < 0)
            s.dialogs.expect(Dialogs::Kind::Plain, warning);
        else if (held)
            s.dialogs.expect(Dialogs::Kind::Confirmation, ageQuestion(birth, age), Dialogs::Button::Yes);
        // A date of today or later is warned about again and page 1 stays. In the No row the click
        // asks the question a second time, and the Yes given now lets the same click go on to page
        // 2. The row already confirmed expects no dialog here.
        QTest::mouseClick(s.window().BtnPreviewNextPage, Qt::LeftButton);
        s.settle();
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.page(), age < 0 ? 1 : 2);
    }

    // One box for each try, saying how a date is typed; the held-back button waits.
    void aBirthDateThatIsNoDateIsRefusedOnceAndHoldsNext()
    {
        // 31/31/1950 is no date whether the day or the month comes first, so the test does not
        // depend on the order the date format uses.
        RuleScenario s;
        const QString typed = QStringLiteral("31/31/1950");
        s.typeInto(QStringLiteral("JvDBDatePickerEdit1"), typed);
        // The quoted text must be exactly what was typed. The pattern is shown in capitals and the
        // example is 31 January 1950, both taken from Field so that they follow its format.
        const QString refusal = QStringLiteral("\"31/31/1950\" is not a date. Please type the date as %1, for example %2.")
                                    .arg(Field::dateFormat().toUpper(), Field::formatDate(QDate(1950, 1, 31)));
        s.dialogs.expect(Dialogs::Kind::Error, refusal);
        // The date is still focused, so this one click both leaves it, which raises the refusal,
        // and asks for the next page, which must not come.
        QTest::mouseClick(s.window().BtnPreviewNextPage, Qt::LeftButton);
        s.settle();
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.page(), 1);
        QCOMPARE(s.focused(), QStringLiteral("JvDBDatePickerEdit1"));
        // The refused text must not reach the field in any form, not even as a partly read date.
        QVERIFY(s.field(QStringLiteral("A0900")).isEmpty());
    }

    // Goes through one waiting date from start to end: emptied, held against two toolbar buttons,
    // passed by the tabs, then filled in and confirmed, after which the buttons work without
    // asking.
    void aBirthDateWaitingHoldsBackTheToolbarButNotTheTabs()
    {
        RuleScenario s;
        auto* picker = s.c<DBDateEdit>(QStringLiteral("JvDBDatePickerEdit1"));
        // Emptying the date makes it wait without a message: the clicks on the held buttons below
        // announce no dialog.
        s.typeInto(QStringLiteral("JvDBDatePickerEdit1"), QString());
        // The calendar button, and Escape closes the calendar it dropped down.
        QToolButton* calendarButton = nullptr;
        // The picker can have several tool buttons as children, so the wanted one is recognised by
        // the object name of its default action. defaultAction() may be null and is tested first.
        for (QToolButton* b : picker->findChildren<QToolButton*>()) {
            if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String("button"))
                calendarButton = b;
        }
        // Stops here if no button matched, since the click below would otherwise be given a null
        // pointer.
        QVERIFY(calendarButton);
        QTest::mouseClick(calendarButton, Qt::LeftButton);
        QVERIFY(picker->calendar() && picker->calendar()->isVisible());
        QTest::keyClick(picker->calendar(), Qt::Key_Escape);
        QVERIFY(!picker->calendar()->isVisible());
        s.window().activateWindow();  // as the desktop does when the calendar closes
        QVERIFY(QTest::qWaitForWindowActive(&s.window()));
        // One button goes a single page and the other to the end; both must leave page 1 showing
        // while the date waits.
        for (QToolButton* held : {s.window().BtnPreviewNextPage, s.window().BtnSkipForward}) {
            QTest::mouseClick(held, Qt::LeftButton);
            s.settle();
            QCOMPARE(s.page(), 1);
        }
        s.showPage(4);  // the tabs are never held
        QCOMPARE(s.page(), 4);
        // Going back from page 4 is not held either, and it returns to page 1, where the date is
        // typed next.
        QTest::mouseClick(s.window().BtnSkipBackward, Qt::LeftButton);
        QCOMPARE(s.page(), 1);

        const QDate birth(1950, 7, 4);
        s.typeInto(QStringLiteral("JvDBDatePickerEdit1"), Field::formatDate(birth));
        // The birthday on 4 July has not come by 14 March 2026, so the age is 2026 - 1950 - 1 =
        // 75.
        s.dialogs.expect(Dialogs::Kind::Confirmation, ageQuestion(birth, 75), Dialogs::Button::Yes);
        QTest::mouseClick(s.window().BtnSkipForward, Qt::LeftButton);  // leaving the date asks, then the button acts
        s.settle();
        VERIFY_DIALOGS(s.dialogs);
        // The click was kept and carried out after the Yes: skipping forward lands on the last of
        // the 33 pages without a second click.
        QCOMPARE(s.page(), 33);
        QTest::mouseClick(s.window().BtnSkipBackward, Qt::LeftButton);
        QTest::mouseClick(s.window().BtnPreviewNextPage, Qt::LeftButton);  // given back: no question any more
        QCOMPARE(s.page(), 2);
    }

    // The page moves on only for Tab with a number present. The missing number is asked for
    // whether Tab or the mouse leaves the last item, so that check does not depend on the
    // direction, while turning the page does.
    void theLastItemOfAPageMovesOnByForwardTabOnly_data()
    {
        QTest::addColumn<QString>("ssn");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("askedForSsn");
        // The way of leaving travels through the data table as an int and is cast back to
        // RuleScenario::Leave in the test.
        const int tab = int(RuleScenario::Leave::Tab);
        const int back = int(RuleScenario::Leave::BackTab);
        const int mouse = int(RuleScenario::Leave::Mouse);
        QTest::newRow("Tab") << "123456789" << tab << 2 << false;
        QTest::newRow("Shift+Tab") << "123456789" << back << 1 << false;
        QTest::newRow("mouse") << "123456789" << mouse << 1 << false;
        QTest::newRow("Tab, no social security number") << "" << tab << 1 << true;
        QTest::newRow("mouse, no social security number") << "" << mouse << 1 << true;
    }
    void theLastItemOfAPageMovesOnByForwardTabOnly()
    {
        QFETCH(QString, ssn);
        QFETCH(int, how);
        QFETCH(int, page);
        QFETCH(bool, askedForSsn);
        // An empty "ssn" becomes null here and replaces the number the scenario would otherwise
        // supply.
        RuleScenario s({{QStringLiteral("A0600A"), orNull(ssn)}});
        if (askedForSsn)
            s.dialogs.expect(Dialogs::Kind::Plain, kNoSsn);
        s.leave(QStringLiteral("chkA1000F"), RuleScenario::Leave(how), QStringLiteral("cmbA0800"));
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.page(), page);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page %1 of 33").arg(page));
        // The focus is sent back to the number on page 1, so the user can type what was asked for.
        // When the page does turn, the first item of page 2 takes it instead.
        if (askedForSsn)
            QCOMPARE(s.focused(), QStringLiteral("JvDBMaskEdit1"));
        if (page == 2)
            QCOMPARE(s.focused(), QStringLiteral("cmbA1100A"));

        // Page 2's last item moves on too.
        if (page == 2) {
            s.leave(QStringLiteral("edtA2300"), RuleScenario::Leave::Tab);
            QCOMPARE(s.page(), 3);
        }
    }

    // DLN starts as zeros so that the copy has to overwrite something. No A0600A is given, so the
    // 123456789 expected in DLN is the number from the scenario's own record.
    void leavingPage1CopiesTheNumberAndTheBirthDate()
    {
        RuleScenario s({{QStringLiteral("A0900"), QStringLiteral("2000-05-10")}, {QStringLiteral("DLN"), QStringLiteral("000000000")}});
        s.leave(QStringLiteral("chkA1000F"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 2);
        QCOMPARE(s.stored(QStringLiteral("DLN")).toString(), QStringLiteral("123456789"));
        QCOMPARE(s.stored(QStringLiteral("DLN_DATE")).toString(), QStringLiteral("2000-05-10"));
    }

    // A line or paragraph separator shows as a blank and is no part of a
    // name: typed or pasted into the first name or the one-letter middle
    // initial it is refused and named by its number, the letter typed after
    // it goes in, and the post stores the names as typed. The one place of
    // the middle initial takes no accent apart from its letter and no
    // no-break space either: neither shows as itself.
    void namesTakeNoLineOrParagraphSeparator_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typedAfter");
        QTest::addColumn<QString>("told");
        // Spells a character the way the message does, in upper-case hex padded to four places:
        // 0xA0 becomes "A0" and then U+00A0, and 0x301 becomes U+0301.
        const auto named = [](char16_t c) { return QStringLiteral("U+") + QString::number(quint32(c), 16).toUpper().rightJustified(4, QLatin1Char('0')); };
        // Both separators are tried in both boxes, as the rule concerns the character itself and
        // not the length of the box.
        for (const char16_t separator : {u'\u2028', u'\u2029'}) {
            const QString c(QChar {separator});
            const QString told = QStringLiteral(": %1 cannot go into this box, which takes printable characters only.").arg(named(separator));
            QTest::addRow("first name, U+%04X", unsigned(separator)) << "DBEdit5" << "A0500A" << c << "Rodriguez" << "A0500A" + told;
            QTest::addRow("middle initial, U+%04X", unsigned(separator)) << "edtA0500B" << "A0500B" << c << "Q" << "A0500B" + told;
        }
        // These two are tried in the middle initial only, because their message is about the last
        // place of a box, and in a box of one letter the first place is also the last.
        for (const char16_t lone : {u'\u0301', u'\u00A0'}) {
            QTest::addRow("middle initial, U+%04X", unsigned(lone))
                << "edtA0500B" << "A0500B" << QString(QChar {lone}) << "Q"
                << QStringLiteral("A0500B: %1 cannot fill the last place of this box, which takes there a character that shows on "
                                  "its own, such as a letter.")
                       .arg(named(lone));
        }
    }
    void namesTakeNoLineOrParagraphSeparator()
    {
        QFETCH(QString, edit);
        QFETCH(QString, item);
        QFETCH(QString, separator);
        QFETCH(QString, typedAfter);
        QFETCH(QString, told);
        RuleScenario s;
        s.showPage(1);
        // Starts from an empty box, so that any character that slips in shows up in the
        // comparisons and the one place of the middle initial is free.
        s.typeInto(edit, QString());
        auto* box = s.c<QLineEdit>(edit);
        // No key stands for these characters, so the event carries them as its text with
        // Key_unknown.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, separator, Qt::NoModifier);
        QCOMPARE(box->text(), QString());
        QCOMPARE(box->displayText(), QString());
        // The same words arrive in two ways: typing leaves a note beside the box, while pasting,
        // tried next, raises an error dialog.
        QCOMPARE(UserInput::noteBeside(box), told);
        s.dialogs.expect(Dialogs::Kind::Error, told);
        UserInput::putText(box, separator, UserInput::TextWay::CtrlV);
        // Polls with the event loop running, so the paste and its dialog get time to finish before
        // the text is compared.
        QTRY_VERIFY2(s.dialogs.verify(), qPrintable(s.dialogs.problems()));
        QCOMPARE(box->text(), QString());
        // The refused character must not have used up any room. In the middle initial a single
        // leftover would keep the Q out.
        QTest::keyClicks(box, typedAfter);
        QCOMPARE(box->text(), typedAfter);
        s.leave(edit, RuleScenario::Leave::Tab);
        // Posts before reading the column, which shows that the name survives the whole way into
        // the record and not only in the box.
        QTest::mouseClick(s.window().RzDBNavigator1->postButton(), Qt::LeftButton);
        QCOMPARE(s.stored(item).toString(), typedAfter);
        VERIFY_DIALOGS(s.dialogs);
    }

    // The box has to follow the type both ways: open at first, closed by "03" and open again on
    // "04", without leaving the page.
    void theTypeOfAssessmentGovernsThePhysicianBox()
    {
        RuleScenario s;
        QVERIFY(s.ownEnabled(QStringLiteral("DBCheckBox134")));
        s.pickEntry(QStringLiteral("cmbA0310A"), QStringLiteral("03"));
        QVERIFY(!s.ownEnabled(QStringLiteral("DBCheckBox134")));
        QCOMPARE(s.stored(QStringLiteral("A0310A")).toString(), QStringLiteral("03"));
        s.pickEntry(QStringLiteral("cmbA0310A"), QStringLiteral("04"));
        QVERIFY(s.ownEnabled(QStringLiteral("DBCheckBox134")));
    }

    // The ages in the row names are the difference of the years, less one if the birthday is still
    // to come. Born 15 March 2004 gives 22 - 1 = 21. Born 1 July 2026 gives 0 - 1 = -1, and born 1
    // June 2027 gives -1 - 1 = -2.
    void a1550AppliesByAgeAndType_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("applies");
        // Today is 14 March 2026.
        QTest::newRow("30 years, 03") << "1996-03-14" << "03" << false;
        QTest::newRow("30 years, 01") << "1996-03-14" << "01" << true;
        QTest::newRow("22 years today, 04") << "2004-03-14" << "04" << false;
        QTest::newRow("21 years, 04") << "2004-03-15" << "04" << true;
        QTest::newRow("15 years, 04") << "2011-03-14" << "04" << true;
        QTest::newRow("later this year (-1), 01") << "2026-07-01" << "01" << false;
        QTest::newRow("next year, a later day (-2)") << "2027-06-01" << "03" << true;
        QTest::newRow("no birth date, 01") << "" << "01" << true;
        QTest::newRow("no birth date, no type") << "" << "" << false;
    }
    void a1550AppliesByAgeAndType()
    {
        QFETCH(QString, birth);
        QFETCH(QString, type);
        QFETCH(bool, applies);
        // A1550Z starts as false and not as null, so the test can tell an item that was really
        // cleared from a box that is merely unchecked.
        RuleScenario s({{QStringLiteral("A0900"), orNull(birth)}, {QStringLiteral("A0310A"), orNull(type)},
                        {QStringLiteral("A1550B"), true}, {QStringLiteral("A1550Z"), false}});
        // Showing page 2 is what applies the rule; birth date and type are already in the record
        // by then.
        s.showPage(2);
        QCOMPARE(s.enabled(QStringLiteral("chkA1550B")), applies);
        // Closing the group also empties it, and keeping it open must leave both answers alone,
        // the false one included.
        QCOMPARE(s.stored(QStringLiteral("A1550B")).isNull(), !applies);
        QCOMPARE(s.stored(QStringLiteral("A1550Z")).isNull(), !applies);
    }

    // Type "03" at 30 years closes and empties the group on page 2. Changing to "01" opens it
    // again, but the two answers stay null: reopening does not bring them back.
    void a1550OpensAgainEmptyWhenTheTypeChanges()
    {
        RuleScenario s({{QStringLiteral("A0900"), QStringLiteral("1996-03-14")}, {QStringLiteral("A0310A"), QStringLiteral("03")},
                        {QStringLiteral("A1550A"), true}, {QStringLiteral("A1550C"), true}});
        s.showPage(2);
        QVERIFY(!s.enabled(QStringLiteral("gbA1550")));
        s.showPage(1);
        s.pickEntry(QStringLiteral("cmbA0310A"), QStringLiteral("01"));
        QVERIFY(!s.enabled(QStringLiteral("gbA1550")));  // decided when page 2 shows
        s.showPage(2);
        QVERIFY(s.enabled(QStringLiteral("gbA1550")));
        for (const char* item : {"A1550A", "A1550C"})
            QVERIFY2(s.stored(QString::fromLatin1(item)).isNull(), item);
    }

    // Unlike A1550, closing the language does not clear it. "Spanish" stays in the record through
    // 0, 1 and 0 again, so going back to 1 would show it once more.
    void theInterpreterLanguageFollowsA1100A()
    {
        RuleScenario s({{QStringLiteral("A1100A"), 0}, {QStringLiteral("A1100B"), QStringLiteral("Spanish")}});
        s.showPage(2);  // the focus enters the page's panel
        QVERIFY(!s.ownEnabled(QStringLiteral("edtA1100B")));
        QVERIFY(!s.ownEnabled(QStringLiteral("Label41")));
        QCOMPARE(s.field(QStringLiteral("A1100B")), QStringLiteral("Spanish"));
        s.pickEntry(QStringLiteral("cmbA1100A"), QStringLiteral("1"));
        QVERIFY(s.ownEnabled(QStringLiteral("edtA1100B")));
        QVERIFY(s.ownEnabled(QStringLiteral("Label41")));
        s.pickEntry(QStringLiteral("cmbA1100A"), QStringLiteral("0"));
        QVERIFY(!s.ownEnabled(QStringLiteral("edtA1100B")));
        QCOMPARE(s.stored(QStringLiteral("A1100B")).toString(), QStringLiteral("Spanish"));
    }

    // The two dates differ at the start, so the copy is visible: 5 March is overwritten by 2
    // March. The target can be edited until page 2 is left and is closed afterwards.
    void leavingPage2CopiesTheReferenceDateIntoZ0500B()
    {
        RuleScenario s({{QStringLiteral("A2300"), QStringLiteral("2026-03-02")}, {QStringLiteral("Z0500B"), QStringLiteral("2026-03-05")}});
        s.showPage(2);
        QVERIFY(s.ownEnabled(QStringLiteral("dateZ0500B")));
        s.showPage(3);
        QCOMPARE(s.stored(QStringLiteral("Z0500B")).toString(), QStringLiteral("2026-03-02"));
        QVERIFY(!s.ownEnabled(QStringLiteral("dateZ0500B")));
    }

    // Showing a page runs its rules, so they must settle in one pass. The record gives them work:
    // "03" at 30 years closes A1550 and clears A1550A, and A1100A at 0 closes the language. An
    // empty string means a second showing altered nothing.
    void showingPages1And2TwiceIsShowingThemOnce()
    {
        RuleScenario s({{QStringLiteral("A0900"), QStringLiteral("1996-03-14")}, {QStringLiteral("A0310A"), QStringLiteral("03")},
                        {QStringLiteral("A1550A"), true}, {QStringLiteral("A1100A"), 0}});
        for (int page : {1, 2}) {
            s.showPage(page);
            QCOMPARE(s.whatShowingAgainChanges(), QString());
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here, after
// the class.
TENDREL_TEST_MAIN(TestSectionA)
#include "tst_sectiona.moc"
