/*
 * Builds new rows in memory against a field list read from the server's catalog, then inserts them
 * over the agency connection. open() comes first, as it fills the list by which fields are found;
 * insert() starts a row, setValue() converts and keeps each value, post() queues the row and
 * applyUpdates() writes the queue. Rows name their fields by index into m_fields, so they are only
 * meaningful with the list they were built on. Refused rows are found through savepoints, and
 * applyUpdates() empties the queue only after a commit.
 */
#include "server/RemoteDataSet.h"

#include "platform/data/CodePoints.h"
#include "platform/data/DbError.h"
#include "server/AgencyConnection.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// PostgreSQL folds unquoted names to lower case, so this mixed-case name must be quoted in
// statements; as a parameter compared with the catalog it is passed as it stands.
const QString kSchema = QStringLiteral("TsvrmMloc");

// Maps the catalog's type names to the conversion that converted() applies. A type not listed
// becomes Other, which is handled as text and left to the server to interpret.
RemoteField::Type typeOf(const QString& dataType)
{
    static const QHash<QString, RemoteField::Type> types {
        {QStringLiteral("boolean"), RemoteField::Type::Logical},
        {QStringLiteral("date"), RemoteField::Type::Date},
        {QStringLiteral("timestamp without time zone"), RemoteField::Type::DateTime},
        {QStringLiteral("timestamp with time zone"), RemoteField::Type::DateTime},
        {QStringLiteral("smallint"), RemoteField::Type::Integer},
        {QStringLiteral("integer"), RemoteField::Type::Integer},
        {QStringLiteral("bigint"), RemoteField::Type::Integer},
        {QStringLiteral("real"), RemoteField::Type::Float},
        {QStringLiteral("double precision"), RemoteField::Type::Float},
        {QStringLiteral("numeric"), RemoteField::Type::Numeric},
        {QStringLiteral("character varying"), RemoteField::Type::Text},
        {QStringLiteral("character"), RemoteField::Type::Text},
        {QStringLiteral("text"), RemoteField::Type::Text},
    };
    return types.value(dataType, RemoteField::Type::Other);
}

// Completes the sentence "is not ..." in the message of converted(), so each phrase carries its
// own article.
QString typeName(RemoteField::Type type)
{
    switch (type) {
    case RemoteField::Type::Logical: return QStringLiteral("a logical value");
    case RemoteField::Type::Date: return QStringLiteral("a date");
    case RemoteField::Type::DateTime: return QStringLiteral("a date and time");
    case RemoteField::Type::Integer: return QStringLiteral("a whole number");
    case RemoteField::Type::Float:
    case RemoteField::Type::Numeric: return QStringLiteral("a number");
    case RemoteField::Type::Text:
    case RemoteField::Type::Other: return QStringLiteral("text");
    }
    return {};
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray; }

}  // namespace

QStringList RemoteDataSet::providerNames()
{
    return {QStringLiteral("dspMloc"), QStringLiteral("dspcalmain"), QStringLiteral("dspfrmh1700")};
}

RemoteDataSet::RemoteDataSet(AgencyConnection& connection, const QString& providerName)
    : m_connection(connection)
    , m_provider(providerName)
{
}

