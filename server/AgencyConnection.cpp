#include "server/AgencyConnection.h"

#include "server/CallWait.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QTimer>
#include <QScopeGuard>
#include <QSocketNotifier>

#include <libpq-fe.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The server's type numbers of the columns read back as typed values.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kDate = 1082, kTimestamp = 1114,
              kTimestampTz = 1184;

// Time beyond the server's statement time-out for its answer to arrive.
constexpr int kAnswerGraceMs = 5000;
constexpr int kLookUpStepMs = 50;

int g_openConnections = 0;

QVariant typedValue(const PGresult* result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return QVariant();
    const QString text = QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
    switch (PQftype(result, column)) {
    case kBool: return text == QLatin1String("t");
    case kInt2:
    case kInt4:
    case kInt8: return text.toLongLong();
    case kFloat4:
    case kFloat8: return text.toDouble();
    case kDate: return QDate::fromString(text, Qt::ISODate);
    case kTimestamp:
    case kTimestampTz: return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return text;
    }
}

QString primaryMessage(const PGresult* result)
{
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    return primary ? QString::fromUtf8(primary).trimmed() : QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
}

bool isError(const PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR;
}

// A path that names no file on any system (/dev/null is no folder): libpq
// then reads no client certificate and no revocation list, neither one the
// environment names nor the defaults under the user's home folder.
constexpr const char* kNoFile = "/dev/null/none";

// libpq reads these from the environment whatever the connection names: a
// service (PGSERVICE, defined in the file PGSERVICEFILE or PGSYSCONFDIR
// names), whose settings fill every parameter not named and whose absence
// fails every connect, and the session settings it sends after the
// connection's own (PGDATESTYLE, PGTZ, PGGEQO), which the server refuses at
// the start when they are not valid. No parameter turns them off (an empty
// service is taken as not given), so they leave this process's environment
// before libpq reads it; nothing else of the program uses them. With no
// service named, libpq opens no service file at all.
void forgetWhatLibpqTakesRegardless()
{
    for (const char* name : {"PGSERVICE", "PGDATESTYLE", "PGTZ", "PGGEQO"}) {
        if (qEnvironmentVariableIsSet(name))
            qunsetenv(name);
    }
}

}  // namespace

AgencyError::AgencyError(Kind kind, const QString& message, const QString& details, const QByteArray& sqlState)
    : DbError(details.isEmpty() ? message : message + QStringLiteral("\n\nDetails: ") + details)
    , m_kind(kind)
    , m_message(message)
    , m_details(details)
    , m_sqlState(sqlState)
{
}

QByteArray AgencyConnection::parameterText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime: return value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::Double:
    case QMetaType::Float: return QByteArray::number(value.toDouble(), 'g', 17);
    default: return value.toString().toUtf8();
    }
}

AgencyConnection::AgencyConnection(const Settings& settings)
    : m_settings(settings)
{
}

AgencyConnection::~AgencyConnection() { disconnect(); }

