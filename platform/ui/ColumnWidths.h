#pragma once

#include <QList>
#include <QString>

class QTableView;

// What one column of a list must show: the width it was designed with, kept as
// the least, and the widest value it holds (a four-digit year, an AM/PM time).
struct ColumnFit {
    int least = 0;
    QString widestValue;
};

// Widens each column until its title and its widest value show whole in the
// fonts and style the view really uses; call once the window is polished.
void fitColumns(QTableView* view, const QList<ColumnFit>& columns);
