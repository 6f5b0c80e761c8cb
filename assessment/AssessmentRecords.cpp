/*
 * Reads and changes the assessment rows of the local table mnloc30, from creation through locking
 * and sending to deletion. The status column carries a row's state, and the triggers set up by
 * ensureLockGuard() make the database itself refuse changes to closed rows, so the methods order
 * their updates to fit those triggers. Where a change has an audit entry, both share one
 * transaction, and the entry is built from the stored row, which must therefore still exist. Lists
 * and counts both start from statusTally(), so they agree on which status texts belong to a word.
 */
#include "assessment/AssessmentRecords.h"

#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/RowStream.h"
#include "platform/data/SqlNames.h"
#include "platform/data/Transaction.h"
#include "platform/session/Session.h"
#include "platform/system/Clock.h"
#include "platform/system/DiskSpace.h"
#include "platform/system/LocaleFormats.h"

#include <QDir>
#include <QUuid>

#include <algorithm>
#include <numeric>

namespace {

// Names from the assessment record's catalogue only, quoted as identifiers.
QStringList quotedColumns(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names) {
        // An unknown name throws here, before any SQL is built from it. The result keeps the order
        // of names, on which callers rely to match columns with values.
        const Column* column = ColumnCatalog::mnloc30().find(name);
        if (!column)
            throw DbError(QStringLiteral("The assessment record has no column %1.").arg(name));
        quoted.append(quoteIdentifier(column->name));
    }
    return quoted;
}

// A count of 3 gives "?,?,?". A count of 0 gives an empty text, which create() avoids by inserting
// DEFAULT VALUES.
QString placeholders(qsizetype count) { return QStringList(count, QStringLiteral("?")).join(QLatin1Char(',')); }

DbError vanished() { return DbError(QStringLiteral("The assessment no longer exists.")); }

// Nothing has gone to the agency yet when the send's key cannot be stored.
DbError sendNotRecorded(const Connection& connection, const QString& notSent, const DbError& full)
{
    // The arg() with several texts fills all places in one pass, so a "%1" inside a file path is
    // not taken for a placeholder.
    return DbError::diskFull(QStringLiteral("%1 could not be recorded in %2: the disk is full. "
                                            "Nothing was sent, and the assessment stays locked on this computer.\n\n%3, then send it again.")
                                 .arg(notSent, QDir::toNativeSeparators(connection.filePath()), DiskSpace::freeSomeSpace()),
                             full.details());
}

// The keys of the rows that meet the condition, in key order, read before any
// of them is changed.
QList<qint64> formIdsWhere(const Connection& connection, const QString& condition, const QVariantList& values = {})
{
    QList<qint64> formIds;
    // The condition goes into the SQL as it stands; data belongs in values, one for each "?" and
    // in the same order.
    Query rows(connection, QStringLiteral("SELECT FORMID FROM mnloc30 WHERE ") + condition + QStringLiteral(" ORDER BY FORMID"));
    for (const QVariant& value : values)
        rows.bind(value);
    rows.exec();
    while (rows.next())
        formIds.append(rows.value(0).toLongLong());
    rows.finish();
    return formIds;
}

// What the database answers to a change of a Locked or Completed row (no
// quote in them: they go into the triggers' text).
const QString kLockedRowRefused = QStringLiteral("The assessment is locked and cannot be changed.");
const QString kCompletedRowRefused = QStringLiteral("The assessment has been sent and cannot be changed.");

}  // namespace

// These words are stored in the status column and also stand literally in the trigger texts of
// ensureLockGuard(), so a word must change in both places together.
QString statusWord(RecordStatus status)
{
    switch (status) {
    case RecordStatus::Pending: return QStringLiteral("Pending");
    case RecordStatus::Locked: return QStringLiteral("Locked");
    case RecordStatus::Completed: return QStringLiteral("Completed");
    }
    Q_UNREACHABLE();
}

AssessmentRecords::AssessmentRecords(const Connection& connection, QString user, const Clock& clock)
    : m_connection(connection)
    , m_user(std::move(user))
    , m_clock(clock)
{
}

AssessmentRecords AssessmentRecords::of(Session& session)
{
    return AssessmentRecords(session.localConnection(), session.user(), session.clock());
}

