#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class Connection;

// The local database as delivered: mnloc30 from its column catalogue and the
// other tables from the schema resource.
namespace LocalSchema {

// CREATE TABLE text of mnloc30, leaving out the named columns (upper case).
QString mnloc30Statement(const QSet<QString>& leaveOut = {});
// The statements of the other delivered tables, in order.
QStringList otherStatements();
// Creates every delivered table in one transaction.
void create(const Connection& connection, const QSet<QString>& leaveOutOfMnloc30 = {});

// The delivered tables: mnloc30 first, then the others in order.
QStringList tableNames();
// Creates the named delivered tables (with their rows and indexes) in one transaction.
void createTables(const Connection& connection, const QStringList& tables);
// The columns a delivered table must have to be the program's own: for
// mnloc30 the assessment's identity and status (the start-up upgrade adds
// newer columns), for the others all of theirs. Upper case.
QStringList requiredColumns(const QString& table);
// Whether a table with these columns is the program's assessment table.
bool isAssessmentTable(const QStringList& columns);

}  // namespace LocalSchema
