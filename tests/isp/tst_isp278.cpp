#include "TestMain.h"

#include "IspFixture.h"
#include "X12Plans.h"
#include "isp/IspFormWidgets.h"
#include "isp/Money.h"
#include "isp/X12File.h"
#include "isp/X12Request.h"
#include "isp/frm278.h"

#include <QCheckBox>
#include <QTest>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// A plan loaded into the form, and the installation's X12 identifiers with
// a folder of the test's own for the files.
struct Form : IspFixture {
    QTemporaryDir out;
    QPointer<Tfrm2781> form;

    Form()
    {
        X12Plans::configure(db.settings());
        db.settings().setValue(QStringLiteral("x12/outputFolder"), out.path());
        const auto money = [](const char* text) { return QVariant::fromValue(*Money::parse(QLatin1String(text))); };
        form = new Tfrm2781;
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
        form->show();
    }
    ~Form() { delete form.data(); }

    QByteArray file(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

class TestIsp278 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every control lands in its element; the file is named by the session's clock.
    void planAsShownIsWrittenIntoTheConfiguredFolder()
    {
        Form f;
        const QString path = f.form->make278();
        QCOMPARE(path, QDir(f.out.path()).filePath(QStringLiteral("ISP.031420260415.txt")));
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
        f.form->edtSC->setText(QStringLiteral("Kim Ray"));
        f.form->chk10_2->setChecked(true);
        f.form->chk15[13]->setChecked(false);
        f.clock.current = f.clock.current.addSecs(50);
        QVERIFY_THROWS_EXCEPTION(X12FileError, f.form->make278());
        QCOMPARE(f.file(first), before);
        f.clock.current = f.clock.current.addSecs(60);
        const QByteArray x12 = f.file(f.form->make278());
        QVERIFY(x12.contains("~PER*IC*Kim Ray~"));
        QVERIFY(x12.contains("~MSG*5H1700GMFPD1~"));
        QVERIFY(!x12.contains("S5151"));
        QVERIFY(x12.contains("~SE*23*0001~"));
        QCOMPARE(QDir(f.out.path()).entryList(QDir::Files).size(), 2);
    }

    // What a box shows but the plan would not keep is not written either.
    void refusedBoxesAndTooLongNamesWriteNothing()
    {
        Form f;
        f.form->edt18[2]->setText(QStringLiteral("10,50"));
        try {
            f.form->make278();
            QFAIL("written");
        } catch (const X12ValueError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The 278 request was not written: Rate, row 2: \"10,50\" is not an amount. Type the "
                                    "dollars with at most two decimals after a point, such as 1234.50 or 1,234.50."));
        }
        f.form->edt18[2]->setText(QStringLiteral("10.50"));
        f.db.settings().setValue(QStringLiteral("isp/mcoName"), QString(51, QLatin1Char('N')));
        QVERIFY_THROWS_EXCEPTION(SettingsError, f.form->make278());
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
        delete f.form.data();
        f.form = new Tfrm2781;
        f.form->autoid = QString::number(id);
        f.form->show();
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        QCOMPARE(f.form->edt3a->text(), QStringLiteral("O*Neil|Smith"));
        QCOMPARE(f.form->edt3c->text(), QStringLiteral("~"));
        const auto refusal = [&f] {
            try {
                f.form->make278();
            } catch (const X12ValueError& e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        QCOMPARE(refusal(), QStringLiteral("The 278 request was not written: Last Name: \"*\" and \"|\" cannot be part of a 278 "
                                           "request, which separates its values with them."));
        // Typing into the box keeps what was stored, and the writer goes on naming it.
        f.form->edt3a->setFocus();
        f.form->edt3a->end(false);
        QTest::keyClicks(f.form->edt3a, QStringLiteral("e"));
        QCOMPARE(f.form->edt3a->text(), QStringLiteral("O*Neil|Smithe"));
        QTest::keyClick(f.form->edt3a, Qt::Key_Backspace);
        f.form->edt3a->selectAll();
        QTest::keyClicks(f.form->edt3a, QStringLiteral("O'Neil Smith"));
        QCOMPARE(refusal(), QStringLiteral("The 278 request was not written: Middle Init.: \"~\" cannot be part of a 278 request, "
                                           "which separates its values with it."));
        f.form->edt3c->setFocus();
        QTest::keyClick(f.form->edt3c, Qt::Key_Backspace);
        QVERIFY(QDir(f.out.path()).entryList(QDir::Files).isEmpty());
        const QByteArray x12 = f.file(f.form->make278());
        QVERIFY(x12.contains("~NM1*IL*1*O'NEIL SMITH*MARIA****MI*012345678~"));
        VERIFY_DIALOGS(f.dialogs);
    }

    // A value put into the table by hand that its box would not take as it
    // stands: the box shows it as stored; the request and the lock stop,
    // naming the box and what is wrong; a save of another change leaves its
    // bytes as they were, until the nurse replaces it.
    void storedValuesStayAsStoredUntilReplaced_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("written");  // into the request once replaced
        const QChar nul(0);
        const auto within = [](const char* left, QChar c, const char* right) { return QString::fromLatin1(left) + c + QString::fromLatin1(right); };
        const QString medicaid = QStringLiteral("Medicaid #: %1 is not a digit; the box takes 9 digits.");
        const QString mi = QStringLiteral("~NM1*IL*1*GARCIA*ANA*M***MI*%1~");
        QTest::newRow("MEDICAID, a NUL") << "MEDICAID" << within("5123", nul, "5678") << "edt2" << medicaid.arg("U+0000")
                                         << "051235678" << mi.arg("051235678");
        for (const char* separator : {"*", ":", "|", "~", "^"})
            QTest::addRow("MEDICAID, \"%s\"", separator)
                << "MEDICAID" << within("5123", QLatin1Char(*separator), "5678") << "edt2"
                << medicaid.arg(QStringLiteral("\"%1\"").arg(QLatin1String(separator))) << "051235678" << mi.arg("051235678");
        QTest::newRow("MEDICAID, a control character") << "MEDICAID" << "5123\u00015678" << "edt2" << medicaid.arg("U+0001")
                                                       << "051235678" << mi.arg("051235678");
        QTest::newRow("MEDICAID, a letter") << "MEDICAID" << "51234567A" << "edt2" << medicaid.arg("\"A\"") << "512345670"
                                            << mi.arg("512345670");
        const QString ss = QStringLiteral("Social Security#: %1 is not a digit; the box takes 9 digits.");
        QTest::newRow("SS, a NUL") << "SS" << within("123", nul, "56789") << "edt8" << ss.arg("U+0000") << "123456789"
                                   << "~REF*SY*123456789~";
        QTest::newRow("SS, a letter") << "SS" << "12345678A" << "edt8" << ss.arg("\"A\"") << "123456789" << "~REF*SY*123456789~";
        const QString county = QStringLiteral("County: %1 is not a digit; the box takes up to 3 digits.");
        QTest::newRow("COUNTY, a NUL") << "COUNTY" << within("2", nul, "") << "edt9" << county.arg("U+0000") << "002"
                                       << "~REF*G5*002~";
        QTest::newRow("COUNTY, a letter") << "COUNTY" << "0A7" << "edt9" << county.arg("\"A\"") << "007" << "~REF*G5*007~";
        QTest::newRow("LAST_NAME, a control character")
            << "LAST_NAME" << "Rod\u0001riguez" << "edt3a"
            << "Last Name: the control character U+0001 cannot be part of a 278 request." << "Rodriguez"
            << "~NM1*IL*1*RODRIGUEZ*ANA*M***MI*012345678~";
        QTest::newRow("LAST_NAME, longer than the box")
            << "LAST_NAME" << "Abcdefghijklmnopqrstuvwxy" << "edt3a" << "Last Name: 25 characters are more than the 20 the box takes."
            << "Abcdefghijklmnopqrst" << "~NM1*IL*1*ABCDEFGHIJKLMNOPQRST*ANA*M***MI*012345678~";
    }
    void storedValuesStayAsStoredUntilReplaced()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, box);
        QFETCH(QString, refusal);
        QFETCH(QString, replacement);
        QFETCH(QString, written);
        Form f;
        const qint64 id = f.form->autoid.toLongLong();
        delete f.form.data();
        QCOMPARE(f.db.run(QStringLiteral("UPDATE frmH1700 SET %1 = ? WHERE AUTOID = ?").arg(column), {stored, id}), 1);
        const auto bytes = [&f, &column, id] {
            return f.db.scalar(QStringLiteral("SELECT typeof(%1) || ':' || hex(%1) FROM frmH1700 WHERE AUTOID = ?").arg(column), {id})
                .toString();
        };
        const QString asStored = bytes();
        QCOMPARE(asStored, QStringLiteral("text:") + QString::fromLatin1(stored.toUtf8().toHex().toUpper()));
        const auto open = [&f, id] {
            delete f.form.data();
            f.form = new Tfrm2781;
            f.form->autoid = QString::number(id);
            f.form->show();
            QVERIFY(QTest::qWaitForWindowActive(f.form));
        };
        const auto request = [&f]() -> QString {
            try {
                return QString::fromLatin1(f.file(f.form->make278()));
            } catch (const X12ValueError& e) {
                return QString::fromUtf8(e.what());
            }
        };
        const QString stopped = QStringLiteral("The 278 request was not written: ") + refusal;
        open();
        auto* edit = f.form->image1->findChild<QLineEdit*>(box);
        QCOMPARE(edit->text(), stored);
        QCOMPARE(request(), stopped);

        // Another change is saved; the stored value stays as it was, and shows so again.
        f.form->edtSC->setFocus(Qt::MouseFocusReason);
        f.form->edtSC->selectAll();
        QTest::keyClicks(f.form->edtSC, QStringLiteral("Kim Ray"));
        QTest::mouseClick(f.form->btnSave, Qt::LeftButton);
        QCOMPARE(f.plan(id).text(QStringLiteral("SVC_COORD")), QStringLiteral("Kim Ray"));
        QCOMPARE(bytes(), asStored);
        open();
        edit = f.form->image1->findChild<QLineEdit*>(box);
        QCOMPARE(edit->text(), stored);
        QCOMPARE(request(), stopped);
        // The lock names it as well.
        f.dialogs.expect(Dialogs::Kind::Plain, refusal);
        QTest::mouseClick(f.form->btnValidate, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(!f.form->isLocked());
        QCOMPARE(bytes(), asStored);

        // What the box does not take leaves it as it was.
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        f.dialogs.expectContaining(Dialogs::Kind::Plain, QStringLiteral("\"*\" cannot"), Dialogs::Button::Ok);
        UserInput::putText(edit, QStringLiteral("*"), UserInput::TextWay::CtrlV);
        QTRY_VERIFY2(f.dialogs.verify(), qPrintable(f.dialogs.problems()));
        QCOMPARE(edit->text(), stored);

        // Replaced by the nurse, it is saved and written as she typed it.
        edit->selectAll();
        UserInput::putText(edit, replacement, UserInput::TextWay::CtrlV);
        QTest::mouseClick(f.form->btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(bytes() != asStored);
        const QString x12 = request();
        QVERIFY2(x12.contains(written), qPrintable(x12));
        QCOMPARE(QDir(f.out.path()).entryList(QDir::Files).size(), 1);
    }

    void badSettingsWriteNothing()
    {
        Form f;
        f.db.settings().setValue(QStringLiteral("x12/receiver"), QStringLiteral("R"));
        QVERIFY_THROWS_EXCEPTION(SettingsError, f.form->make278());
        f.db.settings().setValue(QStringLiteral("x12/receiver"), QStringLiteral("RECEIVERID"));
        f.db.settings().setValue(QStringLiteral("x12/outputFolder"), QDir(f.out.path()).filePath(QStringLiteral("none")));
        QVERIFY_THROWS_EXCEPTION(X12FileError, f.form->make278());
        QVERIFY(QDir(f.out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
};

TENDREL_TEST_MAIN(TestIsp278)
#include "tst_isp278.moc"
