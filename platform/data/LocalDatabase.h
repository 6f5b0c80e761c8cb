#pragma once

#include <QString>

class Connection;

// The checks of the local database as it opens: one clear message naming the
// file and what to do, instead of an error at every later step.
namespace LocalDatabase {

// Refuses a path that cannot be the database file (a folder). Before opening.
void checkPath(const QString& path);
// Checks an opened database: it is a database, not damaged, writable, and its
// tables of the program's names are the program's own. Delivered tables it
// lacks are created, so a file left with none of them is made anew.
void prepare(const Connection& connection);

}  // namespace LocalDatabase
