#pragma once

#include "platform/system/Clock.h"

#include <QList>

// A clock that stands still unless moved, and records waits instead of waiting.
class FakeClock final : public Clock {
public:
    QDateTime current = QDateTime(QDate(2026, 3, 14), QTime(15, 4, 5));
    QList<int> waits;

    QDateTime now() const override { return current; }
    void wait(int milliseconds) override
    {
        waits.append(milliseconds);
        current = current.addMSecs(milliseconds);
    }
};
