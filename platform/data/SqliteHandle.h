#pragma once

struct sqlite3;
class Connection;

// The SQLite handle under a connection's driver, but only when the driver is
// linked to the very SQLite library this program calls; nullptr otherwise.
sqlite3* directSqliteHandle(const Connection& connection);
