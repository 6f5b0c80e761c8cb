/*
 * Turns a title and a time into a file name, gives a finished file the first free variant of that
 * name, and words the messages about the outcome. The title is cleaned before the time and
 * extension are added, and place() builds all its candidates from that one name. A failure shows
 * only as an empty path; the message functions take the system's error number from their caller.
 */
#include "print/PdfFiles.h"

#include "platform/system/DiskSpace.h"
#include "platform/system/WholeFile.h"

#include <QDir>

#include <cstring>

namespace {

// Far more than any folder holds for one title in one second.
constexpr int MaxTries = 1000;

// Forbidden characters become blanks before simplified() runs, so that the blanks they leave are
// merged and trimmed: "Report 3/4: new" becomes "Report 3 4 new". The check for an empty title
// comes last, because a title of nothing but such characters is empty only by then.
QString cleanTitle(const QString& title)
{
    QString out;
    out.reserve(title.size());
    for (const QChar c : title) {
        const bool unsafe = c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || QStringLiteral(":*?\"<>|").contains(c);
        out.append(unsafe ? QLatin1Char(' ') : c);
    }
    out = out.simplified();
    // No name that starts with a dot: neither hidden nor a way up the tree.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    out = out.trimmed();
    return out.isEmpty() ? QStringLiteral("Tendrel") : out.left(120);
}

}  // namespace

namespace PdfFiles {

QString fileName(const QString& title, const QDateTime& when)
{
    // Dots separate the time's parts because a colon is one of the characters cleanTitle()
    // replaces.
    return cleanTitle(title) + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) + QStringLiteral(".pdf");
}

QString place(WholeFile& file, const QString& folder, const QString& title, const QDateTime& when)
{
    const QDir dir(folder);
    const QString name = fileName(title, when);
    // Without ".pdf", so that the number goes before the extension: "X.pdf" is followed by "X
    // (2).pdf".
    const QString stem = name.chopped(4);
    for (int n = 1; n <= MaxTries; ++n) {
        const QString path = dir.filePath(n == 1 ? name : QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
        // The result of the attempt itself tells whether the name is taken; there is no separate
        // test beforehand. Only NameTaken leads to another name, while Failed ends the search.
        switch (file.putInPlace(path, WholeFile::Existing::Kept)) {
        case WholeFile::Placed::Yes: return path;
        case WholeFile::Placed::Failed: return {};
        case WholeFile::Placed::NameTaken: break;
        }
    }
    // All 1000 names were taken; the caller sees the same empty path as after a failure.
    return {};
}

QString savedMessage(const QString& path)
{
    return QStringLiteral("The form was saved as a PDF file:\n%1").arg(QDir::toNativeSeparators(path));
}

QString notWrittenMessage(const QString& folder, int systemError)
{
    const QString where = QDir::toNativeSeparators(folder);
    if (DiskSpace::isFullError(systemError))
        return QStringLiteral("The form could not be saved as a PDF file: the disk is full. Nothing was saved in the folder %1.\n\n"
                              "%2, then print the form again.")
            .arg(where, DiskSpace::freeSomeSpace());
    // Number 0 needs its own words, since strerror(0) describes no error.
    const QString why = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError))
                                         : QStringLiteral("the file came out incomplete");
    return QStringLiteral("The form could not be saved as a PDF file in the folder %1: %2. Nothing was saved there.").arg(where, why);
}

QString noFolderMessage(const QString& folder, int systemError)
{
    // A full disk gets the longer message with its advice on freeing space; for other errors the
    // number is not shown.
    if (DiskSpace::isFullError(systemError))
        return notWrittenMessage(folder, systemError);
    return QStringLiteral("The form could not be saved as a PDF file: the folder %1 could not be made. Nothing was saved.")
        .arg(QDir::toNativeSeparators(folder));
}

}  // namespace PdfFiles
