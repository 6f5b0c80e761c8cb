#include "print/PdfFiles.h"

#include "platform/system/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Far more than any folder holds for one title in one second.
constexpr int MaxTries = 1000;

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
    return cleanTitle(title) + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) + QStringLiteral(".pdf");
}

QString reserve(const QString& folder, const QString& title, const QDateTime& when)
{
    if (!PrivateFiles::makeFolder(folder))
        return {};
    const QDir dir(folder);
    const QString name = fileName(title, when);
    const QString stem = name.chopped(4);
    for (int n = 1; n <= MaxTries; ++n) {
        const QString path = dir.filePath(n == 1 ? name : QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
        // Never an existing file, also not one made in between by another print.
        if (PrivateFiles::createFile(path))
            return path;
        if (!QFileInfo::exists(path))
            return {};  // the folder takes no file at all
    }
    return {};
}

QString savedMessage(const QString& path)
{
    return QStringLiteral("The form was saved as a PDF file:\n%1").arg(QDir::toNativeSeparators(path));
}

}  // namespace PdfFiles
