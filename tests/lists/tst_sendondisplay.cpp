#include "TestMain.h"

#include "AgencyStandIn.h"
#include "BuildPaths.h"
#include "FakeClock.h"
#include "FakeSystem.h"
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
#include <QHash>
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

// xdotool's answer, or nothing when it failed.
std::optional<QString> xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// xdotool's answer of the form KEY=value, a line each.
QHash<QString, int> shellValues(const QString& answer)
{
    QHash<QString, int> values;
    for (const QString& line : answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    return values;
}

struct OnScreen {
    QString window;  // the X server's id
    QRect rect;
};

// The splash program's window while it is mapped.
std::optional<OnScreen> splashOnScreen()
{
    const std::optional<QString> found =
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("^loading$")});
    if (!found || found->trimmed().isEmpty())
        return std::nullopt;
    const QString window = found->split(QLatin1Char('\n')).constFirst().trimmed();
    // No window manager's frame around it: its position is the screen's.
    const std::optional<QString> geometry = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!geometry)
        return std::nullopt;
    const QHash<QString, int> values = shellValues(*geometry);
    return OnScreen {window, QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")), values.value(QStringLiteral("WIDTH")),
                                  values.value(QStringLiteral("HEIGHT")))};
}

// Moves the pointer to a point, of the screen or (given) of a window as the
// X server has the window on the screen; then where the pointer is on the
// screen, and the window a click there reaches.
std::optional<std::pair<QPoint, QString>> pointAt(const QPoint& point, const QWidget* window = nullptr)
{
    QStringList move {QStringLiteral("mousemove"), QStringLiteral("--sync")};
    if (window)
        move << QStringLiteral("--window") << QString::number(window->winId());
    move << QString::number(point.x()) << QString::number(point.y()) << QStringLiteral("getmouselocation") << QStringLiteral("--shell");
    const std::optional<QString> answer = xdotool(move);
    if (!answer)
        return std::nullopt;
    const QHash<QString, int> values = shellValues(*answer);
    return std::pair {QPoint(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y"))),
                      QString::number(values.value(QStringLiteral("WINDOW")))};
}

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
        const std::optional<OnScreen> splash = splashOnScreen();
        auto* cancel = window->findChild<QPushButton*>();
        if (!splash || !cancel)
            return;
        const std::optional<std::pair<QPoint, QString>> onSplash = pointAt(splash->rect.center());
        const QRect inWindow(cancel->mapTo(window, QPoint(0, 0)), cancel->size());
        const std::optional<std::pair<QPoint, QString>> onCancel = pointAt(inWindow.center(), window);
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
