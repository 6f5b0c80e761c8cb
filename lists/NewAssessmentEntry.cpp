/*
 * Decides whether the data for a new assessment may be stored and, if not, gives one message and
 * the field it concerns. The checks run from type and names through each filled number to the rule
 * that needs both.
 */
#include "lists/NewAssessmentEntry.h"

const QString NewAssessmentEntry::kRequired =
    QStringLiteral("First Name, Last Name, and Social Security or Medicaid Number are required to save this Assessment.");
const QString NewAssessmentEntry::kZerosInSocialSecurity = QStringLiteral("0's are not allowed in Social Security Number field.");
const QString NewAssessmentEntry::kSocialSecurityLength =
    QStringLiteral("Social Security Number must be 9 digits, and spaces are  not allowed.");
const QString NewAssessmentEntry::kZerosInMedicaid = QStringLiteral("0's are not allowed in Medicaid Number field.");
const QString NewAssessmentEntry::kMedicaidLength =
    QStringLiteral("Medicaid number must consist of 9 digits and spaces are not allowed.");

namespace {

const QString kNineZeros = QStringLiteral("000000000");

// Compares with the characters 0 to 9 directly, so digits of other scripts are refused, as is
// "12345678 " with its trailing space.
bool isNineDigits(const QString& text)
{
    if (text.size() != 9)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

}  // namespace

std::optional<NewAssessmentEntry::Refusal> NewAssessmentEntry::refusal() const
{
    if (!typeChosen || firstName.isEmpty() || lastName.isEmpty())
        return Refusal {Field::Identity, kRequired};
    if (!socialSecurity.isEmpty()) {
        // Tested apart from the digit check, which nine zeros would pass.
        if (socialSecurity == kNineZeros)
            return Refusal {Field::SocialSecurity, kZerosInSocialSecurity};
        if (!isNineDigits(socialSecurity))
            return Refusal {Field::SocialSecurity, kSocialSecurityLength};
    }
    if (!medicaid.isEmpty()) {
        // Only this copy is upper case: "n" is accepted as "N", while the stored field keeps what
        // was typed.
        const QString upper = medicaid.toUpper();
        if (upper == kNineZeros)
            return Refusal {Field::Medicaid, kZerosInMedicaid};
        if (upper != QLatin1String("+") && upper != QLatin1String("N") && !isNineDigits(upper))
            return Refusal {Field::Medicaid, kMedicaidLength};
    }
    // A filled number has passed its check by now, so only the case of two empty ones is left to
    // refuse.
    if (socialSecurity.isEmpty() && medicaid.isEmpty())
        return Refusal {Field::Identity, kRequired};
    return std::nullopt;
}
