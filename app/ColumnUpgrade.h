#pragma once

#include <QStringList>

class Connection;

// Adds the integer columns that older assessment tables lack. Returns the
// statements it ran; a failure stops it, and columns added before it stay.
namespace ColumnUpgrade {
const QStringList& columns();
QStringList run(const Connection& connection);
}
