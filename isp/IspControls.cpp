#include "isp/IspControls.h"

#include "isp/IspEntries.h"
#include "isp/IspText.h"
#include "isp/PlanPeriod.h"
#include "isp/X12Text.h"
#include "platform/controls/TextEntry.h"
#include "platform/data/CodePoints.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace {

// The words for what a box refused, or nothing when it takes the text.
std::optional<QString> refused(const QLineEdit* edit, const QString& characters, qsizetype most, qsizetype wouldHold,
                               const QString& noun)
{
    const QString words = TextEntry::refusal(edit->toolTip(), characters, most, wouldHold, noun);
    if (words.isEmpty())
        return std::nullopt;
    return words;
}

// What is not a digit nor one of `also`.
QString notDigits(const QString& text, const QString& also)
{
    QString others;
    for (const QChar c : text) {
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && !also.contains(c))
            others += c;
    }
    return others;
}

// Digits (and the characters `also`), at most `most` digits (0: no limit).
TextEntry::Judge digitsJudge(QLineEdit* edit, int most, const QString& also, const QString& takes)
{
    return [edit, most, also, takes](TextEntry::Offer& offer) {
        const QString others = notDigits(offer.text, also);
        const QString characters = others.isEmpty() ? QString() : TextEntry::charactersRefused(edit->toolTip(), others, takes);
        // A key typed into a mask takes one of its places: no more than it holds.
        const int limit = offer.typed() && !offer.emptyMask.isEmpty() ? 0 : most;
        return refused(edit, characters, limit, keepNums(offer.result()).size(), QStringLiteral("digit"));
    };
}

const QString kAmountTakes = QStringLiteral("dollars with at most %1 digits before a point and two after it, such as "
                                           "1234.50 or 1,234.50")
                                 .arg(IspEntries::kLargestAmountDigits);

// Amounts as they are typed; what does not read yet is refused when the box is left.
std::optional<QString> amountJudged(const QLineEdit* edit, const TextEntry::Offer& offer)
{
    const QString others = notDigits(offer.text, QStringLiteral(",."));
    if (!others.isEmpty())
        return TextEntry::charactersRefused(edit->toolTip(), others, kAmountTakes);
    const QString after = offer.result();
    if (IspEntries::mayBeTypedAsAmount(after))
        return std::nullopt;
    return QStringLiteral("%1: \"%2\" would be no amount. The box takes %3.").arg(edit->toolTip(), CodePoints::quotable(after), kAmountTakes);
}

}  // namespace

CurrencyEdit::CurrencyEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No sign can be typed; two decimals at most, and no more digits than an amount holds.
    new TextEntry(this, [this](TextEntry::Offer& offer) { return amountJudged(this, offer); }, Dialogs::Kind::Plain);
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
    setPlaceholderText(QStringLiteral("MM/DD/YYYY"));
    // Digits, "/" and blanks, at most a whole date's ten characters.
    new TextEntry(
        this,
        [this](TextEntry::Offer& offer) {
            const QString others = notDigits(offer.text, QStringLiteral("/ "));
            const QString characters = others.isEmpty()
                ? QString()
                : TextEntry::charactersRefused(toolTip(), others, QStringLiteral("a date typed as MM/DD/YYYY"));
            return refused(this, characters, 10, offer.result().size(), QStringLiteral("character"));
        },
        Dialogs::Kind::Plain);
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
    setInputMask(kMask);
    // Nine digits; dashes and blanks may come between them, as the mask shows them.
    const TextEntry::Judge digits = digitsJudge(this, 9, QStringLiteral("- "), QStringLiteral("9 digits"));
    new TextEntry(
        this,
        [this, digits](TextEntry::Offer& offer) -> std::optional<QString> {
            if (!m_showsStored)
                return digits(offer);
            // A value shown as stored gives way, whole, to what the box takes.
            static const QString empty = [] {
                QLineEdit masked;
                masked.setInputMask(kMask);
                return masked.displayText();
            }();
            offer.before = offer.emptyMask = empty;
            offer.blank = QLatin1Char('_');
            offer.at = 0;
            offer.replaced = 0;
            const std::optional<QString> refusal = digits(offer);
            if (!refusal)
                showMasked();
            return refusal;
        },
        Dialogs::Kind::Plain);
}

void SocialSecurityEdit::showStored(const QString& stored)
{
    setInputMask(QString());
    setText(stored);
    m_showsStored = true;
}

void SocialSecurityEdit::showMasked()
{
    if (!m_showsStored)
        return;
    m_showsStored = false;
    setInputMask(kMask);
    clear();  // the mask would keep what of the stored value fits it
    setCursorPosition(0);
}

void SocialSecurityEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_showsStored && !isReadOnly()
        && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut))) {
        showMasked();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SocialSecurityEdit::toStartWhenEmpty()
{
    if (!m_showsStored && keepNums(text()).isEmpty())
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

void acceptX12Text(QLineEdit* edit, const X12Text& rule)
{
    new TextEntry(
        edit,
        [&rule](TextEntry::Offer& offer) -> std::optional<QString> {
            // A letter and its accent as two characters go in as the one they show.
            offer.text = X12Text::composed(offer.text);
            const QString after = offer.result();
            QString words = TextEntry::refusal(rule.box(), rule.entryRefusal(offer.text, after), rule.most(),
                                               CodePoints::length(after), QStringLiteral("character"));
            if (words.isEmpty())
                words = TextEntry::lastPlaceRefusal(rule.box(), after, rule.most());
            if (words.isEmpty())
                return std::nullopt;
            return words;
        },
        Dialogs::Kind::Plain);
}

void acceptDigitsOnly(QLineEdit* edit, int most)
{
    new TextEntry(edit, digitsJudge(edit, most, QString(), QStringLiteral("digits only")), Dialogs::Kind::Plain);
}
