#pragma once

#include <QList>
#include <QStringList>

class Connection;
class LocaleFormats;

// The audit trail as the viewer lists it: newest first by the date and time
// each row was written with; rows whose date or time cannot be read come last,
// the latest written first.
namespace TransactionLogRows {

const QStringList& columns();
QList<QStringList> readNewestFirst(const Connection& connection, const LocaleFormats& formats);

}  // namespace TransactionLogRows
