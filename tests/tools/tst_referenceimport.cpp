/*
 * Exercises the reference data import at three levels: single order lines, whole files loaded
 * through a connection or a database path, and the built command-line tool run as a process.
 * Sample texts are written into a temporary directory, imported, and read back as strings, with a
 * row's columns joined by '|', so that an expectation is a plain list. Several refusal tests take
 * a snapshot of the rows before a run that must fail and compare it afterwards, which shows that
 * the failure kept nothing. The tests share only constant samples and helpers, not a database, so
 * they do not depend on each other's order.
 */
#include "TestMain.h"

#include "BuildPaths.h"
#include "CrashJournal.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/ReferenceSchema.h"
#include "tools/refdb/ReferenceImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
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

// Tab-separated, one entry a line, each level hanging from the one above: name, routed form (route
// id first), dosage form (form id first), then strength, unit and description. The C line carries
// the credit and is not counted, so this sample gives 4 entries.
const char* const kMedicationFile = "C\tTest data\n"
                                    "N\tzinc\n"
                                    "R\t1\tzinc oral\n"
                                    "D\t2\tzinc oral capsule\n"
                                    "M\t50\tmg\tzinc sulfate 50 mg capsule\n";

// Returns the full path, so a call can stand directly in an import's argument list. An existing
// file of the same name is overwritten. The file is flushed and closed when `file` goes out of
// scope, before the caller can hand the path on.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // This helper returns a value, so QVERIFY, which leaves with a bare return, cannot be used
    // here; qFatal ends the whole run instead.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // Writes the array's full size, so a NUL inside the text reaches the file.
    file.write(text);
    return path;
}

