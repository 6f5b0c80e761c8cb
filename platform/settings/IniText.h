#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What QSettings would read from an INI file without a word: text that is
// not UTF-8 (it becomes U+FFFD), a NUL (it ends a value early), lines that
// are no setting at all (random bytes read as an empty file). Checked first,
// so such a file is refused with the line that is wrong.
namespace IniText {

struct Problem {
    int line = 0;  // from 1
    QString what;  // e.g. "is not UTF-8 text"
};

std::optional<Problem> check(const QByteArray& bytes);

}  // namespace IniText
