#pragma once

#include <QWidget>

#include "platform/controls/FocusTracker.h"
#include "platform/controls/KeyPress.h"

#include <QHash>
#include <QSet>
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
// The names the layout may bind are reserved first, so the layout can be
// built before the rules exist: a reserved name does nothing until its rule
// registers. The registry is strict about the rest:
//   - registering a name that is not reserved (no layout binds it), or a
//     name twice, is an error;
//   - a rule not written yet is declared by name (notYetWritten); the name
//     must be reserved and have no handler;
//   - verify() fails for a bound name that has neither a handler nor such a
//     declaration.
// A name's handler can be diverted for a while (the held-back buttons) and
// given back.
class HandlerRegistry {
public:
    using Handler = std::function<void(HandlerCall&)>;

    // The names the layout may bind (each does nothing until its handler comes).
    void reserve(const QStringList& names);
    // Registers a handler for a reserved name; throws std::logic_error otherwise.
    void add(const QString& name, Handler handler);
    // The same for handlers that need nothing from the event.
    void add(const QString& name, std::function<void()> handler);
    // Rules whose sections are not written yet: reserved names without a handler.
    void notYetWritten(const QStringList& names);
    // Throws std::logic_error naming every bound name without handler or declaration.
    void verify(const QSet<QString>& boundNames) const;

    bool contains(const QString& name) const { return m_handlers.contains(name); }
    bool isReserved(const QString& name) const { return m_handlers.contains(name) && !m_written.contains(name); }
    bool isWritten(const QString& name) const { return m_written.contains(name); }
    QStringList reservedNames() const;
    QStringList notYetWrittenNames() const;
    QStringList names() const { return m_handlers.keys(); }

    // Runs the handler; throws std::logic_error for a name never reserved.
    void call(const QString& name, HandlerCall& call) const;
    void call(const QString& name, QWidget* sender = nullptr) const;

    // While diverted, the name runs the diversion instead; callOwn runs the handler itself.
    void divert(const QString& name, Handler diversion);
    void restore(const QString& name);
    bool isDiverted(const QString& name) const { return m_diverted.contains(name); }
    void callOwn(const QString& name, HandlerCall& call) const;

private:
    QHash<QString, Handler> m_handlers;
    QSet<QString> m_written;
    QSet<QString> m_pending;
    QHash<QString, Handler> m_diverted;
};
