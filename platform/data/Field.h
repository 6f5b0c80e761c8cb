#pragma once

#include "platform/data/ColumnCatalog.h"
#include "platform/data/DbError.h"

#include <QDate>
#include <QString>
#include <QVariant>

class DataSet;

// A value that cannot be converted to its field's type ("1a" for an integer).
class FieldConversionError : public DbError {
public:
    using DbError::DbError;
};

// One column of a data set's current record.
//
// Values are kept typed: text and memo as QString, integer and auto-increment
// as qint64, float as double, logical as bool, date as QDate; a null QVariant
// is null. Text forms:
//   text n    setText("") stores "" (not null); longer text is cut to n
//   integer   "" is null; a 32-bit decimal number, anything else is refused
//   float     "" is null; shown without exponent ("5125551234")
//   logical   "" is null; "True"/"False" (any case), anything else is refused
//   date      "" is null; month, day and four-digit year, "03/05/1950",
//             in every region (an ISO date is read too)
//   memo      stored as given
// Writing a field needs its data set in edit or insert state; every write
// (also of the same value) tells the bound controls, which then show the
// field and drop their own pending text.
class Field {
public:
    using Type = Column::Type;

    Field(DataSet* dataSet, int index, const QString& name, Type type, int width);

    QString name() const { return m_name; }
    Type type() const { return m_type; }
    int width() const { return m_width; }  // characters of a text field, 0 otherwise
    int index() const { return m_index; }
    DataSet* dataSet() const { return m_dataSet; }
    bool isReadOnly() const { return m_type == Type::AutoInc; }

    bool isNull() const;
    QVariant value() const;  // typed, or null
    QString asText() const;  // "" for null
    QString displayText() const { return asText(); }
    qint64 asInt() const;    // 0 for null
    double asDouble() const; // 0 for null
    bool asBool() const;     // false for null
    QDate asDate() const;    // invalid for null

    void clear();
    void setText(const QString& text);
    void setValue(const QVariant& value);  // converts from any QVariant (text goes through setText)
    void setInt(qint64 value);
    void setDouble(double value);
    void setBool(bool value);
    void setDate(const QDate& value);

    // The typed form of a value for this field; throws FieldConversionError.
    QVariant convert(const QVariant& value) const;
    // The text form of a typed value of this field.
    QString textOf(const QVariant& typed) const;
    // A value as read from the database, typed for this field (never throws;
    // what cannot be read as the type is taken as null).
    QVariant fromStorage(const QVariant& stored) const;
    // The typed value as written into the database: logical 0/1, dates ISO text.
    QVariant toStorage(const QVariant& typed) const;

    // The text format of dates: the forms' "MM/dd/yyyy", whatever the region.
    static QString dateFormat();
    static QString formatDate(const QDate& date);
    static QDate parseDate(const QString& text);  // invalid when the text is no date
    static QString formatFloat(double value);
    // The field type a declared SQL column type stands for; width is set for text.
    static Type typeFromDeclared(const QString& declared, bool primaryKey, int* width);

private:
    void assign(const QVariant& typed);
    QVariant parseText(const QString& text) const;

    DataSet* m_dataSet;
    int m_index;
    QString m_name;
    Type m_type;
    int m_width;
};
