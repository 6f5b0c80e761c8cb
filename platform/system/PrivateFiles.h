#pragma once

#include <QFileDevice>
#include <QString>

// Files and folders that hold a client's data are for their owner alone,
// whatever the umask: files 0600, and 0700 for a folder the program makes. A
// folder that is there already is left as its user made it.
namespace PrivateFiles {

inline constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;

// Makes the folder and each missing one above it, owner-only. True when the
// folder is there afterwards, made now or before; else errno says why.
bool makeFolder(const QString& path);

// Makes a file owner-only; false when it cannot be.
bool restrict(const QString& path);

}  // namespace PrivateFiles
