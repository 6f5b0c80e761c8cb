/*
 * Drives the options window that edits the RN's last name, licence number and state, and compares
 * the fields with what the RN_NAME and RN_STATE tables hold. Options opens the window as it is
 * built, so a test of loading changes the tables first and then calls open() again. Expected boxes
 * are queued before the step that raises them. A successful Save or Clear closes the window, seen
 * as a null pointer, while a refused or failed one leaves it open with its text.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "SqliteDiskSpace.h"
#include "TestDatabase.h"
#include "assessment/Registration.h"
#include "lists/credChange.h"
#include "platform/data/DbError.h"
#include "platform/session/Session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The session is initialised from db, system and clock, so these must stay declared above it. The
// destructor body deletes the window while all of them still exist.
struct Options {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    QPointer<TForm2> form;

    Options() { open(); }
    ~Options() { delete form.data(); }
    // Replaces any window still open with a new one on the same database, so the fields are loaded
    // afresh. After a window has closed itself the pointer is null and the delete does nothing.
    void open()
    {
        delete form.data();
        form = new TForm2;
        form->show();
    }
    // The column name is spliced into the statement because a bound value cannot stand for a
    // column, so pass fixed names. NULL and empty text both compare equal to QString().
    QString stored(const QString& column)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM RN_NAME WHERE AUTO_ID = 1").arg(column)).toString();
    }
    // The state in RN_STATE is separate from the column of the same name in RN_NAME; use stored()
    // for that one.
    QString storedState() { return db.scalar(QStringLiteral("SELECT S5M_RNSTATE FROM RN_STATE")).toString(); }
};
}  // namespace

class TestProgramOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowShowsItsTexts()
    {
        Options o;
        QCOMPARE(o.form->windowTitle(), QStringLiteral("Program Options"));
        QCOMPARE(o.form->size(), QSize(385, 257));
        // No state is stored in the fresh database, so TX is the window's default.
        QCOMPARE(o.form->cmbState->currentText(), QStringLiteral("TX"));
        // An editable combo box can show text that its current list entry does not match, so both
        // are checked.
        QCOMPARE(o.form->cmbState->itemText(o.form->cmbState->currentIndex()), QStringLiteral("TX"));  // the list opens on it
        // With 56 entries the indexes run from 0 to 55, which makes WY the last.
        QCOMPARE(o.form->cmbState->count(), 56);
        QCOMPARE(o.form->cmbState->itemText(2), QStringLiteral("AS"));
        QCOMPARE(o.form->cmbState->itemText(37), QStringLiteral("MP"));
        QCOMPARE(o.form->cmbState->itemText(55), QStringLiteral("WY"));
        VERIFY_DIALOGS(o.dialogs);
    }

    void saveRefusesMissingData_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("license");
        QTest::addColumn<QString>("message");
        QTest::newRow("no last name") << "" << "RN1" << "Missing RN Last Name";
        QTest::newRow("no licence") << "Smith" << "" << "Missing RN License #";
        // When both are missing, one combined message is expected, not two boxes in a row.
        QTest::newRow("neither") << "" << "" << "Missing RN Last Name and RN License #";
    }
    void saveRefusesMissingData()
    {
        QFETCH(QString, lastName);
        QFETCH(QString, license);
        QFETCH(QString, message);
        Options o;
        o.form->Edit1->setText(lastName);
        o.form->Edit2->setText(license);
        o.dialogs.expect(Dialogs::Kind::Plain, message);
        QTest::mouseClick(o.form->Button1, Qt::LeftButton);
        VERIFY_DIALOGS(o.dialogs);
        QVERIFY(o.form->isVisible());
        // Nothing may be stored in part. In the first row the licence RN1 is filled in and the
        // state shows TX, yet both must stay unsaved because the name is missing.
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QString());
        QCOMPARE(o.stored(QStringLiteral("S5L_RNLICNUMBER")), QString());
        QCOMPARE(o.storedState(), QString());
    }

    void saveStoresWhatWasTyped()
    {
        Options o;
        // Typed key by key so that the field filters the input as it would for a user: the
        // apostrophe, hyphen and blank are dropped, leaving ONeilSmithJr.
        QTest::keyClicks(o.form->Edit1, QStringLiteral("O'Neil-Smith Jr"));
        QCOMPARE(o.form->Edit1->text(), QStringLiteral("ONeilSmithJr"));
        // The licence keeps its apostrophe, which would end a quoted literal if the value were
        // pasted into the SQL, so it must come back unchanged.
        o.form->Edit2->setText(QStringLiteral("RN'42"));
        // Removes the default TX first, since typed keys would otherwise be added to it. The text
        // zz then shows that typing is put in capitals and that a code which is no US state is
        // accepted.
        o.form->cmbState->lineEdit()->clear();
        QTest::keyClicks(o.form->cmbState->lineEdit(), QStringLiteral("zz"));
        QCOMPARE(o.form->cmbState->currentText(), QStringLiteral("ZZ"));
        QTest::mouseClick(o.form->Button1, Qt::LeftButton);
        QTRY_VERIFY(!o.form);
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QStringLiteral("ONeilSmithJr"));
        QCOMPARE(o.stored(QStringLiteral("S5L_RNLICNUMBER")), QStringLiteral("RN'42"));
        QCOMPARE(o.storedState(), QStringLiteral("ZZ"));
        VERIFY_DIALOGS(o.dialogs);

        // A second window on the same database proves that the values are loaded again, not just
        // written.
        o.open();
        QCOMPARE(o.form->Edit1->text(), QStringLiteral("ONeilSmithJr"));
        QCOMPARE(o.form->cmbState->currentText(), QStringLiteral("ZZ"));
    }

    void saveCreatesAMissingRegistrationRow()
    {
        Options o;
        // The rows vanish after the window has loaded, so Save cannot rely on updating existing
        // ones. The new name row must get AUTO_ID 1, because stored() looks for that id.
        o.db.run(QStringLiteral("DELETE FROM RN_NAME"));
        o.db.run(QStringLiteral("DELETE FROM RN_STATE"));
        o.form->Edit1->setText(QStringLiteral("Smith"));
        o.form->Edit2->setText(QStringLiteral("RN1"));
        QTest::mouseClick(o.form->Button1, Qt::LeftButton);
        QTRY_VERIFY(!o.form);
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QStringLiteral("Smith"));
        // The state was never touched, so the default TX on show is what gets saved.
        QCOMPARE(o.storedState(), QStringLiteral("TX"));
        QVERIFY(!Registration::isMissing(o.db.connection()));
    }

    void failedLoadKeepsWhatWasRead()
    {
        Options o;
        o.db.run(QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = 'RN1'"));
        // The window built with the fixture has already loaded, so the failure comes from the
        // second open() below. The name and licence are in the other table and must still reach
        // their fields, while the state falls back to TX.
        o.db.run(QStringLiteral("DROP TABLE RN_STATE"));
        o.dialogs.expectErrorContaining(QStringLiteral("RN_STATE"));
        o.open();
        VERIFY_DIALOGS(o.dialogs);
        QVERIFY(o.form->isVisible());
        QCOMPARE(o.form->Edit1->text(), QStringLiteral("Smith"));
        QCOMPARE(o.form->Edit2->text(), QStringLiteral("RN1"));
        QCOMPARE(o.form->cmbState->currentText(), QStringLiteral("TX"));
    }

    void failedSaveWritesNothingAndStaysOpen()
    {
        Options o;
        // Dropped after loading, so Save is the step that fails. The name belongs to a table that
        // still exists, and finding it empty afterwards shows that the two tables are written
        // together or not at all.
        o.db.run(QStringLiteral("DROP TABLE RN_STATE"));
        o.form->Edit1->setText(QStringLiteral("Smith"));
        o.form->Edit2->setText(QStringLiteral("RN1"));
        o.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("An error occurred, credentials were not saved"));
        QTest::mouseClick(o.form->Button1, Qt::LeftButton);
        VERIFY_DIALOGS(o.dialogs);
        QVERIFY(o.form && o.form->isVisible());
        QCOMPARE(o.form->Edit1->text(), QStringLiteral("Smith"));
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QString());
    }

    // Save and Clear on a full disk say so in words and keep the window open
    // with what was typed; with room again the same Save stores it.
    void fullDiskIsToldAndSaveStoresOnceThereIsRoom()
    {
        // Declared before the fixture, so it is in place when the database is created and is
        // destroyed after it.
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Options o;
        // Written while there is still room. The old values differ from the typed ones, so Jones
        // surviving shows that neither the failed Save nor the failed Clear changed the row.
        o.db.run(QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = 'Jones', S5L_RNLICNUMBER = 'RN0'"));
        o.form->Edit1->setText(QStringLiteral("Smith"));
        o.form->Edit2->setText(QStringLiteral("RN1"));
        disk.setRoom(0);
        o.dialogs.expectErrorContaining(DbError::diskFullMessage());
        QTest::mouseClick(o.form->Button1, Qt::LeftButton);
        // Clear raises two boxes, first the question and then the disk error, so they are queued
        // in that order.
        o.dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Are you sure you want to clear your RN credentials?"),
                         Dialogs::Button::Yes);
        o.dialogs.expectErrorContaining(DbError::diskFullMessage());
        QTest::mouseClick(o.form->Button3, Qt::LeftButton);
        VERIFY_DIALOGS(o.dialogs);
        QVERIFY(o.form && o.form->isVisible());
        QCOMPARE(o.form->Edit1->text(), QStringLiteral("Smith"));
        QCOMPARE(o.form->Edit2->text(), QStringLiteral("RN1"));
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QStringLiteral("Jones"));

        disk.unlimited();
        QTest::mouseClick(o.form->Button1, Qt::LeftButton);
        QTRY_VERIFY(!o.form);
        VERIFY_DIALOGS(o.dialogs);
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QStringLiteral("Smith"));
        QCOMPARE(o.stored(QStringLiteral("S5L_RNLICNUMBER")), QStringLiteral("RN1"));
    }

    void clearEmptiesTheRegistrationAfterConfirmation()
    {
        Options o;
        // The state is stored in two places, here TX and in RN_STATE OK. Clear must empty both,
        // and the checks after Yes read each one.
        o.db.run(QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = 'RN1', S5M_RNSTATE = 'TX'"));
        o.db.run(QStringLiteral("UPDATE RN_STATE SET S5M_RNSTATE = 'OK'"));
        const QString question = QStringLiteral("Are you sure you want to clear your RN credentials?");
        o.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button::No);
        QTest::mouseClick(o.form->Button3, Qt::LeftButton);
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QStringLiteral("Smith"));
        QVERIFY(o.form);

        o.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button::Yes);
        QTest::mouseClick(o.form->Button3, Qt::LeftButton);
        QTRY_VERIFY(!o.form);
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QString());
        QCOMPARE(o.stored(QStringLiteral("S5M_RNSTATE")), QString());
        QCOMPARE(o.storedState(), QString());
        QVERIFY(Registration::isMissing(o.db.connection()));
        VERIFY_DIALOGS(o.dialogs);

        // An emptied state loads as the default TX again, not as a blank.
        o.open();
        QCOMPARE(o.form->cmbState->currentText(), QStringLiteral("TX"));
    }

    void cancelClosesWithoutWriting()
    {
        Options o;
        // Both required fields are filled, so Save would have accepted them; the name staying
        // empty in the table is therefore due to Cancel.
        o.form->Edit1->setText(QStringLiteral("Smith"));
        o.form->Edit2->setText(QStringLiteral("RN1"));
        QTest::mouseClick(o.form->Button2, Qt::LeftButton);
        QTRY_VERIFY(!o.form);
        QCOMPARE(o.stored(QStringLiteral("S5K_RNLASTNAME")), QString());
    }
};

TENDREL_TEST_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"