// Containing the word is enough: "Locked " with a trailing space is listed as Locked, "locked" is
// not. A text that contains two of the words is listed under both.
bool AssessmentRecords::isListedAs(const QVariant& status, RecordStatus word)
{
    return !status.isNull() && status.toString().contains(statusWord(word), Qt::CaseSensitive);
}

// Stricter than isListedAs(): the status must be exactly the word, so a row with "Locked " appears
// in the Locked list but is not sendable.
bool AssessmentRecords::isSendable(const QVariant& status)
{
    return !status.isNull() && status.toString() == statusWord(RecordStatus::Locked);
}

// Builds the triggers anew on each call, so columns added to the table since the last call are
// covered too. The send key column has to exist first, because one trigger reads it. Drops and
// creates share one transaction, so no committed state has only some of the triggers.
void AssessmentRecords::ensureLockGuard(const Connection& connection)
{
    ensureSendKeyColumn(connection);
    // Every column but status and the send key (the send stores it on the
    // Locked row; it is no part of what was validated), as the table has them now.
    QStringList others;
    {
        // SQLite column names ignore case, hence NOCASE: a column spelled STATUS that slipped into
        // this list would make every unlock fail.
        Query columns(connection, QStringLiteral("SELECT name FROM pragma_table_info('mnloc30') "
                                                 "WHERE name <> 'status' COLLATE NOCASE AND name <> 'SENDKEY' COLLATE NOCASE"));
        columns.exec();
        while (columns.next())
            others.append(quoteIdentifier(columns.value(0).toString()));
        columns.finish();
    }
    // ABORT undoes the refused statement and reports the given text as its error; a transaction
    // that was already open stays open.
    const auto refuse = [](const QString& why) { return QStringLiteral(" BEGIN SELECT RAISE(ABORT, '%1'); END").arg(why); };
    // A Locked or Completed row of the key.
    const QString closed = QStringLiteral("status IN ('Locked', 'Completed')");
    // True when the key being written already belongs to a closed row. The text in closed must
    // begin with the column name, because mnloc30_closed_key also puts "OLD." in front of it.
    const QString closedKey = QStringLiteral("EXISTS (SELECT 1 FROM mnloc30 WHERE FORMID = NEW.FORMID AND %1)").arg(closed);
    Transaction transaction(connection);
    for (const char* name : {"mnloc30_locked_columns", "mnloc30_locked_status", "mnloc30_locked_sendkey", "mnloc30_closed_key",
                             "mnloc30_completed_update", "mnloc30_locked_delete", "mnloc30_closed_replace"})
        Query::run(connection, statementWithNames(QStringLiteral("DROP TRIGGER IF EXISTS %1"), {quoteIdentifier(QString::fromLatin1(name))}));
    // A Locked row: no column but its status changes, and that only to
    // Pending (unlock) or Completed (the send).
    Query::run(connection, statementWithNames(QStringLiteral("CREATE TRIGGER mnloc30_locked_columns BEFORE UPDATE OF %1 ON mnloc30 "
                                                             "WHEN OLD.status = 'Locked'"),
                                              {others.join(QStringLiteral(", "))})
                               + refuse(kLockedRowRefused));
    // Without coalesce() a NULL status would make NOT IN yield NULL, the trigger would not fire,
    // and a Locked row could lose its status. Setting Locked on a row that is Locked already is
    // refused as well.
    Query::run(connection, QStringLiteral("CREATE TRIGGER mnloc30_locked_status BEFORE UPDATE OF status ON mnloc30 "
                                          "WHEN OLD.status = 'Locked' AND coalesce(NEW.status, '') NOT IN ('Pending', 'Completed')")
                               + refuse(kLockedRowRefused));
    // The send stores its key on a Locked row once; a key it has stays.
    Query::run(connection, QStringLiteral("CREATE TRIGGER mnloc30_locked_sendkey BEFORE UPDATE OF SENDKEY ON mnloc30 "
                                          "WHEN OLD.status = 'Locked' AND trim(coalesce(OLD.SENDKEY, '')) <> '' "
                                          "AND NEW.SENDKEY IS NOT OLD.SENDKEY")
                               + refuse(kLockedRowRefused));
    // The key, also when a statement names it rowid (UPDATE OF does not see
    // that), and another row's key becoming a closed row's key, which
    // UPDATE OR REPLACE would make by deleting the closed row.
    Query::run(connection, QStringLiteral("CREATE TRIGGER mnloc30_closed_key BEFORE UPDATE ON mnloc30 "
                                          "WHEN NEW.FORMID IS NOT OLD.FORMID AND (OLD.%1 OR %2)")
                                   .arg(closed, closedKey)
                               + refuse(kLockedRowRefused));
    // A Completed row is sent: nothing changes it; the send deletes it.
    Query::run(connection, QStringLiteral("CREATE TRIGGER mnloc30_completed_update BEFORE UPDATE ON mnloc30 WHEN OLD.status = 'Completed'")
                               + refuse(kCompletedRowRefused));
    Query::run(connection, QStringLiteral("CREATE TRIGGER mnloc30_locked_delete BEFORE DELETE ON mnloc30 WHEN OLD.status = 'Locked'")
                               + refuse(kLockedRowRefused));
    // INSERT OR REPLACE (and an upsert) deletes the row of its key without
    // a delete trigger while recursive triggers are off.
    Query::run(connection, QStringLiteral("CREATE TRIGGER mnloc30_closed_replace BEFORE INSERT ON mnloc30 WHEN %1").arg(closedKey)
                               + refuse(kLockedRowRefused));
    transaction.commit();
}

