#pragma once

#include "isp/Money.h"

#include <QDate>
#include <QString>

#include <optional>

// What the ISP form's boxes may hold, so that what a box shows is what is
// saved, sent and written: each refusal names the box and is empty when the
// box's text reads as it should.
namespace IspEntries {

// The largest amount a box holds; a sum of thirty of them still reads back.
inline constexpr Money kLargestAmount = Money::fromTenThousandths(9999999999999LL * Money::kScale + 9900);
inline constexpr int kLargestAmountDigits = 13;  // whole dollars
inline constexpr qint64 kLargestNumber = 2147483647;  // the integer columns

// What a box that takes typed amounts tells the nurse to do.
inline const QString kTypeAnAmount =
    QStringLiteral("Type the dollars with at most two decimals after a point, such as 1234.50 or 1,234.50.");

// Typing an amount: digits, grouping commas and at most two decimals after a
// point, at most kLargestAmountDigits whole digits.
bool mayBeTypedAsAmount(const QString& text);
// The text quoted, or, when it holds a character a message cannot show as
// it is (a NUL, a control character, a no-break space, an accent apart from
// its letter), those characters named by number; then `todo`.
QString amountRefusal(const QString& box, const QString& text, const QString& todo = kTypeAnAmount);

// A date typed as MM/DD/YYYY, or with one-digit month or day (4/1/2021);
// invalid when the text is no such date.
QDate readDate(const QString& text);
// Quotes or names as amountRefusal does.
QString dateRefusal(const QString& box, const QString& text);

// What a box holds that is not a digit (nor one of `also`), named:
// "Medicaid #: "*" and U+0000 are not digits; the box takes 9 digits.";
// empty when every character is one.
QString notDigitsRefusal(const QString& box, const QString& text, const QString& takes, const QString& also = {});
// "County: 4 digits are more than the 3 the box takes."; empty when count <= most.
QString tooManyRefusal(const QString& box, qsizetype count, qsizetype most, const QString& unit);
// Up to `most` digits and nothing else (a county), or none.
QString digitsRefusal(const QString& box, const QString& text, int most);

// A number of exactly this many digits (a Medicaid or social security
// number, whose box may show dashes: `also`), or none.
QString wholeNumberRefusal(const QString& box, const QString& text, int digits, const QString& also);

// A number of digits only that fits its integer column; leading zeros do not count.
std::optional<qint64> readNumber(const QString& text);
QString numberRefusal(const QString& box, const QString& text);

// The annual cost of a row with units; nothing when it is above the largest amount.
std::optional<Money> rowCost(qint64 units, Money rate);
QString rowCostRefusal(const QString& box);

}  // namespace IspEntries
