#include "platform/controls/DBDateEdit.h"

#include "platform/controls/SharedIcon.h"
#include "platform/data/Field.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

DBDateEdit::DBDateEdit(QWidget* parent)
    : DBEdit(parent)
    , m_button(new QAction(this))
{
    setTypingLimit(10);
    // The order it reads, month first, shown while it is empty.
    setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    m_button->setIcon(sharedStandardIcon(style(), QStyle::SP_ArrowDown));
    m_button->setObjectName(QStringLiteral("button"));
    addAction(m_button, QLineEdit::TrailingPosition);
    connect(m_button, &QAction::triggered, this, &DBDateEdit::clickButton);
}

QDate DBDateEdit::date() const { return Field::parseDate(text()); }

void DBDateEdit::setDate(const QDate& date) { setText(Field::formatDate(date)); }

void DBDateEdit::clickButton()
{
    if (!isEnabled() || isReadOnly())
        return;
    Q_EMIT buttonClicked();
    if (!m_popup)
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DBDateEdit::pick);
        connect(m_calendar, &QCalendarWidget::activated, this, &DBDateEdit::pick);
    }
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}

void DBDateEdit::pick(const QDate& picked)
{
    m_calendar->hide();
    if (link().isBound() && !link().ensureEditGuarded(this))
        return;
    setDate(picked);
    Q_EMIT textEdited(text());
    setFocus(Qt::OtherFocusReason);
}
