#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The columns of a table as the program knows them: type, width, the page
// and kind of control that shows each, and the codes its list stores. The
// assessment table's catalogue is the one source for its schema, the field
// types of the data layer and the agency's copy of the table.
struct Column {
    enum class Type { AutoInc, Text, Integer, Float, Logical, Date, Memo };
    enum class Group { Program, Item, Extra };

    QString name;
    Group group = Group::Item;
    QChar section;          // section letter of an item, null otherwise
    Type type = Type::Text;
    int width = 0;          // characters of a text column
    int page = 0;           // 1..33, or 0 when no control shows it
    QString input;          // list, edit, maskedit, buttonedit, date, check, memo, display, none
    QStringList codes;      // stored codes of a list, in list order
    int typingLimit = 0;    // typing limit where it differs from the width
    bool disabledInLayout = false;

    // The SQLite column type as the delivered schema declares it.
    QString sqlType() const;
};

class ColumnCatalog {
public:
    // Parses the tab-separated catalogue text; throws std::runtime_error on a malformed line.
    static ColumnCatalog parse(const QString& text);
    // The catalogue of the assessment table mnloc30.
    static const ColumnCatalog& mnloc30();

    const QList<Column>& columns() const { return m_columns; }
    // Looks a column up ignoring case; nullptr when unknown.
    const Column* find(const QString& name) const;
    int size() const { return int(m_columns.size()); }

    static QString typeName(Column::Type type);

private:
    QList<Column> m_columns;
    QHash<QString, int> m_byUpperName;
};
