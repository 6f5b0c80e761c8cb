#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <optional>

// An amount of money held exactly, in ten-thousandths of a dollar, as the
// plan's money columns keep it. Sums and products never drift, so a total
// equal to its limit compares equal.
class Money {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromTenThousandths(qint64 value) { return Money(value); }
    static constexpr Money fromDollars(qint64 dollars) { return Money(dollars * kScale); }
    // A typed amount: digits, grouping commas, and at most two decimals after
    // a "."; nothing when the text is empty or no such amount.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 tenThousandths() const { return m_value; }
    constexpr bool isZero() const { return m_value == 0; }

    // Throw std::overflow_error when the result does not fit.
    Money operator+(Money other) const;
    Money times(qint64 units) const;
    Money& operator+=(Money other) { return *this = *this + other; }

    constexpr auto operator<=>(const Money&) const = default;

    // The one text form of amounts: grouped, two decimals ("1,088,549.00"),
    // rounded half away from zero.
    QString toString() const;

private:
    constexpr explicit Money(qint64 value)
        : m_value(value)
    {
    }
    qint64 m_value = 0;
};

Q_DECLARE_METATYPE(Money)