void AssessmentRecords::ensureIndexes(const Connection& connection)
{
    // The counts count ranges of the narrow index on status. A list reads
    // one status's rows in key order from the wide one alone: status, key,
    // then what the Pending and Locked lists show.
    Query::run(connection, QStringLiteral("CREATE INDEX IF NOT EXISTS mnloc30_status ON mnloc30 (status)"));
    // IF NOT EXISTS goes by the name alone, so another column list under the same name would leave
    // an existing index as it is. A list that asks for a column not named here still works, but
    // SQLite must then fetch the table row for each entry.
    Query::run(connection, QStringLiteral("CREATE INDEX IF NOT EXISTS mnloc30_listed ON mnloc30 (status, FORMID, A0500C, A0500A, A2300, Z0500B, A0700)"));
}

AssessmentRecords::ListedRows::ListedRows(int columns)
    : m_columns(columns)
{
}

// The values lie back to back in m_bytes, row after row, and m_ends holds where each one stops.
// With 3 columns, column 1 of stored row 2 is value 2 * 3 + 1 = 7 and runs from m_ends[6] to
// m_ends[7]. The row goes through stored() first, because after mergeRuns() key order and reading
// order can differ.
QString AssessmentRecords::ListedRows::text(qsizetype row, int column) const
{
    const size_t value = stored(row) * size_t(m_columns) + size_t(column);
    const quint32 begin = value == 0 ? 0 : m_ends[value - 1];
    return QString::fromUtf8(m_bytes.constData() + begin, qsizetype(m_ends[value] - begin));
}

// A binary search, so the rows must already be in key order. With keys 3, 8 and 12, a search for 8
// narrows to row 1 and finds it; a search for 9 ends at row 2, whose key is 12, and gives -1.
qsizetype AssessmentRecords::ListedRows::rowOf(qint64 formId) const
{
    qsizetype low = 0;
    qsizetype high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (this->formId(middle) < formId)
            low = middle + 1;
        else
            high = middle;
    }
    return low < size() && this->formId(low) == formId ? low : -1;
}

void AssessmentRecords::ListedRows::reserve(qsizetype rows)
{
    // About what a list's names, a date and a number take; the arrays are
    // touched once, not grown and copied row by row.
    m_formIds.reserve(size_t(rows));
    m_ends.reserve(size_t(rows) * size_t(m_columns));
    // An estimate of 12 bytes a value: 10 rows of 5 columns reserve 600 bytes. Longer texts only
    // make the array grow.
    m_bytes.reserve(rows * m_columns * 12);
}

// An empty value adds no bytes but still adds an end, otherwise text() would count wrongly from
// there on. The ends are 32-bit, so all texts of one list together must stay below 4 GiB.
void AssessmentRecords::ListedRows::appendValue(QByteArrayView value)
{
    m_bytes.append(value);
    m_ends.push_back(quint32(m_bytes.size()));
}

