/*
 * Turns one JSON object of a layout file into a checked LayoutElement and answers questions about
 * its kind and list codes. fromJson() pulls each key through typed readers that return a default
 * for an absent key and throw for a wrong type, so a malformed element never comes back half
 * filled. Font keys are only checked and stored in ownFont; the resolved font is made later, when
 * PageLayout::resolveFonts() calls overriddenBy() with the parent's font.
 */
#include "assessment/layout/LayoutElement.h"

#include <QJsonArray>
#include <QSet>

#include <cmath>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(where, what).toStdString());
}

// The ranges numbers may take: wide enough for any page, narrow enough that
// no sum of them overflows.
constexpr int kMaxPosition = 10000;
constexpr int kMaxCount = 32767;

// The fallback is returned without a range check, so a caller may pass one outside the range to
// recognise an absent key, as fromJson() does with -1 for the width and height.
int intValue(const QJsonObject& o, const char* key, int fallback, const QString& where, int lowest, int highest)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // An absent key reads as undefined, which differs from an explicit null: null goes on to the
    // type check and fails there.
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble())
        fail(where, QStringLiteral("'%1' is not a number").arg(QLatin1String(key)));
    const double d = v.toDouble();
    // JSON numbers arrive as doubles. 12.0 passes and becomes 12, while 12.5 fails. The range is
    // tested before the cast because converting a double that does not fit an int is undefined
    // behaviour.
    if (d != std::floor(d) || d < lowest || d > highest)
        fail(where, QStringLiteral("'%1' is %2, not a whole number from %3 to %4").arg(QLatin1String(key)).arg(d).arg(lowest).arg(highest));
    return int(d);
}

bool boolValue(const QJsonObject& o, const char* key, bool fallback, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        fail(where, QStringLiteral("'%1' is not true or false").arg(QLatin1String(key)));
    return v.toBool();
}

QString stringValue(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return {};
    if (!v.isString())
        fail(where, QStringLiteral("'%1' is not a text").arg(QLatin1String(key)));
    return v.toString();
}

}  // namespace

// Starts from a copy and replaces only the keys present, so "bold": false switches off an
// inherited bold while a missing "bold" keeps it. The conversions here do not report wrong types;
// fromJson() has already rejected those for ownFont.
LayoutFont LayoutFont::overriddenBy(const QJsonObject& o) const
{
    LayoutFont f = *this;
    if (o.contains(QLatin1String("family")))
        f.family = o.value(QLatin1String("family")).toString();
    if (o.contains(QLatin1String("size")))
        f.pixelSize = o.value(QLatin1String("size")).toInt();
    if (o.contains(QLatin1String("bold")))
        f.bold = o.value(QLatin1String("bold")).toBool();
    if (o.contains(QLatin1String("italic")))
        f.italic = o.value(QLatin1String("italic")).toBool();
    if (o.contains(QLatin1String("underline")))
        f.underline = o.value(QLatin1String("underline")).toBool();
    if (o.contains(QLatin1String("color")))
        f.color = o.value(QLatin1String("color")).toString();
    return f;
}

// Compares the kind exactly, in lower case. Display kinds such as "dbtext" are not inputs,
// although catalogueInput() has a word for that one.
bool LayoutElement::isInput() const
{
    static const QSet<QString> inputs {
        QStringLiteral("edit"), QStringLiteral("dbedit"), QStringLiteral("rzedit"), QStringLiteral("buttonedit"),
        QStringLiteral("maskedit"), QStringLiteral("datepicker"), QStringLiteral("rzcombo"),
        QStringLiteral("dbcombo"), QStringLiteral("combo"), QStringLiteral("checkbox"),
        QStringLiteral("dbcheckbox"), QStringLiteral("dbmemo"), QStringLiteral("memo")};
    return inputs.contains(kind);
}

// Several kinds share one word: "rzcombo" and "dbcombo" both give "list". The input kinds "edit",
// "combo", "checkbox" and "memo" have no entry, so an empty result does not mean that the element
// is no input.
QString LayoutElement::catalogueInput() const
{
    static const QMap<QString, QString> words {
        {QStringLiteral("rzcombo"), QStringLiteral("list")}, {QStringLiteral("dbcombo"), QStringLiteral("list")},
        {QStringLiteral("dbedit"), QStringLiteral("edit")}, {QStringLiteral("rzedit"), QStringLiteral("edit")},
        {QStringLiteral("maskedit"), QStringLiteral("maskedit")},
        {QStringLiteral("buttonedit"), QStringLiteral("buttonedit")},
        {QStringLiteral("datepicker"), QStringLiteral("date")},
        {QStringLiteral("dbcheckbox"), QStringLiteral("check")}, {QStringLiteral("dbmemo"), QStringLiteral("memo")},
        {QStringLiteral("dbtext"), QStringLiteral("display")}};
    return words.value(kind);
}

