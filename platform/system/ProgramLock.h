#pragma once

#include <QString>

// Only one program at a time works in a file: while it runs, each holds an
// advisory lock on a lock file beside it. The system lets the lock go when
// the program ends, however it ends (a kill, a crash); the lock file stays.
// The lock is the program's alone: programs it starts do not inherit it.
class ProgramLock {
public:
    enum class State {
        Held,           // this program's, until the object goes
        HeldElsewhere,  // another program holds it
        Unavailable,    // no lock file could be had (its folder or the file cannot be made, or locks are not supported)
    };

    // Asks for the lock at once; never waits.
    explicit ProgramLock(const QString& filePath);
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    State state() const { return m_state; }

    // The lock file of a file: beside it, named after it.
    static QString lockFilePath(const QString& filePath);

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};
