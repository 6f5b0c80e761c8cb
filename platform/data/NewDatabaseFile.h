#pragma once

#include <QString>

#include <functional>

class Connection;

// A new database file, made whole under a temporary name beside its path and
// only then given the path's name, never in place of a file that is there:
// no other start ever finds it half made, and none loses a file another made.
namespace NewDatabaseFile {

enum class Outcome {
    Made,         // this start's file has the name now
    FoundAnother, // a file had the name already (another start's); this start's own is gone again
};

// Makes the folder where it is missing (owner-only) and a file there, for its
// owner alone, that `fill` makes whole (its tables written into the file
// itself, nothing left in a journal beside it); then names it `path`. Throws
// DbError when it cannot be made; nothing of it is left then. Temporary
// files of starts that ended while making one are removed; one that is
// still being made is never touched.
Outcome make(const QString& path, const std::function<void(const Connection&)>& fill);

// The temporary files of a path begin with this: "<file name>.being-created-".
QString temporaryPrefix(const QString& path);

// Where a making stands, for a test to hold it there while another start works.
enum class Step {
    Whole,  // the temporary file is whole and does not have its name yet
    Named,  // it has the name and is not opened yet
};
// Called at each step, in the making's thread; empty for none.
void setStepHook(std::function<void(Step)> hook);

}  // namespace NewDatabaseFile
