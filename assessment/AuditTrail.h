#pragma once

#include <QDateTime>
#include <QString>

class Connection;
class LocaleFormats;
class QSqlRecord;

// The audit trail: one transaction_log row for each creation, lock, deletion
// and transmission of an assessment, and for each new assessment that the
// program found left unfinished at start. Rows are only ever appended.
namespace AuditTrail {

// The action an audit row records.
enum class Action { Created, Locked, Deleted, Transmitted, Recovered };
// "Created", "Locked", "Deleted", "Transmitted" or "Recovered".
QString actionWord(Action action);

// The identity of the assessment an audit row names.
struct Subject {
    QString lastName;       // A0500C
    QString firstName;      // A0500A
    QString middleInitial;  // A0500B
    QString ssn;            // A0600A
    QString medicaid;       // A0700

    static Subject fromRecord(const QSqlRecord& record);
};

struct Row {
    QString username;
    QString date;
    QString time;
    QString action;
    QString name;
    QString social;
    QString medicaid;
};

constexpr int kColumnWidth = 50;

// The last four characters, or the whole text when shorter.
QString lastFour(const QString& text);
// Builds the row; date and time come from the one reading `now`.
Row build(const QString& action, const Subject& subject, const QString& user, const QDateTime& now, const LocaleFormats& formats);
// Appends the row with bound values. Callers run it in the transaction of
// the action it records.
void append(const Connection& connection, const Row& row);

}  // namespace AuditTrail
