#include "app/WebServiceWait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QWindow>

void WebServiceWait::waitStarted(std::function<void()> cancel)
{
    waitEnded();
    // The window that waits is often disabled for the send; a child of it
    // would be disabled too, Cancel with it. The wait stays above it instead.
    QWidget* waiting = QApplication::activeWindow();
    auto* window = new QProgressDialog(QStringLiteral("Waiting for the agency's server..."), QStringLiteral("Cancel"), 0, 0);
    window->setWindowTitle(QApplication::applicationDisplayName());
    window->setWindowModality(Qt::ApplicationModal);
    window->setAutoClose(false);
    window->setAutoReset(false);
    QObject::connect(window, &QProgressDialog::canceled, window, [cancel = std::move(cancel)] { cancel(); });
    if (waiting) {
        window->winId();
        if (QWindow* handle = window->windowHandle())
            handle->setTransientParent(waiting->window()->windowHandle());
        window->adjustSize();
        window->move(waiting->window()->frameGeometry().center() - window->rect().center());
    }
    // Shown at once: a modal window blocks the other windows only while it is visible.
    window->show();
    window->activateWindow();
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
