/*
 * Converts one column's values between user text, typed QVariants and database storage, while the
 * values themselves stay in the data set's buffer. Reads fetch the typed value from that buffer
 * and adapt it to the type asked for, falling back to zero, false or an invalid date. Writes go
 * through parseText() or convert(), which throw on bad input, and then through assign() into the
 * buffer. fromStorage() and toStorage() are the database side; unlike user input, a stored value
 * that does not fit becomes null instead of an error.
 */
#include "platform/data/Field.h"

#include "platform/data/CodePoints.h"

#include "platform/data/DataSet.h"
#include "platform/system/FormDates.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

// A width given for any type but Text is dropped, so only text fields are ever cut to a length.
Field::Field(DataSet* dataSet, int index, const QString& name, Type type, int width)
    : m_dataSet(dataSet)
    , m_index(index)
    , m_name(name)
    , m_type(type)
    , m_width(type == Type::Text ? width : 0)
{
}

bool Field::isNull() const { return m_dataSet->bufferValue(m_index).isNull(); }

QVariant Field::value() const { return m_dataSet->bufferValue(m_index); }

QString Field::asText() const { return textOf(value()); }

qint64 Field::asInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (m_type) {
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    case Type::Float: return qint64(std::llround(v.toDouble()));
    case Type::Logical: return v.toBool() ? 1 : 0;
    case Type::Date: return 0;
    default: break;
    }
    bool ok = false;
    // Reached by text and memo fields as well; text that is no whole number, such as "12a", gives
    // 0.
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

double Field::asDouble() const
{
    const QVariant v = value();
    if (v.isNull() || m_type == Type::Date)
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

bool Field::asBool() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (m_type == Type::Logical)
        return v.toBool();
    // Other types count as true only when their text is "True" in any case, so an integer field
    // holding 1 gives false.
    return asText().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (m_type == Type::Date)
        return v.toDate();
    return parseDate(v.toString());
}

void Field::clear() { assign(QVariant()); }

void Field::setText(const QString& text) { assign(parseText(text)); }

void Field::setValue(const QVariant& value) { assign(convert(value)); }

void Field::setInt(qint64 value) { setValue(QVariant(value)); }

void Field::setDouble(double value) { setValue(QVariant(value)); }

void Field::setBool(bool value) { setValue(QVariant(value)); }

void Field::setDate(const QDate& value) { setValue(value.isValid() ? QVariant(value) : QVariant()); }

// The one way into the buffer for every setter. The argument is converted before this runs, so a
// value that fails to convert leaves the buffer untouched, and on a read-only field the conversion
// error comes before the read-only one.
void Field::assign(const QVariant& typed)
{
    if (isReadOnly())
        throw DbError(QStringLiteral("Field '%1' cannot be modified.").arg(m_name));
    m_dataSet->writeBuffer(this, typed);
}

QVariant Field::parseText(const QString& text) const
{
    switch (m_type) {
    case Type::Text:
        // Controls are taken out before the cut, so they use up none of the width.
        return CodePoints::fit(CodePoints::withoutControls(text), m_width);
    case Type::Memo:
        return CodePoints::withoutControls(text);
    case Type::Integer:
    case Type::AutoInc: {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        // Integer is held to 32 bits while AutoInc takes the full 64: 2147483648 is refused for
        // the first and accepted for the second. A failed parse yields 0, which is in range, so ok
        // has to be tested as well.
        const bool inRange = m_type == Type::AutoInc || (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max());
        if (!ok || !inRange)
            throw FieldConversionError(QStringLiteral("'%1' is not a valid integer value for field '%2'.").arg(text, m_name));
        return n;
    }
    case Type::Float: {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        bool ok = false;
        // The form with a decimal point is tried first, so "1.5" means the same in every region
        // and the output of formatFloat() can be read back. Only text refused here is tried by the
        // user's own locale.
        double d = QLocale::c().toDouble(t, &ok);
        if (!ok)
            d = QLocale().toDouble(t, &ok);
        // The finite test keeps out words such as "inf" and "nan", which can parse as doubles.
        if (!ok || !std::isfinite(d))
            throw FieldConversionError(QStringLiteral("'%1' is not a valid floating point value for field '%2'.").arg(text, m_name));
        return d;
    }
    case Type::Logical: {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        throw FieldConversionError(QStringLiteral("'%1' is not a valid boolean value for field '%2'.").arg(text, m_name));
    }
    case Type::Date: {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        const QDate d = parseDate(t);
        if (!d.isValid())
            throw FieldConversionError(QStringLiteral("'%1' is not a valid date for field '%2'.").arg(text, m_name));
        return d;
    }
    }
    return {};
}

