#pragma once

#include <QString>
#include <QStringList>

// Names in statement text. Only table and column names from the schema or a
// fixed list go in this way, quoted as identifiers; values are always bound.
QString quoteIdentifier(const QString& name);
// The pattern with the quoted names put into its %1, %2 ... places, in one pass.
QString statementWithNames(const QString& pattern, const QStringList& quotedNames);
