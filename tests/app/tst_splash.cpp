#include "TestMain.h"

#include "BuildPaths.h"
#include "FakeClock.h"
#include "app/SplashScreen.h"
#include "platform/system/HostSystem.h"

#include <QDir>
#include <QProcess>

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
