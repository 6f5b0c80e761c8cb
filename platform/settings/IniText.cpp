/*
 * Walks through the raw bytes of an INI file line by line and returns the first problem with its
 * line number, or nothing. Each line is tested for its encoding, then for control characters, then
 * for its form.
 */
#include "platform/settings/IniText.h"

#include <QList>
#include <QStringDecoder>

namespace IniText {
namespace {

bool isControl(QChar c) { return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f; }

// A section, a key with "=", a comment or nothing.
bool isIniLine(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return true;
    // "[a]" has its bracket at 2 and passes; "[]" has it at 1 and is refused.
    if (t.startsWith(QLatin1Char('[')))
        return t.indexOf(QLatin1Char(']')) > 1;
    // "=5" has no key and is refused, while "a=" is a key with an empty value.
    return t.indexOf(QLatin1Char('=')) > 0;
}

}  // namespace

std::optional<Problem> check(const QByteArray& bytes)
{
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const QList<QByteArray> lines = text.split('\n');
    bool continued = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray raw = lines.at(i);
        // Without this, each line of a file with Windows line ends would fail as holding a control
        // character.
        if (raw.endsWith('\r'))
            raw.chop(1);
        const int number = int(i + 1);
        // A stateless decoder reports a sequence cut off at the end of the line as an error
        // instead of waiting for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder.decode(raw);
        if (decoder.hasError())
            return Problem {number, QStringLiteral("is not UTF-8 text (save the file as UTF-8)")};
        for (const QChar c : line) {
            if (isControl(c))
                return Problem {number, c.isNull() ? QStringLiteral("holds a NUL character") : QStringLiteral("holds a control character")};
        }
        // A value ending in a backslash goes on in the next line.
        if (!continued && !isIniLine(line))
            return Problem {number, QStringLiteral("is neither a [section], a key=value line nor a comment")};
        // After "a=x\" the next line may be any text, and it can carry the value on in the same
        // way.
        continued = line.endsWith(QLatin1Char('\\'));
    }
    return std::nullopt;
}

}  // namespace IniText
