/*
 * Shows assessments in a table view over a read-only model that keeps the fetched rows as one
 * block and turns a cell into text when the view asks for it. The rows handed to fill() must hold
 * the fields named by columns(), in that order, because the model addresses them by position
 * alone. A refill replaces the whole block, and the FORMID, not the row number, carries the
 * current assessment over to the new list.
 */
#include "lists/AssessmentListGrid.h"

#include "platform/system/FormDates.h"
#include "platform/ui/ColumnWidths.h"

#include <QHeaderView>
#include <QLabel>
#include <QAbstractTableModel>

namespace {
// These positions tie together the fields in columns(), the titles in headerData() and
// kFormWidths; a new column needs a place in all of them. ColumnCount must stay last, as it sizes
// the arrays.
enum Column { LastName, FirstName, AssessmentDate, Medicaid, ColumnCount };
constexpr int kFormIdRole = Qt::UserRole + 1;
constexpr int kFormWidths[ColumnCount] = {80, 80, 105, 100};
}  // namespace

// The listed rows as they are read; a row's texts are made only when the view shows it.
class AssessmentListModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(AssessmentRecords::ListedRows rows)
    {
        // A model reset makes the view drop its current index and selection, which is why fill()
        // notes the current FORMID before calling this.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // A row outside the list gives 0, the value that stands for no assessment.
    qint64 formIdAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.formId(row) : 0; }
    int rowOf(qint64 formId) const { return int(m_rows.rowOf(formId)); }

    // The table is flat: only the invalid root index has rows, and a cell has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The last test covers a block with fewer columns than the grid; the surplus cells stay
        // blank.
        if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_rows.columnCount())
            return {};
        // Only the first column answers this role, so the key must be asked of the row's first
        // cell.
        if (role == kFormIdRole)
            return index.column() == 0 ? QVariant(m_rows.formId(index.row())) : QVariant();
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const QString text = m_rows.text(index.row(), index.column());
        if (index.column() != AssessmentDate)
            return text;
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return FormDates::text(date);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The narrow row indicator carries no row numbers: they would be cut off.
        if (orientation == Qt::Vertical)
            return {};
        if (section < 0 || section >= ColumnCount)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole) {
            static const char* const titles[ColumnCount] = {"LASTNAME", "FIRSTNAME", "Assessment Date", "Medicaid Number"};
            return QString::fromLatin1(titles[section]);
        }
        // Centres the title only; the dates below keep the view's own alignment.
        if (role == Qt::TextAlignmentRole && section == AssessmentDate)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

private:
    AssessmentRecords::ListedRows m_rows;
};

AssessmentListGrid::AssessmentListGrid(const QString& dateColumn, QWidget* parent)
    : QTableView(parent)
    , m_dateColumn(dateColumn)
{
    setObjectName(QStringLiteral("DBGrid1"));
    m_model = new AssessmentListModel(this);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setDefaultSectionSize(18);
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    for (int c = 0; c < ColumnCount; ++c)
        setColumnWidth(c, kFormWidths[c]);
}

QStringList AssessmentListGrid::columns() const
{
    return {QStringLiteral("A0500C"), QStringLiteral("A0500A"), m_dateColumn, QStringLiteral("A0700")};
}

void AssessmentListGrid::fill(AssessmentRecords::ListedRows rows)
{
    // Read before the rows are replaced, as the reset clears the current index. If FORMID 41 was
    // in row 5 and is now in row 3, row 3 becomes current; if it is gone, std::max lifts the
    // negative row to 0. An empty list gets no current row.
    const qint64 current = currentFormId();
    m_model->setRows(std::move(rows));
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(std::max(m_model->rowOf(current), 0), 0));
}

qint64 AssessmentListGrid::currentFormId() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->formIdAt(current.row()) : 0;
}

int AssessmentListGrid::rowCount() const { return m_model->rowCount(); }

// The leading :: is needed, because inside this method the plain name means the method itself. The
// sample date has a two-digit day and month, so the column is measured for a long date rather than
// a short one.
void AssessmentListGrid::fitColumns()
{
    // The designed widths are the least; titles and four-digit years show whole in this style's fonts.
    ::fitColumns(this, {{kFormWidths[LastName], {}},
                        {kFormWidths[FirstName], {}},
                        {kFormWidths[AssessmentDate], FormDates::text(QDate(2026, 12, 28))},
                        {kFormWidths[Medicaid], {}}});
}

// The label is a child of the window, which deletes it. Its width is taken once, so the window
// needs its final width before this call.
QLabel* AssessmentListGrid::heading(const QString& text, QWidget* window)
{
    auto* label = new QLabel(text, window);
    label->setObjectName(QStringLiteral("Label1"));
    QFont font = label->font();
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 10, window->width(), 28);
    return label;
}