QList<QPair<QByteArray, QByteArray>> AgencyConnection::connectParameters(const AgencyDatabase& server, const QList<QHostAddress>& addresses)
{
    const int statementMs = server.statementTimeoutSeconds * 1000;
    const QByteArray options = "-c statement_timeout=" + QByteArray::number(statementMs) + " -c DateStyle=ISO,MDY -c TimeZone=UTC";
    QList<QPair<QByteArray, QByteArray>> parameters;
    if (addresses.isEmpty()) {
        parameters.append({"host", server.host.toUtf8()});
    } else {
        // The addresses looked up here, each verified against the host's name.
        QByteArrayList hosts;
        QByteArrayList numeric;
        for (const QHostAddress& address : addresses) {
            hosts.append(server.host.toUtf8());
            numeric.append(address.toString().toUtf8());
        }
        parameters.append({"host", hosts.join(',')});
        parameters.append({"hostaddr", numeric.join(',')});
    }
    parameters += {
        {"port", QByteArray::number(server.port)},
        {"dbname", server.database.toUtf8()},
        {"user", server.user.toUtf8()},
        {"sslmode", "verify-full"},
        {"sslrootcert", QDir::toNativeSeparators(QFileInfo(server.caFile).absoluteFilePath()).toUtf8()},
        {"ssl_min_protocol_version", "TLSv1.2"},
        {"ssl_max_protocol_version", "TLSv1.3"},
        {"sslcompression", "0"},
        // No client certificate: the installation logs in with its password.
        {"sslcert", kNoFile},
        {"sslkey", kNoFile},
        // No revocation list: a list file that is read (or a folder named
        // alone) asks for lists of the agency's CA, which has none.
        {"sslcrl", kNoFile},
        {"sslcrldir", kNoFile},
        // GSSAPI encryption would take the place of the verified TLS.
        {"gssencmode", "disable"},
        {"krbsrvname", "postgres"},
        {"channel_binding", "prefer"},
        {"sslsni", "1"},
        // A standby or a read-only session is never chosen in place of the server named.
        {"target_session_attrs", "any"},
        {"client_encoding", "UTF8"},
        {"connect_timeout", QByteArray::number(qMax(2, server.connectTimeoutSeconds))},
        // A silent network is noticed within seconds, not after the system's hours.
        {"keepalives", "1"},
        {"keepalives_idle", "5"},
        {"keepalives_interval", "2"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", QByteArray::number(statementMs)},
        {"options", options},
        {"application_name", "Tendrel"},
    };
    return parameters;
}

QList<QPair<QByteArray, QByteArray>> AgencyConnection::sessionSettings()
{
    // Texts and dates are read as this program writes them, and times in one zone.
    return {{"client_encoding", "UTF8"}, {"DateStyle", "ISO, MDY"}, {"TimeZone", "UTC"}};
}

QString AgencyConnection::serverAddress() const
{
    const AgencyDatabase server = m_settings.agencyDatabase();
    return QStringLiteral("%1:%2").arg(server.host).arg(server.port);
}

void AgencyConnection::connect()
{
    if (isConnected())
        return;
    disconnect();
    const AgencyDatabase server = m_settings.agencyDatabase();
    // libpq would take what is missing from the environment or the system's user name.
    const auto missing = [](const QString& what, const QString& key) {
        return AgencyError(AgencyError::Kind::Setup,
                           QStringLiteral("The agency's server is not set up: its %1 (%2) is missing from the settings.").arg(what, key));
    };
    if (server.host.isEmpty())
        throw missing(QStringLiteral("host name"), QStringLiteral("agency/host"));
    if (server.database.isEmpty())
        throw missing(QStringLiteral("database name"), QStringLiteral("agency/database"));
    if (server.user.isEmpty())
        throw missing(QStringLiteral("user name"), QStringLiteral("agency/user"));
    if (server.caFile.isEmpty() || !QFileInfo(server.caFile).isFile())
        throw AgencyError(AgencyError::Kind::Setup,
                          QStringLiteral("The CA file that vouches for the agency's server (agency/caFile) is not set or not found, "
                                         "so the server's certificate cannot be verified."));
    const std::optional<QString> password = m_settings.secret(QStringLiteral("agency/password"));
    if (!password || password->isEmpty())
        throw AgencyError(AgencyError::Kind::Setup, QStringLiteral("No password for the agency's server is set (agency/password in tendrel.secrets)."));

    // Looking up the address and connecting are one wait, with one Cancel.
    const soap::WaitScope wait;
    const QString cannot = QStringLiteral("Could not connect to the agency's server at %1.").arg(serverAddress());
    const QString cancelledText = QStringLiteral("Connecting to the agency's server was cancelled.");
    if (soap::WaitScope::isCancelled())
        cancelled(cancelledText);
    const QDeadlineTimer deadline(qMax(2, server.connectTimeoutSeconds) * 1000);
    const QList<QHostAddress> addresses = lookUp(server.host, deadline);

    QList<QPair<QByteArray, QByteArray>> parameters = connectParameters(server, addresses);
    parameters.append({"password", password->toUtf8()});
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : parameters) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_statementTimeoutMs = server.statementTimeoutSeconds * 1000;

    // Connecting without blocking keeps the program's own events going; with
    // the addresses given, libpq looks up nothing itself.
    forgetWhatLibpqTakesRegardless();
    m_conn = PQconnectStartParams(keys.data(), values.data(), 0);
    if (m_conn)
        ++g_openConnections;
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD) {
        const QString detail = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : QString();
        disconnect();
        throw AgencyError(AgencyError::Kind::Setup, cannot, detail);
    }
    {
        // libpq is asked to go on only once its socket is ready as it said: asked
        // while the connection request is still unanswered, it takes the socket
        // as connected and blocks writing to it.
        soap::WaitingStep step;
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK) {
            if (state == PGRES_POLLING_FAILED) {
                const QString detail = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
                disconnect();
                throw AgencyError(AgencyError::Kind::Setup, cannot, detail);
            }
            const bool ready = waitForSocket(state == PGRES_POLLING_READING ? Readiness::Read : Readiness::Write, deadline, step);
            if (step.cancelled())
                cancelled(cancelledText);
            if (!ready) {
                disconnect();
                throw AgencyError(AgencyError::Kind::Setup, cannot, QStringLiteral("The server did not answer in time."));
            }
            state = PQconnectPoll(m_conn);
        }
    }
    PQsetnonblocking(m_conn, 1);
    // The session's own settings are part of connecting, within its time.
    m_connectDeadline = deadline;
    const auto endConnect = qScopeGuard([this] { m_connectDeadline.reset(); });
    settleSession();
}

