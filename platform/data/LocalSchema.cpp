/*
 * Builds the local database's tables from two sources: the mnloc30 statement is generated from the
 * column catalog, and the other statements are read from an SQL resource. Those statements serve
 * to create everything, to create chosen tables, and to tell which tables and columns belong to
 * the program. tableOf ties each resource statement to its table, which lets one table be made
 * together with its rows and indexes.
 */
#include "platform/data/LocalSchema.h"

#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/SqlScript.h"
#include "platform/data/Transaction.h"

#include <QRegularExpression>

namespace LocalSchema {

// Names in leaveOut must be in upper case: the catalog's name is raised before the lookup, but the
// set's entries are compared as they are.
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

namespace {

const QString kMnloc30 = QStringLiteral("mnloc30");

// The table a delivered statement creates, fills or indexes.
QString tableOf(const QString& statement)
{
    // Resource statements must keep to these plain forms. "CREATE INDEX i ON t (c)" gives t, but
    // "CREATE TABLE IF NOT EXISTS t" would give IF, and "CREATE UNIQUE INDEX" matches nothing and
    // throws.
    static const QRegularExpression pattern(QStringLiteral("^(?:CREATE TABLE|INSERT INTO|CREATE INDEX \\w+ ON)\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(statement);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("The schema of the local database holds a statement of no table."));
    return m.captured(1);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QStringList tableNames()
{
    QStringList names {kMnloc30};
    for (const QString& statement : otherStatements()) {
        const QString table = tableOf(statement);
        // A table comes up again with its inserts and indexes; it is listed once, where first met.
        if (!names.contains(table, Qt::CaseInsensitive))
            names.append(table);
    }
    return names;
}

// The named tables must not exist yet, as mnloc30 is made with a plain CREATE TABLE. A name that
// no statement has is passed over without an error.
void createTables(const Connection& connection, const QStringList& tables)
{
    Transaction transaction(connection);
    if (tables.contains(kMnloc30, Qt::CaseInsensitive))
        Query::run(connection, mnloc30Statement());
    for (const QString& statement : otherStatements()) {
        if (tables.contains(tableOf(statement), Qt::CaseInsensitive))
            Query::run(connection, statement);
    }
    transaction.commit();
}

QStringList requiredColumns(const QString& table)
{
    if (sameName(table, kMnloc30))
        return {QStringLiteral("FORMID"), QStringLiteral("A0310A"), QStringLiteral("A0500A"), QStringLiteral("A0500C"),
                QStringLiteral("A0600A"), QStringLiteral("A0700"), QStringLiteral("STATUS")};
    // The columns as the delivered statement makes them, read from a scratch database.
    const Connection scratch(QStringLiteral(":memory:"));
    for (const QString& statement : otherStatements()) {
        if (statement.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive) && sameName(tableOf(statement), table)) {
            Query::run(scratch, statement);
            QStringList columns = scratch.columnNames(table);
            for (QString& c : columns)
                c = c.toUpper();
            return columns;
        }
    }
    // An unknown table gives an empty list, not an error.
    return {};
}

// Extra columns do no harm, and types are not compared; one missing name is enough for false.
bool isAssessmentTable(const QStringList& columns)
{
    for (const QString& required : requiredColumns(kMnloc30)) {
        if (!columns.contains(required, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

}  // namespace LocalSchema
