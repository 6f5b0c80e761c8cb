#include "platform/data/LocalSchema.h"

#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"

#include <QFile>
#include <QRegularExpression>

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
    QFile file(QStringLiteral(":/sql/local.sql"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("The schema of the local database is missing from the program."));
    QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    text.remove(comment);
    QStringList statements;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
    }
    return statements;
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
