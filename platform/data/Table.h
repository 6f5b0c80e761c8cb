#pragma once

#include "platform/data/SqlNames.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QPair>
#include <QString>

#include <memory>
#include <unordered_map>

class Connection;
class Query;

// The rows of one table. Fields are typed from the column catalogue where the
// table has one (mnloc30) and otherwise from the declared column types.
// Rows are found again by SQLite's rowid, so tables without a key work too.
//
// A filter restricts the rows to those whose column equals a value. A master
// link restricts them to the rows whose detail column equals the master's
// current field value, and follows the master as it moves; the table is
// empty while the master is closed or empty.
class Table : public DataSet {
    Q_OBJECT
public:
    Table(const Connection& connection, const QString& tableName, QObject* parent = nullptr);
    ~Table() override;

    QString tableName() const { return m_tableName; }
    // Rows come in the order of this column (the table's index); rowid order otherwise.
    void setIndexField(const QString& column) { m_indexField = column; }
    QString indexField() const { return m_indexField; }

    // Restricts the rows to column = value; takes effect at the next open or refresh.
    void setFilter(const QString& column, const QVariant& value);
    void clearFilter();

    void setMasterSource(DataSource* master, const QString& masterField, const QString& detailField);
    DataSource* masterSource() const { return m_masterLink.dataSource(); }

protected:
    QList<ColumnInfo> describeColumns() override;
    std::vector<Row> fetchRows() override;
    QVariant insertRow(const QVector<QVariant>& values) override;
    void updateRow(const QVariant& rowId, const QList<int>& changed, const QVector<QVariant>& values) override;
    void deleteRow(const QVariant& rowId) override;
    Row readRow(const QVariant& rowId) override;

private:
    class MasterLink : public DataLink {
    public:
        explicit MasterLink(Table* table)
            : m_table(table)
        {
        }
        void recordChanged() override;
        void fieldChanged(Field*) override {}

    private:
        Table* m_table;
    };

    struct Condition {
        QString column;
        QVariant value;
        bool matchesNothing = false;
    };

    QString quotedTable() const;
    QString columnList() const;
    QList<Condition> conditions() const;
    void followMaster();
    QString checkedColumn(const QString& column) const;
    // The statement prepared once for this text and run again (a post reads its row back every time).
    Query& prepared(const QString& sql);

    const Connection& m_connection;
    QString m_tableName;
    QString m_indexField;
    QList<QPair<QString, QVariant>> m_filters;
    MasterLink m_masterLink {this};
    QString m_masterField;
    QString m_detailField;
    QVariant m_appliedMasterValue;
    bool m_masterApplied = false;
    QStringList m_columnNames;  // as the database spells them
    QString m_readRowSql;
    std::unordered_map<QString, std::unique_ptr<Query>> m_statements;
};
