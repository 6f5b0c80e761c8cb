/*
 * Runs a SELECT and gives the base class its columns and rows. On opening, describeColumns() runs
 * the statement, keeps the rows in m_prefetched and sets m_havePrefetched; the next fetchRows()
 * hands them over and clears both. A fetchRows() without a describeColumns() before it runs the
 * statement again, with the SQL and parameters set by then.
 */
#include "platform/data/QueryDataSet.h"

#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QHash>
#include <QSqlField>
#include <QSqlRecord>

// The connection is kept by reference and must outlive the data set.
QueryDataSet::QueryDataSet(const Connection& connection, const QString& sql, QObject* parent)
    : DataSet(parent)
    , m_connection(connection)
    , m_sql(sql)
{
    setReadOnly(true);
}

QList<DataSet::ColumnInfo> QueryDataSet::describeColumns()
{
    // The statement runs once here: its record names the columns, and its
    // rows are kept for fetchRows() so opening does not run it twice.
    Query select(m_connection, m_sql);
    for (const QVariant& v : std::as_const(m_parameters))
        select.bind(v);
    select.exec();
    const QSqlRecord record = select.record();
    // Rows of an earlier opening that were never fetched must not precede the new ones.
    m_prefetched.clear();
    while (select.next()) {
        QVector<QVariant> values(record.count());
        for (int i = 0; i < record.count(); ++i)
            values[i] = select.value(i);
        m_prefetched.push_back(values);
    }
    select.finish();
    m_havePrefetched = true;

    struct Declared {
        Field::Type type;
        int width;
    };
    QHash<QString, Declared> declared;
    // Last table first, because insert() replaces an entry of the same name: with tables A and B
    // that both have ID, B's type goes in first and A's then takes its place.
    for (auto table = m_typeTables.crbegin(); table != m_typeTables.crend(); ++table) {
        const bool catalogued = table->compare(QLatin1String("mnloc30"), Qt::CaseInsensitive) == 0;
        Query info(m_connection, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
        info.bind(*table);
        info.exec();
        while (info.next()) {
            const QString name = info.value(0).toString();
            Declared d {Field::Type::Memo, 0};
            const Column* known = catalogued ? ColumnCatalog::mnloc30().find(name) : nullptr;
            if (known)
                d = {known->type, known->width};
            else
                d.type = Field::typeFromDeclared(info.value(1).toString(), info.value(2).toInt() == 1, &d.width);
            // pk is 0 outside the primary key and otherwise the column's place in it, so the first
            // column of a composite key passes this test too, the second does not.
            declared.insert(name.toUpper(), d);
        }
        info.finish();
    }

    QList<ColumnInfo> columns;
    for (int i = 0; i < record.count(); ++i) {
        ColumnInfo c;
        c.name = record.fieldName(i);
        // Looked up by the name in the result: a column renamed with AS is found only if a type
        // table has a column of the new name.
        const auto it = declared.constFind(c.name.toUpper());
        if (it != declared.constEnd()) {
            c.type = it->type;
            c.width = it->width;
        } else {
            switch (record.field(i).metaType().id()) {
            case QMetaType::Int:
            case QMetaType::LongLong: c.type = Field::Type::Integer; break;
            case QMetaType::Double: c.type = Field::Type::Float; break;
            case QMetaType::Bool: c.type = Field::Type::Logical; break;
            default: c.type = Field::Type::Memo; break;
            }
        }
        columns.append(c);
    }
    return columns;
}

std::vector<DataSet::Row> QueryDataSet::fetchRows()
{
    if (!m_havePrefetched) {
        // A refresh: run the statement again.
        Query select(m_connection, m_sql);
        for (const QVariant& v : std::as_const(m_parameters))
            select.bind(v);
        select.exec();
        const int count = select.record().count();
        while (select.next()) {
            QVector<QVariant> values(count);
            for (int i = 0; i < count; ++i)
                values[i] = select.value(i);
            m_prefetched.push_back(values);
        }
        select.finish();
    }
    m_havePrefetched = false;
    std::vector<Row> rows;
    rows.reserve(m_prefetched.size());
    int n = 0;
    for (const auto& stored : m_prefetched) {
        Row row;
        // The row's place in this result, from 0, not a database key: after a refresh the same id
        // may stand for another row.
        row.rowId = n++;
        row.values = typedValues(stored);
        rows.push_back(row);
    }
    // A refresh appends to this list, so it must be left empty.
    m_prefetched.clear();
    return rows;
}