// Values already of the field's kind are mostly returned directly; the others are turned into text
// and sent through parseText(), so the same range, width and format rules apply as for typed
// input.
QVariant Field::convert(const QVariant& value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return parseText(value.toString());
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // A date and time keeps the date only.
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        if (m_type == Type::Date)
            return d.isValid() ? QVariant(d) : QVariant();
        // A text field receives the date as the forms show it; an integer field throws, as that
        // text is no number.
        return parseText(formatDate(d));
    }
    case QMetaType::Bool:
        if (m_type == Type::Logical)
            return value.toBool();
        // A number field refuses a bool: it gets the word "True" or "False", not 1 or 0.
        return parseText(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    case QMetaType::Double:
    case QMetaType::Float:
        if (m_type == Type::Float)
            return value.toDouble();
        if (m_type == Type::Integer || m_type == Type::AutoInc) {
            const double d = value.toDouble();
            // Fractions are refused, not rounded: 5.0 goes on as "5", while 5.5 throws.
            if (d != std::floor(d))
                throw FieldConversionError(QStringLiteral("'%1' is not a valid integer value for field '%2'.").arg(formatFloat(d), m_name));
        }
        return parseText(formatFloat(value.toDouble()));
    default:
        break;
    }
    if (value.canConvert<qint64>() && (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                                       || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong)) {
        if (m_type == Type::Float)
            return value.toDouble();
        // The decimal text passes the 32-bit check of an Integer field and the cut of a Text
        // field. A logical field refuses 1 here, although fromStorage() reads a stored 1 as true.
        return parseText(QString::number(value.toLongLong()));
    }
    return parseText(value.toString());
}

QString Field::textOf(const QVariant& typed) const
{
    if (typed.isNull() || !typed.isValid())
        return {};
    switch (m_type) {
    case Type::Text:
    case Type::Memo: return typed.toString();
    case Type::Integer:
    case Type::AutoInc: return QString::number(typed.toLongLong());
    case Type::Float: return formatFloat(typed.toDouble());
    case Type::Logical: return typed.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Date: return formatDate(typed.toDate());
    }
    return {};
}

// Applies no width, 32-bit range or control character rule, so text longer than the field's width
// is shown whole until it is written again.
QVariant Field::fromStorage(const QVariant& stored) const
{
    if (stored.isNull() || !stored.isValid())
        return {};
    switch (m_type) {
    case Type::Text:
    case Type::Memo: return stored.toString();
    case Type::Integer:
    case Type::AutoInc: {
        bool ok = false;
        const qint64 n = stored.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case Type::Float: {
        bool ok = false;
        const double d = stored.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case Type::Logical: {
        // Text needs its own reading, since "True" is no number; words other than the four
        // accepted forms become null, not false.
        if (stored.typeId() == QMetaType::QString) {
            const QString t = stored.toString().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
                return true;
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                return false;
            return {};
        }
        return stored.toLongLong() != 0;
    }
    case Type::Date: {
        // ISO date, possibly followed by a time.
        const QString t = stored.toString().trimmed();
        // The first ten characters are the date part: "1950-03-05 14:30:00" gives 1950-03-05.
        // Other forms fall through to parseDate().
        QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid())
            d = parseDate(t);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    }
    return {};
}

// The counterpart of fromStorage(): true becomes 1 and March 5, 1950 becomes "1950-03-05", both of
// which it reads back to the same value.
QVariant Field::toStorage(const QVariant& typed) const
{
    if (typed.isNull() || !typed.isValid())
        return {};
    switch (m_type) {
    case Type::Logical: return typed.toBool() ? 1 : 0;
    case Type::Date: return typed.toDate().toString(Qt::ISODate);
    default: return typed;
    }
}

QString Field::dateFormat() { return FormDates::kFormat; }

QString Field::formatDate(const QDate& date) { return FormDates::text(date); }

QDate Field::parseDate(const QString& text)
{
    const QDate d = FormDates::parse(text);
    // Two-digit years are not dates: they cannot be read across centuries.
    if (d.isValid() && d.year() < 100)
        return {};
    return d;
}

QString Field::formatFloat(double value)
{
    // Uses the fewest digits that still read back as the same double, so 0.1 shows as "0.1", and
    // 'f' rules out an exponent.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// The tests run in order and the first match wins.
Field::Type Field::typeFromDeclared(const QString& declared, bool primaryKey, int* width)
{
    const QString t = declared.trimmed().toUpper();
    if (width)
        *width = 0;
    // Only a character type with a length counts as Text: "VARCHAR(30)" gives width 30, while a
    // bare "VARCHAR" ends up as Memo with width 0.
    static const QRegularExpression sized(QStringLiteral("^(?:N?VAR)?CHAR(?:ACTER)?\\s*\\(\\s*(\\d+)\\s*\\)"));
    const QRegularExpressionMatch m = sized.match(t);
    if (m.hasMatch()) {
        if (width)
            *width = m.captured(1).toInt();
        return Type::Text;
    }
    // "BIGINT" and "SMALLINT" match as well. Only a primary key declared exactly "INTEGER" becomes
    // AutoInc, and thereby read-only; this follows SQLite, where a key declared "INT" is not
    // filled in from the row id.
    if (t.contains(QLatin1String("INT")))
        return primaryKey && t == QLatin1String("INTEGER") ? Type::AutoInc : Type::Integer;
    if (t.startsWith(QLatin1String("BOOL")) || t.startsWith(QLatin1String("LOGICAL")))
        return Type::Logical;
    // An exact match: "DATETIME" falls through to Memo, which keeps its time part.
    if (t == QLatin1String("DATE"))
        return Type::Date;
    // Prefixes are enough here, so "DECIMAL(10,2)" is a Float; its precision and scale are not
    // kept.
    if (t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("FLOAT")) || t.startsWith(QLatin1String("REAL"))
        || t.startsWith(QLatin1String("DECIMAL")) || t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("MONEY")))
        return Type::Float;
    // TEXT, MEMO, CLOB, no declared type and anything else: kept as written.
    return Type::Memo;
}
