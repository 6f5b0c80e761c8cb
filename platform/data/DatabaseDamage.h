#pragma once

#include <QString>

class Connection;
class QSqlError;

// What SQLite's answers say about a database file itself, in the words every
// message about a database file uses: "is not a database" or "is damaged".
namespace DatabaseDamage {

// The finding an error means; empty for an error that is not the file's own
// (a lock, a file opened read-only, a full disk).
QString finding(const QSqlError& error);

// Reads the structure of every page of an opened file: its finding, or empty
// when it is sound or could not be read for another reason. Writes nothing.
QString examine(const Connection& connection);

}  // namespace DatabaseDamage
