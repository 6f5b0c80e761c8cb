#include "platform/data/ExclusiveDatabaseLock.h"

#include "platform/data/SqliteHandle.h"

#include <sqlite3.h>

ExclusiveDatabaseLock::ExclusiveDatabaseLock(const QString& path)
{
    // A process's locks conflict only through what SQLite keeps of them in
    // memory, and closing a descriptor drops all the process has on the file:
    // both hold for this program's connections only in one SQLite library.
    if (!driverUsesOurSqlite())
        return;
    // The connection opens the file and reads nothing: the lock is taken
    // through SQLite's own file layer, as its pager takes it.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK || !m_file || !m_file->pMethods) {
        m_file = nullptr;
        return;
    }
    m_held = m_file->pMethods->xLock(m_file, SQLITE_LOCK_SHARED) == SQLITE_OK
        && m_file->pMethods->xLock(m_file, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK;
}

ExclusiveDatabaseLock::~ExclusiveDatabaseLock()
{
    if (m_file)
        m_file->pMethods->xUnlock(m_file, SQLITE_LOCK_NONE);
    sqlite3_close(m_db);
}
