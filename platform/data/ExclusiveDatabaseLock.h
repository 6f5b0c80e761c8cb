#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_file;

// SQLite's exclusive lock on a database file: the lock its last connection
// takes before it removes the -wal and -shm, and the one a damaged file is
// set aside under. While it is held, no connection of any program (this
// one's own included) has the file open in WAL mode or is reading it, and none
// can begin to: a connection that opens the file waits for it. Asked for
// once, without waiting; released when this goes.
class ExclusiveDatabaseLock {
public:
    explicit ExclusiveDatabaseLock(const QString& path);
    ~ExclusiveDatabaseLock();
    ExclusiveDatabaseLock(const ExclusiveDatabaseLock&) = delete;
    ExclusiveDatabaseLock& operator=(const ExclusiveDatabaseLock&) = delete;

    // False when another connection has the file, or it could not be asked.
    bool held() const { return m_held; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_file* m_file = nullptr;
    bool m_held = false;
};
