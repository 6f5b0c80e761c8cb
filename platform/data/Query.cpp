/*
 * Prepares one statement in the constructor, takes its values through bind(), runs it with exec()
 * and hands out rows through next() and value(). A QtSql failure while preparing, running or
 * stepping becomes a DbError with the driver's own error. run() and scalar() go through the same
 * steps in one call.
 */
#include "platform/data/Query.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

#include <QSqlDriver>
#include <QSqlError>

Query::Query(const Connection& connection, const QString& sql)
    : m_sql(sql)
    , m_query(connection.database())
{
    // Set before prepare(), so QtSql need not keep rows already passed; they can't be visited
    // again.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(QStringLiteral("The statement could not be prepared."), m_query.lastError(), m_query.driver());
    m_prepared = true;
}

Query& Query::bind(const QVariant& value)
{
    m_query.addBindValue(value);
    return *this;
}

Query& Query::bind(const QString& placeholder, const QVariant& value)
{
    m_query.bindValue(placeholder, value);
    return *this;
}

void Query::exec()
{
    if (!m_query.exec())
        throw DbError(QStringLiteral("The database statement failed."), m_query.lastError(), m_query.driver());
}

bool Query::next()
{
    if (m_query.next())
        return true;
    // QtSql ends the rows the same way when a step fails; a failed read must not look like the last row.
    if (m_query.lastError().isValid())
        throw DbError(QStringLiteral("The database statement failed."), m_query.lastError(), m_query.driver());
    return false;
}

QVariant Query::value(int column) const { return m_query.value(column); }

QVariant Query::value(const QString& column) const
{
    // indexOf() ignores case and gives -1 for an unknown name, which throws here instead of
    // passing for an empty value.
    const int index = m_query.record().indexOf(column);
    if (index < 0)
        throw DbError(QStringLiteral("Field '%1' not found.").arg(column));
    return m_query.value(index);
}

QSqlRecord Query::record() const { return m_query.record(); }

int Query::numRowsAffected() const { return m_query.numRowsAffected(); }

QVariant Query::lastInsertId() const { return m_query.lastInsertId(); }

void Query::finish() { m_query.finish(); }

int Query::run(const Connection& connection, const QString& sql, const QVariantList& values)
{
    Query query(connection, sql);
    for (const QVariant& v : values)
        query.bind(v);
    query.exec();
    return query.numRowsAffected();
}

QVariant Query::scalar(const Connection& connection, const QString& sql, const QVariantList& values)
{
    Query query(connection, sql);
    for (const QVariant& v : values)
        query.bind(v);
    query.exec();
    // Stays invalid when there is no row, so toInt() on the result gives 0 both then and for a
    // NULL.
    QVariant result;
    if (query.next())
        result = query.value(0);
    // Rows after the first are dropped here, which ends the read; the value was copied out before.
    query.finish();
    return result;
}
