/*
 * Finds the splash by matching each process's owner and executable path. killAtStartup() looks
 * first, so the wait is spent only when a splash runs; end() then lists the processes afresh, so
 * one that closed meanwhile is left out.
 */
#include "app/SplashScreen.h"

#include "platform/system/Clock.h"
#include "platform/system/SystemFacts.h"


SplashScreen::SplashScreen(SystemFacts& system, Clock& clock)
    : m_system(system)
    , m_clock(clock)
{
}

QString SplashScreen::programFileName() { return SystemFacts::splashProgramFileName(); }

QString SplashScreen::programPath() const
{
    return m_system.splashProgramPath();
}

bool SplashScreen::isRunning() const
{
    const QString path = programPath();
    const uint me = m_system.currentUserId();
    for (const ProcessInfo& p : m_system.processes()) {
        if (p.ownerId == me && p.executablePath == path)
            return true;
    }
    return false;
}

int SplashScreen::end()
{
    const QString path = programPath();
    const uint me = m_system.currentUserId();
    int ended = 0;
    for (const ProcessInfo& p : m_system.processes()) {
        // terminate() stands last, so it is called only for a match.
        if (p.ownerId == me && p.executablePath == path && m_system.terminate(p.pid))
            ++ended;
    }
    return ended;
}

void SplashScreen::killAtStartup()
{
    if (!isRunning())
        return;
    m_clock.wait(2500);
    end();
}
