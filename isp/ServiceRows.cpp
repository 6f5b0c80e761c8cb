/*
 * Holds the fixed table of the plan's service rows and the two small rules for costing them.
 * build() joins the categories and codes with the control letters by position and numbers the rows
 * from 1; all() keeps the result for the life of the program and row() looks into it. The costing
 * functions keep no state and tell a value that is not given from a zero.
 */
#include "isp/ServiceRows.h"

namespace ServiceRows {
namespace {

QList<ServiceRow> build()
{
    // The service categories of the state's STAR+PLUS Waiver service plan
    // (form H1700-1), in the form's order, with the procedure codes billed for them.
    struct Entry {
        const char* category;
        const char* code;
    };
    // The position decides the row number, and through it the RWn_ columns a service is stored in,
    // so an entry moved or inserted would attach saved rows to another service. The order must
    // also match kProcedures in X12Request.
    static constexpr Entry kEntries[kCount] {
        {"Personal Assistance Services", "S5125"},
        {"Protective Supervision", "S5125"},
        {"Dental Services", "D9999"},
        {"Physical Therapy", "S9131"},
        {"Occupational Therapy", "S9129"},
        {"Speech, Hearing and Language Therapy", "S9128"},
        {"Nursing Services - RN", "S9123"},
        {"Nursing Services - LVN", "S9124"},
        {"Adaptive Aids and Medical Supplies", "T2028"},
        {"Adaptive Aids - Vehicle Modifications", "T2039"},
        {"Minor Home Modifications", "S5165"},
        {"Respite Care - In-Home", "S5151"},
        {"Respite Care - Out-of-Home", "S5151"},
        {"Respite Care - Assisted Living, Level 1", "S5151"},
        {"Respite Care - Assisted Living, Level 2", "S5151"},
        {"Respite Care - Nursing Facility", "S5151"},
        {"Emergency Response Services", "S5161"},
        {"Emergency Response Services - Installation", "S5160"},
        {"Assisted Living - Apartment, Level 1", "T2031"},
        {"Assisted Living - Apartment, Level 2", "T2031"},
        {"Assisted Living - Non-Apartment, Level 1", "T2031"},
        {"Adult Foster Care - 1 to 3 Beds", "S5140"},
        {"Adult Foster Care - 4 to 6 Beds", "S5140"},
        {"Residential Care", "T2031"},
        {"Home-Delivered Meals", "S5170"},
        {"Transition Assistance Services", "T2038"},
        {"Financial Management Services", "T2040"},
        {"Cognitive Rehabilitation Therapy", "97532"},
        {"Supported Employment", "H2023"},
        {"Employment Assistance", "H2025"},
    };
    // Runs in step with kEntries: row 26 is "z", and rows 27 to 30 go on with "ww" to "zz".
    static const char* const kLetters[kCount] {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                                               "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "ww", "xx", "yy", "zz"};
    QList<ServiceRow> rows;
    for (int i = 0; i < kCount; ++i) {
        const int number = i + 1;
        // The last value is hasUnits: true for rows 8 and 12, false for 9 to 11. The column list
        // in ServicePlanRecord and hasUnits() in X12Request use the same bounds, so the three must
        // change together.
        rows.append({number, QLatin1String(kLetters[i]), QLatin1String(kEntries[i].category), QLatin1String(kEntries[i].code),
                     number < 9 || number > 11});
    }
    return rows;
}

}  // namespace

const QList<ServiceRow>& all()
{
    static const QList<ServiceRow> rows = build();
    return rows;
}

// Row 1 is element 0. The number must lie in 1 to 30, since at() checks its index only by an
// assertion.
const ServiceRow& row(int number) { return all().at(number - 1); }

Money rowCost(std::optional<qint64> units, std::optional<Money> rate)
{
    if (!units || !rate)
        return {};
    return rate->times(*units);
}

std::optional<bool> limitWarning(std::optional<Money> limit, Money total)
{
    if (!limit)
        return std::nullopt;
    // Reaching the limit exactly is still within it: limit 100 and total 100 give false.
    return *limit < total;
}

}  // namespace ServiceRows
