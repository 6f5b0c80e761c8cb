// Loads reference data into a reference database ("mRefDB"), creating its
// tables when the file is new:
//   tendrel-refdb [--medications SAMPLE] ORDER_FILE DATABASE
// ORDER_FILE is the published ICD-10-CM order file (codes and descriptions,
// fixed width, one code a line); its codes replace those in the database.
// SAMPLE is a medication sample in the shape of medications_sample.txt.
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "tools/refdb/ReferenceImport.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tendrel-refdb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loads the ICD-10-CM order file (and a medication sample) into a reference database."));
    parser.addHelpOption();
    const QCommandLineOption medications(QStringLiteral("medications"), QStringLiteral("Medication sample to load."), QStringLiteral("file"));
    parser.addOption(medications);
    parser.addPositionalArgument(QStringLiteral("order-file"), QStringLiteral("The ICD-10-CM order file."));
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("The reference database file (created when missing)."));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2)
        parser.showHelp(2);

    try {
        const Connection database(arguments.at(1));
        ReferenceImport::prepare(database);
        const int codes = ReferenceImport::importIcd10OrderFile(database, arguments.at(0));
        std::printf("%d ICD-10-CM codes loaded.\n", codes);
        if (parser.isSet(medications)) {
            const int entries = ReferenceImport::importMedicationSample(database, parser.value(medications));
            std::printf("%d medication entries loaded.\n", entries);
        }
        // One self-contained file, which the program opens read-only.
        Query::run(database, QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const std::exception& error) {  // ReferenceImportError, DbError
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
