#pragma once

#include "BuildVersion.h"

#include <QString>

// The program's version, compiled in from the build's project version.
inline QString programVersionText() { return QStringLiteral(TENDREL_VERSION_TEXT); }
