#pragma once

#include <QString>

// A write that found no room left: the disk is full, or the user's share of
// it (a quota) is used up. Every message about one says so in the same words.
namespace DiskSpace {

// True for the system's error numbers of a full disk (ENOSPC, EDQUOT).
bool isFullError(int systemError);

// Why no new file can be made in the folder now, as the system's error
// number (ENOSPC when the disk has no file entry left, say); 0 when one can.
// Nothing is left in the folder.
int newFileError(const QString& folder);

// What the nurse can do, the start of a sentence that each message ends with
// what to try again: "Free some space on the disk (...), then try again."
QString freeSomeSpace();

}  // namespace DiskSpace
