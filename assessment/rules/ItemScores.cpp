/*
 * Derives the summary items of sections C, D and E from answer texts and from the counts gathered
 * by RuleMath::readScoreItems. The functions keep no state, so a result depends on the arguments
 * alone. An empty string or null QVariant means there is no score yet, which is distinct from a
 * score of 0.
 */
#include "assessment/rules/ItemScores.h"

#include <algorithm>

namespace ItemScores {

namespace {
bool notAssessedScore(const QString& c0500) { return c0500 == QLatin1String("99") || c0500 == QLatin1String("-"); }
}  // namespace

QString bimsScore(const RuleMath::ScoreItems& items)
{
    if (items.allEmpty)
        return {};
    if (items.notAssessed > 0)
        return QStringLiteral("99");
    return RuleMath::formatScore(items.sum);
}

QString c0600ForPickedScore(const QString& c0500)
{
    return notAssessedScore(c0500) ? QStringLiteral("1") : QStringLiteral("0");
}

QString c0600OnPage5(const QString& c0500)
{
    if (c0500.isEmpty())
        return {};
    return c0500 == QLatin1String("99") ? QStringLiteral("1") : QStringLiteral("0");
}

bool caregiverAssessmentOpen(const QString& c0600, const QString& c0500, const QString& c0100)
{
    // This test comes first: a C0600 of "0" closes the items even when C0500 is "99" or "-".
    if (c0600 == QLatin1String("0"))
        return false;
    if (notAssessedScore(c0500))
        return true;
    return c0600 != QLatin1String("1") && c0100 == QLatin1String("0");
}

QVariant moodSeverity(const QStringList& presence, const RuleMath::ScoreItems& frequency)
{
    // "No response" empties its frequency, so an interview of nothing but
    // "no response" is 99 (too many missing), not an unscored interview.
    const bool noPresence = std::all_of(presence.begin(), presence.end(), [](const QString& p) { return p.isEmpty(); });
    if (noPresence && frequency.allEmpty)
        return {};
    long double score = frequency.sum;
    switch (frequency.empty) {
    case 0:
        break;
    case 1:
        // A sum of 4 with one item empty gives 4.5, which RoundN turns into 5; with two empty, 10
        // gives 12.86 and so 13.
        score *= 1.125L;
        break;
    case 2:
        score *= 1.286L;
        break;
    default:
        return 99;
    }
    return int(RuleMath::RoundN(score));
}

QVariant caregiverMoodScore(const RuleMath::ScoreItems& frequency)
{
    if (frequency.allEmpty)
        return {};
    return frequency.sum;
}

QString e0300Shown(const QString& own, const QString& other1, const QString& other2)
{
    const QLatin1String zero("0");
    // Texts compare by character code and "-" sorts below "0", so a "-" here leaves the decision
    // to the other two items.
    if (own > zero)
        return QStringLiteral("1");
    if (own.isEmpty())
        return {};
    return other1 > zero || other2 > zero ? QStringLiteral("1") : QStringLiteral("0");
}

QVariant e0300Answered(const QString& a, const QString& b, const QString& c)
{
    if (a.isEmpty() || b.isEmpty() || c.isEmpty())
        return {};
    const QLatin1String zero("0");
    // A "-" differs from "0", so a single one gives "1".
    return a == zero && b == zero && c == zero ? QStringLiteral("0") : QStringLiteral("1");
}

}  // namespace ItemScores
