#include "app/LocalDatabaseStart.h"

#include "assessment/AssessmentRecords.h"
#include "platform/data/Connection.h"
#include "platform/data/LocalDatabase.h"
#include "platform/session/Session.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>

bool claimLocalDatabaseAtStart(Session& session, QWidget* parent)
{
    if (session.claimLocalDatabase())
        return true;
    Dialogs::information(QStringLiteral("Tendrel is already open with the local database %1, so this start opens nothing: use "
                                        "the Tendrel window that is open already.")
                             .arg(QDir::toNativeSeparators(session.localDatabasePath())),
                         parent);
    return false;
}

Connection* openLocalDatabaseAtStart(Session& session, QWidget* parent)
{
    // On the connection that has the file to itself: a row without status
    // that another Tendrel has open right now is never taken for a crash's.
    session.setWorkAlone([&session](const Connection& alone) {
        AssessmentRecords(alone, session.user(), session.clock()).recoverUnfinished();
    });
    // What a set-aside that was stopped midway left at the name, before anything opens it.
    LocalDatabase::rejoinSetAside(session.localDatabasePath());
    // Until a file opens or the nurse keeps a damaged one: the file at the
    // name may be another damaged one by the time she answers.
    for (;;) {
        try {
            return &session.localConnection();
        } catch (const LocalDatabase::DamagedDatabase& damaged) {
            const QDate today = session.clock().now().date();
            const QString shownPath = QDir::toNativeSeparators(damaged.path());
            const QString asideName = QFileInfo(LocalDatabase::setAsideName(damaged.path(), today)).fileName();
            const QString question =
                QStringLiteral("The local database %1 %2.\n\n"
                               "Set it aside and begin with an empty database? The file is kept in its folder, renamed to %3, "
                               "so that it can be restored or examined later.\n\n"
                               "No leaves the file as it is; Tendrel cannot work until it is restored from a backup.")
                    .arg(shownPath, damaged.finding(), asideName);
            if (Dialogs::confirm(question, {Dialogs::Button::Yes, Dialogs::Button::No}, parent) != Dialogs::Button::Yes)
                return nullptr;
            switch (LocalDatabase::setAside(damaged, today).outcome) {
            case LocalDatabase::SetAside::Outcome::SetAside: break;
            case LocalDatabase::SetAside::Outcome::Gone:
                Dialogs::information(
                    QStringLiteral("The damaged local database %1 has been dealt with already: another start of Tendrel has set it "
                                   "aside, or it was moved, since you were asked. Nothing was renamed.\n\n"
                                   "Tendrel opens the database that is there now, or begins with an empty one if there is none.")
                        .arg(shownPath),
                    parent);
                break;
            case LocalDatabase::SetAside::Outcome::Readable:
                Dialogs::information(QStringLiteral("The local database %1 is no longer damaged: it was checked again just before "
                                                    "it would have been set aside, and it can be read now. Nothing was renamed.\n\n"
                                                    "Tendrel opens it as it is now.")
                                         .arg(shownPath),
                                     parent);
                break;
            }
        }
    }
}
