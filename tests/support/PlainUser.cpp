#include "PlainUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
// The child's exit code when it could not become the plain user.
constexpr int kNoPlainUser = 125;

// Copies the program, and each file the sanitizers' options name, into a
// folder the plain user may read; the options name the copies.
QString copiedForPlainUser(const QString& program, const QString& home, QProcessEnvironment& environment)
{
    const QDir folder(home);
    const QString copy = folder.filePath(QFileInfo(program).fileName());
    if (!QFile::copy(program, copy))
        return program;
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QRegularExpression suppressions(QStringLiteral("(?<=suppressions=)[^:]+"));
    for (const QString& name : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS")}) {
        QString options = environment.value(name);
        const QRegularExpressionMatch file = suppressions.match(options);
        if (!file.hasMatch())
            continue;
        const QString list = folder.filePath(name + QStringLiteral(".supp"));
        QFile::copy(file.captured(), list);
        QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        environment.insert(name, options.replace(file.capturedStart(), file.capturedLength(), list));
    }
    return copy;
}

}  // namespace

namespace PlainUser {

bool isSuperuser() { return ::geteuid() == 0; }

void runAsPlainUser()
{
    // A home and runtime folder of the plain user's own, for Qt's paths.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    for (const QString& folder : {home.path(), runtime})
        QVERIFY(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) == 0);

    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* row = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromUtf8(row);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({test});
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(kNoPlainUser);
    });
    child.start();
    if (!child.waitForStarted()) {
        // The plain user may not enter the folder of the build (under /root,
        // say): it runs a copy of the program, with the sanitizers' lists, from
        // a folder of its own.
        child.setProgram(copiedForPlainUser(QCoreApplication::applicationFilePath(), home.path(), environment));
        child.setProcessEnvironment(environment);
        child.start();
        QVERIFY2(child.waitForStarted(), qPrintable(QStringLiteral("%1 could not be started as the user nobody: %2")
                                                        .arg(child.program(), child.errorString())));
    }
    QVERIFY(child.waitForFinished(-1));
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == kNoPlainUser)
        QSKIP("this superuser cannot become another user (a container without that right): what a plain user may not "
              "write cannot be tried here");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("%1 failed as the user nobody (output above)").arg(test)));
}

}  // namespace PlainUser
