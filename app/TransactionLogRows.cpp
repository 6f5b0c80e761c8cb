/*
 * Reads the whole transaction_log table, sorts it in memory and returns the texts for display.
 * readDate() and readTime() turn the texts into a sort key only; what is shown stays as it was
 * read. A row whose key cannot be made is still listed.
 */
#include "app/TransactionLogRows.h"

#include "platform/data/Query.h"
#include "platform/system/LocaleFormats.h"

#include <QDateTime>

#include <algorithm>

namespace TransactionLogRows {
namespace {

struct Entry {
    qint64 rowid = 0;
    QDateTime written;  // invalid when the texts cannot be read
    QStringList values;
};

QDate readDate(const QString& text, const LocaleFormats& formats)
{
    QDate date = formats.parseShortDate(text);
    // Tried only when the locale's short format fails; 3/4/2025 is then March 4.
    if (!date.isValid())
        date = QDate::fromString(text.trimmed(), QStringLiteral("M/d/yyyy"));
    return date;
}

QTime readTime(const QString& text, const LocaleFormats& formats)
{
    QTime time = formats.parseLongTime(text);
    for (const char* format : {"h:mm:ss AP", "h:mm:ss ap", "H:mm:ss"}) {
        if (time.isValid())
            break;
        // The C locale reads AM and PM whatever the user's own locale calls them.
        time = QLocale::c().toTime(text.trimmed(), QString::fromLatin1(format));
    }
    return time;
}

}  // namespace

const QStringList& columns()
{
    static const QStringList names {QStringLiteral("Username"), QStringLiteral("Date"),  QStringLiteral("Time"),
                                    QStringLiteral("Action"),   QStringLiteral("Name"),  QStringLiteral("Social"),
                                    QStringLiteral("Medicaid")};
    return names;
}

QList<QStringList> readNewestFirst(const Connection& connection, const LocaleFormats& formats)
{
    QList<Entry> entries;
    Query query(connection, QStringLiteral("SELECT rowid, Username, \"Date\", \"Time\", Action, Name, Social, Medicaid "
                                           "FROM transaction_log"));
    query.exec();
    while (query.next()) {
        Entry e;
        e.rowid = query.value(0).toLongLong();
        // Column 0 is the rowid, so values start at query column 1: Date lands at index 1 and Time
        // at 2. The SELECT must keep the order of columns().
        for (int c = 1; c <= columns().size(); ++c)
            e.values.append(query.value(c).toString());
        const QDate date = readDate(e.values.at(1), formats);
        const QTime time = readTime(e.values.at(2), formats);
        // Both parts must be valid: with a bad time QDateTime would take midnight, and the row
        // would sort as if it were dated.
        if (date.isValid() && time.isValid())
            e.written = QDateTime(date, time);
        entries.append(e);
    }
    query.finish();

    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.written.isValid() != b.written.isValid())
            return a.written.isValid();
        if (a.written.isValid() && a.written != b.written)
            return a.written > b.written;
        // Decides equal times and unreadable rows: of rowids 7 and 8 written in the same second, 8
        // comes first.
        return a.rowid > b.rowid;
    });
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const Entry& e : entries)
        rows.append(e.values);
    return rows;
}

}  // namespace TransactionLogRows
