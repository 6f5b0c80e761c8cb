#pragma once

#include <functional>

class QWidget;

// Runs one user action. An error ends the action at the failing step and is
// shown in the error box; what ran before stays done. Nothing reaches Qt's
// event loop. Returns false when the action failed.
bool guarded(const std::function<void()>& action, QWidget* parent = nullptr);

// While one lives, an error shown already is not shown again: one step of
// the user's that sets off many actions failing the same way (a print that
// turns the assessment's pages, whose rules each save, on a full disk) tells
// it once.
class ToldOnce {
public:
    ToldOnce();
    ~ToldOnce();
    ToldOnce(const ToldOnce&) = delete;
    ToldOnce& operator=(const ToldOnce&) = delete;
};

// Binds a handler that takes no arguments through the guard, for connect():
// Qt drops the signal's arguments.
template <typename Handler>
auto guard(QWidget* parent, Handler handler)
{
    return [parent, handler]() { guarded(handler, parent); };
}
