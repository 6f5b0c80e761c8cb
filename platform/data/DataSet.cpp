/*
 * Keeps the fetched rows in m_rows and works on a separate copy of the current one, m_buffer.
 * Field writes change only that copy; post() sends it to storage through the virtual row functions
 * and then puts the stored row into m_rows, while cancel() copies the old row back. Moving,
 * refreshing, inserting and locating first go through checkBrowseMode(), which settles a pending
 * edit one way or the other. Data sources and signal handlers may call back into the data set, so
 * post() has rows, position and buffer in order before it notifies them.
 */
#include "platform/data/DataSet.h"

#include "platform/data/DataSource.h"

#include <QPointer>

namespace {
// Rules that post from the handlers of a post nest a few levels deep; far more
// means two rules keep calling each other.
constexpr int kMaxPostDepth = 64;

// Counts the posts in progress for as long as it lives. The destructor takes the count down on an
// exception as well, so a failed post does not use up depth for later ones.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d)
        : depth(d)
    {
        ++depth;
    }
    ~DepthGuard() { --depth; }
};
}  // namespace

DataSet::DataSet(QObject* parent)
    : QObject(parent)
{
}

DataSet::~DataSet()
{
    // A copy is walked, so a source may take itself off m_sources during the call.
    const QList<DataSource*> sources = m_sources;
    for (DataSource* source : sources)
        source->setDataSet(nullptr);
}

void DataSet::checkActive() const
{
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset."));
}

void DataSet::open()
{
    if (isActive())
        return;
    // Asked before the old fields are dropped, so a failure here changes nothing. The fields must
    // then exist before fetchRows(), which types the values through them.
    const QList<ColumnInfo> columns = describeColumns();
    m_fields.clear();
    m_fieldByUpperName.clear();
    ++m_fieldsGeneration;
    for (int i = 0; i < columns.size(); ++i) {
        m_fields.push_back(std::make_unique<Field>(this, i, columns.at(i).name, columns.at(i).type, columns.at(i).width));
        m_fieldByUpperName.insert(columns.at(i).name.toUpper(), i);
    }
    try {
        m_rows = fetchRows();
    } catch (...) {
        m_fields.clear();
        m_fieldByUpperName.clear();
        // Counted up a second time, so that a link which cached fields of the failed opening sees
        // that they are gone. The state is still Inactive.
        ++m_fieldsGeneration;
        throw;
    }
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    loadBuffer();
    setState(State::Browse);
    notifyRecord();
    Q_EMIT afterOpen();
    Q_EMIT afterScroll();
}

void DataSet::close()
{
    if (!isActive())
        return;
    m_rows.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_modified = false;
    // The buffer keeps its length and the fields stay alive until the notifications are out:
    // handlers that read a field now get a null value. Only afterwards are both cleared.
    m_buffer.fill(QVariant());
    setState(State::Inactive);
    notifyRecord();
    m_buffer.clear();
    m_fields.clear();
    m_fieldByUpperName.clear();
    ++m_fieldsGeneration;
    Q_EMIT afterClose();
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    reloadRows(true);
}

void DataSet::reloadRows(bool keepPosition)
{
    if (!isActive())
        return;
    // The id is copied before the fetch replaces the rows. If fetchRows() throws, the old rows and
    // position are still in place.
    const QVariant rowId = keepPosition && m_current >= 0 ? m_rows.at(size_t(m_current)).rowId : QVariant();
    const int oldIndex = keepPosition ? m_current : 0;
    m_rows = fetchRows();
    m_current = -1;
    if (rowId.isValid()) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).rowId == rowId) {
                m_current = int(i);
                break;
            }
        }
    }
    if (m_current < 0 && !m_rows.empty())
        m_current = qBound(0, oldIndex, int(m_rows.size()) - 1);
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    loadBuffer();
    // loadBuffer() has already overwritten any pending values, so an edit cannot go on.
    if (isEditing())
        setState(State::Browse);
    notifyRecord();
    Q_EMIT afterScroll();
}

