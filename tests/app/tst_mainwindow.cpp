/*
 * Runs the real main window against a temporary database and checks what its startup asks, shows,
 * counts and leaves on disk. A test puts its facts into a Run first (database rows, connection,
 * processes, the answers to coming dialogs), then calls start(), which builds the session and the
 * window and returns once startup is done. After that it clicks, types or activates, reads the
 * labels and buttons, and compares the dialogs that came with those it scripted. Windows are
 * reached through program-wide pointers such as Tendrel and Form2, so a Run has to take its
 * windows down before the next test looks at them.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "app/TransactionLog.h"
#include "app/frminfo.h"
#include "app/frmtendrel.h"
#include "lists/credChange.h"
#include "lists/frmincompletedforms.h"
#include "platform/controls/ClickableImage.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {
// The blank at the end belongs to the expected text.
const QString kQuestion = QStringLiteral("No saved RN credentials found, would you like to enter them now? ");

// Returns what it writes, 100 times 22 bytes, so that a test can compare the file byte for byte
// after it was renamed.
QByteArray writeBadDatabase(const QString& path)
{
    const QByteArray bytes = QByteArray("not a database at all\n").repeated(100);
    QFile bad(path);
    if (bad.open(QIODevice::WriteOnly))
        bad.write(bytes);
    return bytes;
}

QString setAsideQuestion(const QString& path)
{
    // completeBaseName() drops the last suffix alone: mloc.sqlite.bad becomes
    // mloc.sqlite-damaged-2026-03-14.bad. The suffix and the day are fixed here, so the path must
    // end in .bad and the day must be the fake clock's.
    return QStringLiteral("The local database %1 is not a database.\n\nSet it aside and begin with an empty database? The file is "
                          "kept in its folder, renamed to %2, so that it can be restored or examined later.\n\nNo leaves the file "
                          "as it is; Tendrel cannot work until it is restored from a backup.")
        .arg(QDir::toNativeSeparators(path), QFileInfo(path).completeBaseName() + QStringLiteral("-damaged-2026-03-14.bad"));
}

// One program run against a temporary database, with chosen system facts.
struct Run {
    // Members are destroyed in reverse order, so the database, system, clock and dialogs declared
    // here outlive the session and the window that use them.
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    std::unique_ptr<Session> session;
    // Turns null when the window is destroyed, which lets a test watch the window go and makes the
    // delete in ~Run() harmless afterwards.
    QPointer<TTendrel> window;

    // Fills both columns that startup looks at, so the registration question stays away. It
    // changes an existing RN_NAME row and inserts none, and it has to come before start().
    void registerNurse() { db.run(QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = 'RN1'")); }

    // Dialogs that startup brings up must be scripted before this call, because they are answered
    // while it waits. A timeout of the wait leaves only this function; the calling test carries
    // on.
    void start()
    {
        session = std::make_unique<Session>(db.settings(), system, clock);
        window = new TTendrel(*session);
        Tendrel = window;
        window->show();
        QTRY_VERIFY(window->startupDone());
    }

    ~Run()
    {
        // The windows go before the session they were built on. Form2 is program-wide: one left
        // open here would still be there for a later test that checks that no options window
        // opened.
        delete window.data();
        delete Form2.data();
        session.reset();
    }
};
}  // namespace

// Every test makes its own Run, so no row, setting or scripted answer carries over from one to the
// next.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startupGreetsAndShowsTheVersion()
    {
        Run run;
        run.registerNurse();
        run.system.userName_ = QStringLiteral("jdoe");
        run.start();
        QCOMPARE(run.window->user, QStringLiteral("jdoe"));
        QCOMPARE(run.window->Label2->text(), QStringLiteral("Welcome - jdoe"));
        QCOMPARE(run.window->StatusPanel->text(), QStringLiteral("        Version Number: 1.0.5.4"));
        QCOMPARE(run.window->windowTitle(), QStringLiteral("Tendrel"));
        // No splash was put among the running processes, so startup has nothing to wait for.
        QVERIFY(run.clock.waits.isEmpty());
        VERIFY_DIALOGS(run.dialogs);
    }

    void startupWaitsForARunningSplashBeforeGreeting()
    {
        Run run;
        run.registerNurse();
        // The entry carries the current user's own id; 42 is the process id that must come back in
        // the list of ended processes.
        run.system.running = {{42, QStringLiteral("/opt/tendrel/loading"), run.system.userId}};
        run.system.version.clear();
        run.start();
        QCOMPARE(run.clock.waits, QList<int>({2500}));
        QCOMPARE(run.system.terminated, QList<qint64>({42}));
        // With no version known the label keeps its fixed text, the blank after the colon
        // included.
        QCOMPARE(run.window->StatusPanel->text(), QStringLiteral("        Version Number: "));
    }

    void aBadLocalDatabaseIsReportedOnceAndTheProgramRecovers()
    {
        Run run;
        const QString good = run.db.path();
        // The bad file lies beside the good one, which stays intact to serve as the backup later
        // in the test.
        const QString path = good + QStringLiteral(".bad");
        writeBadDatabase(path);
        run.db.settings().setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), path);
        run.dialogs.expect(Dialogs::Kind::Confirmation, setAsideQuestion(path), Dialogs::Button::No);
        run.start();
        // Kept as it is: activations say nothing new while the file is bad.
        QApplication::setActiveWindow(nullptr);
        // The active window was cleared first because activating the window that is already active
        // changes nothing and would send no activation.
        QApplication::setActiveWindow(run.window);
        // Gives a second message time to appear before the dialogs are checked.
        QTest::qWait(50);
        VERIFY_DIALOGS(run.dialogs);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*damaged*")}, QDir::Files), QStringList());

        // Restored from a backup: the next activation counts.
        run.db.insertAssessment({{QStringLiteral("status"), QStringLiteral("Pending")}});
        // The new row may still be in the good database's -wal, and the copy below takes the main
        // file alone. The checkpoint moves the row into that file first.
        run.db.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // QFile::copy() does not overwrite, so the bad file has to go before the good one can take
        // its name.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(good, path));
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(run.window);
        QTRY_COMPARE(run.window->Label5->text(), QStringLiteral("1"));
        VERIFY_DIALOGS(run.dialogs);
    }

    void aDamagedLocalDatabaseSetAsideLetsTheStartGoOn()
    {
        Run run;
        const QString path = run.db.path() + QStringLiteral(".bad");
        const QByteArray bytes = writeBadDatabase(path);
        run.db.settings().setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), path);
        run.dialogs.expect(Dialogs::Kind::Confirmation, setAsideQuestion(path), Dialogs::Button::Yes);
        run.dialogs.expect(Dialogs::Kind::Confirmation, kQuestion, Dialogs::Button::No);  // the new database has no nurse yet
        run.start();
        VERIFY_DIALOGS(run.dialogs);
        QCOMPARE(run.window->Label5->text(), QStringLiteral("0"));
        QFile aside(QFileInfo(path).absoluteDir().filePath(QStringLiteral("mloc.sqlite-damaged-2026-03-14.bad")));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        // The new database comes with its single RN_NAME row, although the nurse in it is not
        // registered yet.
        QCOMPARE(Query::scalar(run.session->localConnection(), QStringLiteral("SELECT COUNT(*) FROM RN_NAME")).toInt(), 1);
    }

    void registrationQuestion_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("asked");
        QTest::newRow("no row") << "DELETE FROM RN_NAME" << true;
        // An empty string counts as missing here and NULL does in the next row, so both kinds of
        // blank are covered.
        QTest::newRow("no last name") << "UPDATE RN_NAME SET S5K_RNLASTNAME = '', S5L_RNLICNUMBER = 'RN1'" << true;
        QTest::newRow("no licence") << "UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = NULL" << true;
        QTest::newRow("both set") << "UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = 'RN1'" << false;
    }
    void registrationQuestion()
    {
        QFETCH(QString, setup);
        QFETCH(bool, asked);
        Run run;
        run.db.run(setup);
        // For "both set" nothing is scripted, so a question that came up anyway would not match
        // the script.
        if (asked)
            run.dialogs.expect(Dialogs::Kind::Confirmation, kQuestion, Dialogs::Button::No);
        run.start();
        VERIFY_DIALOGS(run.dialogs);
        QVERIFY(!Form2);
    }

    // start() returns while the options window is still open, which a modal window would have held
    // up.
    void answeringYesOpensProgramOptionsWithoutWaiting()
    {
        Run run;
        run.dialogs.expect(Dialogs::Kind::Confirmation, kQuestion, Dialogs::Button::Yes);
        run.start();
        QVERIFY(Form2);
        QVERIFY(Form2->isVisible());
        QVERIFY(!Form2->isModal());
        VERIFY_DIALOGS(run.dialogs);
    }

    void countsSetTheListButtons_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("locked");
        QTest::newRow("empty") << QStringList() << true << "0" << "0";
        QTest::newRow("one of each") << QStringList {"Pending", "Locked", "Completed"} << true << "1" << "1";
        // Locked rows are counted without a connection too: the label shows 2 and the button is
        // enabled, yet it stays hidden.
        QTest::newRow("offline") << QStringList {"Locked", "Locked"} << false << "0" << "2";
    }
    void countsSetTheListButtons()
    {
        QFETCH(QStringList, statuses);
        QFETCH(bool, online);
        QFETCH(QString, pending);
        QFETCH(QString, locked);
        Run run;
        run.registerNurse();
        run.system.connected = online;
        for (const QString& s : statuses)
            run.db.insertAssessment({{QStringLiteral("status"), s}});
        run.start();
        QCOMPARE(run.window->Label5->text(), pending);
        QCOMPARE(run.window->Label6->text(), locked);
        QCOMPARE(run.window->Button4->isEnabled(), pending != QLatin1String("0"));
        QCOMPARE(run.window->Button2->isEnabled(), locked != QLatin1String("0"));
        // Enabling never shows the Locked button when there is no connection.
        QCOMPARE(run.window->Button2->isVisible(), online);
        QCOMPARE(run.window->Label3->isVisible(), !online);
        QCOMPARE(run.window->Image1->isVisible(), !online);

        // The picture tests the connection again.
        run.system.connected = true;
        // Online the picture is hidden, so there is nothing to click.
        if (!online) {
            QTest::mouseClick(run.window->Image1, Qt::LeftButton);
            QVERIFY(run.window->Button2->isVisible());
            QVERIFY(!run.window->Label3->isVisible());
        }
        // A new row is counted at the next activation.
        run.db.insertAssessment({{QStringLiteral("status"), QStringLiteral("Pending")}});
        // Called directly, so the recount does not depend on the window system. In the "empty"
        // case the count goes from 0 to 1, which also enables Button4.
        run.window->FormActivate();
        QCOMPARE(run.window->Label5->text(), QString::number(pending.toInt() + 1));
        QVERIFY(run.window->Button4->isEnabled());
    }

    void foreignAssessmentTableSkipsTheRestOfStartup()
    {
        Run run;
        // A view takes the table's name. The nurse is left unregistered on purpose: had startup
        // gone on, the registration question would have come up unscripted.
        run.db.run(QStringLiteral("DROP TABLE mnloc30"));
        run.db.run(QStringLiteral("CREATE VIEW mnloc30 AS SELECT 'Pending' AS status"));
        run.dialogs.expectErrorContaining(QStringLiteral("has a view named mnloc30 that is not Tendrel's"));
        run.start();
        VERIFY_DIALOGS(run.dialogs);  // neither the registration question nor a failed count
        QCOMPARE(run.window->Label2->text(), QStringLiteral("Welcome - nurse"));
        QVERIFY(run.window->isVisible());
    }

    void servicePlanTableFailureIsShownNotSwallowed()
    {
        Run run;
        // SQLite refuses to create an index on a view, and its own words are what the error must
        // contain.
        run.db.run(QStringLiteral("CREATE VIEW frmH1700 AS SELECT 'x' AS LAST_NAME"));
        run.dialogs.expectErrorContaining(QStringLiteral("views may not be indexed"));
        run.start();
        VERIFY_DIALOGS(run.dialogs);  // the registration question was not asked
        QVERIFY(run.window->isVisible());
    }

    void hiddenCommandsWorkWithoutAVisibleMenu()
    {
        Run run;
        run.registerNurse();
        run.start();
        // Shortcuts reach only the active window, hence the activation here and again after the
        // log window has closed.
        run.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(run.window));
        QVERIFY(!run.window->menuBar()->isVisible() || run.window->menuBar()->actions().isEmpty());
        QSignalSpy log(run.window->Transaction_Log, &QAction::triggered);
        QSignalSpy server(run.window->estServerConnection1, &QAction::triggered);
        bool logShown = false;
        QObject scope;  // the timer dies with the test
        // The key press below does not return while the modal log window is open. This timer is
        // set beforehand and fires inside that window's event loop, where it notes the window's
        // state and closes it; without it the test would hang.
        QTimer::singleShot(0, &scope, [&] {
            logShown = TransLog && TransLog->isVisible() && TransLog->isModal();
            if (TransLog)
                TransLog->close();
        });
        QTest::keyClick(run.window, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(logShown);
        run.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(run.window));
        // No agency server is configured here: the check says so.
        run.dialogs.expect(Dialogs::Kind::Information,
                           QStringLiteral("Server is not responding. Please check your internet connection / firewall settings and try again later."));
        QTest::keyClick(run.window, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(log.count(), 1);
        QCOMPARE(server.count(), 1);
        VERIFY_DIALOGS(run.dialogs);
    }

    void picturesOpenAboutAndProgramOptions()
    {
        Run run;
        run.registerNurse();
        run.start();
        QTest::mouseClick(run.window->Image2, Qt::LeftButton);
        QVERIFY(forminfo && forminfo->isVisible());
        QPointer<Tforminfo> about = forminfo;
        QTest::mouseClick(about->Image1, Qt::LeftButton);
        // The click closes the window, but its deletion may wait for the event loop, so the
        // pointer is polled.
        QTRY_VERIFY(!about);
        QTest::mouseClick(run.window->Image4, Qt::LeftButton);
        QVERIFY(Form2 && Form2->isVisible());
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Program Options"));
    }

    void closingTheMainWindowClosesItsOtherWindows()
    {
        Run run;
        run.registerNurse();
        run.start();
        QTest::mouseClick(run.window->Image4, Qt::LeftButton);
        QPointer<TForm2> options = Form2;
        QVERIFY(options);
        QTest::mouseClick(run.window->Button3, Qt::LeftButton);  // Exit
        // Once this pointer is null the options window must be gone as well, so the next checks do
        // not wait.
        QTRY_VERIFY(!run.window);
        QVERIFY(!options);
        QVERIFY(!Tendrel);
    }

    void deletingTheLastPendingAssessmentClearsTheCount()
    {
        Run run;
        run.registerNurse();
        run.db.insertAssessment({{QStringLiteral("A0500C"), QStringLiteral("Doe")}, {QStringLiteral("status"), QStringLiteral("Pending")}});
        run.start();
        QCOMPARE(run.window->Label5->text(), QStringLiteral("1"));
        QVERIFY(run.window->Button4->isEnabled());
        // The question comes as an Information dialog, though it takes a Yes.
        run.dialogs.expect(Dialogs::Kind::Information,
                           QStringLiteral("Are you sure you want to delete this assessment.\nDeleting an assessment is an unrecoverable process."),
                           Dialogs::Button::Yes);
        QObject scope;  // the timer dies with the test
        // The click on Button4 below stays in the modal list until it closes, so the delete click
        // has to be queued first. Nothing here closes the list: it must close by itself once its
        // last row is gone.
        QTimer::singleShot(0, &scope, [] {
            if (IncompletedForms)
                QTest::mouseClick(IncompletedForms->Button3, Qt::LeftButton);
        });
        QTest::mouseClick(run.window->Button4, Qt::LeftButton);
        QVERIFY(!IncompletedForms);
        VERIFY_DIALOGS(run.dialogs);
        // The test does not call FormActivate(), so the main window must have counted again on its
        // own after the list closed.
        QCOMPARE(run.window->Label5->text(), QStringLiteral("0"));
        QVERIFY(!run.window->Button4->isEnabled());
        QCOMPARE(run.db.scalar(QStringLiteral("SELECT Action FROM transaction_log")).toString(), QStringLiteral("Deleted"));
    }

    void restoringFromMinimisedDoesNotStartAgain()
    {
        Run run;
        // Scripted once: a startup that ran again on any of the showings below would ask a second
        // time.
        run.dialogs.expect(Dialogs::Kind::Confirmation, kQuestion, Dialogs::Button::No);
        run.start();
        run.window->showMinimized();
        run.window->showNormal();
        run.window->hide();
        run.window->show();
        QTest::qWait(20);
        VERIFY_DIALOGS(run.dialogs);
    }
};

TENDREL_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
