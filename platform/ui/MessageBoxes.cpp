#include "platform/ui/MessageBoxes.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageText.h"

#include <QApplication>
#include <QMessageBox>

namespace MessageBoxes {
namespace {

using Dialogs::Button;
using Dialogs::Kind;
using Dialogs::Request;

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

class MessageBoxProvider final : public Dialogs::Provider {
public:
    Button show(const Request& request) override
    {
        QMessageBox box(request.parent ? request.parent : QApplication::activeWindow());
        box.setWindowTitle(title(request.kind));
        box.setTextFormat(Qt::PlainText);  // server and database texts may hold markup
        const MessageText::BoxText boxText = MessageText::split(request.text);
        box.setText(boxText.shown);
        if (!boxText.details.isEmpty())
            box.setDetailedText(boxText.details);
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

}  // namespace

void install()
{
    static MessageBoxProvider provider;
    Dialogs::setProvider(&provider);
}

}  // namespace MessageBoxes
