#pragma once

#include "app/WebServiceWait.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// The program's wait window, installed for one test, and a nurse who clicks
// its Cancel with the mouse once the window shows and `ready` holds (checked
// as the window shows and after each step the test's timer looks).
class WaitCanceller : public QObject {
public:
    explicit WaitCanceller(std::function<bool()> ready = {})
        : m_ready(std::move(ready))
    {
        m_previous = soap::setCallWaiter(&m_waiter);
        m_look.setInterval(20);
        connect(&m_look, &QTimer::timeout, this, [this] { look(); });
        m_look.start();
    }
    ~WaitCanceller() override { soap::setCallWaiter(m_previous); }

    bool clicked() const { return m_clicked; }
    bool cancelWasEnabled() const { return m_cancelEnabled; }
    bool windowWasModal() const { return m_modal; }
    qint64 msSinceClick() const { return m_sinceClick.isValid() ? m_sinceClick.elapsed() : -1; }
    // The window is gone once the wait ended.
    bool windowGone() const { return !m_waiter.window(); }

private:
    void look()
    {
        QProgressDialog* window = m_waiter.window();
        if (m_clicked || m_looking || !window || !window->isVisible())
            return;
        // The condition may itself wait for a server; no second look meanwhile.
        m_looking = true;
        const bool ready = !m_ready || m_ready();
        m_looking = false;
        window = m_waiter.window();
        if (!ready || !window || !window->isVisible())
            return;
        QPushButton* cancel = window->findChild<QPushButton*>();
        if (!cancel)
            return;
        m_clicked = true;
        m_modal = window->windowModality() == Qt::ApplicationModal;
        m_cancelEnabled = cancel->isEnabled();
        m_sinceClick.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
    }

    WebServiceWait m_waiter;
    soap::CallWaiter* m_previous = nullptr;
    std::function<bool()> m_ready;
    QTimer m_look;
    QElapsedTimer m_sinceClick;
    bool m_looking = false;
    bool m_clicked = false;
    bool m_cancelEnabled = false;
    bool m_modal = false;
};