QList<QHostAddress> AgencyConnection::lookUp(const QString& host, const QDeadlineTimer& deadline)
{
    if (const QHostAddress literal(host); !literal.isNull())
        return {literal};
    // The system's look-up blocks, on a cut network for long: it runs in Qt's
    // look-up thread while this one waits with Cancel.
    soap::WaitingStep step;
    QEventLoop wait;
    std::optional<QHostInfo> found;
    QObject receiver;
    const int lookup = QHostInfo::lookupHost(host, &receiver, [&](const QHostInfo& info) {
        found = info;
        wait.quit();
    });
    step.setAbort([&wait] { wait.quit(); });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &wait, &QEventLoop::quit);
    tick.start(kLookUpStepMs);
    while (!found && !step.cancelled() && !deadline.hasExpired())
        wait.exec(step.flags());
    step.setAbort({});
    if (!found) {
        QHostInfo::abortHostLookup(lookup);
        if (step.cancelled())
            cancelled(QStringLiteral("Connecting to the agency's server was cancelled."));
        throw AgencyError(AgencyError::Kind::Setup, QStringLiteral("Could not connect to the agency's server at %1.").arg(serverAddress()),
                          QStringLiteral("The address of %1 was not found in time.").arg(host));
    }
    if (found->error() != QHostInfo::NoError || found->addresses().isEmpty())
        throw AgencyError(AgencyError::Kind::Setup, QStringLiteral("Could not connect to the agency's server at %1.").arg(serverAddress()),
                          found->errorString());
    return found->addresses();
}

void AgencyConnection::settleSession()
{
    // The options set these; what the server reports otherwise is set once
    // more, and a server that does not take them is not used.
    for (const auto& [name, value] : sessionSettings()) {
        if (PQparameterStatus(m_conn, name.constData()) == value)
            continue;
        run({}, QStringLiteral("SELECT set_config($1, $2, false)"), {QString::fromLatin1(name), QString::fromLatin1(value)}, Step::Statement);
        if (PQparameterStatus(m_conn, name.constData()) != value) {
            disconnect();
            throw AgencyError(AgencyError::Kind::Setup,
                              QStringLiteral("The agency's server did not take the setting %1.").arg(QString::fromLatin1(name)));
        }
    }
}

void AgencyConnection::disconnect()
{
    if (m_conn) {
        // Closing never waits: libpq writes its goodbye without blocking, or not at all.
        PQfinish(m_conn);
        --g_openConnections;
    }
    m_conn = nullptr;
    m_prepared.clear();
}

int AgencyConnection::openConnections() { return g_openConnections; }

bool AgencyConnection::isConnected() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

int AgencyConnection::serverProcessId() const { return m_conn ? PQbackendPID(m_conn) : 0; }

