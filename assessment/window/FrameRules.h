#pragma once

#include "assessment/layout/LayoutLoader.h"

#include <QString>

// The assessment window's frame arithmetic and texts, apart from its widgets.
namespace FrameRules {

constexpr int PageCount = LayoutLoader::PageCount;
constexpr int CommentLimit = 500;

// "Page 5 of 33".
QString pageLabel(int pageNumber);
// "12 of 500 characters" for a comment; a line break counts as two characters, as in the state's file,
// both while typing and when the page shows.
QString commentCounter(const QString& comment);

// The status a row shows: its own, or "Pending" for a row never closed.
QString shownStatus(const QString& status);
// The status box's text when the window shows, after a pick, and after its list closes or it is left.
QString statusBoxOnShow(const QString& shownStatus);
QString statusBoxAfterChange(const QString& shownStatus);
QString statusBoxAfterCloseUp(const QString& shownStatus);

// First and last name, and a social security or Medicaid number.
bool hasIdentity(const QString& firstName, const QString& lastName, const QString& ssn, const QString& medicaid);

// Where the page control and the toolbar go when the window is resized: both
// centred on the client width, the page control never left of 0. A window
// narrower than the toolbar (a laptop's screen at a display scale of 2) cuts
// nothing off: the toolbar starts at 0 in two rows, and the page control
// takes the client width, its pages scrolling sideways.
struct Placement {
    int pageControlLeft = 0;
    int pageControlWidth = 0;
    int toolbarLeft = 0;
    bool toolbarInTwoRows = false;
};
Placement centre(int clientWidth, int pageControlWidth, int toolbarWidth);

}  // namespace FrameRules
