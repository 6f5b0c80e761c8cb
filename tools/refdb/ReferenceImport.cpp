/*
 * Reads an ICD-10-CM order file and a tab-separated medication file into memory, checks them line
 * by line, and replaces the matching tables of an SQLite reference database. Text passes through
 * LineReader to readOrderFile() or readMedicationFile(), and their results go to loadCodes() and
 * loadMedications(), which leave the transaction to their caller. importIntoDatabase() is the
 * complete run: parse, check the database path, open it, set the journal, prepare the tables,
 * load, commit. The two smaller import functions work on an open connection and need the tables to
 * be there already. Input that is refused ends in a ReferenceImportError, trouble in the database
 * in a DbError.
 */
#include "tools/refdb/ReferenceImport.h"

#include "platform/data/CodePoints.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseDamage.h"
#include "platform/data/DbError.h"
#include "platform/data/NewJournalFiles.h"
#include "platform/data/Query.h"
#include "platform/data/ReferenceSchema.h"
#include "platform/data/SqlNames.h"
#include "platform/data/Transaction.h"
#include "platform/ui/MessageText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace {

// A longer description is cut to this width, whereas medication text over its width is refused.
constexpr int kIcd10TextWidth = 150;

[[noreturn]] void fail(const QString& path, int lineNumber, const QString& what)
{
    throw ReferenceImportError(QStringLiteral("%1, line %2: %3").arg(path).arg(lineNumber).arg(what).toStdString());
}

// For parseOrderLine(), which is given a line but not the path it came from.
[[noreturn]] void failLine(int lineNumber, const QString& what)
{
    throw ReferenceImportError(QStringLiteral("line %1: %2").arg(lineNumber).arg(what).toStdString());
}

// A text file read one line at a time, each line checked before it is used:
// UTF-8, ended by a line break, no longer than kMaxLineBytes, no control
// characters (the tab only where the file separates fields with it).
class LineReader {
public:
    LineReader(const QString& path, bool tabSeparated)
        : m_path(path)
        , m_file(path)
        , m_tabSeparated(tabSeparated)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw ReferenceImportError(QStringLiteral("%1 could not be read.").arg(path).toStdString());
    }

    // The next line without its line break; false at the end of the file.
    bool next(QString& line)
    {
        if (m_file.atEnd())
            return false;
        // The limit leaves room for a line of the full 1000 bytes with its CR LF, yet keeps a file
        // without line breaks from being read into memory whole.
        QByteArray bytes = m_file.readLine(ReferenceImport::kMaxLineBytes + 3);
        ++m_number;
        // No line break means one of two things: more data follows, so the read stopped at its
        // limit, or the file ended in the middle of a line.
        if (!bytes.endsWith('\n')) {
            if (!m_file.atEnd())
                fail(m_path, m_number, QStringLiteral("The line is longer than %1 bytes.").arg(ReferenceImport::kMaxLineBytes));
            fail(m_path, m_number, QStringLiteral("The last line has no line break: the file was cut short."));
        }
        bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Left in place, the byte-order mark would shift the columns of an order line, or hide the
        // kind letter of a medication line.
        if (m_number == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        // The read limit alone is not exact: a line of 1001 bytes ended by LF fits into it and is
        // caught here.
        if (bytes.size() > ReferenceImport::kMaxLineBytes)
            fail(m_path, m_number, QStringLiteral("The line is longer than %1 bytes.").arg(ReferenceImport::kMaxLineBytes));
        // Stateless, so a character cut off at the end of the line counts as an error instead of
        // being held back for a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        line = utf8.decode(bytes);
        // decode() converts only when its result is assigned to a string, so the error state can
        // be asked for only after that.
        if (utf8.hasError())
            fail(m_path, m_number, QStringLiteral("The line is not UTF-8 text (the file must be UTF-8 or ASCII)."));
        // Refused are the codes below 0x20, and 0x7F to 0x9F. A carriage return inside a line is
        // among them, as only the one before the line feed was taken off.
        for (const QChar c : std::as_const(line)) {
            const char16_t u = c.unicode();
            const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
            if (control && !(m_tabSeparated && u == u'\t'))
                fail(m_path, m_number, QStringLiteral("The line holds the control character %1.").arg(MessageText::codePoint(u)));
        }
        return true;
    }

    // Counts from 1 and includes blank and comment lines, so it matches what a text editor shows;
    // 0 before the first call of next().
    int lineNumber() const { return m_number; }

private:
    QString m_path;
    QFile m_file;
    bool m_tabSeparated;
    int m_number = 0;
};

