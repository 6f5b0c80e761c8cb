/*
 * Tests the way of a locked assessment from the local database to the agency's server, and the
 * window that lists, opens, unlocks and sends such assessments. Tests that need data build a
 * Locked fixture, set up against one AgencyStandIn shared by the whole run. Expected boxes are
 * scripted before the send or click that raises them and checked with VERIFY_DIALOGS afterwards.
 * AnswerSwallower, put between program and server through the port setting, plays a failing
 * network. Results are then read on both sides: local status and audit rows, server assessments
 * and calendar entries.
 */
#include "TestMain.h"

#include "AgencyStandIn.h"
#include "HostileEnvironment.h"
#include "UnansweredListener.h"
#include "WaitCanceller.h"
#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "SqliteDiskSpace.h"
#include "TestDatabase.h"
#include "UserInput.h"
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
#include "server/RemoteDataSet.h"
#include "server/SoapErrors.h"

#include <QAbstractItemModel>
#include <QJsonDocument>
#include <QJsonObject>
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
#include <QScopeGuard>
#include <QTimer>

#include <memory>

namespace {

// Run through TestDatabase::scalar, whose result is invalid when the row is gone. Tests therefore
// check isValid() for a removed assessment and the text for one that stayed.
const QString kStatusOf = QStringLiteral("SELECT status FROM mnloc30 WHERE FORMID = ?");
const QString kAuditRows = QStringLiteral("SELECT count(*) FROM transaction_log");
// Matches on the fixture's marker, which stands in A0500A, and not on the send key. Two versions
// of one assessment under different keys therefore count as 2.
const QString kServerRows = QStringLiteral("SELECT count(*) FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ?");
// LIKE is needed because CNAME holds the whole name, as in "Last, First Q", and the marker is only
// the first name in the middle of it.
const QString kCalendarRows = QStringLiteral("SELECT count(*) FROM \"TsvrmMloc\".\"dspcalmain\" WHERE \"CNAME\" LIKE ?");

// Stands in for the real splash so that tests can tell "never started" (starts is 0) from "started
// and ended again" (running is false after the send).
class FakeSplash final : public SplashLauncher {
public:
    int starts = 0;
    int stops = 0;
    bool running = false;
    std::function<void()> stopped;  // runs after each stop
    void start() override
    {
        ++starts;
        running = true;
    }
    void stop() override
    {
        ++stops;
        running = false;
        // Calling an empty std::function throws, so the hook is tested first. It runs after
        // running is cleared, so it already sees the splash as ended.
        if (stopped)
            stopped();
    }
};

// A value for every column of the assessment record, by its type, with the
// characters that break hand-made SQL in every text.
QVariant sampleValue(const Column& c, int i)
{
    // The number i makes neighbouring columns differ, so a value that lands in the wrong column
    // shows up in the comparison with the server.
    switch (c.type) {
    case Column::Type::AutoInc: return {};
    // Cut to the column's width after the number is added: a wide column with i = 5 gets all of
    // O'Ü;--"5, while a column one character wide gets just O.
    case Column::Type::Text: return QStringLiteral("O'Ü;--\"%1").arg(i).left(c.width);
    case Column::Type::Integer: return i;
    case Column::Type::Float: return i + 0.25;
    // Goes round yes, no and NULL: i = 3 gives 1, i = 4 gives 0 and i = 5 gives NULL, so all three
    // states travel to the server.
    case Column::Type::Logical: return i % 3 == 2 ? QVariant() : QVariant(i % 3 == 0 ? 1 : 0);
    // Kept as ISO text, the form in which difference() compares dates. For example, i = 59 gives
    // 2020-02-29.
    case Column::Type::Date: return QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate);
    case Column::Type::Memo: return QStringLiteral("line one\nline two; DROP TABLE x -- 'q' %1").arg(i);
    }
    return {};
}

// Where a server value differs from the local one, by the server's type.
QString difference(const QString& name, const QVariant& local, const QVariant& server)
{
    // An empty local text counts as no value when the server's column is a date, number or yes/no,
    // which cannot hold an empty text. Against a text column it stays a value, so a local '' and a
    // server NULL are reported as different.
    const bool localEmpty = local.isNull() || (server.typeId() != QMetaType::QString && local.toString().isEmpty());
    // With a value missing on at least one side there is nothing to convert: both missing is
    // equal, one missing is a difference.
    if (localEmpty || server.isNull())
        return localEmpty == server.isNull() ? QString() : QStringLiteral("%1: local %2, server %3").arg(name, local.toString(), server.toString());
    // The server's type decides how the two are compared, because the local side holds yes/no as 1
    // or 0 and dates as text. A local 1 equals a server true, and a local 2020-02-29 equals that
    // date.
    bool same = false;
    switch (server.typeId()) {
    case QMetaType::Bool: same = (local.toInt() != 0) == server.toBool(); break;
    case QMetaType::QDate: same = server.toDate().toString(Qt::ISODate) == local.toString(); break;
    // A relative comparison, so the last digits lost on the way do not matter. Near zero it would
    // be very strict, but the sample numbers i + 0.25 stay away from zero.
    case QMetaType::Double: same = qFuzzyCompare(server.toDouble(), local.toDouble()); break;
    case QMetaType::Int:
    case QMetaType::LongLong: same = server.toLongLong() == local.toLongLong(); break;
    default: same = server.toString() == local.toString(); break;
    }
    // An empty result means equal; callers collect only the non-empty ones, so one run reports
    // every column that differs.
    return same ? QString() : QStringLiteral("%1: local %2, server %3").arg(name, local.toString(), server.toString());
}

// A loopback relay between the program and the agency's server that stops
// passing the server's answers at a chosen moment, as a network that swallows
// them does: from the start (a server that takes the connection and never
// answers), from the answer to the insert of the assessment, or from the answer
// to the commit after it; or never, until its connections are cut. The link's TLS runs through it untouched, so requests
// are told apart by turn and size only: the insert is the send's second large
// request, after the check of what the agency holds; the commit comes next.
class AnswerSwallower : public QObject {
public:
    // Never passes everything on and serves tests that end the link themselves with cut().
    enum class From { Connect, InsertAnswer, CommitAnswer, Never };

    AnswerSwallower(int serverPort, From from)
        : m_serverPort(serverPort)
        , m_from(from)
    {
        // Without a port number the system picks a free one. Tests read it with port() and write
        // it into the settings before the program connects.
        m_listener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_listener, &QTcpServer::newConnection, this, [this] { relay(); });
    }
    int port() const { return m_listener.serverPort(); }
    // Whether an answer is being swallowed now.
    bool swallowing() const { return m_swallowing; }
    // Ends every connection it relays, as a network that fails does.
    void cut()
    {
        // Accepted sockets are children of the listener and each server socket is a child of its
        // client socket. The recursive search therefore finds both ends of every relayed
        // connection.
        for (QTcpSocket* socket : m_listener.findChildren<QTcpSocket*>())
            socket->abort();
    }

