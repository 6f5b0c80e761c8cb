/*
 * Carries one plan between typed values in memory and its row in the local table. ServicePlan
 * keeps the values under upper-cased names and admits only columns that ServicePlanRecord defines.
 * The store functions turn those values into bound SQL through toStorage, and a read brings them
 * back through fromStorage while keeping the raw value beside each typed one. Insert and update
 * build on the same assignment list, so both skip the key and the columns that were not set.
 */
#include "isp/ServicePlan.h"

#include "isp/ServicePlanRecord.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/SqlNames.h"

#include <QSqlRecord>

using ServicePlanRecord::ColumnDef;

void ServicePlan::setValue(const QString& column, const QVariant& typed)
{
    const ColumnDef* def = ServicePlanRecord::find(column);
    if (!def)
        throw DbError(QStringLiteral("The service plan has no column %1.").arg(column));
    m_values.insert(def->name.toUpper(), typed);
}

bool ServicePlan::readsBack(const QString& column) const
{
    const ColumnDef* def = ServicePlanRecord::find(column);
    // A known column with nothing stored gives true, because a null value reads back as Null; an
    // unknown name gives false.
    return def && def->readsBack(stored(column));
}

QStringList ServicePlan::columns() const
{
    QStringList names;
    // Walks the definitions and not the hash, whose order is arbitrary, so the names and the SQL
    // built from them come out in a stable order.
    for (const ColumnDef& c : ServicePlanRecord::columns()) {
        if (m_values.contains(c.name.toUpper()))
            names.append(c.name);
    }
    return names;
}

namespace ServicePlanStore {
namespace {

struct Assignments {
    QStringList names;   // quoted
    QVariantList values; // as stored
};

Assignments assignments(const ServicePlan& plan)
{
    Assignments a;
    for (const QString& name : plan.columns()) {
        const ColumnDef* def = ServicePlanRecord::find(name);
        // A plan that was read holds AUTOID as well; skipping it leaves the key to the table on
        // insert and untouched on update.
        if (def->kind == ServicePlanRecord::Kind::AutoInc)
            continue;
        a.names.append(quoteIdentifier(def->name));
        // A value that does not fit its column throws here, before insert or update has prepared a
        // statement.
        a.values.append(def->toStorage(plan.value(name)));
    }
    return a;
}

}  // namespace

qint64 insert(const Connection& connection, const ServicePlan& plan)
{
    const Assignments a = assignments(plan);
    QString sql;
    // An empty column list is not valid in SQLite, so a plan without columns takes this form and
    // still gets a row.
    if (a.names.isEmpty()) {
        sql = QStringLiteral("INSERT INTO frmH1700 DEFAULT VALUES");
    } else {
        QStringList marks;
        marks.fill(QStringLiteral("?"), a.names.size());
        sql = statementWithNames(QStringLiteral("INSERT INTO frmH1700 (%1) VALUES (%2)"),
                                 {a.names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))});
    }
    Query query(connection, sql);
    // Names and values were appended in step, so the nth value meets the nth mark.
    for (const QVariant& v : a.values)
        query.bind(v);
    query.exec();
    return query.lastInsertId().toLongLong();
}

std::optional<ServicePlan> read(const Connection& connection, qint64 autoid)
{
    Query query(connection, QStringLiteral("SELECT * FROM frmH1700 WHERE AUTOID = ?"));
    query.bind(autoid);
    query.exec();
    if (!query.next())
        return std::nullopt;
    const QSqlRecord record = query.record();
    ServicePlan plan;
    for (int i = 0; i < record.count(); ++i) {
        if (const ColumnDef* def = ServicePlanRecord::find(record.fieldName(i))) {
            plan.setValue(def->name, def->fromStorage(query.value(i)));
            plan.setStored(def->name, query.value(i));
        }
    }
    query.finish();
    return plan;
}

void update(const Connection& connection, qint64 autoid, const ServicePlan& plan)
{
    const Assignments a = assignments(plan);
    // An empty SET list would not be valid SQL.
    if (a.names.isEmpty())
        return;
    QStringList sets;
    for (const QString& name : a.names)
        sets.append(name + QStringLiteral(" = ?"));
    Query query(connection, statementWithNames(QStringLiteral("UPDATE frmH1700 SET %1 WHERE AUTOID = ?"), {sets.join(QStringLiteral(", "))}));
    for (const QVariant& v : a.values)
        query.bind(v);
    // Bound last because its mark stands behind those of the SET list.
    query.bind(autoid);
    query.exec();
}

void remove(const Connection& connection, qint64 autoid)
{
    Query::run(connection, QStringLiteral("DELETE FROM frmH1700 WHERE AUTOID = ?"), {autoid});
}

}  // namespace ServicePlanStore
