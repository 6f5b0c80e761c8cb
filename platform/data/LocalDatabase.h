#pragma once

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/system/FileIdentity.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>


// The checks of the local database as it opens: one clear message naming the
// file and what to do, instead of an error at every later step. A file that
// another program holds, or that cannot be written, is healthy and is never
// advised away; only a damaged one may be set aside.
namespace LocalDatabase {

// The files SQLite keeps beside a database: "-wal", "-journal", "-shm".
const QStringList& journalSuffixes();

// The file is damaged or is no database at all.
class DamagedDatabase : public DbError {
public:
    DamagedDatabase(const QString& path, const QString& what, const FileIdentity& file = {});
    QString path() const { return m_path; }
    // What was found, e.g. "is damaged (...)".
    QString finding() const { return m_finding; }
    // The very file found damaged; unknown when the path may have named
    // another one by the time it was found.
    FileIdentity file() const { return m_file; }

private:
    QString m_path;
    QString m_finding;
    FileIdentity m_file;
};

// Refuses a path that cannot be the database file (a folder), and an existing
// file that this user cannot write, with its folder and journal files, before
// anything opens it.
void checkPath(const QString& path);

// Looks at an existing file before the program's connection opens it, on a
// connection that takes the file to itself. Nothing is written before the
// file is known healthy: a damaged one (DamagedDatabase) keeps its bytes and
// those of its -wal and -shm (a -wal its reading made is the caller's to take
// away, with NewJournalFiles). When no other connection has the file open, it
// is checked and prepared as prepare does, `work` runs on it, and the answer
// is true. False when another program (another Tendrel, too) has it open, or
// it cannot be had alone: prepare then checks it on the program's connection.
bool examineAlone(const QString& path, const Connection::WorkAlone& work);

enum class Integrity { Check, Known };
// Checks an opened database: it is a database, not damaged, writable, and its
// tables of the program's names are the program's own. Delivered tables it
// lacks are created, so a file left with none of them is made anew. A lock
// another program holds is waited for briefly. Integrity::Known leaves out
// the check of the file's pages that examineAlone made. A damaged file found
// here may be open elsewhere: it is reported, not offered to be set aside.
void prepare(const Connection& connection, Integrity integrity = Integrity::Check);

// What a start was doing with the file when it met a full disk.
enum class StartStep {
    Create,   // making a new file
    Open,     // opening an existing one
    Prepare,  // bringing its tables up to date once it is open
};
// A start that met a full disk, said as what could not be done to the file
// and what is kept; the driver's words are the details.
DbError diskFullAtStart(const QString& path, StartStep step, const QString& details);

// The name a damaged file gets beside itself: the day in its name, a number
// after it when that name is taken already.
QString setAsideName(const QString& path, const QDate& day);

// What became of a damaged file the nurse agreed to set aside.
struct SetAside {
    enum class Outcome {
        SetAside,  // renamed, with its journal files, to `path`
        Gone,      // another file, or none, is at its name by now: nothing renamed
        Readable,  // checked again, the file is not damaged now: nothing renamed
    };
    Outcome outcome = Outcome::Gone;
    QString path;
};
// Gives the damaged file (with its journal files) the name setAsideName gives;
// only that very file, still at its path and still damaged: it is checked
// again, and renamed, under SQLite's exclusive lock, so no program opens it
// meanwhile. The files are given their new names first, as second names of
// the same files, and lose the old ones after, the file itself first: a stop
// at any moment leaves the file and its journals together under one name or
// the other, and rejoinSetAside tidies the rest. Nothing is ever deleted; when
// a rename fails, or another program has the file open, the file keeps its
// name and this throws. beforeEachStep runs before each name is given or
// taken away: a test stops the program there.
SetAside setAside(const DamagedDatabase& damaged, const QDate& day, const std::function<void()>& beforeEachStep = {});

// Finishes what a set-aside that was stopped midway (the program killed, the
// power lost) left at the database's name, before anything opens it: where
// the file still has its name, second names of its files are taken away
// again, and it is asked about as before; where it has lost it, its journals
// lose the old name too, so that a new database never finds them. Only names
// that another name of the very same file keeps are removed.
void rejoinSetAside(const QString& path);

}  // namespace LocalDatabase
