#include "isp/X12Request.h"

#include "isp/IspText.h"
#include "isp/X12Settings.h"

#include <QStringList>

#include <initializer_list>

namespace {

struct Procedure {
    const char* code;
    const char* modifiers[4];
};

struct ProcedureRow {
    Procedure plain;
    Procedure cds;  // a code of nullptr: the row gives the plain codes either way
};

constexpr Procedure kSame {nullptr, {"", "", "", ""}};

// By service row 1 to 30.
const ProcedureRow kProcedures[X12PlanView::kRows] = {
    {{"S5125", {"U3", "U3", "", ""}}, {"S5125", {"U3", "99", "99", "UC"}}},
    {{"S5125", {"U3", "U5", "", ""}}, {"S5125", {"U3", "U5", "99", "UC"}}},
    {{"D9999", {"", "", "", ""}}, kSame},
    {{"S9131", {"U3", "U3", "", ""}}, {"S9131", {"U3", "99", "99", "UC"}}},
    {{"S9129", {"U3", "U3", "", ""}}, {"S9129", {"U3", "99", "99", "UC"}}},
    {{"S9128", {"U3", "U3", "", ""}}, {"S9128", {"U3", "99", "99", "UC"}}},
    {{"S9123", {"U3", "U3", "", ""}}, {"S9123", {"U3", "99", "99", "UC"}}},
    {{"S9124", {"U3", "U3", "", ""}}, {"S9124", {"U3", "99", "99", "UC"}}},
    {{"T2028", {"", "", "", ""}}, kSame},
    {{"T2039", {"", "", "", ""}}, kSame},
    {{"S5165", {"", "", "", ""}}, kSame},
    {{"S5151", {"U3", "U3", "", ""}}, {"S5151", {"U3", "99", "99", "UC"}}},
    {{"S5151", {"99", "U3", "", ""}}, kSame},
    {{"S5151", {"99", "U8", "U1", "U1"}}, kSame},
    {{"S5151", {"99", "U8", "U2", "U2"}}, kSame},
    {{"S5151", {"", "", "", ""}}, kSame},
    {{"S5161", {"U3", "", "", ""}}, kSame},
    {{"S5160", {"", "", "", ""}}, kSame},
    {{"T2031", {"99", "U8", "U1", "U1"}}, kSame},
    {{"T2031", {"99", "U8", "U2", "U2"}}, kSame},
    {{"T2031", {"99", "U8", "U1", "U1"}}, kSame},
    {{"S5140", {"99", "U3", "", ""}}, kSame},
    {{"S5140", {"99", "U4", "U1", "U1"}}, kSame},
    {{"T2031", {"99", "U5", "U1", "U1"}}, kSame},
    {{"S5170", {"U3", "U8", "U1", "U1"}}, kSame},
    {{"T2038", {"", "", "", ""}}, kSame},
    {{"T2040", {"U3", "", "", ""}}, kSame},
    {{"97532", {"U3", "U3", "", ""}}, {"97532", {"U3", "99", "99", "UC"}}},
    {{"H2023", {"U3", "U3", "", ""}}, {"H2023", {"U3", "99", "99", "UC"}}},
    {{"H2025", {"U3", "U3", "", ""}}, {"H2025", {"U3", "99", "99", "UC"}}},
};

// Rows 9 to 11 carry a typed annual cost instead of units and a rate.
bool hasUnits(int row) { return row < 9 || row > 11; }

// One element: a single value, or the components of a composite.
struct Element {
    QStringList components;
    Element(const QString& value)  // NOLINT: a plain text is an element
        : components {value}
    {
    }
    Element(const char* value)  // NOLINT
        : components {QString::fromLatin1(value)}
    {
    }
    Element(QStringList parts)
        : components(std::move(parts))
    {
    }
};

class Interchange {
public:
    void add(const char* id, std::initializer_list<Element> elements)
    {
        QStringList out {QString::fromLatin1(id)};
        for (const Element& e : elements) {
            QStringList parts;
            for (const QString& c : e.components)
                parts << x12Element(c);
            out << parts.join(QLatin1Char(':'));
        }
        addRaw(out.join(QLatin1Char('*')));
    }
    void addRaw(const QString& segment)
    {
        m_text += segment + QLatin1Char('~');
        ++m_count;
    }
    int count() const { return m_count; }
    QByteArray bytes() const { return (m_text + QLatin1Char('\n')).toLatin1(); }

private:
    QString m_text;
    int m_count = 0;
};

QString ccyymmdd(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(); }

// Fixed point with two decimals and "." whatever the user's locale; no amount is 0.00.
QString amount(const std::optional<Money>& value) { return value.value_or(Money()).toString().remove(QLatin1Char(',')); }

QString upperTrimmed(const QString& text) { return x12Element(text).trimmed().toUpper(); }
QString trimmed(const QString& text) { return x12Element(text).trimmed(); }

QString requestType(const X12PlanView& plan)
{
    if (plan.initial)
        return QStringLiteral("I");
    if (plan.reassessment)
        return QStringLiteral("R");
    return {};
}

QString planPeriod(const X12PlanView& plan)
{
    if (!plan.ispFrom.isValid() || !plan.ispTo.isValid())
        return {};
    return ccyymmdd(plan.ispFrom) + QLatin1Char('-') + ccyymmdd(plan.ispTo);
}

// Living arrangement, "H1700", enrolled from, MFPD and ventilator in one text;
// MFPD off leaves its four places blank.
QString planMessage(const X12PlanView& plan)
{
    QString text;
    for (std::size_t i = 0; i < plan.livingArrangement.size(); ++i) {
        if (plan.livingArrangement[i]) {
            text += QString::number(i + 1);
            break;
        }
    }
    text += QStringLiteral("H1700");
    static const char* const kEnrolledFrom[] = {"A", "G", "P"};
    for (std::size_t i = 0; i < plan.enrolledFrom.size(); ++i) {
        if (plan.enrolledFrom[i]) {
            text += QLatin1String(kEnrolledFrom[i]);
            break;
        }
    }
    text += plan.mfpd ? QStringLiteral("MFPD") : QStringLiteral("    ");
    if (plan.vent24)
        text += QLatin1Char('1');
    else if (plan.vent6To23)
        text += QLatin1Char('2');
    return text;
}

}  // namespace

