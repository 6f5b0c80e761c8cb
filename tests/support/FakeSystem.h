/*
 * Answers questions about the user, the program's version, the connection and the processes from
 * public fields that a test sets beforehand or changes midway. Ending a process moves its pid from
 * the running list to the terminated one, which so keeps the order of the kills.
 */
#pragma once

#include "platform/system/SystemFacts.h"

#include <QList>

// Operating-system facts chosen by the test.
class FakeSystem final : public SystemFacts {
public:
    QString userName_ = QStringLiteral("nurse");
    QString version = QStringLiteral("1.0.5.4");
    QString programPath = QStringLiteral("/opt/tendrel/Tendrel");
    uint userId = 1000;
    bool connected = true;
    QList<ProcessInfo> running;
    QList<qint64> terminated;

    QString rawUserName() const override { return userName_; }
    QString fileVersionText(const QString& path) const override { return path == programPath ? version : QString(); }
    QString programFilePath() const override { return programPath; }
    uint currentUserId() const override { return userId; }
    QList<ProcessInfo> processes() const override { return running; }
    bool terminate(qint64 pid) override
    {
        // Takes out the first entry with this pid; an unknown pid changes neither list.
        for (qsizetype i = 0; i < running.size(); ++i) {
            if (running.at(i).pid == pid) {
                running.removeAt(i);
                terminated.append(pid);
                return true;
            }
        }
        return false;
    }
    bool isConnected() const override { return connected; }
};
