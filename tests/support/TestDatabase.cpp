/*
 * Builds a throwaway installation in a temporary folder and gives tests short ways to write and
 * read its database. The settings come first, because the database path is stored in them and read
 * back through path() to open the connection, on which the schema is then created. The row and
 * query helpers all use that one connection.
 */
#include "TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/LocalSchema.h"
#include "platform/data/Query.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

TestDatabase::TestDatabase(const QSet<QString>& leaveOutOfMnloc30)
{
    m_settings = std::make_unique<Settings>(QDir(m_dir.path()).filePath(QStringLiteral("config")));
    m_settings->setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), QDir(m_dir.path()).filePath(QStringLiteral("mloc.sqlite")));
    m_settings->sync();
    m_connection = std::make_unique<Connection>(path());
    LocalSchema::create(*m_connection, leaveOutOfMnloc30);
}

// Members are destroyed in reverse order, so the connection goes before the folder that holds its
// file.
TestDatabase::~TestDatabase() = default;

QString TestDatabase::path() const { return m_settings->databasePath(QString::fromLatin1(Settings::kLocalAlias)); }

Connection& TestDatabase::connection() { return *m_connection; }

qint64 TestDatabase::insertAssessment(const QVariantMap& values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    // One pass fills all three lists, so each mark meets its own value: A=1 and B=2 give ("A","B")
    // VALUES (?,?), bound as 1, 2. Column names become part of the SQL text; values are bound.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names.append(QLatin1Char('"') + it.key() + QLatin1Char('"'));
        marks.append(QStringLiteral("?"));
        bound.append(it.value());
    }
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO mnloc30 DEFAULT VALUES")
        : QStringLiteral("INSERT INTO mnloc30 (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    Query query(*m_connection, sql);
    for (const QVariant& v : bound)
        query.bind(v);
    query.exec();
    return query.lastInsertId().toLongLong();
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantList& values) { return Query::scalar(*m_connection, sql, values); }

int TestDatabase::run(const QString& sql, const QVariantList& values) { return Query::run(*m_connection, sql, values); }

QString TestDatabase::wholeRow(const QString& table, const QString& key, qint64 id)
{
    QSqlQuery query(m_connection->database());
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key));
    query.addBindValue(id);
    // A failed query and a missing row both give an empty string.
    if (!query.exec() || !query.next())
        return {};
    QStringList parts;
    for (int i = 0; i < query.record().count(); ++i)
        parts.append(query.record().fieldName(i) + QLatin1Char('=') + (query.isNull(i) ? QStringLiteral("null") : query.value(i).toString()));
    return parts.join(QLatin1Char('|'));
}
