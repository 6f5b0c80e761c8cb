/*
 * Builds statement text from names: one function quotes a name, the other puts quoted names into a
 * pattern.
 */
#include "platform/data/SqlNames.h"

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    // A quote inside the name is doubled, or it would end the identifier: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString statementWithNames(const QString& pattern, const QStringList& quotedNames)
{
    // One pass, so a name that happens to hold "%2" is never replaced again.
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // One digit only: %12 is place 1 followed by a 2. A place without a name, such as %0,
        // stays as written.
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            const int place = pattern.at(i + 1).digitValue();
            if (place >= 1 && place <= quotedNames.size()) {
                text += quotedNames.at(place - 1);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}
