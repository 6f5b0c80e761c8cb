/*
 * Routes message boxes and questions through one replaceable provider. The helpers build a Request
 * and end in show, which hands it to the provider held in g_provider; with none set, the text is
 * logged and the answer is Button::None. The provider is not owned here, so it must stay alive for
 * as long as that pointer names it.
 */
#include "platform/ui/Dialogs.h"

#include <QDebug>

namespace Dialogs {
namespace {

Provider* g_provider = nullptr;

}  // namespace

// Handing back the previous provider lets a caller put it back when done.
Provider* setProvider(Provider* provider)
{
    Provider* previous = g_provider;
    g_provider = provider;
    return previous;
}

Button show(const Request& request)
{
    if (g_provider)
        return g_provider->show(request);
    // No one to ask: the program installs the message boxes at start.
    qWarning().noquote() << "Unshown" << kindName(request.kind) << "message:" << request.text;
    // None is neither a yes nor a no, so a caller that goes on only after Yes stops here.
    return Button::None;
}

Button ask(Kind kind, const QString& text, QList<Button> buttons, QWidget* parent)
{
    return show(Request {kind, text, std::move(buttons), parent});
}

Button askBeforeDestroying(Kind kind, const QString& text, QList<Button> buttons, Button safe, QWidget* parent)
{
    // The fifth member is the default button; ask leaves it out, so there it stays None.
    return show(Request {kind, text, std::move(buttons), parent, safe});
}

void message(const QString& text, QWidget* parent) { ask(Kind::Plain, text, {Button::Ok}, parent); }
void information(const QString& text, QWidget* parent) { ask(Kind::Information, text, {Button::Ok}, parent); }
void warning(const QString& text, QWidget* parent) { ask(Kind::Warning, text, {Button::Ok}, parent); }
void error(const QString& text, QWidget* parent) { ask(Kind::Error, text, {Button::Ok}, parent); }

Button confirm(const QString& text, QList<Button> buttons, QWidget* parent)
{
    return ask(Kind::Confirmation, text, std::move(buttons), parent);
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Plain: return QStringLiteral("plain");
    case Kind::Information: return QStringLiteral("information");
    case Kind::Warning: return QStringLiteral("warning");
    case Kind::Confirmation: return QStringLiteral("confirmation");
    case Kind::Error: return QStringLiteral("error");
    }
    // Reached only by a value outside the enum.
    return {};
}

QString buttonName(Button button)
{
    switch (button) {
    case Button::None: return QStringLiteral("none");
    case Button::Ok: return QStringLiteral("OK");
    case Button::Cancel: return QStringLiteral("Cancel");
    case Button::Yes: return QStringLiteral("Yes");
    case Button::No: return QStringLiteral("No");
    case Button::Abort: return QStringLiteral("Abort");
    case Button::Retry: return QStringLiteral("Retry");
    case Button::Ignore: return QStringLiteral("Ignore");
    }
    return {};
}

}  // namespace Dialogs
