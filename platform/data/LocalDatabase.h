#pragma once

#include "platform/data/DbError.h"

#include <QDate>
#include <QString>

class Connection;

// The checks of the local database as it opens: one clear message naming the
// file and what to do, instead of an error at every later step. A file that
// another program holds, or that cannot be written, is healthy and is never
// advised away; only a damaged one may be set aside.
namespace LocalDatabase {

// The file is damaged or is no database at all.
class DamagedDatabase : public DbError {
public:
    DamagedDatabase(const QString& path, const QString& what);
    QString path() const { return m_path; }
    // What was found, e.g. "is damaged (...)".
    QString finding() const { return m_finding; }

private:
    QString m_path;
    QString m_finding;
};

// Refuses a path that cannot be the database file (a folder). Before opening.
void checkPath(const QString& path);
// Checks an opened database: it is a database, not damaged, writable, and its
// tables of the program's names are the program's own. Delivered tables it
// lacks are created, so a file left with none of them is made anew.
void prepare(const Connection& connection);

// The name a damaged file gets beside itself: the day in its name, a number
// after it when that name is taken already.
QString setAsideName(const QString& path, const QDate& day);
// Renames a damaged file (with its journal files) to setAsideName and returns
// the new path. Nothing is deleted; when a rename fails, the file keeps its name.
QString setAside(const QString& path, const QDate& day);

}  // namespace LocalDatabase
