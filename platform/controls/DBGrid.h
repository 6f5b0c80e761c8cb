#pragma once

#include "platform/data/DataSource.h"

#include <QAbstractTableModel>
#include <QTableView>

// The rows of a data set as a read-only table model, one column per chosen field.
class DataSetModel : public QAbstractTableModel, private DataLink {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width = 0;  // pixels; 0 leaves the view's default
        bool boldTitle = false;
        bool centredTitle = false;
    };

    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source) { DataLink::setDataSource(source); }
    DataSource* dataSource() const { return DataLink::dataSource(); }
    // No columns: every field, titled by its name.
    void setColumns(const QList<Column>& columns);
    QList<Column> columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void recordShown();

private:
    void recordChanged() override;
    void fieldChanged(Field* field) override;
    int fieldIndex(int column) const;
    QList<Column> effectiveColumns() const;

    QList<Column> m_columns;
    int m_shownRows = -1;
    int m_shownColumns = -1;
    int m_shownGeneration = -1;
};

// A read-only grid over a data set: whole rows are selected, the current row
// drives the data set and follows it. rowDoubleClicked() on a double click.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_model->dataSource(); }
    void setColumns(const QList<DataSetModel::Column>& columns);
    DataSetModel* dataModel() const { return m_model; }
    void setMultiSelect(bool on);
    // Rows selected (multi-select), in order.
    QList<int> selectedRows() const;

Q_SIGNALS:
    void rowDoubleClicked(int row);

private:
    void followDataSet();
    void onCurrentChanged(const QModelIndex& current);
    void applyColumnLayout();

    DataSetModel* m_model;
    bool m_following = false;
};
