/*
 * Records where the toolbar's direct children stand at construction and computes each arrangement
 * from those recorded places, so switching between one row and two can be repeated without drift.
 * The children must already be in place when it is constructed.
 */
#include "assessment/window/ToolbarRows.h"

#include <QWidget>

#include <algorithm>

ToolbarRows::ToolbarRows(QWidget* toolbar, const QWidget* secondRowFrom)
    : m_toolbar(toolbar)
    , m_width(toolbar->width())
    , m_height(toolbar->height())
    , m_split(secondRowFrom->x())
    , m_margin(m_split)
{
    for (QWidget* child : toolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        m_homes.append({child, child->pos()});
        m_margin = std::min(m_margin, child->x());
    }
}

void ToolbarRows::arrange(bool twoRows)
{
    for (const Home& home : m_homes) {
        const bool second = twoRows && home.at.x() >= m_split;
        // With the split at 800 and the margin at 8, a child at x 900 goes to x 108, one toolbar
        // height lower.
        home.widget->move(second ? QPoint(home.at.x() - m_split + m_margin, home.at.y() + m_height) : home.at);
    }
    if (twoRows)
        m_toolbar->resize(std::max(m_split, m_width - m_split + m_margin), 2 * m_height);
    else
        m_toolbar->resize(m_width, m_height);
}
