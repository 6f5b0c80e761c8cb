/*
 * Answers questions about the running Linux system: the user from the password database, processes
 * from /proc, and the network through Qt. The class keeps no state, so a process list is a
 * snapshot, and a process in it may have ended by the time terminate() is called.
 */
#include "platform/system/HostSystem.h"

#include "platform/system/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QThread>

#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

// Looks up the effective user, the same one currentUserId() reports. USER is used only when the
// lookup gives no name, for instance because the entry does not fit the buffer.
QString HostSystem::rawUserName() const
{
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

// Canonical paths are compared, so a link to the program file also gets its version.
QString HostSystem::fileVersionText(const QString& path) const
{
    // Linux program files carry no version resource; the program's own version is compiled in.
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(programFilePath()).canonicalFilePath())
        return programVersionText();
    return {};
}

QString HostSystem::programFilePath() const { return QCoreApplication::applicationFilePath(); }

uint HostSystem::currentUserId() const { return uint(::geteuid()); }

QList<ProcessInfo> HostSystem::processes() const
{
    QList<ProcessInfo> result;
    const QDir proc(QStringLiteral("/proc"));
    const auto entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        // /proc also holds folders that are not processes, such as "sys"; their names are not
        // numbers.
        if (!isPid)
            continue;
        const QFileInfo dir(proc.filePath(entry));
        ProcessInfo info;
        info.pid = pid;
        info.ownerId = dir.ownerId();
        // The link of another user's process often cannot be read; the process is still listed,
        // with an empty path.
        info.executablePath = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
        result.append(info);
    }
    return result;
}

bool HostSystem::terminate(qint64 pid)
{
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return false;
    // Signal 0 delivers nothing and only tests the process. 50 tests 20 ms apart give it about a
    // second to end by itself, and block the caller that long.
    for (int i = 0; i < 50; ++i) {
        if (::kill(pid_t(pid), 0) != 0)
            return true;
        QThread::msleep(20);
    }
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

bool HostSystem::isConnected() const
{
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (auto* info = QNetworkInformation::instance();
            info && info->reachability() != QNetworkInformation::Reachability::Unknown)
            return info->reachability() == QNetworkInformation::Reachability::Online;
    }
    // No backend: any interface that is up, not the loopback, and has an address.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
            && !(flags & QNetworkInterface::IsLoopBack) && !nic.addressEntries().isEmpty())
            return true;
    }
    return false;
}
