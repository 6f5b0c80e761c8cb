/*
 * Gathers writes in memory, passes them to a temporary file, and renames that file once it is
 * complete on the disk. The order is open(), writes through QIODevice, finish(), then
 * putInPlace(); finish() needs the open descriptor and putInPlace() needs m_finished. The first
 * error stays in m_error and makes later writes and finish() fail. Until m_placed is set, the
 * destructor removes the temporary file.
 */
#include "platform/system/WholeFile.h"

#include "platform/system/DiskSpace.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Written in pieces of this size: the PDF engine writes many small ones.
constexpr qsizetype kBufferSize = 64 * 1024;

QByteArray nativePath(const QString& path) { return QFile::encodeName(QDir::toNativeSeparators(path)); }

}  // namespace

// A file system that cannot say so in one step is asked with a hard link.
int WholeFile::renameKeeping(const QString& fromPath, const QString& toPath)
{
    const QByteArray from = nativePath(fromPath);
    const QByteArray to = nativePath(toPath);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // link() also refuses a name that is taken, with EEXIST. For a moment the file has both names,
    // until the old one is unlinked.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

WholeFile::WholeFile(const QString& folder, const QString& stem)
    : m_folder(folder)
    , m_stem(stem)
{
}

WholeFile::~WholeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    removePart();
}

bool WholeFile::open()
{
    // One object makes one file: the part path stays set after finish(), so a second open() is
    // refused.
    if (m_fd >= 0 || !m_partPath.isEmpty())
        return false;
    static const QByteArray suffix = ".part";
    // mkostemps replaces the X's in this array, so afterwards it holds the real path; the suffix
    // length tells it where they end.
    QByteArray name = nativePath(QDir(m_folder).filePath(m_stem)) + ".XXXXXX" + suffix;
    // Made new, never an existing file, and readable by its owner only.
    m_fd = ::mkostemps(name.data(), int(suffix.size()), O_CLOEXEC);
    if (m_fd < 0) {
        fail(errno);
        return false;
    }
    ::fchmod(m_fd, S_IRUSR | S_IWUSR);
    m_partPath = QFile::decodeName(name);
    m_buffer.reserve(kBufferSize);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeFile::readData(char*, qint64) { return -1; }

qint64 WholeFile::writeData(const char* data, qint64 size)
{
    if (m_error != 0 || m_fd < 0)
        return -1;
    m_buffer.append(data, size);
    // Success here means the bytes were accepted, not written: less than 64 KiB may wait in the
    // buffer, and an error in writing them shows only at a later flush.
    if (m_buffer.size() >= kBufferSize && !flushBuffer())
        return -1;
    return size;
}

bool WholeFile::flushBuffer()
{
    const char* at = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t done = ::write(m_fd, at, size_t(left));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return false;
        }
        at += done;
        left -= done;
        m_written += done;
    }
    m_buffer.clear();
    return true;
}

bool WholeFile::finish()
{
    if (m_fd < 0 || m_finished)
        return false;
    bool whole = m_error == 0 && flushBuffer();
    // A file system may take the bytes and find no room for them only now.
    if (whole && ::fsync(m_fd) != 0) {
        fail(errno);
        whole = false;
    }
    struct stat status {};
    if (whole && (::fstat(m_fd, &status) != 0 || status.st_size != m_written)) {
        fail(errno);
        whole = false;
    }
    // Closed after a failure too, so the descriptor is not leaked; an error from close counts only
    // when all went well before.
    if (::close(m_fd) != 0 && whole) {
        fail(errno);
        whole = false;
    }
    m_fd = -1;
    QIODevice::close();
    m_finished = whole;
    return whole;
}

WholeFile::Placed WholeFile::putInPlace(const QString& path, Existing existing)
{
    if (!m_finished || m_placed)
        return Placed::Failed;
    int error = 0;
    if (existing == Existing::Kept) {
        error = renameKeeping(m_partPath, path);
    } else {
        const QByteArray from = nativePath(m_partPath);
        const QByteArray to = nativePath(path);
        // The file it replaces keeps its mode.
        struct stat status {};
        if (::stat(to.constData(), &status) == 0)
            ::chmod(from.constData(), status.st_mode & 07777);
        if (::rename(from.constData(), to.constData()) != 0)
            error = errno;
    }
    // A taken name is not recorded as a failure, so m_error stays 0 and the caller can try another
    // path.
    if (error == EEXIST)
        return Placed::NameTaken;
    if (error != 0) {
        fail(error);
        return Placed::Failed;
    }
    m_placed = true;
    return Placed::Yes;
}

bool WholeFile::diskFull() const { return DiskSpace::isFullError(m_error); }

void WholeFile::fail(int error)
{
    // The first cause is kept, since later errors may only follow from it. A 0 is stored as EIO,
    // because 0 in m_error means no failure.
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

void WholeFile::removePart()
{
    if (!m_placed && !m_partPath.isEmpty())
        ::unlink(nativePath(m_partPath).constData());
}
