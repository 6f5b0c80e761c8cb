#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

class Connection;

// The rows of one read, one after another: integers, or a value's stored
// bytes (UTF-8 text). Made for reads of many rows: on the local SQLite
// database it steps SQLite's own statement on the connection's handle,
// because QtSql makes a QVariant and a UTF-16 copy of every value, which
// costs more than the read itself. Other databases are read through QtSql.
// Values are only ever bound. Failures throw DbError.
class RowStream {
public:
    enum class Engine { Fastest, QtSql };

    RowStream(const Connection& connection, const QString& sql, const QStringList& values, Engine engine = Engine::Fastest);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // Moves to the next row; false after the last.
    bool next();
    qint64 integer(int column) const;
    // The value as UTF-8 bytes, empty for NULL; valid until the next row.
    QByteArrayView bytes(int column) const;

    // Whether Fastest steps SQLite itself on this connection: its driver
    // hands out a handle of the very SQLite library this program calls.
    static bool isDirect(const Connection& connection);

    class Reader;

private:
    std::unique_ptr<Reader> m_reader;
};