// runEnds holds the number of rows read after each run: runs of 40 and 15 rows give 40 and 55.
// Each step merges the next run into the ordered front and moves only row numbers in m_order,
// while keys and texts stay where they were read. A single run is in key order already and needs
// no m_order.
void AssessmentRecords::ListedRows::mergeRuns(const std::vector<size_t>& runEnds)
{
    if (runEnds.size() < 2)
        return;
    m_order.resize(m_formIds.size());
    std::iota(m_order.begin(), m_order.end(), quint32(0));
    const auto byKey = [this](quint32 a, quint32 b) { return m_formIds[a] < m_formIds[b]; };
    for (size_t run = 1; run < runEnds.size(); ++run)
        std::inplace_merge(m_order.begin(), m_order.begin() + qsizetype(runEnds[run - 1]), m_order.begin() + qsizetype(runEnds[run]), byKey);
}

AssessmentRecords::ListedRows AssessmentRecords::list(RecordStatus status, const QStringList& columns) const
{
    QStringList names = quotedColumns(columns);
    // The key comes first, so stream column 0 is FORMID and columns 1 to columns.size() are the
    // requested ones in the caller's order.
    names.prepend(QStringLiteral("FORMID"));
    const QString sql = statementWithNames(QStringLiteral("SELECT %1 FROM mnloc30 WHERE status = ? ORDER BY FORMID"),
                                           {names.join(QStringLiteral(", "))});
    // Each status listed under the word is one range of the index, in key order; the ranges are merged.
    const QList<std::pair<QString, int>> tally = statusTally();
    ListedRows rows(int(columns.size()));
    qsizetype listed = 0;
    for (const auto& [text, count] : tally)
        listed += isListedAs(text, status) ? count : 0;
    // Only a size hint: the loop below takes as many rows as the streams deliver, even if the
    // table has changed since the tally.
    rows.reserve(listed);
    std::vector<size_t> runEnds;
    for (const auto& [text, count] : tally) {
        if (!isListedAs(text, status))
            continue;
        // The exact status text is bound, not the word, so a row with "Locked " comes from its own
        // query and forms its own run.
        RowStream stream(m_connection, sql, {text});
        while (stream.next()) {
            rows.m_formIds.push_back(stream.integer(0));
            for (int c = 1; c <= columns.size(); ++c)
                rows.appendValue(stream.bytes(c));
        }
        runEnds.push_back(size_t(rows.size()));
    }
    rows.mergeRuns(runEnds);
    return rows;
}

// Gives each status text in the table with its number of rows, first the words, then any others.
// Rows whose status is NULL are missing from the result, since no comparison with NULL is true.
QList<std::pair<QString, int>> AssessmentRecords::statusTally() const
{
    // The program writes only the status words: each is one range of the index.
    QStringList words;
    for (RecordStatus status : {RecordStatus::Pending, RecordStatus::Locked, RecordStatus::Completed})
        words.append(statusWord(status));
    // The gaps below lie between neighbouring words, so the words must be in ascending order.
    std::sort(words.begin(), words.end());
    QList<std::pair<QString, int>> tally;
    for (const QString& word : std::as_const(words)) {
        // A word without rows is left out, which spares list() an empty query for it.
        const int rows = Query::scalar(m_connection, QStringLiteral("SELECT COUNT(*) FROM mnloc30 WHERE status = ?"), {word}).toInt();
        if (rows > 0)
            tally.append({word, rows});
    }
    // Any other status (an older program's, one changed by hand) sorts
    // before, between or after the words: few rows, found in the same index.
    for (qsizetype gap = 0; gap <= words.size(); ++gap) {
        // The sorted words Completed, Locked and Pending leave four gaps: gap 0 below Completed,
        // gaps 1 and 2 between neighbours, gap 3 above Pending. "Locked " falls into gap 2. The
        // strict comparisons keep out the words themselves, which are counted already and would
        // otherwise be counted twice.
        const QString sql = gap == 0 ? QStringLiteral("SELECT status, COUNT(*) FROM mnloc30 WHERE status < ? GROUP BY status")
            : gap == words.size()    ? QStringLiteral("SELECT status, COUNT(*) FROM mnloc30 WHERE status > ? GROUP BY status")
                                     : QStringLiteral("SELECT status, COUNT(*) FROM mnloc30 WHERE status > ? AND status < ? GROUP BY status");
        Query query(m_connection, sql);
        // The lower bound is bound before the upper one, as in the SQL; the first gap has no lower
        // bound and the last no upper one.
        if (gap > 0)
            query.bind(words.at(gap - 1));
        if (gap < words.size())
            query.bind(words.at(gap));
        query.exec();
        while (query.next())
            tally.append({query.value(0).toString(), query.value(1).toInt()});
        query.finish();
    }
    return tally;
}

