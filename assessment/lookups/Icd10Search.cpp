#include "assessment/lookups/Icd10Search.h"

#include "platform/data/CodePoints.h"
#include "platform/data/ReferenceSchema.h"
#include "platform/data/RowStream.h"

namespace {

// The shortest text the trigram index can find.
constexpr int kTrigram = 3;

const QString kColumns = QStringLiteral("SELECT ICD10_FORM_CODE, ICD10CODE_FLAG, ICD10_TEXT FROM ICD10CM_CODES_2015 ");

// The statement of one page: the rows after the last one read (none on the
// first page), in code order, one more than a page to tell whether more follow.
QString pageStatement(const QString& where, bool afterKey)
{
    QString sql = kColumns;
    QStringList conditions;
    if (!where.isEmpty())
        conditions.append(where);
    if (afterKey)
        conditions.append(QStringLiteral("ICD10_FORM_CODE > ?"));
    if (!conditions.isEmpty())
        sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    return sql + QStringLiteral("ORDER BY ICD10_FORM_CODE LIMIT %1").arg(Icd10Search::kPageRows + 1);
}

// The index gives the matching rows in rowid order, which the importer made
// code order; each is checked with the LIKE of the plain search.
QString indexedPageStatement(const QString& column, bool afterKey)
{
    return QStringLiteral("SELECT c.ICD10_FORM_CODE, c.ICD10CODE_FLAG, c.ICD10_TEXT, c.rowid FROM %1 s "
                          "JOIN ICD10CM_CODES_2015 c ON c.rowid = s.rowid "
                          "WHERE s.%1 MATCH ? AND c.%2 LIKE ? ESCAPE '\\' %3"
                          "ORDER BY s.rowid LIMIT %4")
        .arg(QLatin1String(ReferenceSchema::kSearchIndex), column,
             afterKey ? QStringLiteral("AND s.rowid > CAST(? AS INTEGER) ") : QString())
        .arg(Icd10Search::kPageRows + 1);
}

// The text as one phrase of the trigram index in that column: it then matches where the text occurs.
QString phrase(const QString& column, const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return column + QStringLiteral(" : \"") + quoted + QLatin1Char('"');
}

const QString kCode = QStringLiteral("ICD10_FORM_CODE");
const QString kText = QStringLiteral("ICD10_TEXT");

}  // namespace

Icd10Search::Icd10Search(const Connection& referenceDatabase)
    : m_connection(referenceDatabase)
    , m_hasIndex(ReferenceSchema::hasSearchIndex(referenceDatabase))
{
}

void Icd10Search::showAll() { start(Kind::All, {}); }

void Icd10Search::search(const QString& typed)
{
    // A control character pasted into the box is no part of any code or
    // description, and would end the index's phrase early.
    const QString text = CodePoints::withoutAnyControls(typed);
    const bool indexed = m_hasIndex && CodePoints::length(text) >= kTrigram;
    if (text.isEmpty())
        start(Kind::All, {});
    else if (m_searchBy == SearchBy::Code)
        start(indexed ? Kind::CodeIndexed : Kind::Code, text);
    else
        start(indexed ? Kind::NameIndexed : Kind::Name, text);
}

void Icd10Search::start(Kind kind, const QString& text)
{
    m_kind = kind;
    m_values.clear();
    if (kind == Kind::CodeIndexed || kind == Kind::NameIndexed)
        m_values.append(phrase(kind == Kind::CodeIndexed ? kCode : kText, text));
    if (kind != Kind::All)
        m_values.append(containsPattern(text));
    m_lastKey.clear();
    m_bytes.clear();
    m_ends.clear();
    m_billable.clear();
    m_current = -1;
    m_more = true;
    readMore();
    m_current = rowCount() > 0 ? 0 : -1;
}

int Icd10Search::readMore()
{
    if (!m_more)
        return 0;
    const bool afterKey = rowCount() > 0;
    QString sql;
    switch (m_kind) {
    case Kind::All: sql = pageStatement({}, afterKey); break;
    case Kind::Code: sql = pageStatement(QStringLiteral("ICD10_FORM_CODE LIKE ? ESCAPE '\\'"), afterKey); break;
    case Kind::Name: sql = pageStatement(QStringLiteral("ICD10_TEXT LIKE ? ESCAPE '\\'"), afterKey); break;
    case Kind::CodeIndexed: sql = indexedPageStatement(kCode, afterKey); break;
    case Kind::NameIndexed: sql = indexedPageStatement(kText, afterKey); break;
    }
    QStringList values = m_values;
    if (afterKey)
        values.append(m_lastKey);
    RowStream rows(m_connection, sql, values);
    int added = 0;
    while (rows.next()) {
        if (added == kPageRows)
            return added;  // the page's extra row: more follow
        m_bytes.append(rows.bytes(0));
        m_ends.push_back(quint32(m_bytes.size()));
        m_bytes.append(rows.bytes(2));
        m_ends.push_back(quint32(m_bytes.size()));
        m_billable.push_back(rows.integer(1) == 1);
        const bool indexed = m_kind == Kind::CodeIndexed || m_kind == Kind::NameIndexed;
        m_lastKey = indexed ? QString::number(rows.integer(3)) : QString::fromUtf8(rows.bytes(0));
        ++added;
    }
    m_more = false;
    return added;
}

void Icd10Search::readAll()
{
    while (readMore() > 0) {
    }
}

QString Icd10Search::value(int row, int column) const
{
    const size_t end = m_ends[size_t(row) * 2 + size_t(column)];
    const size_t begin = row == 0 && column == 0 ? 0 : m_ends[size_t(row) * 2 + size_t(column) - 1];
    return QString::fromUtf8(m_bytes.constData() + begin, qsizetype(end - begin));
}

void Icd10Search::setCurrentRow(int row)
{
    if (row >= 0 && row < rowCount())
        m_current = row;
}

Icd10Choice Icd10Search::current() const
{
    if (m_current < 0)
        return {};
    return {code(m_current), description(m_current)};
}

QString Icd10Search::containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}
