/*
 * Pads, punctuates and filters number texts; formSS leans on LeadZeros for both its width and its
 * empty case.
 */
#include "isp/IspText.h"

QString LeadZeros(const QString& str, int n)
{
    if (str.trimmed().isEmpty())
        return {};
    return str.rightJustified(n, QLatin1Char('0'));
}

QString formSS(const QString& str)
{
    // Padding first keeps the cuts aligned: "1234567" becomes "001234567", then "001-23-4567".
    const QString padded = LeadZeros(str, 9);
    if (padded.isEmpty())
        return {};
    return padded.mid(0, 3) + QLatin1Char('-') + padded.mid(3, 2) + QLatin1Char('-') + padded.mid(5, 4);
}

QString keepNums(const QString& str)
{
    QString digits;
    for (const QChar c : str) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}
