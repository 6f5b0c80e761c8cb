#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// A 278 request file that could not be written; the text is what the user
// sees, kept whole as X12ValueError keeps its own.
class X12FileError : public std::runtime_error {
public:
    explicit X12FileError(const QString& message);
};

// "ISP." followed by the time as month, day, four-digit year, minutes and
// hours, in this order, and ".txt": two files of the same minute share it.
QString x12FileName(const QDateTime& now);

// Writes the interchange into the folder (empty: the current folder) under
// the name of the time. A file of that name is never replaced: the writer
// then throws X12FileError saying so. The file is whole or not there at all,
// and only its owner may read it: it holds the client's identity. Returns its
// path; throws X12FileError when it cannot be written.
QString write278File(const QByteArray& interchange, const QString& folder, const QDateTime& now);
