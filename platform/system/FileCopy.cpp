/*
 * Copies a file in pieces of 64 KiB and reports both the first system error and whether the
 * original changed meanwhile. make() opens the original and hands the descriptor to fromOpen(),
 * which creates the target, copies, syncs, and then compares the original's state before the copy
 * with that of the descriptor and of the name afterwards.
 */
#include "platform/system/FileCopy.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileCopy {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(QDir::toNativeSeparators(path)); }

// Device and inode show a file that was replaced, size and modification time one that was
// rewritten. A mere change of mode does not count.
bool sameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
        && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Writes all of `size` bytes; the system's error number, or 0.
int writeAll(int fd, const char* data, ssize_t size)
{
    // A write may take fewer bytes than asked, so the next one goes on from where it stopped.
    for (ssize_t done = 0; done < size;) {
        const ssize_t written = ::write(fd, data + done, size_t(size - done));
        if (written >= 0)
            done += written;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

}  // namespace

Result fromOpen(int in, const QString& from, const QString& to)
{
    const QByteArray source = native(from);
    Result result;
    struct stat before {};
    ::fstat(in, &before);
    const int out = ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (out < 0) {
        result.error = errno;
        return result;
    }
    char buffer[64 * 1024];
    for (off_t offset = 0;;) {
        // An explicit offset makes the copy start at byte 0 wherever the caller's descriptor
        // stands, and leaves that position alone.
        const ssize_t read = ::pread(in, buffer, sizeof buffer, offset);
        if (read == 0)
            break;
        if (read < 0 && errno == EINTR)
            continue;
        result.error = read < 0 ? errno : writeAll(out, buffer, read);
        if (result.error != 0)
            break;
        offset += read;
    }
    // A file system may find no room only as the bytes go to the disk.
    if (result.error == 0 && ::fsync(out) != 0)
        result.error = errno;
    if (::close(out) != 0 && result.error == 0)
        result.error = errno;
    // Read whole, the original is still the file at its name, as it was.
    struct stat after {};
    struct stat named {};
    result.changed = ::fstat(in, &after) != 0 || ::stat(source.constData(), &named) != 0 || !sameState(before, after)
        || !sameState(before, named);
    return result;
}

Result make(const QString& from, const QString& to)
{
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        Result result;
        result.error = errno;
        result.changed = errno == ENOENT;
        return result;
    }
    const Result result = fromOpen(in, from, to);
    ::close(in);
    return result;
}

}  // namespace FileCopy