QByteArray AgencyConnection::serverEncoding() const
{
    const char* encoding = isConnected() ? PQparameterStatus(m_conn, "server_encoding") : nullptr;
    return encoding ? QByteArray(encoding) : QByteArray();
}

bool AgencyConnection::waitForSocket(Readiness readiness, const QDeadlineTimer& deadline, soap::WaitingStep& step) const
{
    const int socket = m_conn ? PQsocket(m_conn) : -1;
    // No socket: libpq tells what went wrong when asked.
    if (socket < 0)
        return true;
    if (step.cancelled() || deadline.hasExpired())
        return false;
    // The program's own events go on while the socket is watched.
    QEventLoop wait;
    bool ready = false;
    const auto readyNow = [&] {
        ready = true;
        wait.quit();
    };
    std::optional<QSocketNotifier> readable;
    std::optional<QSocketNotifier> writable;
    if (readiness != Readiness::Write) {
        readable.emplace(qintptr(socket), QSocketNotifier::Read);
        QObject::connect(&*readable, &QSocketNotifier::activated, &wait, readyNow);
    }
    if (readiness != Readiness::Read) {
        writable.emplace(qintptr(socket), QSocketNotifier::Write);
        QObject::connect(&*writable, &QSocketNotifier::activated, &wait, readyNow);
    }
    QTimer over;
    over.setSingleShot(true);
    QObject::connect(&over, &QTimer::timeout, &wait, &QEventLoop::quit);
    if (!deadline.isForever())
        over.start(int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX)));
    step.setAbort([&wait] { wait.quit(); });
    const auto endAbort = qScopeGuard([&step] { step.setAbort({}); });
    wait.exec(step.flags());
    return ready;
}

void AgencyConnection::cancelled(const QString& message)
{
    disconnect();
    throw AgencyError(AgencyError::Kind::Cancelled, message);
}

void AgencyConnection::fail(AgencyError::Kind kind, const QString& message, Step step)
{
    const QString detail = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : QString();
    disconnect();
    if (step == Step::Commit)
        throw AgencyError(AgencyError::Kind::OutcomeUnknown,
                          QStringLiteral("The answer of the agency's server to the final step of storing the form did not come, so "
                                         "it is not known whether the agency stored it."),
                          detail);
    throw AgencyError(kind, message, detail);
}

void AgencyConnection::awaitNextResult(Step step, const QDeadlineTimer& deadline, soap::WaitingStep& waiting)
{
    for (;;) {
        // What is left of the request goes out as the socket takes it; -1 (it
        // cannot be written) still reads the server's last words.
        const int unsent = PQflush(m_conn);
        if (unsent <= 0 && !PQisBusy(m_conn))
            return;
        // Dropping the connection never blocks: the server rolls back what
        // was not committed, and a commit in flight has an unknown outcome.
        if (!waitForSocket(unsent > 0 ? Readiness::ReadOrWrite : Readiness::Read, deadline, waiting)) {
            if (waiting.cancelled())
                fail(AgencyError::Kind::Cancelled, QStringLiteral("The wait for the agency's server was cancelled."), step);
            fail(AgencyError::Kind::TimedOut, QStringLiteral("The agency's server did not answer in time."), step);
        }
        if (!PQconsumeInput(m_conn))
            fail(AgencyError::Kind::Lost, QStringLiteral("The connection to the agency's server was lost."), step);
    }
}

PGresult* AgencyConnection::waitForResult(Step step)
{
    const QDeadlineTimer deadline = m_connectDeadline ? *m_connectDeadline : QDeadlineTimer(m_statementTimeoutMs + kAnswerGraceMs);
    soap::WaitingStep waiting;
    // The statement's result, then the end of its results, which may come in
    // a later packet: libpq is asked for each only once it holds it, so it
    // never waits on the network itself. The statement is over only at that
    // end; an error there (a deferred check as an implicit transaction
    // commits) is its answer.
    PGresult* result = nullptr;
    const auto clear = qScopeGuard([&result] { PQclear(result); });
    for (;;) {
        awaitNextResult(step, deadline, waiting);
        PGresult* next = PQgetResult(m_conn);
        if (!next)
            break;
        if (!result || (isError(next) && !isError(result)))
            std::swap(result, next);
        PQclear(next);
    }
    if (!result || PQstatus(m_conn) == CONNECTION_BAD)
        fail(AgencyError::Kind::Lost, QStringLiteral("The connection to the agency's server was lost."), step);
    return std::exchange(result, nullptr);
}

