/*
 * Guards a database transaction by scope: construction starts it or throws, and leaving the scope
 * without a successful commit() rolls it back. m_open is true just while a transaction is pending,
 * which keeps the destructor from ending one twice.
 */
#include "platform/data/Transaction.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

#include <QSqlDriver>

Transaction::Transaction(const Connection& connection)
    : m_connection(connection)
{
    QSqlDatabase db = m_connection.database();
    if (!db.transaction())
        throw DbError(QStringLiteral("A transaction could not be started."), db.lastError(), db.driver());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_connection.database().rollback();
}

void Transaction::commit()
{
    QSqlDatabase db = m_connection.database();
    if (!db.commit()) {
        // Read before the rollback, which clears what the driver knows of the cause.
        const DbError failure(QStringLiteral("The changes could not be saved."), db.lastError(), db.driver());
        // SQLite can leave the transaction open after a failed commit, for example when the
        // database is busy.
        db.rollback();
        m_open = false;
        throw failure;
    }
    m_open = false;
}
