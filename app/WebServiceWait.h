#pragma once

#include "server/SoapTransport.h"

#include <QPointer>

class QProgressDialog;

// The window shown while a web-service call waits: the rest of the program
// takes no input meanwhile, and Cancel ends the call.
class WebServiceWait final : public soap::CallWaiter {
public:
    void waitStarted(std::function<void()> cancel) override;
    void waitEnded() override;

    // The window while a call waits, else nullptr (tests).
    QProgressDialog* window() const;

private:
    QPointer<QProgressDialog> m_window;
};
