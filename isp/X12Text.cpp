/*
 * Judges whether a text of the plan can go into a 278 request, and turns text into Windows-1252
 * bytes. Five shared rules each hold a box's caption, its length, the element it is written to and
 * whether it is written in capitals. The entry and value checks compose the text, look for
 * characters the request does not carry and for letters without a usable capital, and look at
 * lengths only when the characters pass. An empty answer means that the text is taken.
 */
#include "isp/X12Text.h"

#include "isp/IspEntries.h"
#include "isp/X12Request.h"
#include "platform/data/CodePoints.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// Windows-1252 at 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Windows-1252 has a byte for this character, so the byte lookup alone would let it through;
// carries has to turn it away by itself.
constexpr char16_t kSoftHyphen = 0x00AD;

// The byte of the character in Windows-1252; nothing when it has none.
std::optional<char> windows1252Byte(char32_t c)
{
    // These characters have the same number in Unicode and in Windows-1252. U+0000 returns here
    // too, so it can never match one of the zeros that mark gaps in the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    const auto* end = std::end(kWindows1252High);
    const auto* at = std::find(std::begin(kWindows1252High), end, c);
    if (c > 0xFFFF || at == end)
        return std::nullopt;
    // The place in the table gives the byte: U+20AC is at index 0 and becomes 0x80, U+2019 is at
    // index 18 and becomes 0x92.
    return char(0x80 + (at - std::begin(kWindows1252High)));
}

// The character as text. QString::fromUcs4 would take U+FEFF at the start for a byte-order mark and drop it.
QString asText(char32_t c)
{
    if (!QChar::requiresSurrogates(c))
        return QString(QChar(c));
    return QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
}

QString asText(const QList<char32_t>& characters)
{
    QString out;
    for (const char32_t c : characters)
        out += asText(c);
    return out;
}

// Whole characters (code points) of the text, each once, in order.
QList<char32_t> distinct(const QString& text)
{
    QList<char32_t> out;
    for (const char32_t c : text.toUcs4()) {
        if (!out.contains(c))
            out << c;
    }
    return out;
}

bool isOne(const QString& characters) { return distinct(characters).size() == 1; }

}  // namespace

const QString X12Text::kTakes =
    QStringLiteral("Western European letters (such as é, ñ or Ø), digits, spaces and punctuation except * : | ~ ^");

const X12Text& X12Text::lastName()
{
    // Built at the first call and shared by all later ones, so callers may keep the reference or a
    // pointer to it.
    static const X12Text rule(QStringLiteral("Last Name"), 20, QStringLiteral("NM103"), true);
    return rule;
}

const X12Text& X12Text::firstName()
{
    static const X12Text rule(QStringLiteral("First Name"), 20, QStringLiteral("NM104"), true);
    return rule;
}

const X12Text& X12Text::middleInitial()
{
    static const X12Text rule(QStringLiteral("Middle Init."), 1, QStringLiteral("NM105"), true);
    return rule;
}

const X12Text& X12Text::serviceCoordinator()
{
    static const X12Text rule(QStringLiteral("Service Coordinator"), 50, QStringLiteral("PER02"), false);
    return rule;
}

const X12Text& X12Text::mcoName()
{
    static const X12Text rule(QStringLiteral("MCO Name"), 50, QStringLiteral("NM103"), true);
    return rule;
}

X12Text::X12Text(QString box, int most, QString element, bool capitals)
    : m_box(std::move(box))
    , m_most(most)
    , m_element(std::move(element))
    , m_capitals(capitals)
{
}

