#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

// A font as the layout gives it; sizes are in pixels.
struct LayoutFont {
    QString family;
    int pixelSize = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString color = QStringLiteral("#000000");

    // This font with the keys that `overrides` names replaced.
    LayoutFont overriddenBy(const QJsonObject& overrides) const;
    bool operator==(const LayoutFont&) const = default;
};

// One entry of a list control: the text shown and the code stored.
struct ListEntry {
    QString shown;
    QString stored;
    bool operator==(const ListEntry&) const = default;
};

// One control, shape, label or container of the assessment window, as one
// line of the layout resource describes it.
class LayoutElement {
public:
    QString kind;
    QString name;
    QString parent;
    QRect geometry;          // relative to the parent's client area; empty when aligned
    QString align;           // "client" for sheets and scroll boxes that fill their parent
    QString caption;
    QString text;
    QString field;           // bound column, empty when unbound
    QList<ListEntry> items;
    int typingLimit = 0;     // 0: no limit of its own
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    bool tabStop = true;
    int tabOrder = 0;        // 1-based within its page; 0 when not in the tab order
    int tag = 0;             // print Tag
    QString color;           // background, empty for the parent's
    QString hint;
    QString charCase;        // "upper" or empty
    QString mask;            // input mask in Qt's notation
    LayoutFont font;         // resolved: the parent's font with this element's own keys applied
    QJsonObject ownFont;     // the font keys this element sets itself
    QMap<QString, QString> events;  // event name ("change", "exit", ...) -> handler name
    QJsonObject raw;         // the whole line, for the keys only some kinds carry

    // Kinds the nurse types into or chooses with.
    bool isInput() const;
    // The catalogue's word for the kind of control that shows a column
    // (list, edit, maskedit, buttonedit, date, check, memo, display), or
    // empty for kinds the catalogue does not name.
    QString catalogueInput() const;
    bool isGroupBox() const { return kind == QLatin1String("groupbox"); }
    QStringList storedCodes() const;

    // Reads one element; throws std::runtime_error naming `where` on a malformed line.
    static LayoutElement fromJson(const QJsonObject& object, const QString& where);
};