// Adds up all texts listed under the word: 4 rows with "Locked" and 1 with "Locked " make 5, the
// number of rows list() would show.
int AssessmentRecords::count(RecordStatus status) const
{
    int total = 0;
    for (const auto& [text, rows] : statusTally())
        total += isListedAs(text, status) ? rows : 0;
    return total;
}

// One tally serves both numbers, where two calls of count() would query the table twice.
AssessmentRecords::Counts AssessmentRecords::counts() const
{
    Counts counts;
    for (const auto& [text, rows] : statusTally()) {
        counts.pending += isListedAs(text, RecordStatus::Pending) ? rows : 0;
        counts.locked += isListedAs(text, RecordStatus::Locked) ? rows : 0;
    }
    return counts;
}

qint64 AssessmentRecords::create(const QVariantMap& columns) const
{
    Transaction transaction(m_connection);
    qint64 formId = 0;
    {
        Query insert(m_connection, columns.isEmpty()
                                       ? QStringLiteral("INSERT INTO mnloc30 DEFAULT VALUES")
                                       : statementWithNames(QStringLiteral("INSERT INTO mnloc30 (%1) VALUES (%2)"),
                                                            {quotedColumns(columns.keys()).join(QLatin1Char(',')),
                                                             placeholders(columns.size())}));
        // A QVariantMap gives keys() and its values in the same key order, so each value meets its
        // own column.
        for (const QVariant& value : columns)
            insert.bind(value);
        insert.exec();
        formId = insert.lastInsertId().toLongLong();
    }
    // The entry reads the row back, so the insert has to come first; if the entry fails, the new
    // row is not committed either.
    appendAudit(formId, AuditTrail::Action::Created);
    transaction.commit();
    return formId;
}

// Changes only a NULL status, so repeating the call, or calling it for a row that is Locked or
// gone, has no effect and raises no error.
void AssessmentRecords::markPendingIfNew(qint64 formId) const
{
    Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET status = ? WHERE FORMID = ? AND status IS NULL"),
               {statusWord(RecordStatus::Pending), formId});
}

// A row with a NULL or blank status is in neither the Pending nor the Locked list, so the user
// could not reach it. Such rows become Pending, each with an audit entry, in one transaction: all
// of them or none. Returns how many were found.
int AssessmentRecords::recoverUnfinished() const
{
    const QString unfinished = QStringLiteral("(status IS NULL OR trim(status) = '')");
    const QList<qint64> left = formIdsWhere(m_connection, unfinished);
    if (left.isEmpty())
        return 0;
    Transaction transaction(m_connection);
    for (const qint64 formId : left) {
        Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET status = ? WHERE FORMID = ? AND ") + unfinished,
                   {statusWord(RecordStatus::Pending), formId});
        appendAudit(formId, AuditTrail::Action::Recovered);
    }
    transaction.commit();
    return int(left.size());
}

QSqlRecord AssessmentRecords::readForSend(qint64 formId) const
{
    Query row(m_connection, QStringLiteral("SELECT * FROM mnloc30 WHERE FORMID = ?"));
    row.bind(formId);
    row.exec();
    if (!row.next())
        throw vanished();
    // The record is copied out before finish() ends the query. SELECT * also brings columns that
    // were added to the table later, such as the send key.
    const QSqlRecord record = row.record();
    row.finish();
    return record;
}

// No changed row means that the key is gone. The present status is not tested here; for a closed
// row the triggers decide whether the change is allowed.
void AssessmentRecords::setStatus(qint64 formId, RecordStatus status) const
{
    if (Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET status = ? WHERE FORMID = ?"), {statusWord(status), formId}) == 0)
        throw vanished();
}

void AssessmentRecords::lock(qint64 formId) const
{
    Transaction transaction(m_connection);
    // IS NOT also matches a NULL status, which <> would pass over. A row already Locked matches
    // nothing and gets the message below instead of the trigger's refusal; a Completed row is
    // refused by its trigger.
    if (Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET status = ? WHERE FORMID = ? AND status IS NOT ?"),
                   {statusWord(RecordStatus::Locked), formId, statusWord(RecordStatus::Locked)})
        == 0)
        throw DbError(QStringLiteral("The assessment is already locked or no longer exists."));
    appendAudit(formId, AuditTrail::Action::Locked);
    transaction.commit();
}

