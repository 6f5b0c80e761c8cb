#pragma once

#include <Qt>

#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QString;
class QWidget;

// What a nurse does with the mouse and the keyboard, for the steps that take
// more than one click.
namespace UserInput {

// Opens the list box's drop-down list with a click (on its arrow, so an
// editable box opens too), moves the pointer onto the entry and clicks it.
// Fails the running test when the list does not open or close.
void pickFromList(QComboBox* box, int index);
// The same, by the entry's text as the list shows it.
void pickFromList(QComboBox* box, const QString& entry);

// The ways text comes into a box in one piece.
enum class TextWay { CtrlV, ShiftInsert, ContextMenuPaste, MiddleClick, Drop, InputMethod };
inline constexpr TextWay kTextWays[] {TextWay::CtrlV,       TextWay::ShiftInsert, TextWay::ContextMenuPaste,
                                      TextWay::MiddleClick, TextWay::Drop,        TextWay::InputMethod};
const char* nameOf(TextWay way);
// A data column "way" (a TextWay) with one row for each way.
void addTextWayRows();
// A middle click pastes the selection, which only a window system has: a test
// that clicks one runs on a display (ON_DISPLAY), and fails, never skips,
// where there is none.
inline constexpr char kNoSelection[] = "this platform has no selection to paste with a middle click: the test runs on a display "
                                       "(ON_DISPLAY in its CMakeLists.txt, tests/support/on-display)";
// Whether a refusal of text that comes this way is told beside the box, as
// for typed keys (an input method's text is typed), not in a message box.
bool toldBeside(TextWay way);
// The words told beside the box now; empty when nothing is.
QString noteBeside(const QWidget* box);
// What a box answered a drag of text from another program over its middle.
struct DragAnswer {
    bool moveAccepted = false;   // the drag's cursor says the drop would be taken
    bool dropAccepted = false;   // the source is told the text was taken
    Qt::DropAction dropAction = Qt::IgnoreAction;  // what the source is told was done with it
};
DragAnswer dragOnto(QWidget* box, const QString& text, Qt::DropAction action = Qt::CopyAction);
// Drags text from another program into the box at its left end, across it to
// its right end and away, without dropping it; `whileOver` runs at each point
// of the way. Whether any move over the box was answered as taken.
bool dragAcross(QLineEdit* box, const QString& text, Qt::DropAction action, const std::function<void()>& whileOver = {});
// Puts the text into the box the way a nurse does it: copied and pasted
// with the keys, the box's context menu or a middle click, dragged in from
// another program, or finished in an input method. The box (a one-line box
// or a memo) has the focus and its window is active.
void putText(QWidget* box, const QString& text, TextWay way);
// The same for a box that may be off: a context menu that does not open, or
// whose Paste is off, is no failure (a menu shown is closed again).
void tryText(QWidget* box, const QString& text, TextWay way);

// Runs the action with the program's own message boxes in place of the
// test's script, and answers each box that opens as a nurse who presses the
// key in it: the key goes to the box's focused button. The texts of the boxes
// met, in order; a box the key does not close is closed and its text
// followed by " (stayed open)". Other windows that open are the test's.
QStringList answerBoxesWith(Qt::Key key, const std::function<void()>& action, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses the key on the widget, and again in each box that opens.
QStringList pressThroughBoxes(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace UserInput
