#include "TestMain.h"

#include "AgencyStandIn.h"
#include "HostileEnvironment.h"
#include "WaitCanceller.h"
#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "app/CheckServerConnection.h"
#include "app/frmtendrel.h"
#include "platform/data/ColumnCatalog.h"
#include "platform/data/DbError.h"
#include "platform/session/Session.h"
#include "server/AgencyConnection.h"
#include "server/RemoteDataSet.h"
#include "server/ServerMethodsClient.h"

#include <QAction>
#include <QHostAddress>
#include <QDate>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTimer>
#include <QUuid>

#include <optional>
#include <utility>

#include <libpq-fe.h>

namespace {

// The system hands out a free port, which is closed again at once, so connecting to it is refused
// without a wait.
int closedLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// A marker that only this run's rows carry.
QString marker() { return QUuid::createUuid().toString(QUuid::Id128).left(25); }

}  // namespace

class TestServerLink : public QObject {
    Q_OBJECT

    std::unique_ptr<AgencyStandIn> agency;

    // Times come from the server's clock because they are compared with its backend_start.
    // clock_timestamp() moves on within a transaction, unlike now(), and the text form keeps the
    // microseconds and the time zone.
    QString serverNow() { return agency->agencyScalar(QStringLiteral("SELECT clock_timestamp()::text")).toString(); }

