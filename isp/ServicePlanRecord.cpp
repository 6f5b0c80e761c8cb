/*
 * Defines the columns of frmH1700 once and derives everything else from that list: the lookup by
 * name, the CREATE statements and the conversion of each value. build() fills the list on first
 * use, and the index over it is built on the first lookup. Conversions are driven by a column's
 * kind: toStorage throws on what does not fit, while fromStorage answers Null for what it cannot
 * read. readsBack runs one after the other to learn whether a save would change the stored value.
 */
#include "isp/ServicePlanRecord.h"

#include "isp/Money.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/SqlNames.h"
#include "platform/data/Transaction.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <limits>
#include <optional>

namespace ServicePlanRecord {
namespace {

ColumnDef autoInc(const QString& n) { return {n, QStringLiteral("AutoInc"), Kind::AutoInc, 0}; }
ColumnDef integer(const QString& n) { return {n, QStringLiteral("Integer"), Kind::Integer, 0}; }
ColumnDef ciChar(const QString& n, int w) { return {n, QStringLiteral("CIChar( %1 )").arg(w), Kind::CaseInsensitiveText, w}; }
ColumnDef chars(const QString& n, int w) { return {n, QStringLiteral("Char( %1 )").arg(w), Kind::Text, w}; }
ColumnDef date(const QString& n) { return {n, QStringLiteral("Date"), Kind::Date, 0}; }
ColumnDef logical(const QString& n) { return {n, QStringLiteral("Logical"), Kind::Logical, 0}; }
ColumnDef money(const QString& n) { return {n, QStringLiteral("Money"), Kind::Money, 0}; }

// The order here is the column order of the created table. 32 fixed columns come first, then 27
// service rows of six columns and 3 rows of four (174), then COUNTY: 207 in all.
QList<ColumnDef> build()
{
    QList<ColumnDef> c {
        autoInc(QStringLiteral("AUTOID")),       integer(QStringLiteral("GRP_CODE")),
        integer(QStringLiteral("MEDICAID")),     ciChar(QStringLiteral("LAST_NAME"), 20),
        ciChar(QStringLiteral("FIRST_NAME"), 20), ciChar(QStringLiteral("MID_INIT"), 1),
        ciChar(QStringLiteral("PLAN_CODE"), 2),  date(QStringLiteral("EFF_DATE")),
        date(QStringLiteral("ISP_FROM")),        date(QStringLiteral("ISP_TO")),
        date(QStringLiteral("DOB")),             integer(QStringLiteral("SS")),
        logical(QStringLiteral("TA_INITIAL")),   logical(QStringLiteral("TA_ISPCHANGE")),
        logical(QStringLiteral("TA_REASSMNT")),  logical(QStringLiteral("TA_QIT")),
        logical(QStringLiteral("EF_HOSP")),      logical(QStringLiteral("EF_NURSFCLTY")),
        logical(QStringLiteral("EF_HOME")),      logical(QStringLiteral("LA_ALONE")),
        logical(QStringLiteral("LA_WOW")),       logical(QStringLiteral("LA_AL")),
        logical(QStringLiteral("LA_AFC")),       logical(QStringLiteral("LA_FAM")),
        chars(QStringLiteral("RUG"), 3),         logical(QStringLiteral("VNT_24")),
        logical(QStringLiteral("VNT_6_23")),     chars(QStringLiteral("SVC_COORD"), 50),
        money(QStringLiteral("TOTAL_COST")),     money(QStringLiteral("COST_LMT")),
        ciChar(QStringLiteral("MCO_NAME"), 50),  ciChar(QStringLiteral("STATUS"), 20),
    };
    for (int n = 1; n <= 30; ++n) {
        const QString row = QStringLiteral("RW%1_").arg(n);
        c.append(logical(row + QStringLiteral("CDS")));
        c.append(logical(row + QStringLiteral("SERVCAT_CHK")));
        // Every row's vendor is a number, row 21's too: a logical column could not keep it.
        c.append(integer(row + QStringLiteral("VENDORID")));
        // Rows 9 to 11 are costed directly: no units, no rate.
        if (n < 9 || n > 11) {
            c.append(integer(row + QStringLiteral("UNITS")));
            c.append(money(row + QStringLiteral("UNITRATE")));
        }
        c.append(money(row + QStringLiteral("ACOST")));
    }
    c.append(integer(QStringLiteral("COUNTY")));
    return c;
}

// Maps each upper-cased name to its position in columns(), built once on first use. The list does
// not change afterwards, so the positions stay right.
const QHash<QString, int>& indexByUpperName()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> byName;
        const QList<ColumnDef>& all = columns();
        for (int i = 0; i < all.size(); ++i)
            byName.insert(all.at(i).name.toUpper(), i);
        return byName;
    }();
    return index;
}

