#pragma once

#include <QDateTime>

// Time and waiting, behind an interface so tests neither wait nor depend on the hour.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Blocks the caller for the given time while the window keeps painting.
    virtual void wait(int milliseconds) = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    void wait(int milliseconds) override;
};
