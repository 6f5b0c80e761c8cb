#pragma once

#include <QString>

#include <stdexcept>

class Connection;

// Loading delivered data into a reference database ("mRefDB").
class ReferenceImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Icd10Code {
    QString formCode;  // as written on the form: "E11.9", "S72.001A"
    int billable = 0;  // 1: valid for billing; 0: a category header
    QString text;      // the long description
};

namespace ReferenceImport {

// One line of the published ICD-10-CM order file (fixed width: order number
// in 1-5, code without its dot in 7-13, the billable flag in 15, the short
// description in 17-76, the long one from 78). Throws ReferenceImportError
// naming the line for a line of another shape.
Icd10Code parseOrderLine(const QString& line, int lineNumber);

// Creates the reference tables in a database that has none yet.
void prepare(const Connection& connection);

// Replaces the codes of ICD10CM_CODES_2015 with those of an order file, all or
// nothing; descriptions are cut to the column's 150 characters. Returns the
// number of codes loaded.
int importIcd10OrderFile(const Connection& connection, const QString& path);

// Replaces the rows of the four medication tables with those of a sample file
// (see resources/reference/medications_sample.txt for its shape), all or
// nothing. Returns the number of lines with an entry.
int importMedicationSample(const Connection& connection, const QString& path);

}  // namespace ReferenceImport