// A whole number as the table holds it: an integer, or a text of digits
// only. Nothing for anything else: "5123" followed by a NUL and more is not 5123.
std::optional<qlonglong> wholeNumber(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return stored.toLongLong();
    case QMetaType::QString: {
        // The pattern is stricter than toLongLong, which would also take "+5" or a leading blank.
        // The conversion in turn catches a run of digits too long for 64 bits, so both tests are
        // needed.
        static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
        bool ok = false;
        const qlonglong value = stored.toString().toLongLong(&ok);
        return ok && digits.match(stored.toString()).hasMatch() ? std::optional<qlonglong>(value) : std::nullopt;
    }
    // A real number is not taken even when its value is whole, such as 5.0.
    default: return std::nullopt;
    }
}

[[noreturn]] void refuse(const ColumnDef& column, const QVariant& value)
{
    throw DbError(QStringLiteral("The value \"%1\" does not fit the column %2.").arg(value.toString(), column.name));
}

}  // namespace

QString ColumnDef::sqlType() const
{
    const QString quoted = quoteIdentifier(name);
    switch (kind) {
    // SQLite makes a column the row's own key only for this exact type, and AUTOINCREMENT keeps
    // the key of a deleted row from being given out again.
    case Kind::AutoInc: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case Kind::Integer: return QStringLiteral("INTEGER");
    // The collation makes comparisons and sorting on the column ignore the case of ASCII letters;
    // the text itself keeps its case.
    case Kind::CaseInsensitiveText: return QStringLiteral("TEXT COLLATE NOCASE");
    case Kind::Text: return QStringLiteral("TEXT");
    case Kind::Date: return QStringLiteral("TEXT");
    // Null passes the check too, since SQL fails a CHECK only when it is false, so a logical holds
    // Null, 0 or 1.
    case Kind::Logical: return QStringLiteral("INTEGER CHECK (%1 IN (0, 1))").arg(quoted);
    case Kind::Money: return QStringLiteral("INTEGER");  // ten-thousandths
    }
    return {};
}

QVariant ColumnDef::toStorage(const QVariant& typed) const
{
    // Null is settled before the kinds are told apart, so a missing value does not turn into 0,
    // false or an empty text.
    if (typed.isNull() || !typed.isValid())
        return {};
    switch (kind) {
    case Kind::AutoInc:
    case Kind::Integer: {
        bool ok = false;
        const qlonglong value = typed.toLongLong(&ok);
        // Both ends of the 32-bit range are allowed: 2147483647 is stored and 2147483648 is
        // refused.
        if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
            refuse(*this, typed);
        return value;
    }
    case Kind::CaseInsensitiveText:
    case Kind::Text: return typed.toString();  // whole: what a box or the 278 does not take is named where it is judged
    case Kind::Date: {
        const QDate d = typed.toDate();
        if (!d.isValid())
            refuse(*this, typed);
        return d.toString(Qt::ISODate);
    }
    case Kind::Logical: return qlonglong(typed.toBool() ? 1 : 0);
    case Kind::Money:
        // Only a Money is taken; a bare number does not say whether it counts whole units or
        // ten-thousandths.
        if (typed.metaType() != QMetaType::fromType<Money>())
            refuse(*this, typed);
        // An amount of 12.50 is kept as the integer 125000, so no binary fraction is involved.
        return typed.value<Money>().tenThousandths();
    }
    return {};
}

