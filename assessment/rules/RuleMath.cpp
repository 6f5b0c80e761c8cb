/*
 * Turns shown answer texts into the counts and sum behind the summary scores, and supplies their
 * rounding, their two-digit format and the age arithmetic. Nothing is stored between calls.
 * Unreadable texts are counted rather than raised as errors.
 */
#include "assessment/rules/RuleMath.h"

#include <cmath>

namespace RuleMath {

QString formatScore(int score)
{
    if (score >= 0 && score <= 9)
        return QLatin1Char('0') + QString::number(score);
    return QString::number(score);
}

long double RoundDn(long double x) { return std::trunc(x); }

int Sgn(long double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

long double RoundUp(long double x) { return RoundDn(x) + Sgn(x - RoundDn(x)); }

// 4.5 gives 5 and -4.5 gives -5, while 11.25 drops to 11.
long double RoundN(long double x) { return std::fabs(x - RoundDn(x)) >= 0.5L ? RoundUp(x) : RoundDn(x); }

int calcAge(const QDate& birthday, const QDate& current)
{
    if (birthday == current)
        return 0;
    int age = current.year() - birthday.year();
    // Born 15 June 1940, on 14 June 2020: 80 less 1 is 79.
    if (birthday.month() > current.month() || (birthday.month() == current.month() && birthday.day() > current.day()))
        --age;
    return age;
}

int calculateAge(const QDate& birthDate, const QDate& today)
{
    return calcAge(birthDate.isValid() ? birthDate : QDate(1899, 12, 30), today);
}

bool parseInteger(const QString& text, int* value)
{
    // toInt skips surrounding spaces, so they are refused here first. On failure the caller's
    // value stays untouched.
    if (text.isEmpty() || text.trimmed() != text)
        return false;
    bool ok = false;
    const int parsed = text.toInt(&ok);
    if (ok)
        *value = parsed;
    return ok;
}

ScoreItems readScoreItems(const QStringList& texts)
{
    ScoreItems items;
    for (const QString& text : texts) {
        if (text.isEmpty()) {
            ++items.empty;
            continue;
        }
        // A "-" or an invalid text also counts as an answer here.
        items.allEmpty = false;
        if (text == QLatin1String("-")) {
            ++items.notAssessed;
            continue;
        }
        int value = 0;
        if (parseInteger(text, &value))
            items.sum += value;
        else
            ++items.invalid;
    }
    return items;
}

}  // namespace RuleMath