// One statement both tests and changes the status, so of two unlocks at once only one succeeds. No
// audit entry is written. The send key stays on the row, and assignSendKey() will return the same
// key after the next lock.
void AssessmentRecords::unlock(qint64 formId) const
{
    if (Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET status = ? WHERE FORMID = ? AND status = ?"),
                   {statusWord(RecordStatus::Pending), formId, statusWord(RecordStatus::Locked)})
        == 0)
        throw DbError(QStringLiteral("The assessment is no longer locked or no longer exists."));
}

void AssessmentRecords::setStatusWithAudit(qint64 formId, RecordStatus status, AuditTrail::Action action) const
{
    Transaction transaction(m_connection);
    // An exception here or in the audit skips commit(), so the status never changes without its
    // entry.
    setStatus(formId, status);
    appendAudit(formId, action);
    transaction.commit();
}

void AssessmentRecords::deleteWithAudit(qint64 formId, AuditTrail::Action action) const
{
    Transaction transaction(m_connection);
    // The entry comes before the delete because it is built from the row. If the row is Locked,
    // the trigger refuses the delete and the entry is not committed either.
    appendAudit(formId, action);
    Query::run(m_connection, QStringLiteral("DELETE FROM mnloc30 WHERE FORMID = ?"), {formId});
    transaction.commit();
}

// Opens no transaction of its own: the callers here hold one, so that the entry and the change it
// describes are stored together. Throws when the row is gone.
void AssessmentRecords::appendAudit(qint64 formId, AuditTrail::Action action) const
{
    Query row(m_connection, QStringLiteral("SELECT A0500C, A0500A, A0500B, A0600A, A0700 FROM mnloc30 WHERE FORMID = ?"));
    row.bind(formId);
    row.exec();
    if (!row.next())
        throw vanished();
    const AuditTrail::Subject subject = AuditTrail::Subject::fromRecord(row.record());
    row.finish();
    AuditTrail::append(m_connection, AuditTrail::build(AuditTrail::actionWord(action), subject, m_user, m_clock.now(), LocaleFormats()));
}

const QString AssessmentRecords::kSendKeyColumn = QStringLiteral("SENDKEY");

void AssessmentRecords::ensureSendKeyColumn(const Connection& connection)
{
    // SQLite has no ADD COLUMN IF NOT EXISTS, so the column is looked up first, ignoring case as
    // SQLite does.
    if (connection.columnNames(QStringLiteral("mnloc30")).contains(kSendKeyColumn, Qt::CaseInsensitive))
        return;
    // Existing rows get NULL here, which assignSendKey() treats as no key yet. A UUID without
    // braces has 32 hex digits and 4 hyphens, together 36 characters.
    Query::run(connection, QStringLiteral("ALTER TABLE mnloc30 ADD COLUMN ") + kSendKeyColumn + QStringLiteral(" Char(36)"));
}

// Gives the row a key that stays the same when a send is repeated, and commits it before
// returning, so the caller never holds a key the database lacks.
QString AssessmentRecords::assignSendKey(qint64 formId) const
{
    try {
        ensureSendKeyColumn(m_connection);
        Transaction transaction(m_connection);
        // Only an empty key is filled, so two sends at once end with one key.
        Query::run(m_connection,
                   QStringLiteral("UPDATE mnloc30 SET SENDKEY = ? WHERE FORMID = ? AND (SENDKEY IS NULL OR trim(SENDKEY) = '')"),
                   {QUuid::createUuid().toString(QUuid::WithoutBraces), formId});
        // The key is read back because the update changes nothing when the row already has one;
        // that older key is then the answer, not the new UUID.
        const QString key = Query::scalar(m_connection, QStringLiteral("SELECT SENDKEY FROM mnloc30 WHERE FORMID = ?"), {formId})
                                .toString()
                                .trimmed();
        // After the update an existing row has a key, so an empty result means that there is no
        // such row.
        if (key.isEmpty())
            throw vanished();
        transaction.commit();
        return key;
    } catch (const DbError& e) {
        if (e.isDiskFull())
            throw sendNotRecorded(m_connection, QStringLiteral("The assessment was not sent: the send"), e);
        // A DbError thrown inside the block, such as vanished(), passes through here too, and its
        // text becomes the second line of the message.
        throw DbError(QStringLiteral("The assessment was not sent: the send could not be recorded in %1.\n%2")
                          .arg(QDir::toNativeSeparators(m_connection.filePath()), QString::fromUtf8(e.what())));
    }
}

