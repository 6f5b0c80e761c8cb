/*
 * Converts between date text and QDate and works out a period's last day, with an invalid QDate
 * standing for no date.
 */
#include "isp/PlanPeriod.h"

namespace PlanPeriod {

Entry classify(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Entry::Empty;
    // Judged by length alone: "13/45/2024" is Whole, yet parse gives an invalid date.
    return trimmed.size() == 10 ? Entry::Whole : Entry::Partial;
}

QDate parse(const QString& text) { return QDate::fromString(text.trimmed(), kDateFormat); }

QString format(const QDate& date) { return date.isValid() ? date.toString(kDateFormat) : QString(); }

QDate endFor(const QDate& from)
{
    if (!from.isValid())
        return {};
    return from.addMonths(12).addDays(-1);
}

}  // namespace PlanPeriod
