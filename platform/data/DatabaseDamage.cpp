/*
 * Turns an SQLite result code, or the answer of a quick check that stops at its first error, into
 * a short phrase about the file; an empty string means no damage was established.
 */
#include "platform/data/DatabaseDamage.h"

#include "platform/data/Connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DatabaseDamage {
namespace {

// SQLite's primary result codes; QSqlError::nativeErrorCode() may give an extended one.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;

}  // namespace

QString finding(const QSqlError& error)
{
    bool ok = false;
    // The low byte is the primary code: extended code 267 gives 267 & 0xff = 11, kCorrupt.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok && code == kNotADatabase)
        return QStringLiteral("is not a database");
    if (ok && code == kCorrupt)
        return QStringLiteral("is damaged");
    return {};
}

QString examine(const Connection& connection)
{
    QSqlQuery check(connection.database());
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next())
        return finding(check.lastError());
    return check.value(0).toString() == QLatin1String("ok") ? QString() : QStringLiteral("is damaged");
}

}  // namespace DatabaseDamage
