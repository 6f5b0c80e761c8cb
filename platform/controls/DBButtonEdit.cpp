/*
 * Puts an action at the right end of a DBEdit and turns its trigger, or a call of clickButton(),
 * into buttonClicked(), which a disabled edit does not send.
 */
#include "platform/controls/DBButtonEdit.h"

#include "platform/controls/SharedIcon.h"

#include <QAction>
#include <QStyle>

DBButtonEdit::DBButtonEdit(QWidget* parent)
    : DBEdit(parent)
    , m_button(new QAction(this))
{
    m_button->setIcon(sharedStandardIcon(style(), QStyle::SP_FileDialogContentsView));
    m_button->setObjectName(QStringLiteral("button"));
    addAction(m_button, QLineEdit::TrailingPosition);
    connect(m_button, &QAction::triggered, this, &DBButtonEdit::clickButton);
}

void DBButtonEdit::clickButton()
{
    if (!isEnabled())
        return;
    Q_EMIT buttonClicked();
}
