#include "app/AssessmentOpener.h"
#include "app/frmtendrel.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/HostSystem.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/StyleManager.h"
#include "print/PrintWindows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tendrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tendrel"));
    // Closing the main window ends the program; other windows do not keep it alive.
    QApplication::setQuitOnLastWindowClosed(false);

    Settings settings;
    HostSystem system;
    SystemClock clock;
    Session session(settings, system, clock);

    MessageBoxes::install();
    StyleManager::instance().selectStartupStyle();
    installAssessmentOpener();
    // Print previews, progress and the page-range dialog for every printout.
    PrintWindows::install();
    Tendrel = new TTendrel(session);
    Tendrel->show();
    return app.exec();
}
