/*
 * Translates the old mask letters into a Qt input mask and sets it on the edit, keeping the mask
 * as given for editMask().
 */
#include "platform/controls/DBMaskEdit.h"

DBMaskEdit::DBMaskEdit(QWidget* parent)
    : DBEdit(parent)
{
}

void DBMaskEdit::setEditMask(const QString& oldStyleMask)
{
    m_editMask = oldStyleMask;
    setInputMask(toQtMask(oldStyleMask));
}

QString DBMaskEdit::toQtMask(const QString& oldStyleMask)
{
    if (oldStyleMask.isEmpty())
        return {};
    // The parts are mask, save and blank: "00/00/0000;1;_" gives "99/99/9999;_". Without a third
    // part the blank is a space.
    const QStringList parts = oldStyleMask.split(QLatin1Char(';'));
    const QString mask = parts.first();
    QChar blank = QLatin1Char(' ');
    if (parts.size() >= 3 && !parts.at(2).isEmpty())
        blank = parts.at(2).at(0);
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        // The two digits trade places: in Qt 9 is the required digit and 0 the optional one.
        case '0': out += QLatin1Char('9'); break;
        case '9': out += QLatin1Char('0'); break;
        case '#': out += QLatin1Char('#'); break;
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        case '>': out += QLatin1Char('>'); break;
        case '<': out += QLatin1Char('<'); break;
        case '!': break;  // blank trimming side: no Qt equivalent, nothing to do
        case '\\':
            if (i + 1 < mask.size()) {
                ++i;
                const QChar literal = mask.at(i);
                // A literal that Qt would read as a mask letter needs its own backslash: "\A"
                // stays "\A", while "\L" becomes a plain "L".
                if (qtSpecial.contains(literal))
                    out += QLatin1Char('\\');
                out += literal;
            }
            break;
        default:
            if (qtSpecial.contains(c))
                out += QLatin1Char('\\');
            out += c;
            break;
        }
    }
    return out + QLatin1Char(';') + blank;
}
