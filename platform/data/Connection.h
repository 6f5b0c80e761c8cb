#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

class Settings;

// One open database, reached by its alias ("mlocDB", "mRefDB") through the
// settings. Every instance has its own QtSql connection name.
class Connection {
public:
    enum class Mode {
        ReadWrite,
        ReadOnly,
        // The file to this connection alone: its first read takes the file and
        // fails at once while any other connection has it open. Closing it
        // writes nothing back into the file (keepFilesOnClose).
        Exclusive,
    };
    // Work on the local database that needs the file to itself (see
    // LocalDatabase::examineAlone).
    using WorkAlone = std::function<void(const Connection&)>;

    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens the file the alias names. The local database "mlocDB" is made
    // whole from the delivered schema when its file does not exist, and only
    // then given its name (NewDatabaseFile); an existing one is checked first,
    // and workAlone runs on it when no other program has it open.
    Connection(const Settings& settings, const QString& alias, const WorkAlone& workAlone = {});
    // Opens a given file (tests, tools).
    explicit Connection(const QString& filePath, Mode mode = Mode::ReadWrite, const QString& alias = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase database() const;
    QString alias() const { return m_alias; }
    QString filePath() const { return m_filePath; }
    QString connectionName() const { return m_name; }

    // Column names of a table, as the database declares them.
    QStringList columnNames(const QString& table) const;

    // While on, closing checkpoints nothing: the file and its -wal stay as
    // they are. False when the driver's SQLite cannot be told.
    bool keepFilesOnClose(bool keep) const;

private:
    void open(Mode mode);
    void openFile(Mode mode);
    void useWal();
    void closeAndForget();

    QString m_alias;
    QString m_filePath;
    QString m_name;
};
