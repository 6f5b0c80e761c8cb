/*
 * Drives the new-assessment entry window with simulated keys, clicks, pastes and accessibility
 * presses, and checks its text, focus, Add button, messages and stored rows. The tests build an
 * AddNew, which holds a database, a session and the shown window, so one data row leaves nothing
 * behind for the next. Expected message boxes are queued on the scripted dialogs before the action
 * that raises them and are verified afterwards. Opening an assessment is replaced by a function
 * that records the context it is given. Tests that save then wait for the window to delete itself
 * before they read the tables.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "SqliteDiskSpace.h"
#include "TestDatabase.h"
#include "UserInput.h"
#include "assessment/AssessmentOpening.h"
#include "lists/NewAssessmentEntry.h"
#include "lists/WatchedEdit.h"
#include "lists/frmbeforemnloc.h"
#include "platform/data/DbError.h"
#include "platform/session/Session.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>

namespace {
// The text is compared whole, so the double space before "not allowed" is part of what must match.
const QString kSsnLength = QStringLiteral("Social Security Number must be 9 digits, and spaces are  not allowed.");
const QString kMedicaidLength = QStringLiteral("Medicaid number must consist of 9 digits and spaces are not allowed.");
// Expected when a name is missing or both numbers are empty; a number that is present but wrong
// has its own message.
const QString kRequired =
    QStringLiteral("First Name, Last Name, and Social Security or Medicaid Number are required to save this Assessment.");

// Members are built from top to bottom and destroyed in reverse, so the order matters: the session
// needs the database settings, system and clock to exist already, and the form is made after all
// of them.
struct AddNew {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    // The pointer becomes null when the window deletes itself, which is how the tests see that it
    // has gone after a save, a cancel or a close.
    QPointer<Tformbeforemnloc> form = new Tformbeforemnloc;
    QList<OpenContext> opened;

    // The recorder is installed before the window is shown. Waiting for the window to be active
    // matters because hasFocus() and the rules that run on leaving a field depend on real focus
    // changes, which an inactive window does not get.
    AddNew()
    {
        session.setUser(QStringLiteral("nurse"));
        AssessmentOpening::setOpener([this](const OpenContext& c, QWidget*) { opened.append(c); });
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    // The opener captures this object, so it is cleared first; left in place it would point at a
    // dead AddNew. Deleting the form is harmless when the window has already deleted itself, since
    // the pointer is then null. The database and session are still alive at this point.
    ~AddNew()
    {
        AssessmentOpening::setOpener({});
        delete form.data();
    }
    // Fills what the Add button needs besides a number, so that in the tests the button depends on
    // the Social Security and Medicaid fields alone. Index 0 of the combo box is the choice that
    // is stored as "01".
    void fillIdentity()
    {
        form->cmbA0310A->setCurrentIndex(0);
        form->DBEdit5->setText(QStringLiteral("Jane"));
        form->DBEdit6->setText(QStringLiteral("Doe"));
    }
    // Types into a field and leaves it with Tab, as a nurse does.
    void typeAndLeave(QLineEdit* field, const QString& text)
    {
        // The focus has to be set first: without it Tab would take no focus away from this field,
        // and its exit rule would not run.
        field->setFocus();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    int rows() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM mnloc30")).toInt(); }
};
}  // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestAddNewMnloc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty message means that no box may appear and that the focus moves on. The pass column
    // presets the form's flag of that name before the field is left.
    void leavingTheSocialSecurityNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pass");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("enabled");
        // The pass flag is set here on purpose: nine zeros are still refused with it.
        QTest::newRow("all zeros") << "000000000" << true << "0's are not allowed in Social Security Number field." << false;
        QTest::newRow("too short") << "12345678" << false << kSsnLength << false;
        QTest::newRow("nine digits") << "123456789" << false << "" << true;
        QTest::newRow("nine digits, passed before") << "123456789" << true << "" << true;
        // With both numbers empty there is no box to answer, yet the button stays off.
        QTest::newRow("empty: the Medicaid rule decides") << "" << false << "" << false;
    }
    // Leaves the field once per row. The focus is expected to stay exactly when a message was
    // shown, and the text is expected unchanged either way, so a refused number can be corrected
    // and need not be typed again.
    void leavingTheSocialSecurityNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, pass);
        QFETCH(QString, message);
        QFETCH(bool, enabled);
        AddNew a;
        a.fillIdentity();
        a.form->pass = pass;
        // Queued before the typing because the box is raised inside the Tab key press; expected
        // afterwards, it would already have come unannounced.
        if (!message.isEmpty())
            a.dialogs.expect(Dialogs::Kind::Plain, message);
        a.typeAndLeave(a.form->JvDBMaskEdit1, text);
        VERIFY_DIALOGS(a.dialogs);
        QCOMPARE(a.form->Button2->isEnabled(), enabled);
        QCOMPARE(a.form->JvDBMaskEdit1->hasFocus(), !message.isEmpty());
        QCOMPARE(a.form->JvDBMaskEdit1->text(), text);
    }

    void passRelaxesTheCheckOfABlankInsideButNotTheButton()
    {
        AddNew a;
        a.fillIdentity();
        a.form->pass = true;
        // Nine characters but only eight digits. It is set with setText because the field refuses
        // a typed blank.
        a.form->JvDBMaskEdit1->setText(QStringLiteral("1234 6789"));
        a.form->JvDBMaskEdit1->setFocus();
        QTest::keyClick(a.form->JvDBMaskEdit1, Qt::Key_Tab);
        // With pass set, leaving raises no box for this value, but the button still goes by the
        // digits and stays off.
        VERIFY_DIALOGS(a.dialogs);
        QVERIFY(!a.form->Button2->isEnabled());
    }

    // Typed characters are judged one at a time, so "12ab-3 4" leaves "1234". Pasted text is
    // judged as a whole: "98x" is refused entirely, and its 98 does not slip in.
    void socialSecurityFieldTakesDigitsOnly()
    {
        AddNew a;
        a.form->JvDBMaskEdit1->setFocus();
        QTest::keyClicks(a.form->JvDBMaskEdit1, QStringLiteral("12ab-3 4"));
        QCOMPARE(a.form->JvDBMaskEdit1->text(), QStringLiteral("1234"));
        // Left puts the cursor between 3 and 4, so Delete removes the 4. This shows that the digit
        // filter lets editing keys through.
        QTest::keyClick(a.form->JvDBMaskEdit1, Qt::Key_Left);
        QTest::keyClick(a.form->JvDBMaskEdit1, Qt::Key_Delete);
        QCOMPARE(a.form->JvDBMaskEdit1->text(), QStringLiteral("123"));
        QApplication::clipboard()->setText(QStringLiteral("98x"));
        QTest::keyClick(a.form->JvDBMaskEdit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(a.form->JvDBMaskEdit1->text(), QStringLiteral("123"));
        // The cursor is at the end of "123", so the accepted digits are appended and give "12345".
        QApplication::clipboard()->setText(QStringLiteral("45"));
        QTest::keyClick(a.form->JvDBMaskEdit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(a.form->JvDBMaskEdit1->text(), QStringLiteral("12345"));
    }

    // Two moments are described: the text and button right after the keys, and the text once the
    // field is left. A short number or nine zeros turn the button off at once, but their message
    // comes only on leaving.
    void typingIntoTheMedicaidField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterKeys");
        QTest::addColumn<bool>("enabledAfterKeys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("afterLeaving");
        // The lower-case letter is kept while the field has the focus and becomes a capital when
        // it is left.
        QTest::newRow("not a recipient") << "n" << "n" << true << "" << "N";
        QTest::newRow("pending") << "+" << "+" << true << "" << "+";
        // The letter takes the digits with it: "1234" followed by "a" leaves an empty field, not
        // "1234".
        QTest::newRow("letter after digits empties") << "1234a" << "" << false << "" << "";
        QTest::newRow("nine digits") << "123456789" << "123456789" << true << "" << "123456789";
        QTest::newRow("too short") << "12345678" << "12345678" << false << kMedicaidLength << "12345678";
        QTest::newRow("all zeros") << "000000000" << "000000000" << false << Tformbeforemnloc::kZerosInMedicaid << "000000000";
    }
    // The Social Security field stays empty throughout, so the button state checked here comes
    // from the Medicaid value alone.
    void typingIntoTheMedicaidField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, afterKeys);
        QFETCH(bool, enabledAfterKeys);
        QFETCH(QString, message);
        QFETCH(QString, afterLeaving);
        AddNew a;
        a.fillIdentity();
        WatchedEdit* medicaid = a.form->JvDBMaskEdit3;
        medicaid->setFocus();
        QTest::keyClicks(medicaid, typed);
        QCOMPARE(medicaid->text(), afterKeys);
        QCOMPARE(a.form->Button2->isEnabled(), enabledAfterKeys);
        // Queued only after the keys were checked, since the box belongs to the Tab that follows.
        if (!message.isEmpty())
            a.dialogs.expect(Dialogs::Kind::Plain, message);
        QTest::keyClick(medicaid, Qt::Key_Tab);
        VERIFY_DIALOGS(a.dialogs);
        QCOMPARE(medicaid->text(), afterLeaving);
        QCOMPARE(medicaid->hasFocus(), !message.isEmpty());
    }

    // A letter or sign typed into the Medicaid field empties it as the key
    // comes up, however full the field was, and the note beside it says so;
    // "+" or "N" alone stays; a tenth digit is refused for the length and
    // the field keeps its nine.
    void aKeyTypedIntoTheMedicaidFieldIsToldAsItEnds_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("told");
        // The rows finish this sentence: a field that held something adds that it was emptied,
        // while one that was empty already just ends with a full stop.
        const QString refused = QStringLiteral("A0700: \"%1\" cannot go into this box, which takes digits, or \"+\" or \"N\" alone");
        QTest::newRow("full, a sign") << "512345678" << "*" << "" << refused.arg("*") + ", so the box was emptied.";
        QTest::newRow("part filled, a letter") << "5123" << "x" << "" << refused.arg("x") + ", so the box was emptied.";
        // "n" is allowed only alone. After "5123" it is treated like any other letter, while in
        // the empty field two rows down it stays.
        QTest::newRow("part filled, n") << "5123" << "n" << "" << refused.arg("n") + ", so the box was emptied.";
        QTest::newRow("empty, a sign") << "" << "*" << "" << refused.arg("*") + ".";
        QTest::newRow("empty, n") << "" << "n" << "n" << "";
        QTest::newRow("empty, +") << "" << "+" << "+" << "";
        // Nine digits and one more make ten. A digit is the right kind of character, so the length
        // is what is refused and the nine stay.
        QTest::newRow("full, a digit") << "512345678" << "9" << "512345678"
                                       << "A0700: the box holds at most 9 characters; with the text it would hold 10.";
    }
    // The refusal of a typed key is read from the note beside the field. No box is expected and
    // the focus must stay, so typing can go on without anything to dismiss.
    void aKeyTypedIntoTheMedicaidFieldIsToldAsItEnds()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, told);
        AddNew a;
        WatchedEdit* medicaid = a.form->JvDBMaskEdit3;
        medicaid->setFocus();
        QTest::keyClicks(medicaid, before);
        QCOMPARE(medicaid->text(), before);
        QTest::keyClicks(medicaid, typed);
        QCOMPARE(medicaid->text(), after);
        QCOMPARE(UserInput::noteBeside(medicaid), told);
        QVERIFY(medicaid->hasFocus());
        VERIFY_DIALOGS(a.dialogs);
    }

    // Return, Escape and Ctrl+C are key presses that type no printable character. The rule that
    // empties the field on a letter must let them pass, or copying the number would erase it.
    void controlKeysNeverEmptyTheMedicaidField()
    {
        AddNew a;
        WatchedEdit* medicaid = a.form->JvDBMaskEdit3;
        medicaid->setFocus();
        QTest::keyClicks(medicaid, QStringLiteral("12345"));
        QTest::keyClick(medicaid, Qt::Key_Return);
        QTest::keyClick(medicaid, Qt::Key_Escape);
        QTest::keyClick(medicaid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(medicaid->text(), QStringLiteral("12345"));
        // A refused paste leaves the digits alone, unlike a typed letter, which empties the field.
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        QTest::keyClick(medicaid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(medicaid->text(), QStringLiteral("12345"));
        // Cleared first because "n" is accepted only as the whole content. It stays lower case
        // here since the field has not been left yet.
        medicaid->clear();
        QApplication::clipboard()->setText(QStringLiteral("n"));
        QTest::keyClick(medicaid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(medicaid->text(), QStringLiteral("n"));
    }

    void anExitRuleThatReturnsTheFocusStopsTheMove_data()
    {
        QTest::addColumn<QString>("ssn");
        QTest::addColumn<QString>("medicaid");
        QTest::addColumn<QString>("leave");  // the field left by clicking into the other
        QTest::addColumn<QString>("message");
        QTest::newRow("short SSN, click into an empty Medicaid field") << "12345678" << "" << "ssn" << kSsnLength;
        // Both numbers are wrong on purpose. If the click really moved the focus into the SSN,
        // handing it back would raise the SSN message too, and only the Medicaid one is expected.
        QTest::newRow("short Medicaid, click into a short SSN") << "123" << "12345678" << "medicaid" << kMedicaidLength;
        QTest::newRow("zeros in the SSN, click into Medicaid") << "000000000" << "" << "ssn"
                                                               << "0's are not allowed in Social Security Number field.";
    }
    void anExitRuleThatReturnsTheFocusStopsTheMove()
    {
        QFETCH(QString, ssn);
        QFETCH(QString, medicaid);
        QFETCH(QString, leave);
        QFETCH(QString, message);
        AddNew a;
        a.fillIdentity();
        // Both values are set before either field has the focus, so no exit rule runs until the
        // click.
        a.form->JvDBMaskEdit1->setText(ssn);
        a.form->JvDBMaskEdit3->setText(medicaid);
        WatchedEdit* left = leave == QLatin1String("ssn") ? a.form->JvDBMaskEdit1 : a.form->JvDBMaskEdit3;
        WatchedEdit* clicked = left == a.form->JvDBMaskEdit1 ? a.form->JvDBMaskEdit3 : a.form->JvDBMaskEdit1;
        // The click must start from a focused field, otherwise there is nothing to leave and no
        // rule to stop the move.
        left->setFocus();
        QVERIFY(left->hasFocus());
        // Only the left field's rule speaks: the one clicked into is never entered, so never left.
        a.dialogs.expect(Dialogs::Kind::Plain, message);
        QTest::mouseClick(clicked, Qt::LeftButton);
        VERIFY_DIALOGS(a.dialogs);
        QVERIFY(left->hasFocus());
        QVERIFY(!a.form->Button2->isEnabled());
        QCOMPARE(a.form->JvDBMaskEdit1->text(), ssn);
        QCOMPARE(a.form->JvDBMaskEdit3->text(), medicaid);
    }

    // Nine zeros bring the message and return the focus in both rows. What differs is the
    // selection: selected text is deleted, and with none selected all nine zeros stay.
    void zerosInMedicaidDeleteOnlyWhatWasSelected_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("after");
        QTest::newRow("nothing selected") << false << "000000000";
        QTest::newRow("all selected") << true << "";
    }
    void zerosInMedicaidDeleteOnlyWhatWasSelected()
    {
        QFETCH(bool, selectAll);
        QFETCH(QString, after);
        AddNew a;
        WatchedEdit* medicaid = a.form->JvDBMaskEdit3;
        medicaid->setFocus();
        QTest::keyClicks(medicaid, QStringLiteral("000000000"));
        // Home drops any selection and puts the cursor at the start. A rule that deleted the
        // character after the cursor would leave eight zeros here and fail the first row.
        QTest::keyClick(medicaid, Qt::Key_Home);
        if (selectAll)
            medicaid->selectAll();
        a.dialogs.expect(Dialogs::Kind::Plain, Tformbeforemnloc::kZerosInMedicaid);
        QTest::keyClick(medicaid, Qt::Key_Tab);
        VERIFY_DIALOGS(a.dialogs);
        QCOMPARE(medicaid->text(), after);
        QVERIFY(medicaid->hasFocus());
    }

    // The rule looks at the text the field would hold after the paste, not at the clipboard alone:
    // "5678" is fine after "1234", and "N" is fine alone but not after digits.
    void pasteIsJudgedByTheTextItLeaves_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");  // empty: none
        const QString medicaidTakes = QStringLiteral("which takes digits, or \"+\" or \"N\" alone.");
        QTest::newRow("Medicaid: digits after digits") << "medicaid" << "1234" << "5678" << "12345678" << "";
        QTest::newRow("Medicaid: N after digits") << "medicaid" << "12345678" << "N" << "12345678"
                                                  << "A0700: \"N\" cannot go into this box, " + medicaidTakes;
        // The character named is the "N" already in the field, not the pasted "12": in the
        // resulting "N12" it is the N that no longer stands alone.
        QTest::newRow("Medicaid: digits after N") << "medicaid" << "N" << "12" << "N"
                                                  << "A0700: \"N\" cannot go into this box, " + medicaidTakes;
        QTest::newRow("Medicaid: + alone") << "medicaid" << "" << "+" << "+" << "";
        // Eight characters and two make ten. The paste is refused whole; it is not cut to the one
        // digit that would fit.
        QTest::newRow("Medicaid: past nine characters") << "medicaid" << "12345678" << "90" << "12345678"
                                                        << "A0700: the box holds at most 9 characters; with the text it would hold 10.";
        QTest::newRow("SSN: digits with a blank") << "ssn" << "123" << " 45" << "123"
                                                  << "A0600A: \" \" cannot go into this box, which takes digits only.";
        QTest::newRow("SSN: digits") << "ssn" << "123" << "45" << "12345" << "";
    }
    void pasteIsJudgedByTheTextItLeaves()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(QString, message);
        AddNew a;
        WatchedEdit* edit = field == QLatin1String("ssn") ? a.form->JvDBMaskEdit1 : a.form->JvDBMaskEdit3;
        edit->setFocus();
        // setText leaves the cursor at the end, so the paste is appended to the earlier text.
        edit->setText(before);
        if (!message.isEmpty())
            a.dialogs.expect(Dialogs::Kind::Plain, message);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // Keeps handling events while it waits, so a box that opens only after the key press has
        // returned is still counted.
        QTRY_VERIFY2(a.dialogs.verify(), qPrintable(a.dialogs.problems()));
        QCOMPARE(edit->text(), after);
    }

    // Every way text comes in meets the rule typing meets, and what is
    // refused is named with what the number fields take.
    void everyWayInIsJudgedAsTyping_data() { UserInput::addTextWayRows(); }
    // Runs the same texts through one way of entry per row. Whether a refusal is told in a note
    // beside the box or in a message box depends on that way, so the expectation is chosen for
    // each case.
    void everyWayInIsJudgedAsTyping()
    {
        QFETCH(int, way);
        const auto into = UserInput::TextWay(way);
        AddNew a;
        // "12B/0x/2021" has 11 characters, so it breaks both rules and this sentence follows the
        // one about characters. "12345678X" has nine and gets only the first.
        const QString longer = QStringLiteral(" The box holds at most 9 characters; with the text it would hold 11.");
        // A case with an empty told must be accepted in full. In the long text "/" occurs twice
        // but is named once, in order of first appearance.
        const struct {
            QLineEdit* box;
            const char* text;
            QString told;
        } cases[] {
            {a.form->JvDBMaskEdit1, "12B/0x/2021",
             QStringLiteral("A0600A: \"B\", \"/\" and \"x\" cannot go into this box, which takes digits only.") + longer},
            {a.form->JvDBMaskEdit1, "12345678X", QStringLiteral("A0600A: \"X\" cannot go into this box, which takes digits only.")},
            {a.form->JvDBMaskEdit3, "12B/0x/2021",
             QStringLiteral("A0700: \"B\", \"/\" and \"x\" cannot go into this box, which takes digits, or \"+\" or \"N\" alone.")
                 + longer},
            {a.form->DBEdit7, "AB", QStringLiteral("A0500B: the box holds at most 1 character; with the text it would hold 2.")},
            {a.form->JvDBMaskEdit1, "123456789", QString()},
        };
        for (const auto& c : cases) {
            c.box->setFocus();
            // The Social Security box is used by several cases, so text accepted or left by one
            // must not count towards the length of the next.
            c.box->clear();
            if (!c.told.isEmpty() && !UserInput::toldBeside(into))
                a.dialogs.expect(Dialogs::Kind::Plain, c.told);
            UserInput::putText(c.box, QString::fromLatin1(c.text), into);
            QTRY_VERIFY2(a.dialogs.verify(), qPrintable(a.dialogs.problems()));
            // Refusal is all or nothing: a refused text leaves the cleared box empty, without the
            // digits it contained.
            QCOMPARE(c.box->text(), c.told.isEmpty() ? QString::fromLatin1(c.text) : QString());
            if (UserInput::toldBeside(into) && !c.told.isEmpty())
                QCOMPARE(UserInput::noteBeside(c.box), c.told);
        }
    }

    // A line or paragraph separator shows as a blank and is no part of a
    // name or number: typed or pasted into any box it is refused and named
    // by its number, the one-letter box still takes the letter typed after
    // it, and the Medicaid field keeps its digits. A box's last place takes
    // no accent apart from its letter and no no-break space: neither shows
    // as itself, and the letter that should follow would find no place.
    void separatorsAreRefusedAndNamed_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("typedAfter");
        // Two separators in four boxes make eight rows. The three rows after the loop cover the
        // last place of a box.
        for (const char16_t separator : {u'\u2028', u'\u2029'}) {
            // Four hexadecimal digits in capitals, so the first separator is named "U+2028" in
            // both the row title and the message.
            const QString named = QStringLiteral("U+%1").arg(quint32(separator), 4, 16).toUpper();
            const QString c(QChar {separator});
            QTest::addRow("first name, %s", qPrintable(named))
                << "DBEdit5" << "Rod" << c << "A0500A: " + named + " cannot go into this box, which takes printable characters only."
                << "riguez";
            QTest::addRow("middle initial, %s", qPrintable(named))
                << "DBEdit7" << "" << c << "A0500B: " + named + " cannot go into this box, which takes printable characters only."
                << "Q";
            QTest::addRow("social security, %s", qPrintable(named))
                << "JvDBMaskEdit1" << "123" << c << "A0600A: " + named + " cannot go into this box, which takes digits only." << "45";
            QTest::addRow("Medicaid, %s", qPrintable(named))
                << "JvDBMaskEdit3" << "1234" << c
                << "A0700: " + named + " cannot go into this box, which takes digits, or \"+\" or \"N\" alone." << "56";
        }
        const QString lastPlace = QStringLiteral("%1: %2 cannot fill the last place of this box, which takes there a character that "
                                                 "shows on its own, such as a letter.");
        // This box holds one character, so its first place is also its last and the accent has no
        // letter to join.
        QTest::newRow("middle initial, U+0301") << "DBEdit7" << "" << QStringLiteral("\u0301") << lastPlace.arg("A0500B", "U+0301") << "Q";
        QTest::newRow("middle initial, U+00A0") << "DBEdit7" << "" << QStringLiteral("\u00A0") << lastPlace.arg("A0500B", "U+00A0") << "Q";
        // "JR" fills the first two places, so the no-break space would take the last one. Nothing
        // is typed afterwards in this row.
        QTest::newRow("suffix, U+00A0 last") << "DBEdit8" << "JR" << QStringLiteral("\u00A0") << lastPlace.arg("A0500D", "U+00A0") << "";
    }
    // Offers the same character twice, first typed and then pasted. The wording is the same, but
    // typing is told beside the box and Ctrl+V in a message box.
    void separatorsAreRefusedAndNamed()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, separator);
        QFETCH(QString, told);
        QFETCH(QString, typedAfter);
        AddNew a;
        // Rows name the box by its object name. The check after the lookup stops the test before a
        // null pointer is used.
        auto* edit = a.form->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, before);
        // These characters have no key of their own, so the event carries them as text with an
        // unknown key.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, separator, Qt::NoModifier);
        QCOMPARE(edit->text(), before);
        QCOMPARE(UserInput::noteBeside(edit), told);
        a.dialogs.expect(Dialogs::Kind::Plain, told);
        UserInput::putText(edit, separator, UserInput::TextWay::CtrlV);
        QTRY_VERIFY2(a.dialogs.verify(), qPrintable(a.dialogs.problems()));
        QCOMPARE(edit->text(), before);
        // Typing on after both refusals shows that nothing invisible was left behind: "Rod" and
        // "riguez" must join to "Rodriguez" with no extra character or used-up place.
        QTest::keyClicks(edit, typedAfter);
        QCOMPARE(edit->text(), before + typedAfter);
    }

    void altGrCharactersAreJudgedLikeTypedOnes()
    {
        // On Windows AltGr arrives as Ctrl+Alt with the character it types.
        AddNew a;
        // Press and release are sent separately with the same text and modifiers, because the
        // Medicaid field is emptied as the key comes up and a press alone would not show it.
        const auto altGr = [](QWidget* w, const QString& text) {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_At, text, Qt::ControlModifier | Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_At, text, Qt::ControlModifier | Qt::AltModifier);
        };
        a.form->JvDBMaskEdit1->setFocus();
        QTest::keyClicks(a.form->JvDBMaskEdit1, QStringLiteral("123"));
        altGr(a.form->JvDBMaskEdit1, QStringLiteral("@"));
        QCOMPARE(a.form->JvDBMaskEdit1->text(), QStringLiteral("123"));
        a.form->JvDBMaskEdit3->setFocus();
        QTest::keyClicks(a.form->JvDBMaskEdit3, QStringLiteral("123"));
        altGr(a.form->JvDBMaskEdit3, QStringLiteral("@"));
        QCOMPARE(a.form->JvDBMaskEdit3->text(), QString());  // a sign typed after digits empties the field
        // The emoji is two UTF-16 units in one key event. Neither half may get into the digits.
        QTest::sendKeyEvent(QTest::Click, a.form->JvDBMaskEdit1, Qt::Key_unknown, QStringLiteral("\U0001F600"), Qt::NoModifier);
        QCOMPARE(a.form->JvDBMaskEdit1->text(), QStringLiteral("123"));
    }

    // The width counts whole characters, not UTF-16 units. For a width of 25, 24 letters and one
    // emoji fit although they take 26 units.
    void namesTakeWholeCharactersToTheirWidth_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("width");
        QTest::newRow("first name") << "DBEdit5" << 25;
        QTest::newRow("last name") << "DBEdit6" << 25;
        QTest::newRow("Medicare number") << "JvDBMaskEdit2" << 12;
    }
    void namesTakeWholeCharactersToTheirWidth()
    {
        QFETCH(QString, edit);
        QFETCH(int, width);
        AddNew a;
        auto* e = a.form->findChild<QLineEdit*>(edit);
        QVERIFY(e);
        const QString emoji = QStringLiteral("\U0001F600");
        e->setFocus();
        QTest::keyClicks(e, QString(width - 1, QLatin1Char('X')));
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, emoji, Qt::NoModifier);
        // The second emoji finds the box full and must be refused entirely; half of its pair would
        // leave a broken character at the end.
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, emoji, Qt::NoModifier);
        QCOMPARE(e->text(), QString(width - 1, QLatin1Char('X')) + emoji);
    }

    // Add MNLOC goes off as soon as the entry is not whole, and what the
    // entry then lacks is what a click would be told; pressed through the
    // accessibility action, the disabled button does nothing.
    void addChecksEveryNumberAgain_data()
    {
        QTest::addColumn<QString>("ssn");       // typed and left first, when not empty
        QTest::addColumn<QString>("then");      // "field=text" set afterwards without leaving
        QTest::addColumn<QString>("message");
        QTest::newRow("SSN edited back to 8 digits") << "123456789" << "ssn=12345678" << kSsnLength;
        QTest::newRow("SSN of one digit") << "123456789" << "ssn=1" << kSsnLength;
        QTest::newRow("SSN of nine zeros") << "123456789" << "ssn=000000000" << "0's are not allowed in Social Security Number field.";
        // Nine characters again but only eight digits, so the length message applies.
        QTest::newRow("a blank inside the SSN") << "123456789" << "ssn=1234 6789" << kSsnLength;
        // A good Social Security number does not excuse a wrong Medicaid number: whatever is
        // filled in must be right.
        QTest::newRow("nine zeros in Medicaid") << "123456789" << "medicaid=000000000" << Tformbeforemnloc::kZerosInMedicaid;
        QTest::newRow("short Medicaid") << "123456789" << "medicaid=987654" << kMedicaidLength;
        QTest::newRow("last name emptied") << "123456789" << "last=" << kRequired;
        // The names are still there, but with both numbers empty the general message applies
        // instead of the length one.
        QTest::newRow("SSN emptied, no Medicaid") << "123456789" << "ssn=" << kRequired;
    }
    void addChecksEveryNumberAgain()
    {
        QFETCH(QString, ssn);
        QFETCH(QString, then);
        QFETCH(QString, message);
        AddNew a;
        a.fillIdentity();
        a.typeAndLeave(a.form->JvDBMaskEdit1, ssn);
        // The button has to be on first. Only then does it follow each change of the entry, which
        // is what the rest of the test relies on.
        QVERIFY(a.form->Button2->isEnabled());
        // Splits at the equals sign: "ssn=1234 6789" gives the field and its text, and "last="
        // gives an empty text that clears the last name.
        const QString field = then.section(QLatin1Char('='), 0, 0);
        const QString text = then.section(QLatin1Char('='), 1);
        QLineEdit* edit = field == QLatin1String("ssn") ? a.form->JvDBMaskEdit1
            : field == QLatin1String("medicaid")        ? static_cast<QLineEdit*>(a.form->JvDBMaskEdit3)
                                                        : a.form->DBEdit6;
        // Set without leaving the field, so no exit rule runs and the button must go off through
        // the change alone.
        edit->setText(text);
        QVERIFY(!a.form->Button2->isEnabled());
        // Built from the window's current values to ask the entry rules directly why they refuse.
        // The first value says whether the combo box has a choice.
        const NewAssessmentEntry entry {a.form->cmbA0310A->currentIndex() >= 0, a.form->DBEdit5->text(), a.form->DBEdit6->text(),
                                        a.form->JvDBMaskEdit1->text(), a.form->JvDBMaskEdit3->text()};
        // If the entry were accepted, the default refusal would stand in with no message. The
        // comparison would then fail cleanly, since every row expects some text.
        QCOMPARE(entry.refusal().value_or(NewAssessmentEntry::Refusal {}).message, message);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(a.form->Button2);
        QVERIFY(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Lets anything the press may have queued run first, so that finding no row and no opened
        // assessment means something.
        QCoreApplication::processEvents();
        VERIFY_DIALOGS(a.dialogs);
        QCOMPARE(a.rows(), 0);
        QVERIFY(a.form->isVisible());
        QVERIFY(a.opened.isEmpty());
    }

    void aClickBehindAnExitRulesBoxStoresNothing()
    {
        // The boxes return at once here, as when events do not wait on them:
        // the button went off with the first digit, so the click does nothing.
        AddNew a;
        a.fillIdentity();
        a.typeAndLeave(a.form->JvDBMaskEdit1, QStringLiteral("123456789"));
        a.form->JvDBMaskEdit3->setFocus();
        // One digit makes a short Medicaid number, so the button goes off at once although the
        // Social Security number is complete.
        QTest::keyClicks(a.form->JvDBMaskEdit3, QStringLiteral("1"));
        QTest::mouseClick(a.form->Button2, Qt::LeftButton);
        VERIFY_DIALOGS(a.dialogs);
        QCOMPARE(a.rows(), 0);
        // The disabled button takes no focus, so the Medicaid field is not left and its length
        // message is not raised.
        QVERIFY(a.form->JvDBMaskEdit3->hasFocus());
    }

    // Walks one entry through good and bad states. Setting a good number does not enable the
    // button the first time; leaving the field does, and from then on each change counts.
    void theButtonFollowsTheEntryOnceEnabled()
    {
        AddNew a;
        a.fillIdentity();
        // Before it was ever enabled, the enable rules decide as the numbers are left.
        a.form->JvDBMaskEdit1->setText(QStringLiteral("123456789"));
        QVERIFY(!a.form->Button2->isEnabled());
        a.form->JvDBMaskEdit1->setFocus();
        QTest::keyClick(a.form->JvDBMaskEdit1, Qt::Key_Tab);
        QVERIFY(a.form->Button2->isEnabled());
        a.form->DBEdit5->clear();
        QVERIFY(!a.form->Button2->isEnabled());
        a.form->DBEdit5->setText(QStringLiteral("Jo"));
        QVERIFY(a.form->Button2->isEnabled());
        // A short Medicaid number turns the button off; "n" in its place turns it on again even
        // before it becomes a capital.
        a.form->JvDBMaskEdit3->setText(QStringLiteral("12"));
        QVERIFY(!a.form->Button2->isEnabled());
        a.form->JvDBMaskEdit3->setText(QStringLiteral("n"));
        QVERIFY(a.form->Button2->isEnabled());
        VERIFY_DIALOGS(a.dialogs);
    }

    // Follows a complete entry from the click to the stored row, its audit row and the recorded
    // opening, which must carry the id of the row just made.
    void addCreatesTheRowWithItsAuditRowAndOpensIt()
    {
        AddNew a;
        a.fillIdentity();
        a.form->DBEdit7->setText(QStringLiteral("Q"));
        a.typeAndLeave(a.form->JvDBMaskEdit1, QStringLiteral("123456789"));
        a.typeAndLeave(a.form->JvDBMaskEdit3, QStringLiteral("n"));
        QTest::mouseClick(a.form->Button2, Qt::LeftButton);
        // The window goes away only once events have run, so this waits for the pointer to become
        // null before the tables are read.
        QTRY_VERIFY(!a.form);
        QCOMPARE(a.rows(), 1);
        const qint64 formId = a.db.scalar(QStringLiteral("SELECT FORMID FROM mnloc30")).toLongLong();
        QCOMPARE(a.opened.size(), 1);
        QCOMPARE(a.opened.first().mode, OpenMode::New);
        QCOMPARE(a.opened.first().formId, formId);
        // The status stays null when the assessment window opened. The test with a failing opener
        // expects "Pending" instead.
        QVERIFY(a.db.scalar(QStringLiteral("SELECT status FROM mnloc30")).isNull());
        // Joined in this order: "N" from the Medicaid field, "01" from the combo box, "Q" from the
        // middle initial. In SQL a null in any of them would make the whole text null and fail the
        // comparison.
        QCOMPARE(a.db.scalar(QStringLiteral("SELECT A0700 || A0310A || A0500B FROM mnloc30")).toString(), QStringLiteral("N01Q"));
        // The audit row keeps only the last four digits of the Social Security number: 123456789
        // is logged as 6789.
        QCOMPARE(a.db.scalar(QStringLiteral("SELECT Action || '|' || Name || '|' || Social || '|' || Medicaid || '|' || Username "
                                            "FROM transaction_log")).toString(),
                 QStringLiteral("Created|Doe, Jane Q|6789|N|nurse"));
        VERIFY_DIALOGS(a.dialogs);
    }

    void aWindowThatCannotOpenLeavesTheRowFindable()
    {
        AddNew a;
        // Replaces the recorder that AddNew has just installed, so it has to come after the
        // constructor. The exception text is what the error box must show.
        AssessmentOpening::setOpener([](const OpenContext&, QWidget*) { throw std::runtime_error("no window"); });
        a.fillIdentity();
        a.typeAndLeave(a.form->JvDBMaskEdit1, QStringLiteral("123456789"));
        a.dialogs.expect(Dialogs::Kind::Error, QStringLiteral("no window"));
        QTest::mouseClick(a.form->Button2, Qt::LeftButton);
        QTRY_VERIFY(!a.form);
        VERIFY_DIALOGS(a.dialogs);
        // The row survives the failure and is marked "Pending", and the entry window closes all
        // the same.
        QCOMPARE(a.db.scalar(QStringLiteral("SELECT status FROM mnloc30")).toString(), QStringLiteral("Pending"));
    }

    // Add MNLOC on a full disk says so in words, stores nothing and shows the
    // window again with what was typed; with room again it adds the row.
    void aFullDiskIsToldAndTheWindowKeepsWhatWasTyped()
    {
        // Declared before AddNew so that it is in place before the database is created and is
        // destroyed after it.
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        AddNew a;
        a.fillIdentity();
        a.typeAndLeave(a.form->JvDBMaskEdit1, QStringLiteral("123456789"));
        // The room is taken away only now, after the database is set up and the entry typed, so
        // that the save is what fails.
        disk.setRoom(0);
        a.dialogs.expectErrorContaining(DbError::diskFullMessage());
        QTest::mouseClick(a.form->Button2, Qt::LeftButton);
        VERIFY_DIALOGS(a.dialogs);
        QVERIFY(a.form && a.form->isVisible());
        QCOMPARE(a.form->DBEdit6->text(), QStringLiteral("Doe"));
        QCOMPARE(a.form->JvDBMaskEdit1->text(), QStringLiteral("123456789"));
        // Neither the assessment nor its audit row may remain: the two are stored together or not
        // at all.
        QCOMPARE(a.rows(), 0);
        QCOMPARE(a.db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaction_log")).toInt(), 0);
        QVERIFY(a.opened.isEmpty());

        // The same window is clicked again without retyping anything. One row and one opening show
        // that the failed attempt left nothing to be counted twice.
        disk.unlimited();
        QTest::mouseClick(a.form->Button2, Qt::LeftButton);
        QTRY_VERIFY(!a.form);
        VERIFY_DIALOGS(a.dialogs);
        QCOMPARE(a.rows(), 1);
        QCOMPARE(a.opened.size(), 1);
    }

    // Cancel and closing the window must both end without a row. The inner block destroys the
    // first AddNew before the second is made, because the opener is shared and the destructor of
    // one would clear it for the other.
    void cancelOrClosingStoresNothing()
    {
        {
            AddNew a;
            a.fillIdentity();
            QTest::mouseClick(a.form->Button1, Qt::LeftButton);
            QTRY_VERIFY(!a.form);
            QCOMPARE(a.rows(), 0);
        }
        AddNew a;
        a.fillIdentity();
        a.form->close();
        QTRY_VERIFY(!a.form);
        QCOMPARE(a.rows(), 0);
        QCOMPARE(a.db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaction_log")).toInt(), 0);
    }
};

// The generated .moc file is included below because the Q_OBJECT class is defined in a .cpp file;
// without it the class would lack the meta-object code through which QtTest finds the slots.
TENDREL_TEST_MAIN(TestAddNewMnloc)
#include "tst_addnewmnloc.moc"
