#pragma once

#include "platform/ui/MessageText.h"

#include <QSqlError>
#include <QString>

#include <stdexcept>

// A database failure; the text is what the user sees in the error box. It
// is kept whole: a control character in it is named, so a NUL in a value it
// quotes never ends it early.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(MessageText::withControlsNamedKeepingLines(message).toStdString())
    {
    }
    DbError(const QString& context, const QSqlError& error)
        : DbError(describe(context, error))
    {
    }

private:
    static QString describe(const QString& context, const QSqlError& error)
    {
        const QString detail = error.text().trimmed();
        return detail.isEmpty() ? context : context + QStringLiteral("\n") + detail;
    }
};
