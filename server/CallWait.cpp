/*
 * Nested waits share one state, so several steps show a single window and one Cancel. The
 * outermost scope resets that state, the first flags() call with a waiter installed shows the
 * window, and the outermost scope's end closes it. Cancel sets a flag lasting until then and runs
 * the current abort.
 */
#include "server/CallWait.h"

namespace soap {
namespace {

CallWaiter* g_waiter = nullptr;

// The outermost scope's state; all on the user-interface thread.
struct Wait {
    int depth = 0;
    quint64 generation = 0;  // which scope a window's Cancel belongs to
    bool cancelled = false;
    CallWaiter* shownBy = nullptr;
    std::function<void()> abortStep;
};
Wait g_wait;

void cancel(quint64 generation)
{
    // A Cancel kept from an ended scope does nothing: with generation 2 open, cancel(1) returns
    // here.
    if (g_wait.depth == 0 || g_wait.generation != generation)
        return;
    g_wait.cancelled = true;
    // A copy: aborting may end the step and replace its abort.
    if (const std::function<void()> abort = g_wait.abortStep)
        abort();
}

}  // namespace

CallWaiter* setCallWaiter(CallWaiter* waiter)
{
    CallWaiter* previous = g_waiter;
    g_waiter = waiter;
    return previous;
}

CallWaiter* callWaiter() { return g_waiter; }

WaitScope::WaitScope()
{
    if (g_wait.depth++ == 0) {
        ++g_wait.generation;
        g_wait.cancelled = false;
        g_wait.abortStep = {};
    }
}

WaitScope::~WaitScope()
{
    if (--g_wait.depth > 0)
        return;
    g_wait.abortStep = {};
    g_wait.cancelled = false;
    if (CallWaiter* shown = g_wait.shownBy) {
        // Cleared first, so a wait begun inside waitEnded() can show its own window.
        g_wait.shownBy = nullptr;
        shown->waitEnded();
    }
}

bool WaitScope::isCancelled() { return g_wait.depth > 0 && g_wait.cancelled; }

// m_scope is constructed first, so an outermost step saves an already emptied abort.
WaitingStep::WaitingStep()
    : m_previousAbort(g_wait.abortStep)
{
}

WaitingStep::~WaitingStep() { g_wait.abortStep = m_previousAbort; }

void WaitingStep::setAbort(std::function<void()> abort) { g_wait.abortStep = std::move(abort); }

QEventLoop::ProcessEventsFlags WaitingStep::flags()
{
    if (!g_wait.shownBy && g_waiter) {
        // Remembered so that waitEnded() reaches this waiter even if another is installed
        // meanwhile.
        g_wait.shownBy = g_waiter;
        g_waiter->waitStarted([generation = g_wait.generation] { cancel(generation); });
    }
    return g_wait.shownBy ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

}  // namespace soap
