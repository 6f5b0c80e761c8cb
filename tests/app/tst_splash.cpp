#include "TestMain.h"

#include "BuildPaths.h"
#include "FakeClock.h"
#include "OnDisplay.h"
#include "app/SplashScreen.h"
#include "platform/system/HostSystem.h"

#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>

namespace {
// The real process table, seen from a program file beside the splash program.
class ProgramBesideSplash final : public SystemFacts {
public:
    QString rawUserName() const override { return m_host.rawUserName(); }
    QString fileVersionText(const QString& path) const override { return m_host.fileVersionText(path); }
    QString programFilePath() const override { return QDir(buildPath("TENDREL_BIN_DIR")).filePath(QStringLiteral("Tendrel")); }
    uint currentUserId() const override { return m_host.currentUserId(); }
    QList<ProcessInfo> processes() const override { return m_host.processes(); }
    bool terminate(qint64 pid) override { return m_host.terminate(pid); }
    bool isConnected() const override { return m_host.isConnected(); }

private:
    HostSystem m_host;
};

// A window of the nurse's that says where a click reached it.
class ClickedWindow : public QWidget {
public:
    QPoint pressedAt;  // on the screen; none yet when null

protected:
    void mousePressEvent(QMouseEvent* event) override { pressedAt = event->globalPosition().toPoint(); }
};
}  // namespace

class TestSplash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runningSplashIsFoundAndEnded()
    {
        ProgramBesideSplash system;
        FakeClock clock;
        SplashScreen splash(system, clock);
        QVERIFY(!splash.isRunning());

        QProcess process;
        process.start(splash.programPath(), {QStringLiteral("True")});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        QTRY_VERIFY(splash.isRunning());
        splash.killAtStartup();
        QCOMPARE(clock.waits, QList<int>({2500}));
        QVERIFY(process.waitForFinished(5000));
        QVERIFY(!splash.isRunning());
    }

    // On a display with a window manager the splash lies over the nurse's
    // windows unmanaged: no frame of the window manager's is around it to
    // take a click, and it takes no click itself, nor the focus. A click on
    // it reaches the window beneath, which stays active.
    void aClickOnTheSplashReachesTheWindowBeneath()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ClickedWindow beneath;
        beneath.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(60, 60, -60, -60));
        beneath.show();
        beneath.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&beneath));

        ProgramBesideSplash system;
        FakeClock clock;
        SplashScreen splash(system, clock);
        QProcess process;
        process.start(splash.programPath(), {QStringLiteral("True")});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        std::optional<OnDisplay::OnScreen> shown;
        QTRY_VERIFY((shown = OnDisplay::visibleWindow(QStringLiteral("loading"))).has_value());
        const QPoint middle = shown->rect.center();
        QVERIFY(beneath.geometry().contains(middle));
        const std::optional<std::pair<QPoint, QString>> pointer = OnDisplay::pointAt(middle);
        QVERIFY(pointer && pointer->first == middle);
        QVERIFY(OnDisplay::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_COMPARE(beneath.pressedAt, middle);
        QCOMPARE(QApplication::activeWindow(), &beneath);
        QCOMPARE(OnDisplay::xdotool({QStringLiteral("getactivewindow")}).value_or(QString()).trimmed(), QString::number(beneath.winId()));

        QCOMPARE(splash.end(), 1);
        QVERIFY(process.waitForFinished(5000));
    }

    void splashLeavesAtOnceWithoutItsArgument()
    {
        ProgramBesideSplash system;
        FakeClock clock;
        QProcess process;
        process.start(SplashScreen(system, clock).programPath(), {});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
    }
};

TENDREL_TEST_MAIN(TestSplash)
#include "tst_splash.moc"
