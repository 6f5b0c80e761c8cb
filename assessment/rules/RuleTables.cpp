/*
 * Decides whether typed text passes an edit's key filter, and words what that filter takes. Both
 * functions switch on the same KeyFilter values, so a new filter needs a case in each.
 */
#include "assessment/rules/RuleTables.h"

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isAsciiLetter(QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')); }

}  // namespace

bool keyAccepted(KeyFilter filter, const QString& typed)
{
    // Tested before Backspace, because this filter drops that key too.
    if (filter == KeyFilter::Nothing)
        return false;
    if (typed == QLatin1String("\b"))
        return true;
    // Empty text and strings of several characters are refused whole.
    if (typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    switch (filter) {
    case KeyFilter::DigitsAndBackspace:
        return isAsciiDigit(c);
    case KeyFilter::LettersAndBackspace:
        return isAsciiLetter(c);
    case KeyFilter::MedicaidNumber:
        // Case matters: "N" passes, "n" does not.
        return isAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('N');
    case KeyFilter::Nothing:
        break;
    }
    return false;
}

QString keysTaken(KeyFilter filter)
{
    switch (filter) {
    case KeyFilter::DigitsAndBackspace: return QStringLiteral("digits only");
    case KeyFilter::LettersAndBackspace: return QStringLiteral("the letters A to Z only");
    case KeyFilter::MedicaidNumber: return QStringLiteral("digits, \"+\" and \"N\" only");
    case KeyFilter::Nothing: return QStringLiteral("no typed or pasted text");
    }
    // Reached only by a value outside the enumeration.
    return {};
}