    // Sessions of the installation opened between two server times: other tests running
    // at the same time open and close their own, so only a window around one call is ours.
    int installationSessionsOpenedBetween(const QString& from, const QString& to)
    {
        // Both ends of the span count. The span must be opened before the call under test and
        // closed after it, or that call's session is missed.
        return agency->agencyScalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = 'tendrel_installation' "
                                                   "AND backend_start BETWEEN ?::timestamptz AND ?::timestamptz"),
                                    {from, to})
            .toInt();
    }

    // The server ends a closed session's backend in its own time. Another test's session
    // started in the same window may still be signing in, so the count can rise again
    // after reaching zero: once zero, the session of ours is gone.
    bool installationSessionsEndWithin(const QString& from, const QString& to, int timeoutMs)
    {
        return QTest::qWaitFor([&] { return installationSessionsOpenedBetween(from, to) == 0; }, timeoutMs);
    }

    // Rows of dspMloc refer to a calendar entry by calid, and the server refuses one it does not
    // know, so a test that wants its row stored creates the entry first.
    qint64 newCalendarEntry()
    {
        return agency->agencyScalar(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"dspcalmain\" (\"DESC\") VALUES ('MNLOC LOCKED') RETURNING \"AUTOID\""))
            .toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        try {
            agency = std::make_unique<AgencyStandIn>();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // The status is kept in the shared database. Left at false by one test, it would change the
    // answer every later check gets.
    void cleanup() { agency->agencyRun(QStringLiteral("UPDATE \"TsvrmMloc\".\"service_status\" SET \"accepting\" = true")); }

    void checkTellsWhatTheServerAnswers_data()
    {
        QTest::addColumn<bool>("accepting");
        QTest::newRow("answers true") << true;
        QTest::newRow("answers false") << false;
    }
    void checkTellsWhatTheServerAnswers()
    {
        QFETCH(bool, accepting);
        // Set before the check runs, as this is the answer the check will read from the server.
        agency->agencyRun(QStringLiteral("UPDATE \"TsvrmMloc\".\"service_status\" SET \"accepting\" = ?"), {accepting});
        const auto installation = agency->installation();
        ScriptedDialogs dialogs;
        int serverSessionsWhileShown = 0;
        const QString before = serverNow();
        int openWhileShown = 0;
        // A dialog is expected only for the answer true. For false none is announced to
        // ScriptedDialogs, so the check should end without the message of success.
        if (accepting)
            dialogs.expect(Dialogs::Kind::Information, ServerCheck::kSucceeded, Dialogs::Button::Ok, [&] {
                // Runs while the message is on show, the one moment at which the check's
                // connection can be observed from outside it.
                serverSessionsWhileShown = installationSessionsOpenedBetween(before, serverNow());
                openWhileShown = AgencyConnection::openConnections();
            });
        CheckServerConnection(*installation->settings);
        const QString after = serverNow();
        VERIFY_DIALOGS(dialogs);
        if (accepting) {
            // At least one and not exactly one, since another test may have opened a session in
            // the same span. The program's own count below is per process and can be exact.
            QVERIFY(serverSessionsWhileShown >= 1);  // the server's count sees the check's own session
            QCOMPARE(openWhileShown, 1);
        }
        // Nothing stays connected, on either side.
        QCOMPARE(AgencyConnection::openConnections(), 0);
        // The program has already let go at this point, but the server may take a while to end the
        // backend, hence the generous limit.
        QVERIFY2(installationSessionsEndWithin(before, after, 30000), "the check left its session open");
    }

    void everyFailureBecomesTheOneMessage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The port is picked when the table is built, before the row runs.
        QTest::newRow("port closed") << "agency/port" << QString::number(closedLocalPort());
        // The value stays empty here; the test puts in the path of the other authority's
        // certificate itself.
        QTest::newRow("certificate from another CA") << "agency/caFile" << QString();
        QTest::newRow("no host set") << "agency/host" << QString();
        QTest::newRow("wrong password") << "secret" << "not-the-password";
    }
    void everyFailureBecomesTheOneMessage()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto installation = agency->installation();
        // "secret" is no settings key but a sign of this table that the value goes to the
        // installation's stored password instead of its settings.
        if (key == QLatin1String("secret"))
            installation->setSecret(QStringLiteral("agency/password"), value);
        else
            installation->settings->setValue(key, key == QLatin1String("agency/caFile") ? agency->strangerCaFile() : value);
        ScriptedDialogs dialogs;
        // One expectation serves all rows: whatever went wrong, the user reads the same message.
        dialogs.expect(Dialogs::Kind::Information, ServerCheck::kNotResponding);
        const QString before = serverNow();
        CheckServerConnection(*installation->settings);
        const QString after = serverNow();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(AgencyConnection::openConnections(), 0);
        // With a wrong password the server is reached and may have started a backend before
        // refusing, so the sessions are counted for failures too.
        QVERIFY2(installationSessionsEndWithin(before, after, 30000), "a failed check left a session open");
    }

    void ctrlAltSRunsTheCheckFromTheMainWindow()
    {
        TestDatabase db;
        db.run(QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = 'RN1'"));
        // The window reads the local database's settings, so the agency's link is written into
        // them before the session is made.
        agency->configure(db.settings());
        FakeSystem system;
        FakeClock clock;
        ScriptedDialogs dialogs;
        Session session(db.settings(), system, clock);
        // The pointer turns null if the window is deleted on its own, which keeps the delete at
        // the end harmless.
        QPointer<TTendrel> window = new TTendrel(session);
        window->show();
        // Start-up goes on in the event loop after show(); the shortcut is pressed only when it
        // has finished.
        QTRY_VERIFY_WITH_TIMEOUT(window->startupDone(), 30000);
        window->activateWindow();
        // Qt triggers a window's shortcut only while that window is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Announced before the key press, because the check and its dialog run in response to that
        // key.
        dialogs.expect(Dialogs::Kind::Information, ServerCheck::kSucceeded);
        const QString before = serverNow();
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(AgencyConnection::openConnections(), 0);
        QVERIFY2(installationSessionsEndWithin(before, serverNow(), 30000), "the check left its session open");
        // Deleted by hand while the session, the clock and the database it was built on still
        // exist; at the end of the function they are destroyed and the window would not be.
        delete window.data();
    }

    void connectionNamesEverySettingItself()
    {
        // Only the list of parameters is built here. Nothing is connected, so the host and the
        // addresses need not exist.
        AgencyDatabase server;
        server.host = QStringLiteral("db.agency.example");
        server.caFile = QStringLiteral("/etc/agency/ca.pem");
        server.connectTimeoutSeconds = 15;
        server.statementTimeoutSeconds = 20;
        // The order of the parameters does not matter to libpq, so they are looked up by name.
        QHash<QByteArray, QByteArray> options;
        for (const auto& [key, value] : AgencyConnection::connectParameters(server, {QHostAddress(QStringLiteral("192.0.2.7")),
                                                                                     QHostAddress(QStringLiteral("2001:db8::7"))}))
            options.insert(key, value);
        // Only verified TLS protects the link, to the addresses this program looked up, each checked against the host's name.
        QCOMPARE(options.value("sslmode"), QByteArray("verify-full"));
        QCOMPARE(options.value("sslrootcert"), QByteArray("/etc/agency/ca.pem"));
        // By default libpq tries GSSAPI encryption first where the user has a ticket, and the link
        // would then not use TLS at all.
        QCOMPARE(options.value("gssencmode"), QByteArray("disable"));
        QCOMPARE(options.value("ssl_min_protocol_version"), QByteArray("TLSv1.2"));
        // libpq pairs the two lists by position, so the name is repeated once for each address. It
        // connects to the address without a lookup of its own and still checks the certificate
        // against the name.
        QCOMPARE(options.value("host"), QByteArray("db.agency.example,db.agency.example"));
        QCOMPARE(options.value("hostaddr"), QByteArray("192.0.2.7,2001:db8::7"));
        QCOMPARE(options.value("target_session_attrs"), QByteArray("any"));
        // Texts, dates and times are read as this program writes them.
        QCOMPARE(options.value("client_encoding"), QByteArray("UTF8"));
        // PostgreSQL counts this timeout in milliseconds: the 20 seconds set above become 20000.
        QCOMPARE(options.value("options"), QByteArray("-c statement_timeout=20000 -c DateStyle=ISO,MDY -c TimeZone=UTC"));
        // Every step has a deadline: a silent network and a slow server both end.
        QCOMPARE(options.value("connect_timeout"), QByteArray("15"));
        QCOMPARE(options.value("keepalives"), QByteArray("1"));
        // Also in milliseconds, whereas connect_timeout above is in seconds and stays at 15.
        QCOMPARE(options.value("tcp_user_timeout"), QByteArray("20000"));
        // Each option is a parameter of its own: a path cannot add another.
        server.caFile = QStringLiteral("/tmp/a sslmode=disable");
        // Walks the list itself and not a hash, where a later entry would hide an earlier one of
        // the same name: every sslmode given has to be verify-full.
        for (const auto& [key, value] : AgencyConnection::connectParameters(server))
            QVERIFY(key != "sslmode" || value == "verify-full");
    }

    // The end of a statement's answer can come in a later packet than the
    // answer (an insert outside a transaction is answered at once; its commit
    // is refused later, once the test lets it go on). It is awaited in the
    // event loop with Cancel, and a refusal at the end is the statement's answer.
    void theEndOfAnAnswerIsAwaitedWithCancel_data()
    {
        // The two rows end the same wait in opposite ways: by the click, with the lock still held,
        // or by the server's refusal after the lock is released.
        QTest::addColumn<bool>("click");
        QTest::newRow("Cancel clicked") << true;
        QTest::newRow("refused at the end") << false;
    }
    void theEndOfAnAnswerIsAwaitedWithCancel()
    {
        QFETCH(bool, click);
        const auto installation = agency->installation();
        const QString name = marker();
        // Ties the fault to this test's marker, so that inserts by other tests are not affected.
        agency->agencyRun(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"test_faults\" (\"marker\", \"fault\") VALUES (?, 'late_refusal')"),
                          {name});
        // The commit waits for this lock until the test has seen it wait.
        agency->agencyRun(QStringLiteral("SELECT pg_advisory_lock(\"TsvrmMloc\".\"late_refusal_lock\"(?))"), {name});
        // The lock belongs to the server session that took it, so agencyRun has to use one session
        // for taking and releasing. The flag lets the timer, the test and the guard all call
        // release() while the unlock is sent only once.
        bool held = true;
        const auto release = [&] {
            if (std::exchange(held, false))
                agency->agencyRun(QStringLiteral("SELECT pg_advisory_unlock(\"TsvrmMloc\".\"late_refusal_lock\"(?))"), {name});
        };
        // Releases the lock also when a failed check leaves the test early; the commit on the
        // server would otherwise go on waiting for it.
        const auto releaseAtEnd = qScopeGuard(release);
        const qint64 calid = newCalendarEntry();
        AgencyConnection connection(*installation->settings);
        connection.connect();
        // Asked for now, because after Cancel there is no connection left to ask.
        const int pid = connection.serverProcessId();
        const auto commitWaits = [&] {
            return agency
                       ->agencyScalar(QStringLiteral("SELECT wait_event FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'"),
                                      {pid})
                       .toString()
                == QLatin1String("advisory");
        };
        // The nurse clicks while the commit runs, the insert's answer already sent.
        WaitCanceller nurse([&] { return click && commitWaits(); });
        // Nobody clicking, the test lets the commit go on once it waits.
        bool sawTheWait = false;
        // This timer can only fire because exec() waits in the event loop; a blocking wait would
        // leave the lock in place and never end by itself.
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, &look, [&] {
            // In the Cancel row the timer leaves the lock alone, so nothing but the click can end
            // the wait.
            if (click || sawTheWait || !commitWaits())
                return;
            // Noted before the release, so a further tick finds the work done.
            sawTheWait = true;
            look.stop();
            release();
        });
        look.start();
        try {
            // The calendar entry exists and the values fit, so the insert itself succeeds and the
            // refusal can only come with the commit.
            connection.exec(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"dspMloc\" (\"A0500A\", \"calid\") VALUES ($1, $2)"), {name, calid});
            QFAIL("the insert was taken as stored");
        } catch (const AgencyError& e) {
            QCOMPARE(e.kind(), click ? AgencyError::Kind::Cancelled : AgencyError::Kind::Refused);
        }
        // Exactly one of the two ways was taken: either the click or the release after the wait
        // was seen.
        QCOMPARE(nurse.clicked(), click);
        QCOMPARE(sawTheWait, !click);
        if (click) {
            // Checked after clicked(), as the time is -1 when nobody clicked.
            QVERIFY2(nurse.msSinceClick() < 1000, qPrintable(QString::number(nurse.msSinceClick())));
            // Cancelling in the middle of an answer gives up the connection instead of leaving a
            // half-read answer in it.
            QVERIFY(!connection.isConnected());
            // Let go, the server ends the commit in its own time.
            release();
            // Until the backend is gone its commit could still be under way, so the count at the
            // end would mean little before this.
            QTRY_COMPARE_WITH_TIMEOUT(
                agency->agencyScalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt(), 0, 30000);
        } else {
            // A refusal leaves the link usable.
            QCOMPARE(connection.exec(QStringLiteral("SELECT 1")).rows.size(), 1);
        }
        // Holds for both rows of the table: neither a cancelled nor a refused insert leaves
        // anything stored.
        QCOMPARE(agency->agencyScalar(QStringLiteral("SELECT count(*) FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ?"), {name}).toInt(), 0);
    }

    // With every PG* variable libpq reads set against it, the link is still
    // verified TLS to the server the settings name, with the program's own
    // session settings: accents and dates travel and read back exactly. No
    // service the environment names is looked for, wherever its file would be,
    // and session settings the server would refuse never reach it.
    void noEnvironmentVariableChangesTheLink_data()
    {
        // The two choices travel through the table as plain integers and are cast back to their
        // enums when the environment is set up.
        QTest::addColumn<int>("service");
        QTest::addColumn<int>("settings");
        using Env = HostileEnvironment;
        QTest::newRow("a service file points elsewhere; other session settings")
            << int(Env::Service::Elsewhere) << int(Env::Settings::Changed);
        QTest::newRow("the service file does not exist; session settings the server refuses")
            << int(Env::Service::FileMissing) << int(Env::Settings::Refused);
        QTest::newRow("the named service is not defined") << int(Env::Service::NotDefined) << int(Env::Settings::Changed);
        QTest::newRow("the system's service file points elsewhere") << int(Env::Service::SystemElsewhere) << int(Env::Settings::Refused);
    }
    void noEnvironmentVariableChangesTheLink()
    {
        QFETCH(int, service);
        QFETCH(int, settings);
        const auto installation = agency->installation();
        (void)agency->agencyDatabase();  // the test's own view is opened first
        const QString name = marker();
        const QString accents = QStringLiteral("Zoë Ünal-Şahin, Łódź");
        // The connection and both results are declared outside the block, so they can be compared
        // after the hostile environment has ended.
        AgencyConnection connection(*installation->settings);
        AgencyRows session;
        AgencyRows readBack;
        {
            // Lasts to the end of this block. connect() has to be called inside it, since libpq
            // reads its variables when a connection is opened.
            HostileEnvironment hostile(agency->strangerCaFile(), HostileEnvironment::Service(service), HostileEnvironment::Settings(settings));
            try {
                connection.connect();
            } catch (const AgencyError& e) {
                QFAIL(e.what());
            }
            // The server is asked what it sees of this very session, so the answer does not rest
            // on what the program believes it has set. The port shows which server was reached.
            session = connection.exec(QStringLiteral(
                "SELECT current_setting('DateStyle'), current_setting('TimeZone'), current_setting('client_encoding'), "
                "current_setting('statement_timeout'), s.ssl, g.encrypted, a.application_name, inet_server_port() "
                "FROM pg_stat_ssl s JOIN pg_stat_gssapi g USING (pid) JOIN pg_stat_activity a USING (pid) "
                "WHERE pid = pg_backend_pid()"));
            // A leap day and letters beyond Latin-1 make the round trip; the casts have the server
            // read both values before it sends them back.
            readBack = connection.exec(QStringLiteral("SELECT $1::date, $2::text"), {QDate(2024, 2, 29), accents});
            const qint64 calid = newCalendarEntry();
            RemoteDataSet mloc(connection, QStringLiteral("dspMloc"));
            mloc.open();
            mloc.insert();
            mloc.setValue(QStringLiteral("A0500A"), name);
            mloc.setValue(QStringLiteral("A0500C"), accents);
            mloc.setValue(QStringLiteral("A2300"), QDate(2023, 12, 31));
            mloc.setValue(QStringLiteral("calid"), calid);
            mloc.post();
            // The result is the number of refused rows, so zero means that the row was stored.
            QCOMPARE(mloc.applyUpdates(), 0);
        }
        QCOMPARE(session.rows.size(), 1);
        QCOMPARE(session.rows.first(), (QVariantList {QStringLiteral("ISO, MDY"), QStringLiteral("UTC"), QStringLiteral("UTF8"),
                                                      QStringLiteral("30s"), true, false, QStringLiteral("Tendrel"),
                                                      qlonglong(agency->postgresPort())}));
        QCOMPARE(readBack.rows.first(), (QVariantList {QDate(2024, 2, 29), accents}));
        // Read back through the other connection: a mistake made alike in writing and reading on
        // the tested link would cancel itself out there.
        QSqlQuery row(agency->agencyDatabase());
        QVERIFY(row.prepare(QStringLiteral("SELECT \"A0500C\", \"A2300\" FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ?")));
        row.addBindValue(name);
        QVERIFY(row.exec() && row.next());
        QCOMPARE(row.value(0).toString(), accents);
        QCOMPARE(row.value(1).toDate(), QDate(2023, 12, 31));
    }

    // A libpq that reads a variable the hostile environment does not set
    // would go untested: each one it knows is in the table.
    void theHostileEnvironmentSetsEveryVariableLibpqReads()
    {
        QStringList hostile;
        for (const char* name : HostileEnvironment::names())
            hostile.append(QString::fromLatin1(name));
        // Lists every option this libpq knows, so a newer library with a further variable fails
        // here until the table is extended. The list ends at an entry without a keyword.
        PQconninfoOption* defaults = PQconndefaults();
        // Null is returned when memory runs out.
        QVERIFY(defaults);
        // The list has to go back to libpq, also when a check inside the loop leaves the test.
        const auto free = qScopeGuard([defaults] { PQconninfoFree(defaults); });
        for (const PQconninfoOption* option = defaults; option->keyword; ++option) {
            // Options that no variable can set have a null here and are passed over.
            if (option->envvar)
                QVERIFY2(hostile.contains(QString::fromLatin1(option->envvar)), option->envvar);
        }
    }

    // A database or user name the settings lack is never taken from PGDATABASE,
    // PGUSER or the system's user name.
    void settingsTheInstallationLacksAreNotTakenFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("database") << "agency/database" << QByteArray("PGDATABASE");
        QTest::newRow("user") << "agency/user" << QByteArray("PGUSER");
    }
    void settingsTheInstallationLacksAreNotTakenFromTheEnvironment()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, variable);
        const auto installation = agency->installation();
        // The value taken out of the settings is the one put into the variable. Were the variable
        // used, the connection would succeed and the test fail, so the test cannot pass by way of
        // a wrong value.
        const QString value = installation->settings->value(key).toString();
        installation->settings->setValue(key, QString());
        // A variable that was set but empty is told apart from one that was not set, so each can
        // be restored as it was.
        const std::optional<QByteArray> before =
            qEnvironmentVariableIsSet(variable.constData()) ? std::optional<QByteArray>(qgetenv(variable.constData())) : std::nullopt;
        qputenv(variable.constData(), value.toUtf8());
        // The environment belongs to the whole process; without this the later tests would run
        // with the changed variable.
        const auto restore = qScopeGuard([&] {
            if (before)
                qputenv(variable.constData(), *before);
            else
                qunsetenv(variable.constData());
        });
        AgencyConnection connection(*installation->settings);
        try {
            connection.connect();
            QFAIL("connected with a setting from the environment");
        } catch (const AgencyError& e) {
            // The kind shows that the missing setting was noticed as such, and the message has to
            // name its key so that it can be corrected.
            QCOMPARE(e.kind(), AgencyError::Kind::Setup);
            QVERIFY2(e.message().contains(key), qPrintable(e.message()));
        }
        QCOMPARE(AgencyConnection::openConnections(), 0);
    }

    // An agency database that stores Latin-1 holds accents as they were sent;
    // a character it cannot hold is found, by field, before anything is
    // stored, and never stored garbled.
    void charactersTheServerCannotStoreAreFoundBeforeSending()
    {
        const auto installation = agency->installation();
        // Changed before the connection is made from these settings.
        installation->settings->setValue(QStringLiteral("agency/database"), agency->latin1Database());
        AgencyConnection connection(*installation->settings);
        connection.connect();
        QCOMPARE(connection.serverEncoding(), QByteArray("LATIN1"));
        const QString name = marker().left(20);
        RemoteDataSet plan(connection, QStringLiteral("dspfrmh1700"));
        plan.open();
        plan.insert();
        plan.setValue(QStringLiteral("LAST_NAME"), name);
        // Ł is not part of Latin-1, while the Ü of the next field is; the character in PLAN_CODE
        // is not either. So exactly two of the four fields are to be named.
        plan.setValue(QStringLiteral("FIRST_NAME"), QStringLiteral("Łucja"));
        plan.setValue(QStringLiteral("MID_INIT"), QStringLiteral("Ü"));
        plan.setValue(QStringLiteral("PLAN_CODE"), QStringLiteral("名"));
        QCOMPARE(plan.fieldsTheServerCannotStore(), (QStringList {QStringLiteral("FIRST_NAME"), QStringLiteral("PLAN_CODE")}));
        // ë, Ü and Ç all exist in Latin-1, and so do the À and É below, so after these two changes
        // nothing is left to report.
        plan.setValue(QStringLiteral("FIRST_NAME"), QStringLiteral("Zoë Ünal-Çelik"));
        plan.setValue(QStringLiteral("PLAN_CODE"), QStringLiteral("ÀÉ"));
        // Asked before post(): the check works on the row being edited and sends nothing.
        QVERIFY(plan.fieldsTheServerCannotStore().isEmpty());
        plan.post();
        QCOMPARE(plan.applyUpdates(), 0);

        // The view is opened on the Latin-1 database too, as the row is not in the one
        // agencyDatabase() gives by default.
        QSqlQuery row(agency->agencyDatabase(agency->latin1Database()));
        QVERIFY(row.prepare(QStringLiteral("SELECT \"FIRST_NAME\", \"MID_INIT\", \"PLAN_CODE\" FROM \"TsvrmMloc\".\"dspfrmh1700\" WHERE \"LAST_NAME\" = ?")));
        row.addBindValue(name);
        QVERIFY(row.exec() && row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("Zoë Ünal-Çelik"));
        QCOMPARE(row.value(1).toString(), QStringLiteral("Ü"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("ÀÉ"));

        // A database that stores Unicode holds everything.
        const auto unicode = agency->installation();
        // The same characters that were refused above are accepted here, so the check follows the
        // encoding of the server. This row is never posted or applied, so nothing is stored.
        AgencyConnection other(*unicode->settings);
        other.connect();
        RemoteDataSet anywhere(other, QStringLiteral("dspfrmh1700"));
        anywhere.open();
        anywhere.insert();
        anywhere.setValue(QStringLiteral("FIRST_NAME"), QStringLiteral("Łucja 名"));
        QVERIFY(anywhere.fieldsTheServerCannotStore().isEmpty());
    }

    void methodsArePreparedAtTheirFirstCallAndKept()
    {
        const auto installation = agency->installation();
        AgencyConnection connection(*installation->settings);
        connection.connect();
        TsvrmMlocClient server(connection);
        // Connecting and making the proxy prepare nothing yet.
        QCOMPARE(server.preparedCount(), 0);
        QVERIFY(server.ServerConnection());
        QVERIFY(server.ServerConnection());
        // Two calls of one method leave one prepared statement: the second call used the first
        // one's.
        QCOMPARE(server.preparedCount(), 1);
        server.SetCalmainParams(QStringLiteral("nurse"));
        // A second method adds its own statement and the first is kept.
        QCOMPARE(server.preparedCount(), 2);
        // An installation reads nothing of the server's tables.
        try {
            (void)server.Getcalmain();
            QFAIL("an installation read the calendar");
        } catch (const DbError& e) {
            // The refusal comes from the server's rights, not from a check in the program.
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("permission denied")), e.what());
        }
    }

    void getMethodsReadWithTheirSetParameters()
    {
        const QString nurse = marker();
        // The third row belongs to another user and must not show up in the result.
        agency->agencyRun(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"dspcalmain\" (\"username\", \"DESC\") VALUES (?, 'first'), (?, 'second'), ('someone else', 'other')"),
                          {nurse, nurse});
        const auto installation = agency->installation();
        // The agency's own role may read; the proxy works the same for it.
        installation->settings->setValue(QStringLiteral("agency/user"), QStringLiteral("agency_service"));
        const QSettings ini(qEnvironmentVariable("TENDREL_AGENCY_STATE") + QStringLiteral("/agency.ini"), QSettings::IniFormat);
        installation->setSecret(QStringLiteral("agency/password"), ini.value(QStringLiteral("postgres/servicePassword")).toString());
        AgencyConnection connection(*installation->settings);
        connection.connect();
        TsvrmMlocClient server(connection);
        // Sets the user name for the next Getcalmain(), which takes no argument itself.
        server.SetCalmainParams(nurse);
        const ServerRows rows = server.Getcalmain();
        QCOMPARE(rows.rowCount(), 2);
        // The column is asked for once in small and once in capital letters: names are matched
        // ignoring case.
        QCOMPARE(rows.value(0, QStringLiteral("desc")).toString(), QStringLiteral("first"));
        QCOMPARE(rows.value(1, QStringLiteral("DESC")).toString(), QStringLiteral("second"));
        server.SetCalmainParams(QStringLiteral("nobody"));
        // New parameters take effect on a method that was already prepared.
        QCOMPARE(server.Getcalmain().rowCount(), 0);
        // Four calls, but only two different methods.
        QCOMPARE(server.preparedCount(), 2);
    }

    void assessmentProviderHasTheLocalColumnsAndItsOwn()
    {
        const auto installation = agency->installation();
        AgencyConnection connection(*installation->settings);
        connection.connect();
        RemoteDataSet mloc(connection, QStringLiteral("dspMloc"));
        mloc.open();
        const auto& catalog = ColumnCatalog::mnloc30();
        // One column fewer and three more than the local table make two more in all: a catalog of
        // 100 columns would give 102 fields.
        QCOMPARE(mloc.fieldCount(), catalog.size() + 2);  // less FORMID, plus the key, calid and the send's key
        // The first field is the key the server assigns itself, so the program may not write it.
        QVERIFY(mloc.fields().first().readOnly);
        QVERIFY(mloc.findField(QStringLiteral("calid")));
        QVERIFY(mloc.findField(QStringLiteral("sendkey")));
        // Memo and Text both become Text at the server; the other types keep their kind.
        const QHash<Column::Type, RemoteField::Type> expected {
            {Column::Type::Text, RemoteField::Type::Text}, {Column::Type::Memo, RemoteField::Type::Text},
            {Column::Type::Integer, RemoteField::Type::Integer}, {Column::Type::Float, RemoteField::Type::Float},
            {Column::Type::Logical, RemoteField::Type::Logical}, {Column::Type::Date, RemoteField::Type::Date}};
        for (const Column& c : catalog.columns()) {
            const RemoteField* f = mloc.findField(c.name);
            // The local automatic key has no counterpart in the provider, as the server numbers
            // its rows itself.
            if (c.type == Column::Type::AutoInc) {
                QVERIFY(!f);
                continue;
            }
            QVERIFY2(f, qPrintable(c.name));
            QCOMPARE(f->name, c.name);
            QCOMPARE(f->type, expected.value(c.type));
            QVERIFY(!f->readOnly);
            // Only Text columns are compared in width; for the other types, Memo included, it is
            // not checked.
            if (c.type == Column::Type::Text)
                QCOMPARE(f->width, c.width);
        }

        RemoteDataSet never(connection, QStringLiteral("dspqry"));
        // A name that is not among the server's providers fails when it is opened, not when the
        // data set is made.
        QVERIFY_THROWS_EXCEPTION(DbError, never.open());
    }

    void insertedRowArrivesIntact()
    {
        const auto installation = agency->installation();
        AgencyConnection connection(*installation->settings);
        connection.connect();
        // The row's calid must name an existing entry, or the server would refuse it.
        const qint64 calid = newCalendarEntry();
        const QString name = marker();
        RemoteDataSet mloc(connection, QStringLiteral("dspMloc"));
        mloc.open();
        mloc.insert();
        mloc.setValue(QStringLiteral("A0500A"), name);
        mloc.setValue(QStringLiteral("A0500C"), QStringLiteral("O'Neil-Ünal \"Jr\""));
        mloc.setValue(QStringLiteral("a1000a"), QStringLiteral("True"));  // names are matched ignoring case
        mloc.setValue(QStringLiteral("A1000B"), false);
        // An invalid QVariant clears the field to NULL, in contrast to the empty text given to
        // A0700 further down.
        mloc.setValue(QStringLiteral("A1100A"), QVariant());
        mloc.setValue(QStringLiteral("A0900"), QDate(2024, 2, 29));
        // A date may also come as ISO text, and B0100 below takes its whole number as text in the
        // same way.
        mloc.setValue(QStringLiteral("A2300"), QStringLiteral("2023-12-31"));
        mloc.setValue(QStringLiteral("M0610A"), 12.25);
        mloc.setValue(QStringLiteral("B0100"), QStringLiteral("3"));
        // The line break and the SQL in it have to arrive as plain text: values travel as
        // parameters and never become part of the statement.
        mloc.setValue(QStringLiteral("S10"), QStringLiteral("line one\nline two; DROP TABLE x"));
        mloc.setValue(QStringLiteral("A0700"), QString());
        // setText() takes each value as text and turns it into the field's type, here a whole
        // number and below a float.
        mloc.setText(QStringLiteral("calid"), QString::number(calid));
        mloc.setText(QStringLiteral("CLNTNUMBER"), QStringLiteral("4711"));
        mloc.post();
        QCOMPARE(mloc.applyUpdates(), 0);
        // Applied rows leave the queue, so a second applyUpdates() would not send them again.
        QCOMPARE(mloc.pendingCount(), 0);

        QSqlQuery row(agency->agencyDatabase());
        QVERIFY(row.prepare(QStringLiteral("SELECT \"A0500C\", \"A1000A\", \"A1000B\", \"A1100A\", \"A0900\", \"A2300\", \"M0610A\", "
                                           "\"B0100\", \"S10\", \"A0700\", \"calid\", \"CLNTNUMBER\", \"A0310A\" "
                                           "FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ?")));
        row.addBindValue(name);
        QVERIFY(row.exec());
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("O'Neil-Ünal \"Jr\""));
        QCOMPARE(row.value(1).toBool(), true);
        // A NULL read with toBool() also gives false, so this check is needed to tell a stored
        // false from a missing value.
        QVERIFY(!row.isNull(2));
        QCOMPARE(row.value(2).toBool(), false);
        QVERIFY(row.isNull(3));
        QCOMPARE(row.value(4).toDate(), QDate(2024, 2, 29));
        QCOMPARE(row.value(5).toDate(), QDate(2023, 12, 31));
        QCOMPARE(row.value(6).toDouble(), 12.25);
        QCOMPARE(row.value(7).toInt(), 3);
        QCOMPARE(row.value(8).toString(), QStringLiteral("line one\nline two; DROP TABLE x"));
        QCOMPARE(row.value(9).toString(), QString());  // empty text stays text
        // toString() gives an empty text for NULL as well, so the difference has to be asked for
        // separately.
        QVERIFY(!row.isNull(9));
        QCOMPARE(row.value(10).toLongLong(), calid);
        QCOMPARE(row.value(11).toDouble(), 4711.0);
        QVERIFY(row.isNull(12));  // never set: the server's default
        // The marker is this row's alone, so a second hit would mean that the row was sent twice.
        QVERIFY(!row.next());
    }

    void refusedRowsRollEverythingBack()
    {
        const auto installation = agency->installation();
        AgencyConnection connection(*installation->settings);
        connection.connect();
        // Used by the first and the third row, so that neither can fail for its calendar entry.
        const qint64 calid = newCalendarEntry();
        const QString name = marker();
        RemoteDataSet mloc(connection, QStringLiteral("dspMloc"));
        mloc.open();
        // The good row comes first, so it has already been accepted when the others fail. Only a
        // rollback can then remove it.
        mloc.insert();
        mloc.setValue(QStringLiteral("A0500A"), name);
        mloc.setValue(QStringLiteral("calid"), calid);
        mloc.post();
        mloc.insert();  // a calendar entry the server does not know
        mloc.setValue(QStringLiteral("A0500A"), name);
        mloc.setValue(QStringLiteral("calid"), 999999999);
        mloc.post();
        mloc.insert();  // longer than the server's column
        mloc.setValue(QStringLiteral("A0500A"), name);
        mloc.setValue(QStringLiteral("A0310A"), QStringLiteral("toolong"));
        mloc.setValue(QStringLiteral("calid"), calid);
        mloc.post();

        // Of three rows the first is fine and two are refused. Sending goes on after the first
        // refusal, so both are counted and each has its message, in the order of the rows.
        QCOMPARE(mloc.applyUpdates(), 2);
        QCOMPARE(mloc.refusals().size(), 2);
        QVERIFY2(mloc.refusals().at(0).contains(QLatin1String("dspMloc_calid_fkey")), qPrintable(mloc.refusals().at(0)));
        QVERIFY2(mloc.refusals().at(1).contains(QLatin1String("too long")), qPrintable(mloc.refusals().at(1)));
        // Since nothing was stored, the good row stays in the queue with the refused ones.
        QCOMPARE(mloc.pendingCount(), 3);
        QCOMPARE(agency->agencyScalar(QStringLiteral("SELECT count(*) FROM \"TsvrmMloc\".\"dspMloc\" WHERE \"A0500A\" = ?"), {name}).toInt(), 0);
        // The link is still usable after the rollback.
        TsvrmMlocClient server(connection);
        QVERIFY(server.ServerConnection());
    }

    void valuesThatDoNotFitTheFieldAreRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text into a float") << "CLNTNUMBER" << QVariant(QStringLiteral("12x34"));
        // 2.5 would have to be rounded to fit, and a changed value must not be sent unnoticed.
        QTest::newRow("fraction into an integer") << "B0100" << QVariant(2.5);
        QTest::newRow("word into a logical") << "A1000A" << QVariant(QStringLiteral("maybe"));
        // Written with the day first, which is not one of the forms a date is taken in; read with
        // the month first it would name month 31.
        QTest::newRow("not a date") << "A0900" << QVariant(QStringLiteral("31/12/2023"));
        // The key is read-only in the program, so even a number that would fit is refused.
        QTest::newRow("the server's key") << "AUTOID" << QVariant(1);
        QTest::newRow("unknown field") << "NOSUCHFIELD" << QVariant(1);
    }
    void valuesThatDoNotFitTheFieldAreRefusedBeforeSending()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        const auto installation = agency->installation();
        AgencyConnection connection(*installation->settings);
        connection.connect();
        RemoteDataSet mloc(connection, QStringLiteral("dspMloc"));
        mloc.open();
        mloc.insert();
        try {
            // The refusal has to come from here, before post() or applyUpdates(), so the server
            // does not see the value.
            mloc.setValue(field, value);
            QFAIL("the value was taken");
        } catch (const DbError& e) {
            // The message names the field, never the value (it may be a client's number).
            if (value.typeId() == QMetaType::QString)
                QVERIFY(!QString::fromUtf8(e.what()).contains(value.toString()));
        }
    }
};

// As in the other test program, the generated moc code follows the class, because the class is
// declared in this source file.
TENDREL_TEST_MAIN(TestServerLink)
#include "tst_serverlink.moc"
