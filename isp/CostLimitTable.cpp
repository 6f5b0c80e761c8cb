/*
 * Answers both queries from one constant table, walking it from the top, so the list of groups and
 * the lookup cannot disagree about which groups exist. Nothing here changes at run time, and the
 * calls need no order.
 */
#include "isp/CostLimitTable.h"

#include <array>

namespace CostLimitTable {
namespace {

// The rows fill these members by position, so their order must stay that of the table's columns.
struct Row {
    const char* rug;
    int hours24;
    int hours6To23;
    int neither;
};

// clang-format off
constexpr std::array<Row, 34> kRows {{
    {"RAD", 246111, 189213, 151279}, {"RAC", 229470, 172572, 134638},
    {"RAB", 221809, 164912, 126978}, {"RAA", 207557, 150660, 112726},
    {"SE3", 273811, 216914, 178980}, {"SE2", 248109, 191211, 153277},
    {"SE1", 229072, 172174, 134240}, {"SSC", 226137, 169240, 131306},
    {"SSB", 219443, 162545, 124611}, {"SSA", 219177, 162280, 124346},
    {"CC2", 203687, 146789, 108855}, {"CC1", 198400, 141503, 103569},
    {"CB2", 195407, 138509, 100575}, {"CB1", 191256, 134358, 96424},
    {"CA2", 186817, 129920, 91986},  {"CA1", 181818, 124921, 86987},
    {"IB2", 186942, 130045, 92111},  {"IB1", 181295, 124397, 86463},
    {"IA2", 174548, 117651, 79717},  {"IA1", 170877, 113979, 76045},
    {"BB2", 185431, 128534, 90599},  {"BB1", 177652, 120755, 82821},
    {"BA2", 173221, 116324, 78390},  {"BA1", 166593, 109695, 71761},
    {"PE2", 191735, 134837, 96903},  {"PE1", 186906, 130008, 92074},
    {"PD2", 188078, 131180, 93246},  {"PD1", 183101, 126204, 88270},
    {"PC2", 180985, 124088, 86154},  {"PC1", 177807, 120910, 82976},
    {"PB2", 175846, 118949, 81015},  {"PB1", 172344, 115446, 77512},
    {"PA2", 168060, 111163, 73229},  {"PA1", 164418, 107520, 69586},
}};
// clang-format on

}  // namespace

QStringList rugGroups()
{
    QStringList groups;
    for (const Row& row : kRows)
        groups.append(QLatin1String(row.rug));
    return groups;
}

// For example, "SE3" with Hours6To23 gives 216,914 dollars, while "se3" gives nothing.
std::optional<Money> limit(const QString& rug, Ventilator ventilator)
{
    for (const Row& row : kRows) {
        if (rug != QLatin1String(row.rug))
            continue;
        // Each of the three cases returns, so the search ends at the matching row; a new
        // enumerator needs a column and a case.
        switch (ventilator) {
        case Ventilator::Hours24: return Money::fromDollars(row.hours24);
        case Ventilator::Hours6To23: return Money::fromDollars(row.hours6To23);
        case Ventilator::None: return Money::fromDollars(row.neither);
        }
    }
    return std::nullopt;
}

}  // namespace CostLimitTable
