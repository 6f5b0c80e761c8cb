#pragma once

// The 38 paper sizes with the printer's paper codes and their
// widths and heights in inches (single-precision values).

#include "print/PrintTypes.h"

#include <optional>

namespace PaperTable {

struct Entry {
    PaperSizes size;
    const char* name;
    int code;      // the platform's standard paper code
    float width;   // inches
    float height;
};

const Entry& entry(PaperSizes size);
int code(PaperSizes size);
float width(PaperSizes size);
float height(PaperSizes size);
// The entry whose code is the given one; none for a code no entry carries.
std::optional<PaperSizes> fromCode(int code);

}  // namespace PaperTable
