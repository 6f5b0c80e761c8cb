#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class Connection;

// A code and description chosen in the ICD-10 lookup. OK on an empty list
// gives both empty.
struct Icd10Choice {
    QString code;
    QString description;
    friend bool operator==(const Icd10Choice&, const Icd10Choice&) = default;
};

// The rows of the ICD-10 lookup: every code, or those whose code or
// description contains the search text, always in code order. The text is
// bound as a LIKE pattern with its wildcards escaped, so it matches literally
// (ASCII case ignored). Changing the search kind alone does not search again.
//
// Rows are read a page at a time, as the list reaches them: a search reads
// its first page only, and each page is one short read that stops at the
// page's last row. A search of three characters or more finds its rows
// through the trigram index where the database has one, and checks each
// with the same LIKE, so it lists exactly what a scan would.
class Icd10Search {
public:
    enum class SearchBy { Code, Name };
    static constexpr int kPageRows = 100;

    explicit Icd10Search(const Connection& referenceDatabase);

    // Lists every code (the first showing of the lookup).
    void showAll();
    void setSearchBy(SearchBy searchBy) { m_searchBy = searchBy; }
    // Searches again with this text, without its control characters; an
    // empty text lists every code. The first row becomes current.
    void search(const QString& typed);

    // The rows read so far.
    int rowCount() const { return int(m_billable.size()); }
    // Whether rows beyond those read may match.
    bool canReadMore() const { return m_more; }
    // Reads the next page; returns the number of rows added.
    int readMore();
    // Reads to the end (tests, and a list asked for its last row).
    void readAll();

    QString code(int row) const { return value(row, 0); }
    bool billable(int row) const { return m_billable[size_t(row)]; }
    QString description(int row) const { return value(row, 1); }

    // The current row, -1 when nothing is listed.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    // The current row's code and description; both empty when nothing is listed.
    Icd10Choice current() const;

    // "%text%" with "\", "%" and "_" escaped by "\".
    static QString containsPattern(const QString& text);

private:
    enum class Kind { All, Code, Name, CodeIndexed, NameIndexed };

    void start(Kind kind, const QString& text);
    QString value(int row, int column) const;

    const Connection& m_connection;
    const bool m_hasIndex;
    SearchBy m_searchBy = SearchBy::Code;
    Kind m_kind = Kind::All;
    QStringList m_values;  // what the statement binds before the page key
    QString m_lastKey;     // the code, or for the indexed search the rowid, of the last row read
    bool m_more = false;
    int m_current = -1;
    // Each row's code and description as stored (UTF-8), one after another.
    QByteArray m_bytes;
    std::vector<quint32> m_ends;  // two per row
    std::vector<bool> m_billable;
};
