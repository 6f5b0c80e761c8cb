#pragma once

#include <QString>

class Connection;

// The tables of the reference database "mRefDB" that the medication and
// ICD-10 lookups read, from the schema resource.
namespace ReferenceSchema {

// The trigram index over the ICD-10 codes and descriptions, beside their table.
constexpr auto kSearchIndex = "ICD10_SEARCH";
// The name under which REFERENCE_INFO keeps the medication data's credit.
constexpr auto kMedicationCredit = "medication_credit";

// Creates every reference table and index the database lacks, in one transaction.
void create(const Connection& connection);
// The same inside the caller's transaction.
void createMissing(const Connection& connection);

// The trigram index over ICD10_FORM_CODE and ICD10_TEXT, built anew from the
// codes' rows; does nothing where this SQLite has no FTS5.
void buildSearchIndex(const Connection& connection);
void dropSearchIndex(const Connection& connection);
bool hasSearchIndex(const Connection& connection);

// A value of REFERENCE_INFO; "" when the database has no such table or row.
QString info(const Connection& connection, const QString& name);
void setInfo(const Connection& connection, const QString& name, const QString& value);

}  // namespace ReferenceSchema
