#pragma once

#include "platform/ui/BusyCursor.h"
#include "server/CallWait.h"
#include "server/ServerMethodsClient.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class AgencyConnection;
class Connection;
class ServicePlan;
class Session;
class QWidget;
class RemoteDataSet;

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
        AlreadyReceived,        // the agency has it as it is, from an earlier send; the plan stays "Locked"
        AlreadyReceivedMarked,  // ... and the nurse had it marked "Completed"
        DifferentFormKept,      // the agency holds something else from an earlier send of it; the nurse kept this one "Locked", unsent
        NotStorable,            // the agency's database cannot store some of its characters: nothing was sent
    };

    IspSend(Session& session, AgencyConnection& connection, QWidget* parent = nullptr);

    Outcome run(qint64 autoid);

    // The plan's own key at the agency, made once on this computer and kept in
    // the local column SENDKEY, which older tables get at the first send.
    static void ensureSendKeyColumn(const Connection& connection);
    // Throws DbError naming the database file when the key cannot be stored.
    static QString assignSendKey(const Connection& connection, qint64 autoid);
    // A new key in place of `oldKey`, so the agency takes the plan as a new
    // form; returns the plan's key afterwards (another send's when that one
    // renewed it first).
    static QString renewSendKey(const Connection& connection, qint64 autoid, const QString& oldKey);

    // Texts the nurse sees.
    static const QString kSent;
    static const QString kNotLocked;
    static const QString kAlreadyReceived;
    // %1: how the ISP list shows the plan, as " (name; dates)"; %2: what differs (differingItems).
    static const QString kDifferentForm;
    static const QString kNotStorable;
    static const QString kLocalEndDiskFull;

private:
    Outcome send(qint64 autoid, const ServicePlan& plan);
    // What the agency holds under the send key: an end of the send, or none when
    // the nurse chose to send this one as a new form (`key` is then its new key).
    std::optional<Outcome> heldByAgency(qint64 autoid, const ServicePlan& plan, const ReceivedCheck& check, const RemoteDataSet& remote,
                                        QString& key);
    void markCompleted(qint64 autoid);
    // The hourglass and the wait's window show while the send waits, never behind a message.
    void busy()
    {
        m_busy.emplace();
        m_wait.emplace();
    }
    void idle()
    {
        m_wait.reset();
        m_busy.reset();
    }

    Session& m_session;
    AgencyConnection& m_connection;
    QWidget* m_parent;
    std::optional<BusyCursor> m_busy;
    std::optional<soap::WaitScope> m_wait;
};
