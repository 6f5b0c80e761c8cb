#include "platform/system/Clock.h"

#include <QEventLoop>
#include <QTimer>

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

void SystemClock::wait(int milliseconds)
{
    // Repaints are served, user input is not: the wait must not let the user act.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
