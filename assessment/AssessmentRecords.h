#pragma once

#include "assessment/AuditTrail.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <utility>
#include <vector>

class Clock;
class Connection;
class Session;

// The life of an assessment as mnloc30.status records it.
enum class RecordStatus { Pending, Locked, Completed };

// "Pending", "Locked" or "Completed": the one place these words are written.
QString statusWord(RecordStatus status);

// The assessment rows of the local table mnloc30 as everything outside the
// assessment window reads and changes them. Every change that the audit trail
// records is written together with its audit row, or not at all.
//
// A Locked row is validated as it stands: the database refuses to change it
// or delete it (ensureLockGuard), whoever asks. Only two ways lead out of
// Locked, each a change of the status alone: unlock (back to Pending) and the
// send (Completed, after which the row may go). The send may also store its
// key on the row, once. A Completed row changes no more; only a delete
// removes it.
class AssessmentRecords {
public:
    struct Counts {
        int pending = 0;
        int locked = 0;
    };

    // The user and the clock stamp the audit rows the changes write.
    AssessmentRecords(const Connection& connection, QString user, const Clock& clock);
    // On the session's local connection, user and clock.
    static AssessmentRecords of(Session& session);

    // The lists and counts take a row under a word when its status contains
    // that word anywhere, with the case as written; an empty or null status
    // is under none.
    static bool isListedAs(const QVariant& status, RecordStatus word);
    // The send takes a row only when its status is exactly "Locked".
    static bool isSendable(const QVariant& status);

    // An index on status lets the counts read the index instead of the rows.
    static void ensureIndexes(const Connection& connection);
    // Makes the database refuse any change to a Locked or Completed row but
    // unlock and the send, also from statements that bypass this class (the
    // assessment window's own table, REPLACE, a key named rowid). Adds the
    // send key column where it is missing. Run after columns were added to mnloc30.
    static void ensureLockGuard(const Connection& connection);

    // Listed rows: each row's key and the named columns' values. The values
    // are kept as the database holds them (UTF-8) and become text only when
    // asked, so a list of tens of thousands of rows is read quickly and only
    // the rows on screen are ever decoded.
    class ListedRows {
    public:
        explicit ListedRows(int columns = 0);
        qsizetype size() const { return qsizetype(m_formIds.size()); }
        int columnCount() const { return m_columns; }
        qint64 formId(qsizetype row) const { return m_formIds[stored(row)]; }
        // The column's value as text; empty where the column is NULL.
        QString text(qsizetype row, int column) const;
        // The row of the key, or -1; the rows are in key order.
        qsizetype rowOf(qint64 formId) const;

    private:
        friend class AssessmentRecords;
        void reserve(qsizetype rows);
        void appendValue(QByteArrayView value);
        // Rows appended as runs, each in key order, are shown in one key
        // order; the rows stay where they were read.
        void mergeRuns(const std::vector<size_t>& runEnds);
        size_t stored(qsizetype row) const { return m_order.empty() ? size_t(row) : m_order[size_t(row)]; }

        int m_columns = 0;
        std::vector<qint64> m_formIds;
        QByteArray m_bytes;             // every value's bytes, one after another
        std::vector<quint32> m_ends;    // where each value ends in m_bytes, row by row
        std::vector<quint32> m_order;   // shown row -> stored row; empty when the same
    };
    // The rows listed under the word, in FORMID order, with the named columns
    // of the assessment record. Throws on a column the record lacks.
    ListedRows list(RecordStatus status, const QStringList& columns) const;
    int count(RecordStatus status) const;
    // Pending and locked counted in one reading.
    Counts counts() const;

    // Inserts a row with the given columns (status left empty) and its
    // "Created" audit row; returns its FORMID.
    qint64 create(const QVariantMap& columns) const;
    // A row that never got a status becomes Pending, so the list offers it.
    void markPendingIfNew(qint64 formId) const;
    // Add MNLOC stores a new row without a status; its window makes it Pending
    // as it closes. Rows a crash left so (with or without their names) become
    // Pending, each with a "Recovered" audit row, so the Pending list offers
    // them again; nothing is deleted. Only while no other program has the file
    // open: another Tendrel may have such a row open right now. Returns how many.
    int recoverUnfinished() const;

    // The whole row, as the send copies it. Throws when it no longer exists.
    QSqlRecord readForSend(qint64 formId) const;
    // Sets the status alone.
    void setStatus(qint64 formId, RecordStatus status) const;
    // Locks the row with its "Locked" audit row; refuses a row already locked.
    void lock(qint64 formId) const;
    // Takes a Locked row back to Pending (no audit row); refuses any other row.
    void unlock(qint64 formId) const;
    // Sets the status and appends the audit row of the action for the row.
    void setStatusWithAudit(qint64 formId, RecordStatus status, AuditTrail::Action action) const;
    // Appends the audit row of the action for the row, then deletes the row.
    void deleteWithAudit(qint64 formId, AuditTrail::Action action) const;

    // The send key column: each assessment's own key at the agency, made once
    // on this computer and never reused. Added to older tables at start-up.
    static const QString kSendKeyColumn;
    static void ensureSendKeyColumn(const Connection& connection);
    // The row's send key, made and stored at its first send. Throws DbError
    // naming the database file when it cannot be stored.
    QString assignSendKey(qint64 formId) const;
    // A new key in place of `oldKey`, so the agency takes the row as a new
    // form (it holds something else under the old one). A Locked row's key
    // is only ever set while empty: the row goes back to Pending, loses its
    // key and is locked again, in one transaction, with no audit row (nothing
    // of what was validated changes). Returns the row's key afterwards, which
    // is another send's when that one renewed it first.
    QString renewSendKey(qint64 formId, const QString& oldKey) const;
    // The local end of a send the agency committed, in one transaction:
    // status Completed, the "Transmitted" audit row, the row deleted. False
    // when the row is already gone (another send finished it).
    bool completeSend(qint64 formId) const;
    // Rows an older version left "Completed": it marked a row so only once the
    // agency had stored it, so each is finished as a send would have been.
    // Returns how many.
    int finishLeftCompleted() const;

private:
    QList<std::pair<QString, int>> statusTally() const;
    void appendAudit(qint64 formId, AuditTrail::Action action) const;

    const Connection& m_connection;
    QString m_user;
    const Clock& m_clock;
};
