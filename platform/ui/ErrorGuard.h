#pragma once

#include <functional>

class QWidget;

// Runs one user action. An error ends the action at the failing step and is
// shown in the error box; what ran before stays done. Nothing reaches Qt's
// event loop. Returns false when the action failed.
bool guarded(const std::function<void()>& action, QWidget* parent = nullptr);

// Binds a handler that takes no arguments through the guard, for connect():
// Qt drops the signal's arguments.
template <typename Handler>
auto guard(QWidget* parent, Handler handler)
{
    return [parent, handler]() { guarded(handler, parent); };
}
