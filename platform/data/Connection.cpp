#include "platform/data/Connection.h"

#include "platform/data/DbError.h"
#include "platform/data/LocalDatabase.h"
#include "platform/data/LocalSchema.h"
#include "platform/data/NewDatabaseFile.h"
#include "platform/data/NewJournalFiles.h"
#include "platform/data/Query.h"
#include "platform/data/SqliteHandle.h"
#include "platform/settings/Settings.h"
#include "platform/system/FileIdentity.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {
QString nextConnectionName(const QString& alias)
{
    static QAtomicInt counter;
    return QStringLiteral("tendrel-%1-%2").arg(alias.isEmpty() ? QStringLiteral("db") : alias).arg(counter.fetchAndAddRelaxed(1));
}

// The error in flight, a full disk told as the start's.
[[noreturn]] void rethrowAtStart(const QString& path, LocalDatabase::StartStep step)
{
    try {
        throw;
    } catch (const DbError& e) {
        if (e.isDiskFull())
            throw LocalDatabase::diskFullAtStart(path, step, e.details());
        throw;
    }
}
}

Connection::Connection(const Settings& settings, const QString& alias, const WorkAlone& workAlone)
    : m_alias(alias)
    , m_filePath(settings.databasePath(alias))
    , m_name(nextConnectionName(alias))
{
    if (m_filePath.isEmpty())
        throw DbError(QStringLiteral("No database file is set for the alias \"%1\".").arg(alias));
    const bool isLocal = alias == QLatin1String(Settings::kLocalAlias);
    if (!isLocal) {
        if (!QFileInfo::exists(m_filePath))
            throw DbError(QStringLiteral("The database \"%1\" was not found at %2.").arg(alias, QDir::toNativeSeparators(m_filePath)));
        open(Mode::ReadOnly);
        return;
    }
    LocalDatabase::checkPath(m_filePath);
    if (!QFileInfo::exists(m_filePath)) {
        // A new file has every table before it has the name; where another
        // start named one first, that one is opened, as any existing file. (A
        // file of an earlier version's interrupted creation, with none of the
        // tables, gets them from the check.) Clients' identities: owner-only.
        NewDatabaseFile::Outcome outcome {};
        try {
            outcome = NewDatabaseFile::make(m_filePath, [](const Connection& made) { LocalSchema::create(made); });
        } catch (...) {
            rethrowAtStart(m_filePath, LocalDatabase::StartStep::Create);
        }
        // A name taken by no file: a link to none, never followed to make one.
        if (outcome == NewDatabaseFile::Outcome::FoundAnother && !QFileInfo::exists(m_filePath))
            throw DbError(QStringLiteral("The database file %1 could not be created.").arg(QDir::toNativeSeparators(m_filePath)));
    }
    // What a failed opening made beside the file goes again, so that the
    // next start finds the file as it was.
    const NewJournalFiles made(m_filePath);
    const FileIdentity looked = FileIdentity::of(m_filePath);
    const auto forgetTheOpening = [&] {
        if (!m_name.isEmpty())
            closeAndForget();
        made.remove();
    };
    try {
        // An existing file is looked at before this connection opens it: nothing
        // may be written to it, not even by recovery, before it is known healthy.
        const bool checked = LocalDatabase::examineAlone(m_filePath, workAlone);
        openFile(Mode::ReadWrite);
        LocalDatabase::prepare(*this, checked ? LocalDatabase::Integrity::Known : LocalDatabase::Integrity::Check);
        useWal();
    } catch (const LocalDatabase::DamagedDatabase& damaged) {
        forgetTheOpening();
        // The damage is that very file's when the path named it all the while.
        throw LocalDatabase::DamagedDatabase(damaged.path(), damaged.finding(),
                                             FileIdentity::of(m_filePath) == looked ? looked : FileIdentity());
    } catch (...) {
        forgetTheOpening();
        rethrowAtStart(m_filePath, LocalDatabase::StartStep::Open);
    }
}

Connection::Connection(const QString& filePath, Mode mode, const QString& alias)
    : m_alias(alias)
    , m_filePath(filePath)
    , m_name(nextConnectionName(alias))
{
    open(mode);
}

Connection::~Connection()
{
    if (!m_name.isEmpty())
        closeAndForget();
}

void Connection::closeAndForget()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

void Connection::open(Mode mode)
{
    openFile(mode);
    if (mode == Mode::ReadWrite)
        useWal();
}

void Connection::openFile(Mode mode)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_filePath);
    // An exclusive connection that finds the file taken says so at once.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(mode == Mode::Exclusive ? 0 : kBusyTimeoutMs);
    if (mode == Mode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        throw DbError(QStringLiteral("The database \"%1\" could not be opened.").arg(m_alias.isEmpty() ? m_filePath : m_alias), error);
    }
    if (mode != Mode::Exclusive)
        return;
    // Set before the first read, exclusive locking keeps a WAL file's index in
    // this connection's memory: the -shm file is never opened.
    bool exclusive = false;
    {
        QSqlQuery locking(db);
        exclusive = locking.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) && locking.next()
            && locking.value(0).toString().compare(QLatin1String("exclusive"), Qt::CaseInsensitive) == 0;
    }
    if (!exclusive || !keepFilesOnClose(true)) {
        db = QSqlDatabase();
        closeAndForget();
        throw DbError(QStringLiteral("The database \"%1\" could not be opened for this program alone.").arg(m_alias.isEmpty() ? m_filePath : m_alias));
    }
}

void Connection::useWal()
{
    QSqlQuery pragma(database());
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

bool Connection::keepFilesOnClose(bool keep) const
{
    sqlite3* handle = directSqliteHandle(*this);
    int now = -1;
    return handle && sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, &now) == SQLITE_OK && (now != 0) == keep;
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_name, false); }

QStringList Connection::columnNames(const QString& table) const
{
    QStringList names;
    Query info(*this, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    info.bind(table);
    info.exec();
    while (info.next())
        names.append(info.value(0).toString());
    return names;
}
