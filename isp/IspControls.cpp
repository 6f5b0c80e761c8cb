#include "isp/IspControls.h"

#include "isp/IspEntries.h"
#include "isp/IspText.h"
#include "isp/PlanPeriod.h"
#include "isp/X12Request.h"
#include "platform/ui/Dialogs.h"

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

// Text that goes into the 278 request: at most so many whole characters, and
// no separator or control character added by the user. What the program shows
// (a value an older version stored) stays as it is; the writer names it.
class X12TextRule : public QValidator {
public:
    X12TextRule(int limit, QLineEdit* edit)
        : QValidator(edit)
        , m_limit(limit)
        , m_edit(edit)
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& shown) { m_shown = shown; });
        connect(edit, &QLineEdit::inputRejected, this, [this] { explainRefusal(); });
    }
    State validate(QString& input, int&) const override
    {
        m_refused.clear();
        if (IspEntries::characterCount(input) > m_limit)
            return Invalid;
        // A program's change leaves the edit unmodified; only the user's own is judged.
        if (!m_edit->isModified())
            return Acceptable;
        for (const QChar c : std::as_const(input)) {
            if ((isX12Separator(c) || c.category() == QChar::Other_Control) && input.count(c) > m_shown.count(c)
                && !m_refused.contains(c))
                m_refused += c;
        }
        return m_refused.isEmpty() ? Acceptable : Invalid;
    }

private:
    void explainRefusal()
    {
        if (m_refused.isEmpty())
            return;
        const QString refusal = x12CharacterRefusal(m_edit->toolTip(), m_refused);
        m_refused.clear();
        Dialogs::message(refusal, m_edit->window());
    }

    int m_limit;
    QLineEdit* m_edit;
    QString m_shown;
    mutable QString m_refused;  // what the user's last change added that the request cannot hold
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

void acceptX12Text(QLineEdit* edit, int n)
{
    // The edit's own limit counts UTF-16 units; it stays out of the way.
    edit->setMaxLength(2 * n);
    edit->setValidator(new X12TextRule(n, edit));
}

void acceptDigitsOnly(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}
