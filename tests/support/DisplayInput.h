#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

// What a nurse does with the real mouse and keyboard, on an X display
// (tests/support/on-display): the X server decides which window each click
// and key reaches, as it does at her desk. Needs xdotool.
namespace DisplayInput {

// xdotool's answer, or nothing when it failed.
std::optional<QString> xdotool(const QStringList& arguments);
// Moves the pointer to a point of the screen and clicks the left button
// there. The program's own events wait meanwhile.
bool clickAt(const QPoint& onScreen);
// Types the text on the keyboard into whichever window has the X focus.
bool type(const QString& text);

}  // namespace DisplayInput
