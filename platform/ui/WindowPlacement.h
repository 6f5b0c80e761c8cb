#pragma once

class QWidget;

// Puts a window in the middle of another window when that one is on screen,
// otherwise in the middle of the screen's free area. Placed before it shows,
// a window is where it belongs even before the window manager has placed the
// others, so the boxes asked over it open over it too.
void centreWindow(QWidget* window, const QWidget* over = nullptr);
