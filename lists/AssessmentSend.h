#pragma once

#include "platform/ui/BusyCursor.h"
#include "server/MNLOC.h"
#include "server/ServerMethodsClient.h"

#include <QDateTime>
#include <QProcess>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AgencyConnection;
class LocaleFormats;
class QWidget;
class RemoteDataSet;
class Session;

// The separate splash program shown while the send waits for the server.
class SplashLauncher {
public:
    virtual ~SplashLauncher() = default;
    // A failed start is silent: the send goes on without it.
    virtual void start() = 0;
    // Ends what start() started, and nothing else.
    virtual void stop() = 0;
};

// The splash program "loading" beside the program, started with "True".
class SplashProcess final : public SplashLauncher {
public:
    explicit SplashProcess(const QString& programPath);
    ~SplashProcess() override;
    void start() override;
    void stop() override;

private:
    QString m_path;
    QProcess m_process;
};

// Sends one locked assessment to the agency: the client number by social
// security number, the calendar entry, the row copied by name into "dspMloc",
// then locally Completed, the "Transmitted" audit row and the row deleted.
// Any failure stops the send where it is and throws; the local row then stays
// Locked and whole. Questions and reports go through the Dialogs seam.
class AssessmentSend {
public:
    enum class Outcome {
        Sent,
        NotLocked,         // the row is not exactly "Locked": nothing was asked of any server
        NoClientNumber,    // the agency does not know the social security number
        AlreadyReceived,   // the agency has it as it is, from an earlier send; the nurse kept the local row
        AlreadyReceivedRemoved,  // ... and the nurse had the local row completed and removed
        DifferentFormKept,       // the agency holds something else from an earlier send of it; the nurse kept this one locked, unsent
        NotStorable,       // the agency's database cannot store some of its characters: nothing was sent
    };

    AssessmentSend(Session& session, AgencyConnection& connection, std::shared_ptr<MNLOCSoapClient> rio, SplashLauncher& splash,
                   QWidget* parent = nullptr);

    Outcome run(qint64 formId);
    // The client number the web service gave in this send.
    QString client() const { return m_client; }

    // The calendar entry of a send, from one clock reading.
    static Calmain buildCalmain(const QSqlRecord& row, const QString& client, const QString& user, const QString& version,
                                const QDateTime& now, const LocaleFormats& formats);
    // Names that one side has and the other lacks, as messages; empty when the
    // server's assessment fields and the local columns match.
    static QStringList fieldMismatches(const QSqlRecord& local, const RemoteDataSet& remote);

    // Texts the nurse sees.
    static const QString kSent;
    static const QString kNotLocked;
    static const QString kNoClientNumber;
    static const QString kAlreadyReceived;
    // %1: how the Locked Forms list shows the assessment, as " (name; date)";
    // %2: what differs (differingItems).
    static const QString kDifferentForm;
    static const QString kNotStorable;
    static const QString kSentElsewhere;
    static const QString kLocalEndFailed;
    static const QString kLocalEndDiskFull;

private:
    // Server fields the send fills itself rather than copying.
    static bool isFilledBySend(const QString& name);
    Outcome send(qint64 formId, const QSqlRecord& row);
    // The hourglass and the wait's window show while the send waits, never
    // behind a message; a Cancel in the wait's window ends the whole send.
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
    int soapTimeoutMs() const;
    std::shared_ptr<MNLOCSoap> service();
    // A new row of the assessment's own fields; the send's fields follow later.
    static void copyInto(RemoteDataSet& remote, const QSqlRecord& row);
    void addSendFields(RemoteDataSet& remote, const QString& calid, const QString& key) const;
    // What the agency holds under the send key: an end of the send, or none when
    // the nurse chose to send this one as a new form (`key` is then its new key).
    std::optional<Outcome> heldByAgency(qint64 formId, const QSqlRecord& row, const ReceivedCheck& check, const RemoteDataSet& remote,
                                        QString& key);
    Outcome alreadyReceived(qint64 formId);
    // False when another send already removed the row.
    bool completeLocally(qint64 formId);

    Session& m_session;
    AgencyConnection& m_connection;
    std::shared_ptr<MNLOCSoapClient> m_rio;
    SplashLauncher& m_splash;
    QWidget* m_parent;
    QString m_client;
    std::optional<BusyCursor> m_busy;
    std::optional<soap::WaitScope> m_wait;
};
