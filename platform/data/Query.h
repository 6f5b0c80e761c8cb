#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class Connection;

// A statement with bound values on one connection. Values are only ever
// bound, never written into the statement text. Failures throw DbError.
class Query {
public:
    Query(const Connection& connection, const QString& sql);

    Query& bind(const QVariant& value);                        // next positional placeholder
    Query& bind(const QString& placeholder, const QVariant& value);  // ":name"

    void exec();
    // Moves to the next row; false after the last. Throws when reading the row fails.
    bool next();
    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    QSqlRecord record() const;
    int numRowsAffected() const;
    QVariant lastInsertId() const;
    // Ends the result set, so other connections may write.
    void finish();

    // Runs a statement with its values; returns the number of rows it changed.
    static int run(const Connection& connection, const QString& sql, const QVariantList& values = {});
    // First column of the first row, or an invalid value when there is no row.
    static QVariant scalar(const Connection& connection, const QString& sql, const QVariantList& values = {});

private:
    QString m_sql;
    QSqlQuery m_query;
    QVariantList m_positional;
    bool m_prepared = false;
};