QString X12Text::withoutBlanksAround(const QString& text)
{
    // Only blanks go: a control character at either end is named, not dropped.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

QString X12Text::written(const QString& value) const
{
    // Composing comes before the capitals, so "e" with U+0301 is written as the single character
    // "É" and counts as one in the length check.
    const QString text = withoutBlanksAround(composed(value));
    return m_capitals ? text.toUpper() : text;
}

bool X12Text::carries(char32_t c)
{
    if (c < 0x20 || c == 0x7F || c == kSoftHyphen)
        return false;
    if (c < 0x80)
        return !isX12Separator(QChar(c));
    // A character such as "€" lies far above 0xA0 and is carried because the table gives it a
    // byte.
    return c >= 0xA0 ? windows1252Byte(c).has_value() : false;  // 0x80 to 0x9F: control characters
}

QString X12Text::refused(const QString& text)
{
    QList<char32_t> out;
    for (const char32_t c : distinct(text)) {
        if (!carries(c))
            out << c;
    }
    return asText(out);
}

QString X12Text::withoutCapital(const QString& text) const
{
    if (!m_capitals)
        return {};
    QList<char32_t> out;
    for (const char32_t c : distinct(text)) {
        // The capital can be more than one character, so each of them is tested. "ß" gives "SS"
        // and passes; "µ" gives the Greek capital U+039C, which has no byte in Windows-1252, so
        // "µ" is returned.
        const QList<uint> capital = asText(c).toUpper().toUcs4();
        // A character that is not carried at all is left to refused, so that one message does not
        // name it twice.
        if (carries(c) && !std::all_of(capital.cbegin(), capital.cend(), [](uint u) { return carries(u); }))
            out << c;
    }
    return asText(out);
}

QString X12Text::composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QString X12Text::writtenTooLong(const QString& value, const QString& verb) const
{
    const std::optional<X12ElementLength> element = x12ElementLength(m_element);
    const qsizetype length = written(value).size();
    // A rule without capitals is not measured here, nor is one whose element has no known length.
    if (!m_capitals || !element || length <= element->max)
        return {};
    // Only a letter whose capital is two ("ß", "SS") makes a name longer.
    return QStringLiteral("%1: written in capital letters, the name %2 %3 characters long; it may have at most %4.")
        .arg(m_box, verb)
        .arg(length)
        .arg(element->max);
}

QString X12Text::entryRefusal(const QString& incoming, const QString& after) const
{
    // Only the incoming text is searched for characters, so one already in the box is not blamed
    // on what is typed now. The length is judged on the whole text the box would hold afterwards.
    const QString text = composed(incoming);
    const QString notCarried = refused(text);
    const QString noCapital = withoutCapital(text);
    QStringList words;
    if (!notCarried.isEmpty())
        words << QStringLiteral("%1: %2 cannot go into this box, which takes %3.").arg(m_box, CodePoints::named(notCarried), kTakes);
    if (!noCapital.isEmpty()) {
        const QString who = notCarried.isEmpty() ? QStringLiteral("%1: %2 cannot go into this box").arg(m_box, CodePoints::named(noCapital))
                                                 : QStringLiteral("%1 cannot either").arg(CodePoints::named(noCapital));
        words << QStringLiteral("%1: the name is written in capital letters, and %2 no capital among the letters the box takes.")
                     .arg(who, isOne(noCapital) ? QStringLiteral("it has") : QStringLiteral("they have"));
    }
    if (!words.isEmpty())
        return words.join(QLatin1Char(' '));
    return writtenTooLong(after, QStringLiteral("would be"));
}

QString X12Text::valueRefusal(const QString& held) const
{
    // Judged as the box would take it typed: a letter and its accent as the one character they show.
    const QString value = composed(held);
    const QString notCarried = refused(value);
    const QString noCapital = withoutCapital(value);
    QStringList words;
    if (!notCarried.isEmpty()) {
        words << QStringLiteral("%1: %2 %3 not among what the box takes: %4.")
                     .arg(m_box, CodePoints::named(notCarried), isOne(notCarried) ? QStringLiteral("is") : QStringLiteral("are"), kTakes);
    }
    if (!noCapital.isEmpty()) {
        words << QStringLiteral("%1the name is written in capital letters, and %2 %3 no capital among the letters the box takes.")
                     .arg(words.isEmpty() ? m_box + QStringLiteral(": ") : QStringLiteral("And "), CodePoints::named(noCapital),
                          isOne(noCapital) ? QStringLiteral("has") : QStringLiteral("have"));
    }
    if (!words.isEmpty())
        return words.join(QLatin1Char(' '));
    // The box's own limit counts whole characters as typed; the element's limit, tested after it,
    // counts the capitals. Twenty letters with one "ß" among them fit a box of 20 but are written
    // as 21.
    if (const QString tooMany = IspEntries::tooManyRefusal(m_box, CodePoints::length(value), m_most, QStringLiteral("characters"));
        !tooMany.isEmpty())
        return tooMany;
    return writtenTooLong(value, QStringLiteral("is"));
}

QString X12Text::listCodeRefusal(const QString& box, const QString& code, int most, const QString& noun)
{
    // The last word of the noun is what she chooses: "plan code" gives "Choose the code", "RUG
    // group" gives "Choose the group".
    const QString chooseIt = QStringLiteral(" Choose the %1 from the list.").arg(noun.section(QLatin1Char(' '), -1));
    if (const QString odd = refused(code); !odd.isEmpty())
        return QStringLiteral("%1: %2 cannot be part of a %3.").arg(box, CodePoints::named(odd), noun) + chooseIt;
    if (CodePoints::length(code) > most)
        return QStringLiteral("%1: \"%2\" is not a %3.").arg(box, CodePoints::quotable(code), noun) + chooseIt;
    return {};
}

std::optional<QByteArray> toWindows1252(const QString& text)
{
    QByteArray out;
    // Enough for the whole text, because each character becomes one byte and takes at least one
    // unit of the QString.
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        // NUL would get a byte from the lookup and is refused here. Separators and the soft hyphen
        // do pass: this function asks only whether a byte exists, and carries judges the rest.
        const std::optional<char> byte = c == 0 ? std::nullopt : windows1252Byte(c);
        if (!byte)
            return std::nullopt;
        out += *byte;
    }
    return out;
}

bool isX12Separator(QChar c)
{
    return c == QLatin1Char('*') || c == QLatin1Char(':') || c == QLatin1Char('|') || c == QLatin1Char('~')
        || c == QLatin1Char('^');
}
