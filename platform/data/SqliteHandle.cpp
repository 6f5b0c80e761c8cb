#include "platform/data/SqliteHandle.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

sqlite3* driverHandle(const Connection& connection)
{
    const QSqlDatabase db = connection.database();
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The driver's SQLite is ours when both report the same source: the driver
// is then linked to the one shared library this program is linked to.
bool driverUsesOurSqlite(const Connection& connection)
{
    static const bool same = [&connection] {
        Query source(connection, QStringLiteral("SELECT sqlite_source_id()"));
        source.exec();
        return source.next() && source.value(0).toString() == QString::fromUtf8(sqlite3_sourceid());
    }();
    return same;
}

}  // namespace

sqlite3* directSqliteHandle(const Connection& connection)
{
    sqlite3* handle = driverHandle(connection);
    return handle && driverUsesOurSqlite(connection) ? handle : nullptr;
}
