#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

class AgencyConnection;

// The rows a server method returned, read whole.
struct ServerRows {
    QStringList fieldNames;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    // The value of a field (by name, ignoring case) in a row; invalid when unknown.
    QVariant value(int row, const QString& field) const;
};

// The server methods of the server class "TsvrmMloc": each is a function of
// that name in the schema "TsvrmMloc". A method's statement is prepared at its
// first call and kept for later calls. Failures throw DbError.
// qryBeforeOpen and qryMaxCalidBeforeOpen took a data set and have no form on
// this server; nothing calls them.
class TsvrmMlocClient {
public:
    explicit TsvrmMlocClient(AgencyConnection& connection);
    ~TsvrmMlocClient();
    TsvrmMlocClient(const TsvrmMlocClient&) = delete;
    TsvrmMlocClient& operator=(const TsvrmMlocClient&) = delete;

    bool ServerConnection();
    ServerRows Getmloc();
    ServerRows Getclients();
    ServerRows GetUsers();
    ServerRows Getcalmain();
    ServerRows GetH1700();
    void SetParams(const QString& medicaid);
    void SetCalmainParams(const QString& vuser);
    // Whether the agency already holds the assessment sent under this key.
    bool AssessmentReceived(const QString& sendKey);
    // Whether the agency already holds the service plan sent under this key.
    bool PlanReceived(const QString& sendKey);

    // How many statements are prepared (each method's at its first call).
    int preparedCount() const;

private:
    enum Method { kServerConnection, kGetmloc, kGetclients, kGetUsers, kGetcalmain, kGetH1700, kSetParams, kSetCalmainParams, kAssessmentReceived,
                  kPlanReceived,
                  kMethodCount };

    QSqlQuery& command(Method method);
    void execute(Method method, QSqlQuery& query);
    ServerRows rowsOf(Method method);
    bool received(Method method, const QString& sendKey);
    static QString methodName(Method method);

    AgencyConnection& m_connection;
    std::array<std::unique_ptr<QSqlQuery>, kMethodCount> m_commands;
};
