#pragma once

#include <QRect>
#include <QSize>

// Where the separate splash program shows while a send waits for the
// agency's server: the middle of the primary screen's free area. The splash
// places itself there, and the program keeps the windows the nurse must
// reach meanwhile (the wait window with its Cancel) clear of it.
namespace SplashArea {

inline constexpr QSize kSize {320, 150};

// Within a screen's free area.
QRect within(const QRect& free);
// On the primary screen; empty when there is none.
QRect onPrimaryScreen();

}  // namespace SplashArea