private:
    // A request is large when its bytes together exceed this. The relay relies on just the check
    // and the insert of a send passing it, so a change that makes another early request this big
    // would move the moment of swallowing.
    static constexpr qint64 kLargeRequest = 4000;

    void relay()
    {
        QTcpSocket* client = m_listener.nextPendingConnection();
        // The connection stays open and its bytes unread, so the program sees a successful connect
        // followed by silence, not a refusal.
        if (m_from == From::Connect) {
            m_swallowing = true;  // taken, never answered
            return;
        }
        // Owned by the client socket, so the two ends of a connection go away together.
        auto* server = new QTcpSocket(client);
        server->connectToHost(QHostAddress::LocalHost, quint16(m_serverPort));
        // The relay shares the test's thread, so nothing else in that thread runs during this
        // wait; the limit of 5 seconds bounds it.
        server->waitForConnected(5000);
        QObject::connect(client, &QTcpSocket::readyRead, this, [this, client, server] {
            const QByteArray data = client->readAll();
            // The first bytes after an answer open a new request and later pieces add to it. A
            // request that arrives as 4096 and 1904 bytes is one request of 6000 and counts as
            // large.
            if (!m_clientsTurn) {
                m_clientsTurn = true;
                m_requestBytes = 0;
                ++m_requests;
            }
            m_requestBytes += data.size();
            // Requests are still passed on while answers are swallowed. That is how a commit takes
            // effect on the server although the program never hears of it.
            server->write(data);
        });
        QObject::connect(server, &QTcpSocket::readyRead, this, [this, client, server] {
            const QByteArray data = server->readAll();
            // The first piece of an answer closes the request, and only now is its full size
            // known. The decision falls before this piece is passed on, so not even the start of a
            // swallowed answer gets through.
            if (m_clientsTurn) {
                m_clientsTurn = false;
                // The counter grows for large requests alone, because the size is tested first. A
                // third large request no longer matches 2, so the insert's number, once noted,
                // stays.
                if (m_requestBytes > kLargeRequest && ++m_largeRequests == 2)
                    m_insertRequest = m_requests;
                // If the insert was request 12, InsertAnswer swallows the answer to 12 and
                // CommitAnswer that to 13. The test for m_insertRequest > 0 matters: without it
                // CommitAnswer would match 0 + 1 and swallow the answer to the very first request.
                if ((m_from == From::InsertAnswer && m_insertRequest > 0 && m_requests == m_insertRequest)
                    || (m_from == From::CommitAnswer && m_insertRequest > 0 && m_requests == m_insertRequest + 1))
                    m_swallowing = true;
            }
            // Nothing sets the flag back, so a relay that has begun to swallow stays silent. Tests
            // go on by pointing the port setting at the server itself.
            if (!m_swallowing)
                client->write(data);
        });
        // When the program gives up, the server loses its session as well and rolls back what was
        // not committed. The opposite way is not wired: an end from the server's side is not
        // passed to the program.
        QObject::connect(client, &QTcpSocket::disconnected, server, [server] { server->abort(); });
    }

    QTcpServer m_listener;
    int m_serverPort;
    From m_from;
    // Starts false, so the first bytes from the program open request 1. The counts belong to the
    // relay and not to a connection: a second connection through the same relay carries them on.
    bool m_clientsTurn = false;
    qint64 m_requestBytes = 0;
    int m_requests = 0;
    int m_largeRequests = 0;
    // Zero as long as the insert has not been seen.
    int m_insertRequest = 0;
    bool m_swallowing = false;
};

std::unique_ptr<AgencyStandIn> agency;

// The order of the members matters. session and connection are built from db.settings(), so db
// must come before them; destruction runs in reverse, so the database and its settings outlive all
// that was built from them.
struct Locked {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    FakeSplash splash;
    AgencyConnection connection {db.settings()};
    std::shared_ptr<MNLOCSoapClient> rio;
    // M and 12 hexadecimal digits, new for each fixture. It is stored as the client's first name
    // and lets server queries pick out this fixture's rows among those left by other tests.
    QString marker = QStringLiteral("M") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString ssn;

    // The columns named in leaveOut are missing from the local table, which makes a database whose
    // fields do not match the server's.
    explicit Locked(const QSet<QString>& leaveOut = {})
        : db(leaveOut)
    {
        // Done before rio is made below, because rio takes the web service from these settings.
        agency->configure(db.settings());
        AssessmentRecords::ensureSendKeyColumn(db.connection());
        AssessmentRecords::ensureLockGuard(db.connection());
        // The apostrophe is deliberate: the user's name ends up in the calendar entry and must
        // arrive there unchanged.
        session.setUser(QStringLiteral("nurse O'Brien"));
        rio = std::make_shared<MNLOCSoapClient>(db.settings().agencyWebService());
        static int counter = 0;
        // Gives nine digits from 100000000 to 899999999, different for each fixture of a run. With
        // process 1234 and the third fixture it is 100000000 + 123403 = 100123403.
        ssn = QString::number(100000000 + (QCoreApplication::applicationPid() * 100 + ++counter) % 800000000);
    }

    // A client the agency knows, with its number.
    double registerClient()
    {
        // The client number is simply the social security number as a number, so it is unique too.
        // A fixture that skips this call is a client the agency does not know.
        const double number = ssn.toDouble();
        agency->agencyRun(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"clients\" (\"CLIENTNUM\", \"SS\") VALUES (?, ?)"), {number, ssn});
        return number;
    }

    // A locked assessment with a value in every column.
    qint64 addAssessment(const QVariant& status = QStringLiteral("Locked"), const QVariantMap& overrides = {})
    {
        QVariantMap values;
        int i = 0;
        // Columns left out of this database are skipped, so the insert also works for a fixture
        // built with leaveOut.
        const QStringList present = db.connection().columnNames(QStringLiteral("mnloc30"));
        for (const Column& c : ColumnCatalog::mnloc30().columns()) {
            // The number grows only for columns that get a value. Two fixtures with the same
            // columns therefore hold the same sample values, which a later test uses to predict
            // exactly which items differ.
            if (c.group != Column::Group::Program && present.contains(c.name))
                values.insert(c.name, sampleValue(c, ++i));
        }
        // These replace the samples where tests need known content: the name with its marker, the
        // number the client is registered under, and the dates.
        values.insert(QStringLiteral("A0500A"), marker);
        values.insert(QStringLiteral("A0500C"), QStringLiteral("O'Neil-Ünal; --"));
        values.insert(QStringLiteral("A0500B"), QStringLiteral("Q"));
        values.insert(QStringLiteral("A0600A"), ssn);
        values.insert(QStringLiteral("A0700"), QStringLiteral("+"));
        values.insert(QStringLiteral("DATECREATED"), QStringLiteral("2026-03-01"));
        // This is the date the list and the send's questions show as 03/05/2026; listedAs() has it
        // written out, so the two must change together.
        values.insert(QStringLiteral("Z0500B"), QStringLiteral("2026-03-05"));
        values.insert(QStringLiteral("status"), status);
        // Inserted last so that a test's own values win over both the samples and the fixed ones.
        values.insert(overrides);
        return db.insertAssessment(values);
    }

    QSqlRecord localRow(qint64 formId)
    {
        QSqlQuery q(db.connection().database());
        q.prepare(QStringLiteral("SELECT * FROM mnloc30 WHERE FORMID = ?"));
        q.addBindValue(formId);
        q.exec();
        // Gives an empty record when the row is not there. sameRecord() refuses an empty record,
        // so a lost row cannot pass as unchanged.
        return q.next() ? q.record() : QSqlRecord();
    }

    // The row's values, to put it back as it was.
    QVariantMap localValues(qint64 formId)
    {
        // FORMID and SENDKEY are included. Inserting the map again therefore brings back the same
        // assessment under the same key, not a new one.
        QVariantMap values;
        const QSqlRecord row = localRow(formId);
        for (int i = 0; i < row.count(); ++i)
            values.insert(row.fieldName(i), row.value(i));
        return values;
    }

    AssessmentSend::Outcome send(qint64 formId)
    {
        // Opens the link as the window would have done before a send. What run() throws passes
        // through to the test, which checks the kind or the text of the error.
        connection.connect();
        AssessmentSend s(session, connection, rio, splash);
        return s.run(formId);
    }

    int serverRows() { return agency->agencyScalar(kServerRows, {marker}).toInt(); }
    // The marker is bound with a % on both sides, since other parts of the name stand before and
    // after it.
    int calendarRows() { return agency->agencyScalar(kCalendarRows, {QStringLiteral("%") + marker + QStringLiteral("%")}).toInt(); }
    void injectServerFault(const QString& fault)
    {
        // The fault is stored with the marker of this fixture's assessment, which ties it to that
        // one row. It has to be in place before the send starts.
        agency->agencyRun(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"test_faults\" (\"marker\", \"fault\") VALUES (?, ?)"), {marker, fault});
    }
};

