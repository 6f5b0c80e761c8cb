// The physician signature sheet: what it copies from the assessment, its row
// in mnloc30phys at the first and later openings, Update, the certification
// boxes, the close question and the printed page.

#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "PdfReader.h"
#include "PrintFakes.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "assessment/frmLOC30PhyscianSig.h"
#include "assessment/physician/PhysicianSheetInfo.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/Table.h"
#include "platform/session/Session.h"
#include "print/PdfFiles.h"
#include "print/QtPrinterBackend.h"

#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Everything a sheet needs, with one assessment already inserted. Members are built in the order
// written, so db, system and clock exist before the session that takes them, and they outlive it
// on the way down.
struct Sheet {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    // A guarded pointer, because the sheet can delete itself when it closes. It then reads as null
    // instead of dangling.
    QPointer<TformLOC30PhysicianSig> sheet;
    qint64 formId = 0;

    // Values in more replace those below or add to them. An invalid QVariant can be passed to
    // override a preset column, as principalDiagnosis does for S3A and S3B.
    explicit Sheet(const QVariantMap& more = {})
    {
        session.setUser(QStringLiteral("nurse"));
        // A0500B is left out on purpose of the name checks: the gap between A0500A and A0500C
        // shows up as two blanks in "Jane  Doe Jr".
        QVariantMap row {{QStringLiteral("A0500A"), QStringLiteral("Jane")}, {QStringLiteral("A0500C"), QStringLiteral("Doe")},
                         {QStringLiteral("A0500D"), QStringLiteral("Jr")},   {QStringLiteral("A0600A"), QStringLiteral("123456789")},
                         {QStringLiteral("A0900"), QStringLiteral("1950-04-15")}, {QStringLiteral("CLNTNUMBER"), 4711},
                         {QStringLiteral("S3A"), QStringLiteral("J45.909")}, {QStringLiteral("S3B"), QStringLiteral("Asthma")},
                         {QStringLiteral("I0700"), true},                    {QStringLiteral("I4200"), true},
                         {QStringLiteral("I8000CCODE"), QStringLiteral("E11.9")},
                         {QStringLiteral("I8000CDESC"), QStringLiteral("Type 2 diabetes")}, {QStringLiteral("S7B"), QStringLiteral("Y")}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            row.insert(it.key(), it.value());
        formId = db.insertAssessment(row);
    }
    // Runs before the members are destroyed, so a sheet still open goes away while its session and
    // database exist. Deleting null after closeSheet() does nothing.
    ~Sheet() { delete sheet.data(); }

    // For an id that the sheet accepts, because the result is a reference to the living sheet.
    // withoutAssessmentNumber performs these steps itself, as its sheet does not stay. Close the
    // previous sheet first: the pointer is simply replaced here.
    TformLOC30PhysicianSig& open(const QString& id)
    {
        sheet = new TformLOC30PhysicianSig;
        // The id must be set before show(), since the sheet does its opening work while it is
        // being shown.
        sheet->formid = id;
        sheet->show();
        // A sheet that refuses to open closes and deletes itself while it is shown.
        if (sheet && !QTest::qWaitForWindowExposed(sheet.data()))
            qWarning("the sheet was not shown");
        return *sheet;
    }
    TformLOC30PhysicianSig& open() { return open(QString::number(formId)); }
    void closeSheet()
    {
        sheet->close();
        // Closing leaves the deletion as a posted event. Sending it here makes the sheet really
        // gone before the test opens another one or reads the database.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVariant stored(const QString& column)
    {
        // A column name cannot be a bound parameter, so it is put into the text, while the id is
        // bound. The query goes to the database and not to the sheet, so edits that are not yet
        // posted do not appear.
        return db.scalar(QStringLiteral("SELECT %1 FROM mnloc30phys WHERE MNLOCID = ?").arg(column), {double(formId)});
    }
    // Counts the whole table, not one assessment, so it also reveals a second row made by mistake.
    int rows() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM mnloc30phys")).toInt(); }
    // Looks the edit up by object name; an unknown name gives null.
    DBEdit* edit(const char* name) { return sheet->findChild<DBEdit*>(QString::fromLatin1(name)); }
};

}  // namespace

class TestPhysicianSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void otherDiagnoses_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("expected");
        // What joined() makes of an empty code and an empty description. A pair equal to this
        // counts as absent.
        const QString empty = QStringLiteral(" -");
        QTest::newRow("none") << QStringList(10, empty) << QString();
        QStringList onlyC(10, empty);
        // Index 2 is row C. The two empty pairs before it must not leave separators in front of
        // the text.
        onlyC[2] = QStringLiteral("E11.9 - Type 2 diabetes");
        QTest::newRow("row C alone, no leading separator") << onlyC << QStringLiteral("E11.9 - Type 2 diabetes");
        QStringList halves(10, empty);
        halves[0] = QStringLiteral("A00.0 -");
        halves[9] = QStringLiteral(" - Cholera");
        // A pair with one half filled is kept, dangling dash included. The eight empty pairs
        // between the two add nothing, so a single separator of comma, blank and line break
        // remains.
        QTest::newRow("a code or a description alone") << halves << QStringLiteral("A00.0 -, \r\n - Cholera");
    }
    void otherDiagnoses()
    {
        QFETCH(QStringList, pairs);
        QFETCH(QString, expected);
        PhysicianSheetInfo info;
        info.otherDiagnoses = pairs;
        QCOMPARE(info.getOtherDiag(), expected);
    }

    void joinedLikeTheDatabase()
    {
        // Each part is trimmed, then joined, and the result is trimmed at its end. JOHN, nothing,
        // SMITH and nothing give "JOHN  SMITH" with two blanks in the middle, as the empty part
        // still brings its separator.
        QCOMPARE(PhysicianSheetInfo::joined({QStringLiteral(" JOHN "), QString(), QStringLiteral("SMITH"), QString()}, QStringLiteral(" ")),
                 QStringLiteral("JOHN  SMITH"));
        // Two empty parts leave just the separator " - ". Its last blank is cut but the first one
        // stays, so trimming of the result is on the right side alone.
        QCOMPARE(PhysicianSheetInfo::joined({QString(), QString()}, QStringLiteral(" - ")), QStringLiteral(" -"));
        QCOMPARE(PhysicianSheetInfo::joined({QStringLiteral("A00.0 "), QString()}, QStringLiteral(" - ")), QStringLiteral("A00.0 -"));
    }

    void diseases()
    {
        const auto& table = PhysicianSheetInfo::diseases();
        // Gives the position of a code in the disease table, which is also its position in
        // diseaseChecked. Callers must use codes from the table, as the -1 for an unknown one is
        // not a valid index.
        auto row = [&](const char* code) {
            for (size_t i = 0; i < table.size(); ++i)
                if (QLatin1String(table[i].code) == QLatin1String(code))
                    return int(i);
            return -1;
        };
        PhysicianSheetInfo info;
        // One flag for each table entry, in table order, so the list needs its full length before
        // a flag is set.
        info.diseaseChecked = QList<bool>(PhysicianSheetInfo::DiseaseCount, false);
        info.diseaseChecked[row("I7900")] = true;
        QCOMPARE(info.getDiseases(), QString());  // "none of the above" is never listed
        info.diseaseChecked[row("I7900")] = false;
        for (const char* code : {"I1300", "I4200", "I4800"})
            info.diseaseChecked[row(code)] = true;
        // The names follow in table order, joined by a comma and a blank. The comparison is exact
        // down to the apostrophes: the first two names have the curly one, U+2019, and the
        // dementia text has straight ones.
        QCOMPARE(info.getDiseases(),
                 QStringLiteral("Ulcerative Colitis, Crohn\u2019s Disease, or Inflammatory Bowel Disease, Alzheimer\u2019s Disease, "
                                "Dementia (e.g., Non-Alzheimer's dementia such as vascular or multi-infarct dementia; mixed dementia; "
                                "frontotemporal dementiasuch as Pick's disease; and dementia related to stroke, Parkinson's or "
                                "Creutzfeldt-Jakob diseases)"));
        // The table holds UTF-8 bytes. Decoded properly, the apostrophe is one character; read
        // byte by byte it would not be found.
        QCOMPARE(QString::fromUtf8(table[row("I3400")].description).count(QChar(0x2019)), 1);
    }

    // The first opening makes and posts the row; a later one shows it as
    // stored; Update copies the assessment again and keeps the physician's data.
    void openingsAndUpdate()
    {
        Sheet s;
        TformLOC30PhysicianSig& first = s.open();
        // No button has been pressed yet: opening alone made the row.
        QCOMPARE(s.rows(), 1);
        QCOMPARE(s.stored(QStringLiteral("NAME")).toString(), QStringLiteral("Jane  Doe Jr"));
        QCOMPARE(s.stored(QStringLiteral("SSN")).toString(), QStringLiteral("123456789"));
        QCOMPARE(QDate::fromString(s.stored(QStringLiteral("DOB")).toString(), Qt::ISODate), QDate(1950, 4, 15));
        QCOMPARE(s.stored(QStringLiteral("CLNTNUMBER")).toDouble(), 4711.0);
        QCOMPARE(s.stored(QStringLiteral("PRINDIAG")).toString(), QStringLiteral("J45.909 - Asthma"));
        QCOMPARE(s.stored(QStringLiteral("DISEASES")).toString(), QStringLiteral("Hypertension, Alzheimer\u2019s Disease"));
        // Of the ten pairs only the one for I8000C is filled in the fixture, so there is no
        // separator.
        QCOMPARE(s.stored(QStringLiteral("OTHERDIAG")).toString(), QStringLiteral("E11.9 - Type 2 diabetes"));
        QCOMPARE(s.stored(QStringLiteral("MILITARYPHYS")).toString(), QStringLiteral("Y"));
        QCOMPARE(s.edit("edtName")->text(), QStringLiteral("Jane  Doe Jr"));
        // MDNAME is the physician's own entry and has no source in the assessment, which is why
        // Update must leave it alone later on.
        QTest::keyClicks(s.edit("edtMDName"), QStringLiteral("Dr Who"));
        QTest::mouseClick(first.BtnSave, Qt::LeftButton);
        QCOMPARE(s.stored(QStringLiteral("MDNAME")).toString(), QStringLiteral("Dr Who"));
        s.closeSheet();
        VERIFY_DIALOGS(s.dialogs);

        // Changes the assessment behind the sheet, in one column that becomes part of NAME and one
        // that becomes MILITARYPHYS.
        s.db.run(QStringLiteral("UPDATE mnloc30 SET A0500A = 'Janet', S7B = 'N' WHERE FORMID = ?"), {s.formId});
        TformLOC30PhysicianSig& second = s.open();
        // The second opening finds the existing row and adds none.
        QCOMPARE(s.rows(), 1);
        QCOMPARE(s.edit("edtName")->text(), QStringLiteral("Jane  Doe Jr"));  // as stored, not read again
        QTest::mouseClick(second.btnUpdate, Qt::LeftButton);
        // Both changed columns arrive after Update, and MDNAME below still has what was typed in
        // the first opening.
        QCOMPARE(s.stored(QStringLiteral("NAME")).toString(), QStringLiteral("Janet  Doe Jr"));
        QCOMPARE(s.stored(QStringLiteral("MILITARYPHYS")).toString(), QStringLiteral("N"));
        QCOMPARE(s.stored(QStringLiteral("MDNAME")).toString(), QStringLiteral("Dr Who"));
        s.closeSheet();
        VERIFY_DIALOGS(s.dialogs);
    }

    void principalDiagnosis_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("description");
        QTest::addColumn<QString>("stored");
        // The limit covers the joined text: "J45.909 - " takes 10 characters, so 40 of the 60
        // letters fit.
        QTest::newRow("cut to 50") << QVariant(QStringLiteral("J45.909")) << QVariant(QString(60, QLatin1Char('d')))
                                   << QStringLiteral("J45.909 - ") + QString(40, QLatin1Char('d'));
        QTest::newRow("none: empty, not a bare separator") << QVariant() << QVariant() << QString();
    }
    void principalDiagnosis()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, description);
        QFETCH(QString, stored);
        Sheet s({{QStringLiteral("S3A"), code}, {QStringLiteral("S3B"), description}});
        s.open();
        QCOMPARE(s.stored(QStringLiteral("PRINDIAG")).toString(), stored);
        // Without a diagnosis the column must be null. The text comparison above cannot tell null
        // from an empty string.
        QCOMPARE(s.stored(QStringLiteral("PRINDIAG")).isNull(), stored.isEmpty());
        s.closeSheet();
    }

    // YES stores "Y" and grays NO; unchecking stores "F", and both gray.
    void certification()
    {
        Sheet s;
        TformLOC30PhysicianSig& sheet = s.open();
        // Gray means no answer: a new row has neither YES nor NO.
        QCOMPARE(sheet.chkYes->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(sheet.chkYes, Qt::LeftButton);
        // The click takes effect through the event loop, so the database is polled until the value
        // arrives.
        QTRY_COMPARE(s.stored(QStringLiteral("CERTIFY")).toString(), QStringLiteral("Y"));
        // Waits until the table is out of editing, so the next click starts from a posted row.
        QTRY_COMPARE(sheet.tblPhys->state(), DataSet::State::Browse);
        QCOMPARE(sheet.chkYes->checkState(), Qt::Checked);
        QCOMPARE(sheet.chkNo->checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(sheet.chkYes, Qt::LeftButton);
        // Unchecking YES stores F, which is neither N nor null, so a withdrawn answer differs from
        // a NO and from an untouched sheet.
        QTRY_COMPARE(s.stored(QStringLiteral("CERTIFY")).toString(), QStringLiteral("F"));
        QTRY_COMPARE(sheet.chkYes->checkState(), Qt::PartiallyChecked);
        QCOMPARE(sheet.chkNo->checkState(), Qt::PartiallyChecked);
        // NO is clicked while both boxes are gray, so it can be answered without going through YES
        // again.
        QTest::mouseClick(sheet.chkNo, Qt::LeftButton);
        QTRY_COMPARE(s.stored(QStringLiteral("CERTIFY")).toString(), QStringLiteral("N"));
        s.closeSheet();
        VERIFY_DIALOGS(s.dialogs);
    }

    void closeAsksForUnsavedChanges_data()
    {
        QTest::addColumn<Dialogs::Button>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Yes posts") << Dialogs::Button::Yes << QStringLiteral("TX");
        // The row itself was already posted at the opening, so No drops the typed state and leaves
        // that column empty.
        QTest::newRow("No cancels") << Dialogs::Button::No << QString();
    }
    void closeAsksForUnsavedChanges()
    {
        QFETCH(Dialogs::Button, answer);
        QFETCH(QString, stored);
        Sheet s;
        s.open();
        // Typed but not saved, which is what makes the sheet ask when it closes.
        QTest::keyClicks(s.edit("edtState"), QStringLiteral("TX"));
        // The answer is scripted beforehand because the question appears inside close().
        s.dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Do you wish to save changes?"), answer);
        s.closeSheet();
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.stored(QStringLiteral("MDLICENSEST")).toString(), stored);
    }

    void withoutAssessmentNumber()
    {
        Sheet s;
        s.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("An error has occured"));
        // Built by hand instead of through open(), which would have to return a sheet that no
        // longer exists.
        s.sheet = new TformLOC30PhysicianSig;
        s.sheet->formid = QString();
        s.sheet->show();
        // Either outcome counts as closed: the sheet has deleted itself, or it is still there but
        // hidden.
        QTRY_VERIFY(!s.sheet || !s.sheet->isVisible());
        VERIFY_DIALOGS(s.dialogs);
        // The refusal must come before a row is made, otherwise an empty id would leave a stray
        // one behind.
        QCOMPARE(s.rows(), 0);
    }

    void printedToPdf()
    {
        // Reading the PDF depends on external tools. If they are absent the test fails with a
        // message instead of passing unchecked.
        QVERIFY2(PdfReader::toolsAvailable(), PdfReader::kToolsMissing);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        Sheet s;
        TformLOC30PhysicianSig& sheet = s.open();
        QTest::mouseClick(sheet.chkYes, Qt::LeftButton);
        QTRY_COMPARE(s.stored(QStringLiteral("CERTIFY")).toString(), QStringLiteral("Y"));
        // The message contains the path of the file, so it is scripted with the same path that the
        // backend gets.
        s.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(pdf));
        {
            // Lives in its own block, so the print environment is taken down and the backend
            // destroyed before the PDF is read. They go in reverse order, the scope before the two
            // objects it points to.
            QtPrinterBackend backend(pdf);
            FakePrintUi ui;
            PrintEnvironmentScope env(&backend, &ui);
            QTest::mouseClick(sheet.BtnPrint, Qt::LeftButton);
        }
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(PdfReader::pageCount(pdf), 1);
        const QString text = PdfReader::pageText(pdf, 1);
        // The name is expected with one blank here, although the NAME column holds two: this is
        // the text as read back from the page.
        for (const QString& expected : {QStringLiteral("PHYSICIAN'S SIGNATURE"), QStringLiteral("Jane Doe Jr"),
                                        QStringLiteral("J45.909 - Asthma"), QStringLiteral("Hypertension, Alzheimer\u2019s Disease"),
                                        QStringLiteral("(ICD-9 Code - Diagnosis Description):"),
                                        QStringLiteral("MN & LOC 3.0 Physician Signature V. 1"), QStringLiteral("1 of 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // Stays false if the page has no word YES. If there were several, the last one would
        // decide.
        bool yesAtItsPlace = false;
        for (const PdfReader::Word& w : PdfReader::words(pdf, 1)) {
            if (w.text == QLatin1String("YES"))
                yesAtItsPlace = qAbs(w.xMin - (234 + 14) * 0.75) < 3 && qAbs(w.yMin - (717 - 5) * 0.75) < 7;
        }
        QVERIFY(yesAtItsPlace);
        // Every word of the text layer is in ink on the page.
        const QStringList inkless = PdfReader::wordsWithoutInk(pdf, 1);
        QVERIFY2(inkless.isEmpty(), qPrintable(inkless.join(QLatin1Char(' '))));
        s.closeSheet();
    }
};

TENDREL_TEST_MAIN(TestPhysicianSheet)
#include "tst_physiciansheet.moc"
