#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of the test's own (tmpfs), for what only a real full
// disk shows. It is mounted in the test's own mount namespace (the test runs
// under tests/support/in-own-mounts: the OWN_MOUNTS option of
// tendrel_add_test), so nothing outside the test sees it, and unmounted when
// it ends. Anything else fails the running test: it never skips.
class SmallDisk {
public:
    // `fileEntries`: how many files and folders it holds at most, its root
    // among them; 0 leaves the system's (many) number.
    explicit SmallDisk(qint64 bytes = 256 * 1024, int fileEntries = 0);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // The file system's root.
    QString path() const { return m_mountPoint.path(); }
    QString filePath(const QString& name) const { return m_mountPoint.filePath(name); }

    // Fills it with a file of its own until no more than `room` bytes (rounded
    // up to whole pages) are left.
    void fill(qint64 room = 0);
    // Takes every file entry but `left` with empty files of its own: room
    // stays, but no more than `left` files or folders can be made.
    void useUpFileEntries(int left = 0);
    // Takes the filling and those files away again.
    void free();
    // Bytes a user may still write.
    qint64 available() const;
    // File entries a user may still make.
    qint64 availableFileEntries() const;

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
};
