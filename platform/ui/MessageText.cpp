#include "platform/ui/MessageText.h"

#include <QStringList>

namespace MessageText {
namespace {

// A word longer than this would widen the box past the screen.
constexpr qsizetype kLongestShownWord = 100;
// A paragraph longer than this is slow to lay out in the details.
constexpr qsizetype kLongestDetailLine = 1000;

// Where to cut text at most `limit` long: after the last blank in its final
// fifth, or at the limit.
qsizetype cutAt(QStringView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.size();
    for (qsizetype i = limit; i > limit - limit / 5; --i) {
        if (text.at(i - 1).isSpace())
            return i;
    }
    return limit;
}

// Breaks every line longer than `longest` into lines no longer than it.
QString breakLongLines(QStringView text, qsizetype longest)
{
    QString out;
    out.reserve(text.size() + text.size() / longest + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(start, end - start);
        while (line.size() > longest) {
            const qsizetype cut = cutAt(line, longest);
            out += line.left(cut).trimmed();
            out += QLatin1Char('\n');
            line = line.mid(cut);
        }
        out += line;
        if (end < text.size())
            out += QLatin1Char('\n');
        start = end + 1;
    }
    return out;
}

// Long words only: an ordinary sentence is left for the box to wrap.
QString breakLongWords(const QString& text)
{
    QString out;
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kLongestShownWord) {
            out += QLatin1Char('\n');
            run = 1;
        }
        out += c;
    }
    return out;
}

}  // namespace

BoxText split(const QString& text, qsizetype shownLines)
{
    shownLines = qBound(qsizetype(1), shownLines, kShownLines);
    const qsizetype shownCharacters = kShownCharacters * shownLines / kShownLines;
    // The end of the last line shown, when there are more.
    qsizetype lineLimit = text.size();
    qsizetype from = 0;
    for (qsizetype line = 1; line <= shownLines; ++line) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), from);
        if (newline < 0)
            break;
        if (line == shownLines && !QStringView(text).mid(newline).trimmed().isEmpty())
            lineLimit = newline;
        from = newline + 1;
    }
    if (lineLimit >= text.size() && text.size() <= shownCharacters)
        return {breakLongWords(text), {}};

    const QStringView start = QStringView(text).left(qMin(lineLimit, shownCharacters));
    const qsizetype cut = start.size() < shownCharacters ? start.size() : cutAt(start, shownCharacters);
    BoxText boxText;
    boxText.shown = breakLongWords(start.left(cut).trimmed().toString()) + QStringLiteral(" …\n\n(More is under Show Details.)");
    if (text.size() <= kDetailCharacters) {
        boxText.details = breakLongLines(text, kLongestDetailLine);
    } else {
        const qsizetype kept = cutAt(text, kDetailCharacters);
        boxText.details = breakLongLines(QStringView(text).left(kept), kLongestDetailLine)
            + QStringLiteral("\n\n(… %1 more characters are not shown.)").arg(text.size() - kept);
    }
    return boxText;
}

QString codePoint(char32_t c)
{
    return QStringLiteral("U+%1").arg(QString::number(quint32(c), 16).toUpper(), 4, QLatin1Char('0'));
}

namespace {

QString namingControls(const QString& text, bool keepLines)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool line = c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
        // A line or paragraph separator would break the line as unseen as a line break does.
        const bool unseen = c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
        // In angle brackets, so the name stands apart from digits around it: "54<U+0000>3".
        if (unseen && !(keepLines && line))
            out += QLatin1Char('<') + codePoint(c.unicode()) + QLatin1Char('>');
        else
            out += c;
    }
    return out;
}

}  // namespace

QString withControlsNamed(const QString& text) { return namingControls(text, false); }

QString withControlsNamedKeepingLines(const QString& text) { return namingControls(text, true); }

}  // namespace MessageText
