#include "isp/X12File.h"

#include <QDir>
#include <QSaveFile>

QString x12FileName(const QDateTime& now)
{
    return QStringLiteral("ISP.") + now.toString(QStringLiteral("MMddyyyymmHH")) + QStringLiteral(".txt");
}

QString write278File(const QByteArray& interchange, const QString& folder, const QDateTime& now)
{
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    const QString path = dir.absoluteFilePath(x12FileName(now));
    QSaveFile file(path);
    // The permissions go onto the new file before it takes the old one's place.
    const bool written = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(interchange) == interchange.size() && file.commit();
    if (!written)
        throw X12FileError(QStringLiteral("The file %1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString())
                               .toStdString());
    return path;
}
