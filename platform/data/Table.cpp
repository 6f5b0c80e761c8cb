/*
 * Turns the reading and writing of a data set into SQL on one table, finding rows by rowid and
 * binding the values. describeColumns() has to run first: it fills the list of column names that
 * the other methods index by position and check names against. conditions() merges the filters and
 * the master link into one list of tests, from which fetchRows() builds its WHERE clause.
 * fetchRows() also notes the master value it used, and followMaster() compares against that note
 * to skip needless reloads.
 */
#include "platform/data/Table.h"

#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

Table::Table(const Connection& connection, const QString& tableName, QObject* parent)
    : DataSet(parent)
    , m_connection(connection)
    , m_tableName(tableName)
{
}

Table::~Table() = default;

// The returned reference lasts only until the cache is emptied, which a later call with a new text
// or describeColumns() can do, so use it at once and don't keep it.
Query& Table::prepared(const QString& sql)
{
    // Updates differ by their columns; a few kinds come again and again.
    constexpr size_t kKept = 32;
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        // With 32 texts held, the 33rd new one empties the whole cache before it is added.
        if (m_statements.size() >= kKept)
            m_statements.clear();
        it = m_statements.emplace(sql, std::make_unique<Query>(m_connection, sql)).first;
    }
    return *it->second;
}

void Table::setFilter(const QString& column, const QVariant& value)
{
    // A second filter on a column replaces the first even when the case differs, so "Name" and
    // "NAME" never end up as two tests that must both hold.
    for (auto& filter : m_filters) {
        if (filter.first.compare(column, Qt::CaseInsensitive) == 0) {
            filter.second = value;
            return;
        }
    }
    m_filters.append({column, value});
}

void Table::clearFilter() { m_filters.clear(); }

void Table::setMasterSource(DataSource* master, const QString& masterField, const QString& detailField)
{
    m_masterField = masterField;
    m_detailField = detailField;
    // The value noted for the old link says nothing about the new one. Clearing the flag makes the
    // next followMaster() on an open table reload even if both values happen to be equal.
    m_masterApplied = false;
    m_masterLink.setDataSource(master);
}

void Table::MasterLink::recordChanged() { m_table->followMaster(); }

void Table::followMaster()
{
    if (!isActive() || m_detailField.isEmpty())
        return;
    const QList<Condition> now = conditions();
    // conditions() puts the master test last whenever a detail field is set, and the check above
    // has made sure of that.
    const Condition& master = now.last();
    const QVariant value = master.matchesNothing ? QVariant() : master.value;
    // A null variant can compare equal to a zero or empty one of its type, so being null is
    // compared separately.
    if (m_masterApplied && value == m_appliedMasterValue && value.isNull() == m_appliedMasterValue.isNull())
        return;
    checkBrowseMode();
    reloadRows(false);
}

QString Table::quotedTable() const { return quoteIdentifier(m_tableName); }

// Gives back the table's own spelling of a name given in any case. The list it searches is filled
// by describeColumns(); before that, every name is refused.
QString Table::checkedColumn(const QString& column) const
{
    for (const QString& name : m_columnNames) {
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return name;
    }
    throw DbError(QStringLiteral("Field '%1' not found in table %2.").arg(column, m_tableName));
}

