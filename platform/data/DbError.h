#pragma once

#include <QSqlError>
#include <QString>

#include <stdexcept>

// A database failure; the text is what the user sees in the error box.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    DbError(const QString& context, const QSqlError& error)
        : std::runtime_error(describe(context, error).toStdString())
    {
    }

private:
    static QString describe(const QString& context, const QSqlError& error)
    {
        const QString detail = error.text().trimmed();
        return detail.isEmpty() ? context : context + QStringLiteral("\n") + detail;
    }
};
