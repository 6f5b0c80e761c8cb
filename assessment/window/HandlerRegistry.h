#pragma once

#include <QWidget>

#include "platform/controls/FocusTracker.h"
#include "platform/controls/KeyPress.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What one event hands to the handler the layout binds to it.
struct HandlerCall {
    QWidget* sender = nullptr;  // the control, sheet or panel whose event fired
    QString event;              // "change", "exit", ...
    FocusExit exit;             // exit events: how the focus left
    KeyPress* key = nullptr;    // keyPress: the typed character; the handler may discard it
    int keyCode = 0;            // keyDown and keyUp: the Qt::Key
    bool handled = false;       // keyDown and mouseWheel: the control must not act on the event
};

// The window's event handlers under the names the layout binds.
//
// A name can also be reserved for a rule that its section brings later: it
// then resolves to an entry that does nothing, so the layout binds it now,
// and registering the real handler replaces it.
class HandlerRegistry {
public:
    using Handler = std::function<void(HandlerCall&)>;

    // Registers a handler; a name registered twice is a programming error.
    void add(const QString& name, Handler handler);
    // The same for handlers that need nothing from the event.
    void add(const QString& name, std::function<void()> handler);
    // Reserves names whose rules are not written yet (each does nothing).
    void reserve(const QStringList& names);

    bool contains(const QString& name) const { return m_handlers.contains(name); }
    bool isReserved(const QString& name) const { return m_reserved.contains(name); }
    QStringList reservedNames() const;
    QStringList names() const { return m_handlers.keys(); }

    // Runs the handler; throws std::logic_error for a name never registered.
    void call(const QString& name, HandlerCall& call) const;
    void call(const QString& name, QWidget* sender = nullptr) const;

private:
    QHash<QString, Handler> m_handlers;
    QHash<QString, bool> m_reserved;
};
