#include "isp/IspControls.h"

#include "isp/PlanPeriod.h"

#include <QAction>
#include <QCalendarWidget>
#include <QRegularExpressionValidator>
#include <QStyle>

CurrencyEdit::CurrencyEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No sign can be typed; two decimals at most.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"([0-9,]*\.?[0-9]{0,2})")), this));
}

void CurrencyEdit::setValue(std::optional<Money> amount)
{
    if (!amount || (m_zeroShowsEmpty && amount->isZero()))
        setText(QString());
    else
        setText(amount->toString());
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    // A typed amount takes the money format as it is left.
    if (!isReadOnly()) {
        const std::optional<Money> amount = value();
        if (amount || text().trimmed().isEmpty())
            setValue(amount);
    }
    QLineEdit::focusOutEvent(event);
}

PlanDateEdit::PlanDateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setMaxLength(10);
    setPlaceholderText(QStringLiteral("MM/DD/YYYY"));
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"([0-9/ ]*)")), this));
    QAction* button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("calendarButton"));
    connect(button, &QAction::triggered, this, &PlanDateEdit::showCalendar);
}

QDate PlanDateEdit::date() const { return PlanPeriod::parse(text()); }

void PlanDateEdit::setDate(const QDate& date) { setText(PlanPeriod::format(date)); }

void PlanDateEdit::showCalendar()
{
    if (!isEnabled() || isReadOnly())
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        const auto pick = [this](const QDate& picked) {
            m_calendar->hide();
            setDate(picked);
            setFocus(Qt::OtherFocusReason);
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
    }
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}

void acceptDigitsOnly(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}
