#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>


class AgencyConnection;

// What the agency holds under a send key: nothing, or a form whose fields
// are each the same as what this computer sends now, or not.
struct ReceivedCheck {
    bool held = false;
    QStringList differing;  // the fields that hold something else at the agency, as the server names them

    // The agency has this very form: the same key and the same content.
    bool sameContent() const { return held && differing.isEmpty(); }
};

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
    // Whether the agency holds an assessment under this key, and which of the
    // fields about to be sent (RemoteDataSet::rowAsSent) hold something else there.
    ReceivedCheck AssessmentReceived(const QString& sendKey, const QJsonObject& sent);
    // The same for a service plan.
    ReceivedCheck PlanReceived(const QString& sendKey, const QJsonObject& sent);

    // How many statements are prepared (each method's at its first call).
    int preparedCount() const;

private:
    enum Method { kServerConnection, kGetmloc, kGetclients, kGetUsers, kGetcalmain, kGetH1700, kSetParams, kSetCalmainParams, kAssessmentReceived,
                  kPlanReceived,
                  kMethodCount };

    // Runs the method's statement, prepared on the connection at its first call.
    ServerRows call(Method method, const QVariantList& values = {});
    ServerRows rowsOf(Method method) { return call(method); }
    ReceivedCheck received(Method method, const QString& sendKey, const QJsonObject& sent);
    static QString methodName(Method method);

    AgencyConnection& m_connection;
};