// Replaces the key only while the row still has oldKey. If another call has replaced it already,
// the comparison fails and that call's key is returned, so both end with the same one. Stored keys
// are trimmed before comparing, so oldKey must be trimmed as well.
QString AssessmentRecords::renewSendKey(qint64 formId, const QString& oldKey) const
{
    const auto currentKey = [&] {
        return Query::scalar(m_connection, QStringLiteral("SELECT SENDKEY FROM mnloc30 WHERE FORMID = ?"), {formId}).toString().trimmed();
    };
    try {
        Transaction transaction(m_connection);
        if (currentKey() == oldKey) {
            const QString locked = statusWord(RecordStatus::Locked);
            // The trigger lets no key on a Locked row be changed. The row therefore becomes
            // Pending, loses its key, is Locked again and then takes the new key, which is allowed
            // because the old one is empty. The transaction keeps the unlocked steps from ever
            // being committed on their own.
            if (Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET status = ? WHERE FORMID = ? AND status = ?"),
                           {statusWord(RecordStatus::Pending), formId, locked})
                == 0)
                throw DbError(QStringLiteral("The assessment is no longer locked or no longer exists."));
            Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET SENDKEY = NULL WHERE FORMID = ?"), {formId});
            Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET status = ? WHERE FORMID = ?"), {locked, formId});
            Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET SENDKEY = ? WHERE FORMID = ? AND SENDKEY IS NULL"),
                       {QUuid::createUuid().toString(QUuid::WithoutBraces), formId});
        }
        const QString key = currentKey();
        if (key.isEmpty())
            throw vanished();
        transaction.commit();
        return key;
    } catch (const DbError& e) {
        if (e.isDiskFull())
            throw sendNotRecorded(m_connection, QStringLiteral("The assessment was not sent as a new form: the new send"), e);
        throw DbError(QStringLiteral("The assessment was not sent as a new form: the new send could not be recorded in %1.\n%2")
                          .arg(QDir::toNativeSeparators(m_connection.filePath()), QString::fromUtf8(e.what())));
    }
}

// The status goes to Completed first, because the delete of a Locked row is refused. Returns
// false, with nothing changed, when the row no longer exists.
bool AssessmentRecords::completeSend(qint64 formId) const
{
    Transaction transaction(m_connection);
    if (Query::run(m_connection, QStringLiteral("UPDATE mnloc30 SET status = ? WHERE FORMID = ?"),
                   {statusWord(RecordStatus::Completed), formId})
        == 0)
        return false;
    appendAudit(formId, AuditTrail::Action::Transmitted);
    // The delete comes last, since the audit entry above still needs the row.
    Query::run(m_connection, QStringLiteral("DELETE FROM mnloc30 WHERE FORMID = ?"), {formId});
    transaction.commit();
    return true;
}

// Finishes rows that stand at exactly Completed: each gets its Transmitted entry and is deleted.
// Unlike completeSend() it sets no status, which the trigger on Completed rows would refuse. One
// transaction covers them all, so after a failure every row is still there for the next call.
int AssessmentRecords::finishLeftCompleted() const
{
    const QList<qint64> left = formIdsWhere(m_connection, QStringLiteral("status = ?"), {statusWord(RecordStatus::Completed)});
    if (left.isEmpty())
        return 0;
    Transaction transaction(m_connection);
    for (const qint64 formId : left) {
        appendAudit(formId, AuditTrail::Action::Transmitted);
        Query::run(m_connection, QStringLiteral("DELETE FROM mnloc30 WHERE FORMID = ?"), {formId});
    }
    transaction.commit();
    return int(left.size());
}
