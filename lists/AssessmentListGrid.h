#pragma once

#include "assessment/AssessmentRecords.h"

#include <QList>
#include <QStringList>
#include <QTableView>

class AssessmentListModel;
class QLabel;

// The grid of the assessment lists: last name, first name, a date and the
// Medicaid number of each assessment, whole rows, several selectable, no
// editing, bold titles; each row knows its FORMID.
class AssessmentListGrid : public QTableView {
    Q_OBJECT
public:
    // dateColumn: the assessment column shown as "Assessment Date".
    AssessmentListGrid(const QString& dateColumn, QWidget* parent);

    // The columns the grid shows, in order; the rows given to fill() hold these.
    QStringList columns() const;
    // Shows the rows; the current assessment stays current while it is listed, else the first row is.
    void fill(AssessmentRecords::ListedRows rows);
    // Key of the current row, 0 when the grid is empty.
    qint64 currentFormId() const;
    int rowCount() const;
    // The form's widths, widened where a title or a date needs more in the
    // fonts in use. Called once the window is polished.
    void fitColumns();

    // The list's heading, centred across the window.
    static QLabel* heading(const QString& text, QWidget* window);

private:
    QString m_dateColumn;
    AssessmentListModel* m_model = nullptr;
};
