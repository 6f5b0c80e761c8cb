#pragma once

#include "platform/data/DbError.h"
#include "platform/data/SqlNames.h"

#include "platform/settings/Settings.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace soap {
class WaitingStep;
}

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
// and logs in with the installation's own role. Every setting that decides
// which server is used, how the link is protected and how values are read is
// named here, and what libpq takes from the environment whatever is named (a
// service, session settings) is taken out of it first, so no PG* variable,
// service file or file under the home folder changes the link.
// Values always travel as protocol parameters, never inside a statement's
// text; the server's own log may still show them (PostgreSQL logs bound
// parameters when it logs statements, and a refused row in an error's DETAIL).
//
// libpq never waits on the network itself: the socket is non-blocking, libpq
// is asked to go on (connect, flush, read, result) only once its socket is
// ready, and the wait for that runs in the program's event loop, so windows
// keep painting. Each wait is a soap::WaitingStep whose window offers Cancel,
// which drops the connection at once (the server rolls back what was not
// committed), and has a deadline: the connect time-out for the look-up, the
// connect and the session's settings together; the statement time-out (on the
// server, and the same wait here) for each statement. Closing only queues its
// goodbye. Nothing is connected until connect(); failures throw AgencyError.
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

    // The libpq connection parameters of these settings (no password), to the
    // server's addresses as this program looked them up (none: libpq looks).
    static QList<QPair<QByteArray, QByteArray>> connectParameters(const AgencyDatabase& server,
                                                                  const QList<QHostAddress>& addresses = {});
    // The settings of every session, whatever the server's defaults: parameter
    // name and value as the server reports it.
    static QList<QPair<QByteArray, QByteArray>> sessionSettings();
    // A value as it is bound to a statement's parameter.
    static QByteArray parameterText(const QVariant& value);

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
    // The encoding the server's database stores text in ("UTF8", "LATIN1", ...); empty when not connected.
    QByteArray serverEncoding() const;
    // How many connections to the agency's server this program holds open now (tests).
    static int openConnections();

private:
    enum class Step { Statement, Commit };
    enum class Readiness { Read, Write, ReadOrWrite };
    AgencyRows run(const QByteArray& prepared, const QString& sql, const QVariantList& values, Step step);
    PGresult* waitForResult(Step step);
    void awaitNextResult(Step step, const QDeadlineTimer& deadline, soap::WaitingStep& waiting);
    // Waits, with the program's events going on, until the socket is ready as
    // asked; false when the step was cancelled or the deadline passed first.
    bool waitForSocket(Readiness readiness, const QDeadlineTimer& deadline, soap::WaitingStep& step) const;
    QList<QHostAddress> lookUp(const QString& host, const QDeadlineTimer& deadline);
    void settleSession();
    [[noreturn]] void cancelled(const QString& message);
    [[noreturn]] void fail(AgencyError::Kind kind, const QString& message, Step step);
    QString serverAddress() const;

    const Settings& m_settings;
    PGconn* m_conn = nullptr;
    int m_statementTimeoutMs = 30000;
    // While connecting, every step waits until the connect's own deadline.
    std::optional<QDeadlineTimer> m_connectDeadline;
    QSet<QByteArray> m_prepared;
};

// Names in server statements come only from fixed lists or the server's own
// field list, and go in through quoteIdentifier / statementWithNames.
