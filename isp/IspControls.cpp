#include "isp/IspControls.h"

#include "isp/IspEntries.h"
#include "isp/IspText.h"
#include "isp/PlanPeriod.h"

#include <QAction>
#include <QCalendarWidget>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QValidator>

namespace {

// Amounts as they are typed; what does not read yet is refused when the box is left.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (!IspEntries::mayBeTypedAsAmount(input))
            return Invalid;
        return IspEntries::amountRefusal(QString(), input).isEmpty() ? Acceptable : Intermediate;
    }
};

class CharacterLimit : public QValidator {
public:
    CharacterLimit(int limit, QObject* parent)
        : QValidator(parent)
        , m_limit(limit)
    {
    }
    State validate(QString& input, int&) const override
    {
        return IspEntries::characterCount(input) <= m_limit ? Acceptable : Invalid;
    }

private:
    int m_limit;
};

}  // namespace

CurrencyEdit::CurrencyEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No sign can be typed; two decimals at most, and no more digits than an amount holds.
    setValidator(new AmountValidator(this));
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

QDate PlanDateEdit::date() const { return IspEntries::readDate(text()); }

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

SocialSecurityEdit::SocialSecurityEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("999-99-9999;_"));
}

void SocialSecurityEdit::toStartWhenEmpty()
{
    if (keepNums(text()).isEmpty())
        setCursorPosition(0);
}

void SocialSecurityEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    toStartWhenEmpty();
}

void SocialSecurityEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    toStartWhenEmpty();
}

void SocialSecurityEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    toStartWhenEmpty();
}

void limitCharacters(QLineEdit* edit, int n)
{
    // The edit's own limit counts UTF-16 units; it stays out of the way.
    edit->setMaxLength(2 * n);
    edit->setValidator(new CharacterLimit(n, edit));
}

void acceptDigitsOnly(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}
