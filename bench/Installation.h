#pragma once

#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/session/Session.h"

// A throw-away installation: its settings, local database and session, a
// fixed clock and message boxes answered with their last button and logged,
// so a figure can tell a box that should not have come.
struct Installation {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};

    Installation() { session.setUser(QStringLiteral("nurse")); }
};
