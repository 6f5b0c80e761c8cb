#include "platform/data/ReferenceSchema.h"

#include "platform/data/Query.h"
#include "platform/data/SqlScript.h"
#include "platform/data/Transaction.h"

namespace ReferenceSchema {

void create(const Connection& connection)
{
    Transaction transaction(connection);
    for (const QString& statement : SqlScript::statements(QStringLiteral(":/sql/reference.sql"), QStringLiteral("reference database")))
        Query::run(connection, statement);
    transaction.commit();
}

}  // namespace ReferenceSchema
