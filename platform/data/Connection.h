#pragma once

#include <QSqlDatabase>
#include <QString>

class Settings;

// One open database, reached by its alias ("mlocDB", "mRefDB") through the
// settings. Every instance has its own QtSql connection name.
class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens the file the alias names. The local database "mlocDB" is created
    // from the delivered schema when its file does not exist.
    Connection(const Settings& settings, const QString& alias);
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

private:
    void open(Mode mode);

    QString m_alias;
    QString m_filePath;
    QString m_name;
};
