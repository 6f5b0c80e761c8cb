/*
 * Turns a tab-separated text into column descriptions, kept in file order and indexed by
 * upper-case name, and answers questions about them. parse() does the work: it reads line by line,
 * lets parseType() and parseGroup() translate the words, and throws at the first line it cannot
 * accept, so a caller gets a whole catalogue or none. mnloc30() runs it once on the text built
 * into the program and shares the result; find() and sqlType() only read.
 */
#include "platform/data/ColumnCatalog.h"

#include <QFile>

#include <stdexcept>

namespace {

// Matches the word exactly, case included. The line number serves only the error text. typeName()
// gives the same words back, so a new type has to be added in both places and in sqlType().
Column::Type parseType(const QString& text, int line)
{
    static const QHash<QString, Column::Type> types {
        {QStringLiteral("autoinc"), Column::Type::AutoInc}, {QStringLiteral("text"), Column::Type::Text},
        {QStringLiteral("integer"), Column::Type::Integer}, {QStringLiteral("float"), Column::Type::Float},
        {QStringLiteral("logical"), Column::Type::Logical}, {QStringLiteral("date"), Column::Type::Date},
        {QStringLiteral("memo"), Column::Type::Memo}};
    const auto it = types.constFind(text);
    if (it == types.constEnd())
        throw std::runtime_error(QStringLiteral("catalogue line %1: unknown type '%2'").arg(line).arg(text).toStdString());
    return *it;
}

Column::Group parseGroup(const QString& text, int line)
{
    if (text == QLatin1String("program"))
        return Column::Group::Program;
    if (text == QLatin1String("item"))
        return Column::Group::Item;
    if (text == QLatin1String("extra"))
        return Column::Group::Extra;
    throw std::runtime_error(QStringLiteral("catalogue line %1: unknown group '%2'").arg(line).arg(text).toStdString());
}

}  // namespace

QString Column::sqlType() const
{
    switch (type) {
    case Type::AutoInc: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    // Only text columns carry their width into the declaration: a width of 20 gives VARCHAR(20).
    case Type::Text: return QStringLiteral("VARCHAR(%1)").arg(width);
    case Type::Integer: return QStringLiteral("INTEGER");
    case Type::Float: return QStringLiteral("DOUBLE");
    case Type::Logical: return QStringLiteral("BOOLEAN");
    case Type::Date: return QStringLiteral("DATE");
    case Type::Memo: return QStringLiteral("TEXT");
    }
    // Reached only by a value outside the enumeration; the result is then a null string.
    return {};
}

QString ColumnCatalog::typeName(Column::Type type)
{
    switch (type) {
    case Column::Type::AutoInc: return QStringLiteral("autoinc");
    case Column::Type::Text: return QStringLiteral("text");
    case Column::Type::Integer: return QStringLiteral("integer");
    case Column::Type::Float: return QStringLiteral("float");
    case Column::Type::Logical: return QStringLiteral("logical");
    case Column::Type::Date: return QStringLiteral("date");
    case Column::Type::Memo: return QStringLiteral("memo");
    }
    return {};
}

ColumnCatalog ColumnCatalog::parse(const QString& text)
{
    ColumnCatalog catalog;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool headerSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        // The blank test trims a copy and the line itself stays untrimmed, so empty cells at its
        // end still count towards the ten.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!headerSeen) {
            headerSeen = true;  // the column headings
            continue;
        }
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Line numbers in errors count from 1 and include blank and comment lines, so they match
        // what an editor shows.
        if (cells.size() != 10)
            throw std::runtime_error(QStringLiteral("catalogue line %1: expected 10 cells, found %2").arg(i + 1).arg(cells.size()).toStdString());
        Column c;
        c.name = cells[0];
        c.group = parseGroup(cells[1], i + 1);
        c.section = cells[2].isEmpty() ? QChar() : cells[2].at(0);
        c.type = parseType(cells[3], i + 1);
        c.width = cells[4].toInt();
        c.page = cells[5] == QLatin1String("-") ? 0 : cells[5].toInt();
        c.input = cells[6];
        if (!cells[7].isEmpty()) {
            // "a,(blank),b" becomes three codes, the middle one a null string. An empty cell is
            // skipped beforehand because splitting it would yield one empty code.
            for (const QString& code : cells[7].split(QLatin1Char(',')))
                c.codes.append(code == QLatin1String("(blank)") ? QString() : code);
        }
        c.typingLimit = cells[8].toInt();
        c.disabledInLayout = cells[9] == QLatin1String("1");
        // toInt() gives 0 for a cell that is no number, so an unreadable width of a text column is
        // refused here too.
        if (c.type == Column::Type::Text && c.width <= 0)
            throw std::runtime_error(QStringLiteral("catalogue line %1: text column without width").arg(i + 1).toStdString());
        const QString key = c.name.toUpper();
        if (catalog.m_byUpperName.contains(key))
            throw std::runtime_error(QStringLiteral("catalogue line %1: column %2 listed twice").arg(i + 1).arg(c.name).toStdString());
        // The index is taken before the append, when the size is still the position the column is
        // about to get.
        catalog.m_byUpperName.insert(key, int(catalog.m_columns.size()));
        catalog.m_columns.append(c);
    }
    return catalog;
}

const ColumnCatalog& ColumnCatalog::mnloc30()
{
    // Built on the first call. If the lambda throws, the static stays uninitialised and the next
    // call tries again.
    static const ColumnCatalog catalog = [] {
        QFile file(QStringLiteral(":/catalog/mnloc30.tsv"));
        // Text mode turns CRLF into LF; otherwise the last cell could end in a carriage return and
        // never equal "1".
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error("the column catalogue of mnloc30 is missing from the resources");
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return catalog;
}

// The pointer leads into m_columns, so it is good only as long as this catalogue lives.
const Column* ColumnCatalog::find(const QString& name) const
{
    const auto it = m_byUpperName.constFind(name.toUpper());
    return it == m_byUpperName.constEnd() ? nullptr : &m_columns.at(*it);
}
