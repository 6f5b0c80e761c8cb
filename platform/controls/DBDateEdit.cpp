/*
 * Adds a calendar to a DBEdit whose text is the only holder of the date: date() parses it and
 * setDate() formats into it. clickButton() opens the calendar at the typed date, and pick() puts
 * the chosen day back as a user's edit. The order hint is measured again when the size, font or
 * style changes.
 */
#include "platform/controls/DBDateEdit.h"

#include "platform/controls/SharedIcon.h"
#include "platform/data/Field.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

DBDateEdit::DBDateEdit(QWidget* parent)
    : DBEdit(parent)
    , m_button(new QAction(this))
{
    // Ten characters hold the full form: two digits, a separator, two digits, a separator and four
    // digits.
    setTypingLimit(10);
    setToolTip(QStringLiteral("Month, day and year: MM/DD/YYYY"));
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
    // Sent before m_popup is read, so a handler can still turn the calendar off for this very
    // press.
    Q_EMIT buttonClicked();
    if (!m_popup)
        return;
    // Made at the first press and then reused; as a child of the edit it is deleted with it.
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
    // A refused edit leaves the old text, with the calendar already closed.
    if (link().isBound() && !link().ensureEditGuarded(this))
        return;
    setDate(picked);
    // setText() sends textChanged() but not textEdited(), which Qt keeps for the user's typing, so
    // it is sent by hand.
    Q_EMIT textEdited(text());
    setFocus(Qt::OtherFocusReason);
}

void DBDateEdit::resizeEvent(QResizeEvent* event)
{
    DBEdit::resizeEvent(event);
    showOrderHint();
}

void DBDateEdit::changeEvent(QEvent* event)
{
    DBEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showOrderHint();
}

void DBDateEdit::showOrderHint()
{
    // The room the text has beside the calendar button, as the edit lays it out.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins margins = textMargins();
    const int button = style()->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, this) + 6
        + style()->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, this);
    constexpr int kInnerMargins = 4;
    // With 80 pixels of contents, no text margins, a 16 pixel icon and an icon margin of 4, the
    // button takes 16 + 6 + 4 = 26 and the hint has 80 - 26 - 4 = 50.
    const int room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() - margins.left() - margins.right()
        - button - kInnerMargins;
    // A hint cut short would mislead: the longest form that shows whole, or none.
    for (const QString& hint : {QStringLiteral("MM/DD/YYYY"), QStringLiteral("mm/dd/yyyy")}) {
        if (fontMetrics().horizontalAdvance(hint) <= room) {
            setPlaceholderText(hint);
            return;
        }
    }
    setPlaceholderText({});
}
