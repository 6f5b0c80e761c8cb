/*
 * Turns a plan, the sender's settings and a time into the bytes of an X12 278 request. build278
 * adds the segments in their fixed order to an Interchange, which checks each element for
 * presence, characters and length, joins them with the separators and counts the segments. Helpers
 * before it judge the form's values and shape them into codes, dates and amounts. Whatever does
 * not fit throws X12ValueError through refuse(), so a caller gets either the whole interchange or
 * none.
 */
#include "isp/X12Request.h"

#include "isp/IspEntries.h"
#include "isp/IspText.h"
#include "isp/X12Settings.h"
#include "platform/data/CodePoints.h"
#include "platform/ui/MessageText.h"

#include <QStringList>

#include <initializer_list>

namespace {

// An empty modifier marks an unused place. Used modifiers stand first in each entry, so leaving
// out the empty ones does not shift the others.
struct Procedure {
    const char* code;
    const char* modifiers[4];
};

struct ProcedureRow {
    Procedure plain;
    Procedure cds;  // a code of nullptr: the row gives the plain codes either way
};

// The null code is the mark getSCInfo tests for; the empty modifiers beside it are not read.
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

// The lengths the 005010X217 guide gives the elements written here.
const std::pair<const char*, X12ElementLength> kLengths[] = {
    {"GS01", {2, 2}},    {"GS02", {2, 15}},   {"GS03", {2, 15}},   {"GS04", {8, 8}},     {"GS05", {4, 8}},
    {"GS06", {1, 9}},    {"GS07", {1, 2}},    {"GS08", {1, 12}},   {"ST01", {3, 3}},     {"ST02", {4, 9}},
    {"ST03", {1, 35}},   {"BHT01", {4, 4}},   {"BHT02", {2, 2}},   {"BHT03", {1, 50}},   {"BHT04", {8, 8}},
    {"BHT05", {4, 8}},   {"HL01", {1, 12}},   {"HL02", {1, 12}},   {"HL03", {1, 2}},     {"HL04", {1, 1}},
    {"NM101", {2, 3}},   {"NM102", {1, 1}},   {"NM103", {1, 60}},  {"NM104", {1, 35}},   {"NM105", {1, 25}},
    {"NM108", {1, 2}},   {"NM109", {2, 80}},  {"REF01", {2, 3}},   {"REF02", {1, 50}},   {"PER01", {2, 2}},
    {"PER02", {1, 60}},  {"DMG01", {2, 3}},   {"DMG02", {1, 35}},  {"UM01", {1, 2}},     {"UM02", {1, 1}},
    {"UM04-1", {1, 2}},  {"UM04-2", {1, 1}},  {"DTP01", {3, 3}},   {"DTP02", {2, 3}},    {"DTP03", {1, 35}},
    {"MSG01", {1, 264}}, {"SV101-1", {2, 2}}, {"SV101-2", {1, 48}}, {"SV101-3", {2, 2}}, {"SV101-4", {2, 2}},
    {"SV101-5", {2, 2}}, {"SV101-6", {2, 2}}, {"SV102", {1, 18}},  {"SV103", {2, 2}},    {"SV104", {1, 15}},
    {"SE01", {1, 10}},   {"SE02", {4, 9}},    {"GE01", {1, 6}},    {"GE02", {1, 9}},     {"IEA01", {1, 5}},
    {"IEA02", {9, 9}},
};

// The numeric elements: their length is the count of their digits.
bool isNumeric(const QString& reference) { return reference == QLatin1String("SV102") || reference == QLatin1String("SV104"); }

// One element: a single value, or the components of a composite. A value
// from the form carries the name the form gives it; an empty optional one is
// left empty, an empty required one stops the writer.
struct Element {
    // One entry for a single value, several for a composite; add() tells the two apart by this
    // count.
    QStringList components;
    QString name;
    bool optional = false;
    // A text built this way is required and has no label: an empty setting such as the sender
    // stops the request, and the message names the element, for example GS02.
    Element(const QString& value)  // NOLINT: a plain text is an element
        : components {value}
    {
    }
    // Only a literal "" becomes optional, which lets build278 leave places open on purpose. An
    // empty QString does not get this leave.
    Element(const char* value)  // NOLINT: "" is an element the writer leaves out
        : components {QString::fromLatin1(value)}
        , optional(*value == '\0')
    {
    }
    // Each part of a composite is required, so a caller must drop empty parts before building one.
    Element(QStringList parts)
        : components(std::move(parts))
    {
    }
    Element(const QString& value, const QString& label, bool isOptional = false)
        : components {value}
        , name(label)
        , optional(isOptional)
    {
    }
};

Element optionalValue(const QString& value, const QString& name) { return Element(value, name, true); }

// Leaves through an exception, so code after a failed check does not run and build278 returns no
// bytes.
[[noreturn]] void refuse(const QString& why)
{
    throw X12ValueError(QStringLiteral("The 278 request was not written: %1").arg(why));
}

// Numeric elements are measured without their decimal point: "12.50" counts 4, not 5. Other
// elements count each character.
int lengthOf(const QString& reference, const QString& value)
{
    if (!isNumeric(reference))
        return int(value.size());
    int digits = 0;
    for (const QChar c : value)
        digits += c.isDigit() ? 1 : 0;
    return digits;
}

// Presence comes first, then the characters, then the length. An optional empty value returns
// before the minimum length is applied, which it could not meet.
void checkElement(const QString& reference, const QString& value, const Element& element)
{
    // The form's label is used when there is one, so the user reads "DOB is missing" and not a
    // segment reference.
    const QString name = element.name.isEmpty() ? QStringLiteral("the element %1").arg(reference) : element.name;
    if (value.isEmpty()) {
        if (element.optional)
            return;
        refuse(QStringLiteral("%1 is missing.").arg(name));
    }
    // The plan's own texts were judged by their boxes' rules before; this is the rule for every element.
    if (const QString refused = X12Text::refused(value); !refused.isEmpty())
        refuse(QStringLiteral("%1 holds %2, which the request cannot carry: it is written in Windows-1252 and separates "
                              "its values with * : | ~ ^.")
                   .arg(name, CodePoints::named(refused)));
    // A reference without an entry in kLengths stops the request, so a new segment or one more
    // element in an existing segment needs its lengths added there first.
    const std::optional<X12ElementLength> length = x12ElementLength(reference);
    if (!length)
        refuse(QStringLiteral("the writer has no length for the element %1.").arg(reference));
    const int n = lengthOf(reference, value);
    // Both bounds are inclusive: GS02 takes 2 to 15 characters, so 15 pass and 16 are refused.
    if (n > length->max)
        refuse(QStringLiteral("%1 is longer than %2 characters, the most the element %3 holds.").arg(name).arg(length->max).arg(reference));
    if (n < length->min)
        refuse(QStringLiteral("%1 is shorter than %2 characters, the least the element %3 holds.").arg(name).arg(length->min).arg(reference));
}

// Collects the segments as one text and counts them. The count covers the header too, which is why
// build278 subtracts what was added before the transaction.
class Interchange {
public:
    void add(const char* id, std::initializer_list<Element> elements)
    {
        QStringList out {QString::fromLatin1(id)};
        int position = 0;
        for (const Element& e : elements) {
            // Makes the name used in kLengths from the segment and the two-digit place: the third
            // element of NM1 is "NM103", and the second part of a composite at SV101 is "SV101-2".
            const QString reference = QStringLiteral("%1%2").arg(QLatin1String(id)).arg(++position, 2, 10, QLatin1Char('0'));
            const QStringList& parts = e.components;
            if (parts.size() == 1) {
                checkElement(reference, parts.first(), e);
            } else {
                for (int i = 0; i < parts.size(); ++i)
                    checkElement(QStringLiteral("%1-%2").arg(reference).arg(i + 1), parts.at(i), e);
            }
            out << parts.join(QLatin1Char(':'));
        }
        // A segment ends with its last value: no empty elements behind it.
        while (out.size() > 1 && out.last().isEmpty())
            out.removeLast();
        addRaw(out.join(QLatin1Char('*')));
    }
    // Checks nothing; the caller answers for the characters and lengths of what it passes.
    void addRaw(const QString& segment)
    {
        m_text += segment + QLatin1Char('~');
        ++m_count;
    }
    int count() const { return m_count; }
    QByteArray bytes() const
    {
        // The segments run on without line breaks, and one newline closes the file. Encoding waits
        // until here, so it also covers the header, which went in unchecked.
        const std::optional<QByteArray> encoded = toWindows1252(m_text + QLatin1Char('\n'));
        if (!encoded)
            refuse(QStringLiteral("the interchange holds a character that Windows-1252 does not have."));
        return *encoded;
    }

private:
    QString m_text;
    int m_count = 0;
};

// An invalid date gives an empty text, which checkElement then reports as missing under the date's
// label.
QString ccyymmdd(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(); }

// Fixed point with two decimals and "." whatever the user's locale; no amount stays empty.
QString amount(const std::optional<Money>& value) { return value ? value->toString().remove(QLatin1Char(',')) : QString(); }

// A value of digits, as it stands: what is not a digit, or too many of them,
// is named (`refusal`); nothing is dropped to make it fit.
QString digitsOnly(const QString& value, const QString& refusal)
{
    // Does not look at the digits itself: the caller has them judged by IspEntries and passes the
    // verdict, where an empty refusal means the value is accepted.
    if (!refusal.isEmpty())
        refuse(refusal);
    return value;
}

// A text of the plan as the request carries it, or the refusal its box gives.
QString textOf(const X12Text& rule, const QString& value)
{
    // The rule judges the value before written() shapes it, so a refusal speaks of what the user
    // entered.
    if (const QString refusal = rule.valueRefusal(value); !refusal.isEmpty())
        refuse(refusal);
    return rule.written(value);
}

// The units as the number they are read as, without leading zeros; empty when there are none.
QString units(const QString& shown, const QString& name)
{
    // Called for its refusal alone; the number comes from readNumber, so "007" is written as "7".
    // Without a number the result is empty, and the required element then reports the row's units
    // as missing.
    digitsOnly(shown, IspEntries::numberRefusal(name, shown));
    const std::optional<qint64> n = IspEntries::readNumber(shown);
    return n ? QString::number(*n) : QString();
}

QString trimmed(const QString& text) { return X12Text::withoutBlanksAround(text); }
QString upperTrimmed(const QString& text) { return trimmed(text).toUpper(); }

QString requestType(const X12PlanView& plan)
{
    // Initial wins when both marks are set. With neither the result is empty, and build278 leaves
    // out the UM segment.
    if (plan.initial)
        return QStringLiteral("I");
    if (plan.reassessment)
        return QStringLiteral("R");
    return {};
}

QString planPeriod(const X12PlanView& plan)
{
    // The dates are checked here because the joined text holds its hyphen even without them, so
    // checkElement would not find it empty. A plan from 1 March 2024 to 28 February 2025 gives
    // "20240301-20250228".
    if (!plan.ispFrom.isValid())
        refuse(QStringLiteral("ISP From Date is missing."));
    if (!plan.ispTo.isValid())
        refuse(QStringLiteral("ISP To Date is missing."));
    return ccyymmdd(plan.ispFrom) + QLatin1Char('-') + ccyymmdd(plan.ispTo);
}

// Living arrangement, "H1700", enrolled from, MFPD and ventilator in one text;
// MFPD off leaves its four places blank.
QString planMessage(const X12PlanView& plan)
{
    QString text;
    // The first mark that is set decides and is written as its place counted from 1; later marks
    // are ignored. The second arrangement, the first source in enrolledFrom, no MFPD and vent24
    // together give "2H1700A    1".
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
    // The blanks are as long as the word, so the ventilator digit behind them stands at the same
    // place either way.
    text += plan.mfpd ? QStringLiteral("MFPD") : QStringLiteral("    ");
    // The 24-hour mark wins over 6 to 23 hours; with neither no digit is written.
    if (plan.vent24)
        text += QLatin1Char('1');
    else if (plan.vent6To23)
        text += QLatin1Char('2');
    return text;
}

}  // namespace

