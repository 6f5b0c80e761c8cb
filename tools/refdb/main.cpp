// Loads reference data into a reference database ("mRefDB"), creating the
// file and the tables it lacks:
//   tendrel-refdb [--medications FILE] [ORDER_FILE] DATABASE
// ORDER_FILE is the published ICD-10-CM order file (codes and descriptions,
// fixed width, one code a line); FILE is a medication file in the shape of
// medications_sample.txt. Each set given replaces the one in the database;
// the other set stays. A run that fails keeps nothing.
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
    parser.setApplicationDescription(
        QStringLiteral("Loads the ICD-10-CM order file, a medication file, or both into a reference database. "
                       "Each set given replaces the one in the database; nothing of a failed run is kept."));
    parser.addHelpOption();
    const QCommandLineOption medications(QStringLiteral("medications"), QStringLiteral("Medication file to load."), QStringLiteral("file"));
    parser.addOption(medications);
    parser.addPositionalArgument(QStringLiteral("order-file"), QStringLiteral("The ICD-10-CM order file (optional with --medications)."),
                                 QStringLiteral("[order-file]"));
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("The reference database file (created when missing)."));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    const bool withOrderFile = arguments.size() == 2;
    if (arguments.isEmpty() || arguments.size() > 2 || (!withOrderFile && !parser.isSet(medications)))
        parser.showHelp(2);

    ReferenceImport::Files files;
    files.orderFile = withOrderFile ? arguments.first() : QString();
    files.medicationFile = parser.value(medications);
    try {
        const ReferenceImport::Loaded loaded = ReferenceImport::importIntoDatabase(arguments.last(), files);
        if (!files.orderFile.isEmpty())
            std::printf("%d ICD-10-CM codes loaded.\n", loaded.codes);
        if (!files.medicationFile.isEmpty())
            std::printf("%d medication entries loaded.\n", loaded.medicationEntries);
    } catch (const std::exception& error) {  // ReferenceImportError, DbError
        std::fprintf(stderr, "%s\n", error.what());
        std::fprintf(stderr, "Nothing was loaded; the database is as it was.\n");
        return 1;
    }
    return 0;
}
