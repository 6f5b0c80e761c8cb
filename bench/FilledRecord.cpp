/*
 * Makes one assessment row from the column catalogue. Each column's input kind and type choose its
 * value, columns without one are left out, and a few named fields are then set to fixed answers.
 */
#include "FilledRecord.h"

#include "platform/data/ColumnCatalog.h"

#include <QDate>

namespace {

QVariant listValue(const Column& column)
{
    for (const QString& code : column.codes) {
        if (!code.isEmpty())
            return code;
    }
    return {};
}

QVariant plausible(const Column& column)
{
    // Tested before the type, so that a listed column of any type gets one of its own codes and
    // not the general sample.
    if (column.input == QLatin1String("list"))
        return listValue(column);
    switch (column.type) {
    case Column::Type::AutoInc: return {};
    case Column::Type::Integer: return 2;
    case Column::Type::Float: return 1.5;
    case Column::Type::Logical: return 1;
    case Column::Type::Date: return QDate(2024, 5, 17).toString(Qt::ISODate);
    case Column::Type::Memo: return QStringLiteral("Seen at home; the daughter helps with meals and the medication box.");
    case Column::Type::Text: {
        // A typing limit of 0 or less means none. A limit of 4 on a column 10 wide cuts the sample
        // to 4 characters.
        const int width = column.typingLimit > 0 ? std::min(column.typingLimit, column.width) : column.width;
        const QString sample = column.input == QLatin1String("maskedit") ? QStringLiteral("123456789012")
                                                                         : QStringLiteral("Sample text for the item ") + column.name;
        return sample.left(std::max(1, width));
    }
    }
    return {};
}

}  // namespace

QVariantMap filledRecord()
{
    QVariantMap row;
    for (const Column& column : ColumnCatalog::mnloc30().columns()) {
        const QVariant value = plausible(column);
        // Auto-increment columns and lists without a non-empty code come back invalid and get no
        // key.
        if (value.isValid())
            row.insert(column.name, value);
    }
    // These come after the loop because insert replaces the sample already stored under the same
    // name.
    row.insert(QStringLiteral("status"), QStringLiteral("Pending"));
    row.insert(QStringLiteral("A0310A"), QStringLiteral("01"));
    row.insert(QStringLiteral("A0500A"), QStringLiteral("Jane"));
    row.insert(QStringLiteral("A0500C"), QStringLiteral("Doe"));
    row.insert(QStringLiteral("A0600A"), QStringLiteral("123456789"));
    row.insert(QStringLiteral("A0700"), QStringLiteral("987654321"));
    row.insert(QStringLiteral("A0900"), QStringLiteral("1950-04-15"));
    return row;
}
