#pragma once

#include <QString>

// Text rules the state supplement's pages share (pages 30, 31 and 33).
namespace SectionSText {

// A Texas licence state typed in lower or mixed case, which the rules put in upper case.
inline bool isTexasToUpper(const QString& text)
{
    return text == QLatin1String("tx") || text == QLatin1String("Tx") || text == QLatin1String("tX");
}

// A name cleaned for the state's file: every character but "A" to "Z" and "a" to "z" becomes a blank.
inline QString lettersOnly(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!letter)
            c = QLatin1Char(' ');
    }
    return out;
}

}  // namespace SectionSText
