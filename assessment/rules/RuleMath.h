#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The arithmetic the item rules share, apart from any window.
namespace RuleMath {

// "00" to "09" for 0 to 9, otherwise the plain digits ("10", "99").
QString formatScore(int score);

// Rounding of the score rules: RoundN rounds half away from zero.
long double RoundDn(long double x);  // the fraction dropped toward zero
int Sgn(long double x);
long double RoundUp(long double x);  // away from zero when there is a fraction
long double RoundN(long double x);

// Whole years from the birthday to the date; a birthday on the date counts as reached.
int calcAge(const QDate& birthday, const QDate& current);
// The member's age for the rules: an empty birth date reads as 30 December 1899
// (so more than 100); a birth date later in the current year gives -1.
int calculateAge(const QDate& birthDate, const QDate& today);

// The scored items of a summary score, read from their shown texts.
struct ScoreItems {
    bool allEmpty = true;  // every item's text is empty
    int sum = 0;           // the integer items; empty and invalid ones count 0
    int empty = 0;         // items with an empty text
    int notAssessed = 0;   // items shown as "-"
    int invalid = 0;       // items that are no integer (each gets the message)
};
ScoreItems readScoreItems(const QStringList& texts);

// The text of a whole number, or nothing: strict (" 3", "3a", "+" and "" are none).
bool parseInteger(const QString& text, int* value);

}  // namespace RuleMath
