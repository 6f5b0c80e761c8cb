#pragma once

#include <QIcon>
#include <QStyle>

// A standard icon of the style, made once and shared by every control that
// shows it (an assessment window has hundreds of button and date edits).
QIcon sharedStandardIcon(const QStyle* style, QStyle::StandardPixmap which);