// Every row of every table, to tell a database that did not change.
QStringList contents(const QString& path)
{
    // Read-only, so that taking the snapshot cannot itself change the file it is compared with.
    const Connection db(path, Connection::Mode::ReadOnly);
    QStringList all;
    // The names are sorted to make two snapshots comparable as lists. Tables starting with
    // ICD10_SEARCH are left out, so a difference there goes unnoticed.
    Query tables(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'ICD10_SEARCH%' ORDER BY name"));
    tables.exec();
    QStringList names;
    while (tables.next())
        names.append(tables.value(0).toString());
    for (const QString& table : names) {
        // A table name cannot be a bound parameter, hence the quoted insertion into the text.
        // Rowid order makes a changed storage order count as a difference too.
        Query rows(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        rows.exec();
        while (rows.next()) {
            // The table name leads each row, so equal rows in different tables stay distinct. A
            // table without rows adds nothing to the list.
            QStringList columns {table};
            for (int i = 0; i < rows.record().count(); ++i)
                columns.append(rows.value(i).toString());
            all.append(columns.join(QLatin1Char('|')));
        }
    }
    return all;
}

// Bytes that look random but are the same on every run.
QByteArray noise(int size)
{
    // The array starts out uninitialized; the loop below must fill all of it before it is
    // returned.
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed makes failures repeatable. Each call starts the sequence again, so a shorter
    // result is the beginning of a longer one.
    QRandomGenerator noiseOf(51);
    for (char& c : bytes)
        c = char(noiseOf.bounded(256));
    return bytes;
}

// The bytes of a good reference database of a few pages, built by the import.
// "WAL" at the end of `kind` leaves it as a run of an older version did, in
// WAL mode; "journal" leaves beside the test's database file a crash's
// rollback journal of it.
void makeGoodDatabase(const QTemporaryDir& files, const QString& kind, QByteArray& bytes)
{
    // Built under another name than the test's own target, then read into `bytes` and removed, so
    // the caller decides what is finally written to mref.sqlite.
    const QString good = files.filePath(QStringLiteral("good.sqlite"));
    ReferenceImport::importIntoDatabase(good, {writeFile(files, QStringLiteral("order.txt"), kOrderFile),
                                               writeFile(files, QStringLiteral("meds.txt"), kMedicationFile)});
    // Opening a Connection in its default mode is what switches the file to WAL; the query only
    // confirms it. The temporary Connection is gone at the end of the statement, so the file is
    // closed before its bytes are read.
    if (kind.endsWith(QLatin1String("WAL")))
        QCOMPARE(Query::scalar(Connection(good), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    if (kind.endsWith(QLatin1String("journal"))) {
        // Must run before the bytes are read below, because the journal and the file's state after
        // the interrupted DELETE belong together.
        leaveAJournalAsACrashWould(good, QStringLiteral("DELETE FROM ICD10CM_CODES_2015"));
        // SQLite finds a rollback journal by name, the database's file name plus "-journal".
        // Renaming it ties it to the mref.sqlite that the caller writes later.
        QVERIFY(QFile::rename(good + QStringLiteral("-journal"), files.filePath(QStringLiteral("mref.sqlite-journal"))));
    }
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    bytes = file.readAll();
    file.close();
    QVERIFY(file.remove());
    // The caller cuts at 3 * 4096 + 1000 = 13288 bytes and overwrites a block near the middle.
    // More than 16384 bytes guarantees that the cut really shortens the file and that the
    // overwritten block is not the first. A failed check here only leaves this helper, so the
    // caller has to ask for it.
    QVERIFY(bytes.size() > 4 * 4096);
}

// WAL mode is recorded in the database file itself, so a fresh read-only connection reports what
// the last writer left: "wal", or "delete" for a file with an ordinary rollback journal.
QString fileJournalMode(const QString& path)
{
    const Connection db(path, Connection::Mode::ReadOnly);
    return Query::scalar(db, QStringLiteral("PRAGMA journal_mode")).toString();
}

// A prepared database for tests that call the import functions on an open connection rather than
// on a path. Both the file and its directory last as long as the object.
struct ReferenceFile {
    // Has to stay declared before `db`: the connection's path is taken from it, and members are
    // destroyed in reverse, so the database is closed before its directory is deleted.
    QTemporaryDir dir;
    Connection db {dir.filePath(QStringLiteral("mref.sqlite"))};
    ReferenceFile() { ReferenceImport::prepare(db); }

    // Runs a query and flattens each row to one string, for instance "E11|0|Type 2 diabetes
    // mellitus". The order is the query's own, so a caller that cares about it adds ORDER BY.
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

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row.
class TestReferenceImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fields are found by position. Counted from 0, the code starts at column 6, the flag is at
    // 14, the short text starts at 16 and the long text at 77. The dot goes after the third
    // character, so A0100 becomes A01.00 while the three-character A00 gets none.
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

    // Each row departs from the layout in one respect, so a looser parser, such as one that splits
    // at blanks, would let some of them through.
    void otherLinesAreRefused_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("flag not 0 or 1") << "00001 A00     2 Cholera                                                      Cholera";
        QTest::newRow("no order number") << "      A00     0 Cholera                                                      Cholera";
        // Code and flag are all there, but the code begins one column late, which is enough for a
        // refusal.
        QTest::newRow("code moved") << "00001  A00    0 Cholera                                                      Cholera";
        QTest::newRow("lower-case code") << "00001 a00     0 Cholera                                                      Cholera";
        QTest::newRow("tab separated") << "00001\tA00\t0\tCholera";
        QTest::newRow("no description") << "00001 A00     0 ";
        QTest::newRow("short text, no long one") << "00004 I10     1 Essential (primary) hypertension";
        // The line ends in padding where the long text should follow; the complete short text is
        // not taken in its place.
        QTest::newRow("cut in the long text's column")
            << "00004 I10     1 Essential (primary) hypertension                             ";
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
        // A code the file does not hold. Its absence from the expected rows below shows that the
        // import replaces the table's content instead of adding to it.
        Query::run(ref.db, QStringLiteral("INSERT INTO ICD10CM_CODES_2015 VALUES ('Z99.9', 1, 'left from an older file')"));

        // The sample has six lines, one of them blank; the result counts the 5 codes, not the
        // lines.
        QCOMPARE(ReferenceImport::importIcd10OrderFile(ref.db, writeFile(files, QStringLiteral("order.txt"), kOrderFile)), 5);

        // Stored in code order, whatever the file's order.
        QCOMPARE(ref.rows(QStringLiteral("SELECT * FROM ICD10CM_CODES_2015 ORDER BY rowid")),
                 QStringList({QStringLiteral("E11|0|Type 2 diabetes mellitus"),
                              QStringLiteral("E11.65|1|Type 2 diabetes mellitus with hyperglycemia"),
                              QStringLiteral("E11.9|1|Type 2 diabetes mellitus without complications"),
                              QStringLiteral("G30.9|1|Alzheimer's disease, unspecified"),
                              QStringLiteral("S72.001A|1|Fracture of unspecified part of neck of right femur, initial encounter for closed fracture")}));
    }

    void badLineLoadsNothing()
    {
        ReferenceFile ref;
        QTemporaryDir files;
        ReferenceImport::importIcd10OrderFile(ref.db, writeFile(files, QStringLiteral("good.txt"), kOrderFile));
        // The sample's blank line counts as a line too, so the one added here is number 7, as the
        // message must say.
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
        // 154 characters, so the cut at 150 drops the final "ease" and leaves the text ending in
        // "kidney dis".
        const QString longText = QStringLiteral("Hypertensive heart and chronic kidney disease with heart failure and stage 1 through stage 4 "
                                                "chronic kidney disease, or unspecified chronic kidney disease");
        // The negative width pads on the right to 60 characters, which puts the long text at its
        // fixed column.
        const QString line = QStringLiteral("00001 I130    1 %1 %2").arg(longText.left(60), -60).arg(longText);
        QCOMPARE(ReferenceImport::parseOrderLine(line, 1).text, longText.left(150));
        // Characters, not UTF-16 units: none is cut in half.
        const QString wide = QString(QStringLiteral("\U0001D4D0")).repeated(160);
        // The wide character takes two UTF-16 units, so 160 of them are 320 units and the 150 kept
        // are the first 300. The short text is a plain "x", which keeps the columns in front of
        // the long text unaffected.
        const QString wideLine = QStringLiteral("00001 I130    1 %1 %2").arg(QStringLiteral("x"), -60).arg(wide);
        QCOMPARE(ReferenceImport::parseOrderLine(wideLine, 1).text, wide.left(300));
    }

    void medicationSampleLinksEachStepToTheOneAbove()
    {
        ReferenceFile ref;
        QTemporaryDir files;
        // Covers what the short sample does not: a comment, a blank line, a name with two routed
        // forms and a name with nothing below it.
        const QByteArray sample = "# comment\n"
                                  "C\tTest data\n"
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
        // Counts the N, R, D and M lines, 3 + 3 + 2 + 1 = 9; the comment, the blank line and the
        // credit add nothing.
        QCOMPARE(ReferenceImport::importMedicationSample(ref.db, writeFile(files, QStringLiteral("meds.txt"), sample)), 9);
        // Ids are numbered from 1 within each table in file order; the file itself gives only the
        // route and dosage form ids.
        QCOMPARE(ref.rows(QStringLiteral("SELECT mednameid, medname FROM RMINMID1_MED_NAME ORDER BY rowid")),
                 QStringList({QStringLiteral("1|zinc"), QStringLiteral("2|bisacodyl"), QStringLiteral("3|aloe")}));
        QCOMPARE(ref.rows(QStringLiteral("SELECT routed_med_id, med_name_id, med_route_id, med_routed_med_id_desc FROM RMIRMID1_ROUTED_MED")),
                 QStringList({QStringLiteral("1|1|1|zinc oral"), QStringLiteral("2|2|8|bisacodyl rectal"), QStringLiteral("3|2|1|bisacodyl oral")}));
        // The tablet links to routed form 3, bisacodyl oral, because that is the nearest R line
        // above it; the rectal form, number 2, has no dosage form.
        QCOMPARE(ref.rows(QStringLiteral("SELECT routed_dosage_form_med_id, routed_med_id, med_dosage_form_id, med_route_df_med_id_desc "
                                         "FROM RMIDFID1_ROUTED_DOSE_FORM_MED")),
                 QStringList({QStringLiteral("1|1|2|zinc oral capsule"), QStringLiteral("2|3|1|bisacodyl oral tablet")}));
        QCOMPARE(ref.rows(QStringLiteral("SELECT medid, routed_DF_med_id, med_strength, med_strength_uom, med_medid_desc FROM RMIID1_MED")),
                 QStringList({QStringLiteral("1|1|50|mg|zinc sulfate 50 mg capsule")}));
        // The credit is kept in the database as a named value beside the medication tables.
        QCOMPARE(ref.rows(QStringLiteral("SELECT name, value FROM REFERENCE_INFO")), QStringList {QStringLiteral("medication_credit|Test data")});
    }

    // Each bad file is refused with its line and the reason, before the
    // database is touched: both sets in it stay as they were.
    void badFilesAreRefused_data()
    {
        QTest::addColumn<bool>("orderFile");  // else a medication file
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const QByteArray order(kOrderFile);
        const QByteArray meds = "C\tTest data\nN\tzinc\nR\t1\tzinc oral\nD\t2\tzinc oral capsule\n";
        // The long text alone fills the limit, so with the columns in front of it the line is too
        // long whatever value the limit has.
        const QByteArray longLine = "00040 I10     1 " + QByteArray(60, 'x') + " " + QByteArray(ReferenceImport::kMaxLineBytes, 'y') + "\n";
        // In UTF-8 the byte E9 must be followed by continuation bytes; here a space or the line
        // end follows.
        QTest::newRow("Latin-1 text") << true << order + "00040 I10     1 Hypertension, caf\xe9                                          Hypertension, caf\xe9\n"
                                      << 7 << "not UTF-8";
        QTest::newRow("cut in a description") << true << order + "00040 F1120   1 Opioid dependence, uncomplicated                             Dependence on" << 7
                                              << "cut short";
        // Keeps the first line up to its long description and puts another there. The explicit
        // length of 18 is needed because a QByteArray built from a plain string would stop at the
        // NUL.
        QTest::newRow("NUL") << true << order.left(order.indexOf("Type 2 diabetes mellitus\r\n")) + QByteArray("Type 2\0 diabetes\r\n", 18) << 1
                             << "U+0000";
        // The message has to name the character by its code point, in a full sentence.
        QTest::newRow("ESC") << false << meds + "M\t5\tmg\tzinc \x1b[31m\n" << 5 << "The line holds the control character U+001B.";
        QTest::newRow("BEL") << false << meds + "M\t5\tmg\tzinc \a\n" << 5 << "U+0007";
        QTest::newRow("code twice") << true << order + "00031 E119    1 Type 2 diabetes mellitus without complications               Type 2 diabetes mellitus without complications\r\n"
                                    << 7 << "E11.9 is already on line 2";
        // The order lines that follow are repeats as well, so this also checks that the first bad
        // line is the one reported.
        QTest::newRow("line longer than the limit") << true << order + longLine + order << 7 << "longer than";
        QTest::newRow("route id not a number") << false << meds + "R\tabc\tzinc rectal\n" << 5 << "route id";
        // All digits, yet too large for a 32-bit id; it must be refused and not wrapped to some
        // other number.
        QTest::newRow("route id beyond 32 bits") << false << meds + "R\t99999999999999\tzinc rectal\n" << 5 << "route id";
        QTest::newRow("dosage form id negative") << false << meds + "D\t-1\tzinc oral tablet\n" << 5 << "dosage form id";
        QTest::newRow("strength wider than 10") << false << meds + "M\t" + QByteArray(11, '5') + "\tmg\tzinc 5 mg capsule\n" << 5 << "strength";
        QTest::newRow("width counts characters, not UTF-16 units")
            << false << meds + "M\t5\t" + QByteArray("\xf0\x9d\x9b\x8d").repeated(11) + "\tzinc capsule\n" << 5 << "strength";
        // A new N line starts a new branch: the routed form of zinc does not serve for a dosage
        // form below aloe.
        QTest::newRow("dose form of a name without routed forms") << false << QByteArray("C\tx\nN\tzinc\nR\t1\tzinc oral\nN\taloe\nD\t1\taloe gel\n")
                                                                  << 5 << "level above";
        QTest::newRow("unknown kind") << false << QByteArray("C\tx\nX\tzinc\n") << 2 << "no known kind";
        QTest::newRow("missing field") << false << QByteArray("C\tx\nN\tzinc\nR\tzinc oral\n") << 3 << "R must be followed by 2 fields.";
        QTest::newRow("name wider than 45") << false << QByteArray("C\tx\nN\t") + QByteArray(46, 'a') + "\n" << 2 << "1 to 45";
        QTest::newRow("credit twice") << false << meds + "C\tother\n" << 5 << "already given on line 1";
    }
    void badFilesAreRefused()
    {
        QFETCH(bool, orderFile);
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, reason);
        QTemporaryDir files;
        const QString database = files.filePath(QStringLiteral("mref.sqlite"));
        // Loads both sets first, so the comparison at the end would show damage to either of them.
        ReferenceImport::importIntoDatabase(database, {writeFile(files, QStringLiteral("order.txt"), kOrderFile),
                                                       writeFile(files, QStringLiteral("meds.txt"), kMedicationFile)});
        const QStringList before = contents(database);

        const QString bad = writeFile(files, QStringLiteral("bad.txt"), text);
        // Only the set under test is given; the other path stays empty, which means that set is
        // not part of the run.
        ReferenceImport::Files given;
        (orderFile ? given.orderFile : given.medicationFile) = bad;
        try {
            ReferenceImport::importIntoDatabase(database, given);
            QFAIL("the bad file was loaded");
        } catch (const ReferenceImportError& error) {
            const QString message = QString::fromUtf8(error.what());
            // Messages take the form "<path>, line <n>: <reason>"; the prefix is checked on its
            // own so that the rest can be tested as a sentence.
            const QString prefix = QStringLiteral("%1, line %2: ").arg(bad).arg(line);
            QVERIFY2(message.startsWith(prefix), error.what());
            QVERIFY2(message.contains(reason), error.what());
            // The reason reads as a sentence.
            const QString why = message.mid(prefix.size());
            QVERIFY2(why.at(0).isUpper() && why.endsWith(QLatin1Char('.')), error.what());
        }
        QCOMPARE(contents(database), before);
    }

    void setsAreMissingOrIncomplete()
    {
        QTemporaryDir files;
        const QString database = files.filePath(QStringLiteral("mref.sqlite"));
        // A name but no C line: a medication set without its credit counts as incomplete.
        const QString noCredit = writeFile(files, QStringLiteral("meds.txt"), "N\tzinc\n");
        QVERIFY_THROWS_EXCEPTION(ReferenceImportError, ReferenceImport::importIntoDatabase(database, {QString(), noCredit}));
        // Only a blank line, which is skipped elsewhere, so the file yields no code at all.
        const QString empty = writeFile(files, QStringLiteral("order.txt"), "\r\n");
        QVERIFY_THROWS_EXCEPTION(ReferenceImportError, ReferenceImport::importIntoDatabase(database, {empty, QString()}));
        // Both runs named a database that did not exist, and neither may leave one behind.
        QVERIFY(!QFile::exists(database));
    }

    // Either set goes into a database that holds the other, replacing an
    // older set of its own kind whole; a run whose second set fails keeps
    // nothing of the first.
    void setsGoIntoADatabaseHoldingTheOther()
    {
        QTemporaryDir files;
        const QString database = files.filePath(QStringLiteral("mref.sqlite"));
        const QString meds = writeFile(files, QStringLiteral("meds.txt"), kMedicationFile);
        const QString order = writeFile(files, QStringLiteral("order.txt"), kOrderFile);
        QCOMPARE(ReferenceImport::importIntoDatabase(database, {QString(), meds}).medicationEntries, 4);
        QCOMPARE(ReferenceImport::importIntoDatabase(database, {order, QString()}).codes, 5);
        // Cuts the sample before its third line, which leaves E11 and E11.9, hence the 2 codes.
        const QString fewer = writeFile(files, QStringLiteral("fewer.txt"), QByteArray(kOrderFile).left(QByteArray(kOrderFile).indexOf("00013")));
        QCOMPARE(ReferenceImport::importIntoDatabase(database, {fewer, QString()}).codes, 2);
        const QString otherMeds = writeFile(files, QStringLiteral("other.txt"), "C\tAgency drug list\nN\taloe\n");
        ReferenceImport::importIntoDatabase(database, {QString(), otherMeds});
        {
            const Connection db(database, Connection::Mode::ReadOnly);
            QCOMPARE(Query::scalar(db, QStringLiteral("SELECT group_concat(ICD10_FORM_CODE) FROM ICD10CM_CODES_2015")).toString(),
                     QStringLiteral("E11,E11.9"));
            QCOMPARE(Query::scalar(db, QStringLiteral("SELECT group_concat(medname) FROM RMINMID1_MED_NAME")).toString(), QStringLiteral("aloe"));
            // The earlier medication set had one routed form and the new one has none; a count of
            // 0 shows that the lower levels are cleared along with the names.
            QCOMPARE(Query::scalar(db, QStringLiteral("SELECT count(*) FROM RMIRMID1_ROUTED_MED")).toInt(), 0);
            QCOMPARE(ReferenceSchema::info(db, QLatin1String(ReferenceSchema::kMedicationCredit)), QStringLiteral("Agency drug list"));
        }

        const QStringList before = contents(database);
        // The order file in this run is good and holds 5 codes, so unchanged contents, still 2
        // codes, prove that the first set was not kept when the second failed.
        const QString badMeds = writeFile(files, QStringLiteral("bad.txt"), "C\tx\nN\tzinc\nR\tabc\tzinc oral\n");
        QVERIFY_THROWS_EXCEPTION(ReferenceImportError, ReferenceImport::importIntoDatabase(database, {order, badMeds}));
        QCOMPARE(contents(database), before);
    }

    // A database whose own tables came another way gets only what it lacks.
    void existingTablesAreKept()
    {
        QTemporaryDir files;
        const QString database = files.filePath(QStringLiteral("mref.sqlite"));
        {
            const Connection db(database);
            Query::run(db, QStringLiteral("CREATE TABLE RMINMID1_MED_NAME (mednameid INTEGER NOT NULL, medname VARCHAR(45), nmtypecd INTEGER, status INTEGER)"));
            Query::run(db, QStringLiteral("INSERT INTO RMINMID1_MED_NAME VALUES (7, 'kept', 1, 0)"));
        }
        ReferenceImport::importIntoDatabase(database, {writeFile(files, QStringLiteral("order.txt"), kOrderFile), QString()});
        const Connection db(database, Connection::Mode::ReadOnly);
        QCOMPARE(Query::scalar(db, QStringLiteral("SELECT medname FROM RMINMID1_MED_NAME WHERE mednameid = 7")).toString(), QStringLiteral("kept"));
        QCOMPARE(Query::scalar(db, QStringLiteral("SELECT count(*) FROM ICD10CM_CODES_2015")).toInt(), 5);
    }

    // An empty file (one made ready for the tool) is a database to begin, not a damaged one.
    void anEmptyFileIsLoadedAsANewDatabase()
    {
        QTemporaryDir files;
        const QString database = writeFile(files, QStringLiteral("mref.sqlite"), QByteArray());
        QCOMPARE(ReferenceImport::importIntoDatabase(database, {writeFile(files, QStringLiteral("order.txt"), kOrderFile), QString()}).codes, 5);
        const Connection db(database, Connection::Mode::ReadOnly);
        QCOMPARE(Query::scalar(db, QStringLiteral("SELECT count(*) FROM ICD10CM_CODES_2015")).toInt(), 5);
    }

    // Whatever the end of a run, the program can read the file without
    // writing beside it: no WAL, no journal left, a new file gone after a failure.
    void journalModeIsRestoredOnEveryPath()
    {
        QTemporaryDir files;
        const QString database = files.filePath(QStringLiteral("mref.sqlite"));
        const QString order = writeFile(files, QStringLiteral("order.txt"), kOrderFile);
        const QString bad = writeFile(files, QStringLiteral("bad.txt"), "C\tx\nN\tzinc\nR\tabc\tzinc oral\n");
        // The database does not exist yet, so the failed run has to remove whatever it created.
        QVERIFY_THROWS_EXCEPTION(ReferenceImportError, ReferenceImport::importIntoDatabase(database, {order, bad}));
        QVERIFY(!QFile::exists(database));

        ReferenceImport::importIntoDatabase(database, {order, QString()});
        {
            // A database an older run left in WAL mode.
            const Connection db(database);
            QCOMPARE(Query::scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        }
        {
            // The detailed forms refuse a strength the file holds: the run fails in
            // the database, after the codes were replaced.
            const Connection db(database);
            // Recreates the table with a CHECK that refuses '50', the strength in the sample. The
            // file itself is well formed, so the error comes from the database as a DbError and
            // not as a ReferenceImportError.
            Query::run(db, QStringLiteral("DROP TABLE RMIID1_MED"));
            Query::run(db, QStringLiteral("CREATE TABLE RMIID1_MED (medid INTEGER, routed_DF_med_id INTEGER, med_strength VARCHAR(10) "
                                          "CHECK (med_strength <> '50'), med_strength_uom VARCHAR(10), med_medid_desc VARCHAR(72))"));
        }
        // Holds the 5 codes of the first import; the failing run offers only 2, so a replacement
        // that was not rolled back would show.
        const QStringList before = contents(database);
        const QString fewer = writeFile(files, QStringLiteral("fewer.txt"), QByteArray(kOrderFile).left(QByteArray(kOrderFile).indexOf("00013")));
        const QString meds = writeFile(files, QStringLiteral("meds.txt"), kMedicationFile);
        QVERIFY_THROWS_EXCEPTION(DbError, ReferenceImport::importIntoDatabase(database, {fewer, meds}));
        QCOMPARE(contents(database), before);
        // Unlike the new file above, this one was there before the run, so a failure must not
        // remove it.
        QVERIFY(QFile::exists(database));
        QVERIFY(!QFile::exists(database + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(database + QStringLiteral("-journal")));
        // The file was in WAL mode before the failed run, so the switch to "delete" holds even
        // though the data was rolled back.
        QCOMPARE(fileJournalMode(database), QStringLiteral("delete"));
    }

    // Given something that cannot be the database, the tool names it and says
    // in a sentence what is wrong, never in the driver's words, and loads
    // nothing: a file stays byte for byte (a crash's journal beside it is
    // played back, as any opening plays it), and nothing is left beside it.
    void aPathThatIsNoDatabaseIsToldSo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        // Common ending of the messages that offer a way out. The test compares the start of the
        // message, so rows without it leave open what follows.
        const QString restore = QStringLiteral(". Restore it from a backup, or give the name of a new file to create one.");
        QTest::newRow("a text file") << "text" << "is not a database: it holds other data";
        QTest::newRow("random bytes") << "random bytes" << "is not a database: it holds other data";
        QTest::newRow("the header, then other bytes") << "header then noise" << "is not a database" + restore;
        QTest::newRow("a database cut to 4 KB") << "cut to 4 KB" << "is damaged" + restore;
        QTest::newRow("cut to 4 KB, left in WAL mode") << "cut to 4 KB, WAL" << "is damaged" + restore;
        QTest::newRow("cut in the middle of a page") << "cut mid-page" << "is damaged" + restore;
        QTest::newRow("a page overwritten") << "page overwritten" << "is damaged" + restore;
        // Read-only, the check cannot play the journal back; the load does, then meets the damage.
        QTest::newRow("cut, with a crash's journal") << "cut, journal" << "is damaged" + restore;
        QTest::newRow("a folder") << "folder" << "is a folder, not a database file.";
        QTest::newRow("in a missing folder") << "missing" << "cannot be created: the folder";
    }
    void aPathThatIsNoDatabaseIsToldSo()
    {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        QTemporaryDir files;
        const QString meds = writeFile(files, QStringLiteral("meds.txt"), kMedicationFile);
        QByteArray bytes;
        if (kind == QLatin1String("text"))
            bytes = "Call the clinic on Monday.\n";
        else if (kind == QLatin1String("random bytes"))
            bytes = noise(8192);
        else if (kind == QLatin1String("header then noise"))
            bytes = QByteArray("SQLite format 3\0", 16) + noise(8176);
        else if (kind.startsWith(QLatin1String("cut")) || kind == QLatin1String("page overwritten"))
            makeGoodDatabase(files, kind, bytes);
        // Taken before the cuts below, because the journal case compares the file's final size
        // with it.
        const qsizetype wholeSize = bytes.size();
        if (kind.startsWith(QLatin1String("cut to 4 KB")))
            bytes.truncate(4096);
        else if (kind == QLatin1String("cut mid-page"))
            bytes.truncate(3 * 4096 + 1000);
        else if (kind == QLatin1String("cut, journal"))
            bytes.truncate(wholeSize / 2);
        else if (kind == QLatin1String("page overwritten"))
            bytes.replace(wholeSize / 2 / 4096 * 4096, 4096, noise(4096));
        // A check that fails inside makeGoodDatabase returns from that helper only; without this
        // line the test would go on with useless bytes.
        QVERIFY(!QTest::currentTestFailed());
        QString target = files.filePath(QStringLiteral("mref.sqlite"));
        if (kind == QLatin1String("folder")) {
            target = files.filePath(QStringLiteral("reference"));
            QVERIFY(QDir().mkdir(target));
        } else if (kind == QLatin1String("missing")) {
            target = files.filePath(QStringLiteral("gone/mref.sqlite"));
        } else {
            writeFile(files, QStringLiteral("mref.sqlite"), bytes);
        }
        // Listed after the target is in place and with hidden entries included, so that anything
        // the tool leaves beside it shows up.
        const QStringList besideBefore = QDir(files.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QProcess tool;
        tool.start(buildPath("TENDREL_REFDB_TOOL"), {QStringLiteral("--medications"), meds, target});
        // Waits up to 60 seconds; a tool that cannot be started fails here as well.
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(said.startsWith(QStringLiteral("The reference database %1 %2").arg(target, what)), qPrintable(said));
        // Looks at the first line only, so the tool may print more below it.
        QVERIFY2(said.section(QLatin1Char('\n'), 0, 0).endsWith(QLatin1Char('.')), qPrintable(said));
        // Fragments of SQLite and Qt driver messages; none may reach the user, in upper or lower
        // case.
        for (const char* driver : {"Unable to", "Error opening", "file is not a database", "statement", "malformed", "disk image"})
            QVERIFY2(!said.contains(QLatin1String(driver), Qt::CaseInsensitive), qPrintable(said));

        QStringList besideAfter = besideBefore;
        // Only the crash case has this journal, and playing it back deletes it. For the other
        // kinds the call finds nothing to remove and the two listings must be equal.
        besideAfter.removeOne(QStringLiteral("mref.sqlite-journal"));
        QCOMPARE(QDir(files.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), besideAfter);
        if (kind == QLatin1String("cut, journal")) {
            // Playing the journal back brings the halved file to its former length, so this case
            // cannot be held to the bytes that were written.
            QCOMPARE(QFileInfo(target).size(), wholeSize);  // as before the crash
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(target).isEmpty());
        } else if (kind == QLatin1String("missing")) {
            // The tool must not create the absent folder on its own.
            QVERIFY(!QFileInfo::exists(QFileInfo(target).absolutePath()));
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.readAll() == bytes, "the file was written");
        }
    }

    // The tool as an agency runs it: a new file gets the tables, and the
    // program can open it read-only on its own (no journal beside it).
    void toolBuildsAReadOnlyDatabase()
    {
        QTemporaryDir files;
        const QString order = writeFile(files, QStringLiteral("order.txt"), kOrderFile);
        const QString target = files.filePath(QStringLiteral("agency.sqlite"));
        QProcess tool;
        // Without the --medications option, the first path is taken as the order file and the last
        // as the database.
        tool.start(buildPath("TENDREL_REFDB_TOOL"), {order, target});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(!QFile::exists(target + QStringLiteral("-wal")));

        const Connection readOnly(target, Connection::Mode::ReadOnly);
        QCOMPARE(Query::scalar(readOnly, QStringLiteral("SELECT ICD10_TEXT FROM ICD10CM_CODES_2015 WHERE ICD10_FORM_CODE = ?"),
                               {QStringLiteral("G30.9")})
                     .toString(),
                 QStringLiteral("Alzheimer's disease, unspecified"));
        // Shows that the mode is enforced: a write through this connection is an error and not
        // silently ignored.
        QVERIFY_THROWS_EXCEPTION(DbError, Query::run(readOnly, QStringLiteral("DELETE FROM ICD10CM_CODES_2015")));

        // The source path does not exist, though the database now does; the tool has to report
        // failure through its exit code.
        tool.start(buildPath("TENDREL_REFDB_TOOL"), {files.filePath(QStringLiteral("missing.txt")), target});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// at the end, after the class is complete.
TENDREL_TEST_MAIN(TestReferenceImport)
#include "tst_referenceimport.moc"
