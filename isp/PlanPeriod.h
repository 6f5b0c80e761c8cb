#pragma once

#include <QDate>
#include <QString>

// The plan's dates as the form types them ("MM/dd/yyyy") and its period rule.
namespace PlanPeriod {

inline const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

enum class Entry { Empty, Whole, Partial };
// Empty or a whole date's ten characters, or a date still being typed.
Entry classify(const QString& text);

QDate parse(const QString& text);  // invalid when no date
QString format(const QDate& date);  // empty for an invalid date

// The last day of a plan that starts on the given day: a year on, less a day
// (the day clipped to the month's end first). Invalid for an invalid start.
QDate endFor(const QDate& from);

}  // namespace PlanPeriod