X12ValueError::X12ValueError(const QString& message)
    : std::runtime_error(MessageText::withControlsNamed(message).toStdString())
{
}

// Hands back the code and modifiers through its reference parameters. For a row outside 1 to 30 it
// leaves them as they were, so a caller must start from empty texts, as build278 does.
void getSCInfo(QString& hp, QString& m1, QString& m2, QString& m3, QString& m4, int rw, bool cpt)
{
    if (rw < 1 || rw > X12PlanView::kRows)
        return;
    const ProcedureRow& row = kProcedures[rw - 1];
    // The second set is used only when it is asked for and has a code. Row 1 changes from U3, U3
    // to U3, 99, 99, UC; row 3 has kSame and gives its plain D9999 either way.
    const Procedure& p = cpt && row.cds.code ? row.cds : row.plain;
    hp = QString::fromLatin1(p.code);
    m1 = QString::fromLatin1(p.modifiers[0]);
    m2 = QString::fromLatin1(p.modifiers[1]);
    m3 = QString::fromLatin1(p.modifiers[2]);
    m4 = QString::fromLatin1(p.modifiers[3]);
}

std::optional<X12ElementLength> x12ElementLength(const QString& reference)
{
    // The name must match exactly, with its two-digit place and any component suffix.
    for (const auto& [name, length] : kLengths) {
        if (reference == QLatin1String(name))
            return length;
    }
    return std::nullopt;
}

