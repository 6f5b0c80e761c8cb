#include "platform/data/LocalDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/DatabaseDamage.h"
#include "platform/data/DbError.h"
#include "platform/data/ExclusiveDatabaseLock.h"
#include "platform/data/LocalSchema.h"
#include "platform/system/DiskSpace.h"
#include "platform/system/FileCopy.h"
#include "platform/system/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <stdlib.h>

#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace LocalDatabase {

const QStringList& journalSuffixes()
{
    static const QStringList suffixes {QStringLiteral("-wal"), QStringLiteral("-journal"), QStringLiteral("-shm")};
    return suffixes;
}

namespace {

// The checks at opening wait this long for another program's lock: a file
// held for longer is reported at once, not after the waits of later work.
constexpr int kCheckWaitMs = 200;

// SQLite's primary result codes; QSqlError::nativeErrorCode() may give an extended one.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;

const QStringList& kJournalSuffixes = journalSuffixes();

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// "a", "a and b", "a, b and c".
QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

DbError problem(const QString& path, const QString& what, const QString& todo)
{
    return DbError(QStringLiteral("The local database %1 %2.\n\n%3").arg(shown(path), what, todo));
}

// Another program holds the file: it is healthy and only has to be let go.
DbError inUse(const QString& path)
{
    return problem(path, QStringLiteral("is in use: another program holds it locked"),
                   QStringLiteral("Close the other program (or another Tendrel that has the same file open), then try again. "
                                  "Nothing in the file was changed."));
}

DbError cannotBeWritten(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (file.exists() && !file.isWritable())
        return problem(path, QStringLiteral("cannot be written: the file is read-only for your user"),
                       QStringLiteral("Allow your user to write the file (or ask whoever looks after this computer), then start "
                                      "Tendrel again. Nothing in the file was changed."));
    if (!QFileInfo(folder).isWritable())
        return problem(path, QStringLiteral("is in a folder that cannot be written: %1").arg(shown(folder)),
                       QStringLiteral("Tendrel keeps its journal files beside the database. Allow your user to write the folder "
                                      "%1, then start Tendrel again. Nothing in the file was changed.")
                           .arg(shown(folder)));
    QStringList readOnly;
    for (const QString& suffix : kJournalSuffixes) {
        const QFileInfo journal(path + suffix);
        if (journal.exists() && !journal.isWritable())
            readOnly.append(shown(journal.filePath()));
    }
    if (!readOnly.isEmpty())
        return problem(path,
                       QStringLiteral("cannot be written: its journal %1 %2 %3 read-only for your user")
                           .arg(readOnly.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"), listed(readOnly),
                                readOnly.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")),
                       QStringLiteral("Allow your user to write %1 as well as the database file, then start Tendrel again. "
                                      "Nothing in the file was changed.")
                           .arg(listed(readOnly)));
    return problem(path, QStringLiteral("cannot be written (it was opened read-only: the disk or share that holds it may be read-only)"),
                   QStringLiteral("Make the file writable for your user, then start Tendrel again. Nothing in the file was changed."));
}

// Says what a failed statement means for the file.
[[noreturn]] void fail(const QString& path, const QSqlError& error, bool diskFull)
{
    const QString damage = DatabaseDamage::finding(error);
    if (!damage.isEmpty())
        throw DamagedDatabase(path, damage);
    // Told by the start, which knows whether the file was being made or opened.
    if (diskFull)
        throw DbError::diskFull(DbError::diskFullMessage(), QStringLiteral("The local database could not be checked.\n") + error.text());
    switch (primaryCode(error)) {
    case kReadOnly: throw cannotBeWritten(path);
    case kBusy:
    case kLocked: throw inUse(path);
    default: break;
    }
    throw problem(path, QStringLiteral("could not be read (%1)").arg(error.text().trimmed()),
                  QStringLiteral("Check that your user may read and write the file and its folder, then start Tendrel again."));
}

QSqlQuery run(const Connection& connection, const QString& sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        fail(connection.filePath(), query.lastError(), DbError::meansDiskFull(query.lastError(), query.driver()));
    return query;
}

// Messages name `path`: a copy is checked under its original's name.
void checkIntact(const Connection& connection, const QString& path)
{
    QSqlQuery check(connection.database());
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")))
        fail(path, check.lastError(), DbError::meansDiskFull(check.lastError(), check.driver()));
    const QString verdict = check.next() ? check.value(0).toString() : QString();
    if (verdict != QLatin1String("ok"))
        throw DamagedDatabase(path, QStringLiteral("is damaged (%1)").arg(verdict));
}

void checkWritable(const Connection& connection)
{
    const QFileInfo file(connection.filePath());
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
        throw cannotBeWritten(connection.filePath());
    // A file SQLite could only open read-only still takes the write lock; a
    // write that is rolled back shows it. It waits out a short lock of
    // another program and fails on a long one.
    QSqlQuery version = run(connection, QStringLiteral("PRAGMA user_version"));
    const qint64 userVersion = version.next() ? version.value(0).toLongLong() : 0;
    version.finish();
    run(connection, QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery write(connection.database());
    const bool written = write.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
    const QSqlError error = write.lastError();
    if (!written) {
        // Known before the rollback, which clears what the driver knows of the cause.
        const bool diskFull = DbError::meansDiskFull(error, write.driver());
        // A full disk may have ended the transaction already.
        QSqlQuery(connection.database()).exec(QStringLiteral("ROLLBACK"));
        fail(connection.filePath(), error, diskFull);
    }
    run(connection, QStringLiteral("ROLLBACK"));
}

void setBusyTimeout(const Connection& connection, int ms)
{
    QSqlQuery pragma(connection.database());
    pragma.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
}

// The brief waits of the checks, and the usual ones again after them.
class BriefWaits {
public:
    explicit BriefWaits(const Connection& connection)
        : m_connection(connection)
    {
        setBusyTimeout(m_connection, kCheckWaitMs);
    }
    ~BriefWaits() { setBusyTimeout(m_connection, Connection::kBusyTimeoutMs); }
    BriefWaits(const BriefWaits&) = delete;
    BriefWaits& operator=(const BriefWaits&) = delete;

private:
    const Connection& m_connection;
};

void prepareTables(const Connection& connection)
{
    QSqlQuery listed = run(connection, QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')"));
    QHash<QString, QString> present;  // upper-case name -> type
    while (listed.next())
        present.insert(listed.value(0).toString().toUpper(), listed.value(1).toString());
    listed.finish();

    QStringList missing;
    for (const QString& table : LocalSchema::tableNames()) {
        const auto found = present.constFind(table.toUpper());
        if (found == present.cend()) {
            missing.append(table);
            continue;
        }
        const QStringList columns = found.value() == QLatin1String("table") ? connection.columnNames(table) : QStringList();
        QStringList lacking;
        for (const QString& required : LocalSchema::requiredColumns(table)) {
            if (!columns.contains(required, Qt::CaseInsensitive))
                lacking.append(required);
        }
        if (!lacking.isEmpty())
            throw problem(connection.filePath(),
                          QStringLiteral("has a %1 named %2 that is not Tendrel's (it lacks %3)")
                              .arg(found.value(), table, lacking.join(QStringLiteral(", "))),
                          QStringLiteral("Set databases/mlocDB in tendrel.ini to Tendrel's own database file, or restore this "
                                         "file from a backup."));
    }
    if (!missing.isEmpty())
        LocalSchema::createTables(connection, missing);
}

// A damaged file that another program may have open cannot be set aside now.
DbError damagedAndShared(const DamagedDatabase& damaged)
{
    return problem(damaged.path(), damaged.finding(),
                   QStringLiteral("Another program has the file open (another Tendrel, perhaps), so it cannot be set aside now. "
                                  "Close that program, then start Tendrel again: it then offers to set the file aside, kept under "
                                  "a name with the date, and to begin with an empty database. Or restore the file from a backup."));
}

// The words of a check whose copies could not be made: the cause only where it is known.
DbError notCopied(const QString& path, const QString& folder, const FileCopy::Result& copied)
{
    if (copied.changed)
        return problem(path,
                       QStringLiteral("could not be checked: it or its journal changed while a copy of them was being made, so "
                                      "another program was working on the file"),
                       QStringLiteral("Start Tendrel again once that program is done with it. Nothing in the file was changed."));
    const QString where = QStringLiteral("a copy of it and its journal could not be made in %1").arg(shown(folder));
    if (DiskSpace::isFullError(copied.error))
        return problem(path, QStringLiteral("could not be checked: %1, whose disk is full").arg(where),
                       QStringLiteral("Make room on that disk, then start Tendrel again. Nothing in the file was changed."));
    return problem(path, QStringLiteral("could not be checked: %1 (%2)").arg(where, QString::fromLocal8Bit(std::strerror(copied.error))),
                   QStringLiteral("Start Tendrel again; if this is told again, show this message to whoever looks after this "
                                  "computer. Nothing in the file was changed."));
}

// A copy of the file, with those of its journals that exist, checked in a
// folder of its own: reading plays a journal back into the file and makes
// files beside it, and the original is neither written nor given files.
// `held` is a descriptor of the file opened already, read through so that
// none is closed while a lock on the file is held (closing any drops them
// all); -1 reads it by name.
void checkCopy(const QString& path, int held, const QStringList& journals)
{
    // A temporary folder that is not there has no path: it is named as set.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        throw notCopied(path, qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")), FileCopy::Result {ENOENT, false});
    // Made for its owner alone: the copies hold what the file holds.
    QByteArray scratchName = QFile::encodeName(QDir::toNativeSeparators(QDir(temporary).filePath(QStringLiteral("tendrel-check-XXXXXX"))));
    if (!::mkdtemp(scratchName.data()))
        throw notCopied(path, temporary, FileCopy::Result {errno, false});
    const QString scratch = QFile::decodeName(scratchName);
    const auto removeScratch = qScopeGuard([&scratch] { QDir(scratch).removeRecursively(); });
    const QString copy = QDir(scratch).filePath(QStringLiteral("check.sqlite"));
    const FileCopy::Result file = held >= 0 ? FileCopy::fromOpen(held, path, copy) : FileCopy::make(path, copy);
    if (file.error != 0 || file.changed)
        throw notCopied(path, temporary, file);
    for (const QString& suffix : journals) {
        if (!QFileInfo::exists(path + suffix))
            continue;
        const FileCopy::Result journal = FileCopy::make(path + suffix, copy + suffix);
        if (journal.error != 0 || journal.changed)
            throw notCopied(path, temporary, journal);
    }
    const Connection checked(copy, Connection::Mode::Exclusive);
    checkIntact(checked, path);
}

// The first read plays a rollback journal that a crash left back into the
// file. A copy of both is checked first, so a damaged file is not written.
void checkCopyWithJournal(const QString& path)
{
    if (QFileInfo(path + QStringLiteral("-journal")).size() == 0)
        return;
    checkCopy(path, -1, {QStringLiteral("-journal")});
}

// Judged as a start reads it, with its journals, on a copy read from `file`:
// neither the file nor its journals are touched, and reading makes no file
// beside them.
bool stillDamaged(const QString& path, QFile& file)
{
    if (!file.isOpen())
        throw problem(path, QStringLiteral("could not be checked again: it could not be read (%1)").arg(file.errorString()),
                      QStringLiteral("Start Tendrel again; if this is told again, show this message to whoever looks after this "
                                     "computer. Nothing in the file was changed."));
    try {
        checkCopy(path, file.handle(), {QStringLiteral("-wal"), QStringLiteral("-journal")});
    } catch (const DamagedDatabase&) {
        return true;
    }
    return false;
}

// A second name for a file, in the same folder: the file has both until one
// is taken away. Never over another file.
bool secondName(const QString& path, const QString& name)
{
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0;
}

// Names given and taken away in a folder are on the disk, in their order,
// before what follows: a power cut keeps no later one without the earlier.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Which of a database's files a name beside `ext` is: its journal's suffix,
// empty for the file itself, null for a name that is none of them.
QString kindOf(const QString& name, const QString& ext)
{
    for (const QString& suffix : kJournalSuffixes) {
        if (name.endsWith(ext + suffix))
            return suffix;
    }
    return name.endsWith(ext) ? QStringLiteral("") : QString();
}

bool taken(const QString& path)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return true;
    for (const QString& suffix : kJournalSuffixes) {
        if (QFileInfo::exists(path + suffix))
            return true;
    }
    return false;
}

}  // namespace

DamagedDatabase::DamagedDatabase(const QString& path, const QString& what, const FileIdentity& file)
    : DbError(QStringLiteral("The local database %1 %2.\n\nRestore it from a backup, or start Tendrel again: it offers to set "
                             "the file aside, kept under a name with the date, and to begin with an empty database.")
                  .arg(shown(path), what))
    , m_path(path)
    , m_finding(what)
    , m_file(file)
{
}

void checkPath(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw problem(path, QStringLiteral("is a folder, not a database file"),
                      QStringLiteral("Set databases/mlocDB in tendrel.ini to a file, or move the folder away."));
    if (!file.exists())
        return;
    // SQLite opens a file it may not write read-only, and still makes a -wal
    // and -shm beside it, read-only like the file: they would keep the file
    // from being written once it is made writable.
    bool writable = file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
    for (const QString& suffix : kJournalSuffixes) {
        const QFileInfo journal(path + suffix);
        writable = writable && (!journal.exists() || journal.isWritable());
    }
    if (!writable)
        throw cannotBeWritten(path);
}

bool examineAlone(const QString& path, const Connection::WorkAlone& work)
{
    checkCopyWithJournal(path);
    std::unique_ptr<Connection> alone;
    try {
        alone = std::make_unique<Connection>(path, Connection::Mode::Exclusive);
    } catch (const DbError&) {
        return false;
    }
    // The first read takes a WAL file whole, an exclusive transaction any
    // other; either finds it open elsewhere. Neither writes.
    for (const QString& step : {QStringLiteral("PRAGMA schema_version"), QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("COMMIT")}) {
        QSqlQuery taking(alone->database());
        if (taking.exec(step))
            continue;
        if (!DatabaseDamage::finding(taking.lastError()).isEmpty())
            fail(path, taking.lastError(), false);
        return false;
    }
    checkIntact(*alone, path);
    checkWritable(*alone);
    prepareTables(*alone);
    if (work)
        work(*alone);
    return true;
}

void prepare(const Connection& connection, Integrity integrity)
{
    const BriefWaits waits(connection);
    if (integrity == Integrity::Check) {
        // Closing writes nothing back into the file until it is known healthy.
        connection.keepFilesOnClose(true);
        try {
            checkIntact(connection, connection.filePath());
        } catch (const DamagedDatabase& damaged) {
            throw damagedAndShared(damaged);
        }
    }
    checkWritable(connection);
    prepareTables(connection);
    if (integrity == Integrity::Check)
        connection.keepFilesOnClose(false);
}

DbError diskFullAtStart(const QString& path, StartStep step, const QString& details)
{
    QString what;
    switch (step) {
    case StartStep::Create: what = QStringLiteral("could not be created: the disk that holds its folder is full. Nothing was saved."); break;
    case StartStep::Open: what = QStringLiteral("could not be opened: the disk that holds it is full. Nothing in the file was changed."); break;
    case StartStep::Prepare:
        what = QStringLiteral("could not be made ready for this version of Tendrel: the disk that holds it is full. Nothing saved in it "
                              "is lost.");
        break;
    }
    return DbError::diskFull(QStringLiteral("The local database %1 %2\n\n%3, then start Tendrel again.")
                                 .arg(shown(path), what, DiskSpace::freeSomeSpace()),
                             details);
}

QString setAsideName(const QString& path, const QDate& day)
{
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    const QString suffix = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    const QString stem = file.completeBaseName() + QStringLiteral("-damaged-") + day.toString(QStringLiteral("yyyy-MM-dd"));
    for (int n = 1;; ++n) {
        const QString name = folder.filePath(stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + suffix);
        if (!taken(name))
            return name;
    }
}

SetAside setAside(const DamagedDatabase& damaged, const QDate& day, const std::function<void()>& beforeEachStep)
{
    const QString path = damaged.path();
    // Another start that was asked too may have set the file aside and begun
    // a new database in its place, in use now.
    if (FileIdentity::of(path) != damaged.file())
        return {};
    // Closing any descriptor of the file drops every lock this process has
    // on it: the one the file is read through is closed after the lock goes.
    QFile file(path);
    const ExclusiveDatabaseLock alone(path);
    // Still there once the lock was asked for: the lock is on that file.
    if (FileIdentity::of(path) != damaged.file())
        return {};
    if (!alone.held())
        throw damagedAndShared(damaged);
    // A copy from a backup may have been written over it, in place, since the nurse was asked.
    file.open(QIODevice::ReadOnly);
    if (!stillDamaged(path, file))
        return {SetAside::Outcome::Readable, {}};
    const QString target = setAsideName(path, day);
    const QString folder = QFileInfo(path).absolutePath();
    const auto refused = [&] {
        return DbError(QStringLiteral("The damaged local database %1 could not be renamed to %2. It keeps its name; nothing was "
                                      "deleted.\n\nMove it away yourself (or ask whoever looks after this computer), then start "
                                      "Tendrel again.")
                           .arg(shown(path), shown(target)));
    };
    const auto step = [&] {
        if (beforeEachStep)
            beforeEachStep();
    };
    // The journals get their new names before the file, and the file loses
    // its old one before them: until it does, everything is at the old name;
    // from then on, everything is at the new one.
    QStringList named;  // suffixes, the file's own (empty) last
    const auto putBack = [&] {
        for (const QString& suffix : std::as_const(named)) {
            if (!QFileInfo::exists(path + suffix))
                secondName(target + suffix, path + suffix);
            if (FileIdentity::of(target + suffix) == FileIdentity::of(path + suffix))
                QFile::remove(target + suffix);
        }
    };
    for (const QString& suffix : kJournalSuffixes + QStringList {QStringLiteral("")}) {
        if (!QFileInfo::exists(path + suffix))
            continue;
        step();
        if (!secondName(path + suffix, target + suffix)) {
            putBack();
            throw refused();
        }
        named.append(suffix);
        // Kept for examination, the set-aside file is for its owner alone like the database.
        PrivateFiles::restrict(target + suffix);
    }
    syncFolder(folder);
    for (auto suffix = named.crbegin(); suffix != named.crend(); ++suffix) {
        step();
        // A start that found the file gone may have taken a journal's old name away already.
        if (!QFile::remove(path + *suffix) && QFileInfo::exists(path + *suffix)) {
            putBack();
            throw refused();
        }
    }
    syncFolder(folder);
    return {SetAside::Outcome::SetAside, target};
}

void rejoinSetAside(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    const QString ext = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    // A set-aside name and the database's own name of the same kind that are one file.
    QList<std::pair<QString, QString>> twice;
    const QStringList names = folder.entryList({file.completeBaseName() + QStringLiteral("-damaged-*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString kind = kindOf(name, ext);
        if (kind.isNull())
            continue;
        const QString aside = folder.filePath(name);
        if (FileIdentity::of(aside) == FileIdentity::of(path + kind))
            twice.append({aside, path + kind});
    }
    if (twice.isEmpty())
        return;
    const auto stillOneFile = [](const std::pair<QString, QString>& names) {
        return FileIdentity::of(names.first) == FileIdentity::of(names.second);
    };
    if (QFileInfo::exists(path)) {
        // Stopped while the file had its name: it is whole there, and is asked
        // about again. A start that sets it aside now holds the lock.
        const ExclusiveDatabaseLock alone(path);
        if (!alone.held())
            return;
        for (const auto& names : std::as_const(twice)) {
            if (stillOneFile(names))
                QFile::remove(names.first);
        }
    } else {
        // Stopped once it had lost it: its journals are whole at the new name.
        for (const auto& names : std::as_const(twice)) {
            if (stillOneFile(names))
                QFile::remove(names.second);
        }
    }
    syncFolder(folder.absolutePath());
}

}  // namespace LocalDatabase
