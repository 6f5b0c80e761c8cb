/*
 * Carries a three-state answer between a check box and its field through a FieldLink. showField()
 * goes from field to box and writeField() goes back; a change of state ends in onStateChanged(),
 * which marks the link modified unless it is loading, and commits at once only when
 * nextCheckState() began the change.
 */
#include "platform/controls/DBCheckBox.h"

#include "platform/ui/ErrorGuard.h"

#include <QScopedValueRollback>

DBCheckBox::DBCheckBox(QWidget* parent)
    : DBCheckBox(QString(), parent)
{
}

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent)
    : FormCheckBox(caption, parent)
    , m_link([this] { showField(); }, [this] { writeField(); })
{
    setTristate(true);
    setCheckState(Qt::Unchecked);
    connect(this, &QCheckBox::stateChanged, this, &DBCheckBox::onStateChanged);
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    m_checkedValue = checked;
    m_uncheckedValue = unchecked;
    m_link.show();
}

void DBCheckBox::showField()
{
    Field* f = m_link.field();
    // No field at all shows unchecked; a field that is null shows grayed.
    if (!f || f->isNull())
        setCheckState(f ? Qt::PartiallyChecked : Qt::Unchecked);
    else if (m_checkedValue.isEmpty())
        setCheckState(f->asBool() ? Qt::Checked : Qt::Unchecked);
    else if (f->asText() == m_checkedValue)
        setCheckState(Qt::Checked);
    else
        setCheckState(f->asText() == m_uncheckedValue ? Qt::Unchecked : Qt::PartiallyChecked);
}

void DBCheckBox::nextCheckState()
{
    // Asked before the state moves, so a refused edit leaves nothing to undo.
    if (m_link.isBound() && !m_link.ensureEditGuarded(this))
        return;  // the record cannot change: the box stays as it is
    QScopedValueRollback<bool> user(m_userChange, true);
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void DBCheckBox::writeField()
{
    Field* f = m_link.field();
    if (!f)
        return;
    if (checkState() == Qt::PartiallyChecked)
        f->clear();
    else if (!m_checkedValue.isEmpty())
        f->setText(checkState() == Qt::Checked ? m_checkedValue : m_uncheckedValue);
    else
        f->setBool(checkState() == Qt::Checked);
}

void DBCheckBox::onStateChanged()
{
    if (!m_link.isLoading()) {
        m_link.setModified(true);
        if (m_userChange && m_link.isBound()) {
            // Should the commit change the state again, that nested change must not start a second
            // commit.
            QScopedValueRollback<bool> notUser(m_userChange, false);
            guarded([this] { m_link.commit(); }, this);
        }
    }
    Q_EMIT checkChanged();
}