// How the send's question names an assessment of the fixture: as the Locked
// Forms list shows it.
QString listedAs(const QString& lastName, const QString& firstName)
{
    // Both names go in with a single call of arg(), so a percent sign inside a name could not be
    // taken for a placeholder. With the fixture's values it gives " (O'Neil-Ünal; --, M...;
    // Assessment Date 03/05/2026)".
    return QStringLiteral(" (%1, %2; Assessment Date 03/05/2026)").arg(lastName, firstName);
}

// The same assessment; its send key is made at the first send.
bool sameRecord(const QSqlRecord& a, const QSqlRecord& b)
{
    // An empty record is never the same as anything, not even as another empty one: both rows
    // missing must fail the test.
    if (a.count() != b.count() || a.isEmpty())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a.fieldName(i) == AssessmentRecords::kSendKeyColumn)
            continue;
        // A NULL and an empty text can compare equal as variants, so whether the value is NULL is
        // compared separately.
        if (a.value(i) != b.value(i) || a.isNull(i) != b.isNull(i))
            return false;
    }
    return true;
}

}  // namespace

// Every test that touches a database builds its own Locked, so local rows, settings and scripted
// boxes start fresh each time. Only the agency, with its stored rows, lives on from test to test.
class TestLockedForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { agency = std::make_unique<AgencyStandIn>(); }
    // Ends a service mode set by the test before and empties the list of received requests, which
    // some tests require to be empty after a refused send.
    void init() { agency->resetService(); }
    void cleanupTestCase() { agency.reset(); }

    void calendarEntryTakesTheNursesDateSeparatorAndEnglishDays_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("en_US") << "en_US" << "03/14/2026" << "3:04:05 PM";
        // The separator and the clock follow the German locale, but the month stays in front:
        // 03.14.2026 and not 14.03.2026.
        QTest::newRow("de_DE") << "de_DE" << "03.14.2026" << "15:04:05";
    }
    void calendarEntryTakesTheNursesDateSeparatorAndEnglishDays()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QSqlRecord row;
        // Only the three name fields are present, which is all of the assessment's row that
        // buildCalmain gets here.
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
        // The same day name is expected in both rows of data: the German locale must not turn it
        // into Samstag.
        QCOMPARE(c.day, QStringLiteral("Saturday"));
        // The seven leading blanks belong to the value. The test of a real send expects them in
        // the agency's calendar as well.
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
        // Taken before the send, because a successful send deletes the local row and leaves
        // nothing to compare with.
        const QSqlRecord local = t.localRow(formId);
        const int auditBefore = t.db.scalar(kAuditRows).toInt();
        // The local end is done before the report: a program ended while the
        // report shows leaves nothing to send again.
        bool goneWhileReporting = false;
        // Filled while the report box is open and compared after the send, when the test can still
        // end with a failure.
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
        // A wait cursor left behind would show here: overrideCursor() is null only when each one
        // set has been restored.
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
            // Three columns cannot match the copy: FORMID is a local number, CLNTNUMBER is filled
            // in by the send, and SENDKEY was still unset when the copy was taken. The last two
            // are checked on their own below.
            if (name == QLatin1String("FORMID") || name == QLatin1String("CLNTNUMBER") || name == QLatin1String("SENDKEY"))
                continue;
            if (remote.indexOf(name) < 0)
                differences.append(name + QStringLiteral(": not on the server"));
            else if (const QString d = difference(name, local.value(i), remote.value(name)); !d.isEmpty())
                differences.append(d);
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
        QCOMPARE(remote.value(QStringLiteral("CLNTNUMBER")).toDouble(), client);
        // An unreadable text gives a null UUID, so this proves the key arrived and is a proper
        // UUID.
        QVERIFY(!QUuid::fromString(remote.value(QStringLiteral("sendkey")).toString()).isNull());

        QSqlQuery calendar(agency->agencyDatabase());
        calendar.prepare(QStringLiteral("SELECT \"CLIENTNUM\", \"DATE\", \"DESC\", \"TIME\", \"DAY\", \"STATUS\", \"username\", \"formid\", "
                                        "\"CNAME\", \"mnloc_version\" FROM \"TsvrmMloc\".\"dspcalmain\" WHERE \"AUTOID\" = ?"));
        // The assessment's calid leads to its calendar entry. Finding the entry this way also
        // proves that the two were linked.
        calendar.addBindValue(remote.value(QStringLiteral("calid")));
        QVERIFY(calendar.exec() && calendar.next());
        QCOMPARE(calendar.value(0).toDouble(), client);
        // The test never sets the fixture's clock, so this day, and the time below, are the ones
        // FakeClock starts with.
        QCOMPARE(calendar.value(1).toDate(), QDate(2026, 3, 14));
        QCOMPARE(calendar.value(2).toString(), QStringLiteral("MNLOC LOCKED"));
        // The time is the program's own record, in the nurse's format.
        QCOMPARE(calendar.value(3).toString(), LocaleFormats().longTime(QTime(15, 4, 5)));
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
        // Differs from Locked only by the blank at the end, which a comparison that trims its
        // texts would let through.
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
        // No request at all reached the web service: the status is checked before the client
        // number is asked for. The splash is not started either.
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
        // Says whether the fault comes after the web service has made the calendar entry. That
        // entry is not part of the transaction that stores the assessment, so it stays when the
        // insert or commit fails, and one calendar row is then expected.
        QTest::addColumn<bool>("calendarRegistered");
        QTest::newRow("unknown social security number") << "unknown SSN" << false;
        QTest::newRow("a character the agency's database cannot store") << "not storable" << false;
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
        const bool notStorable = fault == QLatin1String("not storable");
        // In a Latin-1 database Ü can be stored but Ł cannot. The name below has both, so only the
        // character that does not fit can cause the refusal.
        if (notStorable)
            t.db.settings().setValue(QStringLiteral("agency/database"), agency->latin1Database());
        const QVariantMap name {{QStringLiteral("A0500C"), QStringLiteral("Łukasiewicz-Ünal")}};
        const qint64 formId = notStorable ? t.addAssessment(QStringLiteral("Locked"), name) : t.addAssessment();
        const QSqlRecord before = t.localRow(formId);
        const int auditBefore = t.db.scalar(kAuditRows).toInt();

        // These faults are played by the web service, while those further down are played by the
        // agency's database and need a row there.
        if (fault.startsWith(QLatin1String("fault:")) || fault == QLatin1String("hang"))
            agency->setServiceMode(fault);
        // Makes the silent web service give up after 1.5 seconds instead of holding up the test
        // run.
        if (fault == QLatin1String("hang"))
            t.db.settings().setValue(QStringLiteral("webservice/timeoutMs"), 1500);
        if (fault.startsWith(QLatin1String("drop_")) || fault == QLatin1String("refuse") || fault == QLatin1String("slow_insert"))
            t.injectServerFault(fault);
        if (fault == QLatin1String("slow_insert"))
            t.db.settings().setValue(QStringLiteral("agency/statementTimeout"), 1);
        // The server's log runs on across tests, so only what is added from here on is searched
        // for client values.
        const qsizetype logBefore = agency->serverLog().size();
        // Connected ahead of the send so that there is a server process to end. The send is still
        // expected to fail on it: the loss is noticed only when the link is used.
        t.connection.connect();
        if (fault == QLatin1String("server gone")) {
            QVERIFY(agency->agencyScalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {t.connection.serverProcessId()}).toBool());
        }

        if (fault == QLatin1String("unknown SSN")) {
            t.dialogs.expect(Dialogs::Kind::Warning, AssessmentSend::kNoClientNumber);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::NoClientNumber);
        } else if (notStorable) {
            // Refused before anything is sent, naming the item; never stored garbled.
            t.dialogs.expect(Dialogs::Kind::Warning, AssessmentSend::kNotStorable.arg(QStringLiteral("A0500C Legal Name of Individual: Last name")));
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::NotStorable);
            QVERIFY(agency->received().isEmpty());
            // Looks into the Latin-1 database itself, since serverRows() does not name a database
            // and would ask the ordinary one.
            QSqlQuery latin1(agency->agencyDatabase(agency->latin1Database()));
            QVERIFY(latin1.prepare(kServerRows));
            latin1.addBindValue(t.marker);
            QVERIFY(latin1.exec() && latin1.next());
            QCOMPARE(latin1.value(0).toInt(), 0);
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
                // The server adds the place in its own procedure code to such an error, and that
                // part must not reach the nurse.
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

        // The row must be the same in each column, except for the send key, which may have been
        // made before the fault struck.
        QVERIFY(sameRecord(t.localRow(formId), before));
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore);
        QCOMPARE(t.serverRows(), 0);
        // A calendar entry without an assessment is the accepted trace of a late fault, so it is
        // counted exactly and not merely allowed.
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
    // that the outcome is unknown, and the next send finds the assessment the
    // agency holds, as it was sent (a control character an older version let
    // in is not sent). Corrected after that (unlocked, changed, locked), the
    // assessment differs from what the agency holds: the nurse is told what
    // differs (a corrected name as a detail of the client, nothing more),
    // nothing is removed while she keeps it, and on her word the correction
    // reaches the agency as a new form.
    void swallowedAnswersEndAtTheDeadline_data()
    {
        // Each row describes two sends: afterCommit says which answer the first one loses, and
        // corrected and differences say what changes before the second and what the nurse is then
        // told.
        QTest::addColumn<bool>("afterCommit");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("corrected");    // the item changed before the next send
        QTest::addColumn<QString>("differences");  // told then
        const QString name = QStringLiteral("O'Neil-Ünal; --");
        QTest::newRow("the insert's answer") << false << name << QString() << QString();
        QTest::newRow("the commit's answer") << true << name << QString() << QString();
        QTest::newRow("the commit's answer, a control character in the name")
            << true << QStringLiteral("O'Neil\x01-Ünal") << QString() << QString();
        QTest::newRow("the commit's answer, then S10 corrected") << true << name << "S10" << "Items that differ:\nS10 Comments";
        QTest::newRow("the commit's answer, then the last name corrected")
            << true << name << "A0500C" << "Details of the client that differ:\nA0500C Legal Name of Individual: Last name";
    }
    void swallowedAnswersEndAtTheDeadline()
    {
        QFETCH(bool, afterCommit);
        QFETCH(QString, lastName);
        QFETCH(QString, corrected);
        QFETCH(QString, differences);
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment(QStringLiteral("Locked"), {{QStringLiteral("A0500C"), lastName}});
        // The relay knows the real port and the program is given the relay's, so the change of the
        // port setting must come before the send connects.
        AnswerSwallower swallower(agency->postgresPort(),
                                  afterCommit ? AnswerSwallower::From::CommitAnswer : AnswerSwallower::From::InsertAnswer);
        t.db.settings().setValue(QStringLiteral("agency/port"), swallower.port());
        // Short enough to end the swallowed wait soon, long enough for every other step on a busy machine.
        t.db.settings().setValue(QStringLiteral("agency/statementTimeout"), 5);
        QElapsedTimer took;
        took.start();
        try {
            t.send(formId);
            QFAIL("the send did not fail");
        } catch (const AgencyError& e) {
            // The two kinds tell the nurse different things. Without the insert's answer no commit
            // was asked for, so nothing is stored; without the commit's answer either outcome is
            // possible.
            QCOMPARE(e.kind(), afterCommit ? AgencyError::Kind::OutcomeUnknown : AgencyError::Kind::TimedOut);
            if (afterCommit)
                QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("the next send will check")), e.what());
        }
        // A wide bound: it only has to tell a send that ends at its deadline from one that hangs.
        QVERIFY(took.elapsed() < 40000);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        // The count comes from another session, which never sees an uncommitted insert: 0 when the
        // insert's answer was lost, 1 when the commit went through unheard.
        QTRY_COMPARE_WITH_TIMEOUT(t.serverRows(), afterCommit ? 1 : 0, 5000);

        // The next send goes straight to the server, since the relay would go on swallowing.
        t.db.settings().setValue(QStringLiteral("agency/port"), agency->postgresPort());
        t.db.settings().setValue(QStringLiteral("agency/statementTimeout"), 30);
        const int auditBefore = t.db.scalar(kAuditRows).toInt();
        if (!afterCommit) {
            t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
        } else if (corrected.isEmpty()) {
            t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        } else {
            // The correction takes the nurse's way of unlocking, changing and locking again. The
            // locking writes an audit row of its own, which is why the final count is 2 higher and
            // not 1.
            const AssessmentRecords records = AssessmentRecords::of(t.session);
            records.unlock(formId);
            t.db.run(QStringLiteral("UPDATE mnloc30 SET %1 = 'Corrected' WHERE FORMID = ?").arg(corrected), {formId});
            records.lock(formId);
            // The question names the assessment by what is on this computer now, so a corrected
            // last name appears in it in place of the one that was sent.
            const QString question = AssessmentSend::kDifferentForm.arg(
                listedAs(corrected == QLatin1String("A0500C") ? QStringLiteral("Corrected") : lastName, t.marker), differences);
            // Answered No first, to show that nothing is removed or sent, and then Yes to the very
            // same question, which must come again because the first answer changed nothing.
            t.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button::No);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::DifferentFormKept);
            QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
            QCOMPARE(t.serverRows(), 1);
            t.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button::Yes);
            t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
            // The earlier version stays; the correction arrived beside it, under a key of its own.
            QSqlQuery server(agency->agencyDatabase());
            // AUTOID grows with each insert, so the version sent first is read first. The column's
            // name is put into the text, as a name cannot be bound, while the marker is bound.
            QVERIFY(server.prepare(QStringLiteral("SELECT \"%1\", \"sendkey\" FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ? "
                                                  "ORDER BY \"AUTOID\"").arg(corrected)));
            server.addBindValue(t.marker);
            QVERIFY(server.exec() && server.next());
            QVERIFY(server.value(0).toString() != QLatin1String("Corrected"));
            const QString firstKey = server.value(1).toString();
            QVERIFY(server.next());
            QCOMPARE(server.value(0).toString(), QStringLiteral("Corrected"));
            QVERIFY(server.value(1).toString() != firstKey);
        }
        VERIFY_DIALOGS(t.dialogs);
        // An assessment found again stays one row; a corrected one stands beside the earlier
        // version, which makes 2.
        QCOMPARE(t.serverRows(), corrected.isEmpty() ? 1 : 2);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore + (corrected.isEmpty() ? 1 : 2));  // Locked again, Transmitted
    }

    // Cancel, clicked as a nurse does, ends each wait of the link within a
    // second of the click, with the right word on the outcome: a server that
    // takes the connection and never answers as the list opens, an insert's
    // answer swallowed (not stored) and a commit's answer swallowed (not known).
    void cancelEndsEveryWaitOfTheLink_data()
    {
        // Carried as a number and turned back into the enum in the test.
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("told");
        QTest::newRow("connecting") << int(AnswerSwallower::From::Connect) << "connecting to the agency's server was cancelled";
        QTest::newRow("the insert's answer") << int(AnswerSwallower::From::InsertAnswer) << "the wait was cancelled. The agency did not store it";
        QTest::newRow("the commit's answer") << int(AnswerSwallower::From::CommitAnswer) << "it is not known whether the agency has it";
    }
    void cancelEndsEveryWaitOfTheLink()
    {
        QFETCH(int, from);
        QFETCH(QString, told);
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        AnswerSwallower swallower(agency->postgresPort(), AnswerSwallower::From(from));
        t.db.settings().setValue(QStringLiteral("agency/port"), swallower.port());
        // Only Cancel ends these waits in time.
        t.db.settings().setValue(QStringLiteral("agency/connectTimeout"), 120);
        t.db.settings().setValue(QStringLiteral("agency/statementTimeout"), 120);
        // The nurse clicks once the wait is the swallowed one.
        WaitCanceller nurse([&swallower] { return swallower.swallowing(); });
        // Stays -1 if the error box never opens, which the range check below refuses. Otherwise it
        // holds the time from the click on Cancel to the box.
        qint64 answeredAfterMs = -1;
        t.dialogs.expectErrorContaining(told, [&] { answeredAfterMs = nurse.msSinceClick(); });
        // Opening the list connects to the server, so here the wait and its cancelling happen
        // inside the constructor. guarded() shows the error and returns false, and list stays null
        // because the assignment is never reached.
        if (AnswerSwallower::From(from) == AnswerSwallower::From::Connect) {
            Tfrmcompletedforms* list = nullptr;
            QVERIFY(!guarded([&] { list = new Tfrmcompletedforms; }));
            QVERIFY(!list);
        } else {
            QPointer<Tfrmcompletedforms> list = new Tfrmcompletedforms;
            list->show();
            list->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(list));
            QTest::mouseClick(list->btnSend, Qt::LeftButton);
            // After the cancelled send the assessment is still in the list, ready to be sent
            // again.
            QCOMPARE(list->rowCount(), 1);
            // The window is deleted before the open connections are counted, so one that outlives
            // it would be noticed.
            delete list.data();
        }
        VERIFY_DIALOGS(t.dialogs);
        QVERIFY(nurse.clicked());
        QVERIFY(nurse.cancelWasEnabled());
        QVERIFY2(answeredAfterMs >= 0 && answeredAfterMs < 1000, qPrintable(QString::number(answeredAfterMs)));
        QVERIFY(nurse.windowGone());
        // The fixture's own connection has not been opened yet at this point, so any connection
        // counted here would be one the window left behind.
        QCOMPARE(AgencyConnection::openConnections(), 0);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));

        // The next send finds what the agency has: nothing, or this assessment.
        t.db.settings().setValue(QStringLiteral("agency/port"), agency->postgresPort());
        if (AnswerSwallower::From(from) == AnswerSwallower::From::CommitAnswer) {
            t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        } else {
            t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
        }
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.serverRows(), 1);
    }

    // A server that never answers the connection request (a firewall drops
    // it, the machine is off, its queue is full) freezes nothing: while Send
    // connects afresh after a lost link, the window's events go on, the
    // connect time-out ends the wait when nobody clicks, Cancel is answered at
    // once, and the next send works.
    void aServerThatNeverAnswersTheConnectionRequestFreezesNothing()
    {
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        // Passes everything on at first, so the window opens normally; cut() then breaks the
        // working link at a moment the test chooses.
        AnswerSwallower relay(agency->postgresPort(), AnswerSwallower::From::Never);
        t.db.settings().setValue(QStringLiteral("agency/port"), relay.port());
        QPointer<Tfrmcompletedforms> list = new Tfrmcompletedforms;
        list->show();
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));

        // The link is lost, and the server stops answering.
        UnansweredListener silent;
        // The listener has to be full before the program tries it. Until then a connection request
        // could still be answered.
        QTRY_VERIFY(silent.full());
        // The port is changed before the link is cut, so that the next new connection goes to the
        // silent listener.
        t.db.settings().setValue(QStringLiteral("agency/port"), silent.port());
        t.db.settings().setValue(QStringLiteral("agency/statementTimeout"), 120);
        relay.cut();
        // The first click still uses the lost link and only reports the loss. The clicks after it
        // connect afresh, and those waits are the ones being tested.
        t.dialogs.expectErrorContaining(QStringLiteral("the connection to the agency's server was lost"));
        QTest::mouseClick(list->btnSend, Qt::LeftButton);
        VERIFY_DIALOGS(t.dialogs);

        // A timer of the window's thread counts how its events go on.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
        // The timer lives in the thread of the window and fires only while that thread handles
        // events. A wait that blocked the thread would leave the count standing still.
        ticker.start(20);
        {
            // Nobody clicks: the connect time-out ends the wait.
            t.db.settings().setValue(QStringLiteral("agency/connectTimeout"), 2);
            // The condition is never true, so Cancel is not clicked and only the time-out can end
            // the wait.
            WaitCanceller nobody([] { return false; });
            t.dialogs.expectErrorContaining(QStringLiteral("Could not connect to the agency's server"));
            QElapsedTimer took;
            took.start();
            const int ticksBefore = ticks;
            QTest::mouseClick(list->btnSend, Qt::LeftButton);
            VERIFY_DIALOGS(t.dialogs);
            QVERIFY2(took.elapsed() < 15000, qPrintable(QString::number(took.elapsed())));
            // Twenty ticks of 20 ms stand for at least about 400 ms in which events were handled;
            // a frozen window would give next to none.
            QVERIFY2(ticks - ticksBefore >= 20, qPrintable(QString::number(ticks - ticksBefore)));
        }
        {
            // The nurse clicks Cancel while the window goes on waiting.
            t.db.settings().setValue(QStringLiteral("agency/connectTimeout"), 120);
            const int ticksBefore = ticks;
            // The click waits for ten more ticks, about 200 ms, so it falls within the wait and
            // itself depends on events going on.
            WaitCanceller nurse([&] { return ticks >= ticksBefore + 10; });
            qint64 answeredAfterMs = -1;
            t.dialogs.expectErrorContaining(QStringLiteral("the wait was cancelled"), [&] { answeredAfterMs = nurse.msSinceClick(); });
            QTest::mouseClick(list->btnSend, Qt::LeftButton);
            VERIFY_DIALOGS(t.dialogs);
            QVERIFY(nurse.clicked());
            QVERIFY2(answeredAfterMs >= 0 && answeredAfterMs < 1000, qPrintable(QString::number(answeredAfterMs)));
            QVERIFY(nurse.windowGone());
        }
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QCOMPARE(t.serverRows(), 0);

        // The same window is used again with the real port: after a lost link, a time-out and a
        // cancelled wait it needs no reopening to send.
        t.db.settings().setValue(QStringLiteral("agency/port"), agency->postgresPort());
        t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
        QTest::mouseClick(list->btnSend, Qt::LeftButton);
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.serverRows(), 1);
        delete list.data();
        QCOMPARE(AgencyConnection::openConnections(), 0);
    }

    // With every PG* variable set against the link, the send stores accents
    // and dates exactly and recognises the copy the agency holds.
    void noEnvironmentVariableChangesTheSend()
    {
        Locked t;
        t.registerClient();
        const QString accents = QStringLiteral("Zoë Ünal-Şahin");
        // The values are picked to show a changed setting: the accents suffer under a wrong
        // character encoding, and 29 February is lost or refused when a date is read in another
        // order.
        const qint64 formId =
            t.addAssessment(QStringLiteral("Locked"), {{QStringLiteral("A0500C"), accents}, {QStringLiteral("A2300"), QStringLiteral("2024-02-29")}});
        // The key is assigned before the row is copied, so the copy put back later carries the key
        // the agency knows. A copy without it could not be recognised by its key.
        AssessmentRecords::of(t.session).assignSendKey(formId);
        const QVariantMap again = t.localValues(formId);
        {
            // Lives only for this block, which holds both sends. The stored row is read after the
            // block has ended.
            HostileEnvironment hostile(agency->strangerCaFile());
            t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
            // As if the local end had failed: the agency knows its own copy.
            t.db.insertAssessment(again);
            t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        }
        VERIFY_DIALOGS(t.dialogs);
        QSqlQuery server(agency->agencyDatabase());
        QVERIFY(server.prepare(QStringLiteral("SELECT \"A0500C\", \"A2300\" FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ?")));
        server.addBindValue(t.marker);
        QVERIFY(server.exec() && server.next());
        QCOMPARE(server.value(0).toString(), accents);
        QCOMPARE(server.value(1).toDate(), QDate(2024, 2, 29));
        // One row in all: the second send recognised the first one's copy and did not store
        // another.
        QVERIFY(!server.next());
    }

    // The agency stores the assessment and the disk is full as this computer
    // would remove it: the nurse is told so in words, the assessment stays
    // locked and whole; with room again the next send finds it received and
    // removes it, and the agency holds it once.
    void aFullDiskAfterTheAgencyStoredItIsFinishedByTheNextSend_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("a few kilobytes") << qint64(3000);
    }
    void aFullDiskAfterTheAgencyStoredItIsFinishedByTheNextSend()
    {
        QFETCH(qint64, room);
        // Made ahead of the fixture so that it is in place when the local database is opened.
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        const QSqlRecord before = t.localRow(formId);
        const int auditBefore = t.db.scalar(kAuditRows).toInt();
        // From the splash's end nothing is written here until the agency has stored the assessment.
        t.splash.stopped = [&] { disk.setRoom(room); };
        // The helper returns what was wrong with the failure, so an empty text means that the send
        // failed with just this message.
        QCOMPARE(notAFullDiskFailure([&] { t.send(formId); }, AssessmentSend::kLocalEndDiskFull + QStringLiteral("\n\nDetails: ")), QString());
        // Left in place, the hook would fill the disk again as soon as the next send's splash
        // ends.
        t.splash.stopped = nullptr;
        QCOMPARE(t.serverRows(), 1);
        QVERIFY(sameRecord(t.localRow(formId), before));
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        // Neither the removal nor its audit row was kept, so the two succeed or fail together.
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore);
        QCOMPARE(t.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        disk.unlimited();
        t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        VERIFY_DIALOGS(t.dialogs);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore + 1);
        QCOMPARE(t.serverRows(), 1);
        // The second send found the assessment before it asked for a calendar entry, so there is
        // still only the one from the first send.
        QCOMPARE(t.calendarRows(), 1);
    }

    void aSecondSendOfTheSameAssessmentIsRefusedAsADuplicate()
    {
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        // As the key is made before the copy is taken, the restored row and the agency's row share
        // it, and by that the next send knows the assessment.
        AssessmentRecords::of(t.session).assignSendKey(formId);
        const QVariantMap again = t.localValues(formId);
        t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
        const int auditAfterFirst = t.db.scalar(kAuditRows).toInt();

        // As if the first send had reached the server and then stopped before the local delete,
        // or a copy of the database from before the send were restored.
        t.db.insertAssessment(again);
        // No leaves the row Locked and writes no audit row, so the nurse can be asked again by
        // another send.
        t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::No);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceived);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditAfterFirst);

        t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        VERIFY_DIALOGS(t.dialogs);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
        // Removing an assessment the agency already has is recorded as well: one more audit row,
        // though no row was added on the server.
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditAfterFirst + 1);
        QCOMPARE(t.serverRows(), 1);
        QCOMPARE(t.calendarRows(), 1);
    }

    // The agency may hold something else from an earlier, answered send of
    // the assessment: the nurse corrected a copy of her database restored
    // since, or the agency changed its form. Either is told without a cause,
    // as the form shows it: the assessment as the list names it, the items
    // that differ by code and caption in the form's order (the first
    // fifteen), the client's details among them on their own (a corrected
    // spelling of the name is only that). No keeps the assessment locked; Yes
    // sends it as a new form, and the agency's form stays as it was.
    void otherContentFromAnEarlierSendIsToldAsTheFormShowsIt_data()
    {
        // Only one side is changed in each case: changed goes into the row put back locally,
        // atAgency into the row the server holds.
        QTest::addColumn<QVariantMap>("changed");    // on this computer
        QTest::addColumn<QVariantMap>("atAgency");   // in the agency's form
        QTest::addColumn<QString>("differences");
        QTest::newRow("a restored copy, items corrected")
            << QVariantMap {{QStringLiteral("S10"), QStringLiteral("Corrected")}, {QStringLiteral("D0200A1"), 9}} << QVariantMap()
            << "Items that differ:\nD0200A1 Little interest or pleasure in doing things\nS10 Comments";
        // Seventeen differences exceed the limit of fifteen by 17 - 15 = 2, hence the last line
        // "and 2 more". The expected lines run 1, 2, 3 and so on, while the sorted map has
        // S92MED10 before S92MED2, so a list in mere name order would fail.
        QVariantMap seventeen;
        QStringList shown;
        for (int row = 1; row <= 17; ++row) {
            seventeen.insert(QStringLiteral("S92MED%1").arg(row), QStringLiteral("10"));
            if (row <= 15)
                shown.append(QStringLiteral("S92MED%1 Medications: RA").arg(row));
        }
        shown.append(QStringLiteral("and 2 more"));
        QTest::newRow("a restored copy, seventeen items corrected")
            << seventeen << QVariantMap() << QStringLiteral("Items that differ:\n") + shown.join(QLatin1Char('\n'));
        QTest::newRow("the agency's form changed since")
            << QVariantMap() << QVariantMap {{QStringLiteral("S10"), QStringLiteral("Changed at the agency")}}
            << "Items that differ:\nS10 Comments";
        QTest::newRow("only the spelling of the last name")
            << QVariantMap {{QStringLiteral("A0500C"), QStringLiteral("O'Neill-Ünal; --")}} << QVariantMap()
            << "Details of the client that differ:\nA0500C Legal Name of Individual: Last name";
        // With details of the client named first, the second heading must read "Other items" and
        // not "Items".
        QTest::newRow("the Medicaid number and an item")
            << QVariantMap {{QStringLiteral("S10"), QStringLiteral("Corrected")}, {QStringLiteral("A0700"), QStringLiteral("123456789")}}
            << QVariantMap()
            << "Details of the client that differ:\nA0700 Medicaid Number\n\nOther items that differ:\nS10 Comments";
    }
    void otherContentFromAnEarlierSendIsToldAsTheFormShowsIt()
    {
        QFETCH(QVariantMap, changed);
        QFETCH(QVariantMap, atAgency);
        QFETCH(QString, differences);
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        const QString key = AssessmentRecords::of(t.session).assignSendKey(formId);
        QVariantMap again = t.localValues(formId);
        // Read before the changes are merged in, since this is what the agency received and still
        // has to hold at the end.
        const QString sentS10 = again.value(QStringLiteral("S10")).toString();
        t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);

        // The same assessment and key on this computer again, as a restored copy has it.
        again.insert(changed);
        t.db.insertAssessment(again);
        // The column's name comes from the table of data and is put into the text; the value and
        // the marker are bound.
        for (auto it = atAgency.cbegin(); it != atAgency.cend(); ++it)
            agency->agencyRun(QStringLiteral("UPDATE \"TsvrmMloc\".\"dspMloc\" SET \"%1\" = ? WHERE \"A0500A\" = ?").arg(it.key()),
                              {it.value(), t.marker});
        // The last name is read after the merge, because the question shows the name as it is on
        // this computer and not as the agency has it.
        const QString question =
            AssessmentSend::kDifferentForm.arg(listedAs(again.value(QStringLiteral("A0500C")).toString(), t.marker), differences);
        t.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button::No);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::DifferentFormKept);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QCOMPARE(t.serverRows(), 1);

        t.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button::Yes);
        t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
        VERIFY_DIALOGS(t.dialogs);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
        QSqlQuery server(agency->agencyDatabase());
        QVERIFY(server.prepare(QStringLiteral("SELECT \"sendkey\", \"S10\" FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ? "
                                              "ORDER BY \"AUTOID\"")));
        server.addBindValue(t.marker);
        QVERIFY(server.exec() && server.next());
        QCOMPARE(server.value(0).toString(), key);
        // The first form must be untouched by the second send: it holds the agency's own change
        // where there was one, and else the value first sent.
        QCOMPARE(server.value(1).toString(), atAgency.value(QStringLiteral("S10"), sentS10).toString());
        QVERIFY(server.next());
        // The corrected form was stored under a new key. Under the old one it would have met the
        // agency's row again.
        QVERIFY(server.value(0).toString() != key);
        QCOMPARE(server.value(1).toString(), again.value(QStringLiteral("S10")).toString());
        QVERIFY(!server.next());
    }

    // The send key is the assessment's own and tendrel.ini plays no part (the
    // send leaves it as it was): a recreated local database (the same FORMID
    // and day again) sends a new assessment normally; a key under which the
    // agency holds an assessment with other client details is told so and
    // removes nothing; a key that cannot be stored stops the send before any server call.
    void theSendKeyBelongsToTheAssessment_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("database recreated") << "recreated";
        QTest::newRow("the agency holds other content under the key") << "other";
        QTest::newRow("the key cannot be stored") << "unstorable";
    }
    void theSendKeyBelongsToTheAssessment()
    {
        QFETCH(QString, scenario);
        // Two fixtures at once: first leaves an assessment with a known key at the agency, and t
        // plays a separate, freshly made database.
        Locked first;
        first.registerClient();
        const qint64 firstId = first.addAssessment();
        const QString firstKey = AssessmentRecords::of(first.session).assignSendKey(firstId);
        first.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
        QCOMPARE(first.send(firstId), AssessmentSend::Outcome::Sent);
        VERIFY_DIALOGS(first.dialogs);
        // Forgets the requests of the first send, so that a check for no requests concerns only
        // the second.
        agency->resetService();

        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        // Both databases are new and number from the same start. This equality is what the test
        // builds on: if sends were recognised by FORMID, the second would be taken for the first.
        QCOMPARE(formId, firstId);
        const int auditBefore = t.db.scalar(kAuditRows).toInt();
        // The settings file is kept byte for byte and compared at the end, as the send must not
        // store anything about itself in it.
        const QByteArray ini = [&] {
            QFile f(t.db.settings().iniPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        if (scenario == QLatin1String("recreated")) {
            t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::Sent);
            QCOMPARE(t.serverRows(), 1);
        } else if (scenario == QLatin1String("other")) {
            // Gives this assessment the key of the other one. Both fixtures hold the same samples
            // and fixed values, so only the first name (the marker) and the social security number
            // differ, which are the two lines expected below.
            t.db.run(QStringLiteral("UPDATE mnloc30 SET SENDKEY = ? WHERE FORMID = ?"), {firstKey, formId});
            t.dialogs.expect(Dialogs::Kind::Confirmation,
                             AssessmentSend::kDifferentForm.arg(listedAs(QStringLiteral("O'Neil-Ünal; --"), t.marker),
                                                                QStringLiteral("Details of the client that differ:\n"
                                                                               "A0500A Legal Name of Individual: First name\n"
                                                                               "A0600A Social Security and Medicare Numbers: Social Security Number")),
                             Dialogs::Button::No);
            QCOMPARE(t.send(formId), AssessmentSend::Outcome::DifferentFormKept);
            QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
            // Counted by this fixture's marker, so the row found under the borrowed key, which
            // belongs to first, does not count.
            QCOMPARE(t.serverRows(), 0);
        } else {
            // Makes any write of the key fail inside the local database, so that the send has to
            // stop before it talks to the agency. A send that went on without a stored key could
            // not be recognised later.
            t.db.run(QStringLiteral("CREATE TRIGGER no_key BEFORE UPDATE OF SENDKEY ON mnloc30 BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
            try {
                t.send(formId);
                QFAIL("sent without a stored key");
            } catch (const DbError& e) {
                // The error names the database file, so the nurse or her helper can see which one
                // refused the write.
                QVERIFY2(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(t.db.path())), e.what());
            }
            QVERIFY(agency->received().isEmpty());
            QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
            QCOMPARE(t.serverRows(), 0);
        }
        VERIFY_DIALOGS(t.dialogs);
        // Only the recreated database ends with an assessment sent; the two other cases must leave
        // no trace in the audit.
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore + (scenario == QLatin1String("recreated") ? 1 : 0));
        QCOMPARE(first.serverRows(), 1);
        QFile after(t.db.settings().iniPath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), ini);
    }

    // Another window sends the same assessment at the same moment: its insert
    // is committed once this send's insert waits on the key.
    void twoSendsAtOnceLeaveOneServerRow()
    {
        Locked t;
        t.registerClient();
        const qint64 formId = t.addAssessment();
        // Fixed beforehand so that the row built by hand below and the send itself use the same
        // key.
        const QString key = AssessmentRecords::of(t.session).assignSendKey(formId);
        const qint64 calid = agency->agencyScalar(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"dspcalmain\" (\"DESC\") VALUES ('other') RETURNING \"AUTOID\"")).toLongLong();
        // The other send's row, as the program sends it.
        t.connection.connect();
        // Used only to build the row in the form the program sends; it is not posted. The insert
        // itself runs in the session of the other sender.
        RemoteDataSet mloc(t.connection, QStringLiteral("dspMloc"));
        mloc.open();
        mloc.insert();
        const QSqlRecord row = t.localRow(formId);
        for (const RemoteField& field : mloc.fields()) {
            // Fields the server fills itself and fields unknown to the local table are left out,
            // and so is CLNTNUMBER, which the local row does not supply to the send.
            if (!field.readOnly && row.indexOf(field.name) >= 0 && field.name != QLatin1String("CLNTNUMBER"))
                mloc.setValue(field.name, row.value(field.name));
        }
        mloc.setValue(QStringLiteral("calid"), calid);
        mloc.setValue(QStringLiteral("sendkey"), key);
        const QJsonObject sent = mloc.rowAsSent();
        QStringList columns;
        for (const QString& name : sent.keys())
            columns.append(QLatin1Char('"') + name + QLatin1Char('"'));
        QSqlDatabase other = agency->agencyDatabase();
        // The transaction stays open after the insert. PostgreSQL makes a second insert of the
        // same unique key wait until the first is committed or rolled back, and that wait is the
        // moment the test needs.
        QVERIFY(other.transaction());
        QSqlQuery insert(other);
        // jsonb_populate_record turns the JSON values into the types of the table's columns. Only
        // the columns that were sent are listed, so the others take the table's defaults and are
        // not set to NULL.
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"dspMloc\" (%1) SELECT %1 FROM "
                                              "jsonb_populate_record(NULL::\"TsvrmMloc\".\"dspMloc\", ?::jsonb)")
                                   .arg(columns.join(QLatin1Char(',')))));
        insert.addBindValue(QString::fromUtf8(QJsonDocument(sent).toJson(QJsonDocument::Compact)));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));

        // The other send commits once this one's insert waits on the key (seen
        // from a session of its own). What the timer sees is checked here, after
        // the send: a check inside it could not end the test.
        AgencyStandIn watcher;
        bool sawTheWait = false;
        bool committed = false;
        QTimer look;
        look.setInterval(50);
        // The send runs in this same thread, so the timer can fire only because the send goes on
        // handling events while it waits for the server.
        QObject::connect(&look, &QTimer::timeout, &look, [&] {
            const int pid = t.connection.serverProcessId();
            // Does nothing until the server reports that this send's own process waits on a lock.
            // Committing earlier would let the send find the row in its first check and never
            // reach the insert.
            if (sawTheWait || pid == 0
                || watcher.agencyScalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"), {pid}).toString()
                    != QLatin1String("Lock"))
                return;
            sawTheWait = true;
            look.stop();
            // With the commit the waiting insert meets an existing key and fails. The send must
            // then recognise the stored row as its own assessment, not report an error.
            committed = other.commit();
        });
        look.start();
        t.dialogs.expect(Dialogs::Kind::Confirmation, AssessmentSend::kAlreadyReceived, Dialogs::Button::Yes);
        QCOMPARE(t.send(formId), AssessmentSend::Outcome::AlreadyReceivedRemoved);
        VERIFY_DIALOGS(t.dialogs);
        QVERIFY(sawTheWait);
        QVERIFY2(committed, qPrintable(other.lastError().text()));
        QCOMPARE(t.serverRows(), 1);
        QVERIFY(!t.db.scalar(kStatusOf, {formId}).isValid());
    }

    void rowsAnOlderVersionLeftCompletedAreFinishedAtStart()
    {
        Locked t;
        const qint64 left = t.addAssessment(QStringLiteral("Completed"));
        const qint64 locked = t.addAssessment();
        const int auditBefore = t.db.scalar(kAuditRows).toInt();
        // The result is the number of rows finished, and only the Completed one counts; the Locked
        // row beside it has to stay.
        QCOMPARE(AssessmentRecords::of(t.session).finishLeftCompleted(), 1);
        QVERIFY(!t.db.scalar(kStatusOf, {left}).isValid());
        QCOMPARE(t.db.scalar(kStatusOf, {locked}).toString(), QStringLiteral("Locked"));
        QCOMPARE(t.db.scalar(kAuditRows).toInt(), auditBefore + 1);
        QCOMPARE(t.db.scalar(QStringLiteral("SELECT Action FROM transaction_log ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("Transmitted"));
    }

    void fieldsOnOneSideOnlyStopTheSendBeforeTheWebService()
    {
        // The local table lacks a field that the agency's table has. The send has to notice this
        // and name the field, instead of storing a form with a gap.
        Locked t({QStringLiteral("A1000A")});
        t.registerClient();
        const qint64 formId = t.addAssessment();
        try {
            t.send(formId);
            QFAIL("sent without the field");
        } catch (const DbError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("\"A1000A\"")), e.what());
        }
        // The fields are compared before the first request, so not even a calendar entry is left
        // behind.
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
        // Two rows are in the table but one is Pending, so a single row shows that the list
        // filters by status.
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->currentFormId(), formId);
        // 5 March 2026, month first as the form names it, in every region.
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("03/05/2026"));

        // Starts as true, so the check below also fails if the box never opens and the callback
        // never runs.
        bool enabledWhileReporting = true;
        t.dialogs.expect(Dialogs::Kind::Plain, AssessmentSend::kSent, Dialogs::Button::Ok,
                         [&] { enabledWhileReporting = list->isEnabled(); });
        QTest::mouseClick(list->btnSend, Qt::LeftButton);
        VERIFY_DIALOGS(t.dialogs);
        QVERIFY(!enabledWhileReporting);
        QCOMPARE(t.serverRows(), 1);
        // The list is read again after the send. Now that it is empty, the buttons that need a row
        // must be off, although the window itself is enabled again.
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

        // The same click is made twice, first answered No and then Yes, so that only the answer
        // can account for the change.
        t.dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Confirmation"), Dialogs::Button::No);
        QTest::mouseClick(list->btnUnlock, Qt::LeftButton);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QCOMPARE(list->rowCount(), 1);

        t.dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Confirmation"), Dialogs::Button::Yes);
        QTest::mouseClick(list->btnUnlock, Qt::LeftButton);
        VERIFY_DIALOGS(t.dialogs);
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Pending"));
        QCOMPARE(list->rowCount(), 0);
        // Unlocking is not recorded, unlike locking and sending, which each add a row.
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
        // Replaces the real opening by a list of what was asked for. The function refers to the
        // local variable opened, so it has to be taken out again before that goes away.
        AssessmentOpening::setOpener([&](const OpenContext& c, QWidget*) {
            opened.append(c);
        });
        list->show();
        // The second row is chosen because a window that simply opened the first row would pass
        // with the first one.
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

    // Return, or Enter on the keypad, opens the chosen row, as a double
    // click does: in the grid, and on any button, Unlock and Send too;
    // pressed again in whatever box opens, it never unlocks or sends.
    void returnOpensTheChosenRowAndNeverUnlocksOrSends_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        for (const char* focus : {"DBGrid1", "btnUnlock", "btnSend", "btnOpen"}) {
            QTest::addRow("Return on %s", focus) << focus << Qt::Key_Return << Qt::KeyboardModifiers();
            // The keypad's Enter has a key code of its own and carries the keypad modifier, so
            // both kinds are tried on each place the focus can be.
            QTest::addRow("keypad Enter on %s", focus) << focus << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        }
    }
    void returnOpensTheChosenRowAndNeverUnlocksOrSends()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Locked t;
        t.registerClient();
        const qint64 first = t.addAssessment();
        const qint64 chosen = t.addAssessment();
        QList<OpenContext> opened;
        AssessmentOpening::setOpener([&](const OpenContext& c, QWidget*) { opened.append(c); });
        // Takes the opener out however the test ends. A failed check returns early, and the opener
        // would otherwise keep a reference to the dead list opened.
        const auto noOpener = qScopeGuard([] { AssessmentOpening::setOpener({}); });
        std::unique_ptr<Tfrmcompletedforms> list(new Tfrmcompletedforms);
        list->show();
        QApplication::setActiveWindow(list.get());
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        list->DBGrid1->setCurrentIndex(list->DBGrid1->model()->index(1, 0));
        // The focus has been on every button before.
        for (QPushButton* button : list->findChildren<QPushButton*>())
            button->setFocus(Qt::TabFocusReason);
        // Found by object name, so the names in the table of data must be those the window gives
        // its grid and buttons.
        auto* target = list->findChild<QWidget*>(focus);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);

        // The result lists the boxes met on the way, so an empty list means that no question came
        // up, neither for unlocking nor for sending.
        QCOMPARE(UserInput::pressThroughBoxes(target, key, modifiers), QStringList());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().mode, OpenMode::Locked);
        QCOMPARE(opened.first().formId, chosen);
        for (qint64 formId : {first, chosen})
            QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QCOMPARE(t.serverRows(), 0);
        QCOMPARE(t.calendarRows(), 0);
        QCOMPARE(list->rowCount(), 2);
    }

    // Return in the unlock question answers No: a second Return never unlocks.
    void returnInTheUnlockQuestionKeepsTheAssessmentLocked()
    {
        Locked t;
        const qint64 formId = t.addAssessment();
        std::unique_ptr<Tfrmcompletedforms> list(new Tfrmcompletedforms);
        list->show();
        QApplication::setActiveWindow(list.get());
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        // Returns the titles of the boxes it answered. Comparing them proves that the question did
        // come up, so the status below is Locked because of the answer and not for want of a
        // question.
        const QStringList met =
            UserInput::answerBoxesWith(Qt::Key_Return, [&] { QTest::mouseClick(list->btnUnlock, Qt::LeftButton); });
        QCOMPARE(met, QStringList({QStringLiteral("Confirmation")}));
        QCOMPARE(t.db.scalar(kStatusOf, {formId}).toString(), QStringLiteral("Locked"));
        QCOMPARE(list->rowCount(), 1);
    }

    void listDoesNotOpenWithoutTheServer()
    {
        Locked t;
        // Listens briefly to get a free port number and closes again. A connection to that port is
        // then refused, which stands for a server that is not running.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        t.db.settings().setValue(QStringLiteral("agency/port"), port);
        t.dialogs.expectErrorContaining(QStringLiteral("The Locked Forms cannot be opened: the agency's server cannot be reached."));
        Tfrmcompletedforms* list = nullptr;
        // The constructor itself fails without the server, so there is no half-built window to
        // delete, and guarded() turns the error into the box expected above.
        QVERIFY(!guarded([&] { list = new Tfrmcompletedforms; }));
        QVERIFY(!list);
        VERIFY_DIALOGS(t.dialogs);
    }
};

TENDREL_TEST_MAIN(TestLockedForms)
#include "tst_lockedforms.moc"
