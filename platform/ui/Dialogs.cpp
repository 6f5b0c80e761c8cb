#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace Dialogs {
namespace {

QMessageBox::StandardButton toStandard(Button button)
{
    switch (button) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    case Button::None: break;
    }
    return QMessageBox::NoButton;
}

Button fromStandard(int button)
{
    switch (button) {
    case QMessageBox::Ok: return Button::Ok;
    case QMessageBox::Cancel: return Button::Cancel;
    case QMessageBox::Yes: return Button::Yes;
    case QMessageBox::No: return Button::No;
    case QMessageBox::Abort: return Button::Abort;
    case QMessageBox::Retry: return Button::Retry;
    case QMessageBox::Ignore: return Button::Ignore;
    default: return Button::None;
    }
}

class MessageBoxProvider final : public Provider {
public:
    Button show(const Request& request) override
    {
        QMessageBox box(request.parent ? request.parent : QApplication::activeWindow());
        box.setWindowTitle(title(request.kind));
        box.setTextFormat(Qt::PlainText);  // server and database texts may hold markup
        box.setText(request.text);
        box.setIcon(icon(request.kind));
        QMessageBox::StandardButtons buttons;
        for (Button b : request.buttons)
            buttons |= toStandard(b);
        box.setStandardButtons(buttons ? buttons : QMessageBox::StandardButtons(QMessageBox::Ok));
        return fromStandard(box.exec());
    }

private:
    static QString title(Kind kind)
    {
        switch (kind) {
        case Kind::Information: return QStringLiteral("Information");
        case Kind::Warning: return QStringLiteral("Warning");
        case Kind::Confirmation: return QStringLiteral("Confirm");
        case Kind::Error: return QStringLiteral("Error");
        case Kind::Plain: break;
        }
        return QApplication::applicationDisplayName();
    }
    static QMessageBox::Icon icon(Kind kind)
    {
        switch (kind) {
        case Kind::Information: return QMessageBox::Information;
        case Kind::Warning: return QMessageBox::Warning;
        case Kind::Confirmation: return QMessageBox::Question;
        case Kind::Error: return QMessageBox::Critical;
        case Kind::Plain: break;
        }
        return QMessageBox::NoIcon;
    }
};

MessageBoxProvider& realBoxes()
{
    static MessageBoxProvider provider;
    return provider;
}

Provider* g_provider = nullptr;

}  // namespace

Provider* setProvider(Provider* provider)
{
    Provider* previous = g_provider;
    g_provider = provider;
    return previous;
}

Button show(const Request& request)
{
    return g_provider ? g_provider->show(request) : realBoxes().show(request);
}

Button ask(Kind kind, const QString& text, QList<Button> buttons, QWidget* parent)
{
    return show(Request {kind, text, std::move(buttons), parent});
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
