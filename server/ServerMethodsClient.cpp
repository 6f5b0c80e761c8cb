/*
 * Calls the functions of one database schema through prepared statements on a connection it
 * borrows, and hands their rows back as plain field names and values. The public methods all lead
 * to call(), which picks the SQL form, runs the statement and rewords a refusal. The two checks by
 * send key go through received(), which folds the rows into one held flag and a list of differing
 * fields. The connection is kept by reference, so it must outlive this object.
 */
#include "server/ServerMethodsClient.h"

#include "platform/data/DbError.h"
#include "server/AgencyConnection.h"

#include <QJsonDocument>


QVariant ServerRows::value(int row, const QString& field) const
{
    // An unknown row or field gives an invalid QVariant, not an error. Of fields whose names
    // differ only in case, the first one wins.
    if (row < 0 || row >= rowCount())
        return {};
    for (int i = 0; i < fieldNames.size(); ++i) {
        if (fieldNames.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return rows.at(row).value(i);
    }
    return {};
}

TsvrmMlocClient::TsvrmMlocClient(AgencyConnection& connection)
    : m_connection(connection)
{
}

TsvrmMlocClient::~TsvrmMlocClient() = default;

// kMethodCount is a bound, not a method, and gives an empty name. A new Method needs its case
// here, since both the SQL and the statement name are built from this text.
QString TsvrmMlocClient::methodName(Method method)
{
    switch (method) {
    case kServerConnection: return QStringLiteral("ServerConnection");
    case kGetmloc: return QStringLiteral("Getmloc");
    case kGetclients: return QStringLiteral("Getclients");
    case kGetUsers: return QStringLiteral("GetUsers");
    case kGetcalmain: return QStringLiteral("Getcalmain");
    case kGetH1700: return QStringLiteral("GetH1700");
    case kSetParams: return QStringLiteral("SetParams");
    case kSetCalmainParams: return QStringLiteral("SetCalmainParams");
    case kAssessmentReceived: return QStringLiteral("AssessmentReceived");
    case kPlanReceived: return QStringLiteral("PlanReceived");
    case kMethodCount: break;
    }
    return {};
}

namespace {
// call() and preparedCount() must build the same name, for example "tendrel_Getmloc", or the count
// would miss statements that are prepared.
QByteArray statementName(const QString& method) { return QByteArrayLiteral("tendrel_") + method.toLatin1(); }
}  // namespace

ServerRows TsvrmMlocClient::call(Method method, const QVariantList& values)
{
    const QString function = quoteIdentifier(QStringLiteral("TsvrmMloc")) + QLatin1Char('.') + quoteIdentifier(methodName(method));
    QString sql;
    // The number of placeholders must match the values passed in. The default form takes none, so
    // a new method with parameters needs a case of its own. SELECT * FROM spreads a function's
    // result into named columns.
    switch (method) {
    case kServerConnection: sql = statementWithNames(QStringLiteral("SELECT %1()"), {function}); break;
    case kSetParams:
    case kSetCalmainParams: sql = statementWithNames(QStringLiteral("SELECT %1($1)"), {function}); break;
    case kAssessmentReceived:
    case kPlanReceived: sql = statementWithNames(QStringLiteral("SELECT * FROM %1($1, $2)"), {function}); break;
    default: sql = statementWithNames(QStringLiteral("SELECT * FROM %1()"), {function}); break;
    }
    AgencyRows rows;
    try {
        rows = m_connection.execPrepared(statementName(methodName(method)), sql, values);
    } catch (const AgencyError& e) {
        // Only a refusal gets the method's name as its message, with the server's words left in
        // the details. Other kinds pass through untouched, so the caller still sees their own
        // message.
        if (e.kind() != AgencyError::Kind::Refused)
            throw;
        throw AgencyError(e.kind(), QStringLiteral("The server method TsvrmMloc.%1 failed.").arg(methodName(method)), e.details(), e.sqlState());
    }
    ServerRows result;
    result.fieldNames = rows.fieldNames;
    result.rows = rows.rows;
    return result;
}

int TsvrmMlocClient::preparedCount() const
{
    int n = 0;
    // Relies on the Method values running from 0 without gaps, with kMethodCount last.
    for (int m = 0; m < kMethodCount; ++m)
        n += m_connection.isPrepared(statementName(methodName(Method(m)))) ? 1 : 0;
    return n;
}

bool TsvrmMlocClient::ServerConnection()
{
    const ServerRows rows = call(kServerConnection);
    return rows.rowCount() > 0 && rows.rows.first().value(0).toBool();
}

ServerRows TsvrmMlocClient::Getmloc() { return rowsOf(kGetmloc); }
ServerRows TsvrmMlocClient::Getclients() { return rowsOf(kGetclients); }
ServerRows TsvrmMlocClient::GetUsers() { return rowsOf(kGetUsers); }
ServerRows TsvrmMlocClient::Getcalmain() { return rowsOf(kGetcalmain); }
ServerRows TsvrmMlocClient::GetH1700() { return rowsOf(kGetH1700); }

void TsvrmMlocClient::SetParams(const QString& medicaid) { call(kSetParams, {medicaid}); }

void TsvrmMlocClient::SetCalmainParams(const QString& vuser) { call(kSetCalmainParams, {vuser}); }

// Each row carries the held flag and the name of one differing field, or null. Rows (true, "A")
// and (true, "B") give held with two differing fields; a single (true, null) gives sameContent().
ReceivedCheck TsvrmMlocClient::received(Method method, const QString& sendKey, const QJsonObject& sent)
{
    const ServerRows rows = call(method, {sendKey, QString::fromUtf8(QJsonDocument(sent).toJson(QJsonDocument::Compact))});
    // An empty answer must not pass as a result: held would stay false and read as "the agency
    // does not have it".
    if (rows.rowCount() < 1 || rows.rows.first().size() != 2)
        throw DbError(QStringLiteral("The server method TsvrmMloc.%1 gave no answer.").arg(methodName(method)));
    ReceivedCheck check;
    // The flag is taken from the first row alone; the later rows only add field names.
    check.held = rows.rows.first().value(0).toBool();
    for (const QVariantList& row : rows.rows) {
        if (!row.value(1).isNull())
            check.differing.append(row.value(1).toString());
    }
    return check;
}

ReceivedCheck TsvrmMlocClient::AssessmentReceived(const QString& sendKey, const QJsonObject& sent)
{
    return received(kAssessmentReceived, sendKey, sent);
}

ReceivedCheck TsvrmMlocClient::PlanReceived(const QString& sendKey, const QJsonObject& sent)
{
    return received(kPlanReceived, sendKey, sent);
}
