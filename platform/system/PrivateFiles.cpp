#include "platform/system/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <sys/stat.h>

namespace PrivateFiles {

bool makeFolder(const QString& path)
{
    QStringList missing;
    for (QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            return false;
        folder = above;
    }
    int failure = 0;
    for (const QString& folder : std::as_const(missing)) {
        // Made with the owner's bits only, so it is never open to others, not
        // even for a moment; set again, since the umask may have taken more.
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) == 0)
            QFile::setPermissions(folder, kFolder);
        else if (failure == 0)
            failure = errno;
    }
    if (QFileInfo(path).isDir())
        return true;
    // Why the first folder could not be made, not what looking for it found.
    errno = failure;
    return false;
}

bool restrict(const QString& path)
{
    return QFile::setPermissions(path, kFile);
}

}  // namespace PrivateFiles
