#pragma once

#include "server/CallWait.h"

#include <QPointer>

class QProgressDialog;

// The window shown while a call to the agency's servers waits: the rest of the program
// takes no input meanwhile, and Cancel ends the call.
class WebServiceWait final : public soap::CallWaiter {
public:
    void waitStarted(std::function<void()> cancel) override;
    void waitEnded() override;

    // The window while a call waits, else nullptr (tests).
    QProgressDialog* window() const;

private:
    QPointer<QProgressDialog> m_window;
    bool m_arrowCursor = false;
};
