#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Connection;

// The service-plan table frmH1700: its 207 columns in table order, the
// statements that create it with its index on LAST_NAME, and how each
// column's values are held in the program and in the table.
//
// Typed values: text QString, integers qint64, logicals bool, dates QDate,
// money Money; a null QVariant is Null.
namespace ServicePlanRecord {

enum class Kind { AutoInc, Integer, CaseInsensitiveText, Text, Date, Logical, Money };

struct ColumnDef {
    QString name;
    QString typeAsWritten;  // AutoInc, Integer, CIChar( n ), Char( n ), Date, Logical, Money
    Kind kind = Kind::Text;
    int width = 0;          // characters of a text column

    // The local database's form of the type.
    QString sqlType() const;
    // The value as the table keeps it: texts whole, even past the width
    // (nothing is cut or dropped unnamed: the boxes, Validate and the 278
    // name what they do not take), money in ten-thousandths, logicals 0/1,
    // dates ISO text. Throws DbError for an integer beyond the 32-bit range
    // or a value of the wrong kind.
    QVariant toStorage(const QVariant& typed) const;
    // A stored value, typed; what cannot be read as the kind is Null.
    QVariant fromStorage(const QVariant& stored) const;
    // The stored value reads as the kind and a save of what it reads as
    // writes it back byte for byte (Null does); a number kept as text, a
    // date with a time do not.
    bool readsBack(const QVariant& stored) const;
};

inline const QString kTable = QStringLiteral("frmH1700");
inline const QString kPending = QStringLiteral("Pending");
inline const QString kLocked = QStringLiteral("Locked");
inline const QString kCompleted = QStringLiteral("Completed");

const QList<ColumnDef>& columns();
// A column by name, ignoring case; nullptr when the table has none.
const ColumnDef* find(const QString& name);

QStringList createStatements();
// Creates the table and its index when they do not exist yet.
void createTable(const Connection& connection);

}  // namespace ServicePlanRecord
