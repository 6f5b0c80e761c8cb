/*
 * Writes dates in the one fixed format and reads them month first or as ISO: "3/5/1950" is 5 March
 * 1950, while "13/5/1950" fits the pattern but gives an invalid date.
 */
#include "platform/system/FormDates.h"

#include <QRegularExpression>

namespace FormDates {

QString text(const QDate& date) { return date.isValid() ? date.toString(kFormat) : QString(); }

QDate parse(const QString& text)
{
    static const QRegularExpression monthFirst(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QString t = text.trimmed();
    if (const QRegularExpressionMatch m = monthFirst.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return QDate::fromString(t, Qt::ISODate);
}

}  // namespace FormDates
