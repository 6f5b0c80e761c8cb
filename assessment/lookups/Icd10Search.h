#pragma once

#include "platform/data/QueryDataSet.h"

#include <QString>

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
class Icd10Search {
public:
    enum class SearchBy { Code, Name };

    explicit Icd10Search(const Connection& referenceDatabase);

    QueryDataSet& rows() { return m_rows; }
    // Lists every code (the first showing of the lookup).
    void showAll();
    void setSearchBy(SearchBy searchBy) { m_searchBy = searchBy; }
    // Searches again with this text; an empty text lists every code. The first row becomes current.
    void search(const QString& text);
    // The current row's code and description; both empty when nothing is listed.
    Icd10Choice current() const;

    // "%text%" with "\", "%" and "_" escaped by "\".
    static QString containsPattern(const QString& text);

private:
    void run(const QString& sql, const QVariantList& parameters);

    QueryDataSet m_rows;
    SearchBy m_searchBy = SearchBy::Code;
};