QVariant ColumnDef::fromStorage(const QVariant& stored) const
{
    if (stored.isNull() || !stored.isValid())
        return {};
    switch (kind) {
    case Kind::AutoInc:
    case Kind::Integer: {
        const std::optional<qlonglong> value = wholeNumber(stored);
        // Reading does not apply the 32-bit limit. A stored 3000000000 is returned as it is, and
        // only toStorage refuses it.
        return value ? QVariant(*value) : QVariant();
    }
    case Kind::CaseInsensitiveText:
    case Kind::Text: return stored.toString();
    case Kind::Date: {
        // A date, or a date with its time of day; nothing else that merely starts like one.
        static const QRegularExpression dateAndTime(
            QStringLiteral(R"(\A\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2}(\.\d{1,9})?)?(Z|[+-]\d{2}(:?\d{2})?)?)?\z)"));
        const QString text = stored.toString();
        // The pattern checks the shape and fromString the calendar: "2024-03-05 14:30" gives 5
        // March 2024, while "2024-02-30" has the right shape but is no date and becomes Null.
        const QDate d = dateAndTime.match(text).hasMatch() ? QDate::fromString(text.left(10), Qt::ISODate) : QDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case Kind::Logical: {
        const std::optional<qlonglong> value = wholeNumber(stored);
        // Any number but 0 reads as true. A stored 5 would be saved as 1, so readsBack says false
        // for it.
        return value ? QVariant(*value != 0) : QVariant();
    }
    case Kind::Money: {
        const std::optional<qlonglong> value = wholeNumber(stored);
        return value ? QVariant::fromValue(Money::fromTenThousandths(*value)) : QVariant();
    }
    }
    return {};
}

bool ColumnDef::readsBack(const QVariant& stored) const
{
    if (stored.isNull() || !stored.isValid())
        return true;
    try {
        const QVariant again = toStorage(fromStorage(stored));
        // The types are compared as well as the values. The text "5123" in an integer column comes
        // back as the number 5123, and an unreadable value comes back as Null; both differ in type
        // and give false.
        return again.metaType() == stored.metaType() && again == stored;
    } catch (const DbError&) {
        // Reached when a value can be read but not written, such as an integer beyond 32 bits; the
        // answer is false and the exception goes no further.
        return false;
    }
}

const QList<ColumnDef>& columns()
{
    // Built once and kept until the program ends, so references to the list and the pointers
    // find() returns into it stay valid; callers do not free them.
    static const QList<ColumnDef> all = build();
    return all;
}

const ColumnDef* find(const QString& name)
{
    const auto it = indexByUpperName().constFind(name.toUpper());
    return it == indexByUpperName().constEnd() ? nullptr : &columns().at(*it);
}

QStringList createStatements()
{
    QStringList lines;
    for (const ColumnDef& c : columns())
        lines.append(QStringLiteral("      %1 %2").arg(quoteIdentifier(c.name), c.sqlType()));
    // With IF NOT EXISTS the statements can be run again at no harm, but a table that already
    // exists keeps its columns: a change in build() does not reach it. The table must come before
    // the index that refers to it.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS frmH1700 ( \n") + lines.join(QStringLiteral(",\n")) + QStringLiteral(")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS frmH1700_LAST_NAME ON frmH1700 (LAST_NAME COLLATE NOCASE)"),
    };
}

void createTable(const Connection& connection)
{
    Transaction transaction(connection);
    for (const QString& statement : createStatements())
        Query::run(connection, statement);
    // Reached only when each statement has succeeded; a failing one throws past the commit.
    transaction.commit();
}

}  // namespace ServicePlanRecord