void RemoteDataSet::open()
{
    if (m_open)
        return;
    if (!providerNames().contains(m_provider))
        throw DbError(QStringLiteral("The agency's server offers no provider \"%1\".").arg(m_provider));
    // The catalog view lists only columns that the current database user may access, so a table
    // without rights looks the same as one that does not exist: no rows.
    const AgencyRows columns = m_connection.exec(
        QStringLiteral("SELECT column_name, data_type, character_maximum_length, is_identity, is_generated, column_default "
                       "FROM information_schema.columns WHERE table_schema = $1 AND table_name = $2 ORDER BY ordinal_position"),
        {kSchema, m_provider});
    QList<RemoteField> fields;
    for (const QVariantList& column : columns.rows) {
        RemoteField f;
        f.name = column.value(0).toString();
        f.type = typeOf(column.value(1).toString());
        // The length is NULL for types without one, and toInt() turns that into 0.
        f.width = column.value(2).toInt();
        // Three ways in which the server supplies a value itself: an identity column, a generated
        // column, or a default drawn from a sequence. setValue() refuses such fields.
        f.readOnly = column.value(3).toString() == QLatin1String("YES") || column.value(4).toString() == QLatin1String("ALWAYS")
            || column.value(5).toString().startsWith(QLatin1String("nextval("));
        fields.append(f);
    }
    if (fields.isEmpty())
        throw DbError(QStringLiteral("The agency's server has no provider \"%1\" that this installation may use.").arg(m_provider));
    // The members are replaced only now, so a query that fails or finds nothing leaves the earlier
    // field list as it was.
    m_fields = fields;
    m_byName.clear();
    m_byUpperName.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        m_byName.insert(m_fields.at(i).name, i);
        // If two names differ only in case, the later one takes this entry; the exact names stay
        // apart in m_byName, which is searched first.
        m_byUpperName.insert(m_fields.at(i).name.toUpper(), i);
    }
    m_open = true;
}

// Drops the row being built and the queued rows along with the open state, as their indices belong
// to the list that the next open() replaces. The field list itself stays readable until then.
void RemoteDataSet::close()
{
    m_open = false;
    m_inserting = false;
    m_row.clear();
    m_pending.clear();
    m_refusals.clear();
}

void RemoteDataSet::requireOpen() const
{
    if (!m_open)
        throw DbError(QStringLiteral("The server's data set \"%1\" is not open.").arg(m_provider));
}

// The pointer leads into m_fields and must not be kept across another open().
const RemoteField* RemoteDataSet::findField(const QString& name) const
{
    const auto exact = m_byName.constFind(name);
    if (exact != m_byName.constEnd())
        return &m_fields.at(*exact);
    const auto anyCase = m_byUpperName.constFind(name.toUpper());
    return anyCase == m_byUpperName.constEnd() ? nullptr : &m_fields.at(*anyCase);
}

QStringList RemoteDataSet::inFieldOrder(QStringList names) const
{
    const auto position = [this](const QString& name) {
        const RemoteField* field = findField(name);
        // A field's distance from the start of the list is its position; an unknown name gets the
        // list's size, one past the last field. The stable sort keeps several unknown names in the
        // order given.
        return field ? field - m_fields.constData() : m_fields.size();
    };
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return position(a) < position(b); });
    return names;
}

const RemoteField& RemoteDataSet::fieldFor(const QString& name) const
{
    const RemoteField* field = findField(name);
    if (!field)
        throw DbError(QStringLiteral("The server's data set \"%1\" has no field \"%2\".").arg(m_provider, name));
    return *field;
}

// A row begun earlier but not posted is discarded without notice.
void RemoteDataSet::insert()
{
    requireOpen();
    m_row.clear();
    m_inserting = true;
}

