/*
 * Offers a single button that posts the data set's pending changes, enabled only while the set is
 * editing.
 */
#include "platform/controls/DBNavigator.h"

#include "platform/ui/ErrorGuard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

DBNavigator::DBNavigator(QWidget* parent)
    : QWidget(parent)
    , m_post(new QToolButton(this))
{
    m_post->setObjectName(QStringLiteral("Post"));
    m_post->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_post->setToolTip(QStringLiteral("Post"));
    // The button takes no focus, so clicking it leaves the focus in the edit being typed in.
    m_post->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_post);
    connect(m_post, &QToolButton::clicked, this, [this] { guarded([this] { post(); }, this); });
    updateButton();
}

void DBNavigator::updateButton()
{
    const DataSet* set = dataSet();
    m_post->setEnabled(set && set->isEditing());
}

void DBNavigator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateButton();
}

void DBNavigator::post()
{
    DataSet* set = dataSet();
    // Checked again because post() can be called without the button.
    if (!set || !set->isEditing() || !isEnabled())
        return;
    set->post();
    // Not reached when post() throws, so posted() is emitted only after a post that returned.
    Q_EMIT posted();
}
