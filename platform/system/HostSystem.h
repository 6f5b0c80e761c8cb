/*
 * Implements SystemFacts on the running system; the base class derives userName() and
 * splashProgramPath() from rawUserName() and programFilePath() given here.
 */
#pragma once

#include "platform/system/SystemFacts.h"

// The real operating system.
class HostSystem final : public SystemFacts {
public:
    QString rawUserName() const override;
    QString fileVersionText(const QString& path) const override;
    QString programFilePath() const override;
    uint currentUserId() const override;
    QList<ProcessInfo> processes() const override;
    bool terminate(qint64 pid) override;
    bool isConnected() const override;
};
