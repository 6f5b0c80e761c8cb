#include "PlainUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
// The child's exit code when it could not become the plain user.
constexpr int kNoPlainUser = 125;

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
    if (!child.waitForStarted())
        QSKIP("the test program cannot be started as the user nobody (is its folder closed to other users?)");
    QVERIFY(child.waitForFinished(-1));
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == kNoPlainUser)
        QSKIP("this process cannot become the user nobody");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("%1 failed as the user nobody (output above)").arg(test)));
}

}  // namespace PlainUser
