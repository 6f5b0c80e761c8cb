/*
 * Keeps a control and its field in step through two callbacks, one showing the value and one
 * writing it. Record and field changes clear the pending mark and run the show callback, while
 * updateRecord() and leaving the control go through commit(). Both directions find the field
 * through field(), which caches its lookup.
 */
#include "platform/controls/FieldLink.h"

#include "platform/ui/ErrorGuard.h"

#include <QScopedValueRollback>

FieldLink::FieldLink(std::function<void()> show, std::function<void()> write)
    : m_show(std::move(show))
    , m_write(std::move(write))
{
}

void FieldLink::setDataField(const QString& name)
{
    m_fieldName = name;
    m_fieldGeneration = -1;
    DataSet* set = dataSet();
    if (set && set->isActive() && !name.isEmpty())
        set->field(name);  // an unknown name is a mistake in the window: fail loudly
    recordChanged();
}

void FieldLink::bind(DataSource* source, const QString& fieldName)
{
    // The name goes in first, so a notification raised while the source is attached already finds
    // the new field.
    m_fieldName = fieldName;
    m_fieldGeneration = -1;
    setDataSource(source);
    setDataField(fieldName);
}

Field* FieldLink::field() const
{
    const DataSet* set = dataSet();
    if (!set || !set->isActive() || m_fieldName.isEmpty())
        return nullptr;
    // The cached pointer holds only for the same set and the same fieldsGeneration();
    // setDataField() puts the generation back to -1 so that a new name is looked up. A null result
    // is cached too.
    if (set != m_fieldSet || set->fieldsGeneration() != m_fieldGeneration) {
        m_field = set->findField(m_fieldName);
        m_fieldSet = set;
        m_fieldGeneration = set->fieldsGeneration();
    }
    return m_field;
}

bool FieldLink::ensureEdit()
{
    Field* f = field();
    if (!f || f->isReadOnly() || !dataSource())
        return false;
    return dataSource()->ensureEdit();
}

bool FieldLink::ensureEditGuarded(QWidget* parent)
{
    bool editing = false;
    guarded([&] { editing = ensureEdit(); }, parent);
    return editing;
}

void FieldLink::commit()
{
    if (!m_modified)
        return;
    if (!ensureEdit())
        return;
    m_write();
    // Cleared only after the write: when m_write() throws, the control stays modified and a later
    // commit tries again.
    m_modified = false;
}

void FieldLink::show()
{
    QScopedValueRollback<bool> loading(m_loading, true);
    m_show();
}

void FieldLink::recordChanged()
{
    m_modified = false;
    show();
}

void FieldLink::recordPosted(const QList<Field*>& changed)
{
    if (m_modified || changed.contains(field()))
        recordChanged();
}

void FieldLink::fieldChanged(Field* changed)
{
    if (changed != field())
        return;
    m_modified = false;
    show();
}

void FieldLink::updateRecord()
{
    if (m_modified && dataSet() && dataSet()->isEditing())
        commit();
}

QString FieldLink::commitOnLeaving(Qt::FocusReason reason)
{
    // Switching windows or opening a popup does not leave the control.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !m_modified)
        return {};
    try {
        commit();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
    return {};
}
