/*
 * Defines fsync for the whole program and, while a FileSyncs lives, notes the file behind each
 * descriptor in the shared Watch before making the real system call. A sync in the failing folder
 * returns the chosen error instead, and is neither noted nor passed on. The Watch's lock covers
 * the list and the failure settings, as syncs may come from several threads.
 */
#include "FileSyncs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <climits>
#include <mutex>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Watch {
    std::mutex lock;
    QList<FileSyncs::Sync> syncs;
    QString failingFolder;
    int failure = 0;
};

Watch* g_watch = nullptr;

QString pathOf(int fd)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    // readlink writes no closing zero, so the name is cut by the returned size.
    const ssize_t size = ::readlink(link.constData(), target, sizeof target);
    return size > 0 ? QFile::decodeName(QByteArray(target, size)) : QString();
}

}  // namespace

// Every fsync of the program (its own, Qt's and SQLite's) comes here while a
// FileSyncs lives, and goes to the system otherwise.
extern "C" int fsync(int fd)
{
    if (Watch* watch = g_watch) {
        struct stat status {};
        // fstat and readlink may set errno; the caller should see just what the sync itself sets.
        const int saved = errno;
        FileSyncs::Sync sync;
        if (::fstat(fd, &status) == 0) {
            sync.device = status.st_dev;
            sync.inode = status.st_ino;
            sync.size = status.st_size;
        }
        sync.path = pathOf(fd);
        errno = saved;
        const std::lock_guard<std::mutex> held(watch->lock);
        if (watch->failure != 0 && QFileInfo(sync.path).absolutePath() == watch->failingFolder) {
            errno = watch->failure;
            return -1;
        }
        watch->syncs.append(sync);
    }
    // The raw system call, since calling fsync here would come straight back to this function.
    return int(::syscall(SYS_fsync, fd));
}

FileSyncs::FileSyncs()
{
    QVERIFY2(!g_watch, "one FileSyncs at a time");
    g_watch = new Watch;
}

FileSyncs::~FileSyncs()
{
    Watch* watch = g_watch;
    g_watch = nullptr;
    delete watch;
}

QList<FileSyncs::Sync> FileSyncs::syncs() const
{
    const std::lock_guard<std::mutex> held(g_watch->lock);
    return g_watch->syncs;
}

void FileSyncs::failIn(const QString& folder, int systemError)
{
    const std::lock_guard<std::mutex> held(g_watch->lock);
    // Canonical, because /proc gives names with links resolved and fsync compares the text. With
    // /a/b failing, /a/b/c fails, while /a/b/c/d goes through.
    g_watch->failingFolder = QFileInfo(folder).canonicalFilePath();
    g_watch->failure = systemError;
}

bool FileSyncs::syncedWholeBeforeNamed(const QString& path) const
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    const QString name = QFileInfo(path).canonicalFilePath();
    for (const Sync& sync : syncs()) {
        // Device and inode stay the same through a rename: a file synced as x.tmp at 300 bytes and
        // then renamed x matches, but not once it has grown to 310.
        if (sync.device == status.st_dev && sync.inode == status.st_ino && sync.size == status.st_size && sync.path != name)
            return true;
    }
    return false;
}
