#include "platform/data/LocalDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LocalSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace LocalDatabase {
namespace {

// SQLite's result codes, as QSqlError::nativeErrorCode() gives them.
const QString kReadOnly = QStringLiteral("8");
const QString kCorrupt = QStringLiteral("11");
const QString kNotADatabase = QStringLiteral("26");

const QString kRestore = QStringLiteral("Restore the file from a backup, or move it away and start Tendrel again to begin with an empty "
                                        "database.");

DbError problem(const QString& path, const QString& what, const QString& todo)
{
    return DbError(QStringLiteral("The local database %1 %2.\n\n%3").arg(QDir::toNativeSeparators(path), what, todo));
}

// Runs a statement; a failure is described by what it means for the file.
QSqlQuery run(const Connection& connection, const QString& sql)
{
    QSqlQuery query(connection.database());
    if (query.exec(sql))
        return query;
    const QSqlError error = query.lastError();
    const QString path = connection.filePath();
    if (error.nativeErrorCode() == kNotADatabase)
        throw problem(path, QStringLiteral("is not a database"), kRestore);
    if (error.nativeErrorCode() == kCorrupt)
        throw problem(path, QStringLiteral("is damaged"), kRestore);
    if (error.nativeErrorCode() == kReadOnly)
        throw problem(path, QStringLiteral("cannot be written"),
                      QStringLiteral("Allow your user to write the file and its folder, then start Tendrel again."));
    throw problem(path, QStringLiteral("could not be read (%1)").arg(error.text().trimmed()), kRestore);
}

void checkIntact(const Connection& connection)
{
    QSqlQuery check = run(connection, QStringLiteral("PRAGMA quick_check(1)"));
    const QString verdict = check.next() ? check.value(0).toString() : QString();
    if (verdict != QLatin1String("ok"))
        throw problem(connection.filePath(), QStringLiteral("is damaged (%1)").arg(verdict), kRestore);
}

void checkWritable(const Connection& connection)
{
    const QFileInfo file(connection.filePath());
    if (!QFileInfo(file.absolutePath()).isWritable())
        throw problem(connection.filePath(), QStringLiteral("is in a folder that cannot be written"),
                      QStringLiteral("Allow your user to write the folder %1, then start Tendrel again.")
                          .arg(QDir::toNativeSeparators(file.absolutePath())));
    // Taking the write lock fails on a file opened read-only.
    run(connection, QStringLiteral("BEGIN IMMEDIATE"));
    run(connection, QStringLiteral("ROLLBACK"));
}

}  // namespace

void checkPath(const QString& path)
{
    if (QFileInfo(path).isDir())
        throw problem(path, QStringLiteral("is a folder, not a database file"),
                      QStringLiteral("Set databases/mlocDB in tendrel.ini to a file, or move the folder away."));
}

void prepare(const Connection& connection)
{
    checkIntact(connection);
    checkWritable(connection);

    QSqlQuery listed = run(connection, QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')"));
    QHash<QString, QString> present;  // upper-case name -> type
    while (listed.next())
        present.insert(listed.value(0).toString().toUpper(), listed.value(1).toString());

    QStringList missing;
    for (const QString& table : LocalSchema::tableNames()) {
        const auto found = present.constFind(table.toUpper());
        if (found == present.cend()) {
            missing.append(table);
            continue;
        }
        const QStringList columns = found.value() == QLatin1String("table") ? connection.columnNames(table) : QStringList();
        QStringList lacking;
        for (const QString& required : LocalSchema::requiredColumns(table)) {
            if (!columns.contains(required, Qt::CaseInsensitive))
                lacking.append(required);
        }
        if (!lacking.isEmpty())
            throw problem(connection.filePath(),
                          QStringLiteral("has a %1 named %2 that is not Tendrel's (it lacks %3)")
                              .arg(found.value(), table, lacking.join(QStringLiteral(", "))),
                          QStringLiteral("Set databases/mlocDB in tendrel.ini to Tendrel's own database file, or restore this "
                                         "file from a backup."));
    }
    if (!missing.isEmpty())
        LocalSchema::createTables(connection, missing);
}

}  // namespace LocalDatabase
