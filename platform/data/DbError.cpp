#include "platform/data/DbError.h"

#include "platform/data/SqliteHandle.h"
#include "platform/system/DiskSpace.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace {

QString driverWords(const QString& context, const QSqlError& error)
{
    const QString detail = error.text().trimmed();
    return detail.isEmpty() ? context : context + QStringLiteral("\n") + detail;
}

// SQLITE_FULL by its code, or by its text where the driver kept only that (a
// failed COMMIT).
bool saysDiskFull(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return (ok && (code & 0xff) == SQLITE_FULL) || error.databaseText() == QLatin1String(sqlite3_errstr(SQLITE_FULL));
}

// An I/O error (or a file that could not be made) whose cause the system gave
// as a full disk. The handle's last error is this one only when its text is.
bool causedByFullDisk(const QSqlError& error, sqlite3* handle)
{
    if (!handle || error.databaseText() != QString::fromUtf8(sqlite3_errmsg(handle)))
        return false;
    const int code = sqlite3_extended_errcode(handle) & 0xff;
    if (code == SQLITE_FULL)
        return true;
    if ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN) && DiskSpace::isFullError(sqlite3_system_errno(handle)))
        return true;
    // A journal that could not be made: SQLite's retry to open it read-only
    // leaves that retry's error number, so the disk beside the file is asked.
    const char* file = sqlite3_db_filename(handle, "main");
    return code == SQLITE_CANTOPEN && file && *file
        && DiskSpace::isFullError(DiskSpace::newFileError(QFileInfo(QString::fromUtf8(file)).absolutePath()));
}

}  // namespace

DbError::DbError(const QString& message, bool diskFull, const QString& details)
    : std::runtime_error(
          MessageText::withControlsNamedKeepingLines(details.isEmpty() ? message : message + QStringLiteral("\n\nDetails: ") + details)
              .toStdString())
    , m_diskFull(diskFull)
    , m_details(details)
{
}

DbError DbError::fromDriver(const QString& context, const QSqlError& error, bool diskFull)
{
    if (diskFull)
        return DbError(diskFullMessage(), true, driverWords(context, error));
    return DbError(driverWords(context, error), false, QString());
}

DbError::DbError(const QString& context, const QSqlError& error)
    : DbError(fromDriver(context, error, meansDiskFull(error)))
{
}

DbError::DbError(const QString& context, const QSqlError& error, const QSqlDriver* driver)
    : DbError(fromDriver(context, error, meansDiskFull(error, driver)))
{
}

bool DbError::meansDiskFull(const QSqlError& error, const QSqlDriver* driver)
{
    return saysDiskFull(error) || (driver && causedByFullDisk(error, directSqliteHandle(driver)));
}

DbError DbError::diskFull(const QString& message, const QString& details) { return DbError(message, true, details); }

QString DbError::diskFullMessage()
{
    return QStringLiteral("The disk is full, so this change could not be saved. Nothing saved before is lost or changed, and what "
                          "you entered is still on the screen.\n\n%1, then try again.")
        .arg(DiskSpace::freeSomeSpace());
}
