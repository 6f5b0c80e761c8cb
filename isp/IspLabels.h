#pragma once

#include <QString>
#include <QStringList>

// The names the ISP form gives its boxes ("Social Security#", "Vendor #,
// row 3"), as its missing list and its tool tips name them, by the plan's
// column; for messages about a plan's items.
namespace IspLabels {

// The column itself when the form shows no box for it.
QString ofColumn(const QString& column);
QStringList ofColumns(const QStringList& columns);

}  // namespace IspLabels
