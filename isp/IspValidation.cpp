#include "isp/IspValidation.h"

#include "isp/IspEntries.h"
#include "isp/IspText.h"
#include "isp/Money.h"
#include "isp/PlanPeriod.h"

#include <algorithm>

namespace IspValidation {
namespace {

bool isMissing(const Entry& e)
{
    switch (e.kind) {
    case Entry::Kind::Text: return e.enabled && e.text.trimmed().isEmpty();
    // A date that is not whole or does not exist would be saved as no date.
    case Entry::Kind::Date: return e.enabled && !PlanPeriod::parse(e.text).isValid();
    case Entry::Kind::SocialSecurity: return e.enabled && keepNums(e.text).size() != 9;
    case Entry::Kind::Amount: return !Money::parse(e.text);
    }
    return false;
}

bool isWhole(const QString& dateText) { return dateText.size() == 10; }

bool anyOf(const auto& boxes) { return std::any_of(boxes.begin(), boxes.end(), [](bool b) { return b; }); }

bool isComplete(const Row& row)
{
    // The values as they would be saved, not the texts: a text that reads as no amount is missing.
    if (row.vendor.trimmed().isEmpty() || !Money::parse(row.cost))
        return false;
    return !row.hasUnits || (IspEntries::readNumber(row.units) && Money::parse(row.rate));
}

// From on the 1st and To a year on, less a day; nothing when they already are.
std::optional<std::pair<QDate, QDate>> periodRule(const Form& form)
{
    if (!(form.initial || form.reassessment) || !isWhole(form.from))
        return std::nullopt;
    QDate from = PlanPeriod::parse(form.from);
    if (!from.isValid())
        return std::nullopt;  // listed as missing instead; there is no date to move
    if (from.day() == 1 && PlanPeriod::parse(form.to) == PlanPeriod::endFor(from))
        return std::nullopt;
    if (from.day() != 1)
        from = QDate(from.year(), from.month(), 1).addMonths(1);
    return std::make_pair(from, PlanPeriod::endFor(from));
}

}  // namespace

Result check(const Form& form)
{
    Result result;
    for (const Entry& e : form.entries) {
        if (isMissing(e))
            result.missing.append(e.hint);
    }
    if (form.limitExceeded)
        result.missing.append(QStringLiteral("Annual Cost Limit exceeded"));

    if (form.initial && isWhole(form.effective)) {
        if (form.effective.mid(3, 2) != QLatin1String("01")) {
            result.stop = Stop::EffectiveNotFirst;
            return result;
        }
        if (PlanPeriod::parse(form.effective) != PlanPeriod::parse(form.from)) {
            result.stop = Stop::FromNotEffective;
            return result;
        }
    }
    result.adjustedPeriod = periodRule(form);

    if (!anyOf(form.living))
        result.missing.append(QStringLiteral("Living Arrangement after Entry into SPW"));
    if (!anyOf(form.enrolledFrom))
        result.missing.append(QStringLiteral("Enrolled From"));
    // The two options count as a type of authorization, as they always have.
    if (!(form.initial || form.mfpd || form.reassessment || form.mewaiver))
        result.missing.append(QStringLiteral("Type of Authorization"));
    for (const Row& row : form.rows) {
        if (row.selected && !isComplete(row))
            result.missing.append(QStringLiteral("Service Category- Row %1").arg(row.number));
    }
    return result;
}

QString missingMessage(const QStringList& missing)
{
    QString text = QStringLiteral("The Following information was missing.\r\n");
    for (const QString& item : missing)
        text += item + QStringLiteral("\r\n");
    return text;
}

}  // namespace IspValidation
