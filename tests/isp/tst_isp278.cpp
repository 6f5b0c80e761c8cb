/*
 * Drives the plan form as the nurse would and checks the 278 file it writes, or the words in which
 * it refuses. Every test starts from a Form, which stores a plan, configures the identifiers and a
 * temporary folder, and shows the window. Values that the boxes would not take are put straight
 * into frmH1700 while no window is open, and the plan is then opened again. Expected dialogs are
 * announced before the click that raises them and verified after it. File names go by the minute
 * of the fixture's clock and an existing file is not replaced, so a test that writes twice moves
 * the clock on.
 */
#include "TestMain.h"

#include "IspFixture.h"
#include "X12Plans.h"
#include "isp/IspFormWidgets.h"
#include "isp/IspValidation.h"
#include "isp/Money.h"
#include "isp/X12File.h"
#include "isp/X12Request.h"
#include "isp/frm278.h"
#include "platform/controls/TextEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// A plan loaded into the form, and the installation's X12 identifiers with
// a folder of the test's own for the files.
struct Form : IspFixture {
    QTemporaryDir out;
    // Becomes null when the window is deleted. A test may therefore delete the window itself, and
    // the later deletes in open() and the destructor do nothing.
    QPointer<Tfrm2781> form;

    Form()
    {
        X12Plans::configure(db.settings());
        // Set after configure(), which does not write this key. A folder for each Form lets the
        // tests count the files in it.
        db.settings().setValue(QStringLiteral("x12/outputFolder"), out.path());
        // Dereferences the result without a check, so it is meant for literals that Money::parse
        // takes.
        const auto money = [](const char* text) { return QVariant::fromValue(*Money::parse(QLatin1String(text))); };
        form = new Tfrm2781;
        // MEDICAID, SS and COUNTY are numbers without their leading zeros, which the form has to
        // restore: 12345678 becomes 012345678 and 7 becomes 007. Rows 2, 10 and 13 are selected;
        // row 20 has its CDS box alone and must not reach the request. The Effective Date and the
        // annual cost of row 13 are missing, so Validate does not lock the plan until complete()
        // has supplied them.
        form->autoid = QString::number(addPlan({
            {"STATUS", "Pending"}, {"MEDICAID", 12345678}, {"LAST_NAME", "Garcia"}, {"FIRST_NAME", "Ana"},
            {"MID_INIT", "m"}, {"PLAN_CODE", "N3"}, {"ISP_FROM", QDate(2026, 4, 1)}, {"ISP_TO", QDate(2027, 3, 31)},
            {"DOB", QDate(1941, 7, 4)}, {"SS", 12345678}, {"COUNTY", 7}, {"TA_REASSMNT", true}, {"TA_QIT", true},
            {"EF_NURSFCLTY", true}, {"LA_FAM", true}, {"VNT_24", true}, {"SVC_COORD", "Pat Lee"}, {"RUG", "CC2"},
            {"RW2_SERVCAT_CHK", true}, {"RW2_CDS", true}, {"RW2_VENDORID", 4711}, {"RW2_UNITS", 10},
            {"RW2_UNITRATE", money("5.25")}, {"RW2_ACOST", money("52.50")},
            {"RW10_SERVCAT_CHK", true}, {"RW10_VENDORID", 12}, {"RW10_ACOST", money("300")},
            {"RW13_SERVCAT_CHK", true}, {"RW13_VENDORID", 99}, {"RW13_UNITS", 4}, {"RW13_UNITRATE", money("20")},
            {"RW20_CDS", true}}));
        // autoid must name the plan before the window is shown; open() keeps the same order.
        form->show();
    }
    // The body of the destructor runs before the members and the base are destroyed, so the window
    // goes while its folder and database still exist.
    ~Form() { delete form.data(); }