void DataSet::loadBuffer()
{
    m_modified = false;
    // Without a current row the buffer still gets one null value per field, so that reading by
    // field index stays within range.
    if (m_current >= 0 && m_current < int(m_rows.size()))
        m_buffer = m_rows.at(size_t(m_current)).values;
    else
        m_buffer = QVector<QVariant>(int(m_fields.size()));
}

void DataSet::first() { moveTo(0); }

void DataSet::last() { moveTo(recordCount() - 1); }

void DataSet::next()
{
    checkActive();
    checkBrowseMode();
    // Trying to go past the last row is what sets eof; the position stays. With three rows, next()
    // at index 2 leaves index 2 and sets eof, so a loop until eof() still handles the last row.
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    moveTo(m_current + 1);
}

void DataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
}

void DataSet::moveTo(int row)
{
    checkActive();
    // Done before the row is clamped, because posting an insert makes the record count grow.
    checkBrowseMode();
    if (m_rows.empty()) {
        m_bof = m_eof = true;
        return;
    }
    row = qBound(0, row, recordCount() - 1);
    m_bof = row == 0;
    m_eof = false;
    // Already there: the flags above are refreshed, but nothing is reloaded or announced.
    if (row == m_current)
        return;
    m_current = row;
    loadBuffer();
    notifyRecord();
    Q_EMIT afterScroll();
}

void DataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (m_readOnly)
        throw DbError(QStringLiteral("Cannot modify a read-only dataset."));
    if (m_rows.empty()) {
        if (!m_editInsertsWhenEmpty)
            throw DbError(QStringLiteral("There is no record to edit."));
        insert();
        return;
    }
    m_modified = false;
    setState(State::Edit);
}

void DataSet::insert()
{
    checkActive();
    // Tested before checkBrowseMode(), so a refused insert does not post or drop anything.
    if (m_readOnly)
        throw DbError(QStringLiteral("Cannot modify a read-only dataset."));
    checkBrowseMode();
    // m_current stays where it was: post() puts the new row at that place, and cancel() reloads
    // that record.
    m_buffer = QVector<QVariant>(int(m_fields.size()));
    m_modified = false;
    setState(State::Insert);
    notifyRecord();
    Q_EMIT afterInsert();
}

void DataSet::writeBuffer(Field* field, const QVariant& typed)
{
    if (!isEditing())
        throw DbError(QStringLiteral("Dataset not in edit or insert mode (field '%1').").arg(field->name()));
    m_buffer[field->index()] = typed;
    m_modified = true;
    notifyField(field);
}

void DataSet::updateRecordFromControls()
{
    // Writing a control's text can run code that adds or removes sources, so a copy is walked and
    // each one is looked up again before its turn.
    const QList<DataSource*> sources = m_sources;
    for (DataSource* source : sources) {
        if (m_sources.contains(source))
            source->updateRecord();
    }
}