void getSCInfo(QString& hp, QString& m1, QString& m2, QString& m3, QString& m4, int rw, bool cpt)
{
    if (rw < 1 || rw > X12PlanView::kRows)
        return;
    const ProcedureRow& row = kProcedures[rw - 1];
    const Procedure& p = cpt && row.cds.code ? row.cds : row.plain;
    hp = QString::fromLatin1(p.code);
    m1 = QString::fromLatin1(p.modifiers[0]);
    m2 = QString::fromLatin1(p.modifiers[1]);
    m3 = QString::fromLatin1(p.modifiers[2]);
    m4 = QString::fromLatin1(p.modifiers[3]);
}

QString StrLeftJustifiedPadRight(const QString& StrValue, QChar StrDelimiter, int IntSize)
{
    return StrValue.leftJustified(IntSize, StrDelimiter, true);
}

QString x12Element(const QString& text)
{
    QString cleaned = text;
    for (QChar& c : cleaned) {
        if (c == QLatin1Char('*') || c == QLatin1Char(':') || c == QLatin1Char('|') || c == QLatin1Char('~')
            || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return cleaned;
}

QByteArray build278(const X12PlanView& plan, const X12Settings& settings, const QDateTime& now)
{
    const QString date = now.toString(QStringLiteral("yyyyMMdd"));
    const QString time = now.toString(QStringLiteral("HHmm"));
    const QString sender = x12Element(settings.sender);
    const QString receiver = x12Element(settings.receiver);
    const QString icn = x12Element(settings.interchangeControlNumber);
    const QString gcn = settings.groupControlNumber;
    const QString tscn = settings.transactionSetControlNumber;
    const QString provider = settings.providerFor(plan.planCode);
    const QString mco = upperTrimmed(plan.mcoName);
    const QString blank10(10, QLatin1Char(' '));

    Interchange x12;
    // The header's own separators sit at fixed places, so it is written whole.
    x12.addRaw(QStringList {QStringLiteral("ISA"), QStringLiteral("00"), blank10, QStringLiteral("00"), blank10,
                            QStringLiteral("ZZ"), StrLeftJustifiedPadRight(sender, QLatin1Char(' '), 15),
                            QStringLiteral("ZZ"), StrLeftJustifiedPadRight(receiver, QLatin1Char(' '), 15),
                            now.toString(QStringLiteral("yyMMdd")), time, QStringLiteral("|"),
                            QStringLiteral("00501"), icn, QStringLiteral("0"), QStringLiteral("P"), QStringLiteral(":")}
                   .join(QLatin1Char('*')));
    x12.add("GS", {"HI", sender, receiver, date, time, gcn, "X", "005010X217"});
    const int beforeTransaction = x12.count();
    x12.add("ST", {"278", tscn, "005010X217"});
    x12.add("BHT", {"0007", "13", settings.submitterReference, date, time});
    x12.add("HL", {"1", "", "20", "1"});
    x12.add("NM1", {"X3", "2", "TMHP", "", "", "", "", "46", receiver});
    x12.add("HL", {"2", "1", "21", "1"});
    x12.add("NM1", {"1P", "2", mco, "", "", "", "", "46", provider});
    x12.add("REF", {"G5", trimmed(plan.county)});
    x12.add("PER", {"IC", trimmed(plan.serviceCoordinator)});
    x12.add("HL", {"3", "2", "22", "1"});
    x12.add("NM1", {"IL", "1", upperTrimmed(plan.lastName), upperTrimmed(plan.firstName),
                    upperTrimmed(plan.middleInitial), "", "", "MI", upperTrimmed(plan.medicaid)});
    x12.add("REF", {"SY", keepNums(plan.socialSecurity)});
    if (plan.meWaiver)
        x12.add("REF", {"3L", "MEWAIVER"});
    x12.add("DMG", {"D8", ccyymmdd(plan.dob)});
    x12.add("HL", {"4", "3", "EV", "1"});
    const QString type = requestType(plan);
    if (!type.isEmpty())
        x12.add("UM", {"HS", type, "", QStringList {QStringLiteral("99"), QStringLiteral("B")}});
    x12.add("DTP", {"AAH", "RD8", planPeriod(plan)});
    x12.add("MSG", {planMessage(plan)});
    x12.add("NM1", {"SJ", "2", mco, "", "", "", "", "46", provider});

    int hl = 5;
    for (int r = 1; r <= X12PlanView::kRows; ++r) {
        const X12PlanView::ServiceRow& row = plan.row(r);
        if (!row.selected)
            continue;
        QString hp, m1, m2, m3, m4;
        getSCInfo(hp, m1, m2, m3, m4, r, row.cds);
        QStringList procedure {QStringLiteral("HC"), hp};
        for (const QString& m : {m1, m2, m3, m4}) {
            if (!m.isEmpty())
                procedure << m;
        }
        x12.add("HL", {QString::number(hl++), "4", "SS", "0"});
        if (hasUnits(r))
            x12.add("SV1", {procedure, amount(row.rate), "UN", row.units});
        else
            x12.add("SV1", {procedure, amount(row.annualCost), "UN", "1"});
    }

    const int transactionSegments = x12.count() - beforeTransaction + 1;
    x12.add("SE", {QString::number(transactionSegments), tscn});
    x12.add("GE", {"1", gcn});
    x12.add("IEA", {"1", icn});
    return x12.bytes();
}
