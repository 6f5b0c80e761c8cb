#pragma once

#include "platform/data/Connection.h"

#include <QString>

#include <memory>

class Clock;
class ProgramLock;
class Settings;
class SystemFacts;

// What the windows of one program run share: the settings, the operating
// system, the clock, the user's name and the shared local connection.
class Session {
public:
    Session(Settings& settings, SystemFacts& system, Clock& clock);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session of this program run; set by whoever made it (the program, a test).
    static Session& current();
    static bool exists();

    Settings& settings() const { return m_settings; }
    SystemFacts& system() const { return m_system; }
    Clock& clock() const { return m_clock; }

    // The user's name as the main window read it at start-up.
    QString user() const { return m_user; }
    void setUser(const QString& user) { m_user = user; }

    // The local database's file, as the settings name it.
    QString localDatabasePath() const;

    // Only one program at a time works in the local database: the lock beside
    // its file is asked for once and held until the session ends. False when
    // another program (another Tendrel) holds it; true when this one does, or
    // when no lock can be had there at all (the opening then says what is
    // wrong with the folder or the file).
    bool claimLocalDatabase();

    // Work that runs each time the shared local connection opens while no
    // other program has the file open (LocalDatabase::examineAlone).
    void setWorkAlone(Connection::WorkAlone work) { m_workAlone = std::move(work); }
    // The shared local connection, opened at its first use.
    Connection& localConnection();
    // Drops the shared connection (its file may be replaced in tests).
    void closeLocalConnection();

private:
    Settings& m_settings;
    SystemFacts& m_system;
    Clock& m_clock;
    QString m_user;
    Connection::WorkAlone m_workAlone;
    // Let go only after the connection has closed.
    std::unique_ptr<ProgramLock> m_claim;
    std::unique_ptr<Connection> m_local;
    Session* m_previous = nullptr;
};
