#pragma once

#include <QString>
#include <QStringView>

// Text widths count whole characters (code points): a character beyond the
// basic plane is two UTF-16 units but one character, and is never cut in half.
namespace CodePoints {

qsizetype length(QStringView text);
// The first `count` characters.
QString left(const QString& text, qsizetype count);
// The last `count` characters.
QString right(const QString& text, qsizetype count);
// Cut to `width` characters when longer; a width of 0 or less leaves it whole.
QString fit(const QString& text, qsizetype width);
// True when the text is not empty and every character in it is printable:
// neither a control, format, private-use or unassigned character nor a line
// or paragraph separator (U+2028, U+2029).
bool isPrintable(QStringView text);
// The characters of the text that are not printable (control, format and
// private-use characters, and the like), whole, in order: what a one-line
// box would hold without showing it.
QString unprintable(const QString& text);
// The characters of the text that do not show as themselves once a letter
// and its accent are composed into one: those that are not printable, an
// accent left apart from its letter, a space other than the blank. Whole,
// in order: what a message quoting the text must name by number, as a quote
// would show them as nothing or as a blank.
QString notShownAlone(const QString& text);
// The text's last character when it does not show as itself (as
// notShownAlone judges it); empty otherwise.
QString lastNotShownAlone(const QString& text);
// The text as a message quotes it: a letter and its accent composed into
// one, and each character that does not show as itself named by its number
// in angle brackets, so that the quote shows what the text holds:
// "1941-07-04<U+00A0>".
QString quotable(const QString& text);
// The distinct characters of the text, in order, as a message names them:
// one that shows on its own in quotes, any other (a control or format
// character, an accent apart from its letter, a space other than the blank)
// by its number: "B", "x" and U+0001.
QString named(const QString& text);
// The text without NUL and the other control characters; tab, CR and LF stay.
// What is stored is always text a server, a file or a printer can take.
QString withoutControls(const QString& text);
// The text without any control character, tab, CR, LF and those from U+0080
// to U+009F included: what a one-line box shows of it.
QString withoutAnyControls(const QString& text);

}  // namespace CodePoints
