// Program start to main window shown, measured across processes: the parent
// notes the time before it starts a copy of this program, the copy starts as
// the program does and reports the time its main window is shown and its
// start-up done. Also the first opening of the assessment window and the
// peak memory with it open, each in a fresh process, against their floors.

#include "Figures.h"

#include "ScriptedDialogs.h"
#include "app/AssessmentOpener.h"
#include "app/frmtendrel.h"
#include "assessment/DialogLookups.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/HostSystem.h"
#include "platform/ui/StyleManager.h"
#include "print/PrintWindows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <time.h>

namespace bench {

int windowChild(bool plain);

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void reportShown()
{
    printf("%lld\n", static_cast<long long>(monotonicNs()));
    fflush(stdout);
}

// A home of its own for the started program: settings and data beside each other, owner only.
QProcessEnvironment homeAt(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

struct ChildRun {
    double ms = 0;  // from the start of the process to its report
    QStringList words;
};

ChildRun runChild(const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(), QStringList {QStringLiteral("--child")} + arguments);
    check(child.waitForFinished(300000), QStringLiteral("the child %1 did not end").arg(arguments.join(QLatin1Char(' '))));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    check(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
          QStringLiteral("the child %1 failed: %2").arg(arguments.join(QLatin1Char(' ')), out));
    ChildRun run;
    run.words = out.split(QLatin1Char('\n')).last().split(QLatin1Char(' '));
    run.ms = double(run.words.first().toLongLong() - started) / 1e6;
    return run;
}

int startChild()
{
    ScriptedDialogs dialogs;  // the question for the nurse's credentials is answered No
    HostSystem system;
    Settings settings(QString(), &system);
    SystemClock clock;
    Session session(settings, system, clock);
    StyleManager::instance().selectStartupStyle();
    installAssessmentOpener();
    installDialogLookups();
    PrintWindows::install();
    auto* main = new TTendrel(session);
    main->show();
    while (!main->startupDone())
        settle();
    settle();
    reportShown();
    bool counted = false;
    main->Label5->text().toInt(&counted);
    const QStringList boxes = dialogs.shown();
    delete main;
    if (!counted || boxes.size() > 1) {
        fprintf(stderr, "the main window did not start cleanly: %s\n", qPrintable(boxes.join(QStringLiteral("; "))));
        return 1;
    }
    return 0;
}

int minimalChild()
{
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Tendrel")));
    window.show();
    settle();
    reportShown();
    return window.isVisible() ? 0 : 1;
}

}  // namespace

void startFigures(const Options& options, const Report& report)
{
    QTemporaryDir existing;
    QDir(existing.path()).mkpath(QStringLiteral("config"));
    runChild({QStringLiteral("start")}, homeAt(existing.path()));  // makes the database the later starts find
    Figure fresh {QStringLiteral("start.new-database"), QStringLiteral("ms"), {}, {}, QStringLiteral("minimal Qt program")};
    Figure again {QStringLiteral("start.existing-database"), QStringLiteral("ms"), {}, {}, QStringLiteral("minimal Qt program")};
    for (int run = 0; run < options.repetitions; ++run) {
        QTemporaryDir home;
        fresh.samples.push_back(runChild({QStringLiteral("start")}, homeAt(home.path())).ms);
        again.samples.push_back(runChild({QStringLiteral("start")}, homeAt(existing.path())).ms);
        const double floor = runChild({QStringLiteral("minimal")}, homeAt(home.path())).ms;
        fresh.floor.push_back(floor);
        again.floor.push_back(floor);
    }
    report(fresh);
    report(again);

    Figure first {QStringLiteral("window.open-first"), QStringLiteral("ms"), {}, {}, QStringLiteral("plain widgets")};
    Figure memory {QStringLiteral("window.memory"), QStringLiteral("MB"), {}, {}, QStringLiteral("plain widgets")};
    for (int run = 0; run < options.repetitions; ++run) {
        const ChildRun window = runChild({QStringLiteral("window")}, QProcessEnvironment::systemEnvironment());
        const ChildRun plain = runChild({QStringLiteral("plain")}, QProcessEnvironment::systemEnvironment());
        first.samples.push_back(window.words.value(0).toDouble());
        first.floor.push_back(plain.words.value(0).toDouble());
        memory.samples.push_back(window.words.value(1).toDouble());
        memory.floor.push_back(plain.words.value(1).toDouble());
    }
    report(first);
    report(memory);
}

int runChild(const QStringList& arguments)
{
    const QString what = arguments.value(0);
    if (what == QLatin1String("start"))
        return startChild();
    if (what == QLatin1String("minimal"))
        return minimalChild();
    if (what == QLatin1String("window") || what == QLatin1String("plain"))
        return windowChild(what == QLatin1String("plain"));
    if (what == QLatin1String("icd10"))
        return icd10Child(arguments.value(1));
    fprintf(stderr, "unknown child %s\n", qPrintable(what));
    return 2;
}

}  // namespace bench
