#include "platform/system/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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
    for (const QString& folder : std::as_const(missing)) {
        // Made with the owner's bits only, so it is never open to others, not
        // even for a moment; set again, since the umask may have taken more.
        if (QDir().mkdir(folder, kFolder))
            QFile::setPermissions(folder, kFolder);
    }
    return QFileInfo(path).isDir();
}

bool createFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile))
        return false;
    if (file.setPermissions(kFile))
        return true;
    file.remove();
    return false;
}

bool restrict(const QString& path)
{
    return QFile::setPermissions(path, kFile);
}

}  // namespace PrivateFiles
