#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every message box and question of the program goes through here, so tests
// can answer them from a script instead of a person. Needs no widgets: the
// program installs the message boxes (MessageBoxes::install).
namespace Dialogs {

enum class Kind { Plain, Information, Warning, Confirmation, Error };

enum class Button { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct Request {
    Kind kind = Kind::Plain;
    QString text;
    QList<Button> buttons;
    QWidget* parent = nullptr;
    // The button Return presses; None leaves it to the box.
    Button defaultButton = Button::None;
};

class Provider {
public:
    virtual ~Provider() = default;
    // Shows the box and returns the button that closed it.
    virtual Button show(const Request& request) = 0;
};

// Replaces the provider; returns the previous one. Without a provider a box
// is only logged and answers Button::None.
Provider* setProvider(Provider* provider);

Button show(const Request& request);

// A plain box with OK, like a bare message.
void message(const QString& text, QWidget* parent = nullptr);
void information(const QString& text, QWidget* parent = nullptr);
void warning(const QString& text, QWidget* parent = nullptr);
void error(const QString& text, QWidget* parent = nullptr);
// A question; returns the button the user chose.
Button confirm(const QString& text, QList<Button> buttons = {Button::Yes, Button::No}, QWidget* parent = nullptr);
Button ask(Kind kind, const QString& text, QList<Button> buttons, QWidget* parent = nullptr);
// A question whose yes destroys (deletes, unlocks, clears): Return alone answers `safe`.
Button askBeforeDestroying(Kind kind, const QString& text, QList<Button> buttons, Button safe, QWidget* parent = nullptr);

QString kindName(Kind kind);
QString buttonName(Button button);

}  // namespace Dialogs
