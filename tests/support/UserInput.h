#pragma once

class QComboBox;
class QString;

// What a nurse does with the mouse and the keyboard, for the steps that take
// more than one click.
namespace UserInput {

// Opens the list box's drop-down list with a click (on its arrow, so an
// editable box opens too), moves the pointer onto the entry and clicks it.
// Fails the running test when the list does not open or close.
void pickFromList(QComboBox* box, int index);
// The same, by the entry's text as the list shows it.
void pickFromList(QComboBox* box, const QString& entry);

}  // namespace UserInput
