/*
 * Mounts a tmpfs of fixed size on a temporary folder and drives it to one of two limits, bytes or
 * inodes, by making real files until the kernel answers ENOSPC. The filling methods need a mounted
 * disk and leave their files under fixed names in its root, where free() finds them again, so the
 * object itself remembers only whether it is mounted. A failed QVERIFY or QCOMPARE leaves just the
 * method it stands in, the constructor included, so a caller may still hold a disk that was never
 * mounted.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kFilling = QStringLiteral(".filling");
const QString kEntries = QStringLiteral(".entries");
constexpr qint64 kPage = 4096;

}  // namespace

SmallDisk::SmallDisk(qint64 bytes, int fileEntries)
{
    QVERIFY2(qEnvironmentVariableIsSet("TENDREL_OWN_MOUNTS"),
             "a small disk is mounted only in a mount namespace of the test's own: run it under tests/support/in-own-mounts");
    QVERIFY(m_mountPoint.isValid());
    QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (fileEntries > 0)
        options += ",nr_inodes=" + QByteArray::number(fileEntries);
    QVERIFY2(::mount("tendrel-small-disk", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                     options.constData())
                 == 0,
             qPrintable(QStringLiteral("the small disk could not be mounted: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // This runs before m_mountPoint is destroyed, so the folder is unmounted by the time
    // QTemporaryDir removes it. MNT_DETACH lets the unmount go through even while a file is still
    // open.
    if (m_mounted)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 room)
{
    QVERIFY(m_mounted);
    const QByteArray name = QFile::encodeName(filePath(kFilling));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const QByteArray page(kPage, 'f');
    while (::write(fd, page.constData(), size_t(page.size())) > 0) {
    }
    // Kept at once, because the calls that follow may overwrite errno.
    const int full = errno;
    // A room of 5000 gives back 8192 bytes, two whole pages; a filling smaller than that is cut to
    // nothing.
    off_t size = ::lseek(fd, 0, SEEK_END);
    // Pages given back make the room.
    const qint64 giveBack = (room + kPage - 1) / kPage * kPage;
    const bool shrunk = giveBack == 0 || ::ftruncate(fd, std::max<off_t>(0, size - giveBack)) == 0;
    ::close(fd);
    // The checks wait until the file is closed: a failing one returns at once and would leave the
    // descriptor open.
    QCOMPARE(full, ENOSPC);
    QVERIFY(shrunk);
    QVERIFY2(available() <= giveBack, qPrintable(QString::number(available())));
}

void SmallDisk::useUpFileEntries(int left)
{
    QVERIFY(m_mounted);
    const QDir entries(filePath(kEntries));
    // The folder takes an entry too. It must not exist yet, so a second call needs free() first.
    QVERIFY(QDir().mkdir(entries.path()));
    int made = 0;
    for (;; ++made) {
        const QByteArray name = QFile::encodeName(entries.filePath(QString::number(made)));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            break;
        ::close(fd);
    }
    QCOMPARE(errno, ENOSPC);
    // The files are numbered from 0, so `made` is one past the last: with 60 made and 2 to leave,
    // 59 and 58 go.
    for (int given = 0; given < left && made > 0; ++given)
        QVERIFY(QFile::remove(entries.filePath(QString::number(--made))));
    QCOMPARE(availableFileEntries(), qint64(left));
    QVERIFY2(available() > 0, "no room was left: the disk is full of bytes, not of file entries");
}

void SmallDisk::free()
{
    QVERIFY(m_mounted);
    const bool filled = QFile::exists(filePath(kFilling));
    const bool entries = QFileInfo::exists(filePath(kEntries));
    QVERIFY2(filled || entries, "the small disk was not filled");
    if (filled)
        QVERIFY(QFile::remove(filePath(kFilling)));
    if (entries)
        QVERIFY(QDir(filePath(kEntries)).removeRecursively());
}

qint64 SmallDisk::available() const
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(path()).constData(), &disk) != 0)
        return -1;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

qint64 SmallDisk::availableFileEntries() const
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(path()).constData(), &disk) != 0)
        return -1;
    return qint64(disk.f_favail);
}
