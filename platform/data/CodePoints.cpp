#include "platform/data/CodePoints.h"

#include "platform/ui/MessageText.h"

#include <QStringList>

#include <algorithm>

namespace CodePoints {
namespace {

// Qt counts every category but the Other_* ones printable, the line and
// paragraph separators too; a one-line box shows those as a blank and a
// message breaks its line at them, so they are not printable here.
bool printable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: return QChar::isPrint(c);
    }
}

// Shows on its own between quotes: printable, and neither a mark that sits
// on the character before it nor a space other than the blank, which would
// read as nothing or as a blank.
bool showsAlone(char32_t c)
{
    if (!printable(c))
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return false;
    case QChar::Separator_Space: return c == U' ';
    default: return true;
    }
}

// Units of the character starting at `i`: two for a whole surrogate pair.
qsizetype unitsAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The UTF-16 index where the character numbered `count` starts (or the end).
qsizetype unitsOfFirst(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype n = 0; n < count && i < text.size(); ++n)
        i += unitsAt(text, i);
    return i;
}

// Each whole character of the text with a letter and its accent composed
// into the one they show ("e" and U+0301 as "é"), and its number.
template <typename Visit>
void eachComposed(const QString& text, Visit visit)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    for (qsizetype i = 0; i < composed.size();) {
        const qsizetype units = unitsAt(composed, i);
        const char32_t c = units == 2 ? QChar::surrogateToUcs4(composed[i], composed[i + 1]) : char32_t(composed[i].unicode());
        visit(QStringView(composed).mid(i, units), c);
        i += units;
    }
}

}  // namespace

qsizetype length(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++n;
    return n;
}

QString left(const QString& text, qsizetype count)
{
    if (count <= 0)
        return {};
    return text.left(unitsOfFirst(text, count));
}

QString right(const QString& text, qsizetype count)
{
    const qsizetype total = length(text);
    if (count >= total)
        return text;
    return text.mid(unitsOfFirst(text, total - qMax<qsizetype>(0, count)));
}

QString fit(const QString& text, qsizetype width)
{
    // A text no longer in units than the width needs no counting.
    if (width <= 0 || text.size() <= width)
        return text;
    return left(text, width);
}

bool isPrintable(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = unitsAt(text, i);
        const char32_t c = units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        if (!printable(c))
            return false;
        i += units;
    }
    return true;
}

QString unprintable(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = unitsAt(text, i);
        const QStringView c = QStringView(text).mid(i, units);
        if (!isPrintable(c))
            out += c;
        i += units;
    }
    return out;
}

QString notShownAlone(const QString& text)
{
    QString out;
    eachComposed(text, [&out](QStringView c, char32_t u) {
        if (!showsAlone(u))
            out += c;
    });
    return out;
}

QString lastNotShownAlone(const QString& text) { return notShownAlone(right(text.normalized(QString::NormalizationForm_C), 1)); }

QString quotable(const QString& text)
{
    QString out;
    eachComposed(text, [&out](QStringView c, char32_t u) {
        if (showsAlone(u))
            out += c;
        else
            out += QLatin1Char('<') + MessageText::codePoint(u) + QLatin1Char('>');
    });
    return out;
}

QString named(const QString& text)
{
    QStringList names;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = unitsAt(text, i);
        const QString c = text.mid(i, units);
        i += units;
        const char32_t u = units == 2 ? QChar::surrogateToUcs4(c.at(0), c.at(1)) : char32_t(c.at(0).unicode());
        const QString name = showsAlone(u) ? QLatin1Char('"') + c + QLatin1Char('"') : MessageText::codePoint(u);
        if (!names.contains(name))
            names << name;
    }
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString withoutControls(const QString& text)
{
    const auto isControl = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F;
    };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c))
            kept.append(c);
    }
    return kept;
}

QString withoutAnyControls(const QString& text)
{
    QString kept = text;
    kept.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return kept;
}

}  // namespace CodePoints
