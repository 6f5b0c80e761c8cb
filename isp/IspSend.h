#pragma once

#include "server/ServerMethodsClient.h"

#include <QString>
#include <QtGlobal>

class AgencyConnection;
class Connection;
class ServicePlan;
class Session;
class QWidget;

// Sends one locked service plan to the agency's "dspfrmh1700", from the ISP
// list or the ISP form with the window's own server link: the plan is copied
// by name into the server's fields (the server's rows are never read) and
// inserted in one server transaction; only a committed insert marks the local
// plan "Completed", which stays in the table. A refused insert rolls back and
// throws, leaving the plan "Locked". The agency keeps each plan once, under
// the plan's own key, so a repeated send stores nothing twice.
// The link is disconnected after each send; the next one connects again.
class IspSend {
public:
    enum class Outcome {
        Sent,
        NotLocked,              // the plan is not exactly "Locked": nothing was sent
        AlreadyReceived,        // the agency has it from an earlier send; the plan stays "Locked"
        AlreadyReceivedMarked,  // ... and the nurse had it marked "Completed"
        KeyHeldByAnother,       // the agency holds a different plan under this one's key: the plan stays "Locked"
    };

    IspSend(Session& session, AgencyConnection& connection, QWidget* parent = nullptr);

    Outcome run(qint64 autoid);

    // The plan's own key at the agency, made once on this computer and kept in
    // the local column SENDKEY, which older tables get at the first send.
    static void ensureSendKeyColumn(const Connection& connection);
    // Throws DbError naming the database file when the key cannot be stored.
    static QString assignSendKey(const Connection& connection, qint64 autoid);
    // The items by which the agency tells whether what it holds under the key is this plan.
    static QList<IdentifyingItem> identity(const ServicePlan& plan);

    // Texts the nurse sees.
    static const QString kSent;
    static const QString kNotLocked;
    static const QString kAlreadyReceived;
    static const QString kKeyHeldByAnother;

private:
    Outcome send(qint64 autoid, const ServicePlan& plan);
    Outcome alreadyReceived(qint64 autoid, const ReceivedCheck& check);
    void markCompleted(qint64 autoid);

    Session& m_session;
    AgencyConnection& m_connection;
    QWidget* m_parent;
};
