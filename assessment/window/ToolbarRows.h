#pragma once

#include <QList>
#include <QPoint>

class QWidget;

// The assessment window's toolbar in one row as designed or, where the window
// is narrower than that row, in two: the second holds what lies from a given
// widget on to the right (the search box, printing and EXIT), from the left
// edge, so every button stays in reach.
class ToolbarRows {
public:
    ToolbarRows(QWidget* toolbar, const QWidget* secondRowFrom);

    int width() const { return m_width; }  // in one row
    void arrange(bool twoRows);

private:
    struct Home {
        QWidget* widget;
        QPoint at;
    };
    QWidget* m_toolbar;
    QList<Home> m_homes;
    int m_width;
    int m_height;
    int m_split;
    int m_margin;
};
