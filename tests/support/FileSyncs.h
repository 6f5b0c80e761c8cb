#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// The system's fsync as the test sees it: every file put on the disk is
// noted with its name and size at that moment, and the files of one folder
// can be made to fail there, as a disk does that finds only when the bytes
// must be kept that it cannot keep them (a network share out of room, a disk
// with bad blocks). Replaces fsync for the whole program while it lives; one
// at a time.
class FileSyncs {
public:
    FileSyncs();
    ~FileSyncs();
    FileSyncs(const FileSyncs&) = delete;
    FileSyncs& operator=(const FileSyncs&) = delete;

    struct Sync {
        dev_t device = 0;
        ino_t inode = 0;
        QString path;  // its name when it was synced
        qint64 size = 0;
    };
    QList<Sync> syncs() const;

    // From now on a sync of a file in `folder` fails with `systemError`; 0
    // lets every sync through again.
    void failIn(const QString& folder, int systemError);

    // Whether the file now at `path` was put on the disk, as big as it is now,
    // while it was still under another name.
    bool syncedWholeBeforeNamed(const QString& path) const;
};