// The text passed in continues the sentence after the path ("is a folder, ...") and must not end
// in a full stop, because one is added here.
[[noreturn]] void refuseDatabase(const QString& path, const QString& what)
{
    throw ReferenceImportError(
        QStringLiteral("The reference database %1 %2.").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), what).toStdString());
}

// Refuses a path that cannot be the reference database before SQLite opens
// it, whose own words ("file is not a database") name neither the file nor
// what to do.
void checkDatabaseFile(const QString& path)
{
    // The checks run from the general to the particular, so the first one that fails gives the
    // most telling reason. A missing file is accepted when its folder exists and can be written.
    const QFileInfo file(path);
    const auto refuse = [&path](const QString& what) { refuseDatabase(path, what); };
    const QString giveAFile = QStringLiteral("Give the reference database file, or the name of a new file to create one");
    if (!file.exists()) {
        // For a bare file name this is the current folder.
        const QFileInfo folder(file.absolutePath());
        if (!folder.isDir())
            refuse(QStringLiteral("cannot be created: the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.filePath())));
        if (!folder.isWritable())
            refuse(QStringLiteral("cannot be created: the folder %1 cannot be written").arg(QDir::toNativeSeparators(folder.filePath())));
        return;
    }
    if (file.isDir())
        refuse(QStringLiteral("is a folder, not a database file. ") + giveAFile);
    if (!file.isFile())
        refuse(QStringLiteral("is not a regular file. ") + giveAFile);
    QFile bytes(path);
    if (!bytes.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("could not be read. Allow your user to read and write it"));
    // Every database file begins so; an empty file is a new database.
    const QByteArray start = bytes.read(16);
    // The literal spells out its closing zero, which makes 16 bytes to compare. A file of 1 to 15
    // bytes cannot match and is refused.
    if (!start.isEmpty() && start != QByteArrayLiteral("SQLite format 3\0"))
        refuse(QStringLiteral("is not a database: it holds other data (text, for one). ") + giveAFile);
    if (!file.isWritable())
        refuse(QStringLiteral("cannot be written. Allow your user to write it"));
}

// Refuses an existing file that begins as a database but is damaged or is
// none, in a sentence instead of SQLite's words. It is read, never written;
// what reading it made beside it goes again.
void refuseDamagedDatabase(const QString& path)
{
    // Set up before the connection below opens the file, and used once that connection is gone.
    const NewJournalFiles made(path);
    QString damage;
    try {
        // Lives only inside the try block, so the file is closed again before made.remove() runs,
        // whether or not the examination threw.
        const Connection file(path, Connection::Mode::ReadOnly);
        damage = DatabaseDamage::examine(file);
    } catch (const DbError&) {  // not to be opened so: the load says why
    }
    made.remove();
    // Empty means that no damage was found or that the file could not be opened this way; in both
    // cases the caller goes on.
    if (!damage.isEmpty())
        refuseDatabase(path, damage + QStringLiteral(". Restore it from a backup, or give the name of a new file to create one"));
}

// Puts the dot after the third character: "E119" becomes "E11.9" and "S72001A" becomes "S72.001A",
// while a three-character code such as "I10" stays as it is.
QString formCode(const QString& code)
{
    return code.size() > 3 ? code.left(3) + QLatin1Char('.') + code.mid(3) : code;
}

// The medication file: which table a line kind fills and how wide its text may be.
struct MedicationLevel {
    QChar kind;
    // M has 3, the strength, the unit and the text, so its line splits into four parts.
    int fields;  // after the kind
    // Counted with CodePoints::length(), not in bytes.
    int textWidth;
};

// The order is the hierarchy: the index is the level in MedicationSet::levels and in
// readMedicationFile(), and the parent of a line is the entry one index lower. Moving a row here
// would link entries to the wrong tables.
constexpr MedicationLevel kLevels[] = {
    {QLatin1Char('N'), 1, 45},
    {QLatin1Char('R'), 2, 50},
    {QLatin1Char('D'), 2, 48},
    {QLatin1Char('M'), 3, 72},
};
constexpr int kStrengthWidth = 10;
constexpr int kCreditWidth = 60;

// An integer column's value: digits only, within the column's 32 bits.
bool isColumnInteger(const QString& text)
{
    // Ten digits at most keep toLongLong() from overflowing, and the comparison does the rest:
    // 2147483648 has the right shape but is refused. An empty text or a sign fails the pattern.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    return digits.match(text).hasMatch() && text.toLongLong() <= 2147483647LL;
}

struct TableColumns {
    const char* table;
    QStringList columns;
};

// The columns the import writes, which a table already there must have.
const QList<TableColumns>& writtenColumns()
{
    // Must be kept in step with the INSERT statements below; prepare() checks a database against
    // this list before anything is written.
    static const QList<TableColumns> tables {
        {"RMINMID1_MED_NAME", {"mednameid", "medname"}},
        {"RMIRMID1_ROUTED_MED", {"routed_med_id", "med_name_id", "med_route_id", "med_routed_med_id_desc"}},
        {"RMIDFID1_ROUTED_DOSE_FORM_MED", {"routed_dosage_form_med_id", "routed_med_id", "med_dosage_form_id", "med_route_df_med_id_desc"}},
        {"RMIID1_MED", {"medid", "routed_DF_med_id", "med_strength", "med_strength_uom", "med_medid_desc"}},
        {"ICD10CM_CODES_2015", {"ICD10_FORM_CODE", "ICD10CODE_FLAG", "ICD10_TEXT"}},
        {"REFERENCE_INFO", {"name", "value"}},
    };
    return tables;
}

// The journal the program can read without writing: a database left in WAL
// mode needs its folder writable even to be read.
void useRollbackJournal(const Connection& connection)
{
    // SQLite cannot leave WAL mode inside a transaction, so this has to be called while none is
    // open.
    Query::run(connection, QStringLiteral("PRAGMA journal_mode=DELETE"));
}

}  // namespace

// Adds up the four levels, so one name with one routed form counts as two; the credit is not
// counted.
int MedicationSet::entries() const
{
    int n = 0;
    for (const QList<Row>& level : levels)
        n += int(level.size());
    return n;
}

namespace ReferenceImport {

// The messages count columns from 1, the code from 0: columns 7-13 are mid(6, 7), column 15 is
// at(14) and column 78 starts mid(77).
Icd10Code parseOrderLine(const QString& line, int lineNumber)
{
    static const QRegularExpression orderNumber(QStringLiteral("^\\d{5}$"));
    static const QRegularExpression codeShape(QStringLiteral("^[A-Z][0-9A-Z]{2,6}$"));
    const auto blank = [&line](int index) { return line.at(index) == QLatin1Char(' '); };
    // Must stay the first check, because the at() calls below, up to index 76, need a line this
    // long.
    if (line.size() < 78)
        failLine(lineNumber, QStringLiteral("The line is shorter than the order file's layout (a long description from column 78)."));
    if (!orderNumber.match(line.left(5)).hasMatch())
        failLine(lineNumber, QStringLiteral("Columns 1-5 must hold the order number, five digits."));
    const QString codeField = line.mid(6, 7);
    const QString code = codeField.trimmed();
    // The pattern refuses a blank inside the code, and startsWith() refuses one before it: " E119
    // " trims to a good code but is not left-aligned.
    if (!codeShape.match(code).hasMatch() || !codeField.startsWith(code))
        failLine(lineNumber, QStringLiteral("Columns 7-13 must hold the code without its dot, left-aligned: a capital letter and 2 to 6 capital letters or digits."));
    if (line.at(14) != QLatin1Char('0') && line.at(14) != QLatin1Char('1'))
        failLine(lineNumber, QStringLiteral("Column 15 must hold the billable flag, 0 or 1."));
    // The blanks between the fields show that the line has the expected layout and that no field
    // runs into the next.
    if (!blank(5) || !blank(13) || !blank(15) || !blank(76))
        failLine(lineNumber, QStringLiteral("Columns 6, 14, 16 and 77 must be blanks."));
    const QString longText = line.mid(77).trimmed();
    // The short description is required as a sign of a whole line, though only the long one is
    // kept.
    if (longText.isEmpty() || line.mid(16, 60).trimmed().isEmpty())
        failLine(lineNumber, QStringLiteral("The short description (columns 17-76) and the long one (from column 78) must not be empty."));
    Icd10Code result;
    result.formCode = formCode(code);
    result.billable = line.at(14) == QLatin1Char('1') ? 1 : 0;
    result.text = CodePoints::left(longText, kIcd10TextWidth);
    return result;
}

QList<Icd10Code> readOrderFile(const QString& path)
{
    LineReader lines(path, false);
    QList<Icd10Code> codes;
    QHash<QString, int> lineOfCode;
    QString line;
    while (lines.next(line)) {
        // A blank line is passed over but still counted, so later messages name the right line.
        if (line.trimmed().isEmpty())
            continue;
        Icd10Code code;
        try {
            code = parseOrderLine(line, lines.lineNumber());
        } catch (const ReferenceImportError& error) {
            // Puts the path in front, which gives the same form as fail(): path, line number,
            // reason.
            throw ReferenceImportError(path.toStdString() + ", " + error.what());
        }
        // value() gives 0 for a code not met yet, and line numbers start at 1, so 0 can stand for
        // "new".
        const int seen = lineOfCode.value(code.formCode);
        if (seen > 0)
            fail(path, lines.lineNumber(), QStringLiteral("The code %1 is already on line %2.").arg(code.formCode).arg(seen));
        lineOfCode.insert(code.formCode, lines.lineNumber());
        codes.append(std::move(code));
    }
    // An empty result is refused because loading it would clear the table and put nothing in its
    // place.
    if (codes.isEmpty())
        throw ReferenceImportError(QStringLiteral("%1 holds no ICD-10-CM code.").arg(path).toStdString());
    // Stored in code order, the rows of a search come in code order by rowid.
    std::sort(codes.begin(), codes.end(), [](const Icd10Code& a, const Icd10Code& b) { return a.formCode < b.formCode; });
    return codes;
}

MedicationSet readMedicationFile(const QString& path)
{
    LineReader lines(path, true);
    MedicationSet set;
    // Also tells whether a credit was met at all: 0 means not yet.
    int creditLine = 0;
    int current[4] = {0, 0, 0, 0};  // the entry each level's next lines belong to; 0 after a new parent
    QString line;
    while (lines.next(line)) {
        const int n = lines.lineNumber();
        // trimmed() removes tabs too, so a line of nothing but tabs counts as blank.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields are kept, so an M line with no strength and no unit still has its four
        // parts and passes the count below.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.first() == QLatin1String("C")) {
            if (creditLine)
                fail(path, n, QStringLiteral("The credit is already given on line %1.").arg(creditLine));
            // Blanks at the ends matter only for the test of emptiness; the credit is stored as
            // written.
            if (fields.size() != 2 || fields.last().trimmed().isEmpty() || CodePoints::length(fields.last()) > kCreditWidth)
                fail(path, n, QStringLiteral("C must be followed by one field, the credit of 1 to %1 characters.").arg(kCreditWidth));
            set.credit = fields.last();
            creditLine = n;
            continue;
        }
        int level = -1;
        for (int l = 0; l < 4; ++l) {
            if (fields.first() == QString(kLevels[l].kind))
                level = l;
        }
        if (level < 0)
            fail(path, n, QStringLiteral("The line starts with no known kind (C, N, R, D or M)."));
        const MedicationLevel& kind = kLevels[level];
        if (fields.size() != kind.fields + 1)
            fail(path, n, QStringLiteral("%1 must be followed by %2.").arg(kind.kind).arg(kind.fields == 1 ? QStringLiteral("one field") : QStringLiteral("%1 fields").arg(kind.fields)));
        const QString text = fields.last();
        if (text.trimmed().isEmpty() || CodePoints::length(text) > kind.textWidth)
            fail(path, n, QStringLiteral("The text must have 1 to %1 characters.").arg(kind.textWidth));
        // A D line needs an R line since the last N line, and an M line a D line since the last R
        // line; the reset at the end of the loop makes this test work.
        if (level > 0 && current[level - 1] == 0)
            fail(path, n, QStringLiteral("The entry has no entry of the level above before it."));
        MedicationSet::Row row;
        // Ids count from 1 within each level. After one N line, two R lines get ids 1 and 2, both
        // with parent 1, and a D line that follows gets parent 2, the latest R.
        row.id = current[level] = int(set.levels[level].size()) + 1;
        row.parent = level > 0 ? current[level - 1] : 0;
        row.text = text;
        // Route and dosage form ids go into integer columns and must be numbers; the strength of
        // an M line is text and may be empty.
        if (level == 1 || level == 2) {
            row.code = fields.at(1);
            if (!isColumnInteger(row.code))
                fail(path, n, QStringLiteral("The %1 must be a whole number from 0 to 2147483647.").arg(level == 1 ? QStringLiteral("route id") : QStringLiteral("dosage form id")));
        } else if (level == 3) {
            row.code = fields.at(1);
            row.unit = fields.at(2);
            if (CodePoints::length(row.code) > kStrengthWidth || CodePoints::length(row.unit) > kStrengthWidth)
                fail(path, n, QStringLiteral("The strength and its unit may have at most %1 characters each.").arg(kStrengthWidth));
        }
        // Without this, a D line straight after a new N line would be linked to a routed form of
        // the previous name.
        for (int below = level + 1; below < 4; ++below)
            current[below] = 0;
        set.levels[level].append(row);
    }
    if (set.entries() == 0)
        throw ReferenceImportError(QStringLiteral("%1 holds no medication.").arg(path).toStdString());
    // Checked at the end because the C line may stand anywhere in the file.
    if (set.credit.isEmpty())
        throw ReferenceImportError(QStringLiteral("%1 names no source to credit: add a line with C, a tab and the credit the medication dialog shows.")
                                       .arg(path)
                                       .toStdString());
    return set;
}

void prepare(const Connection& connection)
{
    // Runs before the check, so that tables just created are examined together with those that
    // were there.
    ReferenceSchema::createMissing(connection);
    for (const TableColumns& table : writtenColumns()) {
        const QString name = QLatin1String(table.table);
        // SQLite ignores case in column names, so both sides are compared in lower case.
        QStringList have = connection.columnNames(name);
        for (QString& column : have)
            column = column.toLower();
        for (const QString& column : table.columns) {
            if (!have.contains(column.toLower()))
                throw ReferenceImportError(
                    QStringLiteral("The table %1 of %2 has no column %3.").arg(name, connection.filePath(), column).toStdString());
        }
    }
}

void loadCodes(const Connection& connection, const QList<Icd10Code>& codes)
{
    // The index goes before the rows change and is built again from the finished rows at the end.
    // All of it belongs in one transaction, or a failure between could leave the table without its
    // index.
    ReferenceSchema::dropSearchIndex(connection);
    Query::run(connection, QStringLiteral("DELETE FROM ICD10CM_CODES_2015"));
    // One prepared statement serves all rows; the values are bound in the order of the question
    // marks.
    Query insert(connection, QStringLiteral("INSERT INTO ICD10CM_CODES_2015 (ICD10_FORM_CODE, ICD10CODE_FLAG, ICD10_TEXT) VALUES (?, ?, ?)"));
    for (const Icd10Code& code : codes) {
        insert.bind(code.formCode).bind(code.billable).bind(code.text);
        insert.exec();
    }
    ReferenceSchema::buildSearchIndex(connection);
}

void loadMedications(const Connection& connection, const MedicationSet& medications)
{
    // Rows are deleted from the lowest level upwards and inserted from the names downwards, so no
    // row refers to a parent that is missing.
    for (const char* table : {"RMIID1_MED", "RMIDFID1_ROUTED_DOSE_FORM_MED", "RMIRMID1_ROUTED_MED", "RMINMID1_MED_NAME"})
        Query::run(connection, statementWithNames(QStringLiteral("DELETE FROM %1"), {quoteIdentifier(QLatin1String(table))}));
    Query name(connection, QStringLiteral("INSERT INTO RMINMID1_MED_NAME (mednameid, medname) VALUES (?, ?)"));
    Query routed(connection, QStringLiteral("INSERT INTO RMIRMID1_ROUTED_MED (routed_med_id, med_name_id, med_route_id, med_routed_med_id_desc) VALUES (?, ?, ?, ?)"));
    Query doseForm(connection, QStringLiteral("INSERT INTO RMIDFID1_ROUTED_DOSE_FORM_MED (routed_dosage_form_med_id, routed_med_id, med_dosage_form_id, med_route_df_med_id_desc) VALUES (?, ?, ?, ?)"));
    Query detailed(connection, QStringLiteral("INSERT INTO RMIID1_MED (medid, routed_DF_med_id, med_strength, med_strength_uom, med_medid_desc) VALUES (?, ?, ?, ?, ?)"));
    for (const MedicationSet::Row& row : medications.levels[0])
        name.bind(row.id).bind(row.text).exec();
    // toInt() cannot fail for rows from readMedicationFile(), which let only values up to
    // 2147483647 through; the same holds for the dosage forms.
    for (const MedicationSet::Row& row : medications.levels[1])
        routed.bind(row.id).bind(row.parent).bind(row.code.toInt()).bind(row.text).exec();
    for (const MedicationSet::Row& row : medications.levels[2])
        doseForm.bind(row.id).bind(row.parent).bind(row.code.toInt()).bind(row.text).exec();
    // The strength is bound as the text it was read as, not as a number.
    for (const MedicationSet::Row& row : medications.levels[3])
        detailed.bind(row.id).bind(row.parent).bind(row.code).bind(row.unit).bind(row.text).exec();
    // Written together with the rows, so the credit shown belongs to the medications loaded.
    ReferenceSchema::setInfo(connection, QLatin1String(ReferenceSchema::kMedicationCredit), medications.credit);
}

int importIcd10OrderFile(const Connection& connection, const QString& path)
{
    // The file is read whole before the transaction starts, so a bad line leaves the database
    // untouched.
    const QList<Icd10Code> codes = readOrderFile(path);
    Transaction transaction(connection);
    loadCodes(connection, codes);
    transaction.commit();
    return int(codes.size());
}

int importMedicationSample(const Connection& connection, const QString& path)
{
    const MedicationSet medications = readMedicationFile(path);
    Transaction transaction(connection);
    loadMedications(connection, medications);
    transaction.commit();
    // Counts the entries of all four levels, not just the medication names.
    return medications.entries();
}

Loaded importIntoDatabase(const QString& databasePath, const Files& files)
{
    if (files.orderFile.isEmpty() && files.medicationFile.isEmpty())
        throw ReferenceImportError("Nothing to load: give the ICD-10-CM order file, the medication file, or both.");
    // Every file is read and checked before the database is touched.
    const QList<Icd10Code> codes = files.orderFile.isEmpty() ? QList<Icd10Code>() : readOrderFile(files.orderFile);
    // A file not given leaves an empty set, which must not be loaded, as it would clear the
    // tables; the steps below therefore test the path again.
    const MedicationSet medications = files.medicationFile.isEmpty() ? MedicationSet() : readMedicationFile(files.medicationFile);
    checkDatabaseFile(databasePath);

    // Has to be asked before the connection is opened, because opening creates the file.
    const bool created = !QFileInfo::exists(databasePath);
    if (!created)
        refuseDamagedDatabase(databasePath);
    bool done = false;
    // Declared outside the try block, so the connection inside it is closed by the time the files
    // are removed.
    const auto removeCreated = qScopeGuard([&] {
        if (created && !done) {
            QFile::remove(databasePath);
            QFile::remove(databasePath + QStringLiteral("-journal"));
        }
    });
    Loaded loaded;
    try {
        const Connection database(databasePath);
        // Its own connection switched the file to WAL; the import runs with the rollback journal.
        useRollbackJournal(database);
        // Declared between the connection and the transaction, so it runs after the transaction
        // has ended and before the connection closes. The exception is caught because one leaving
        // a guard while another is under way would end the program.
        const auto restoreJournal = qScopeGuard([&database] {
            try {
                useRollbackJournal(database);
            } catch (const std::exception&) {  // the run's own error is the one to report
            }
        });
        Transaction transaction(database);
        // Inside the transaction, so that tables it adds are kept or dropped together with the
        // rows.
        prepare(database);
        if (!files.orderFile.isEmpty()) {
            loadCodes(database, codes);
            loaded.codes = int(codes.size());
        }
        if (!files.medicationFile.isEmpty()) {
            loadMedications(database, medications);
            loaded.medicationEntries = medications.entries();
        }
        transaction.commit();
    } catch (const DbError& error) {
        // Damage the check could not see (behind a journal it had to leave
        // to the load) is told as damage.
        if (!created)
            refuseDamagedDatabase(databasePath);
        // What the driver says stays, after a sentence that names the file.
        throw DbError(QStringLiteral("The reference database %1 could not be loaded.\n%2")
                          .arg(QDir::toNativeSeparators(QFileInfo(databasePath).absoluteFilePath()), QString::fromUtf8(error.what())));
    }
    // Reached only after the commit. Any exception, also a ReferenceImportError that the catch
    // above lets pass, leaves it false, and a file created by this run is removed.
    done = true;
    return loaded;
}

}  // namespace ReferenceImport
