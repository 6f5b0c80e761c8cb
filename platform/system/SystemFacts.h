#pragma once

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>

struct ProcessInfo {
    qint64 pid = 0;
    QString executablePath;  // full path of the program file; empty when it cannot be read
    uint ownerId = 0;
};

// What the program asks of the operating system, behind an interface so
// tests can stand in for it.
class SystemFacts {
public:
    virtual ~SystemFacts() = default;

    // The logged-on user's name as the system reports it; empty when it cannot be read.
    virtual QString rawUserName() const = 0;
    // The version text of the given program file; empty when it has none.
    virtual QString fileVersionText(const QString& path) const = 0;
    virtual QString programFilePath() const = 0;
    virtual uint currentUserId() const = 0;
    virtual QList<ProcessInfo> processes() const = 0;
    // Ends one process; true when it was ended.
    virtual bool terminate(qint64 pid) = 0;
    virtual bool isConnected() const = 0;

    // The separate splash program "loading", beside the program file.
    static QString splashProgramFileName()
    {
#ifdef Q_OS_WIN
        return QStringLiteral("loading.exe");
#else
        return QStringLiteral("loading");
#endif
    }
    QString splashProgramPath() const { return QFileInfo(programFilePath()).absoluteDir().filePath(splashProgramFileName()); }

    // The user name with the program's rule: a name that does not fit the
    // 255-character buffer (its terminating null included), or none, is "Unknown".
    QString userName() const
    {
        const QString name = rawUserName();
        if (name.isEmpty() || name.size() >= 255)
            return QStringLiteral("Unknown");
        return name;
    }
};
