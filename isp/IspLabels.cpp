/*
 * Translates plan column names into the wording of the form's boxes for use in messages. A name is
 * upper-cased, looked up among the single columns, then tried as a numbered service-row column,
 * and returned as it came when neither fits. Both tables are built at first use and live for the
 * rest of the program, so their accessors can hand out references.
 */
#include "isp/IspLabels.h"

#include "isp/ServiceRows.h"

#include <QHash>
#include <QRegularExpression>

namespace IspLabels {
namespace {

// Keys must be upper case, because ofColumn() upper-cases the name before it looks here.
const QHash<QString, QString>& headLabels()
{
    static const QHash<QString, QString> labels {
        {QStringLiteral("GRP_CODE"), QStringLiteral("Group Code")},
        {QStringLiteral("MEDICAID"), QStringLiteral("Medicaid #")},
        {QStringLiteral("LAST_NAME"), QStringLiteral("Last Name")},
        {QStringLiteral("FIRST_NAME"), QStringLiteral("First Name")},
        {QStringLiteral("MID_INIT"), QStringLiteral("Middle Init.")},
        {QStringLiteral("PLAN_CODE"), QStringLiteral("Plan Code")},
        {QStringLiteral("EFF_DATE"), QStringLiteral("Effective Date")},
        {QStringLiteral("ISP_FROM"), QStringLiteral("ISP From Date")},
        {QStringLiteral("ISP_TO"), QStringLiteral("ISP To Date")},
        {QStringLiteral("DOB"), QStringLiteral("DOB")},
        {QStringLiteral("SS"), QStringLiteral("Social Security#")},
        {QStringLiteral("TA_INITIAL"), QStringLiteral("Type of Authorization: Initial")},
        {QStringLiteral("TA_ISPCHANGE"), QStringLiteral("Type of Authorization: MFPD")},
        {QStringLiteral("TA_REASSMNT"), QStringLiteral("Type of Authorization: Reassessment")},
        {QStringLiteral("TA_QIT"), QStringLiteral("Type of Authorization: MEWAIVER")},
        {QStringLiteral("EF_HOSP"), QStringLiteral("Enrolled From: Hospital")},
        {QStringLiteral("EF_NURSFCLTY"), QStringLiteral("Enrolled From: Nursing Facility")},
        {QStringLiteral("EF_HOME"), QStringLiteral("Enrolled From: Home")},
        {QStringLiteral("LA_ALONE"), QStringLiteral("Living Arrangement after Entry into SPW: Lives alone")},
        {QStringLiteral("LA_WOW"), QStringLiteral("Living Arrangement after Entry into SPW: Lives with others, not family")},
        {QStringLiteral("LA_AL"), QStringLiteral("Living Arrangement after Entry into SPW: Assisted living")},
        {QStringLiteral("LA_AFC"), QStringLiteral("Living Arrangement after Entry into SPW: Adult foster care")},
        {QStringLiteral("LA_FAM"), QStringLiteral("Living Arrangement after Entry into SPW: Lives with family")},
        {QStringLiteral("RUG"), QStringLiteral("RUG")},
        {QStringLiteral("VNT_24"), QStringLiteral("Ventilator Use: 24 hours a day")},
        {QStringLiteral("VNT_6_23"), QStringLiteral("Ventilator Use: 6 to 23 hours a day")},
        {QStringLiteral("SVC_COORD"), QStringLiteral("Service Coordinator")},
        {QStringLiteral("TOTAL_COST"), QStringLiteral("Total Annual Waiver Cost")},
        {QStringLiteral("COST_LMT"), QStringLiteral("Annual Cost Limit")},
        {QStringLiteral("MCO_NAME"), QStringLiteral("MCO Name")},
        {QStringLiteral("COUNTY"), QStringLiteral("County")},
    };
    return labels;
}

// A service row's boxes, by the column's suffix.
const QHash<QString, QString>& rowLabels()
{
    // Keys are what follows the row prefix, so one entry serves that box in each row: UNITS covers
    // RW1_UNITS as well as RW2_UNITS.
    static const QHash<QString, QString> labels {
        {QStringLiteral("SERVCAT_CHK"), QStringLiteral("Service Category")},
        {QStringLiteral("CDS"), QStringLiteral("CDS")},
        {QStringLiteral("VENDORID"), QStringLiteral("Vendor #")},
        {QStringLiteral("UNITS"), QStringLiteral("Units")},
        {QStringLiteral("UNITRATE"), QStringLiteral("Rate")},
        {QStringLiteral("ACOST"), QStringLiteral("Annual Cost")},
    };
    return labels;
}

}  // namespace

QString ofColumn(const QString& column)
{
    const QString upper = column.toUpper();
    if (const auto head = headLabels().constFind(upper); head != headLabels().constEnd())
        return *head;
    // Two groups: the row number, one or two digits without a leading zero, and the suffix.
    // RW3_VENDORID gives 3 and VENDORID, hence "Vendor #, row 3"; RW03_VENDORID does not match and
    // comes back unchanged.
    static const QRegularExpression rowColumn(QStringLiteral("^RW([1-9][0-9]?)_([A-Z_]+)$"));
    const QRegularExpressionMatch m = rowColumn.match(upper);
    const int row = m.hasMatch() ? m.captured(1).toInt() : 0;
    // Row 0 stands for no match. The pattern lets numbers up to 99 through, so the upper bound
    // keeps rows beyond the form's count from getting a label.
    if (row >= 1 && row <= ServiceRows::kCount) {
        if (const auto box = rowLabels().constFind(m.captured(2)); box != rowLabels().constEnd())
            return QStringLiteral("%1, row %2").arg(*box).arg(row);
    }
    // The caller's own spelling goes back, not the upper-cased copy.
    return column;
}

// Gives one label per column in the same order, repeats and unknown names included, so the result
// lines up with the input by index.
QStringList ofColumns(const QStringList& columns)
{
    QStringList labels;
    labels.reserve(columns.size());
    for (const QString& column : columns)
        labels.append(ofColumn(column));
    return labels;
}

}  // namespace IspLabels
