/*
 * Opens the diagnosis and medication dialogs modally and hands back what was picked, or nothing.
 * Each call builds its dialog, publishes it in a global pointer while it runs, and frees it on
 * return.
 */
#include "assessment/DialogLookups.h"

#include "assessment/formICD10Lookup.h"
#include "assessment/formMeds.h"
#include "platform/session/Session.h"
#include "platform/ui/BusyCursor.h"

#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

std::optional<Icd10Choice> DialogLookups::diagnosis(QWidget* window)
{
    const QString caption = window ? window->windowTitle() : QString();
    // Declared before anything that can throw, so the caption also returns when the dialog's
    // constructor fails.
    const auto restoreCaption = qScopeGuard([&] {
        if (window)
            window->setWindowTitle(caption);
    });
    std::optional<BusyCursor> busy(std::in_place);
    if (window)
        window->setWindowTitle(QStringLiteral("Loading diagnosis codes . . ."));
    const auto dialog = std::make_unique<TfrmICD10Lookup>(Session::current().settings(), window);
    frmICD10Lookup = dialog.get();
    // The dialog is the timer's context and is destroyed before `busy`, so the lambda cannot run
    // on a dead reference.
    dialog->setWindowTitle(QStringLiteral("Diagnosis Lookup"));
    // The codes are listed when the dialog shows; then it is the nurse's turn.
    QTimer::singleShot(0, dialog.get(), [&busy] { busy.reset(); });
    dialog->exec();
    return dialog->choice();
}

std::optional<QString> DialogLookups::medication(QWidget*)
{
    // Its own top-level window, centred on the screen.
    const auto dialog = std::make_unique<TfrmMeds>(Session::current().settings());
    frmMeds = dialog.get();
    dialog->FormSender = QLatin1String(TfrmMeds::kAssessmentSender);
    dialog->exec();
    return dialog->pick();
}

void installDialogLookups()
{
    // Static, because the registered pointer is used after this function returns.
    static DialogLookups dialogs;
    ReferenceLookups::setDefault(&dialogs);
}
