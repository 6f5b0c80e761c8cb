#include "TestMain.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "tools/refdb/ReferenceImport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Lines as the published order file lays them out: order number, code without
// its dot, billable flag, short description padded to 60, long description.
const char* const kOrderFile =
    "00012 E11     0 Type 2 diabetes mellitus                                     Type 2 diabetes mellitus\r\n"
    "00014 E119    1 Type 2 diabetes mellitus without complications               Type 2 diabetes mellitus without complications\r\n"
    "00013 E1165   1 Type 2 diabetes mellitus with hyperglycemia                  Type 2 diabetes mellitus with hyperglycemia\r\n"
    "00020 S72001A 1 Fx unsp part of neck of right femur, init for clos fx        Fracture of unspecified part of neck of right femur, initial encounter for closed fracture\r\n"
    "\r\n"
    "00030 G309    1 Alzheimer's disease, unspecified                             Alzheimer's disease, unspecified\r\n";

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text);
    return path;
}

struct ReferenceFile {
    QTemporaryDir dir;
    Connection db {dir.filePath(QStringLiteral("mref.sqlite"))};
    ReferenceFile() { ReferenceImport::prepare(db); }

    QStringList rows(const QString& sql)
    {
        QStringList result;
        Query query(db, sql);
        query.exec();
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns.append(query.value(i).toString());
            result.append(columns.join(QLatin1Char('|')));
        }
        return result;
    }
};

}  // namespace

class TestReferenceImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void orderLinesAreRead_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("billable");
        QTest::addColumn<QString>("text");
        QTest::newRow("three-character header") << "00001 A00     0 Cholera                                                      Cholera"
                                                << "A00" << 0 << "Cholera";
        QTest::newRow("dot after the category") << "00002 A0100   1 Typhoid fever, unspecified                                   Typhoid fever, unspecified"
                                                << "A01.00" << 1 << "Typhoid fever, unspecified";
        QTest::newRow("seven characters, long text wins")
            << "00003 W19XXXA 1 Unspecified fall, initial encounter                          Unspecified fall, initial encounter"
            << "W19.XXXA" << 1 << "Unspecified fall, initial encounter";
        QTest::newRow("short text when there is no long one") << "00004 I10     1 Essential (primary) hypertension" << "I10" << 1
                                                              << "Essential (primary) hypertension";
    }
    void orderLinesAreRead()
    {
        QFETCH(QString, line);
        QFETCH(QString, code);
        QFETCH(int, billable);
        QFETCH(QString, text);
        const Icd10Code read = ReferenceImport::parseOrderLine(line, 1);
        QCOMPARE(read.formCode, code);
        QCOMPARE(read.billable, billable);
        QCOMPARE(read.text, text);
    }

    void otherLinesAreRefused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("flag not 0 or 1") << "00001 A00     2 Cholera                                                      Cholera";
        QTest::newRow("no order number") << "      A00     0 Cholera                                                      Cholera";
        QTest::newRow("code moved") << "00001  A00    0 Cholera                                                      Cholera";
        QTest::newRow("lower-case code") << "00001 a00     0 Cholera                                                      Cholera";
        QTest::newRow("tab separated") << "00001\tA00\t0\tCholera";
        QTest::newRow("no description") << "00001 A00     0 ";
    }
    void otherLinesAreRefused()
    {
        QFETCH(QString, line);
        QVERIFY_THROWS_EXCEPTION(ReferenceImportError, ReferenceImport::parseOrderLine(line, 7));
    }

    void orderFileReplacesTheCodes()
    {
        ReferenceFile ref;
        QTemporaryDir files;
        Query::run(ref.db, QStringLiteral("INSERT INTO ICD10CM_CODES_2015 VALUES ('Z99.9', 1, 'left from an older file')"));

        QCOMPARE(ReferenceImport::importIcd10OrderFile(ref.db, writeFile(files, QStringLiteral("order.txt"), kOrderFile)), 5);

        QCOMPARE(ref.rows(QStringLiteral("SELECT * FROM ICD10CM_CODES_2015 ORDER BY rowid")),
                 QStringList({QStringLiteral("E11|0|Type 2 diabetes mellitus"),
                              QStringLiteral("E11.9|1|Type 2 diabetes mellitus without complications"),
                              QStringLiteral("E11.65|1|Type 2 diabetes mellitus with hyperglycemia"),
                              QStringLiteral("S72.001A|1|Fracture of unspecified part of neck of right femur, initial encounter for closed fracture"),
                              QStringLiteral("G30.9|1|Alzheimer's disease, unspecified")}));
    }

    void badLineLoadsNothing()
    {
        ReferenceFile ref;
        QTemporaryDir files;
        ReferenceImport::importIcd10OrderFile(ref.db, writeFile(files, QStringLiteral("good.txt"), kOrderFile));
        const QByteArray broken = QByteArray(kOrderFile) + "00031 G309    1\r\n";
        try {
            ReferenceImport::importIcd10OrderFile(ref.db, writeFile(files, QStringLiteral("broken.txt"), broken));
            QFAIL("a line of another shape was loaded");
        } catch (const ReferenceImportError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("line 7")), error.what());
        }
        QCOMPARE(ref.rows(QStringLiteral("SELECT count(*) FROM ICD10CM_CODES_2015")), QStringList {QStringLiteral("5")});
    }

    void longDescriptionsAreCutToTheColumn()
    {
        const QString longText = QStringLiteral("Hypertensive heart and chronic kidney disease with heart failure and stage 1 through stage 4 "
                                                "chronic kidney disease, or unspecified chronic kidney disease");
        const QString line = QStringLiteral("00001 I130    1 %1 %2").arg(longText.left(60), -60).arg(longText);
        QCOMPARE(ReferenceImport::parseOrderLine(line, 1).text, longText.left(150));
    }

    void medicationSampleLinksEachStepToTheOneAbove()
    {
        ReferenceFile ref;
        QTemporaryDir files;
        const QByteArray sample = "# comment\n"
                                  "N\tzinc\n"
                                  "R\t1\tzinc oral\n"
                                  "D\t2\tzinc oral capsule\n"
                                  "M\t50\tmg\tzinc sulfate 50 mg capsule\n"
                                  "\n"
                                  "N\tbisacodyl\n"
                                  "R\t8\tbisacodyl rectal\n"
                                  "R\t1\tbisacodyl oral\n"
                                  "D\t1\tbisacodyl oral tablet\n"
                                  "N\taloe\n";
        QCOMPARE(ReferenceImport::importMedicationSample(ref.db, writeFile(files, QStringLiteral("meds.txt"), sample)), 9);
        QCOMPARE(ref.rows(QStringLiteral("SELECT mednameid, medname FROM RMINMID1_MED_NAME ORDER BY rowid")),
                 QStringList({QStringLiteral("1|zinc"), QStringLiteral("2|bisacodyl"), QStringLiteral("3|aloe")}));
        QCOMPARE(ref.rows(QStringLiteral("SELECT routed_med_id, med_name_id, med_route_id, med_routed_med_id_desc FROM RMIRMID1_ROUTED_MED")),
                 QStringList({QStringLiteral("1|1|1|zinc oral"), QStringLiteral("2|2|8|bisacodyl rectal"), QStringLiteral("3|2|1|bisacodyl oral")}));
        QCOMPARE(ref.rows(QStringLiteral("SELECT routed_dosage_form_med_id, routed_med_id, med_dosage_form_id, med_route_df_med_id_desc "
                                         "FROM RMIDFID1_ROUTED_DOSE_FORM_MED")),
                 QStringList({QStringLiteral("1|1|2|zinc oral capsule"), QStringLiteral("2|3|1|bisacodyl oral tablet")}));
        QCOMPARE(ref.rows(QStringLiteral("SELECT medid, routed_DF_med_id, med_strength, med_strength_uom, med_medid_desc FROM RMIID1_MED")),
                 QStringList({QStringLiteral("1|1|50|mg|zinc sulfate 50 mg capsule")}));
    }

    void medicationSampleMistakesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("sample");
        QTest::newRow("dose form of a name without routed forms") << QByteArray("N\tzinc\nR\t1\tzinc oral\nN\taloe\nD\t1\taloe gel\n");
        QTest::newRow("unknown kind") << QByteArray("X\tzinc\n");
        QTest::newRow("missing field") << QByteArray("N\tzinc\nR\tzinc oral\n");
        QTest::newRow("name wider than 45") << QByteArray("N\t") + QByteArray(46, 'a') + "\n";
    }
    void medicationSampleMistakesAreRefused()
    {
        QFETCH(QByteArray, sample);
        ReferenceFile ref;
        QTemporaryDir files;
        QVERIFY_THROWS_EXCEPTION(ReferenceImportError,
                                 ReferenceImport::importMedicationSample(ref.db, writeFile(files, QStringLiteral("meds.txt"), sample)));
        QCOMPARE(ref.rows(QStringLiteral("SELECT count(*) FROM RMINMID1_MED_NAME")), QStringList {QStringLiteral("0")});
    }

    // The tool as an agency runs it: a new file gets the tables, and the
    // program can open it read-only on its own (no journal beside it).
    void toolBuildsAReadOnlyDatabase()
    {
        QTemporaryDir files;
        const QString order = writeFile(files, QStringLiteral("order.txt"), kOrderFile);
        const QString target = files.filePath(QStringLiteral("agency.sqlite"));
        QProcess tool;
        tool.start(QStringLiteral(TENDREL_REFDB_TOOL), {order, target});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(!QFile::exists(target + QStringLiteral("-wal")));

        const Connection readOnly(target, Connection::Mode::ReadOnly);
        QCOMPARE(Query::scalar(readOnly, QStringLiteral("SELECT ICD10_TEXT FROM ICD10CM_CODES_2015 WHERE ICD10_FORM_CODE = ?"),
                               {QStringLiteral("G30.9")})
                     .toString(),
                 QStringLiteral("Alzheimer's disease, unspecified"));
        QVERIFY_THROWS_EXCEPTION(DbError, Query::run(readOnly, QStringLiteral("DELETE FROM ICD10CM_CODES_2015")));

        tool.start(QStringLiteral(TENDREL_REFDB_TOOL), {files.filePath(QStringLiteral("missing.txt")), target});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
    }
};

TENDREL_TEST_MAIN(TestReferenceImport)
#include "tst_referenceimport.moc"
