/*
 * Maps handler names to functions and keeps track of which names have a real one. Names are first
 * reserved with a handler that does nothing; add then replaces it, or notYetWritten records the
 * name as pending, and verify checks that each bound name is one or the other. Calls go to a
 * diversion if one is set for the name, otherwise to the name's own handler.
 */
#include "assessment/window/HandlerRegistry.h"

#include <stdexcept>

namespace {
std::logic_error fault(const QString& text) { return std::logic_error(text.toStdString()); }
}  // namespace

void HandlerRegistry::reserve(const QStringList& names)
{
    for (const QString& name : names) {
        // Names already present are kept, so reserving again cannot wipe out a written handler.
        // Until add replaces the placeholder, a call to the name does nothing rather than fail.
        if (!m_handlers.contains(name))
            m_handlers.insert(name, [](HandlerCall&) {});
    }
}

void HandlerRegistry::add(const QString& name, Handler handler)
{
    if (!m_handlers.contains(name))
        throw fault(QStringLiteral("%1 is registered, but no layout binds it").arg(name));
    if (m_written.contains(name))
        throw fault(QStringLiteral("handler registered twice: %1").arg(name));
    // A name may move from pending to written, but not back: notYetWritten throws for a written
    // name.
    m_pending.remove(name);
    m_written.insert(name);
    m_handlers.insert(name, std::move(handler));
}

void HandlerRegistry::add(const QString& name, std::function<void()> handler)
{
    add(name, Handler([handler = std::move(handler)](HandlerCall&) { handler(); }));
}

void HandlerRegistry::notYetWritten(const QStringList& names)
{
    for (const QString& name : names) {
        if (!m_handlers.contains(name))
            throw fault(QStringLiteral("%1 is listed as not written yet, but no layout binds it").arg(name));
        if (m_written.contains(name))
            throw fault(QStringLiteral("%1 is written: take it off the list of rules not written yet").arg(name));
        m_pending.insert(name);
    }
}

void HandlerRegistry::verify(const QSet<QString>& boundNames) const
{
    QStringList missing;
    for (const QString& name : boundNames) {
        if (!m_written.contains(name) && !m_pending.contains(name))
            missing.append(name);
    }
    if (missing.isEmpty())
        return;
    // A QSet has no fixed order; sorting gives the same message each time.
    missing.sort();
    throw fault(QStringLiteral("bound but neither written nor listed as not written yet: %1").arg(missing.join(QStringLiteral(", "))));
}

QStringList HandlerRegistry::reservedNames() const
{
    QStringList names;
    for (auto it = m_handlers.cbegin(); it != m_handlers.cend(); ++it) {
        if (!m_written.contains(it.key()))
            names.append(it.key());
    }
    names.sort();
    return names;
}

QStringList HandlerRegistry::notYetWrittenNames() const
{
    QStringList names(m_pending.cbegin(), m_pending.cend());
    names.sort();
    return names;
}

void HandlerRegistry::call(const QString& name, HandlerCall& call) const
{
    const auto diverted = m_diverted.constFind(name);
    if (diverted != m_diverted.constEnd()) {
        const Handler diversion = diverted.value();  // it may give the name back while it runs
        diversion(call);
        return;
    }
    callOwn(name, call);
}

void HandlerRegistry::call(const QString& name, QWidget* sender) const
{
    HandlerCall c;
    c.sender = sender;
    HandlerRegistry::call(name, c);
}

void HandlerRegistry::divert(const QString& name, Handler diversion)
{
    if (!m_handlers.contains(name))
        throw fault(QStringLiteral("no handler is registered as %1").arg(name));
    // A second diversion replaces the first, and one restore returns the name to its own handler.
    m_diverted.insert(name, std::move(diversion));
}

void HandlerRegistry::restore(const QString& name) { m_diverted.remove(name); }

void HandlerRegistry::callOwn(const QString& name, HandlerCall& call) const
{
    const auto it = m_handlers.constFind(name);
    if (it == m_handlers.constEnd())
        throw fault(QStringLiteral("no handler is registered as %1").arg(name));
    // Copied so that the function stays alive if it changes the registry while it runs.
    const Handler handler = it.value();
    handler(call);
}
