#pragma once

#include <QStringList>

// The names of the assessment window's event handlers that the layout binds
// to its controls, sheets, panels, toolbar and table. The window registers a
// member function under each of these names; the layout may bind no other.
namespace KnownHandlers {

const QStringList& all();
bool contains(const QString& handler);

}  // namespace KnownHandlers
