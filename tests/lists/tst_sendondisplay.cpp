#include "TestMain.h"

#include "AgencyStandIn.h"
#include "BuildPaths.h"
#include "FakeClock.h"
#include "FakeSystem.h"
#include "OnDisplay.h"
#include "ScriptedDialogs.h"
#include "SwallowingRelay.h"
#include "TestDatabase.h"
#include "app/WebServiceWait.h"
#include "assessment/AssessmentRecords.h"
#include "lists/CompletedForms.h"
#include "platform/session/Session.h"
#include "server/AgencyConnection.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QUuid>
#include <QWindow>

#include <memory>
#include <optional>
#include <utility>

// The send as it shows on a real X11 display with a window manager: where
// the windows lie and which one a click of the mouse reaches are the window
// system's to decide, so this test runs under tests/support/on-display.

namespace {

// The splash program's window while it is mapped.
std::optional<OnDisplay::OnScreen> splashOnScreen() { return OnDisplay::visibleWindow(QStringLiteral("loading")); }

// A nurse at the screen: once the wait window shows, the splash is on the
// screen and the server's answer is being swallowed, she moves the mouse
// onto the wait window's Cancel and clicks, through the window system.
class NurseAtTheScreen : public QObject {
public:
    explicit NurseAtTheScreen(std::function<bool()> waiting)
        : m_waiting(std::move(waiting))
    {
        m_previous = soap::setCallWaiter(&m_waiter);
        m_look.setInterval(50);
        connect(&m_look, &QTimer::timeout, this, [this] { look(); });
        m_look.start();
    }
    ~NurseAtTheScreen() override
    {
        soap::setCallWaiter(m_previous);
        // The click has done its work; xdotool is let end on its own.
        if (m_click.state() != QProcess::NotRunning)
            m_click.waitForFinished(30000);
    }

    bool clicked() const { return m_clicked; }
    // Where the splash and Cancel were as she clicked.
    QRect splashAtClick() const { return m_splash; }
    QRect cancelAtClick() const { return m_cancel; }
    // A click on the splash reached the splash itself.
    bool splashTookClicks() const { return m_splashTakesClicks; }
    bool windowGone() const { return !m_waiter.window(); }

private:
    void look()
    {
        QProgressDialog* window = m_waiter.window();
        if (m_clicked || !window || !window->isVisible() || !window->windowHandle()->isExposed() || !m_waiting())
            return;
        const std::optional<OnDisplay::OnScreen> splash = splashOnScreen();
        auto* cancel = window->findChild<QPushButton*>();
        if (!splash || !cancel)
            return;
        const std::optional<std::pair<QPoint, QString>> onSplash = OnDisplay::pointAt(splash->rect.center());
        const QRect inWindow(cancel->mapTo(window, QPoint(0, 0)), cancel->size());
        const std::optional<std::pair<QPoint, QString>> onCancel = OnDisplay::pointAt(inWindow.center(), window);
        if (!onSplash || !onCancel)
            return;
        m_clicked = true;
        m_splash = splash->rect;
        m_splashTakesClicks = onSplash->second == splash->window;
        m_cancel = inWindow.translated(onCancel->first - inWindow.center());
        // Not waited for: the click reaches the program through its event loop.
        m_click.start(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    }

    WebServiceWait m_waiter;
    soap::CallWaiter* m_previous = nullptr;
    std::function<bool()> m_waiting;
    QTimer m_look;
    QProcess m_click;
    bool m_clicked = false;
    QRect m_splash;
    QRect m_cancel;
    bool m_splashTakesClicks = false;
};

}  // namespace

class TestSendOnDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        agency = std::make_unique<AgencyStandIn>();
    }
    void cleanupTestCase() { agency.reset(); }

    // While the send opens the agency's data set the splash shows, and the
    // server swallows its answer: Cancel lies clear of the splash, a click on
    // the splash goes through it to what is beneath, and a click on Cancel
    // with the mouse ends the send as cancelled. The server's own deadline
    // is far off, so only the click can end it.
    void cancelIsClickedWhileTheSplashShows()
    {
        TestDatabase db;
        FakeSystem system;
        system.programPath = QDir(buildPath("TENDREL_BIN_DIR")).filePath(QStringLiteral("Tendrel"));
        FakeClock clock;
        ScriptedDialogs dialogs;
        Session session(db.settings(), system, clock);
        agency->configure(db.settings());
        AssessmentRecords::ensureSendKeyColumn(db.connection());
        AssessmentRecords::ensureLockGuard(db.connection());
        const QString marker = QStringLiteral("M") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const qint64 formId = db.insertAssessment({{QStringLiteral("A0500A"), marker}, {QStringLiteral("A0500C"), QStringLiteral("Ortiz")},
                                                   {QStringLiteral("A0600A"), QStringLiteral("123456789")},
                                                   {QStringLiteral("status"), QStringLiteral("Locked")}});
        SwallowingRelay relay(agency->postgresPort());
        db.settings().setValue(QStringLiteral("agency/port"), relay.port());
        db.settings().setValue(QStringLiteral("agency/statementTimeout"), 120);

        QPointer<Tfrmcompletedforms> list = new Tfrmcompletedforms;
        list->show();
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        relay.swallowFromNow();
        NurseAtTheScreen nurse([&relay] { return relay.swallowed(); });
        dialogs.expectErrorContaining(QStringLiteral("The assessment was not sent: the wait was cancelled."));
        QTest::mouseClick(list->btnSend, Qt::LeftButton);
        VERIFY_DIALOGS(dialogs);

        QVERIFY(nurse.clicked());
        QVERIFY2(!nurse.splashAtClick().intersects(nurse.cancelAtClick()),
                 qPrintable(QStringLiteral("the splash at (%1, %2) %3 x %4 covers Cancel at (%5, %6)")
                                .arg(nurse.splashAtClick().x())
                                .arg(nurse.splashAtClick().y())
                                .arg(nurse.splashAtClick().width())
                                .arg(nurse.splashAtClick().height())
                                .arg(nurse.cancelAtClick().x())
                                .arg(nurse.cancelAtClick().y())));
        QVERIFY(!nurse.splashTookClicks());
        QVERIFY(nurse.windowGone());
        QTRY_VERIFY(!splashOnScreen());
        QCOMPARE(db.scalar(QStringLiteral("SELECT status FROM mnloc30 WHERE FORMID = ?"), {formId}).toString(), QStringLiteral("Locked"));
        delete list.data();
        QCOMPARE(AgencyConnection::openConnections(), 0);
    }

private:
    std::unique_ptr<AgencyStandIn> agency;
};

TENDREL_TEST_MAIN(TestSendOnDisplay)
#include "tst_sendondisplay.moc"
