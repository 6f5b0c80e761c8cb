#pragma once

#include <QList>

#include <functional>

class QAbstractItemView;
class QPushButton;

// The keys of the program's lists of forms.
namespace ListKeys {

// Return, or Enter on the keypad, in the list does what a double click on its
// current row does, and goes no further: the window's default button never
// sees it. Where the list has no current row, the keys do nothing.
void openOnReturn(QAbstractItemView* list, std::function<void()> open);

// Buttons Return must never press (those that delete, unlock or send): not as
// the window's default button, and not while they have the focus; Space and a
// click still do.
void neverByReturn(const QList<QPushButton*>& buttons);

}  // namespace ListKeys