void DataSet::post()
{
    if (!isEditing())
        return;
    // Nested posts 1 to 64 pass, the next one throws. The test comes before the guard, so the
    // refused call is not counted.
    if (m_postDepth >= kMaxPostDepth)
        throw DbError(QStringLiteral("The record could not be saved: its rules keep saving it again."));
    DepthGuard depth(m_postDepth);
    updateRecordFromControls();
    if (!isEditing())
        return;  // a control's write ended the edit itself

    // Rows, buffer and state stay as they are until the write has returned; a statement that
    // throws therefore leaves the record in editing.
    QVariant rowId;
    if (m_state == State::Insert) {
        rowId = insertRow(storageValues(m_buffer));
    } else {
        const Row& row = m_rows.at(size_t(m_current));
        QList<int> changed;
        for (int i = 0; i < m_buffer.size(); ++i) {
            // A null can compare equal to an empty value, so nullness is compared as well;
            // otherwise clearing a field to null could go unsaved.
            if (m_buffer.at(i) != row.values.at(i) || m_buffer.at(i).isNull() != row.values.at(i).isNull())
                changed.append(i);
        }
        rowId = row.rowId;
        // An unchanged record needs no statement; rules post it over and over.
        if (!changed.isEmpty())
            updateRow(rowId, changed, storageValues(m_buffer));
    }

    const bool inserted = m_state == State::Insert;
    const QVector<QVariant> shown = m_buffer;
    Row stored = readRow(rowId);
    // No row came back, as with the default readRow(): the values just posted are taken as the
    // stored ones.
    if (stored.values.isEmpty()) {
        stored.rowId = rowId;
        stored.values = m_buffer;
    }
    if (inserted) {
        // The new row goes in front of the record that was current: inserted at index 2, it takes
        // 2 and the old record moves to 3. In an empty data set -1 becomes 0.
        const int at = m_current < 0 ? 0 : m_current;
        m_rows.insert(m_rows.begin() + at, stored);
        m_current = at;
    } else {
        m_rows[size_t(m_current)] = stored;
    }
    m_bof = m_current == 0;
    m_eof = false;
    loadBuffer();
    // Set only after rows and buffer hold the stored record, since setState() notifies at once and
    // its handlers may read them. This is why the insert state was remembered above.
    setState(State::Browse);
    // The controls show the record as it was posted; only what reading it back changed is shown again.
    QList<Field*> changed;
    for (int i = 0; i < m_buffer.size() && i < shown.size(); ++i) {
        if (m_buffer.at(i) != shown.at(i) || m_buffer.at(i).isNull() != shown.at(i).isNull())
            changed.append(m_fields.at(size_t(i)).get());
    }
    notifyPosted(changed);
    Q_EMIT afterPost();
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    loadBuffer();
    setState(State::Browse);
    notifyRecord();
}

void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    // Text still pending in a control counts as a change only once it is written, so this must
    // come before m_modified is looked at. If that write ended the edit, cancel() below does
    // nothing.
    updateRecordFromControls();
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::deleteCurrent()
{
    checkActive();
    // An inserted record is not stored yet, so giving it up is all there is to delete.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_readOnly)
        throw DbError(QStringLiteral("Cannot modify a read-only dataset."));
    if (m_rows.empty())
        throw DbError(QStringLiteral("There is no record to delete."));
    // Storage goes first: if it throws, the row stays in memory too.
    deleteRow(m_rows.at(size_t(m_current)).rowId);
    m_rows.erase(m_rows.begin() + m_current);
    // The following row moves up into the index. After deleting the last of five rows the index
    // goes from 4 to 3, and after the only row to -1.
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    m_bof = m_current <= 0;
    m_eof = m_rows.empty();
    loadBuffer();
    setState(State::Browse);
    notifyRecord();
    Q_EMIT afterDelete();
    Q_EMIT afterScroll();
}