// Returns an invalid QVariant for NULL, a value of the field's type otherwise, and throws when the
// value does not fit. Numeric is the exception: it comes back as text.
QVariant RemoteDataSet::converted(const RemoteField& field, const QVariant& value) const
{
    const auto wrong = [&] {
        // The value itself stays out of the message: it may be a client's number.
        return DbError(QStringLiteral("The value given for the field \"%1\" of \"%2\" is not %3.")
                           .arg(field.name, m_provider, typeName(field.type)));
    };
    if (!value.isValid() || value.isNull())
        return QVariant();
    // Blank text means "no value" for a number, date or logical field, so "  " becomes NULL. Text
    // fields go on to their own case, where an empty text is kept apart from NULL.
    if (isText(value) && field.type != RemoteField::Type::Text && field.type != RemoteField::Type::Other
        && value.toString().trimmed().isEmpty())
        return QVariant();

    bool ok = false;
    switch (field.type) {
    case RemoteField::Type::Logical: {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        if (isText(value)) {
            const QString t = value.toString().trimmed();
            // Words match in any case, so "TRUE" passes. Text "2" is refused, while the number 2
            // reaches the test below and counts as true.
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                return false;
            throw wrong();
        }
        const qlonglong n = value.toLongLong(&ok);
        if (!ok)
            throw wrong();
        return n != 0;
    }
    case RemoteField::Type::Integer: {
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            // 2.0 becomes 2, but 2.5 is refused rather than rounded or cut, as are NaN and
            // infinity.
            if (!std::isfinite(d) || d != std::trunc(d))
                throw wrong();
            return qlonglong(d);
        }
        // Text must itself be a whole number once trimmed: " 42 " gives 42, while "2.0" is
        // refused.
        const qlonglong n = isText(value) ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            throw wrong();
        return n;
    }
    case RemoteField::Type::Float: {
        const double d = isText(value) ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        // Text such as "nan" or "inf" can parse as a double, so a successful parse alone is not
        // enough.
        if (!ok || !std::isfinite(d))
            throw wrong();
        return d;
    }
    case RemoteField::Type::Numeric: {
        // The double serves to check that the value is a finite number. Text then goes on as
        // typed, " 12.50 " as "12.50", while a number is written with four decimals, 2.5 as
        // "2.5000".
        const double d = isText(value) ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw wrong();
        // Kept as decimal text so the server rounds it, not a binary fraction.
        return isText(value) ? value.toString().trimmed() : QString::number(d, 'f', 4);
    }
    case RemoteField::Type::Date: {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate();
        // The time of day is dropped.
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        // Only ISO text is read: "2024-03-05" passes, "05.03.2024" is refused.
        const QDate d = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
        if (!d.isValid())
            throw wrong();
        return d;
    }
    case RemoteField::Type::DateTime: {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime();
        // The first moment of that day in local time, which is midnight unless a clock change
        // skips it.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().startOfDay();
        const QDateTime d = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
        if (!d.isValid())
            throw wrong();
        return d;
    }
    case RemoteField::Type::Text:
    case RemoteField::Type::Other:
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        // An empty text is text, not NULL. A control character an older
        // version let in is left behind: it would make the form unsendable.
        return value.toString().isNull() ? QStringLiteral("") : CodePoints::withoutControls(value.toString());
    }
    return value;
}

// Setting a field twice keeps its place in the row and replaces the value. Conversion comes before
// the row is touched, so a refused value leaves the earlier one standing.
void RemoteDataSet::setValue(const QString& name, const QVariant& value)
{
    if (!m_inserting)
        throw DbError(QStringLiteral("The server's data set \"%1\" has no new row to set.").arg(m_provider));
    const RemoteField& field = fieldFor(name);
    if (field.readOnly)
        throw DbError(QStringLiteral("The field \"%1\" of \"%2\" is filled in by the server.").arg(field.name, m_provider));
    // fieldFor() returns a reference into m_fields, which is what makes this subtraction a valid
    // index.
    const int index = int(&field - m_fields.constData());
    const QVariant v = converted(field, value);
    for (auto& [i, existing] : m_row) {
        if (i == index) {
            existing = v;
            return;
        }
    }
    m_row.append({index, v});
}

// Covers the row being built, so it must be called before post() clears it. Fields never set are
// absent, whereas fields set to NULL appear as null.
QJsonObject RemoteDataSet::rowAsSent() const
{
    QJsonObject sent;
    for (const auto& [index, value] : m_row)
        sent.insert(m_fields.at(index).name, value.isNull() ? QJsonValue() : QJsonValue(QString::fromUtf8(AgencyConnection::parameterText(value))));
    return sent;
}

