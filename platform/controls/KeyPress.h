#pragma once

#include <QString>

// A typed character offered to a key-press handler before the control takes
// it. The handler may replace the text or discard the key. Text pasted or
// dropped into the control is offered character by character in the same
// way, so a key rule judges it as typed; what a handler discards there is
// refused whole, and `takes` says in the message what the box takes.
struct KeyPress {
    int key = 0;        // Qt::Key; 0 for a character of pasted or dropped text
    QString text;       // the character(s) the key types; "\r" for Enter, "\b" for Backspace
    bool discard = false;
    QString takes {};   // set with discard: what the box takes, such as "digits only"
};
