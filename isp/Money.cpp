/*
 * Parses, adds, multiplies and prints amounts in 64-bit integers, without floating point. parse
 * answers unusable text and overflow alike with nothing, while the arithmetic throws. toString
 * rounds to cents only in the text; the value keeps its finer digits.
 */
#include "isp/Money.h"

#include <QRegularExpression>

#include <stdexcept>

std::optional<Money> Money::parse(const QString& text)
{
    // Commas must group by threes: "1,234.5" matches, "12,34" does not. Both parts are optional,
    // so a lone "." would match too and is turned away beforehand.
    static const QRegularExpression amount(QStringLiteral(R"(^(\d{1,3}(?:,\d{3})+|\d+)?(?:\.(\d{0,2}))?$)"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("."))
        return std::nullopt;
    const QRegularExpressionMatch m = amount.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(1);
    whole.remove(QLatin1Char(','));
    const QString decimals = m.captured(2).leftJustified(2, QLatin1Char('0'));
    // A box holds at most 13 whole digits; a total of thirty of them needs 15.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // Fifteen digits fit qint64, but 999999999999999 times 10000 does not, hence the checked
    // multiplication.
    if (whole.size() > 15)
        return std::nullopt;
    const qint64 dollars = whole.isEmpty() ? 0 : whole.toLongLong();
    qint64 value = 0;
    if (__builtin_mul_overflow(dollars, kScale, &value) || __builtin_add_overflow(value, decimals.toLongLong() * (kScale / 100), &value))
        return std::nullopt;
    return Money(value);
}

Money Money::operator+(Money other) const
{
    qint64 sum = 0;
    if (__builtin_add_overflow(m_value, other.m_value, &sum))
        throw std::overflow_error("amount too large");
    return Money(sum);
}

Money Money::times(qint64 units) const
{
    qint64 product = 0;
    if (__builtin_mul_overflow(m_value, units, &product))
        throw std::overflow_error("amount too large");
    return Money(product);
}

QString Money::toString() const
{
    const bool negative = m_value < 0;
    // Whole cents, half away from zero; done on the magnitude so the minimum cannot overflow.
    const quint64 magnitude = negative ? quint64(-(m_value + 1)) + 1 : quint64(m_value);
    // 12349 gives 123 cents, 12350 gives 124.
    const quint64 cents = (magnitude + 50) / 100;
    const QString digits = QString::number(cents / 100);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // For "1088549" commas fall where 6 and 3 digits remain: "1,088,549".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char('.')
        + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}
