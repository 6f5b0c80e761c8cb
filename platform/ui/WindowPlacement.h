#pragma once

class QScreen;
class QSize;
class QWidget;

// Puts a window in the middle of another window when that one is on screen,
// otherwise in the middle of the screen's free area. Placed before it shows,
// a window is where it belongs even before the window manager has placed the
// others, so the boxes asked over it open over it too.
void centreWindow(QWidget* window, const QWidget* over = nullptr);

// The window the nurse opens a window from: its parent's window, else the
// active one; null when there is none on screen.
const QWidget* openerOf(const QWidget* window);
// The screen a window opens on: its opener's, else the primary screen.
QScreen* openingScreen(const QWidget* window);
// The window's designed size where the free area of its screen holds it with
// its frame; else as much of it as that area holds.
QSize sizeOnScreen(const QWidget* window, const QSize& designed);
// Sizes a window that is about to show: its designed size where its screen
// has room; on a smaller screen it opens maximised on that screen's free
// area, and its content scrolls.
void fitToScreen(QWidget* window, const QSize& designed);
