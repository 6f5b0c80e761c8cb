#pragma once

#include <QEventLoop>

#include <functional>

// Waiting for the agency's servers (the web service and the database link)
// with a window that offers Cancel.
namespace soap {

// Shows that a call is waiting and offers to cancel it.
class CallWaiter {
public:
    virtual ~CallWaiter() = default;
    // `cancel` ends the wait; it may be called until waitEnded().
    virtual void waitStarted(std::function<void()> cancel) = 0;
    virtual void waitEnded() = 0;
};

// Installs the waiter every wait uses (the program's window; tests' own). nullptr: none.
// Returns the previous one.
CallWaiter* setCallWaiter(CallWaiter* waiter);
// The installed waiter; nullptr: none.
CallWaiter* callWaiter();

// One wait as the nurse sees it: a send, a check, a call of the web service.
// Scopes nest into the outermost one, which owns the window and its Cancel:
// the window shows as the first step waits and stays until the outermost
// scope ends (one window for all the steps of a send), and a Cancel pressed at
// any moment ends the step waiting then and every later step of the scope, so
// no Cancel is lost between two steps or after a step's answer came in.
class WaitScope {
public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

    // Cancel was pressed in the current scope; false outside any scope.
    static bool isCancelled();
};

// One step that waits for a server, in the current scope (or in one of its own).
class WaitingStep {
public:
    WaitingStep();
    ~WaitingStep();
    WaitingStep(const WaitingStep&) = delete;
    WaitingStep& operator=(const WaitingStep&) = delete;

    // What Cancel does to the step while it waits: end its wait at once.
    // Called from the event loop; must not throw.
    void setAbort(std::function<void()> abort);
    bool cancelled() const { return WaitScope::isCancelled(); }

    // Call while waiting: shows the window (when a waiter is installed). The
    // events to process: the user's input only while the window shows; it is
    // modal, so its Cancel is the only input then taken, and input meant for
    // other windows is dropped, never played back after the wait.
    QEventLoop::ProcessEventsFlags flags();

private:
    WaitScope m_scope;
    std::function<void()> m_previousAbort;
};

}  // namespace soap
