#pragma once

class QWidget;

// Enabled and focus questions the rules ask of a control.
//
// A group box disables its contents without touching their own flags (Qt's
// parent rule): ownEnabled() is the flag a rule set on the control itself,
// enabledTo() the state the control has inside a container (its page panel),
// so a control in a disabled group box counts as disabled there, while a
// disabled panel of a read-only window does not count.
namespace ControlState {

bool ownEnabled(const QWidget* control);
bool enabledTo(const QWidget* control, const QWidget* container);
// It and every container around it are enabled and visible, and it takes focus.
bool canTakeFocus(const QWidget* control);
// Focuses the control when it can take the focus; returns whether it did.
bool focusIfPossible(QWidget* control);
// The one way back into a box whose value a check or the lock has just named:
// the focus, with the box's whole text selected, so that what the nurse types
// replaces the value instead of joining it. Returns whether it took the focus.
bool focusToReplace(QWidget* control);
// The container and everything in it draw their texts disabled in the
// colours they have enabled: a read-only page reads as well as an open one.
void keepTextsWhenDisabled(QWidget* container);
// A bar of buttons disabled as a whole, or a button of it: the buttons look
// off (grey captions on the grey the bar is drawn on, whatever colour they
// have enabled), while what the bar shows as information (its labels, the
// texts of its boxes) reads as it does enabled. Call once the bar has its
// controls: each gets the colours itself, as a style sheet lets no control
// take its parent's.
void dimOnlyButtonsWhenDisabled(QWidget* bar);

}  // namespace ControlState
