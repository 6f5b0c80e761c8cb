#pragma once

#include "platform/data/DataSet.h"

#include <QStringList>
#include <QVariantList>

class Connection;

// The rows of a SELECT with bound values, read-only (lists, look-ups).
// Field types come from the declared columns of the tables named with
// setTypeTables() (by column name, first table first); other columns are
// typed from the values SQLite returns.
class QueryDataSet : public DataSet {
    Q_OBJECT
public:
    QueryDataSet(const Connection& connection, const QString& sql = {}, QObject* parent = nullptr);

    QString sql() const { return m_sql; }
    void setSql(const QString& sql) { m_sql = sql; }
    // Values for the statement's placeholders, in order; take effect at open or refresh.
    void setParameters(const QVariantList& values) { m_parameters = values; }
    void setTypeTables(const QStringList& tables) { m_typeTables = tables; }

protected:
    QList<ColumnInfo> describeColumns() override;
    std::vector<Row> fetchRows() override;

private:
    const Connection& m_connection;
    QString m_sql;
    QVariantList m_parameters;
    QStringList m_typeTables;
    std::vector<QVector<QVariant>> m_prefetched;
    bool m_havePrefetched = false;
};
