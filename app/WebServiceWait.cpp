#include "app/WebServiceWait.h"

#include "platform/ui/SplashArea.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QProgressDialog>

void WebServiceWait::waitStarted(std::function<void()> cancel)
{
    waitEnded();
    auto* window = new QProgressDialog(QStringLiteral("Waiting for the agency's server..."), QStringLiteral("Cancel"), 0, 0,
                                       QApplication::activeWindow());
    window->setWindowTitle(QApplication::applicationDisplayName());
    window->setWindowModality(Qt::ApplicationModal);
    window->setAutoClose(false);
    window->setAutoReset(false);
    QObject::connect(window, &QProgressDialog::canceled, window, [cancel = std::move(cancel)] { cancel(); });
    // Over its opener, but not where the splash of a send shows: that stays
    // on top, and Cancel must be seen and reached whatever shows meanwhile.
    // On a screen with no room beside the splash it still lies whole on the
    // screen, under as little of the splash as it can (which takes no clicks).
    window->resize(window->sizeHint());
    placeClearOf(window, SplashArea::onPrimaryScreen());
    // Shown at once: a modal window blocks the other windows only while it is visible.
    window->show();
    // The hourglass stays off Cancel.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    m_arrowCursor = true;
    m_window = window;
}

QProgressDialog* WebServiceWait::window() const { return m_window.data(); }

void WebServiceWait::waitEnded()
{
    if (m_window) {
        m_window->disconnect();
        m_window->hide();
        m_window->deleteLater();
    }
    m_window = nullptr;
    if (m_arrowCursor)
        QGuiApplication::restoreOverrideCursor();
    m_arrowCursor = false;
}
