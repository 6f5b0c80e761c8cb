/*
 * Turns an assessment's record into one transaction_log row. Subject::fromRecord picks the
 * identity out of the record, build combines it with the user, the time and the action word into a
 * finished row, and append inserts that row on the caller's connection without opening a
 * transaction of its own.
 */
#include "assessment/AuditTrail.h"

#include "platform/data/CodePoints.h"
#include "platform/data/Query.h"
#include "platform/system/LocaleFormats.h"

#include <QSqlRecord>

namespace AuditTrail {
namespace {

// Every field of a row passes through here with kColumnWidth, 50, as its limit.
QString fit(const QString& text) { return CodePoints::fit(text, kColumnWidth); }

// A column the record lacks yields an invalid QVariant, which is null too, so it reads as empty
// just like NULL.
QString textOf(const QSqlRecord& record, const char* column)
{
    const QVariant value = record.value(QString::fromLatin1(column));
    return value.isNull() ? QString() : value.toString();
}

}  // namespace

QString actionWord(Action action)
{
    switch (action) {
    case Action::Created: return QStringLiteral("Created");
    case Action::Locked: return QStringLiteral("Locked");
    case Action::Deleted: return QStringLiteral("Deleted");
    case Action::Transmitted: return QStringLiteral("Transmitted");
    case Action::Recovered: return QStringLiteral("Recovered");
    }
    // A new Action needs its own case above, because getting here is undefined behaviour.
    Q_UNREACHABLE();
}

Subject Subject::fromRecord(const QSqlRecord& record)
{
    // The values fill Subject in member order, so the last name, A0500C, comes first.
    return {textOf(record, "A0500C"), textOf(record, "A0500A"), textOf(record, "A0500B"), textOf(record, "A0600A"),
            textOf(record, "A0700")};
}

QString lastFour(const QString& text) { return CodePoints::right(text, 4); }

Row build(const QString& action, const Subject& subject, const QString& user, const QDateTime& now, const LocaleFormats& formats)
{
    Row row;
    row.username = fit(user);
    row.date = fit(formats.shortDate(now.date()));
    row.time = fit(formats.longTime(now.time()));
    row.action = fit(action);
    // The blank stays when there is no middle initial.
    row.name = fit(subject.lastName + QStringLiteral(", ") + subject.firstName + QLatin1Char(' ') + subject.middleInitial);
    // Only the tail is stored: "123456789" becomes "6789".
    row.social = fit(lastFour(subject.ssn));
    row.medicaid = fit(lastFour(subject.medicaid));
    return row;
}

void append(const Connection& connection, const Row& row)
{
    Query::run(connection,
               QStringLiteral("INSERT INTO transaction_log (Username, \"Date\", \"Time\", Action, Name, Social, Medicaid) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {row.username, row.date, row.time, row.action, row.name, row.social, row.medicaid});
}

}  // namespace AuditTrail
