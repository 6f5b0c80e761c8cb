#pragma once

#include <QList>

class QPoint;
class QRect;
class QScrollArea;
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

// Moves a window as little as it takes for its frame to lie whole in the
// free area of its screen, where the area holds it.
void keepOnScreen(QWidget* window);

// Lets a window built at its designed size open on a screen too small for
// it (a laptop's at a display scale of 2 is 960 x 540): its content moves
// into a scroll area that fills it, and each time it shows it takes its
// designed size where the free area of its screen holds that with its frame,
// else as much as that area holds, whole inside it, and the content scrolls,
// so every button can still be reached. The widgets kept in view (a row of
// buttons at the bottom, placed by the window itself) stay below the content
// in a band of their own, and only scroll sideways with it. Call it once the
// content is built, at the designed size; a fixed size stays fixed.
void scrollWhenScreenIsSmaller(QWidget* window, const QList<QWidget*>& keptInView = {});

// Where the view of a scrolled content starts (its top left, in the content)
// so that a box of the content lies whole in it: moved along each axis as
// little as it takes, a margin beside the box where the view has room; the
// box's start shown where the box is longer than the view.
QPoint scrolledToShow(const QRect& box, const QRect& view, int margin);
// Brings each box that takes the focus inside the area whole into its view,
// its buttons too, as Tab, a shortcut or the program moves the focus there
// (Qt itself brings only the text cursor into view, and only on Tab). Not
// while a mouse button is down: a click leaves the view where she clicked.
void keepFocusedBoxInView(QScrollArea* area);

// Where a window's frame goes so that it lies clear of an area that shows
// over it: where it is when it already lies clear; else just below the area,
// above it, right of it or left of it, the first of these that the free area
// holds. When none does, it still lies whole in the free area (where the
// area is no longer than it), under as little of the area as it can.
QPoint clearOf(const QRect& frame, const QRect& keepClear, const QRect& free);
// Places a window that is about to show over its opener (the middle of its
// screen's free area without one), whole on that screen, and clear of the
// area as far as the screen has room (clearOf).
void placeClearOf(QWidget* window, const QRect& keepClear);
