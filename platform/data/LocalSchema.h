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

}  // namespace LocalSchema