bool DataSet::locate(const QString& fieldName, const QVariant& value)
{
    checkActive();
    // Looked up first, so an unknown name throws before a pending edit is posted or dropped.
    Field* f = field(fieldName);
    checkBrowseMode();
    QVariant wanted;
    try {
        // Brought to the field's own type, the one the rows hold, so that the comparison is
        // between like values. A null finds only a null.
        wanted = f->convert(value);
    } catch (const FieldConversionError&) {
        return false;  // a value of another type matches no row
    }
    for (int i = 0; i < recordCount(); ++i) {
        const QVariant& v = m_rows.at(size_t(i)).values.at(f->index());
        if (v.isNull() == wanted.isNull() && v == wanted) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

Field* DataSet::findField(const QString& name) const
{
    const auto it = m_fieldByUpperName.constFind(name.toUpper());
    return it == m_fieldByUpperName.constEnd() ? nullptr : m_fields.at(size_t(*it)).get();
}

Field* DataSet::field(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw DbError(QStringLiteral("Field '%1' not found.").arg(name));
    return f;
}

QList<Field*> DataSet::fields() const
{
    QList<Field*> list;
    for (const auto& f : m_fields)
        list.append(f.get());
    return list;
}

QVariant DataSet::rowValue(int row, int fieldIndex) const
{
    // The row being edited reads from the buffer, so a grid shows values not yet posted. Standing
    // before the range check, this also serves row -1 while inserting into an empty data set.
    if (row == m_current && isEditing())
        return m_buffer.value(fieldIndex);
    if (row < 0 || row >= recordCount())
        return {};
    return m_rows.at(size_t(row)).values.value(fieldIndex);
}

QString DataSet::rowText(int row, int fieldIndex) const
{
    // rowValue() tolerates a bad field index, but m_fields.at() would throw.
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return m_fields.at(size_t(fieldIndex))->textOf(rowValue(row, fieldIndex));
}

void DataSet::addDataSource(DataSource* source)
{
    // A source is listed once, so it is told of each change once. The list does not own it.
    if (!m_sources.contains(source))
        m_sources.append(source);
}

void DataSet::removeDataSource(DataSource* source) { m_sources.removeAll(source); }

void DataSet::setState(State state)
{
    if (state == m_state)
        return;
    // Stored before anyone is told, so handlers that ask for the state see the new one.
    m_state = state;
    notifyState();
}

void DataSet::notifyRecord()
{
    // A handler may delete this data set or detach a source. self is tested before m_sources,
    // which is gone once the object is, and again before the signal. The other notify functions
    // follow the same pattern.
    QPointer<DataSet> self(this);
    const QList<DataSource*> sources = m_sources;
    for (DataSource* source : sources) {
        if (self && m_sources.contains(source))
            source->notifyRecordChanged();
    }
    if (self)
        Q_EMIT recordChanged();
}

void DataSet::notifyPosted(const QList<Field*>& changed)
{
    QPointer<DataSet> self(this);
    const QList<DataSource*> sources = m_sources;
    for (DataSource* source : sources) {
        if (self && m_sources.contains(source))
            source->notifyRecordPosted(changed);
    }
    if (self)
        Q_EMIT recordChanged();
}

void DataSet::notifyField(Field* field)
{
    QPointer<DataSet> self(this);
    const QList<DataSource*> sources = m_sources;
    for (DataSource* source : sources) {
        if (self && m_sources.contains(source))
            source->notifyFieldChanged(field);
    }
    if (self)
        Q_EMIT fieldChanged(field);
}

void DataSet::notifyState()
{
    QPointer<DataSet> self(this);
    const QList<DataSource*> sources = m_sources;
    for (DataSource* source : sources) {
        if (self && m_sources.contains(source))
            source->notifyStateChanged();
    }
    if (self)
        Q_EMIT stateChanged(m_state);
}

// These defaults make a subclass that overrides none of them read-only, whatever setReadOnly() was
// given.
QVariant DataSet::insertRow(const QVector<QVariant>&)
{
    throw DbError(QStringLiteral("Cannot modify a read-only dataset."));
}

void DataSet::updateRow(const QVariant&, const QList<int>&, const QVector<QVariant>&)
{
    throw DbError(QStringLiteral("Cannot modify a read-only dataset."));
}

void DataSet::deleteRow(const QVariant&) { throw DbError(QStringLiteral("Cannot modify a read-only dataset.")); }

DataSet::Row DataSet::readRow(const QVariant&) { return {}; }

QVector<QVariant> DataSet::storageValues(const QVector<QVariant>& typed) const
{
    QVector<QVariant> stored(typed.size());
    for (int i = 0; i < typed.size(); ++i)
        stored[i] = m_fields.at(size_t(i))->toStorage(typed.at(i));
    return stored;
}

QVector<QVariant> DataSet::typedValues(const QVector<QVariant>& stored) const
{
    // The result always has one value per field: three stored values for five fields leave the
    // last two null, and surplus values are ignored.
    QVector<QVariant> typed(int(m_fields.size()));
    for (int i = 0; i < typed.size() && i < stored.size(); ++i)
        typed[i] = m_fields.at(size_t(i))->fromStorage(stored.at(i));
    return typed;
}