// Keeps the order of the items and any repeated codes, so index i here belongs to items[i].
QStringList LayoutElement::storedCodes() const
{
    QStringList codes;
    for (const ListEntry& e : items)
        codes.append(e.stored);
    return codes;
}

LayoutElement LayoutElement::fromJson(const QJsonObject& o, const QString& where)
{
    LayoutElement e;
    e.raw = o;
    e.kind = stringValue(o, "kind", where);
    e.name = stringValue(o, "name", where);
    if (e.kind.isEmpty())
        fail(where, QStringLiteral("element without a kind"));
    if (e.name.isEmpty())
        fail(where, QStringLiteral("element without a name"));
    // From here on errors also carry the element's name, which is known to be non-empty by now.
    const QString at = QStringLiteral("%1 (%2)").arg(where, e.name);
    // The key must be present as a string, but an empty string passes; whether the parent exists
    // is checked in LayoutLoader::parse().
    if (!o.value(QLatin1String("parent")).isString())
        fail(at, QStringLiteral("element without a parent"));
    e.parent = o.value(QLatin1String("parent")).toString();
    e.align = stringValue(o, "align", at);
    // "x" alone decides whether there is geometry. Without it "y", "w" and "h" are not read and
    // the rectangle stays empty; with it a missing "y" counts as 0, but width and height are
    // required.
    const bool placed = o.contains(QLatin1String("x"));
    if (placed) {
        const int w = intValue(o, "w", -1, at, 0, kMaxPosition);
        const int h = intValue(o, "h", -1, at, 0, kMaxPosition);
        if (w < 0 || h < 0)
            fail(at, QStringLiteral("geometry without a width or height"));
        e.geometry = QRect(intValue(o, "x", 0, at, -kMaxPosition, kMaxPosition), intValue(o, "y", 0, at, -kMaxPosition, kMaxPosition), w, h);
    }
    e.caption = stringValue(o, "caption", at);
    e.text = stringValue(o, "text", at);
    e.field = stringValue(o, "field", at);
    const QJsonValue items = o.value(QLatin1String("items"));
    if (!items.isUndefined()) {
        if (!items.isArray())
            fail(at, QStringLiteral("'items' is not a list"));
        for (const QJsonValue& item : items.toArray()) {
            // toArray() gives an empty array for anything that is not an array, so such an entry
            // fails the size test below.
            const QJsonArray pair = item.toArray();
            if (pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString())
                fail(at, QStringLiteral("a list entry is not a [shown, stored] pair"));
            e.items.append({pair.at(0).toString(), pair.at(1).toString()});
        }
    }
    e.typingLimit = intValue(o, "typingLimit", 0, at, 0, kMaxCount);
    e.enabled = boolValue(o, "enabled", true, at);
    e.visible = boolValue(o, "visible", true, at);
    e.readOnly = boolValue(o, "readOnly", false, at);
    e.tabStop = boolValue(o, "tabStop", true, at);
    e.tabOrder = intValue(o, "tabOrder", 0, at, 0, kMaxCount);
    e.tag = intValue(o, "tag", 0, at, -kMaxCount, kMaxCount);
    e.color = stringValue(o, "color", at);
    e.hint = stringValue(o, "hint", at);
    e.charCase = stringValue(o, "charCase", at);
    e.mask = stringValue(o, "mask", at);
    const QJsonValue font = o.value(QLatin1String("font"));
    if (!font.isUndefined() && !font.isObject())
        fail(at, QStringLiteral("'font' is not an object"));
    e.ownFont = font.toObject();
    // The font keys are read when fonts are resolved; their types are checked here.
    const QString inFont = at + QStringLiteral(" font");
    // These calls are made only for their checks and the results are dropped. A size must be a
    // whole number from 1 to 200; the fallback 0 just stands for an absent key.
    intValue(e.ownFont, "size", 0, inFont, 1, 200);
    stringValue(e.ownFont, "family", inFont);
    stringValue(e.ownFont, "color", inFont);
    for (const char* key : {"bold", "italic", "underline"})
        boolValue(e.ownFont, key, false, inFont);
    const QJsonValue events = o.value(QLatin1String("events"));
    if (!events.isUndefined()) {
        if (!events.isObject())
            fail(at, QStringLiteral("'events' is not an object"));
        const QJsonObject map = events.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!it.value().isString() || it.value().toString().isEmpty())
                fail(at, QStringLiteral("event '%1' has no handler name").arg(it.key()));
            e.events.insert(it.key(), it.value().toString());
        }
    }
    return e;
}
