#include "platform/data/LocalSchema.h"

#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/SqlScript.h"
#include "platform/data/Transaction.h"

namespace LocalSchema {

QString mnloc30Statement(const QSet<QString>& leaveOut)
{
    QStringList lines;
    for (const Column& c : ColumnCatalog::mnloc30().columns()) {
        if (leaveOut.contains(c.name.toUpper()))
            continue;
        QString line = QStringLiteral("    \"%1\" %2").arg(c.name, c.sqlType());
        // A new assessment carries the day it was begun.
        if (c.name == QLatin1String("DATECREATED"))
            line += QStringLiteral(" DEFAULT (date('now', 'localtime'))");
        lines.append(line);
    }
    return QStringLiteral("CREATE TABLE mnloc30 (\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

QStringList otherStatements()
{
    return SqlScript::statements(QStringLiteral(":/sql/local.sql"), QStringLiteral("local database"));
}

void create(const Connection& connection, const QSet<QString>& leaveOutOfMnloc30)
{
    Transaction transaction(connection);
    Query::run(connection, mnloc30Statement(leaveOutOfMnloc30));
    for (const QString& statement : otherStatements())
        Query::run(connection, statement);
    transaction.commit();
}

}  // namespace LocalSchema
