/*
 * Creates the reference tables from the SQL resource, keeps a full-text index over the ICD-10 rows
 * and reads and writes named values in REFERENCE_INFO. The index is separate from the tables: it
 * is built from rows already there, so they have to be loaded before buildSearchIndex().
 */
#include "platform/data/ReferenceSchema.h"

#include "platform/data/Query.h"
#include "platform/data/SqlNames.h"
#include "platform/data/SqlScript.h"
#include "platform/data/Transaction.h"

namespace ReferenceSchema {
namespace {

bool hasTable(const Connection& connection, const QString& name)
{
    // Counts anything of that name, an index or view as well; the comparison is case-sensitive.
    return Query::scalar(connection, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"), {name}).toInt() > 0;
}

QString searchIndex() { return quoteIdentifier(QLatin1String(kSearchIndex)); }

}  // namespace

void create(const Connection& connection)
{
    // The commit is reached only when every statement has run; a failing one throws past it.
    Transaction transaction(connection);
    createMissing(connection);
    transaction.commit();
}

void createMissing(const Connection& connection)
{
    // Every statement runs, whatever the database already has, so the script itself must tolerate
    // existing tables and indexes.
    for (const QString& statement : SqlScript::statements(QStringLiteral(":/sql/reference.sql"), QStringLiteral("reference database")))
        Query::run(connection, statement);
}

void buildSearchIndex(const Connection& connection)
{
    // Without FTS5 no index is made, and hasSearchIndex() tells callers so.
    if (Query::scalar(connection, QStringLiteral("SELECT sqlite_compileoption_used('ENABLE_FTS5')")).toInt() != 1)
        return;
    // External content: the index keeps only the trigrams; the rows stay in ICD10CM_CODES_2015.
    Query::run(connection, statementWithNames(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(ICD10_FORM_CODE, ICD10_TEXT, content='ICD10CM_CODES_2015', "
                                                             "content_rowid='rowid', tokenize='trigram')"),
                                              {searchIndex()}));
    // FTS5 takes an insert into the column named like the table as a command; this one reads all
    // rows of the content table. FTS5 does not follow later changes to those rows by itself.
    Query::run(connection, statementWithNames(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')"), {searchIndex()}));
}

void dropSearchIndex(const Connection& connection)
{
    Query::run(connection, statementWithNames(QStringLiteral("DROP TABLE IF EXISTS %1"), {searchIndex()}));
}

bool hasSearchIndex(const Connection& connection) { return hasTable(connection, QLatin1String(kSearchIndex)); }

QString info(const Connection& connection, const QString& name)
{
    // Without this test a missing table would make the SELECT throw.
    if (!hasTable(connection, QStringLiteral("REFERENCE_INFO")))
        return {};
    return Query::scalar(connection, QStringLiteral("SELECT value FROM REFERENCE_INFO WHERE name = ?"), {name}).toString();
}

void setInfo(const Connection& connection, const QString& name, const QString& value)
{
    Query::run(connection, QStringLiteral("INSERT OR REPLACE INTO REFERENCE_INFO (name, value) VALUES (?, ?)"), {name, value});
}

}  // namespace ReferenceSchema
