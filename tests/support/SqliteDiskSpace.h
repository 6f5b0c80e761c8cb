#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// A disk of limited room under SQLite, in this process: the system calls
// through which SQLite's own file layer writes are replaced, so that a write
// that would make a file (the database, its -wal, -shm or journal) grow past
// the room left writes what fits and then fails with ENOSPC, as on a full
// disk; SQLite itself then answers as it does there. Writing over what a file
// holds takes no room, and what a file gives back as it is cut shorter is
// room again. Only SQLite's files are affected, and QtSql's driver
// only when it runs this same SQLite library (the constructor fails the test
// otherwise).
class SqliteDiskSpace {
public:
    // Installs with unlimited room.
    SqliteDiskSpace();
    // Puts the system's own calls back.
    ~SqliteDiskSpace();
    SqliteDiskSpace(const SqliteDiskSpace&) = delete;
    SqliteDiskSpace& operator=(const SqliteDiskSpace&) = delete;

    // Bytes that files may still grow by; 0 is a full disk.
    void setRoom(qint64 bytes);
    // Space freed: every write fits again.
    void unlimited();
    bool installed() const { return m_installed; }

private:
    bool m_installed = false;
};

// What keeps `write` from failing as a full disk does, with words that start
// with `start`: empty when it fails so; "no failure" when it succeeds.
QString notAFullDiskFailure(const std::function<void()>& write, const QString& start = {});