QList<DataSet::ColumnInfo> Table::describeColumns()
{
    QList<ColumnInfo> columns;
    m_columnNames.clear();
    // Statements prepared for an earlier column layout must not be run against the new one.
    m_statements.clear();
    Query info(m_connection, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"));
    info.bind(m_tableName);
    info.exec();
    const bool catalogued = m_tableName.compare(QLatin1String("mnloc30"), Qt::CaseInsensitive) == 0;
    while (info.next()) {
        ColumnInfo c;
        c.name = info.value(0).toString();
        // A column that mnloc30 has but the catalogue lacks falls back to its declared type.
        const Column* known = catalogued ? ColumnCatalog::mnloc30().find(c.name) : nullptr;
        if (known) {
            c.type = known->type;
            c.width = known->width;
        } else {
            // pk is the column's position in the primary key, counted from 1 and 0 outside it, so
            // in a key of several columns only the first one passes true here.
            c.type = Field::typeFromDeclared(info.value(1).toString(), info.value(2).toInt() == 1, &c.width);
        }
        columns.append(c);
        m_columnNames.append(c.name);
    }
    info.finish();
    if (columns.isEmpty())
        throw DbError(QStringLiteral("Table '%1' not found.").arg(m_tableName));
    // rowid comes first in the result, so column i of the table is result column i + 1, here and
    // in fetchRows().
    m_readRowSql = statementWithNames(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?"), {columnList(), quotedTable()});
    return columns;
}

QString Table::columnList() const
{
    QStringList quoted;
    for (const QString& name : m_columnNames)
        quoted.append(quoteIdentifier(name));
    return quoted.join(QStringLiteral(", "));
}

QList<Table::Condition> Table::conditions() const
{
    QList<Condition> list;
    for (const auto& filter : m_filters)
        list.append({checkedColumn(filter.first), filter.second, false});
    if (!m_detailField.isEmpty()) {
        // Starts out as matching nothing. Only an open, non-empty master that has the field with a
        // non-null value lifts this, so a missing master field leaves the table empty too.
        Condition master {checkedColumn(m_detailField), {}, true};
        DataSet* masterSet = m_masterLink.dataSet();
        if (masterSet && masterSet->isActive() && !masterSet->isEmpty()) {
            if (Field* f = masterSet->findField(m_masterField)) {
                // The value is taken in its stored form because it is compared with what the
                // detail column holds in the database.
                master.value = f->toStorage(f->value());
                master.matchesNothing = master.value.isNull();
            }
        }
        list.append(master);
    }
    return list;
}

std::vector<DataSet::Row> Table::fetchRows()
{
    const QList<Condition> where = conditions();
    QStringList tests;
    QVariantList values;
    bool none = false;
    for (const Condition& c : where) {
        if (c.matchesNothing)
            none = true;
        tests.append(quoteIdentifier(c.column) + QStringLiteral(" = ?"));
        values.append(c.value);
    }
    // Noted before the early return, so that an empty result counts as applied too: a master
    // moving from one null value to another causes no second reload.
    if (!m_detailField.isEmpty()) {
        m_masterApplied = true;
        m_appliedMasterValue = where.last().matchesNothing ? QVariant() : where.last().value;
    }
    std::vector<Row> rows;
    // A null master value can skip the query, since "column = NULL" is true for no row in SQL.
    if (none)
        return rows;
    QString sql = statementWithNames(QStringLiteral("SELECT rowid, %1 FROM %2"), {columnList(), quotedTable()});
    if (!tests.isEmpty())
        sql += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" AND "));
    // The rowid settles ties, so rows with equal index values come in the same order at every
    // reload.
    sql += m_indexField.isEmpty() ? QStringLiteral(" ORDER BY rowid")
                                  : statementWithNames(QStringLiteral(" ORDER BY %1, rowid"), {quoteIdentifier(checkedColumn(m_indexField))});
    Query select(m_connection, sql);
    for (const QVariant& v : values)
        select.bind(v);
    select.exec();
    const int columns = int(m_columnNames.size());
    while (select.next()) {
        Row row;
        row.rowId = select.value(0);
        QVector<QVariant> stored(columns);
        for (int i = 0; i < columns; ++i)
            stored[i] = select.value(i + 1);
        row.values = typedValues(stored);
        rows.push_back(row);
    }
    // Nothing stays open that would lock out writers on other connections.
    select.finish();
    return rows;
}

QVariant Table::insertRow(const QVector<QVariant>& values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).isNull())
            continue;  // the column's default applies
        names.append(quoteIdentifier(m_columnNames.at(i)));
        marks.append(QStringLiteral("?"));
        bound.append(values.at(i));
    }
    // An empty column list is no valid SQL, hence the separate form for a row of nulls. For
    // columns a, b, c with the values null, 5, null, the statement names just b and has one mark.
    const QString sql = names.isEmpty()
        ? statementWithNames(QStringLiteral("INSERT INTO %1 DEFAULT VALUES"), {quotedTable()})
        : statementWithNames(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)"),
                             {quotedTable(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))});
    Query insert(m_connection, sql);
    for (const QVariant& v : bound)
        insert.bind(v);
    insert.exec();
    // For a rowid table this is the new row's rowid, the key that readRow(), updateRow() and
    // deleteRow() take.
    return insert.lastInsertId();
}

// Writes only the columns whose positions are in changed, which must hold at least one, as an
// empty SET list is no valid SQL.
void Table::updateRow(const QVariant& rowId, const QList<int>& changed, const QVector<QVariant>& values)
{
    QStringList sets;
    QVariantList bound;
    for (int i : changed) {
        sets.append(quoteIdentifier(m_columnNames.at(i)) + QStringLiteral(" = ?"));
        bound.append(values.at(i));
    }
    // The marks are filled in order, so the rowid goes last: changed = {2, 0} binds column 2,
    // column 0, then the rowid.
    bound.append(rowId);
    Query& update = prepared(statementWithNames(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?"), {quotedTable(), sets.join(QStringLiteral(", "))}));
    for (const QVariant& v : bound)
        update.bind(v);
    update.exec();
    // SQLite counts a matched row even when its values stay the same, so 0 means that no row has
    // this rowid. The count is read before finish() ends the statement.
    const int rows = update.numRowsAffected();
    update.finish();
    if (rows == 0)
        throw DbError(QStringLiteral("The record could not be saved: it no longer exists in table %1.").arg(m_tableName));
}

void Table::deleteRow(const QVariant& rowId)
{
    Query::run(m_connection, statementWithNames(QStringLiteral("DELETE FROM %1 WHERE rowid = ?"), {quotedTable()}), {rowId});
}

DataSet::Row Table::readRow(const QVariant& rowId)
{
    Row row;
    Query& select = prepared(m_readRowSql);
    select.bind(rowId);
    select.exec();
    // If the row is gone, the result keeps a null rowId and no values; nothing is thrown.
    if (select.next()) {
        row.rowId = select.value(0);
        const int columns = int(m_columnNames.size());
        QVector<QVariant> stored(columns);
        for (int i = 0; i < columns; ++i)
            stored[i] = select.value(i + 1);
        row.values = typedValues(stored);
    }
    // The statement stays in the cache, so it has to be ended here or it could go on holding its
    // read lock.
    select.finish();
    return row;
}
