#include "platform/ui/ColumnWidths.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

void fitColumns(QTableView* view, const QList<ColumnFit>& columns)
{
    view->ensurePolished();
    QHeaderView* header = view->horizontalHeader();
    header->ensurePolished();
    // A cell draws its text inside the focus frame's margins and the grid line.
    const int cellMargins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    for (int c = 0; c < columns.size(); ++c) {
        const ColumnFit& fit = columns.at(c);
        const int value = fit.widestValue.isEmpty() ? 0 : view->fontMetrics().horizontalAdvance(fit.widestValue) + cellMargins;
        view->setColumnWidth(c, std::max({fit.least, header->sectionSizeHint(c), value}));
    }
}
