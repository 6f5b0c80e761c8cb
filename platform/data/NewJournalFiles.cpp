#include "platform/data/NewJournalFiles.h"

#include "platform/data/ExclusiveDatabaseLock.h"

#include <QFile>
#include <QFileInfo>

namespace {
// What reading a WAL file makes beside it.
const QStringList kMadeByReading {QStringLiteral("-wal"), QStringLiteral("-shm")};
}  // namespace

NewJournalFiles::NewJournalFiles(const QString& path)
    : m_path(path)
{
    for (const QString& suffix : kMadeByReading) {
        if (!QFileInfo::exists(path + suffix))
            m_missing.append(suffix);
    }
}

void NewJournalFiles::remove(const std::function<void()>& whileLocked) const
{
    QStringList made;
    for (const QString& suffix : m_missing) {
        if (QFileInfo::exists(m_path + suffix))
            made.append(suffix);
    }
    if (made.isEmpty())
        return;
    // The lock SQLite's last connection holds to remove them: a program that
    // opens the file meanwhile waits until they are gone, and one that has it
    // open keeps them.
    const ExclusiveDatabaseLock alone(m_path);
    if (!alone.held())
        return;
    if (whileLocked)
        whileLocked();
    for (const QString& suffix : std::as_const(made)) {
        // A -wal with frames holds work committed to it (a crash's recovery,
        // say); the -shm is only an index that SQLite makes anew.
        if (suffix == QLatin1String("-wal") && QFileInfo(m_path + suffix).size() > 0)
            continue;
        QFile::remove(m_path + suffix);
    }
}