    QByteArray file(const QString& path)
    {
        QFile f(path);
        // A file that can't be opened gives empty contents, which then fail the comparison in the
        // test rather than stop it here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Stores `first`, then what the lock asks of the plan `id` besides (the
    // reassessment's Effective Date and row 13's cost); false where a value
    // was not stored.
    bool complete(qint64 id, const QList<std::pair<QString, QVariant>>& first = {})
    {
        QList<std::pair<QString, QVariant>> values = first;
        values.append({QStringLiteral("EFF_DATE"), QDate(2026, 4, 1)});
        // Amounts are stored in ten-thousandths of a dollar: 4 units at 20.00 make 80.00, stored
        // as 800000.
        values.append({QStringLiteral("RW13_ACOST"), qlonglong(800000)});
        for (const auto& [column, value] : values) {
            // A column name can't be bound as a parameter, so it is put into the statement's text
            // while the value and the id are bound. Exactly one changed row is expected; 0 would
            // mean that the plan does not exist.
            if (db.run(QStringLiteral("UPDATE frmH1700 SET %1 = ? WHERE AUTOID = ?").arg(column), {value, id}) != 1)
                return false;
        }
        return true;
    }

    // The plan `id` in a window of its own, as the nurse opens it.
    bool open(qint64 id)
    {
        // Pointers to controls of the previous window are invalid from here on, so callers have to
        // look their boxes up again.
        delete form.data();
        form = new Tfrm2781;
        form->autoid = QString::number(id);
        form->show();
        // Focus and typed keys need an active window, so callers check this result before they go
        // on.
        return QTest::qWaitForWindowActive(form);
    }

    // Validate locks the plan, the nurse answering Yes; the 278 then written
    // holds `written` and keeps every element's rule. The test's last checks.
    void validateLockAndWrite(const QByteArray& written)
    {
        // The answer is prepared before the click, so the question finds its Yes when it comes up.
        dialogs.expect(Dialogs::Kind::Information, IspValidation::kLockQuestion, Dialogs::Button::Yes);
        QTest::mouseClick(form->btnValidate, Qt::LeftButton);
        VERIFY_DIALOGS(dialogs);
        QVERIFY(form->isLocked());
        // Runs on the plan after it was locked, so it also shows that locking does not keep the
        // request from being written.
        const QByteArray x12 = file(form->make278());
        QVERIFY2(x12.contains(written), x12.constData());
        // Looking for `written` covers one segment; this goes through all elements of the
        // interchange and, on failure, lists what is wrong.
        QCOMPARE(X12Plans::elementProblems(x12), QStringList());
    }

    // Validate refuses in `refusal`'s words and leaves the plan Pending.
    void validateRefuses(qint64 id, const QString& refusal)
    {
        // The check macros return from this helper only. A test with more to do afterwards has to
        // ask QTest::currentTestFailed(), or it would carry on after a failure.
        dialogs.expect(Dialogs::Kind::Plain, refusal);
        QTest::mouseClick(form->btnValidate, Qt::LeftButton);
        VERIFY_DIALOGS(dialogs);
        QVERIFY(!form->isLocked());
        // Read from the database and not from the form, so a status that was saved in spite of the
        // refusal would be found.
        QCOMPARE(plan(id).text(QStringLiteral("STATUS")), QStringLiteral("Pending"));
    }

    // Why make278 writes nothing; empty where it wrote.
    QString refusalOf278()
    {
        // Catches X12ValueError alone; a SettingsError or X12FileError passes through to the test.
        // An empty answer also means that a new file now lies in the folder.
        try {
            form->make278();
        } catch (const X12ValueError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
};

// How the nurse replaces a value shown as stored (the box is given).
struct Replace {
    // A struct around the function gives the action a type of its own that a data column can hold.
    // The form is passed too because some actions work on another control. Rows whose value is
    // written as it stands leave the function empty, and the test returns before it would call it.
    std::function<void(Tfrm2781&, QLineEdit*)> by;
};

// Pasted over the whole box.
Replace typed(const char* text)
{
    // The text is copied into the closure, since the action runs long after the data row was made.
    return {[text = QString::fromLatin1(text)](Tfrm2781&, QLineEdit* box) {
        box->setFocus(Qt::MouseFocusReason);
        // Selecting everything first makes the paste replace the stored value; otherwise the new
        // text would be inserted into it.
        box->selectAll();
        UserInput::putText(box, text, UserInput::TextWay::CtrlV);
    }};
}
// Pasted over the whole of another box, whose change sets this one again.
Replace typedInto(const char* other, const char* text)
{
    // The text is captured as a bare pointer, so it must be a string literal. The box under test
    // is ignored: pasting 310.00 into edt19j, for example, makes the form add up edttotal again.
    return {[other = QString::fromLatin1(other), text](Tfrm2781& form, QLineEdit*) {
        typed(text).by(form, form.image1->findChild<QLineEdit*>(other));
    }};
}
// Another box entered and left, which sets this one again.
Replace enteredAndLeft(const char* other)
{
    // Nothing is typed. Leaving the box with Tab is enough to have the row's annual cost worked
    // out from its units and rate.
    return {[other = QString::fromLatin1(other)](Tfrm2781& form, QLineEdit*) {
        auto* box = form.image1->findChild<QLineEdit*>(other);
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);
    }};
}
// Chosen from a list, which sets the box.
Replace chosen(const char* list, const char* entry)
{
    // The list is looked up from the form itself, whereas the boxes are looked up below image1.
    return {[list = QString::fromLatin1(list), entry = QString::fromLatin1(entry)](Tfrm2781& form, QLineEdit*) {
        UserInput::pickFromList(form.findChild<QComboBox*>(list), entry);
    }};
}

}  // namespace

// Lets a QVariant carry the type, which addColumn and QFETCH need. The macro has to stand at
// global scope, after the type is complete and outside the unnamed namespace.
Q_DECLARE_METATYPE(Replace)

class TestIsp278 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every control lands in its element; the file is named by the session's clock.
    void planAsShownIsWrittenIntoTheConfiguredFolder()
    {
        Form f;
        const QString path = f.form->make278();
        // After "ISP." come the date as 03142026 and then 04 and 15, the minute and the hour of
        // the time that GS writes as 1504.
        QCOMPARE(path, QDir(f.out.path()).filePath(QStringLiteral("ISP.031420260415.txt")));
        // Compared as a whole, so order and blanks count too. SE01 is 25 because it counts from ST
        // to SE with both included. Each selected row adds an HL and an SV1 segment below HL 4.
        // Row 10 has no units and goes out as one unit at its annual cost of 300.00, and plan code
        // N3 selects provider 222222222.
        QCOMPARE(f.file(path),
                 QByteArray("ISA*00*          *00*          *ZZ*SENDERID       *ZZ*RECEIVERID     *260314*1504*|*00501*000000001*0*P*:~"
                            "GS*HI*SENDERID*RECEIVERID*20260314*1504*1*X*005010X217~"
                            "ST*278*0001*005010X217~"
                            "BHT*0007*13*12345*20260314*1504~"
                            "HL*1**20*1~"
                            "NM1*X3*2*TMHP*****46*RECEIVERID~"
                            "HL*2*1*21*1~"
                            "NM1*1P*2*LONE STAR HEALTH PLAN*****46*222222222~"
                            "REF*G5*007~"
                            "PER*IC*Pat Lee~"
                            "HL*3*2*22*1~"
                            "NM1*IL*1*GARCIA*ANA*M***MI*012345678~"
                            "REF*SY*012345678~"
                            "REF*3L*MEWAIVER~"
                            "DMG*D8*19410704~"
                            "HL*4*3*EV*1~"
                            "UM*HS*R**99:B~"
                            "DTP*AAH*RD8*20260401-20270331~"
                            "MSG*5H1700G    1~"
                            "NM1*SJ*2*LONE STAR HEALTH PLAN*****46*222222222~"
                            "HL*5*4*SS*0~"
                            "SV1*HC:S5125:U3:U5:99:UC*5.25*UN*10~"
                            "HL*6*4*SS*0~"
                            "SV1*HC:T2039*300.00*UN*1~"
                            "HL*7*4*SS*0~"
                            "SV1*HC:S5151:99:U3*20.00*UN*4~"
                            "SE*25*0001~"
                            "GE*1*1~"
                            "IEA*1*000000001~\n"));
    }

    // The form's controls count, not the saved row; a file of the same minute is never replaced.
    void unsavedChangesGoIntoTheNextFile()
    {
        Form f;
        const QString first = f.form->make278();
        const QByteArray before = f.file(first);
        // These three changes are made in the controls without a save, so their traces in the next
        // file can come from nowhere else.
        f.form->edtSC->setText(QStringLiteral("Kim Ray"));
        f.form->chk10_2->setChecked(true);
        f.form->chk15[13]->setChecked(false);
        // Fifty seconds stay within the same minute, so the name is already taken and make278 must
        // throw instead of overwriting the file.
        f.clock.current = f.clock.current.addSecs(50);
        QVERIFY_THROWS_EXCEPTION(X12FileError, f.form->make278());
        QCOMPARE(f.file(first), before);
        // Sixty more seconds reach the next minute and with it a free name.
        f.clock.current = f.clock.current.addSecs(60);
        const QByteArray x12 = f.file(f.form->make278());
        QVERIFY(x12.contains("~PER*IC*Kim Ray~"));
        // MFPD takes the place of the four blanks that the first test shows between "5H1700G" and
        // "1".
        QVERIFY(x12.contains("~MSG*5H1700GMFPD1~"));
        QVERIFY(!x12.contains("S5151"));
        // Clearing row 13 removed its HL and SV1 segments, so the count falls from 25 to 23.
        QVERIFY(x12.contains("~SE*23*0001~"));
        // The refused attempt must not have left a file: just the first and the last one are
        // there.
        QCOMPARE(QDir(f.out.path()).entryList(QDir::Files).size(), 2);
    }

