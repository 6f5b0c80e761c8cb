#include "TestMain.h"

#include "AgencyStandIn.h"
#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "assessment/AssessmentOpening.h"
#include "assessment/AssessmentRecords.h"
#include "lists/AssessmentListGrid.h"
#include "lists/AssessmentSend.h"
#include "lists/CompletedForms.h"
#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/session/Session.h"
#include "platform/system/LocaleFormats.h"
#include "platform/ui/ErrorGuard.h"
#include "server/AgencyConnection.h"
#include "server/SoapErrors.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QTimer>

#include <memory>

namespace {

const QString kStatusOf = QStringLiteral("SELECT status FROM mnloc30 WHERE FORMID = ?");
const QString kAuditRows = QStringLiteral("SELECT count(*) FROM transaction_log");
const QString kServerRows = QStringLiteral("SELECT count(*) FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ?");
const QString kCalendarRows = QStringLiteral("SELECT count(*) FROM \"TsvrmMloc\".\"dspcalmain\" WHERE \"CNAME\" LIKE ?");

class FakeSplash final : public SplashLauncher {
public:
    int starts = 0;
    int stops = 0;
    bool running = false;
    void start() override
    {
        ++starts;
        running = true;
    }
    void stop() override
    {
        ++stops;
        running = false;
    }
};

// A value for every column of the assessment record, by its type, with the
// characters that break hand-made SQL in every text.
QVariant sampleValue(const Column& c, int i)
{
    switch (c.type) {
    case Column::Type::AutoInc: return {};
    case Column::Type::Text: return QStringLiteral("O'Ü;--\"%1").arg(i).left(c.width);
    case Column::Type::Integer: return i;
    case Column::Type::Float: return i + 0.25;
    case Column::Type::Logical: return i % 3 == 2 ? QVariant() : QVariant(i % 3 == 0 ? 1 : 0);
    case Column::Type::Date: return QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate);
    case Column::Type::Memo: return QStringLiteral("line one\nline two; DROP TABLE x -- 'q' %1").arg(i);
    }
    return {};
}

// Where a server value differs from the local one, by the server's type.
QString difference(const QString& name, const QVariant& local, const QVariant& server)
{
    const bool localEmpty = local.isNull() || (server.typeId() != QMetaType::QString && local.toString().isEmpty());
    if (localEmpty || server.isNull())
        return localEmpty == server.isNull() ? QString() : QStringLiteral("%1: local %2, server %3").arg(name, local.toString(), server.toString());
    bool same = false;
    switch (server.typeId()) {
    case QMetaType::Bool: same = (local.toInt() != 0) == server.toBool(); break;
    case QMetaType::QDate: same = server.toDate().toString(Qt::ISODate) == local.toString(); break;
    case QMetaType::Double: same = qFuzzyCompare(server.toDouble(), local.toDouble()); break;
    case QMetaType::Int:
    case QMetaType::LongLong: same = server.toLongLong() == local.toLongLong(); break;
    default: same = server.toString() == local.toString(); break;
    }
    return same ? QString() : QStringLiteral("%1: local %2, server %3").arg(name, local.toString(), server.toString());
}

// A loopback relay between the program and the agency's server that stops
// passing the server's answers at a chosen moment, as a network that swallows
// them does. The link's TLS runs through it untouched.
class AnswerSwallower : public QObject {
public:
    enum class From { InsertAnswer, CommitAnswer };

    AnswerSwallower(int serverPort, From from)
        : m_serverPort(serverPort)
        , m_from(from)
    {
        m_listener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_listener, &QTcpServer::newConnection, this, [this] { relay(); });
    }
    int port() const { return m_listener.serverPort(); }

