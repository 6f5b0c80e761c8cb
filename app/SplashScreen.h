#pragma once

#include <QString>

class Clock;
class SystemFacts;

// The separate splash program "loading" in the program's own folder. Only
// copies of that very file run by the current user count as the splash.
class SplashScreen {
public:
    SplashScreen(SystemFacts& system, Clock& clock);

    QString programPath() const;
    bool isRunning() const;
    // Ends every running splash; returns how many were ended.
    int end();
    // At start-up: a splash still showing gets 2.5 seconds, then it is ended.
    void killAtStartup();

    static QString programFileName();

private:
    SystemFacts& m_system;
    Clock& m_clock;
};
