/*
 * Reads the rows of one statement through one of two readers, chosen once in the constructor.
 * SqliteReader steps SQLite's statement directly when the connection gives a handle; QtSqlReader
 * goes through Query otherwise, or when the caller asks for it. Both bind every value as text and
 * run forward only, and a column may be read only after next() has returned true.
 */
#include "platform/data/RowStream.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/SqliteHandle.h"

#include <QVariant>

#include <sqlite3.h>

#include <optional>
#include <vector>

class RowStream::Reader {
public:
    virtual ~Reader() = default;
    virtual bool next() = 0;
    virtual qint64 integer(int column) const = 0;
    virtual QByteArrayView bytes(int column) const = 0;
};

namespace {

// The handle keeps only its latest error, so this has to be called before anything else uses it.
QString withDetail(const QString& context, sqlite3* handle)
{
    return context + QLatin1Char('\n') + QString::fromUtf8(sqlite3_errmsg(handle));
}

class SqliteReader final : public RowStream::Reader {
public:
    SqliteReader(sqlite3* handle, const QString& sql, const QStringList& values)
        : m_handle(handle)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            throw DbError(withDetail(QStringLiteral("The statement could not be prepared."), m_handle));
        // SQLite counts placeholders from 1, so values[0] goes to place 1. As text, a value is
        // converted when compared with an integer column, but not against a bare expression.
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray value = values.at(i).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because the array is gone after this
            // pass of the loop.
            if (sqlite3_bind_text(m_statement, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
                throw DbError(withDetail(QStringLiteral("The database statement failed."), m_handle));
        }
    }
    // Only the statement is ended here; the handle belongs to the connection, which must outlive
    // the reader.
    ~SqliteReader() override { sqlite3_finalize(m_statement); }

    bool next() override
    {
        // Stepping a finished statement again would start it over and return the first row.
        if (m_done)
            return false;
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        // Set before the throw, so a call after a failure returns false instead of running the
        // statement again.
        m_done = true;
        if (step != SQLITE_DONE)
            throw DbError(withDetail(QStringLiteral("The database statement failed."), m_handle));
        return false;
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }
    QByteArrayView bytes(int column) const override
    {
        // Text in the database's own encoding, UTF-8: no copy, no conversion.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        // The text is asked for first, as that may convert the value: the number 42 becomes "42",
        // and the size is then 2. A NULL has no text and gives an empty view.
        return text ? QByteArrayView(text, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
    }

private:
    sqlite3* m_handle;
    sqlite3_stmt* m_statement = nullptr;
    bool m_done = false;
};

class QtSqlReader final : public RowStream::Reader {
public:
    QtSqlReader(const Connection& connection, const QString& sql, const QStringList& values)
        : m_query(connection, sql)
    {
        for (const QString& value : values)
            m_query.bind(value);
        m_query.exec();
    }

    bool next() override
    {
        // Frees the bytes that views of the previous row point to.
        m_row.clear();
        return m_query.next();
    }
    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }
    QByteArrayView bytes(int column) const override
    {
        // Grown only as far as needed: bytes(2) on a new row makes three places, the first two
        // still unread. Views given out earlier survive the growth, since a moved QByteArray keeps
        // its data where it is.
        if (m_row.size() <= size_t(column))
            m_row.resize(size_t(column) + 1);
        std::optional<QByteArray>& value = m_row[size_t(column)];
        // Converted once per row and kept, because the returned view needs bytes that outlive this
        // call.
        if (!value)
            value = m_query.value(column).toString().toUtf8();
        return *value;
    }

private:
    Query m_query;
    mutable std::vector<std::optional<QByteArray>> m_row;  // this row's values as read so far
};

}  // namespace

RowStream::RowStream(const Connection& connection, const QString& sql, const QStringList& values, Engine engine)
{
    sqlite3* handle = engine == Engine::Fastest ? directSqliteHandle(connection) : nullptr;
    if (handle)
        m_reader = std::make_unique<SqliteReader>(handle, sql, values);
    else
        m_reader = std::make_unique<QtSqlReader>(connection, sql, values);
}

// Defined here, where Reader is a complete type, as the unique_ptr needs to delete it.
RowStream::~RowStream() = default;

bool RowStream::next() { return m_reader->next(); }

qint64 RowStream::integer(int column) const { return m_reader->integer(column); }

QByteArrayView RowStream::bytes(int column) const { return m_reader->bytes(column); }

bool RowStream::isDirect(const Connection& connection)
{
    return directSqliteHandle(connection) != nullptr;
}