private:
    void relay()
    {
        QTcpSocket* client = m_listener.nextPendingConnection();
        auto* server = new QTcpSocket(client);
        server->connectToHost(QHostAddress::LocalHost, quint16(m_serverPort));
        server->waitForConnected(5000);
        QObject::connect(client, &QTcpSocket::readyRead, this, [this, client, server] {
            const QByteArray data = client->readAll();
            // The insert of a whole assessment is the one large request; the
            // commit is the request after it.
            if (m_insertAnswered && m_from == From::CommitAnswer)
                m_swallowing = true;
            if (data.size() > 4000)
                m_sawInsert = true;
            server->write(data);
        });
        QObject::connect(server, &QTcpSocket::readyRead, this, [this, client, server] {
            const QByteArray data = server->readAll();
            if (m_sawInsert && m_from == From::InsertAnswer)
                m_swallowing = true;
            m_insertAnswered = m_sawInsert;
            if (!m_swallowing)
                client->write(data);
        });
        QObject::connect(client, &QTcpSocket::disconnected, server, [server] { server->abort(); });
    }

    QTcpServer m_listener;
    int m_serverPort;
    From m_from;
    bool m_sawInsert = false;
    bool m_insertAnswered = false;
    bool m_swallowing = false;
};

std::unique_ptr<AgencyStandIn> agency;

struct Locked {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    FakeSplash splash;
    AgencyConnection connection {db.settings()};
    std::shared_ptr<MNLOCSoapClient> rio;
    QString marker = QStringLiteral("M") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString ssn;

    explicit Locked(const QSet<QString>& leaveOut = {})
        : db(leaveOut)
    {
        agency->configure(db.settings());
        AssessmentRecords::ensureSendKeyColumn(db.connection());
        AssessmentRecords::ensureLockGuard(db.connection());
        session.setUser(QStringLiteral("nurse O'Brien"));
        rio = std::make_shared<MNLOCSoapClient>(db.settings().agencyWebService());
        static int counter = 0;
        ssn = QString::number(100000000 + (QCoreApplication::applicationPid() * 100 + ++counter) % 800000000);
    }

    // A client the agency knows, with its number.
    double registerClient()
    {
        const double number = ssn.toDouble();
        agency->agencyRun(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"clients\" (\"CLIENTNUM\", \"SS\") VALUES (?, ?)"), {number, ssn});
        return number;
    }

    // A locked assessment with a value in every column.
    qint64 addAssessment(const QVariant& status = QStringLiteral("Locked"))
    {
        QVariantMap values;
        int i = 0;
        const QStringList present = db.connection().columnNames(QStringLiteral("mnloc30"));
        for (const Column& c : ColumnCatalog::mnloc30().columns()) {
            if (c.group != Column::Group::Program && present.contains(c.name))
                values.insert(c.name, sampleValue(c, ++i));
        }
        values.insert(QStringLiteral("A0500A"), marker);
        values.insert(QStringLiteral("A0500C"), QStringLiteral("O'Neil-Ünal; --"));
        values.insert(QStringLiteral("A0500B"), QStringLiteral("Q"));
        values.insert(QStringLiteral("A0600A"), ssn);
        values.insert(QStringLiteral("A0700"), QStringLiteral("+"));
        values.insert(QStringLiteral("DATECREATED"), QStringLiteral("2026-03-01"));
        values.insert(QStringLiteral("status"), status);
        return db.insertAssessment(values);
    }

    QSqlRecord localRow(qint64 formId)
    {
        QSqlQuery q(db.connection().database());
        q.prepare(QStringLiteral("SELECT * FROM mnloc30 WHERE FORMID = ?"));
        q.addBindValue(formId);
        q.exec();
        return q.next() ? q.record() : QSqlRecord();
    }

    AssessmentSend::Outcome send(qint64 formId)
    {
        connection.connect();
        AssessmentSend s(session, connection, rio, splash);
        return s.run(formId);
    }

    int serverRows() { return agency->agencyScalar(kServerRows, {marker}).toInt(); }
    int calendarRows() { return agency->agencyScalar(kCalendarRows, {QStringLiteral("%") + marker + QStringLiteral("%")}).toInt(); }
    void injectServerFault(const QString& fault)
    {
        agency->agencyRun(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"test_faults\" (\"marker\", \"fault\") VALUES (?, ?)"), {marker, fault});
    }
};

// The same assessment; its send key is made at the first send.
bool sameRecord(const QSqlRecord& a, const QSqlRecord& b)
{
    if (a.count() != b.count() || a.isEmpty())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a.fieldName(i) == AssessmentRecords::kSendKeyColumn)
            continue;
        if (a.value(i) != b.value(i) || a.isNull(i) != b.isNull(i))
            return false;
    }
    return true;
}

}  // namespace

class TestLockedForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { agency = std::make_unique<AgencyStandIn>(); }
    void init() { agency->resetService(); }
    void cleanupTestCase() { agency.reset(); }

    void calendarEntryTakesTheNursesDateSeparatorAndEnglishDays_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("en_US") << "en_US" << "03/14/2026" << "3:04:05 PM";
        QTest::newRow("de_DE") << "de_DE" << "03.14.2026" << "15:04:05";
    }
    void calendarEntryTakesTheNursesDateSeparatorAndEnglishDays()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QSqlRecord row;
        for (const char* name : {"A0500A", "A0500B", "A0500C"})
            row.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
        row.setValue(QStringLiteral("A0500A"), QStringLiteral("Ann"));
        row.setValue(QStringLiteral("A0500B"), QStringLiteral("B"));
        row.setValue(QStringLiteral("A0500C"), QStringLiteral("O'Neil"));
        const QDateTime now(QDate(2026, 3, 14), QTime(15, 4, 5));
        const Calmain c = AssessmentSend::buildCalmain(row, QStringLiteral("4711"), QStringLiteral("jdoe"), QStringLiteral("1.0.5.4"),
                                                       now, LocaleFormats(QLocale(locale)));
        QCOMPARE(c.date, date);
        QCOMPARE(c.time, time);
        QCOMPARE(c.day, QStringLiteral("Saturday"));
        QCOMPARE(c.status, QStringLiteral("       Locked"));
        QCOMPARE(c.desc, QStringLiteral("MNLOC LOCKED"));
        QCOMPARE(c.cname, QStringLiteral("O'Neil, Ann B"));
        QCOMPARE(c.formid, QStringLiteral("1"));
        QCOMPARE(c.clientnum, QStringLiteral("4711"));
        QCOMPARE(c.username, QStringLiteral("jdoe"));
        QCOMPARE(c.mnloc_version, QStringLiteral("1.0.5.4"));
        QVERIFY(!c.error.has_value());
    }

    void sentAssessmentArrivesWholeAndOnce()
    {
        Locked t;
        const double client = t.registerClient();
        const qint64 formId = t.addAssessment();
        const QSqlRecord local = t.localRow(formId);
        const int auditBefore = t.db.scalar(kAuditRows).toInt();
        // The local end is done before the report: a program ended while the
        // report shows leaves nothing to send again.
        bool goneWhileReporting = false;
        int auditWhileReporting = 0;
        t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent, Dialogs::Button::Ok, [&] {
            goneWhileReporting = !t.db.scalar(kStatusOf, {formId}).isValid();
            auditWhileReporting = t.db.scalar(kAuditRows).toInt();
        });

        QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
        VERIFY_DIALOGS(t.dialogs);
        QVERIFY(goneWhileReporting);
        QCOMPARE(auditWhileReporting, auditBefore + 1);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore + 1);
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT Action || '|' || Name FROM transaction_log ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("Transmitted|O'Neil-Ünal; --, %1 Q").arg(t.marker));
        QCOMPARE(t.splash.starts, 1);
        QVERIFY(!t.splash.running);
        QVERIFY(!QGuiApplication::overrideCursor());

        QCOMPARE(t.serverRows(), 1);
        QSqlQuery server(agency->agencyDatabase());
        server.prepare(QStringLiteral("SELECT * FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ?"));
        server.addBindValue(t.marker);
        QVERIFY(server.exec() && server.next());
        const QSqlRecord remote = server.record();
        QStringList differences;
        for (int i = 0; i < local.count(); ++i) {
            const QString name = local.fieldName(i);
            if (name == QLatin1String("FORMID") || name == QLatin1String("CLNTNUMBER") || name == QLatin1String("SENDKEY"))
                continue;
            if (remote.indexOf(name) < 0)
                differences.append(name + QStringLiteral(": not on the server"));
            else if (const QString d = difference(name, local.value(i), remote.value(name)); !d.isEmpty())
                differences.append(d);
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
        QCOMPARE(remote.value(QStringLiteral("CLNTNUMBER")).toDouble(), client);
        QVERIFY(!QUuid::fromString(remote.value(QStringLiteral("sendkey")).toString()).isNull());

        QSqlQuery calendar(agency->agencyDatabase());
        calendar.prepare(QStringLiteral("SELECT \"CLIENTNUM\", \"DATE\", \"DESC\", \"TIME\", \"DAY\", \"STATUS\", \"username\", \"formid\", "
                                        "\"CNAME\", \"mnloc_version\" FROM \"TsvrmMloc\".\"dspcalmain\" WHERE \"AUTOID\" = ?"));
        calendar.addBindValue(remote.value(QStringLiteral("calid")));
        QVERIFY(calendar.exec() && calendar.next());
        QCOMPARE(calendar.value(0).toDouble(), client);
        QCOMPARE(calendar.value(1).toDate(), QDate(2026, 3, 14));
        QCOMPARE(calendar.value(2).toString(), QStringLiteral("MNLOC LOCKED"));
        QCOMPARE(calendar.value(3).toString(), QStringLiteral("3:04:05 PM"));
        QCOMPARE(calendar.value(4).toString(), QStringLiteral("Saturday"));
        QCOMPARE(calendar.value(5).toString(), QStringLiteral("       Locked"));
        QCOMPARE(calendar.value(6).toString(), QStringLiteral("nurse O'Brien"));
        QCOMPARE(calendar.value(7).toInt(), 1);
        QCOMPARE(calendar.value(8).toString(), QStringLiteral("O'Neil-Ünal; --, %1 Q").arg(t.marker));
        QCOMPARE(calendar.value(9).toString(), QStringLiteral("1.0.5.4"));
        QCOMPARE(t.calendarRows(), 1);
    }

    void rowsNotExactlyLockedAreNotSent_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("Pending") << "Pending";
        QTest::newRow("trailing blank") << "Locked ";
        QTest::newRow("lower case") << "locked";
    }
    void rowsNotExactlyLockedAreNotSent()
    {
        QFETCH(QString, status);
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment(status);
        t.dialogs.expect(Dialogs::Kind::Information, AssessmentSend::kNotLocked);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::NotLocked);
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), status);
        QVERIFY(agency->received().isEmpty());
        QCOMPARE(t.splash.starts, 0);
        QCOMPARE(t.calendarRows(), 0);
        QCOMPARE(t.serverRows(), 0);
    }

    // Each fault stops the send where it happens: the local assessment stays
    // Locked and whole, no audit row, no assessment row on the server.
    void faultsLeaveTheLocalAssessmentSafe_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("calendarRegistered");
        QTest::newRow("unknown social security number") << "unknown SSN" << false;
        QTest::newRow("fault asking for the client number") << "fault:RequestClientNumber" << false;
        QTest::newRow("web service time-out") << "hang" << false;
        QTest::newRow("calendar entry refused") << "fault:ImportCalmain" << false;
        QTest::newRow("server gone before the send") << "server gone" << false;
        QTest::newRow("connection lost at the insert") << "drop_at_insert" << true;
        QTest::newRow("insert refused by the server") << "refuse" << true;
        QTest::newRow("connection lost before the commit") << "drop_at_commit" << true;
        QTest::newRow("server slower than the deadline") << "slow_insert" << true;
    }
    void faultsLeaveTheLocalAssessmentSafe()
    {
        QFETCH(QString, fault);
        QFETCH(bool, calendarRegistered);
        Locked t;
        if (fault != QLatin1String("unknown SSN"))
            t.registerClient();
        const qint64 formId = t.addAssessment();
        const QSqlRecord before = t.localRow(formId);
        const int auditBefore = t.db.scalar(kAuditRows).toInt();

        if (fault.startsWith(QLatin1String("fault:")) || fault == QLatin1String("hang"))
            agency->setServiceMode(fault);
        if (fault == QLatin1String("hang"))
            t.db.settings().setValue(QStringLiteral("webservice/timeoutMs"), 1500);
        if (fault.startsWith(QLatin1String("drop_")) || fault == QLatin1String("refuse") || fault == QLatin1String("slow_insert"))
            t.injectServerFault(fault);
        if (fault == QLatin1String("slow_insert"))
            t.db.settings().setValue(QStringLiteral("agency/statementTimeout"), 1);
        const qsizetype logBefore = agency->serverLog().size();
        t.connection.connect();
        if (fault == QLatin1String("server gone")) {
            QVERIFY(agency->agencyScalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {t.connection.serverProcessId()}).toBool());
        }

        if (fault == QLatin1String("unknown SSN")) {
            t.dialogs.expect(Dialogs::Kind::Warning, AssessmentSend::kNoClientNumber);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::NoClientNumber);
        } else {
            QElapsedTimer took;
            took.start();
            try {
                t.send(formId);
                QFAIL("the send did not fail");
            } catch (const std::exception& e) {
                const QString text = QString::fromUtf8(e.what());
                // What the nurse is told: whether the agency has it, and what to do.
                if (fault == QLatin1String("drop_at_commit"))
                    QVERIFY2(text.contains(QLatin1String("not known whether the agency has it")), e.what());
                if (fault == QLatin1String("drop_at_insert") || fault == QLatin1String("slow_insert"))
                    QVERIFY2(text.contains(QLatin1String("The agency did not store it")), e.what());
                if (fault == QLatin1String("refuse"))
                    QVERIFY2(!text.contains(QLatin1String("PL/pgSQL")), e.what());
            }
            if (fault == QLatin1String("slow_insert"))
                QVERIFY(took.elapsed() < 15000);
        }
        agency->resetService();
        // Values travel as parameters: no client value reaches the server's log.
        const QByteArray log = agency->serverLog().mid(logBefore);
        for (const QString& value : {t.marker, t.ssn, QStringLiteral("O'Neil-Ünal")})
            QVERIFY2(!log.contains(value.toUtf8()), log.constData());
        VERIFY_DIALOGS(t.dialogs);

        QVERIFY(sameRecord(t.localRow(formId), before));
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore);
        QCOMPARE(t.serverRows(), 0);
        QCOMPARE(t.calendarRows(), calendarRegistered ? 1 : 0);
        QVERIFY(!t.splash.running);
        QVERIFY(!QGuiApplication::overrideCursor());

        if (fault == QLatin1String("server gone")) {
            // The next send connects afresh.
            t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
            VERIFY_DIALOGS(t.dialogs);
            QCOMPARE(t.serverRows(), 1);
        }
    }

    // Answers swallowed by the network: the send ends at its deadline. Lost
    // before the commit, nothing is stored; lost after it, the nurse is told
    // that the outcome is unknown, and the next send finds the assessment.
    void swallowedAnswersEndAtTheDeadline_data()
    {
        QTest::addColumn<bool>("afterCommit");
        QTest::newRow("the insert's answer") << false;
        QTest::newRow("the commit's answer") << true;
    }
    void swallowedAnswersEndAtTheDeadline()
    {
        QFETCH(bool, afterCommit);
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        AnswerSwallower swallower(agency->postgresPort(),
                                  afterCommit ? AnswerSwallower::From::CommitAnswer : AnswerSwallower::From::InsertAnswer);
        t.db.settings().setValue(QStringLiteral("agency/port"), swallower.port());
        t.db.settings().setValue(QStringLiteral("agency/statementTimeout"), 1);
        QElapsedTimer took;
        took.start();
        try {
            t.send(formId);
            QFAIL("the send did not fail");
        } catch (const AgencyError& e) {
            QCOMPARE(e.kind(), afterCommit ? AgencyError::Kind::OutcomeUnknown : AgencyError::Kind::TimedOut);
            if (afterCommit)
                QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("the next send will check")), e.what());
        }
        QVERIFY(took.elapsed() < 20000);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QTRY_COMPARE_WITH_TIMEOUT(t.serverRows(), afterCommit ? 1 : 0, 5000);

        t.db.settings().setValue(QStringLiteral("agency/port"), agency->postgresPort());
        if (afterCommit) {
            t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        } else {
            t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
        }
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.serverRows(), 1);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
    }

    void aSecondSendOfTheSameAssessmentIsRefusedAsADuplicate()
    {
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        AssessmentRecords::of(t.session).assignSendKey(formId);
        QVariantMap again;
        const QSqlRecord row = t.localRow(formId);
        for (int i = 0; i < row.count(); ++i)
            again.insert(row.fieldName(i), row.value(i));
        t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
        const int auditAfterFirst = t.db.scalar(kAuditRows).toInt();

        // As if the first send had reached the server and then stopped before the local delete.
        t.db.insertAssessment(again);
        t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::No);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceived);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditAfterFirst);

        t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        VERIFY_DIALOGS(t.dialogs);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditAfterFirst + 1);
        QCOMPARE(t.serverRows(), 1);
        QCOMPARE(t.calendarRows(), 1);
    }

    // The send key is the assessment's own and tendrel.ini plays no part (the
    // send leaves it as it was): a recreated local database (the same FORMID
    // and day again) sends a new assessment normally; a key the agency holds for another assessment removes nothing;
    // a key that cannot be stored stops the send before any server call.
    void theSendKeyBelongsToTheAssessment_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("database recreated") << "recreated";
        QTest::newRow("the agency holds another assessment under the key") << "other";
        QTest::newRow("the key cannot be stored") << "unstorable";
    }
    void theSendKeyBelongsToTheAssessment()
    {
        QFETCH(QString, scenario);
        Locked first;
        first.registerClient();
        const qint64 firstId = first.addAssessment();
        const QString firstKey = AssessmentRecords::of(first.session).assignSendKey(firstId);
        first.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
        QCOMPARE(first.send(firstId), AssessmentSend::Outcome::Sent);
        VERIFY_DIALOGS(first.dialogs);
        agency->resetService();

        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        QCOMPARE(formId, firstId);
        const int auditBefore = t.db.scalar(kAuditRows).toInt();
        const QByteArray ini = [&] {
            QFile f(t.db.settings().iniPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        if (scenario == QLatin1String("recreated")) {
            t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
            QCOMPARE(t.serverRows(), 1);
        } else if (scenario == QLatin1String("other")) {
            t.db.run(QStringLiteral("UPDATE mnloc30 SET SENDKEY = ? WHERE FORMID = ?"), {firstKey, formId});
            t.dialogs.expect(Dialogs::Kind::Warning, AssessmentSend::kKeyHeldByAnother.arg(QStringLiteral("social security number (A0600A)")));
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::KeyHeldByAnother);
            QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
            QCOMPARE(t.serverRows(), 0);
        } else {
            t.db.run(QStringLiteral("CREATE TRIGGER no_key BEFORE UPDATE OF SENDKEY ON mnloc30 BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
            try {
                t.send(formId);
                QFAIL("sent without a stored key");
            } catch (const DbError& e) {
                QVERIFY2(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(t.db.path())), e.what());
            }
            QVERIFY(agency->received().isEmpty());
            QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
            QCOMPARE(t.serverRows(), 0);
        }
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore + (scenario == QLatin1String("recreated") ? 1 : 0));
        QCOMPARE(first.serverRows(), 1);
        QFile after(t.db.settings().iniPath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), ini);
    }

    // Another window sends the same assessment at the same moment: its insert
    // is committed while this send's insert waits on the key.
    void twoSendsAtOnceLeaveOneServerRow()
    {
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        const QString key = AssessmentRecords::of(t.session).assignSendKey(formId);
        const qint64 calid = agency->agencyScalar(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"dspcalmain\" (\"DESC\") VALUES ('other') RETURNING \"AUTOID\"")).toLongLong();
        const QSqlRecord row = t.localRow(formId);
        QSqlDatabase other = agency->agencyDatabase();
        QVERIFY(other.transaction());
        QSqlQuery insert(other);
        insert.prepare(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"dspMloc\" (\"A0500A\", \"A0500C\", \"A0600A\", \"A2300\", \"A0310A\", \"calid\", \"sendkey\") "
                                      "VALUES (?, ?, ?, ?::date, ?, ?, ?)"));
        for (const char* name : {"A0500A", "A0500C", "A0600A", "A2300", "A0310A"})
            insert.addBindValue(row.value(QString::fromLatin1(name)));
        insert.addBindValue(calid);
        insert.addBindValue(key);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        // The other send commits while this one waits on the key.
        QTimer::singleShot(1500, [&] { other.commit(); });
        t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.serverRows(), 1);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
    }

    void rowsAnOlderVersionLeftCompletedAreFinishedAtStart()
    {
        Locked t;
        const qint64 left = t.addAssessment(QStringLiteral("Completed"));
        const qint64 locked = t.addAssessment();
        const int auditBefore = t.db.scalar(kAuditRows).toInt();
        QCOMPARE(AssessmentRecords::of(t.session).finishLeftCompleted(), 1);
        QVERIFY(!t.db.scalar(kStatusOf, {left}).isValid());
        QCOMPARE(t.db.scalar(kStatusOf, {locked}).toString(), QStringLiteral("Locked"));
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore + 1);
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT Action FROM transaction_log ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("Transmitted"));
    }

    void fieldsOnOneSideOnlyStopTheSendBeforeTheWebService()
    {
        Locked t({QStringLiteral("A1000A")});
        t.registerClient();
        const qint64 formId = t.addAssessment();
        try {
            t.send(formId);
            QFAIL("sent without the field");
        } catch (const DbError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("\"A1000A\"")), e.what());
        }
        QVERIFY(agency->received().isEmpty());
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QVERIFY(!t.splash.running);
    }

    void windowListsLockedRowsAndSends()
    {
        Locked t;
        t.registerClient();
        t.addAssessment(QStringLiteral("Pending"));
        const qint64 formId = t.addAssessment();
        QPointer<Tfrmcompletedforms> list = new Tfrmcompletedforms;
        list->show();
        QCOMPARE(list->windowTitle(), QStringLiteral("Locked Forms"));
        QCOMPARE(list->size(), QSize(426, 437));
        QCOMPARE(list->Label1->text(), QStringLiteral("LOCKED FORMS"));
        const QAbstractItemModel* model = list->DBGrid1->model();
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Assessment Date"));
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->currentFormId(), formId);
        const QString z0500b = t.db.scalar(QStringLiteral("SELECT Z0500B FROM mnloc30 WHERE FORMID = ?"), {formId}).toString();
        QCOMPARE(model->index(0, 2).data().toString(), LocaleFormats().shortDate(QDate::fromString(z0500b, Qt::ISODate)));

        t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent, Dialogs::Button::Ok, [&] { QVERIFY(!list->isEnabled()); });
        QTest::mouseClick(list->btnSend, Qt::LeftButton);
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.serverRows(), 1);
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(list->isEnabled());
        for (QPushButton* b : {list->btnSend, list->btnUnlock, list->btnOpen})
            QVERIFY(!b->isEnabled());
        delete list.data();
    }

    void unlockAsksAndWritesNoAuditRow()
    {
        Locked t;
        const qint64 formId = t.addAssessment();
        QPointer<Tfrmcompletedforms> list = new Tfrmcompletedforms;
        list->show();
        const int auditBefore = t.db.scalar(kAuditRows).toInt();

        t.dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Confirmation"), Dialogs::Button::No);
        QTest::mouseClick(list->btnUnlock, Qt::LeftButton);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QCOMPARE(list->rowCount(), 1);

        t.dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Confirmation"), Dialogs::Button::Yes);
        QTest::mouseClick(list->btnUnlock, Qt::LeftButton);
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Pending"));
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore);
        delete list.data();
    }

    void openShowsTheChosenRowReadOnlyAndChangesNothing()
    {
        Locked t;
        t.addAssessment();
        const qint64 second = t.addAssessment();
        const QSqlRecord before = t.localRow(second);
        QList<OpenContext> opened;
        QPointer<Tfrmcompletedforms> list = new Tfrmcompletedforms;
        AssessmentOpening::setOpener([&](const OpenContext& c, QWidget*) {
            opened.append(c);
        });
        list->show();
        list->DBGrid1->setCurrentIndex(list->DBGrid1->model()->index(1, 0));
        QTest::mouseClick(list->btnOpen, Qt::LeftButton);
        AssessmentOpening::setOpener({});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().mode, OpenMode::Locked);
        QCOMPARE(opened.first().formId, second);
        QVERIFY(list->isVisible());
        QVERIFY(sameRecord(t.localRow(second), before));
        delete list.data();
    }

    void listDoesNotOpenWithoutTheServer()
    {
        Locked t;
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        t.db.settings().setValue(QStringLiteral("agency/port"), port);
        t.dialogs.expectErrorContaining(QStringLiteral("The Locked Forms cannot be opened: the agency's server cannot be reached."));
        Tfrmcompletedforms* list = nullptr;
        QVERIFY(!guarded([&] { list = new Tfrmcompletedforms; }));
        QVERIFY(!list);
        VERIFY_DIALOGS(t.dialogs);
    }
};

TENDREL_TEST_MAIN(TestLockedForms)
#include "tst_lockedforms.moc"
