#pragma once

#include <QString>

// A copy of a file that says what became of it, so that words about a failed
// one can name the cause: the system's error, or the original changing while
// it was read (another program at work on it).
namespace FileCopy {

struct Result {
    int error = 0;         // the system's error number of the failure; 0 when there was none
    bool changed = false;  // the original was changed, replaced or removed while it was copied
};

// Copies `from` into a new file `to` (never one that is there already), for
// its owner alone, and puts it on the disk.
Result make(const QString& from, const QString& to);

// The same, read from `fd`, a descriptor of `from` opened already, from the
// file's start; `fd` is left open (closing a descriptor of a file drops the
// locks the process holds on it).
Result fromOpen(int fd, const QString& from, const QString& to);

}  // namespace FileCopy
