#include "server/ServerMethodsClient.h"

#include "platform/data/DbError.h"
#include "server/AgencyConnection.h"

#include <QSqlError>
#include <QSqlRecord>

QVariant ServerRows::value(int row, const QString& field) const
{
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

QSqlQuery& TsvrmMlocClient::command(Method method)
{
    std::unique_ptr<QSqlQuery>& slot = m_commands[size_t(method)];
    if (slot)
        return *slot;
    const QString function = quoteIdentifier(QStringLiteral("TsvrmMloc")) + QLatin1Char('.') + quoteIdentifier(methodName(method));
    QString sql;
    switch (method) {
    case kServerConnection: sql = statementWithNames(QStringLiteral("SELECT %1()"), {function}); break;
    case kSetParams:
    case kSetCalmainParams:
    case kAssessmentReceived:
    case kPlanReceived: sql = statementWithNames(QStringLiteral("SELECT %1(?)"), {function}); break;
    default: sql = statementWithNames(QStringLiteral("SELECT * FROM %1()"), {function}); break;
    }
    auto query = std::make_unique<QSqlQuery>(m_connection.database());
    query->setForwardOnly(true);
    if (!query->prepare(sql))
        throw DbError(QStringLiteral("The server method TsvrmMloc.%1 could not be prepared.").arg(methodName(method)), query->lastError());
    slot = std::move(query);
    return *slot;
}

void TsvrmMlocClient::execute(Method method, QSqlQuery& query)
{
    if (!query.exec())
        throw DbError(QStringLiteral("The server method TsvrmMloc.%1 failed.").arg(methodName(method)), query.lastError());
}

int TsvrmMlocClient::preparedCount() const
{
    int n = 0;
    for (const auto& c : m_commands)
        n += c ? 1 : 0;
    return n;
}

bool TsvrmMlocClient::ServerConnection()
{
    QSqlQuery& query = command(kServerConnection);
    execute(kServerConnection, query);
    const bool answer = query.next() && query.value(0).toBool();
    query.finish();
    return answer;
}

ServerRows TsvrmMlocClient::rowsOf(Method method)
{
    QSqlQuery& query = command(method);
    execute(method, query);
    ServerRows result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.fieldNames.append(record.fieldName(i));
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        result.rows.append(row);
    }
    query.finish();
    return result;
}

ServerRows TsvrmMlocClient::Getmloc() { return rowsOf(kGetmloc); }
ServerRows TsvrmMlocClient::Getclients() { return rowsOf(kGetclients); }
ServerRows TsvrmMlocClient::GetUsers() { return rowsOf(kGetUsers); }
ServerRows TsvrmMlocClient::Getcalmain() { return rowsOf(kGetcalmain); }
ServerRows TsvrmMlocClient::GetH1700() { return rowsOf(kGetH1700); }

void TsvrmMlocClient::SetParams(const QString& medicaid)
{
    QSqlQuery& query = command(kSetParams);
    query.bindValue(0, medicaid);
    execute(kSetParams, query);
    query.finish();
}

void TsvrmMlocClient::SetCalmainParams(const QString& vuser)
{
    QSqlQuery& query = command(kSetCalmainParams);
    query.bindValue(0, vuser);
    execute(kSetCalmainParams, query);
    query.finish();
}

bool TsvrmMlocClient::received(Method method, const QString& sendKey)
{
    QSqlQuery& query = command(method);
    query.bindValue(0, sendKey);
    execute(method, query);
    const bool answer = query.next() && query.value(0).toBool();
    query.finish();
    return answer;
}

bool TsvrmMlocClient::AssessmentReceived(const QString& sendKey) { return received(kAssessmentReceived, sendKey); }
bool TsvrmMlocClient::PlanReceived(const QString& sendKey) { return received(kPlanReceived, sendKey); }
