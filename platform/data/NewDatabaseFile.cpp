#include "platform/data/NewDatabaseFile.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LocalDatabase.h"
#include "platform/data/Query.h"
#include "platform/system/DiskSpace.h"
#include "platform/system/PrivateFiles.h"
#include "platform/system/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NewDatabaseFile {
namespace {

// Names tried before a making gives up: another start's clean-up may take one.
constexpr int kTries = 8;

std::function<void(Step)>& stepHook()
{
    static std::function<void(Step)> hook;
    return hook;
}

void reached(Step step)
{
    if (stepHook())
        stepHook()(step);
}

QByteArray native(const QString& path) { return QFile::encodeName(QDir::toNativeSeparators(path)); }

// Whether the name still names the file open as fd.
bool names(const QByteArray& path, int fd)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

DbError notCreated(const QString& path, int error)
{
    const QString message = QStringLiteral("The database file %1 could not be created.").arg(QDir::toNativeSeparators(path));
    const QString cause = QString::fromLocal8Bit(std::strerror(error));
    if (DiskSpace::isFullError(error))
        return DbError::diskFull(message, cause);
    return DbError(error != 0 ? QStringLiteral("%1 (%2)").arg(message, cause) : message);
}

void removeJournals(const QString& path)
{
    for (const QString& suffix : LocalDatabase::journalSuffixes())
        QFile::remove(path + suffix);
}

// A making holds the lock of its temporary file from before anything is in
// it until the file has its name or is gone: a temporary file whose lock is
// free was left by a start that ended while making it.
void removeLeftovers(const QString& path)
{
    const QString prefix = temporaryPrefix(path);
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
            continue;
        const QString leftover = folder.filePath(name);
        const QByteArray nativeName = native(leftover);
        const int fd = ::open(nativeName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && names(nativeName, fd)) {
            removeJournals(leftover);
            ::unlink(nativeName.constData());
        }
        ::close(fd);
    }
}

// This making's own file under its temporary name, locked while it lives.
// It is removed with its journal files unless it took its name.
class Temporary {
public:
    explicit Temporary(const QString& path)
    {
        for (int tried = 0; tried < kTries && m_fd < 0; ++tried) {
            QByteArray name = native(QFileInfo(path).absoluteDir().filePath(temporaryPrefix(path))) + "XXXXXX";
            const int fd = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd < 0) {
                m_error = errno;
                return;
            }
            ::fchmod(fd, S_IRUSR | S_IWUSR);
            // Locked before anything is in it. A clean-up that took it first
            // removes it; where no file can be locked, no clean-up can either.
            const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (locked ? !names(name, fd) : errno == EWOULDBLOCK) {
                ::close(fd);
                continue;
            }
            m_fd = fd;
            m_path = QFile::decodeName(name);
        }
    }
    ~Temporary()
    {
        if (!m_named && !m_path.isEmpty()) {
            removeJournals(m_path);
            ::unlink(native(m_path).constData());
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    bool made() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    int error() const { return m_error; }

    // 0 once named, or the system's error (EEXIST when the name is taken).
    int takeName(const QString& path)
    {
        const int error = WholeFile::renameKeeping(m_path, path);
        m_named = error == 0;
        return error;
    }

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_named = false;
};

}  // namespace

QString temporaryPrefix(const QString& path) { return QFileInfo(path).fileName() + QStringLiteral(".being-created-"); }

void setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

Outcome make(const QString& path, const std::function<void(const Connection&)>& fill)
{
    if (!PrivateFiles::makeFolder(QFileInfo(path).absolutePath()))
        throw notCreated(path, errno);
    removeLeftovers(path);
    Temporary file(path);
    if (!file.made())
        throw notCreated(path, file.error());
    {
        const Connection made(file.path());
        fill(made);
        // Everything in the file itself: its -wal is not renamed with it.
        if (Query::scalar(made, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).toInt() != 0)
            throw notCreated(path, 0);
    }
    removeJournals(file.path());
    reached(Step::Whole);
    const int error = file.takeName(path);
    if (error == EEXIST)
        return Outcome::FoundAnother;
    if (error != 0)
        throw notCreated(path, error);
    reached(Step::Named);
    return Outcome::Made;
}

}  // namespace NewDatabaseFile
