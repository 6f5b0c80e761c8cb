/*
 * Shows a data set's records in a table and keeps the table's current row and the data set's
 * current record in step. The model holds no cell text: it reads each cell from the data set when
 * the view asks. When the record changes, the model resets or repaints and then emits
 * recordShown(), on which the grid moves its current row to recNo(). In the other direction, a row
 * the user makes current goes through onCurrentChanged() to moveTo(). The flag m_following keeps
 * the first path from setting off the second.
 */
#include "platform/controls/DBGrid.h"

#include "platform/ui/ErrorGuard.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DataSetModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// Built anew on each call, so without chosen columns the answer follows the fields the data set
// has now, and is empty while there is no data set.
QList<DataSetModel::Column> DataSetModel::effectiveColumns() const
{
    if (!m_columns.isEmpty())
        return m_columns;
    QList<Column> all;
    if (const DataSet* set = dataSet()) {
        for (const Field* f : set->fields())
            all.append({f->name(), f->name()});
    }
    return all;
}

// The field is looked up by name on each call, so no index is kept that a change of fields could
// make stale. The answer is -1 without a data set, for a column out of range and for a name the
// set does not have.
int DataSetModel::fieldIndex(int column) const
{
    const DataSet* set = dataSet();
    const QList<Column> columns = effectiveColumns();
    if (!set || column < 0 || column >= columns.size())
        return -1;
    const Field* f = set->findField(columns.at(column).field);
    return f ? f->index() : -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    const DataSet* set = dataSet();
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() || !set ? 0 : set->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(effectiveColumns().size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const DataSet* set = dataSet();
    return set ? set->rowText(index.row(), fieldIndex(index.column())) : QVariant();
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QList<Column> columns = effectiveColumns();
    if (section < 0 || section >= columns.size())
        return {};
    const Column& c = columns.at(section);
    switch (role) {
    case Qt::DisplayRole: return c.title;
    case Qt::FontRole: {
        if (!c.boldTitle)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole: return c.centredTitle ? QVariant(int(Qt::AlignCenter)) : QVariant();
    default: return {};
    }
}

void DataSetModel::recordChanged()
{
    // Moving between the same rows is no reset: a reset would drop the
    // view's mouse press and selection under the user's hand.
    const int rows = rowCount();
    const int columns = columnCount();
    const DataSet* set = dataSet();
    const int generation = set ? set->fieldsGeneration() : -1;
    // The m_shown values are what the view was last told. They start at -1, which no column count
    // equals, so the first call resets. The generation is compared as well because equal counts
    // alone cannot tell one set of fields from another.
    if (rows == m_shownRows && columns == m_shownColumns && generation == m_shownGeneration) {
        if (rows > 0 && columns > 0)
            Q_EMIT dataChanged(index(0, 0), index(rows - 1, columns - 1));
    } else {
        beginResetModel();
        m_shownRows = rows;
        m_shownColumns = columns;
        m_shownGeneration = generation;
        endResetModel();
    }
    Q_EMIT recordShown();
}

void DataSetModel::fieldChanged(Field*)
{
    const DataSet* set = dataSet();
    if (!set || set->recNo() < 0 || columnCount() == 0)
        return;
    // Which field changed is not looked at: the current record's whole row is repainted, from the
    // first column to the last.
    Q_EMIT dataChanged(index(set->recNo(), 0), index(set->recNo(), columnCount() - 1));
}

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataSetModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    connect(m_model, &DataSetModel::recordShown, this, &DBGrid::followDataSet);
    // The selection model exists only after setModel() above. Giving the view another model later
    // would replace it and leave this connection on the old one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DBGrid::onCurrentChanged);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked(index.row());
    });
}

void DBGrid::setDataSource(DataSource* source)
{
    m_model->setDataSource(source);
    applyColumnLayout();
}

void DBGrid::setColumns(const QList<DataSetModel::Column>& columns)
{
    m_model->setColumns(columns);
    applyColumnLayout();
    // The model's reset cleared the view's current row and selection, so they are taken from the
    // data set again.
    followDataSet();
}

void DBGrid::applyColumnLayout()
{
    const QList<DataSetModel::Column> columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).width > 0)
            setColumnWidth(i, columns.at(i).width);
    }
}

void DBGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> DBGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model promises no row order; rows 5 and 2 come back as 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DBGrid::followDataSet()
{
    const DataSet* set = m_model->dataSource() ? m_model->dataSource()->dataSet() : nullptr;
    // Set while the current row is moved from here, so that onCurrentChanged() does not send the
    // move back to the data set; the old value returns on every way out.
    QScopedValueRollback<bool> following(m_following, true);
    if (!set || set->recNo() < 0 || m_model->columnCount() == 0) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    const QModelIndex current = m_model->index(set->recNo(), 0);
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(current);
}

void DBGrid::onCurrentChanged(const QModelIndex& current)
{
    if (m_following || !current.isValid())
        return;
    DataSet* set = m_model->dataSource() ? m_model->dataSource()->dataSet() : nullptr;
    if (!set || !set->isActive())
        return;
    guarded([&] { set->moveTo(current.row()); }, this);
}
