/*
 * Scans the format text once from left to right, copying literal characters and "%%" and replacing
 * the single specifier with digits built from plain QString operations. A specifier is parsed in a
 * fixed order: minus flag, width, precision, type letter. Each failure returns nullopt at once, so
 * the caller never receives partial text. A text without a specifier succeeds and comes back
 * without a number.
 */
#include "print/PageNumberFormat.h"

#include <cstdlib>

std::optional<QString> formatPageNumber(const QString& format, int pageNumber)
{
    QString out;
    bool used = false;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            return std::nullopt;
        if (format.at(i) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        bool left = false;
        if (format.at(i) == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        // Leaves i on the first character that is not a digit; no digits give 0. Capping inside
        // the loop keeps the next step at 10009 or less, so a long digit run cannot overflow.
        auto readNumber = [&](int& value) {
            bool any = false;
            value = 0;
            // isDigit() also accepts digits of other scripts, for which subtracting '0' would give
            // nonsense, hence the ASCII test.
            while (i < n && format.at(i).isDigit() && format.at(i).unicode() < 128) {
                value = value * 10 + (format.at(i).unicode() - '0');
                if (value > 1000)
                    value = 1000;  // a page number never needs more room
                ++i;
                any = true;
            }
            return any;
        };
        int width = 0;
        readNumber(width);
        // -1 stands for no precision. "%.d" gives 0, and neither value adds zeros.
        int precision = -1;
        if (i < n && format.at(i) == QLatin1Char('.')) {
            ++i;
            int p = 0;
            readNumber(p);
            precision = p;
        }
        if (i >= n)
            return std::nullopt;
        const QChar type = format.at(i).toLower();
        ++i;
        QString digits;
        const bool negative = pageNumber < 0;
        // Widened before the sign changes, because the smallest int has no positive counterpart in
        // int.
        const unsigned long long magnitude = negative ? static_cast<unsigned long long>(-static_cast<long long>(pageNumber))
                                                      : static_cast<unsigned long long>(pageNumber);
        if (type == QLatin1Char('d')) {
            digits = QString::number(magnitude);
        } else if (type == QLatin1Char('u')) {
            // A negative number wraps here and for x: -1 becomes 4294967295 or FFFFFFFF.
            digits = QString::number(static_cast<unsigned int>(pageNumber));
        } else if (type == QLatin1Char('x')) {
            digits = QString::number(static_cast<unsigned int>(pageNumber), 16).toUpper();
        } else {
            return std::nullopt;
        }
        if (used)
            return std::nullopt;  // one page number for one specifier
        used = true;
        // Zeros come first, then the sign, then the blanks, so the sign does not count towards the
        // precision: "%5.3d" with -7 goes from "7" to "007", "-007" and " -007".
        if (precision > digits.size())
            digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
        if (type == QLatin1Char('d') && negative)
            digits.prepend(QLatin1Char('-'));
        if (width > digits.size()) {
            const QString pad(width - digits.size(), QLatin1Char(' '));
            digits = left ? digits + pad : pad + digits;
        }
        out += digits;
    }
    return out;
}
