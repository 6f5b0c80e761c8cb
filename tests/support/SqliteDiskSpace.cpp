/*
 * Puts a counted amount of room between SQLite's file layer and the system. Each replacement for a
 * writing call asks fitting() how much of the write may go on and hands that much to the original
 * call, while a truncation first credits its bytes through cutting(). The room, the switch for it
 * and the saved originals are static, so they hold for the whole process and for every connection
 * in it: two objects alive at once would share them. The constructor saves the originals and the
 * destructor restores them.
 */
#include "SqliteDiskSpace.h"

#include "platform/data/DbError.h"
#include "platform/data/SqliteHandle.h"

#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards s_limited and s_room, as connections on several threads may write at once. It is released
// before the real call runs.
std::mutex s_lock;
bool s_limited = false;
qint64 s_room = 0;

// How many of the `size` bytes to be written at `at` fit; -1 (ENOSPC) when none.
qint64 fitting(int fd, qint64 at, qint64 size)
{
    const std::lock_guard guard(s_lock);
    struct stat status {};
    if (!s_limited || size <= 0 || ::fstat(fd, &status) != 0)
        return size;
    // Only what lies past the file's end takes room.
    const qint64 from = std::max<qint64>(at, status.st_size);
    const qint64 growth = at + size - from;
    if (growth <= 0)
        return size;
    // With a file of 4096 bytes and a room of 1000, writing 4096 bytes at 2048 lets 3048 through:
    // 2048 over old content and 1000 of growth. The caller sees a short write and tries the rest
    // at 5096, where nothing fits, and that call gets ENOSPC.
    const qint64 fits = std::min(size, from + s_room - at);
    if (fits <= 0) {
        errno = ENOSPC;
        return -1;
    }
    s_room -= std::max<qint64>(0, at + fits - from);
    return fits;
}

// What a file gives back as it is cut shorter is room again.
void cutting(int fd, qint64 size)
{
    const std::lock_guard guard(s_lock);
    struct stat status {};
    if (s_limited && ::fstat(fd, &status) == 0 && size < status.st_size)
        s_room += status.st_size - std::max<qint64>(size, 0);
}

using Ftruncate = int (*)(int, off_t);
using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64 = ssize_t (*)(int, const void*, size_t, off64_t);
using Write = ssize_t (*)(int, const void*, size_t);

Ftruncate s_ftruncate = nullptr;
Pwrite s_pwrite = nullptr;
Pwrite64 s_pwrite64 = nullptr;
Write s_write = nullptr;

ssize_t roomPwrite(int fd, const void* data, size_t size, off_t at)
{
    const qint64 fits = fitting(fd, at, qint64(size));
    return fits < 0 ? -1 : s_pwrite(fd, data, size_t(fits), at);
}

ssize_t roomPwrite64(int fd, const void* data, size_t size, off64_t at)
{
    const qint64 fits = fitting(fd, at, qint64(size));
    return fits < 0 ? -1 : s_pwrite64(fd, data, size_t(fits), at);
}

int roomFtruncate(int fd, off_t size)
{
    cutting(fd, size);
    return s_ftruncate(fd, size);
}

ssize_t roomWrite(int fd, const void* data, size_t size)
{
    // write() names no offset, so the file's current position says where the bytes will land.
    const qint64 fits = fitting(fd, ::lseek(fd, 0, SEEK_CUR), qint64(size));
    return fits < 0 ? -1 : s_write(fd, data, size_t(fits));
}

// `original` points at the static that keeps the system's function, which the replacement calls
// through.
struct Call {
    const char* name;
    sqlite3_syscall_ptr replacement;
    sqlite3_syscall_ptr* original;
};

const Call kCalls[] = {
    {"ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&roomFtruncate), reinterpret_cast<sqlite3_syscall_ptr*>(&s_ftruncate)},
    {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&roomPwrite), reinterpret_cast<sqlite3_syscall_ptr*>(&s_pwrite)},
    {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&roomPwrite64), reinterpret_cast<sqlite3_syscall_ptr*>(&s_pwrite64)},
    {"write", reinterpret_cast<sqlite3_syscall_ptr>(&roomWrite), reinterpret_cast<sqlite3_syscall_ptr*>(&s_write)},
};

}  // namespace

SqliteDiskSpace::SqliteDiskSpace()
{
    // Replacing calls in one copy of SQLite does nothing to another copy that the driver might
    // run.
    QVERIFY2(driverUsesOurSqlite(), "QtSql's SQLite driver does not run the SQLite library the tests can reach");
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    QVERIFY2(vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall && vfs->xGetSystemCall, "SQLite's file layer takes no system calls");
    for (const Call& call : kCalls) {
        *call.original = vfs->xGetSystemCall(vfs, call.name);
        // A call this build of SQLite does not use stays as it is.
        if (*call.original)
            QCOMPARE(vfs->xSetSystemCall(vfs, call.name, call.replacement), SQLITE_OK);
    }
    unlimited();
    m_installed = true;
}

SqliteDiskSpace::~SqliteDiskSpace()
{
    unlimited();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    for (const Call& call : kCalls) {
        if (vfs && *call.original)
            vfs->xSetSystemCall(vfs, call.name, *call.original);
    }
}

void SqliteDiskSpace::setRoom(qint64 bytes)
{
    const std::lock_guard guard(s_lock);
    s_limited = true;
    s_room = std::max<qint64>(0, bytes);
}

void SqliteDiskSpace::unlimited()
{
    const std::lock_guard guard(s_lock);
    s_limited = false;
}

QString notAFullDiskFailure(const std::function<void()>& write, const QString& start)
{
    // Only a DbError is judged; any other exception goes on to the caller. The kind of error is
    // checked before its words, so the answer names the more basic mismatch.
    try {
        write();
    } catch (const DbError& e) {
        const QString told = QString::fromUtf8(e.what());
        if (!e.isDiskFull())
            return QStringLiteral("not a full disk: ") + told;
        if (!told.startsWith(start))
            return QStringLiteral("other words: ") + told;
        return {};
    }
    return QStringLiteral("no failure");
}
