#pragma once

#include "platform/ui/MessageText.h"

#include <QSqlError>
#include <QString>

#include <stdexcept>

class QSqlDriver;

// A database failure; the text is what the user sees in the error box. It
// is kept whole: a control character in it is named, so a NUL in a value it
// quotes never ends it early.
//
// A failure because the disk is full is recognised here, once for the whole
// program, and told in the nurse's words: that the disk is full, that nothing
// saved before is lost and what she entered is still on the screen, and to
// free some space and try again; the driver's words follow as details.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : DbError(message, false, QString())
    {
    }
    // SQLite's full-disk result is recognised from the driver's code or text.
    DbError(const QString& context, const QSqlError& error);
    // The same, and an I/O error that the system gave as a full disk too: the
    // driver's SQLite handle still holds its cause.
    DbError(const QString& context, const QSqlError& error, const QSqlDriver* driver);

    // A full disk told in words that fit where it happened (a start, a send);
    // `details` are the driver's words.
    static DbError diskFull(const QString& message, const QString& details);

    bool isDiskFull() const { return m_diskFull; }
    // Whether the driver's error is SQLite's full disk (the driver, when
    // given, is asked for the cause of an I/O error).
    static bool meansDiskFull(const QSqlError& error, const QSqlDriver* driver = nullptr);
    // The driver's words of a full disk; empty for any other failure.
    QString details() const { return m_details; }

    // What a change that met a full disk tells.
    static QString diskFullMessage();

private:
    DbError(const QString& message, bool diskFull, const QString& details);
    static DbError fromDriver(const QString& context, const QSqlError& error, bool diskFull);

    bool m_diskFull = false;
    QString m_details;
};
