#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QWidget;

// What a test that runs on a display (tests/support/on-display) asks the X
// server, through xdotool: where another program's window lies, which window
// a click of the mouse reaches; and what a nurse does with the real mouse and
// keyboard, where the X server decides which window each click and key reaches.
namespace OnDisplay {

// xdotool's answer, or nothing when it failed.
std::optional<QString> xdotool(const QStringList& arguments);

struct OnScreen {
    QString window;  // the X server's id
    QRect rect;
};
// A program's window while it is mapped, found by its class name; its
// position is the screen's.
std::optional<OnScreen> visibleWindow(const QString& className);

// Moves the pointer to a point, of the screen or (given) of a window as the
// X server has the window on the screen; then where the pointer is on the
// screen, and the window a click there reaches.
std::optional<std::pair<QPoint, QString>> pointAt(const QPoint& point, const QWidget* window = nullptr);

// Moves the pointer to a point of the screen and clicks the left button
// there. The program's own events wait meanwhile.
bool clickAt(const QPoint& onScreen);
// Types the text on the keyboard into whichever window has the X focus.
bool type(const QString& text);

}  // namespace OnDisplay