QString StrLeftJustifiedPadRight(const QString& StrValue, QChar StrDelimiter, int IntSize)
{
    // The last argument also cuts a longer text, so the result has exactly IntSize characters. The
    // ISA header depends on this, as its fields have fixed widths.
    return StrValue.leftJustified(IntSize, StrDelimiter, true);
}

// The order of the calls is the order of the segments in the file, and the HL numbers and the
// closing count depend on it. The time is a parameter, so the header, GS and BHT carry the same
// moment.
QByteArray build278(const X12PlanView& plan, const X12Settings& settings, const QDateTime& now)
{
    const QString date = now.toString(QStringLiteral("yyyyMMdd"));
    const QString time = now.toString(QStringLiteral("HHmm"));
    const QString sender = settings.sender;
    const QString receiver = settings.receiver;
    const QString icn = settings.interchangeControlNumber;
    const QString gcn = settings.groupControlNumber;
    const QString tscn = settings.transactionSetControlNumber;
    // The plan code chooses the provider: one holding a separator would choose the "other" one unnamed.
    if (const QString refusal = X12Text::listCodeRefusal(QStringLiteral("Plan Code"), plan.planCode, 2, QStringLiteral("plan code"));
        !refusal.isEmpty())
        refuse(refusal);
    const QString provider = settings.providerFor(plan.planCode);
    // Judged once and used in both NM1 segments that name the plan's organization, which therefore
    // cannot differ.
    const QString mco = textOf(X12Text::mcoName(), plan.mcoName);
    const QString blank10(10, QLatin1Char(' '));

    Interchange x12;
    // The header's own separators sit at fixed places, so it is written whole.
    x12.addRaw(QStringList {QStringLiteral("ISA"), QStringLiteral("00"), blank10, QStringLiteral("00"), blank10,
                            QStringLiteral("ZZ"), StrLeftJustifiedPadRight(sender, QLatin1Char(' '), 15),
                            QStringLiteral("ZZ"), StrLeftJustifiedPadRight(receiver, QLatin1Char(' '), 15),
                            now.toString(QStringLiteral("yyMMdd")), time, QStringLiteral("|"),
                            QStringLiteral("00501"), icn, QStringLiteral("0"), QStringLiteral("P"), QStringLiteral(":")}
                   .join(QLatin1Char('*')));
    // Sender and receiver go in without the header's padding, and here they pass the element
    // checks that the raw header skipped.
    x12.add("GS", {"HI", sender, receiver, date, time, gcn, "X", "005010X217"});
    // Two at this point, for ISA and GS, which do not belong to the transaction.
    const int beforeTransaction = x12.count();
    x12.add("ST", {"278", tscn, "005010X217"});
    x12.add("BHT", {"0007", "13", settings.submitterReference, date, time});
    // An HL gives its own number, its parent's number, a level code and whether levels follow
    // below it. This first one has no parent, so its second place stays open; levels 2, 3 and 4
    // each name the one before.
    x12.add("HL", {"1", "", "20", "1"});
    x12.add("NM1", {"X3", "2", "TMHP", "", "", "", "", "46", receiver});
    x12.add("HL", {"2", "1", "21", "1"});
    // Carries the plan code, so a provider identifier missing from the settings is reported with
    // the code that needs it.
    const QString providerName = QStringLiteral("the provider identifier for the plan code \"%1\"").arg(plan.planCode);
    x12.add("NM1", {"1P", "2", {mco, X12Text::mcoName().box()}, "", "", "", "", "46", {provider, providerName}});
    const QString county = QStringLiteral("County");
    const QString countyCode = trimmed(plan.county);
    x12.add("REF", {"G5", {digitsOnly(countyCode, IspEntries::digitsRefusal(county, countyCode, 3)), county}});
    const X12Text& coordinator = X12Text::serviceCoordinator();
    x12.add("PER", {"IC", {textOf(coordinator, plan.serviceCoordinator), coordinator.box()}});
    x12.add("HL", {"3", "2", "22", "1"});
    const QString medicaid = QStringLiteral("Medicaid #");
    const QString medicaidNumber = upperTrimmed(plan.medicaid);
    const QString socialSecurity = QStringLiteral("Social Security#");
    const X12Text& last = X12Text::lastName();
    const X12Text& first = X12Text::firstName();
    const X12Text& initial = X12Text::middleInitial();
    // First name and middle initial may be empty and then keep their places; the last name and the
    // Medicaid number may not.
    x12.add("NM1", {"IL", "1", {textOf(last, plan.lastName), last.box()}, optionalValue(textOf(first, plan.firstName), first.box()),
                    optionalValue(textOf(initial, plan.middleInitial), initial.box()), "", "", "MI",
                    {digitsOnly(medicaidNumber, IspEntries::wholeNumberRefusal(medicaid, medicaidNumber, 9, {})), medicaid}});
    // The box's mask puts in the dashes; the element holds the digits.
    digitsOnly(plan.socialSecurity, IspEntries::wholeNumberRefusal(socialSecurity, plan.socialSecurity, 9, QStringLiteral("-")));
    // The value has passed the check above with its dashes, and nine digits are what the element
    // is meant to hold.
    x12.add("REF", {"SY", {keepNums(plan.socialSecurity), socialSecurity}});
    if (plan.meWaiver)
        x12.add("REF", {"3L", "MEWAIVER"});
    x12.add("DMG", {"D8", {ccyymmdd(plan.dob), QStringLiteral("DOB")}});
    x12.add("HL", {"4", "3", "EV", "1"});
    const QString type = requestType(plan);
    // The composite is written as "99:B", and its two parts are checked as UM04-1 and UM04-2.
    if (!type.isEmpty())
        x12.add("UM", {"HS", type, "", QStringList {QStringLiteral("99"), QStringLiteral("B")}});
    x12.add("DTP", {"AAH", "RD8", planPeriod(plan)});
    x12.add("MSG", {planMessage(plan)});
    x12.add("NM1", {"SJ", "2", {mco, X12Text::mcoName().box()}, "", "", "", "", "46", {provider, providerName}});

    // Levels 1 to 4 are used above, so the first selected service row is 5. Rows not selected take
    // no number, which keeps the sequence free of gaps.
    int hl = 5;
    for (int r = 1; r <= X12PlanView::kRows; ++r) {
        const X12PlanView::ServiceRow& row = plan.row(r);
        if (!row.selected)
            continue;
        QString hp, m1, m2, m3, m4;
        // The row's own cds mark chooses between the two sets of modifiers, so rows of one plan
        // can differ.
        getSCInfo(hp, m1, m2, m3, m4, r, row.cds);
        QStringList procedure {QStringLiteral("HC"), hp};
        // Empty modifiers are dropped because each component of a composite is required and would
        // be refused. Row 3 gives HC:D9999, row 17 HC:S5161:U3, and row 1 with cds
        // HC:S5125:U3:99:99:UC.
        for (const QString& m : {m1, m2, m3, m4}) {
            if (!m.isEmpty())
                procedure << m;
        }
        x12.add("HL", {QString::number(hl++), "4", "SS", "0"});
        // Rows with units send the rate and the unit count, not their product. Rows 9 to 11 have
        // neither, so their annual cost goes out as a single unit.
        if (hasUnits(r))
            x12.add("SV1", {procedure, {amount(row.rate), QStringLiteral("Rate, row %1").arg(r)}, "UN",
                            {units(row.units, QStringLiteral("Units, row %1").arg(r)), QStringLiteral("Units, row %1").arg(r)}});
        else
            x12.add("SV1", {procedure, {amount(row.annualCost), QStringLiteral("Annual Cost, row %1").arg(r)}, "UN", "1"});
    }

    // The count runs from ST to SE, and the 1 stands for SE, which is not added yet. One service
    // row, a request type and no waiver make 21 segments so far: 21 - 2 + 1 = 20.
    const int transactionSegments = x12.count() - beforeTransaction + 1;
    // The trailers close in reverse order and repeat the control numbers of their openers: SE that
    // of ST, GE that of GS, IEA that of ISA. A receiver matches them, so each pair must use the
    // same variable.
    x12.add("SE", {QString::number(transactionSegments), tscn});
    x12.add("GE", {"1", gcn});
    x12.add("IEA", {"1", icn});
    return x12.bytes();
}
