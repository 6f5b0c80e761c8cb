#include "platform/data/Connection.h"

#include "platform/data/DbError.h"
#include "platform/data/LocalDatabase.h"
#include "platform/data/LocalSchema.h"
#include "platform/data/Query.h"
#include "platform/settings/Settings.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
QString nextConnectionName(const QString& alias)
{
    static QAtomicInt counter;
    return QStringLiteral("tendrel-%1-%2").arg(alias.isEmpty() ? QStringLiteral("db") : alias).arg(counter.fetchAndAddRelaxed(1));
}

// The local database holds clients' identities: only its owner may read it.
void preparePrivateFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(QStringLiteral("The database file %1 could not be created.").arg(QDir::toNativeSeparators(path)));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
}

Connection::Connection(const Settings& settings, const QString& alias)
    : m_alias(alias)
    , m_filePath(settings.databasePath(alias))
    , m_name(nextConnectionName(alias))
{
    if (m_filePath.isEmpty())
        throw DbError(QStringLiteral("No database file is set for the alias \"%1\".").arg(alias));
    const bool isLocal = alias == QLatin1String(Settings::kLocalAlias);
    const bool create = isLocal && !QFileInfo::exists(m_filePath);
    if (!isLocal && !QFileInfo::exists(m_filePath))
        throw DbError(QStringLiteral("The database \"%1\" was not found at %2.").arg(alias, QDir::toNativeSeparators(m_filePath)));
    if (isLocal)
        LocalDatabase::checkPath(m_filePath);
    if (create)
        preparePrivateFile(m_filePath);
    open(isLocal ? Mode::ReadWrite : Mode::ReadOnly);
    if (!isLocal)
        return;
    try {
        // A new file gets its tables in one transaction; a file an interrupted
        // creation left without them is made anew by the check.
        if (create)
            LocalSchema::create(*this);
        else
            LocalDatabase::prepare(*this);
    } catch (...) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
        if (create)
            QFile::remove(m_filePath);
        m_name.clear();
        throw;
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
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::open(Mode mode)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_filePath);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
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
    if (mode == Mode::ReadWrite) {
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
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