    // What a box shows but the plan would not keep is not written either.
    void refusedBoxesAndTooLongNamesWriteNothing()
    {
        Form f;
        f.form->edt18[2]->setText(QStringLiteral("10,50"));
        // Written out with try and catch because the message is compared as well as the type of
        // the exception.
        try {
            f.form->make278();
            QFAIL("written");
        } catch (const X12ValueError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The 278 request was not written: Rate, row 2: \"10,50\" is not an amount. Type the "
                                    "dollars with at most two decimals after a point, such as 1234.50 or 1,234.50."));
        }
        // The rate has to be valid again, so that the name is the one thing left to stop the
        // writer. At 51 characters the name is one more than allowed.
        f.form->edt18[2]->setText(QStringLiteral("10.50"));
        f.db.settings().setValue(QStringLiteral("isp/mcoName"), QString(51, QLatin1Char('N')));
        QVERIFY_THROWS_EXCEPTION(SettingsError, f.form->make278());
        // Checked after both refusals, so neither may have left even an empty file.
        QVERIFY(QDir(f.out.path()).entryList(QDir::Files).isEmpty());
    }

    // A name an older version stored with separators is shown as stored and
    // stops the writer, naming its box; corrected by typing, it is written.
    void storedSeparatorsWriteNothingUntilCorrected()
    {
        Form f;
        const qint64 id = f.addPlan({{"STATUS", "Pending"}, {"MEDICAID", 12345678}, {"LAST_NAME", "O*Neil|Smith"},
                                     {"FIRST_NAME", "Maria"}, {"MID_INIT", "~"}, {"PLAN_CODE", "H7"},
                                     {"ISP_FROM", QDate(2026, 4, 1)}, {"ISP_TO", QDate(2027, 3, 31)}, {"DOB", QDate(1941, 7, 4)},
                                     {"SS", 123456789}, {"COUNTY", 7}, {"SVC_COORD", "Pat Lee"}});
        // The window opened by Form shows another plan. It is deleted here, and open() then finds
        // a null pointer.
        delete f.form.data();
        QVERIFY(f.open(id));
        QCOMPARE(f.form->edt3a->text(), QStringLiteral("O*Neil|Smith"));
        QCOMPARE(f.form->edt3c->text(), QStringLiteral("~"));
        // Last Name and Middle Init. are both wrong, but the writer names one box at a time, and
        // the name comes first.
        QCOMPARE(f.refusalOf278(), QStringLiteral("The 278 request was not written: Last Name: \"*\" and \"|\" are not among what the box "
                                           "takes: ") + kTakes);
        // Typing into the box keeps what was stored, and the writer goes on naming it.
        f.form->edt3a->setFocus();
        // Puts the cursor at the end without selecting, so the next key adds to the stored text
        // instead of replacing it.
        f.form->edt3a->end(false);
        QTest::keyClicks(f.form->edt3a, QStringLiteral("e"));
        QCOMPARE(f.form->edt3a->text(), QStringLiteral("O*Neil|Smithe"));
        // Takes back the "e" just typed and leaves the stored separators in place.
        QTest::keyClick(f.form->edt3a, Qt::Key_Backspace);
        // With everything selected, the typed name replaces the stored one, and the next refusal
        // moves on to the middle initial.
        f.form->edt3a->selectAll();
        QTest::keyClicks(f.form->edt3a, QStringLiteral("O'Neil Smith"));
        QCOMPARE(f.refusalOf278(), QStringLiteral("The 278 request was not written: Middle Init.: \"~\" is not among what the box takes: ")
                                + kTakes);
        f.form->edt3c->setFocus();
        QTest::keyClick(f.form->edt3c, Qt::Key_Backspace);
        // Up to here each call to make278 was refused, so no file may exist yet.
        QVERIFY(QDir(f.out.path()).entryList(QDir::Files).isEmpty());
        const QByteArray x12 = f.file(f.form->make278());
        // The initial is empty now, which gives four asterisks between MARIA and MI: NM105 to
        // NM107 all stay empty.
        QVERIFY(x12.contains("~NM1*IL*1*O'NEIL SMITH*MARIA****MI*012345678~"));
        VERIFY_DIALOGS(f.dialogs);
    }

    // A value put into the table by hand that its box would show or take
    // differently: the box shows it as stored; the request and the lock stop,
    // naming the box and what is wrong, whole; a save of another change
    // leaves its bytes as they were, until the nurse replaces it. A value
    // the box shows faithfully (the leading zeros the number lost) is written.
    void storedValuesStayAsStoredUntilReplaced_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        // Further columns to set along with the one under test. The COST_LMT rows use it to switch
        // VNT_24 off; elsewhere it is empty.
        QTest::addColumn<QVariantMap>("alsoStored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");  // empty: the value is written as shown
        QTest::addColumn<Replace>("replace");
        QTest::addColumn<QString>("written");  // into the request, once the box holds what it takes
        // Control characters are kept as QChar and joined in by within(), because a NUL inside a C
        // string literal would end the text there.
        const QChar nul(0);
        const QChar soh(1);
        const auto within = [](const char* left, QChar c, const char* right) { return QString::fromLatin1(left) + c + QString::fromLatin1(right); };
        // Puts the arguments into the order of the columns above. `also` comes last with a default
        // because few rows need it.
        const auto row = [](const char* name, const QString& column, const QVariant& stored, const QString& box, const QString& shown,
                            const QString& refusal, const Replace& replace, const QString& written, const QVariantMap& also = {}) {
            QTest::newRow(name) << column << stored << also << box << shown << refusal << replace << written;
        };
        // The place marker takes the offending character as the message names it: in quotes where
        // it can be shown, otherwise by its number, such as U+0000.
        const QString medicaid = QStringLiteral("Medicaid #: %1 is not a digit; the box takes 9 digits.");
        const QString mi = QStringLiteral("~NM1*IL*1*GARCIA*ANA*M***MI*%1~");
        QTest::newRow("MEDICAID, a NUL") << "MEDICAID" << QVariant(within("5123", nul, "5678")) << QVariantMap() << "edt2"
                                         << within("5123", nul, "5678") << medicaid.arg("U+0000") << typed("051235678")
                                         << mi.arg("051235678");
        // One row for each character that has a meaning in an interchange or could be taken for a
        // separator. The character is part of the row's name, so the rows can be told apart in a
        // failure.
        for (const char* separator : {"*", ":", "|", "~", "^"})
            QTest::addRow("MEDICAID, \"%s\"", separator)
                << "MEDICAID" << QVariant(within("5123", QLatin1Char(*separator), "5678")) << QVariantMap() << "edt2"
                << within("5123", QLatin1Char(*separator), "5678") << medicaid.arg(QStringLiteral("\"%1\"").arg(QLatin1String(separator)))
                << typed("051235678") << mi.arg("051235678");
        row("MEDICAID, a control character", "MEDICAID", within("5123", soh, "5678"), "edt2", within("5123", soh, "5678"),
            medicaid.arg("U+0001"), typed("051235678"), mi.arg("051235678"));
        row("MEDICAID, a letter", "MEDICAID", "51234567A", "edt2", "51234567A", medicaid.arg("\"A\""), typed("512345670"),
            mi.arg("512345670"));

        // The table keeps the number without its leading zeros; the mask shows nine digits.
        const QString ss = QStringLiteral("Social Security#: %1 is not a digit; the box takes 9 digits.");
        row("SS, a NUL", "SS", within("123", nul, "56789"), "edt8", within("123", nul, "56789"), ss.arg("U+0000"),
            typed("123456789"), "~REF*SY*123456789~");
        row("SS, a letter", "SS", "12345678A", "edt8", "12345678A", ss.arg("\"A\""), typed("123456789"), "~REF*SY*123456789~");
        // Stored as a number, it gets past any length limit of the box. Ten digits don't fit the
        // mask of nine, so the value is shown bare and refused for its length.
        row("SS, ten digits", "SS", qlonglong(1234567890), "edt8", "1234567890",
            "Social Security#: 10 digits are more than the 9 the box takes.", typed("123456789"), "~REF*SY*123456789~");
        // The minus sign is treated like any other character that is not a digit.
        row("SS, negative", "SS", qlonglong(-123456789), "edt8", "-123456789", ss.arg("\"-\""), typed("123456789"),
            "~REF*SY*123456789~");
        // No refusal and an empty Replace: the mask can show this number faithfully, so it is
        // written as it stands.
        row("SS, nine digits", "SS", qlonglong(999999999), "edt8", "999-99-9999", "", {}, "~REF*SY*999999999~");
        // The eight digits get their lost zero back, both in the box (012-34-5678) and in REF*SY
        // (012345678).
        row("SS, eight digits: a leading zero", "SS", qlonglong(12345678), "edt8", "012-34-5678", "", {}, "~REF*SY*012345678~");

        const QString county = QStringLiteral("County: %1 is not a digit; the box takes up to 3 digits.");
        row("COUNTY, a NUL", "COUNTY", within("2", nul, ""), "edt9", within("2", nul, ""), county.arg("U+0000"), typed("002"),
            "~REF*G5*002~");
        row("COUNTY, a letter", "COUNTY", "0A7", "edt9", "0A7", county.arg("\"A\""), typed("007"), "~REF*G5*007~");
        row("LAST_NAME, a control character", "LAST_NAME", "Rod\u0001riguez", "edt3a", "Rod\u0001riguez",
            QStringLiteral("Last Name: U+0001 is not among what the box takes: ") + kTakes, typed("Rodriguez"),
            "~NM1*IL*1*RODRIGUEZ*ANA*M***MI*012345678~");
        // The stored name has 25 letters, "A" to "y". The replacement ends at "t", the twentieth,
        // and so is exactly as long as the box allows.
        row("LAST_NAME, longer than the box", "LAST_NAME", "Abcdefghijklmnopqrstuvwxy", "edt3a", "Abcdefghijklmnopqrstuvwxy",
            "Last Name: 25 characters are more than the 20 the box takes.", typed("Abcdefghijklmnopqrst"),
            "~NM1*IL*1*ABCDEFGHIJKLMNOPQRST*ANA*M***MI*012345678~");

        // A name the request cannot carry; one it carries is written in Windows-1252 (read back here as Latin-1).
        const auto notTaken = [](const char* box, const QString& named) {
            // The caller decides how the character is named, in quotes or as U+ and its number.
            // kTakes supplies the rest of the sentence.
            return QStringLiteral("%1: %2 is not among what the box takes: ").arg(QLatin1String(box), named) + kTakes;
        };
        const QString garcia = QStringLiteral("~NM1*IL*1*GARCIA*ANA*M***MI*012345678~");
        row("LAST_NAME, Nguyễn", "LAST_NAME", QStringLiteral("Nguyễn"), "edt3a", QStringLiteral("Nguyễn"),
            notTaken("Last Name", QStringLiteral("\"ễ\"")), typed("Nguyen"), "~NM1*IL*1*NGUYEN*ANA*M***MI*012345678~");
        row("FIRST_NAME, Łukasz", "FIRST_NAME", QStringLiteral("Łukasz"), "edt3b", QStringLiteral("Łukasz"),
            notTaken("First Name", QStringLiteral("\"Ł\"")), typed("Lukasz"), "~NM1*IL*1*GARCIA*LUKASZ*M***MI*012345678~");
        row("LAST_NAME, a line separator", "LAST_NAME", QStringLiteral("Gar\u2028cia"), "edt3a", QStringLiteral("Gar\u2028cia"),
            notTaken("Last Name", QStringLiteral("U+2028")), typed("Garcia"), garcia);
        row("LAST_NAME, a soft hyphen, which is not written as its byte", "LAST_NAME", QStringLiteral("Gar\u00ADcia"), "edt3a",
            QStringLiteral("Gar\u00ADcia"), notTaken("Last Name", QStringLiteral("U+00AD")), typed("Garcia"), garcia);
        row("LAST_NAME, a byte-order mark", "LAST_NAME", QStringLiteral("Gar\uFEFFcia"), "edt3a", QStringLiteral("Gar\uFEFFcia"),
            notTaken("Last Name", QStringLiteral("U+FEFF")), typed("Garcia"), garcia);
        row("FIRST_NAME, a direction mark", "FIRST_NAME", QStringLiteral("Ana\u200F"), "edt3b", QStringLiteral("Ana\u200F"),
            notTaken("First Name", QStringLiteral("U+200F")), typed("Ana"), garcia);
        row("MID_INIT, private use", "MID_INIT", QStringLiteral("\uE000"), "edt3c", QStringLiteral("\uE000"),
            notTaken("Middle Init.", QStringLiteral("U+E000")), typed("m"), garcia);
        row("MID_INIT, a soft hyphen", "MID_INIT", QStringLiteral("\u00AD"), "edt3c", QStringLiteral("\u00AD"),
            notTaken("Middle Init.", QStringLiteral("U+00AD")), typed("m"), garcia);
        // Ñ has the same byte, 0xD1, in Windows-1252 and Latin-1, so the test can read the file
        // back as Latin-1 here.
        row("LAST_NAME, Peña", "LAST_NAME", QStringLiteral("Peña"), "edt3a", QStringLiteral("Peña"), "", {},
            QStringLiteral("~NM1*IL*1*PEÑA*ANA*M***MI*012345678~"));
        row("FIRST_NAME, Øyvind", "FIRST_NAME", QStringLiteral("Øyvind"), "edt3b", QStringLiteral("Øyvind"), "", {},
            QStringLiteral("~NM1*IL*1*GARCIA*ØYVIND*M***MI*012345678~"));
        row("MID_INIT, é", "MID_INIT", QStringLiteral("é"), "edt3c", QStringLiteral("é"), "", {},
            QStringLiteral("~NM1*IL*1*GARCIA*ANA*É***MI*012345678~"));

        // Stored as two characters, a letter and its accent are judged and written as the one they show, as typed.
        row("LAST_NAME, an accent apart from its letter", "LAST_NAME", QStringLiteral("Rene\u0301"), "edt3a",
            QStringLiteral("Rene\u0301"), "", {}, QStringLiteral("~NM1*IL*1*REN\u00C9*ANA*M***MI*012345678~"));

        // The time of day does not stop the value: the box shows the date alone, the request
        // carries it, and a save of another change must keep the stored time.
        row("DOB, with its time of day", "DOB", "1941-07-04 10:30:00", "dt7", "07/04/1941", "", {}, "~DMG*D8*19410704~");
        // What would read as nothing or as a blank in quotes is named by its number.
        row("DOB, a no-break space after the date", "DOB", QStringLiteral("1941-07-04\u00A0"), "dt7", QStringLiteral("1941-07-04\u00A0"),
            "DOB: U+00A0 cannot be part of a date. Type the date as MM/DD/YYYY, or leave the box empty.", typed("07/04/1941"),
            "~DMG*D8*19410704~");
        row("RW2_UNITRATE, an accent after the amount", "RW2_UNITRATE", QStringLiteral("1234.56\u0301"), "edt18b",
            QStringLiteral("1234.56\u0301"),
            "Rate, row 2: U+0301 cannot be part of an amount. Type the dollars with at most two decimals after a point, such as 1234.50 "
            "or 1,234.50.",
            typed("5.25"), "~SV1*HC:S5125:U3:U5:99:UC*5.25*UN*10~");

        // An amount finer than a cent, which two decimals would round.
        row("RW2_UNITRATE, finer than a cent", "RW2_UNITRATE", qlonglong(52501), "edt18b", "5.2501",
            "Rate, row 2: \"5.2501\" is not an amount. Type the dollars with at most two decimals after a point, such as 1234.50 or 1,234.50.",
            typed("5.25"), "~SV1*HC:S5125:U3:U5:99:UC*5.25*UN*10~");
        // Stored as -3524999 ten-thousandths, which is -352.4999. The total is not typed by the
        // nurse, so the row replaces it by changing the annual cost of row 10.
        row("TOTAL_COST, finer than a cent", "TOTAL_COST", qlonglong(-3524999), "edttotal", "-352.4999",
            "Total Annual Waiver Cost: \"-352.4999\" is not an amount. It is added up again when a row's annual cost changes.",
            typedInto("edt19j", "310.00"), "~SV1*HC:T2039*310.00*UN*1~");

        // The plan code chooses the provider; the RUG group the limit. Both are chosen from their lists.
        const QString h7 = QStringLiteral("~NM1*1P*2*LONE STAR HEALTH PLAN*****46*111111111~");
        for (const char* separator : {"*", ":", "|", "~", "^"}) {
            // Two characters, as long as a real plan code, so the value is refused for its
            // character and not for its length.
            const QString stored = QStringLiteral("H") + QLatin1Char(*separator);
            const QString named = QStringLiteral("\"%1\"").arg(QLatin1String(separator));
            QTest::addRow("PLAN_CODE, \"%s\"", separator)
                << "PLAN_CODE" << QVariant(stored) << QVariantMap() << "edt4" << stored
                << QStringLiteral("Plan Code: %1 cannot be part of a plan code. Choose the code from the list.").arg(named)
                << chosen("cmb4", "H7") << h7;
            // The RUG group itself does not appear in the request. The expected UM segment is the
            // same with or without a new choice and just shows that a request was written.
            QTest::addRow("RUG, \"%s\"", separator)
                << "RUG" << QVariant(stored) << QVariantMap() << "edt13" << stored
                << QStringLiteral("RUG: %1 cannot be part of a RUG group. Choose the group from the list.").arg(named)
                << chosen("cmb13", "CC2") << "~UM*HS*R**99:B~";
        }
        // A code too long for its list, quoted as it is, a no-break space named.
        row("PLAN_CODE, a no-break space", "PLAN_CODE", QStringLiteral("H\u00A07"), "edt4", QStringLiteral("H\u00A07"),
            "Plan Code: \"H<U+00A0>7\" is not a plan code. Choose the code from the list.", chosen("cmb4", "H7"), h7);
        for (const QChar c : {nul, soh}) {
            // Gives U+0000 and U+0001: four hexadecimal digits, padded with zeros. The rows are
            // named by this text because the characters themselves can't be shown.
            const QString code = QStringLiteral("U+%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            const QString code2 = QStringLiteral("H") + c;
            QTest::addRow("PLAN_CODE, %s", qPrintable(code))
                << "PLAN_CODE" << QVariant(code2) << QVariantMap() << "edt4" << code2
                << QStringLiteral("Plan Code: %1 cannot be part of a plan code. Choose the code from the list.").arg(code)
                << chosen("cmb4", "H7") << h7;
            QTest::addRow("RUG, %s", qPrintable(code))
                << "RUG" << QVariant(code2) << QVariantMap() << "edt13" << code2
                << QStringLiteral("RUG: %1 cannot be part of a RUG group. Choose the group from the list.").arg(code)
                << chosen("cmb13", "CC2") << "~UM*HS*R**99:B~";

            // Dates and amounts: a character a message cannot show is named, and the message goes on past it.
            const QString date = QStringLiteral("%1: %2 cannot be part of a date. Type the date as MM/DD/YYYY, or leave the box empty.");
            // Also stands for the Effective Date, which has no element of its own: the first test
            // writes this same period for a plan without that date.
            const QString period = QStringLiteral("~DTP*AAH*RD8*20260401-20270331~");
            // Gathers what differs between the four date boxes, so one loop makes their rows. The
            // replacement is in the form the nurse types, MM/DD/YYYY, while the written text has
            // the date as YYYYMMDD.
            struct DateColumn {
                const char* column;
                const char* box;
                const char* name;
                const char* replacement;
                QString written;
            };
            for (const DateColumn& d : {DateColumn {"EFF_DATE", "dt5", "Effective Date", "04/01/2026", period},
                                        DateColumn {"ISP_FROM", "dt6a", "ISP From Date", "04/01/2026", period},
                                        DateColumn {"ISP_TO", "dt6b", "ISP To Date", "03/31/2027", period},
                                        DateColumn {"DOB", "dt7", "DOB", "07/04/1941", QStringLiteral("~DMG*D8*19410704~")}}) {
                // The control character stands where the second dash belongs, which leaves text
                // that is no date and is shown as stored.
                const QString stored = within("1941-07", c, "4");
                QTest::addRow("%s, %s", d.column, qPrintable(code))
                    << d.column << QVariant(stored) << QVariantMap() << d.box << stored << date.arg(d.name, code)
                    << typed(d.replacement) << d.written;
            }
            // Here a whole, valid date comes first. It must not be accepted for its beginning, and
            // the message names the control character, not the "x" after it.
            const QString afterTheDate = QStringLiteral("1941-07-04") + c + QStringLiteral("x");
            QTest::addRow("DOB, %s after the date", qPrintable(code))
                << "DOB" << QVariant(afterTheDate) << QVariantMap() << "dt7" << afterTheDate << date.arg("DOB", code)
                << typed("07/04/1941") << "~DMG*D8*19410704~";
            // The third place marker holds the advice, which differs by box: retype the amount,
            // leave the row's units or rate, change an annual cost, or choose the RUG group again.
            const QString amount = QStringLiteral("%1: %2 cannot be part of an amount. %3");
            const QString typeIt = QStringLiteral("Type the dollars with at most two decimals after a point, such as 1234.50 or 1,234.50.");
            const QString stored = within("1832", c, "0");
            QTest::addRow("RW2_UNITRATE, %s", qPrintable(code))
                << "RW2_UNITRATE" << QVariant(stored) << QVariantMap() << "edt18b" << stored
                << amount.arg("Rate, row 2", code, typeIt) << typed("5.25") << "~SV1*HC:S5125:U3:U5:99:UC*5.25*UN*10~";
            // Row 10 has no units, so its annual cost is the amount written in SV102, and the
            // replacement shows up there directly.
            QTest::addRow("RW10_ACOST, %s", qPrintable(code))
                << "RW10_ACOST" << QVariant(stored) << QVariantMap() << "edt19j" << stored
                << amount.arg("Annual Cost, row 10", code, typeIt) << typed("300.00") << "~SV1*HC:T2039*300.00*UN*1~";
            // The annual cost of a row with units and a rate is not written. The expected segment
            // has the rate 5.25 and the 10 units, and shows that the request goes out once the
            // cost is worked out again.
            QTest::addRow("RW2_ACOST, %s", qPrintable(code))
                << "RW2_ACOST" << QVariant(stored) << QVariantMap() << "edt19b" << stored
                << amount.arg("Annual Cost, row 2", code, "It is worked out again when the row's units or rate are left.")
                << enteredAndLeft("edt18b") << "~SV1*HC:S5125:U3:U5:99:UC*5.25*UN*10~";
            // The total has no element of its own either, so the row looks for the changed cost of
            // row 10, 310.00, whose entry made the form add up again.
            QTest::addRow("TOTAL_COST, %s", qPrintable(code))
                << "TOTAL_COST" << QVariant(stored) << QVariantMap() << "edttotal" << stored
                << amount.arg("Total Annual Waiver Cost", code, "It is added up again when a row's annual cost changes.")
                << typedInto("edt19j", "310.00") << "~SV1*HC:T2039*310.00*UN*1~";
            // Without a ventilator box to set it again as the plan opens.
            QTest::addRow("COST_LMT, %s", qPrintable(code))
                << "COST_LMT" << QVariant(stored) << QVariantMap {{QStringLiteral("VNT_24"), 0}} << "edtACL" << stored
                << amount.arg("Annual Cost Limit", code, "Choose the RUG group again to set the limit.") << chosen("cmb13", "CC2")
                << "~MSG*5H1700G    ~";
        }
    }
    void storedValuesStayAsStoredUntilReplaced()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QVariantMap, alsoStored);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        QFETCH(Replace, replace);
        QFETCH(QString, written);
        Form f;
        const qint64 id = f.form->autoid.toLongLong();
        // The table is changed while no window holds the plan, so no form can save an older value
        // over it.
        delete f.form.data();
        // The value under test joins the extra columns, so one loop stores them all and checks
        // that each update changed one row.
        alsoStored.insert(column, stored);
        for (auto it = alsoStored.cbegin(); it != alsoStored.cend(); ++it)
            QCOMPARE(f.db.run(QStringLiteral("UPDATE frmH1700 SET %1 = ? WHERE AUTOID = ?").arg(it.key()), {it.value(), id}), 1);
        // Compares both type and content: typeof would show a number turned into text or the
        // reverse, and hex would show a changed or cut-off character that looks the same in the
        // box.
        const auto bytes = [&f, &column, id] {
            return f.db.scalar(QStringLiteral("SELECT typeof(%1) || ':' || hex(%1) FROM frmH1700 WHERE AUTOID = ?").arg(column), {id})
                .toString();
        };
        const QString asStored = bytes();
        const bool isText = stored.typeId() == QMetaType::QString;
        // Makes sure that SQLite kept the value as given before anything is tested with it. hex()
        // of an integer works on its decimal text, so 7 would give "integer:37" and the
        // expectation can be built from toString() for both types.
        QCOMPARE(asStored, (isText ? QStringLiteral("text:") : QStringLiteral("integer:"))
                               + QString::fromLatin1(stored.toString().toUtf8().toHex().toUpper()));
        // Counts the requests that were written, to be compared with the files in the folder at
        // the end.
        int files = 0;
        // Returns either the contents of the new file or the text of the refusal, so one string
        // can be checked for both outcomes and printed when it fails.
        const auto request = [&f, &files]() -> QString {
            f.clock.current = f.clock.current.addSecs(60);  // each file a name of its own
            try {
                const QString x12 = QString::fromLatin1(f.file(f.form->make278()));
                ++files;
                return x12;
            } catch (const X12ValueError& e) {
                return QString::fromUtf8(e.what());
            }
        };
        // The start "ISA*" tells an interchange from a refusal, which might happen to quote the
        // same characters.
        const auto isWritten = [&written](const QString& x12) { return x12.startsWith(QLatin1String("ISA*")) && x12.contains(written); };
        const QString stopped = QStringLiteral("The 278 request was not written: ") + refusal;
        QVERIFY(f.open(id));
        auto* edit = f.form->image1->findChild<QLineEdit*>(box);
        QCOMPARE(edit->text(), shown);
        QString x12 = request();
        // A refusal has to match as a whole, prefix included, while a written request is searched
        // for its one segment.
        QVERIFY2(refusal.isEmpty() ? isWritten(x12) : x12 == stopped, qPrintable(x12));

        // Another change is saved; the stored value stays as it was, and shows so again.
        f.form->edtSC->setFocus(Qt::MouseFocusReason);
        // The coordinator's box is changed because it has nothing to do with the column under
        // test, so the save has a reason to write but none to touch that column.
        f.form->edtSC->selectAll();
        QTest::keyClicks(f.form->edtSC, QStringLiteral("Kim Ray"));
        QTest::mouseClick(f.form->btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QCOMPARE(f.plan(id).text(QStringLiteral("SVC_COORD")), QStringLiteral("Kim Ray"));
        // Loading and saving must not bring the value into another form, even where the box shows
        // it differently, as with a date stored with its time.
        QCOMPARE(bytes(), asStored);
        // Opening the plan again checks what was really saved. The old window is gone, so the box
        // is looked up anew on the next line.
        QVERIFY(f.open(id));
        edit = f.form->image1->findChild<QLineEdit*>(box);
        QCOMPARE(edit->text(), shown);
        x12 = request();
        QVERIFY2(refusal.isEmpty() ? isWritten(x12) : x12 == stopped, qPrintable(x12));
        // The lock names it as well; a value shown faithfully is not among what it lists.
        if (refusal.isEmpty()) {
            // The plan still lacks its Effective Date and the annual cost of row 13, since
            // complete() is not used here. A value without fault therefore leads to the list of
            // missing entries and not to the lock.
            f.dialogs.expectContaining(Dialogs::Kind::Information, QStringLiteral("The Following information was missing."),
                                       Dialogs::Button::Ok);
        } else {
            // A refused value is named in the same sentence as in the request's refusal, without
            // the words about the 278.
            f.dialogs.expect(Dialogs::Kind::Plain, refusal);
        }
        QTest::mouseClick(f.form->btnValidate, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        if (refusal.isEmpty())
            QVERIFY(!f.dialogs.shown().constLast().contains(edit->toolTip()));
        QVERIFY(!f.form->isLocked());
        QCOMPARE(bytes(), asStored);
        // A value that was written as shown needs no replacement, and its row carries an empty
        // Replace, so the test has to end before replace.by is called.
        if (refusal.isEmpty()) {
            QCOMPARE(QDir(f.out.path()).entryList(QDir::Files).size(), files);
            return;
        }

        // What a judged box does not take leaves it as it was; a read-only box takes nothing.
        const bool judged = edit->findChild<TextEntry*>() != nullptr;
        // A box that is neither judged nor read-only is passed over, as nothing here says what a
        // paste of "*" does to it.
        if (judged || edit->isReadOnly()) {
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            // A read-only box ignores the paste without a word, so a dialog is expected only from
            // a judged box that can be edited.
            if (judged && !edit->isReadOnly())
                f.dialogs.expectContaining(Dialogs::Kind::Plain, QStringLiteral("\"*\" cannot"), Dialogs::Button::Ok);
            UserInput::putText(edit, QStringLiteral("*"), UserInput::TextWay::CtrlV);
            // Tries again for a while, because the dialog may come up after the paste itself has
            // returned.
            QTRY_VERIFY2(f.dialogs.verify(), qPrintable(f.dialogs.problems()));
            QCOMPARE(edit->text(), shown);
        }

        // Replaced by the nurse, it is saved and written as she gave it.
        replace.by(*f.form, edit);
        // Makes sure that the action did something; otherwise the checks after it would judge the
        // old value.
        QVERIFY(edit->text() != shown);
        QTest::mouseClick(f.form->btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        // The save must now change what the table holds, the opposite of the check after the
        // earlier save.
        QVERIFY(bytes() != asStored);
        x12 = request();
        QVERIFY2(isWritten(x12), qPrintable(x12));
        // Each request that was refused along the way must have left no file behind.
        QCOMPARE(QDir(f.out.path()).entryList(QDir::Files).size(), files);
    }

    // Validate offers the lock only for a plan whose request can be
    // written: a value the request cannot carry is named before the
    // question, with the focus in its box and its text selected; what she
    // types over it locks, and the locked plan is written, a Western
    // European letter as its own byte.
    void aPlanThatLocksCanBeWritten_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("refusal");  // empty: the lock is offered at once
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QByteArray>("written");
        const auto refused = [](const char* name, const char* column, const QString& stored, const char* box, const QString& refusal,
                                const char* retyped, const QByteArray& written) {
            // The last three columns belong together: without a refusal nothing is retyped, and
            // the stored value itself has to appear in `written`.
            QTest::newRow(name) << column << stored << box << refusal << retyped << written;
        };
        const auto notTaken = [](const char* box, const char* named) {
            return QStringLiteral("%1: %2 is not among what the box takes: ").arg(QLatin1String(box), QString::fromUtf8(named)) + kTakes;
        };
        const QByteArray garcia("NM1*IL*1*GARCIA*ANA*M***MI*012345678~");
        refused("Nguyễn", "LAST_NAME", QStringLiteral("Nguyễn"), "edt3a", notTaken("Last Name", "\"ễ\""), "Nguyen",
                "NM1*IL*1*NGUYEN*ANA*M***MI*012345678~");
        refused("Łukasz", "FIRST_NAME", QStringLiteral("Łukasz"), "edt3b", notTaken("First Name", "\"Ł\""), "Lukasz",
                "NM1*IL*1*GARCIA*LUKASZ*M***MI*012345678~");
        refused("a line separator", "LAST_NAME", QStringLiteral("Rod\u2028riguez"), "edt3a", notTaken("Last Name", "U+2028"),
                "Rodriguez", "NM1*IL*1*RODRIGUEZ*ANA*M***MI*012345678~");
        refused("a soft hyphen", "LAST_NAME", QStringLiteral("Gar\u00ADcia"), "edt3a", notTaken("Last Name", "U+00AD"), "Garcia", garcia);
        refused("private use", "MID_INIT", QStringLiteral("\uE000"), "edt3c", notTaken("Middle Init.", "U+E000"), "Q",
                "NM1*IL*1*GARCIA*ANA*Q***MI*012345678~");
        refused("a direction mark", "FIRST_NAME", QStringLiteral("Ana\u200F"), "edt3b", notTaken("First Name", "U+200F"), "Ana", garcia);
        refused("a byte-order mark", "LAST_NAME", QStringLiteral("Gar\uFEFFcia"), "edt3a", notTaken("Last Name", "U+FEFF"), "Garcia",
                garcia);
        refused("the coordinator, a paragraph separator", "SVC_COORD", QStringLiteral("Pat\u2029Lee"), "edtSC",
                notTaken("Service Coordinator", "U+2029"), "Pat Lee", "PER*IC*Pat Lee~");
        // The capital of µ is the Greek letter Mu, U+039C, which Windows-1252 does not have. The
        // sign can be typed but not written in capitals, so it gets a message of its own.
        refused("no capital", "MID_INIT", QStringLiteral("µ"), "edt3c",
                "Middle Init.: the name is written in capital letters, and \"µ\" has no capital among the letters the box takes.", "M",
                garcia);
        // In capitals ß becomes SS, so 18 letters grow to 36, one more than the 35 that NM104 may
        // hold. The length has to be judged after the change to capitals.
        refused("ß past the element in capitals", "FIRST_NAME", QString(18, QChar(0xDF)), "edt3b",
                "First Name: written in capital letters, the name is 36 characters long; it may have at most 35.", "Ana", garcia);
        // The literal is split after \xD1 because the "A" that follows is a hexadecimal digit and
        // would be read as part of the escape.
        refused("Peña", "LAST_NAME", QStringLiteral("Peña"), "edt3a", "", "", "NM1*IL*1*PE\xD1" "A*ANA*M***MI*012345678~");
        refused("Ø", "MID_INIT", QStringLiteral("Ø"), "edt3c", "", "", "NM1*IL*1*GARCIA*ANA*\xD8***MI*012345678~");
        // Strauß has six letters and STRAUSS seven, well within the element, so the longer form in
        // capitals is written.
        refused("ß within the element", "FIRST_NAME", QStringLiteral("Strauß"), "edt3b", "", "", "NM1*IL*1*GARCIA*STRAUSS*M***");
        // The coordinator goes into PER as typed, not in capitals. The euro sign is byte 0x80 in
        // Windows-1252, which sets that encoding apart from Latin-1.
        refused("the coordinator, € and ë", "SVC_COORD", QStringLiteral("Zoë € Muñoz"), "edtSC", "", "", "PER*IC*Zo\xEB \x80 Mu\xF1oz~");
    }
    void aPlanThatLocksCanBeWritten()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, box);
        QFETCH(QString, refusal);
        QFETCH(QString, retyped);
        QFETCH(QByteArray, written);
        Form f;
        f.dialogs.setStrict(true);
        const qint64 id = f.form->autoid.toLongLong();
        delete f.form.data();
        // Stores the value together with everything else the lock asks for, so the value under
        // test is the one possible reason for a refusal.
        QVERIFY(f.complete(id, {{column, stored}}));
        QVERIFY(f.open(id));
        auto* edit = f.form->image1->findChild<QLineEdit*>(box);
        QCOMPARE(edit->text(), stored);
        if (!refusal.isEmpty()) {
            f.validateRefuses(id, refusal);
            // The checks inside validateRefuses return from that helper alone, so the test has to
            // stop itself after a failure.
            if (QTest::currentTestFailed())
                return;
            // Both checks come before anything is typed: the refusal itself must have moved the
            // focus and selected the text, and the keys below rely on that to replace it.
            QCOMPARE(QApplication::focusWidget(), edit);
            QCOMPARE(edit->selectedText(), stored);
            // Validate and make278 must give the same reason for the same value; they differ just
            // in the opening words.
            QCOMPARE(f.refusalOf278(), QStringLiteral("The 278 request was not written: ") + refusal);
            QTest::keyClicks(edit, retyped);
            QCOMPARE(edit->text(), retyped);
        }
        // Reached by both kinds of rows: with the stored value where nothing was refused,
        // otherwise with the retyped one. Here the retyped value has not been saved by the test
        // before Validate is clicked.
        f.validateLockAndWrite(written);
    }

    // The MCO name is the installation's setting, shown in its box: Validate
    // judges it by the 278's rule and, where the request cannot carry it,
    // names the setting and the characters as the boxes do and does not
    // lock; make278 refuses in the same words; a save keeps the nurse's work
    // all the same. A name the request carries locks and is written in capitals.
    void theMcoNameIsJudgedAsTheRequestCarriesIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");  // empty: the lock is offered
        QTest::addColumn<QByteArray>("written");
        // Follows every refusal of the name, because the nurse can't correct a setting in the form
        // and has to be told where it is kept.
        const QString setting = QStringLiteral(" The MCO Name is the setting isp/mcoName: have it corrected (ask whoever looks after this "
                                               "computer).");
        const auto notTaken = [&setting](const char* named) {
            return QStringLiteral("MCO Name: %1 is not among what the box takes: ").arg(QString::fromUtf8(named)) + kTakes + setting;
        };
        // Refused rows leave `written` empty; the test returns before it would use it.
        const auto refused = [](const char* row, const QString& name, const QString& refusal) {
            QTest::newRow(row) << name << refusal << QByteArray();
        };
        refused("Nguyễn Care", QStringLiteral("Nguyễn Care"), notTaken("\"ễ\""));
        refused("Lone*Star", QStringLiteral("Lone*Star"), notTaken("\"*\""));
        refused("a soft hyphen", QStringLiteral("Acme\u00ADHealth"), notTaken("U+00AD"));
        refused("a line separator", QStringLiteral("Acme\u2028Health"), notTaken("U+2028"));
        refused("a control character", QStringLiteral("Acme\u0001Health"), notTaken("U+0001"));
        refused("µ Health", QStringLiteral("µ Health"),
                QStringLiteral("MCO Name: the name is written in capital letters, and \"µ\" has no capital among the letters the box "
                               "takes.")
                    + setting);
        refused("51 characters", QString(51, QLatin1Char('N')),
                QStringLiteral("MCO Name: 51 characters are more than the 50 the box takes.") + setting);
        // 31 characters pass the limit of 50 for the box, but in capitals they become 62 and pass
        // the 60 that NM103 may hold. Both limits therefore have to be judged.
        refused("ß, 62 characters in capitals", QString(31, QChar(0xDF)),
                QStringLiteral("MCO Name: written in capital letters, the name is 62 characters long; it may have at most 60.") + setting);
        // The longest plain name that is allowed, one character less than the refused 51.
        QTest::newRow("50 characters") << QString(50, QLatin1Char('N')) << QString()
                                       << QByteArray("NM1*1P*2*") + QByteArray(50, 'N') + "*****46*222222222~";
        // 30 times ß gives 60 letters S, exactly the most that NM103 may hold. The row looks at
        // NM1*SJ, the row before it at NM1*1P, since the name is written in both.
        QTest::newRow("ß, 60 characters in capitals") << QString(30, QChar(0xDF)) << QString()
                                                      << QByteArray("NM1*SJ*2*") + QByteArray(60, 'S') + "*****46*222222222~";
        QTest::newRow("Salud Nueño") << QStringLiteral("Salud Nueño") << QString() << QByteArray("NM1*1P*2*SALUD NUE\xD1O*****46*");
    }
    void theMcoNameIsJudgedAsTheRequestCarriesIt()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QFETCH(QByteArray, written);
        Form f;
        f.dialogs.setStrict(true);
        const qint64 id = f.form->autoid.toLongLong();
        delete f.form.data();
        QVERIFY(f.complete(id));
        // Changed while no window is open, so the form that open() creates meets the new name from
        // the start.
        f.db.settings().setValue(QStringLiteral("isp/mcoName"), name);
        f.db.settings().sync();
        QVERIFY(f.open(id));
        QCOMPARE(f.form->edtmconm->text(), name);
        if (!refusal.isEmpty()) {
            f.validateRefuses(id, refusal);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(f.refusalOf278(), QStringLiteral("The 278 request was not written: ") + refusal);
            // Neither Validate nor make278 may have written anything by now.
            QVERIFY(QDir(f.out.path()).entryList(QDir::Files).isEmpty());
            // A bad setting blocks the lock and the request but must not cost the nurse her
            // entries, so an ordinary save has to go through without a dialog.
            f.form->edtSC->setText(QStringLiteral("Kim Ray"));
            QTest::mouseClick(f.form->btnSave, Qt::LeftButton);
            VERIFY_DIALOGS(f.dialogs);
            QCOMPARE(f.plan(id).text(QStringLiteral("SVC_COORD")), QStringLiteral("Kim Ray"));
            return;
        }
        f.validateLockAndWrite(written);
    }

    void badSettingsWriteNothing()
    {
        Form f;
        // One character is too short for the receiver, for which GS03 needs at least two.
        f.db.settings().setValue(QStringLiteral("x12/receiver"), QStringLiteral("R"));
        QVERIFY_THROWS_EXCEPTION(SettingsError, f.form->make278());
        // The receiver is put right first; otherwise its error would come up again and the missing
        // folder would not be tested.
        f.db.settings().setValue(QStringLiteral("x12/receiver"), QStringLiteral("RECEIVERID"));
        // The folder "none" does not exist below the temporary one, and make278 must report that
        // rather than create it.
        f.db.settings().setValue(QStringLiteral("x12/outputFolder"), QDir(f.out.path()).filePath(QStringLiteral("none")));
        QVERIFY_THROWS_EXCEPTION(X12FileError, f.form->make278());
        // Lists folders as well as files, so a folder "none" created along the way would fail the
        // test too.
        QVERIFY(QDir(f.out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so the code moc
// generates for it has to be included below, after the class.
TENDREL_TEST_MAIN(TestIsp278)
#include "tst_isp278.moc"
