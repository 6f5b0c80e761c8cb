/*
 * Sets each listed column to the largest of its least width, its title's size hint and its widest
 * value's measured width.
 */
#include "platform/ui/ColumnWidths.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

void fitColumns(QTableView* view, const QList<ColumnFit>& columns)
{
    // Polishing applies the style sheet's fonts and paddings; measured before it, the widths could
    // come from the wrong font.
    view->ensurePolished();
    QHeaderView* header = view->horizontalHeader();
    header->ensurePolished();
    // Measured as the cell's own delegate measures it (the style sheet's paddings included), plus the grid line.
    const auto cellWidth = [view](const QString& text) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = text;
        return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).width() + 1;
    };
    for (int c = 0; c < columns.size(); ++c) {
        const ColumnFit& fit = columns.at(c);
        // An empty widest value counts as 0: with least 60 and a title hint of 72, the column gets
        // 72.
        const int value = fit.widestValue.isEmpty() ? 0 : cellWidth(fit.widestValue);
        view->setColumnWidth(c, std::max({fit.least, header->sectionSizeHint(c), value}));
    }
}
