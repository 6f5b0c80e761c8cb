#pragma once

#include <QList>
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

// A medication file read whole: the rows of the four tables, each linked to
// the one above by the ids given in the order of the lines, and the credit
// the medication dialog shows.
struct MedicationSet {
    struct Row {
        int id = 0;
        int parent = 0;  // the id of the row above; 0 for a name
        QString code;    // route id, dosage form id or strength; empty for a name
        QString unit;    // strength unit of a detailed form
        QString text;
    };
    QString credit;
    QList<Row> levels[4];  // names, routed forms, routed dosage forms, detailed forms
    int entries() const;
};

namespace ReferenceImport {

// Longest line either file may have, in bytes; a longer one is refused as soon as it is met.
constexpr int kMaxLineBytes = 1000;

// One line of the published ICD-10-CM order file (fixed width: order number
// in 1-5, code without its dot in 7-13, the billable flag in 15, the short
// description in 17-76, the long one from 78). Throws ReferenceImportError
// naming the line and what is wrong for a line of another shape.
Icd10Code parseOrderLine(const QString& line, int lineNumber);

// The codes of an order file, in code order. Both files are UTF-8 text (ASCII
// is UTF-8; a byte-order mark at the start is allowed) with lines ended by
// LF or CR LF; a file that is not, a line cut short or too long, a control
// character, a malformed line or a code given twice is refused with the file,
// the line number and the reason.
QList<Icd10Code> readOrderFile(const QString& path);
// A medication file in the shape of resources/reference/medications_sample.txt,
// refused as an order file is, and for a field that is not what its column holds.
MedicationSet readMedicationFile(const QString& path);

// Adds the reference tables a database lacks (a new database gets all of
// them), inside the caller's transaction; refuses tables that lack a column
// the import writes.
void prepare(const Connection& connection);

// Replace the codes, or the four medication tables and their credit, whole.
// They write inside the caller's transaction.
void loadCodes(const Connection& connection, const QList<Icd10Code>& codes);
void loadMedications(const Connection& connection, const MedicationSet& medications);

// Read a file and replace its set in one transaction; return the number of
// codes, or of lines with an entry.
int importIcd10OrderFile(const Connection& connection, const QString& path);
int importMedicationSample(const Connection& connection, const QString& path);

// What the tool loads: either file, or both.
struct Files {
    QString orderFile;
    QString medicationFile;
};
struct Loaded {
    int codes = 0;
    int medicationEntries = 0;
};

// The tool's run: reads the files given, then replaces their sets in the
// database in one transaction, creating the file when it does not exist. A
// database path that cannot be one (a folder, a file of other data, an empty,
// damaged or cut file, one that cannot be read or written) is refused naming
// the file and what is wrong, before anything is loaded into it.
// Nothing of a failed run is kept (a file it created is removed), and the
// database is left with a rollback journal on every path, so the program can
// open it read-only from a folder it cannot write.
Loaded importIntoDatabase(const QString& databasePath, const Files& files);

}  // namespace ReferenceImport