AgencyRows AgencyConnection::run(const QByteArray& prepared, const QString& sql, const QVariantList& values, Step step)
{
    if (!isConnected()) {
        disconnect();
        throw AgencyError(AgencyError::Kind::Lost, QStringLiteral("The agency's server is not connected."));
    }
    // Cancelled in this wait before the step began: nothing more is sent, and
    // what was not committed rolls back with the connection.
    if (soap::WaitScope::isCancelled())
        cancelled(QStringLiteral("The wait for the agency's server was cancelled."));
    std::vector<QByteArray> texts;
    texts.reserve(size_t(values.size()));
    std::vector<const char*> pointers;
    for (const QVariant& v : values) {
        if (!v.isValid() || v.isNull()) {
            texts.emplace_back();
            pointers.push_back(nullptr);
        } else {
            texts.push_back(parameterText(v));
            pointers.push_back(texts.back().constData());
        }
    }
    if (!prepared.isEmpty() && !m_prepared.contains(prepared)) {
        if (!PQsendPrepare(m_conn, prepared.constData(), sql.toUtf8().constData(), int(values.size()), nullptr))
            fail(AgencyError::Kind::Lost, QStringLiteral("The connection to the agency's server was lost."), Step::Statement);
        PGresult* result = waitForResult(Step::Statement);
        const auto clear = qScopeGuard([result] { PQclear(result); });
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            throw AgencyError(AgencyError::Kind::Refused, QStringLiteral("The agency's server refused a request."), primaryMessage(result),
                              PQresultErrorField(result, PG_DIAG_SQLSTATE));
        m_prepared.insert(prepared);
    }
    const int sent = prepared.isEmpty()
        ? PQsendQueryParams(m_conn, sql.toUtf8().constData(), int(values.size()), nullptr, pointers.data(), nullptr, nullptr, 0)
        : PQsendQueryPrepared(m_conn, prepared.constData(), int(values.size()), pointers.data(), nullptr, nullptr, 0);
    if (!sent)
        fail(AgencyError::Kind::Lost, QStringLiteral("The connection to the agency's server was lost."), step);
    PGresult* result = waitForResult(step);
    const auto clear = qScopeGuard([result] { PQclear(result); });
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const QByteArray state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        // Cancelled by the server's own statement time-out.
        if (state == "57014")
            throw AgencyError(AgencyError::Kind::TimedOut, QStringLiteral("The agency's server did not finish in time."), primaryMessage(result),
                              state);
        if (state.startsWith("08") || state.startsWith("57P"))
            fail(AgencyError::Kind::Lost, QStringLiteral("The connection to the agency's server was lost."), step);
        throw AgencyError(AgencyError::Kind::Refused, QStringLiteral("The agency's server refused a request."), primaryMessage(result), state);
    }
    AgencyRows rows;
    const int columns = PQnfields(result);
    for (int c = 0; c < columns; ++c)
        rows.fieldNames.append(QString::fromUtf8(PQfname(result, c)));
    const int count = PQntuples(result);
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(typedValue(result, r, c));
        rows.rows.append(row);
    }
    return rows;
}

AgencyRows AgencyConnection::exec(const QString& sql, const QVariantList& values) { return run({}, sql, values, Step::Statement); }

AgencyRows AgencyConnection::execPrepared(const QByteArray& name, const QString& sql, const QVariantList& values)
{
    return run(name, sql, values, Step::Statement);
}

void AgencyConnection::begin() { run({}, QStringLiteral("BEGIN"), {}, Step::Statement); }

void AgencyConnection::commit() { run({}, QStringLiteral("COMMIT"), {}, Step::Commit); }

void AgencyConnection::rollback() noexcept
{
    try {
        if (isConnected())
            run({}, QStringLiteral("ROLLBACK"), {}, Step::Statement);
    } catch (...) {
        disconnect();
    }
}
