#include "assessment/window/HandlerRegistry.h"

#include <stdexcept>

void HandlerRegistry::add(const QString& name, Handler handler)
{
    if (m_handlers.contains(name) && !m_reserved.contains(name))
        throw std::logic_error("handler registered twice: " + name.toStdString());
    m_reserved.remove(name);
    m_handlers.insert(name, std::move(handler));
}

void HandlerRegistry::add(const QString& name, std::function<void()> handler)
{
    add(name, Handler([handler = std::move(handler)](HandlerCall&) { handler(); }));
}

void HandlerRegistry::reserve(const QStringList& names)
{
    for (const QString& name : names) {
        if (m_handlers.contains(name))
            continue;
        m_handlers.insert(name, [](HandlerCall&) {});
        m_reserved.insert(name, true);
    }
}

QStringList HandlerRegistry::reservedNames() const
{
    QStringList names = m_reserved.keys();
    names.sort();
    return names;
}

void HandlerRegistry::call(const QString& name, HandlerCall& call) const
{
    const auto it = m_handlers.constFind(name);
    if (it == m_handlers.constEnd())
        throw std::logic_error("no handler is registered as " + name.toStdString());
    it.value()(call);
}

void HandlerRegistry::call(const QString& name, QWidget* sender) const
{
    HandlerCall c;
    c.sender = sender;
    HandlerRegistry::call(name, c);
}
