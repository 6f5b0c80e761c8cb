#pragma once

#include <QString>

#include <optional>

// Forms the page-number text from the caller's format text and
// the one page number. The text is never handed to printf-style formatting:
// it may hold literal text, "%%" for a percent sign, and one integer
// specifier %[-][width][.precision]d (also u, and x for upper-case hex, as the
// platform's Format accepts them; the letter in either case). Anything else -
// another conversion, a "*" width, an argument index, a second specifier, a
// lone "%" at the end - is a formatting failure: the result is empty, and the
// caller shows "Error in page number formatting.".
std::optional<QString> formatPageNumber(const QString& format, int pageNumber);
