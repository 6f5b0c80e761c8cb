#pragma once

#include "platform/data/DbError.h"
#include "platform/data/SqlNames.h"

#include "platform/settings/Settings.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// A failure of the agency's server link. what() is for the nurse; details()
// holds the server's own words.
class AgencyError : public DbError {
public:
    enum class Kind {
        Setup,           // not set up, or the server cannot be reached or verified
        Refused,         // the server refused a statement; the link is still usable
        Lost,            // the connection broke before an answer
        TimedOut,        // no answer within the deadline
        Cancelled,       // the nurse cancelled the wait
        OutcomeUnknown,  // the answer to a commit never came: it may or may not have been stored
    };
    AgencyError(Kind kind, const QString& message, const QString& details = {}, const QByteArray& sqlState = {});

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString details() const { return m_details; }
    QByteArray sqlState() const { return m_sqlState; }

private:
    Kind m_kind;
    QString m_message;
    QString m_details;
    QByteArray m_sqlState;
};

// The rows a statement returned, typed by the server's column types.
struct AgencyRows {
    QStringList fieldNames;
    QList<QVariantList> rows;
};

// The link to the agency's server: a PostgreSQL connection through libpq that
// always runs over TLS with the server's certificate and host name verified
// and logs in with the installation's own role. Values always travel as
// protocol parameters, never in a statement's text, so no server log can hold
// them. Every step has a deadline (connect time-out, TCP keepalives and user
// time-out, a statement time-out on the server and the same wait here), and
// while a step waits the installed call waiter offers Cancel.
// Nothing is connected until connect(); failures throw AgencyError.
class AgencyConnection {
public:
    explicit AgencyConnection(const Settings& settings);
    ~AgencyConnection();
    AgencyConnection(const AgencyConnection&) = delete;
    AgencyConnection& operator=(const AgencyConnection&) = delete;

    void connect();
    // Closes the connection; safe to call twice.
    void disconnect();
    bool isConnected() const;

    // The libpq connection parameters of these settings (no password).
    static QList<QPair<QByteArray, QByteArray>> connectParameters(const AgencyDatabase& server);

    // Runs one statement; the values are bound to $1, $2, ... as parameters.
    AgencyRows exec(const QString& sql, const QVariantList& values = {});
    // The same through a statement prepared once per connection under the name.
    AgencyRows execPrepared(const QByteArray& name, const QString& sql, const QVariantList& values = {});
    bool isPrepared(const QByteArray& name) const { return m_prepared.contains(name); }

    void begin();
    // A commit whose answer does not come throws OutcomeUnknown.
    void commit();
    // Best effort: a broken link has rolled back on its own.
    void rollback() noexcept;

    // The server's process of this connection (tests).
    int serverProcessId() const;

private:
    enum class Step { Statement, Commit };
    AgencyRows run(const QByteArray& prepared, const QString& sql, const QVariantList& values, Step step);
    PGresult* waitForResult(Step step);
    void waitForSocket(bool forWrite, int timeoutMs) const;
    [[noreturn]] void fail(AgencyError::Kind kind, const QString& message, Step step);
    QString serverAddress() const;

    const Settings& m_settings;
    PGconn* m_conn = nullptr;
    int m_statementTimeoutMs = 30000;
    QSet<QByteArray> m_prepared;
};

// Names in server statements come only from fixed lists or the server's own
// field list, and go in through quoteIdentifier / statementWithNames.
