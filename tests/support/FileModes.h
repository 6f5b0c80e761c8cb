#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The umask for one scope, so that a test makes its files as a user with
// that umask would, whatever the runner's; the runner's comes back after.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask)
        : m_before(::umask(mask))
    {
    }
    ~UmaskScope() { ::umask(m_before); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_before;
};

// A file's or folder's permission bits as chmod shows them ("0600"); "none" when it is not there.
inline QString modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("none");
    return QStringLiteral("%1").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
}
