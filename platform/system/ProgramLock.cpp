#include "platform/system/ProgramLock.h"

#include "platform/system/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

ProgramLock::ProgramLock(const QString& filePath)
{
    if (filePath.isEmpty())
        return;
    const QString lockPath = lockFilePath(filePath);
    if (!PrivateFiles::makeFolder(QFileInfo(lockPath).absolutePath()))
        return;
    // Close-on-exec: a program this one starts (the splash) must not keep
    // the lock after this one ended.
    m_fd = ::open(QFile::encodeName(QDir::toNativeSeparators(lockPath)).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                  S_IRUSR | S_IWUSR);
    if (m_fd < 0)
        return;
    ::fchmod(m_fd, S_IRUSR | S_IWUSR);
    // A lock of the open file itself (not of this process, as fcntl's): any
    // other opening of the lock file, in this process too, is refused it.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Held;
        return;
    }
    if (errno == EWOULDBLOCK)
        m_state = State::HeldElsewhere;
    ::close(m_fd);
    m_fd = -1;
}

ProgramLock::~ProgramLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString ProgramLock::lockFilePath(const QString& filePath)
{
    // A file reached through a link of its own is locked where it is.
    const QFileInfo file(filePath);
    const QString canonical = file.canonicalFilePath();
    return (canonical.isEmpty() ? file.absoluteFilePath() : canonical) + QStringLiteral(".tendrel-lock");
}
