#pragma once

struct sqlite3;
class Connection;
class QSqlDriver;

// Whether the QtSql driver runs the very SQLite library this program calls:
// one library, so one set of the locks SQLite keeps for the process.
bool driverUsesOurSqlite();

// The SQLite handle under a connection's driver, but only when the driver is
// linked to the very SQLite library this program calls; nullptr otherwise.
sqlite3* directSqliteHandle(const Connection& connection);
sqlite3* directSqliteHandle(const QSqlDriver* driver);
