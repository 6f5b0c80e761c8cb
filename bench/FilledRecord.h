#pragma once

#include <QVariantMap>

// An assessment with every column holding a plausible value: a list's first
// non-empty code, a checked box, a date, digits in masked edits, words cut to
// the column's width; status "Pending".
QVariantMap filledRecord();
