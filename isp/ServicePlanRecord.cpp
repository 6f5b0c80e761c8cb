#include "isp/ServicePlanRecord.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"

namespace ServicePlanRecord {
namespace {

ColumnDef autoInc(const QString& n) { return {n, QStringLiteral("AutoInc"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")}; }
ColumnDef integer(const QString& n) { return {n, QStringLiteral("Integer"), QStringLiteral("INTEGER")}; }
ColumnDef ciChar(const QString& n, int w)
{
    return {n, QStringLiteral("CIChar( %1 )").arg(w), QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(w)};
}
ColumnDef chars(const QString& n, int w) { return {n, QStringLiteral("Char( %1 )").arg(w), QStringLiteral("VARCHAR(%1)").arg(w)}; }
ColumnDef date(const QString& n) { return {n, QStringLiteral("Date"), QStringLiteral("DATE")}; }
ColumnDef logical(const QString& n) { return {n, QStringLiteral("Logical"), QStringLiteral("BOOLEAN")}; }
// Four decimal places, as the amounts are kept.
ColumnDef money(const QString& n) { return {n, QStringLiteral("Money"), QStringLiteral("DECIMAL(20,4)")}; }

QList<ColumnDef> build()
{
    QList<ColumnDef> c {
        autoInc(QStringLiteral("AUTOID")),       integer(QStringLiteral("GRP_CODE")),
        integer(QStringLiteral("MEDICAID")),     ciChar(QStringLiteral("LAST_NAME"), 20),
        ciChar(QStringLiteral("FIRST_NAME"), 20), ciChar(QStringLiteral("MID_INIT"), 1),
        ciChar(QStringLiteral("PLAN_CODE"), 2),  date(QStringLiteral("EFF_DATE")),
        date(QStringLiteral("ISP_FROM")),        date(QStringLiteral("ISP_TO")),
        date(QStringLiteral("DOB")),             integer(QStringLiteral("SS")),
        logical(QStringLiteral("TA_INITIAL")),   logical(QStringLiteral("TA_ISPCHANGE")),
        logical(QStringLiteral("TA_REASSMNT")),  logical(QStringLiteral("TA_QIT")),
        logical(QStringLiteral("EF_HOSP")),      logical(QStringLiteral("EF_NURSFCLTY")),
        logical(QStringLiteral("EF_HOME")),      logical(QStringLiteral("LA_ALONE")),
        logical(QStringLiteral("LA_WOW")),       logical(QStringLiteral("LA_AL")),
        logical(QStringLiteral("LA_AFC")),       logical(QStringLiteral("LA_FAM")),
        chars(QStringLiteral("RUG"), 3),         logical(QStringLiteral("VNT_24")),
        logical(QStringLiteral("VNT_6_23")),     chars(QStringLiteral("SVC_COORD"), 50),
        money(QStringLiteral("TOTAL_COST")),     money(QStringLiteral("COST_LMT")),
        ciChar(QStringLiteral("MCO_NAME"), 50),  ciChar(QStringLiteral("STATUS"), 20),
    };
    for (int n = 1; n <= 30; ++n) {
        const QString row = QStringLiteral("RW%1_").arg(n);
        c.append(logical(row + QStringLiteral("CDS")));
        c.append(logical(row + QStringLiteral("SERVCAT_CHK")));
        c.append(n == 21 ? logical(row + QStringLiteral("VENDORID")) : integer(row + QStringLiteral("VENDORID")));
        // Rows 9 to 11 are costed directly: no units, no rate.
        if (n < 9 || n > 11) {
            c.append(integer(row + QStringLiteral("UNITS")));
            c.append(money(row + QStringLiteral("UNITRATE")));
        }
        c.append(money(row + QStringLiteral("ACOST")));
    }
    c.append(integer(QStringLiteral("COUNTY")));
    return c;
}

}  // namespace

const QList<ColumnDef>& columns()
{
    static const QList<ColumnDef> all = build();
    return all;
}

QStringList createStatements()
{
    QStringList lines;
    for (const ColumnDef& c : columns())
        lines.append(QStringLiteral("      %1 %2").arg(c.name, c.sqlType));
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS frmH1700 ( \n") + lines.join(QStringLiteral(",\n")) + QStringLiteral(")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS frmH1700_LAST_NAME ON frmH1700 (LAST_NAME COLLATE NOCASE)"),
    };
}

void createTable(const Connection& connection)
{
    Transaction transaction(connection);
    for (const QString& statement : createStatements())
        Query::run(connection, statement);
    transaction.commit();
}

}  // namespace ServicePlanRecord
