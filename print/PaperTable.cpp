/*
 * Answers questions about paper sizes from one constant table whose row number is the ordinal of
 * the size. Lookups by size all pass through entry(), which indexes directly, while fromCode()
 * searches, because the codes do not follow the row order throughout. A compile-time check ties
 * the rows to the enum. The table is never changed, so references into it stay valid while the
 * program runs.
 */
#include "print/PaperTable.h"

#include <array>

namespace PaperTable {
namespace {

// Order = the ordinals of PaperSizes. The codes of ENV_C3, C4 and C5 are 29, 30
// and 28; ENV_12 has the size of ENV_10; the TBA entries are 0 by 0.
constexpr std::array<Entry, PaperSizeCount> table {{
    {PAPER_LETTER, "PAPER_LETTER", 1, 8.5f, 11.0f},
    {PAPER_LETTERSMALL, "PAPER_LETTERSMALL", 2, 8.5f, 11.0f},
    {PAPER_TABLOID, "PAPER_TABLOID", 3, 11.0f, 17.0f},
    {PAPER_LEDGER, "PAPER_LEDGER", 4, 17.0f, 11.0f},
    {PAPER_LEGAL, "PAPER_LEGAL", 5, 8.5f, 14.0f},
    {PAPER_STATEMENT, "PAPER_STATEMENT", 6, 5.5f, 8.5f},
    {PAPER_EXECUTIVE, "PAPER_EXECUTIVE", 7, 7.5f, 10.5f},
    {PAPER_A3, "PAPER_A3", 8, 11.7f, 16.5f},
    {PAPER_A4, "PAPER_A4", 9, 8.3f, 11.7f},
    {TBA1, "TBA1", 10, 0.0f, 0.0f},
    {PAPER_A5, "PAPER_A5", 11, 5.9f, 8.3f},
    {PAPER_B4, "PAPER_B4", 12, 9.9f, 14.0f},
    {PAPER_B5, "PAPER_B5", 13, 7.2f, 10.1f},
    {PAPER_FOLIO, "PAPER_FOLIO", 14, 8.5f, 13.0f},
    {PAPER_QUARTO, "PAPER_QUARTO", 15, 8.5f, 10.8f},
    {PAPER_10X14, "PAPER_10X14", 16, 10.0f, 14.0f},
    {PAPER_11X17, "PAPER_11X17", 17, 11.0f, 17.0f},
    {PAPER_NOTE, "PAPER_NOTE", 18, 8.5f, 11.0f},
    {PAPER_ENV_9, "PAPER_ENV_9", 19, 3.875f, 8.9f},
    {PAPER_ENV_10, "PAPER_ENV_10", 20, 4.1f, 9.5f},
    {PAPER_ENV_11, "PAPER_ENV_11", 21, 4.5f, 10.4f},
    {PAPER_ENV_12, "PAPER_ENV_12", 22, 4.1f, 9.5f},
    {PAPER_ENV_14, "PAPER_ENV_14", 23, 5.0f, 11.5f},
    {TBA2, "TBA2", 24, 0.0f, 0.0f},
    {TBA3, "TBA3", 25, 0.0f, 0.0f},
    {TBA4, "TBA4", 26, 0.0f, 0.0f},
    {PAPER_ENV_DL, "PAPER_ENV_DL", 27, 4.3f, 8.7f},
    {PAPER_ENV_C3, "PAPER_ENV_C3", 29, 12.8f, 18.0f},
    {PAPER_ENV_C4, "PAPER_ENV_C4", 30, 9.0f, 12.0f},
    {PAPER_ENV_C5, "PAPER_ENV_C5", 28, 6.4f, 9.0f},
    {PAPER_ENV_C6, "PAPER_ENV_C6", 31, 4.5f, 6.4f},
    {PAPER_ENV_C65, "PAPER_ENV_C65", 32, 4.5f, 9.0f},
    {PAPER_ENV_B4, "PAPER_ENV_B4", 33, 9.8f, 14.0f},
    {PAPER_ENV_B5, "PAPER_ENV_B5", 34, 7.0f, 9.8f},
    {PAPER_ENV_B6, "PAPER_ENV_B6", 35, 7.0f, 5.0f},
    {PAPER_ENV_ITALY, "PAPER_ENV_ITALY", 36, 4.3f, 9.1f},
    {PAPER_ENV_MONARCH, "PAPER_ENV_MONARCH", 37, 3.9f, 7.5f},
    {PAPER_ENV_PERSONAL, "PAPER_ENV_PERSONAL", 38, 3.6f, 6.5f},
}};

// Stops the build when a row is not at its own ordinal, since entry() would then return another
// paper's data. A row missing at the end is caught too: the array fills the gap with zeroed
// entries, whose size is 0 and not their index.
static_assert([] {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].size) != i)
            return false;
    return true;
}());

}  // namespace

// A value outside the enum, for instance one cast from a stored number, gets row 0, PAPER_LETTER,
// so the reference is always to a real entry.
const Entry& entry(PaperSizes size)
{
    const int i = static_cast<int>(size);
    return table[static_cast<std::size_t>(i >= 0 && i < PaperSizeCount ? i : 0)];
}

// These three share the fallback of entry(): an out-of-range size reads as code 1, 8.5 by 11. For
// the TBA entries width and height are 0, which a caller must expect before dividing by them.
int code(PaperSizes size) { return entry(size).code; }
float width(PaperSizes size) { return entry(size).width; }
float height(PaperSizes size) { return entry(size).height; }

// Code 28 gives PAPER_ENV_C5, although that is row 29. Each code occurs once, so the first match
// is the only one. The TBA codes 10, 24, 25 and 26 match as well and lead to entries without a
// size.
std::optional<PaperSizes> fromCode(int code)
{
    for (const Entry& e : table)
        if (e.code == code)
            return e.size;
    return std::nullopt;
}

}  // namespace PaperTable
