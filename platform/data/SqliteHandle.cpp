/*
 * Hands out the raw SQLite handle under a QtSql driver, but only once a probe on a throwaway
 * in-memory database has shown that driver and program share one library. The probe's answer is
 * kept for the whole process, and a negative one turns every request into nullptr.
 */
#include "platform/data/SqliteHandle.h"

#include "platform/data/Connection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

sqlite3* driverHandle(const QSqlDriver* driver)
{
    if (!driver || !driver->isOpen())
        return nullptr;
    const QVariant handle = driver->handle();
    // constData() is untyped, so the type name has to match before the cast.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The same source could still be a second copy of the library, built into the
// driver: the default file system layer is one object only in one library.
bool sameLibrary(const QSqlDatabase& db)
{
    QSqlQuery source(db);
    if (!source.exec(QStringLiteral("SELECT sqlite_source_id()")) || !source.next()
        || source.value(0).toString() != QString::fromUtf8(sqlite3_sourceid()))
        return false;
    sqlite3* handle = driverHandle(db.driver());
    sqlite3_vfs* used = nullptr;
    // Two copies with the same source id would still have their default VFS at different
    // addresses.
    return handle && sqlite3_file_control(handle, "main", SQLITE_FCNTL_VFS_POINTER, &used) == SQLITE_OK
        && used == sqlite3_vfs_find(nullptr);
}

}  // namespace

bool driverUsesOurSqlite()
{
    static const bool same = [] {
        const QString name = QStringLiteral("tendrel-sqlite-library");
        bool result = false;
        {
            // The inner scope ends db before removeDatabase(), which expects no QSqlDatabase
            // object to be using the connection any more.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            result = db.open() && sameLibrary(db);
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }();
    return same;
}

sqlite3* directSqliteHandle(const Connection& connection)
{
    return directSqliteHandle(connection.database().driver());
}

sqlite3* directSqliteHandle(const QSqlDriver* driver)
{
    return driver && driverUsesOurSqlite() ? driverHandle(driver) : nullptr;
}
