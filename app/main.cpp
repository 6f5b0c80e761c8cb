#include "app/AssessmentOpener.h"
#include "app/WebServiceWait.h"
#include "app/frmtendrel.h"
#include "assessment/DialogLookups.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/HostSystem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/StyleManager.h"
#include "print/PrintWindows.h"

#include <QApplication>
#include <QLocale>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // A machine with no locale configured would show dates as "6 Jun 2079"; the state's form is American.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::setOrganizationName(QStringLiteral("Tendrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tendrel"));
    // Closing the main window ends the program; other windows do not keep it alive.
    QApplication::setQuitOnLastWindowClosed(false);

    MessageBoxes::install();
    HostSystem system;
    std::unique_ptr<Settings> settings;
    try {
        settings = std::make_unique<Settings>(QString(), &system);
    } catch (const SettingsError& e) {
        Dialogs::error(QString::fromUtf8(e.what()));
        return 1;
    }
    SystemClock clock;
    Session session(*settings, system, clock);

    StyleManager::instance().selectStartupStyle();
    installAssessmentOpener();
    installDialogLookups();
    // Print previews, progress and the page-range dialog for every printout.
    PrintWindows::install();
    // Web-service calls show a window with Cancel while they wait.
    WebServiceWait webServiceWait;
    soap::setCallWaiter(&webServiceWait);
    Tendrel = new TTendrel(session);
    Tendrel->show();
    return app.exec();
}
