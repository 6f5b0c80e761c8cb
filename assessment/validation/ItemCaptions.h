#pragma once

#include <QString>
#include <QStringList>

// How the assessment's pages name an item, for messages about it: its code
// as the form prints it (K0700A is K0710A there) and the caption the page
// shows for it, read from the page layouts. A part with a short caption of
// its own carries its item's heading too ("A0500C Legal Name of Individual:
// Last name"); a longer one stands alone ("D0200A1 Little interest or
// pleasure in doing things").
namespace ItemCaptions {

// The caption alone; empty when no page shows one for the column.
QString caption(const QString& column);
// The code followed by its caption; the code alone when there is none.
QString named(const QString& column);
QStringList named(const QStringList& columns);

}  // namespace ItemCaptions
