#pragma once

#include <QString>

// A typed character offered to a key-press handler before the control takes
// it. The handler may replace the text or discard the key.
struct KeyPress {
    int key = 0;        // Qt::Key
    QString text;       // the character(s) the key types; "\r" for Enter, "\b" for Backspace
    bool discard = false;
};
