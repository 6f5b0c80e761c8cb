#include "platform/data/DataSource.h"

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
    for (DataLink* link : std::as_const(m_links))
        link->m_source = nullptr;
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
    return m_dataSet->isEditing();
}

void DataSource::attach(DataLink* link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void DataSource::detach(DataLink* link) { m_links.removeAll(link); }

// Handlers may bind, unbind or destroy controls while a notification runs:
// walk a snapshot and skip links that left meanwhile.
template <typename Call>
void DataSource::forEachLink(Call call)
{
    const QList<DataLink*> snapshot = m_links;
    for (DataLink* link : snapshot) {
        if (m_links.contains(link))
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
