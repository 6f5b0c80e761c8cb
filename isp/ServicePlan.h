#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Connection;

// One row of frmH1700 as typed values by column name (names ignore case;
// see ServicePlanRecord for the value types). A column that was never set is
// not part of the plan and is left as it is when the plan is written.
class ServicePlan {
public:
    bool has(const QString& column) const { return m_values.contains(column.toUpper()); }
    QVariant value(const QString& column) const { return m_values.value(column.toUpper()); }
    // Throws DbError for a column the table does not have.
    void setValue(const QString& column, const QVariant& typed);
    // Leaves the column out of the plan, so a write keeps what the table holds.
    void remove(const QString& column) { m_values.remove(column.toUpper()); }
    QStringList columns() const;  // set columns, in table order

    QString text(const QString& column) const { return value(column).toString(); }
    bool isTrue(const QString& column) const { return value(column).toBool(); }

    // For a plan read from the table: the value as the table holds it, byte
    // for byte (a null QVariant for Null and for a plan not read).
    QVariant stored(const QString& column) const { return m_stored.value(column.toUpper()); }
    void setStored(const QString& column, const QVariant& stored) { m_stored.insert(column.toUpper(), stored); }
    // The stored value reads as its column's kind and a save writes it back the same.
    bool readsBack(const QString& column) const;

private:
    QHash<QString, QVariant> m_values;
    QHash<QString, QVariant> m_stored;
};

// Reading and writing plans in the local table; every value and the key are bound.
namespace ServicePlanStore {

// Inserts a row with the plan's columns (the table assigns AUTOID); returns the key.
qint64 insert(const Connection& connection, const ServicePlan& plan);
// The row of the key with every column, or nothing when there is none.
std::optional<ServicePlan> read(const Connection& connection, qint64 autoid);
// Writes the plan's columns into the row of the key in one statement; AUTOID is never written.
void update(const Connection& connection, qint64 autoid, const ServicePlan& plan);
void remove(const Connection& connection, qint64 autoid);

}  // namespace ServicePlanStore
