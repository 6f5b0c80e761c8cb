#include "platform/data/Transaction.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

Transaction::Transaction(const Connection& connection)
    : m_connection(connection)
{
    QSqlDatabase db = m_connection.database();
    if (!db.transaction())
        throw DbError(QStringLiteral("A transaction could not be started."), db.lastError());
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
        const QSqlError error = db.lastError();
        db.rollback();
        m_open = false;
        throw DbError(QStringLiteral("The changes could not be saved."), error);
    }
    m_open = false;
}
