#pragma once

#include "BuildPaths.h"
#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/session/Session.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

// An installation whose "mRefDB" is the sample reference database (or another file).
struct SampleInstallation {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    explicit SampleInstallation(const QString& reference = buildPath("TENDREL_SAMPLE_REFDB"))
    {
        db.settings().setDatabasePath(QStringLiteral("mRefDB"), reference);
    }
};

// Runs the action once the modal dialog that `open` points to is up. A
// dialog the action leaves open ends with a result no caller expects. The
// timer dies with `scope`, which the test keeps until the dialog has run.
template <typename Dialog, typename Action>
void whenModalOpens(QObject* scope, const QPointer<Dialog>& open, Action action)
{
    QTimer::singleShot(0, scope, [&open, action] {
        Dialog* dialog = open.data();
        QVERIFY(dialog && dialog->isVisible());
        action(dialog);
        if (dialog->isVisible())
            dialog->done(-1);
    });
}