// Asks the server itself, one query for each doubtful text, and like rowAsSent() looks only at the
// row not yet posted.
QStringList RemoteDataSet::fieldsTheServerCannotStore()
{
    // SQL_ASCII keeps the bytes as they come, so they read back as they were sent.
    const QByteArray encoding = m_connection.serverEncoding();
    if (encoding == "UTF8" || encoding == "SQL_ASCII")
        return {};
    QStringList fields;
    for (const auto& [index, value] : m_row) {
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString text = value.toString();
        // ASCII is common to PostgreSQL's server encodings, so only text with a character from
        // 0x80 up costs a query: "Muller" is skipped, "Müller" is tried.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            continue;
        // The server converts a parameter as it arrives: one that it cannot hold is refused, never stored garbled.
        try {
            m_connection.exec(QStringLiteral("SELECT $1::text"), {text});
        } catch (const AgencyError& e) {
            // 22P05 is an untranslatable character and 22021 one outside the encoding's
            // repertoire. Other errors say nothing about the text and are passed on.
            if (e.kind() != AgencyError::Kind::Refused || (e.sqlState() != "22P05" && e.sqlState() != "22021"))
                throw;
            fields.append(m_fields.at(index).name);
        }
    }
    return fields;
}

// Does nothing without a new row, which lets applyUpdates() call it unconditionally. A row with no
// fields set is queued as well.
void RemoteDataSet::post()
{
    if (!m_inserting)
        return;
    m_pending.append(m_row);
    m_row.clear();
    m_inserting = false;
}

void RemoteDataSet::cancel()
{
    m_row.clear();
    m_inserting = false;
}

void RemoteDataSet::insertRow(const Row& row)
{
    const QString table = quoteIdentifier(kSchema) + QLatin1Char('.') + quoteIdentifier(m_provider);
    QString sql;
    QVariantList values;
    // SQL has no empty column list, so a row with nothing set needs the DEFAULT VALUES form.
    if (row.isEmpty()) {
        sql = statementWithNames(QStringLiteral("INSERT INTO %1 DEFAULT VALUES"), {table});
    } else {
        QStringList names;
        QStringList marks;
        for (const auto& [index, value] : row) {
            names.append(quoteIdentifier(m_fields.at(index).name));
            values.append(value);
            // The value was appended just before, so the size is its 1-based parameter number: the
            // first field gets $1, the second $2.
            marks.append(QStringLiteral("$%1").arg(values.size()));
        }
        sql = statementWithNames(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)"),
                                 {table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))});
    }
    m_connection.exec(sql, values);
}

int RemoteDataSet::applyUpdates()
{
    requireOpen();
    // A row still being built is queued too, so callers need not post the last one.
    post();
    // Cleared before the early return, so the reasons left afterwards belong to this call alone.
    m_refusals.clear();
    m_refusalStates.clear();
    if (m_pending.isEmpty())
        return 0;
    m_connection.begin();
    int refused = 0;
    try {
        for (const Row& row : m_pending) {
            // Each row in a savepoint of its own, so every refused row is
            // found and told, not only the first.
            m_connection.exec(QStringLiteral("SAVEPOINT tendrel_row"));
            try {
                insertRow(row);
            } catch (const AgencyError& e) {
                // Only a refusal concerns the row itself; with other errors, trying the remaining
                // rows makes no sense, so the outer handler ends the transaction.
                if (e.kind() != AgencyError::Kind::Refused)
                    throw;
                ++refused;
                m_refusals.append(e.details());
                m_refusalStates.append(e.sqlState());
                // After an error PostgreSQL rejects further commands in the transaction; going
                // back to the savepoint makes it usable for the next row.
                m_connection.exec(QStringLiteral("ROLLBACK TO SAVEPOINT tendrel_row"));
            }
        }
    } catch (...) {
        m_connection.rollback();
        throw;
    }
    // The savepoints have kept the accepted rows alive, so a commit here would store part of the
    // queue. With 3 rows and 1 refused, all 3 are undone and stay queued, and 1 is returned.
    if (refused > 0) {
        m_connection.rollback();
        return refused;
    }
    m_connection.commit();
    // Stands after the commit so that a commit that throws leaves the rows in the queue.
    m_pending.clear();
    return 0;
}
