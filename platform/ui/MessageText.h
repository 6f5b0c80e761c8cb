#pragma once

#include <QString>

// A message box lays out all of its text at once: a server's fault text of a
// megabyte froze the window for many seconds. A long text is shown by its
// readable start, and the rest goes under the box's details, bounded.
namespace MessageText {

// The most a box shows itself.
inline constexpr qsizetype kShownCharacters = 1200;
inline constexpr qsizetype kShownLines = 25;
// The most the details hold; a longer text ends there with a note.
inline constexpr qsizetype kDetailCharacters = 200000;

struct BoxText {
    QString shown;
    QString details;  // empty when the text is shown whole
};

// At most `shownLines` lines shown (kShownLines, or fewer where the screen
// holds fewer), and as many characters as that many lines hold.
BoxText split(const QString& text, qsizetype shownLines = kShownLines);

// How a message names a character it cannot show: "U+0000".
QString codePoint(char32_t c);
// The text with each control character in it (a NUL, a tab, a line break)
// and each line or paragraph separator (U+2028, U+2029) named so, in angle
// brackets ("54<U+0000>3"): a value quoted in a one-line message can neither
// end the message early nor break it, and the name does not run into the
// characters around it.
QString withControlsNamed(const QString& text);
// The same for a text of several lines: its tabs and line breaks stay.
QString withControlsNamedKeepingLines(const QString& text);

}  // namespace MessageText
