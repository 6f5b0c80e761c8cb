/*
 * Publishes the newest session through one pointer for the process and creates the program lock
 * and the shared connection on first request. Sessions nest: each remembers its predecessor and
 * puts it back at its end, so they must end in reverse order of creation.
 */
#include "platform/session/Session.h"

#include "platform/data/Connection.h"
#include "platform/settings/Settings.h"
#include "platform/system/ProgramLock.h"

#include <stdexcept>

namespace {
Session* g_current = nullptr;
}

Session::Session(Settings& settings, SystemFacts& system, Clock& clock)
    : m_settings(settings)
    , m_system(system)
    , m_clock(clock)
    , m_previous(g_current)
{
    g_current = this;
}

Session::~Session()
{
    // The connection closes before the lock is let go, so another program can't claim the file
    // while it is still open here.
    m_local.reset();
    m_claim.reset();
    if (g_current == this)
        g_current = m_previous;
}

Session& Session::current()
{
    if (!g_current)
        throw std::logic_error("no session");
    return *g_current;
}

QString Session::localDatabasePath() const { return m_settings.databasePath(QString::fromLatin1(Settings::kLocalAlias)); }

bool Session::claimLocalDatabase()
{
    if (!m_claim)
        m_claim = std::make_unique<ProgramLock>(localDatabasePath());
    return m_claim->state() != ProgramLock::State::HeldElsewhere;
}

bool Session::exists() { return g_current != nullptr; }

Connection& Session::localConnection()
{
    // m_workAlone is handed over only at creation, so setting it later has no effect until
    // closeLocalConnection() forces a new connection.
    if (!m_local)
        m_local = std::make_unique<Connection>(m_settings, QString::fromLatin1(Settings::kLocalAlias), m_workAlone);
    return *m_local;
}

void Session::closeLocalConnection() { m_local.reset(); }
