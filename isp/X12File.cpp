/*
 * Writes a finished 278 interchange to disk under a name made from the time. The bytes go to a
 * WholeFile in the target folder and receive the final name only after opening, writing and
 * finishing have all succeeded. Each failure leaves as an X12FileError with a text for the user,
 * and a taken name is told apart from a full disk and from other system errors.
 */
#include "isp/X12File.h"

#include "platform/system/DiskSpace.h"
#include "platform/system/WholeFile.h"
#include "platform/ui/MessageText.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

// The exception stores bytes, so the text is kept as UTF-8 and has to be decoded as such.
X12FileError::X12FileError(const QString& message)
    : std::runtime_error(MessageText::withControlsNamed(message).toStdString())
{
}

QString x12FileName(const QDateTime& now)
{
    // In a Qt format MM is the month and mm the minutes: 5 March 2024, 14:07 gives
    // "ISP.030520240714.txt".
    return QStringLiteral("ISP.") + now.toString(QStringLiteral("MMddyyyymmHH")) + QStringLiteral(".txt");
}

QString write278File(const QByteArray& interchange, const QString& folder, const QDateTime& now)
{
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    const QString path = dir.absoluteFilePath(x12FileName(now));
    const auto alreadyThere = [&path] {
        return X12FileError(QStringLiteral("The file %1 already exists and was not replaced. Write the request again "
                                           "in a minute, when the file takes a new name.")
                                .arg(QDir::toNativeSeparators(path)));
    };
    // Spares the writing when the name is already taken; a file that appears later is caught by
    // putInPlace below.
    if (QFileInfo::exists(path))
        throw alreadyThere();
    // Written whole under a name of its own, then given its name; the move
    // never replaces a file that came in between.
    WholeFile file(dir.absolutePath(), QStringLiteral("ISP"));
    // Stops at the first step that fails, and a write of fewer bytes than given counts as a
    // failure, so a cut file is not put in place.
    const bool written = file.open() && file.write(interchange) == interchange.size() && file.finish();
    const WholeFile::Placed placed = written ? file.putInPlace(path, WholeFile::Existing::Kept) : WholeFile::Placed::Failed;
    if (placed == WholeFile::Placed::Yes)
        return path;
    if (placed == WholeFile::Placed::NameTaken)
        throw alreadyThere();
    if (file.diskFull())
        throw X12FileError(QStringLiteral("The file %1 could not be written: the disk is full. Nothing was written. %2, "
                                          "then write the request again.")
                               .arg(QDir::toNativeSeparators(path), DiskSpace::freeSomeSpace()));
    throw X12FileError(QStringLiteral("The file %1 could not be written: %2")
                           .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(file.systemError()))));
}
