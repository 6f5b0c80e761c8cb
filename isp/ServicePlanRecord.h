#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The service-plan table frmH1700: its 207 columns in table order and the
// statements that create it with its index on LAST_NAME.
namespace ServicePlanRecord {

struct ColumnDef {
    QString name;
    QString typeAsWritten;  // AutoInc, Integer, CIChar( n ), Char( n ), Date, Logical, Money
    QString sqlType;        // the local database's form of it
};

const QList<ColumnDef>& columns();
QStringList createStatements();
// Creates the table and its index when they do not exist yet.
void createTable(const Connection& connection);

}  // namespace ServicePlanRecord
