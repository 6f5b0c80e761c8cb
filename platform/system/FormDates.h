#pragma once

#include <QDate>
#include <QString>

// The dates of the state's forms as a nurse types and reads them: month, day
// and a four-digit year with slashes, "03/05/1950", as the forms' labels name
// them (Month / Day / Year), whatever the computer's region. A region's own
// order would store 3 May typed on a day-first computer as 5 March.
namespace FormDates {

inline const QString kFormat = QStringLiteral("MM/dd/yyyy");

QString text(const QDate& date);  // "" for no date
// Month first, its month and day of one or two digits; an ISO date is read
// too. Invalid when the text is no date.
QDate parse(const QString& text);

}  // namespace FormDates
