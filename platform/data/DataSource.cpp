/*
 * Passes what happens in one data set on to the links bound to it. Links register through attach()
 * and detach(), the source registers with its data set, and a link or source that is destroyed
 * takes itself out of the other's pointers. Each notify call walks the links first and then emits
 * a Qt signal, provided the source survived the walk. updateRecord() only walks, and an exception
 * from a link ends the walk and reaches the caller.
 */
#include "platform/data/DataSource.h"

#include <QScopeGuard>

#include <algorithm>

DataLink::~DataLink()
{
    if (m_source)
        m_source->detach(this);
}

void DataLink::setDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    if (m_source)
        m_source->detach(this);
    m_source = source;
    if (m_source)
        m_source->attach(this);
    // Told for a null source too, so the control hears that its old record is gone.
    recordChanged();
}

DataSet* DataLink::dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

DataSource::DataSource(QObject* parent)
    : QObject(parent)
{
}

DataSource::DataSource(DataSet* dataSet, QObject* parent)
    : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
    // A link may outlive its source; without this its destructor would call detach() on a
    // destroyed object.
    for (DataLink* link : std::as_const(m_links)) {
        if (link)
            link->m_source = nullptr;
    }
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addDataSource(this);
    Q_EMIT dataSetChanged();
    notifyRecordChanged();
}

bool DataSource::ensureEdit()
{
    if (!m_dataSet || !m_dataSet->isActive())
        return false;
    if (m_dataSet->isEditing())
        return true;
    if (!m_autoEdit)
        return false;
    m_dataSet->edit();
    // The answer is the state after edit(), not the mere fact that it was called.
    return m_dataSet->isEditing();
}

void DataSource::attach(DataLink* link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void DataSource::detach(DataLink* link)
{
    // The walk goes by index: removing entry 1 while it is being called would move entry 2 into
    // its place and skip it.
    if (m_notifying > 0)
        std::replace(m_links.begin(), m_links.end(), link, static_cast<DataLink*>(nullptr));
    else
        m_links.removeAll(link);
}

// Handlers may bind, unbind or destroy controls while a notification runs:
// the links there were at the start are called in order, except those that
// left meanwhile (blanked in place, dropped when the last walk ends).
template <typename Call>
void DataSource::forEachLink(Call call)
{
    QPointer<DataSource> self(this);
    // Links attached during this walk are appended beyond the count and not called by it.
    const qsizetype count = m_links.size();
    ++m_notifying;
    // Runs on an exception too, so a refused post still brings the counter down.
    const auto done = qScopeGuard([this, self] {
        if (self && --m_notifying == 0)
            m_links.removeAll(nullptr);
    });
    for (qsizetype i = 0; self && i < count && i < m_links.size(); ++i) {
        if (DataLink* link = m_links.at(i))
            call(link);
    }
}

void DataSource::notifyRecordChanged()
{
    QPointer<DataSource> self(this);
    forEachLink([](DataLink* link) { link->recordChanged(); });
    if (self)
        Q_EMIT recordChanged();
}

void DataSource::notifyRecordPosted(const QList<Field*>& changed)
{
    QPointer<DataSource> self(this);
    forEachLink([&changed](DataLink* link) { link->recordPosted(changed); });
    if (self)
        Q_EMIT recordChanged();
}

void DataSource::notifyFieldChanged(Field* field)
{
    QPointer<DataSource> self(this);
    forEachLink([field](DataLink* link) { link->fieldChanged(field); });
    if (self)
        Q_EMIT fieldChanged(field);
}

void DataSource::notifyStateChanged()
{
    QPointer<DataSource> self(this);
    forEachLink([](DataLink* link) { link->stateChanged(); });
    if (self)
        Q_EMIT stateChanged();
}

void DataSource::updateRecord()
{
    forEachLink([](DataLink* link) { link->updateRecord(); });
}
