/*
 * Judges and reads the text of the form's boxes without keeping any state. The readers return a
 * value, or an invalid date or nothing when the text does not read. The refusals that judge a text
 * return one sentence for the nurse, empty when the text is accepted, and an empty box is
 * accepted. They share their tests with the readers, so a number or date passes exactly when it
 * reads. Where digits are asked for, foreign characters are reported before a wrong count or size.
 */
#include "isp/IspEntries.h"

#include "isp/IspText.h"
#include "platform/data/CodePoints.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace IspEntries {
namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The characters of the text that a message cannot show as they are (a
// control character, a no-break space, an accent apart from its letter),
// named ("U+0000 and U+00A0"); empty when it can show them all.
QString unshownNamed(const QString& text)
{
    const QString unshown = CodePoints::notShownAlone(text);
    return unshown.isEmpty() ? QString() : CodePoints::named(unshown);
}

// "<box>: "<text>" is not <what>." or, when the text holds characters a
// message cannot show, "<box>: U+0000 cannot be part of <what>."
QString notWhatItShouldBe(const QString& box, const QString& text, const QString& what)
{
    if (const QString unshown = unshownNamed(text); !unshown.isEmpty())
        return QStringLiteral("%1: %2 cannot be part of %3.").arg(box, unshown, what);
    // One arg call fills all three places at once, so a "%1" inside the typed text is printed as
    // typed and not filled in.
    return QStringLiteral("%1: \"%2\" is not %3.").arg(box, text.trimmed(), what);
}

}  // namespace

bool mayBeTypedAsAmount(const QString& text)
{
    // Matches unfinished amounts too, such as "", "," or "12.", because the text is judged after
    // each key and must pass through them.
    static const QRegularExpression typed(QStringLiteral(R"(^([0-9,]*)(\.[0-9]{0,2})?$)"));
    const QRegularExpressionMatch m = typed.match(text);
    if (!m.hasMatch())
        return false;
    QString whole = m.captured(1);
    whole.remove(QLatin1Char(','));
    // Leading zeros do not use up the digit limit, and the last digit always stays: "0,012" counts
    // as "12", two digits, and "000" as "0", one.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    return whole.size() <= kLargestAmountDigits;
}

QString amountRefusal(const QString& box, const QString& text, const QString& todo)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<Money> amount = Money::parse(text);
    if (amount && *amount <= kLargestAmount)
        return {};
    // The text reads as an amount here and is only too large, so the hint on how to type one is
    // left out.
    if (amount)
        return QStringLiteral("%1: %2 is more than the largest amount, %3.").arg(box, text.trimmed(), kLargestAmount.toString());
    return notWhatItShouldBe(box, text, QStringLiteral("an amount")) + QLatin1Char(' ') + todo;
}

QDate readDate(const QString& text)
{
    static const QRegularExpression date(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape; QDate checks the calendar. "2/30/2021" matches and still
    // gives an invalid date, while "1/2/21" fails the pattern for its two-digit year.
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

QString dateRefusal(const QString& box, const QString& text)
{
    if (text.trimmed().isEmpty() || readDate(text).isValid())
        return {};
    return notWhatItShouldBe(box, text, QStringLiteral("a date")) + QStringLiteral(" Type the date as MM/DD/YYYY, or leave the box empty.");
}

QString notDigitsRefusal(const QString& box, const QString& text, const QString& takes, const QString& also)
{
    QString others;
    for (const QChar c : text) {
        if (!isAsciiDigit(c) && !also.contains(c))
            others += c;
    }
    if (others.isEmpty())
        return {};
    // Whole code points are counted, so a character stored as two QChars is one. Sorting comes
    // first because std::unique drops only neighbouring repeats: "*a*" leaves two distinct
    // characters and reads "are not digits", "**" leaves one and reads "is not a digit".
    QList<uint> distinct = others.toUcs4();
    std::sort(distinct.begin(), distinct.end());
    const bool one = std::unique(distinct.begin(), distinct.end()) - distinct.begin() == 1;
    return QStringLiteral("%1: %2 %3; the box takes %4.")
        .arg(box, CodePoints::named(others), one ? QStringLiteral("is not a digit") : QStringLiteral("are not digits"), takes);
}

QString tooManyRefusal(const QString& box, qsizetype count, qsizetype most, const QString& unit)
{
    if (count <= most)
        return {};
    // Each arg call fills the lowest place left, so the values go in as box, count, most, unit,
    // although the unit is printed before the limit.
    return QStringLiteral("%1: %2 %4 are more than the %3 the box takes.").arg(box).arg(count).arg(most).arg(unit);
}

QString digitsRefusal(const QString& box, const QString& text, int most)
{
    const QString others = notDigitsRefusal(box, text, QStringLiteral("up to %1 digits").arg(most));
    return !others.isEmpty() ? others : tooManyRefusal(box, keepNums(text).size(), most, QStringLiteral("digits"));
}

QString wholeNumberRefusal(const QString& box, const QString& text, int digits, const QString& also)
{
    const QString takes = QStringLiteral("%1 digits").arg(digits);
    if (const QString others = notDigitsRefusal(box, text, takes, also); !others.isEmpty())
        return others;
    const qsizetype typed = keepNums(text).size();
    // Only digits count, so with dashes allowed and nine digits asked for, "123-45-6789" passes,
    // "123-45" must be completed, and dashes alone count as an empty box.
    if (typed == 0 || typed == digits)
        return {};
    if (typed > digits)
        return tooManyRefusal(box, typed, digits, QStringLiteral("digits"));
    return QStringLiteral("%1: type all %2 digits, or leave the box empty.").arg(box).arg(digits);
}

std::optional<qint64> readNumber(const QString& text)
{
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), isAsciiDigit))
        return std::nullopt;
    QString digits = text;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // The largest number has ten digits, so anything longer is too large, and ten digits cannot
    // overflow the conversion to qint64. The zeros must go first: "00000000012" is eleven
    // characters but reads as 12.
    if (digits.size() > 10)
        return std::nullopt;
    const qint64 value = digits.toLongLong();
    return value <= kLargestNumber ? std::optional<qint64>(value) : std::nullopt;
}

QString numberRefusal(const QString& box, const QString& text)
{
    // The empty text is let through by its own test, since readNumber returns nothing for it.
    if (text.isEmpty() || readNumber(text))
        return {};
    if (const QString others = notDigitsRefusal(box, text, QStringLiteral("a whole number")); !others.isEmpty())
        return others;
    return QStringLiteral("%1: the number %2 is too large. The largest number allowed is %3.")
        .arg(box, text.trimmed())
        .arg(kLargestNumber);
}

std::optional<Money> rowCost(qint64 units, Money rate)
{
    try {
        const Money cost = rate.times(units);
        // A product too large for Money throws and one above the box's limit does not; both end as
        // nothing, so callers have one case to handle.
        return cost <= kLargestAmount ? std::optional<Money>(cost) : std::nullopt;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

QString rowCostRefusal(const QString& box)
{
    return QStringLiteral("%1: units times rate come to more than the largest amount, %2.")
        .arg(box, kLargestAmount.toString());
}

}  // namespace IspEntries
