/*
 * Supplies sample identifiers and plans for building a 278 interchange, and takes a finished
 * interchange apart again for checking. settings() gives the identifiers; configure() stores them
 * where the form's code reads them, while buildUnder() hands them to build278 together with a plan
 * and the fixed time of now(). On the reading side, segments() and elementProblems() both decode
 * the bytes with fromWindows1252() before they split at the separators. elementProblems() takes
 * its limits from guideLengths() and its exceptions from mayBeEmpty(). What stays in memory
 * between calls is constant tables, so the helpers may be called in any order.
 */
#pragma once

#include "isp/X12Request.h"
#include "isp/X12Settings.h"
#include "platform/settings/Settings.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QLocale>
#include <QStringList>

// The plan and identifiers the 278 writer's tests start from.
namespace X12Plans {

// The control numbers are text because their zeros count: "000000001" fills the nine characters of
// ISA13, and "0001" meets the minimum of four for ST02. The four provider numbers differ in every
// digit, so a written interchange shows at once which of them was picked; plan code N3, for
// instance, leads to 222222222.
inline X12Settings settings()
{
    X12Settings s;
    s.sender = QStringLiteral("SENDERID");
    s.receiver = QStringLiteral("RECEIVERID");
    s.interchangeControlNumber = QStringLiteral("000000001");
    s.groupControlNumber = QStringLiteral("1");
    s.transactionSetControlNumber = QStringLiteral("0001");
    s.submitterReference = QStringLiteral("12345");
    s.providerH7 = QStringLiteral("111111111");
    s.providerN3 = QStringLiteral("222222222");
    s.providerH8 = QStringLiteral("333333333");
    s.providerOther = QStringLiteral("444444444");
    s.mcoName = QStringLiteral("Lone Star Health Plan");
    return s;
}

// Writes the identifiers into the installation's settings.
inline void configure(Settings& installation, const X12Settings& x = settings())
{
    // The keys are spelled like the members they come from and get the prefix "x12/" in the loop.
    // An identifier added to X12Settings needs a pair here too, or the form would run without it
    // while buildUnder() has it.
    const QList<std::pair<const char*, QString>> values {
        {"sender", x.sender}, {"receiver", x.receiver}, {"interchangeControlNumber", x.interchangeControlNumber},
        {"groupControlNumber", x.groupControlNumber}, {"transactionSetControlNumber", x.transactionSetControlNumber},
        {"submitterReference", x.submitterReference}, {"providerH7", x.providerH7}, {"providerN3", x.providerN3},
        {"providerH8", x.providerH8}, {"providerOther", x.providerOther}};
    for (const auto& [key, value] : values)
        installation.setValue(QStringLiteral("x12/") + QLatin1String(key), value);
    // The name is kept under "isp/" and not with the X12 identifiers, so it can't go through the
    // loop. Tests that change the MCO name write this same key.
    installation.setValue(QStringLiteral("isp/mcoName"), x.mcoName);
}

// A fixed moment keeps the dates and times in the output the same from run to run. Month 3 and
// minute 5 both need a leading zero in elements of fixed width (20210315 and 1405), so a lost zero
// would show.
inline QDateTime now() { return QDateTime(QDate(2021, 3, 15), QTime(14, 5, 42)); }

// Initial plan with MEWAIVER and MFPD, living arrangement 2, from hospital,
// ventilator 6 to 23 hours; row 1 with units, a rate and CDS, row 9 with its
// annual cost. Texts are typed with stray blanks and in mixed case.
inline X12PlanView crafted()
{
    X12PlanView p;
    p.mcoName = QStringLiteral("Acme Health ");
    p.county = QStringLiteral(" 007");
    p.serviceCoordinator = QStringLiteral("Jane Doe ");
    p.lastName = QStringLiteral(" Smith");
    p.firstName = QStringLiteral("John");
    // The lower-case initial, like the plan code "h7" below, lets a test see what the writer does
    // with letters that are not capitals.
    p.middleInitial = QStringLiteral("q");
    p.medicaid = QStringLiteral("012345678");
    p.socialSecurity = QStringLiteral("123-45-6789");
    p.planCode = QStringLiteral("h7");
    p.dob = QDate(1950, 1, 1);
    p.ispFrom = QDate(2021, 4, 1);
    p.ispTo = QDate(2022, 3, 31);
    p.initial = true;
    p.mfpd = true;
    p.meWaiver = true;
    // The array counts from 0, so index 1 is living arrangement 2 of the form. The rows further
    // down are addressed by their number on the form instead.
    p.livingArrangement[1] = true;
    p.enrolledFrom[0] = true;
    p.vent6To23 = true;
    // The values stand in the order selected, CDS, units, rate, annual cost. The amounts agree
    // with each other: 12 units at 10.50 make 126.
    p.row(1) = {true, true, QStringLiteral("12"), Money::parse(QStringLiteral("10.50")), Money::parse(QStringLiteral("126"))};
    // Units and rate stay empty here, so the annual cost is the one amount the writer can draw on
    // for this row.
    p.row(9) = {true, false, {}, {}, Money::parse(QStringLiteral("1200"))};
    return p;
}

// A plan with what the request needs and nothing more: no option, no row selected.
inline X12PlanView bare()
{
    // The middle initial is left out on purpose as well: it makes NM105 an empty element between
    // filled ones, the case mayBeEmpty() allows. Options not set here rely on the defaults of
    // X12PlanView.
    X12PlanView p;
    p.mcoName = QStringLiteral("Acme Health");
    p.county = QStringLiteral("101");
    p.serviceCoordinator = QStringLiteral("Pat Lee");
    p.lastName = QStringLiteral("Smith");
    p.firstName = QStringLiteral("John");
    p.medicaid = QStringLiteral("012345678");
    p.socialSecurity = QStringLiteral("123-45-6789");
    p.planCode = QStringLiteral("N3");
    p.dob = QDate(1950, 1, 1);
    p.ispFrom = QDate(2021, 4, 1);
    p.ispTo = QDate(2022, 3, 31);
    return p;
}

// The procedure table as the state publishes it, by row: the composite
// without and with the CDS box.
inline QMap<int, std::pair<QString, QString>> procedureTable()
{
    // A line holds the row number, the composite without CDS and the one with it. A "-" marks a
    // modifier that is absent, and "same" repeats the first composite. The "99" is written out
    // like any other modifier: row 2 with CDS becomes HC:S5125:U3:U5:99:UC.
    static const char* const kTable =
        "1 | S5125, U3, U3, -, - | S5125, U3, 99, 99, UC\n"
        "2 | S5125, U3, U5, -, - | S5125, U3, U5, 99, UC\n"
        "3 | D9999, -, -, -, - | same\n"
        "4 | S9131, U3, U3, -, - | S9131, U3, 99, 99, UC\n"
        "5 | S9129, U3, U3, -, - | S9129, U3, 99, 99, UC\n"
        "6 | S9128, U3, U3, -, - | S9128, U3, 99, 99, UC\n"
        "7 | S9123, U3, U3, -, - | S9123, U3, 99, 99, UC\n"
        "8 | S9124, U3, U3, -, - | S9124, U3, 99, 99, UC\n"
        "9 | T2028, -, -, -, - | same\n"
        "10 | T2039, -, -, -, - | same\n"
        "11 | S5165, -, -, -, - | same\n"
        "12 | S5151, U3, U3, -, - | S5151, U3, 99, 99, UC\n"
        "13 | S5151, 99, U3, -, - | same\n"
        "14 | S5151, 99, U8, U1, U1 | same\n"
        "15 | S5151, 99, U8, U2, U2 | same\n"
        "16 | S5151, -, -, -, - | same\n"
        "17 | S5161, U3, -, -, - | same\n"
        "18 | S5160, -, -, -, - | same\n"
        "19 | T2031, 99, U8, U1, U1 | same\n"
        "20 | T2031, 99, U8, U2, U2 | same\n"
        "21 | T2031, 99, U8, U1, U1 | same\n"
        "22 | S5140, 99, U3, -, - | same\n"
        "23 | S5140, 99, U4, U1, U1 | same\n"
        "24 | T2031, 99, U5, U1, U1 | same\n"
        "25 | S5170, U3, U8, U1, U1 | same\n"
        "26 | T2038, -, -, -, - | same\n"
        "27 | T2040, U3, -, -, - | same\n"
        "28 | 97532, U3, U3, -, - | 97532, U3, 99, 99, UC\n"
        "29 | H2023, U3, U3, -, - | H2023, U3, 99, 99, UC\n"
        "30 | H2025, U3, U3, -, - | H2025, U3, 99, 99, UC\n";
    // Turns " S5125, U3, U3, -, - " into "HC:S5125:U3:U3". Leaving out a "-" closes the gap it
    // stood in, which is right as long as dashes stand at the end of a cell, as they do throughout
    // the table.
    const auto composite = [](const QString& cell) {
        QStringList parts {QStringLiteral("HC")};
        for (const QString& part : cell.split(QLatin1Char(','))) {
            if (part.trimmed() != QLatin1String("-"))
                parts << part.trimmed();
        }
        return parts.join(QLatin1Char(':'));
    };
    QMap<int, std::pair<QString, QString>> table;
    // The table ends with a line break. Without SkipEmptyParts the empty piece after it would
    // reach cells.at(1), which is out of range for it.
    for (const QString& line : QString::fromLatin1(kTable).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(QLatin1Char('|'));
        const QString plain = composite(cells.at(1));
        const QString cds = cells.at(2).trimmed() == QLatin1String("same") ? plain : composite(cells.at(2));
        // The map is keyed by row number, so two lines with the same number would leave just the
        // later one.
        table.insert(cells.at(0).trimmed().toInt(), {plain, cds});
    }
    return table;
}


// Windows-1252 read back; the five bytes it leaves undefined read as U+FFFD.
inline QString fromWindows1252(const QByteArray& bytes)
{
    // Indexed by the byte less 0x80, so the 32 entries cover 0x80 to 0x9F and their order must not
    // change.
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text;
    for (const char c : bytes) {
        // Plain char may be signed. Without the cast a byte such as 0xD1 would be negative and
        // miss the range test below.
        const auto b = static_cast<unsigned char>(c);
        // Outside 0x80 to 0x9F a Windows-1252 byte equals its Unicode code point, so 0xD1 becomes
        // U+00D1 without a table.
        text += (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

// The 005010X217 lengths of the elements a 278 request from the ISP form
// holds (minimum, maximum); SV102 and SV104 are numbers and count digits.
inline const QHash<QString, std::pair<int, int>>& guideLengths()
{
    // Built on the first call and then shared, so the find() and end() that elementProblems()
    // compares belong to the same hash. A composite is listed by component, as in "UM04-1"; a
    // reference missing here is reported as no element of the request.
    static const QHash<QString, std::pair<int, int>> lengths {
        {"ISA01", {2, 2}},   {"ISA02", {10, 10}}, {"ISA03", {2, 2}},   {"ISA04", {10, 10}}, {"ISA05", {2, 2}},
        {"ISA06", {15, 15}}, {"ISA07", {2, 2}},   {"ISA08", {15, 15}}, {"ISA09", {6, 6}},   {"ISA10", {4, 4}},
        {"ISA11", {1, 1}},   {"ISA12", {5, 5}},   {"ISA13", {9, 9}},   {"ISA14", {1, 1}},   {"ISA15", {1, 1}},
        {"ISA16", {1, 1}},   {"GS01", {2, 2}},    {"GS02", {2, 15}},   {"GS03", {2, 15}},   {"GS04", {8, 8}},
        {"GS05", {4, 8}},    {"GS06", {1, 9}},    {"GS07", {1, 2}},    {"GS08", {1, 12}},   {"ST01", {3, 3}},
        {"ST02", {4, 9}},    {"ST03", {1, 35}},   {"BHT01", {4, 4}},   {"BHT02", {2, 2}},   {"BHT03", {1, 50}},
        {"BHT04", {8, 8}},   {"BHT05", {4, 8}},   {"HL01", {1, 12}},   {"HL02", {1, 12}},   {"HL03", {1, 2}},
        {"HL04", {1, 1}},    {"NM101", {2, 3}},   {"NM102", {1, 1}},   {"NM103", {1, 60}},  {"NM104", {1, 35}},
        {"NM105", {1, 25}},  {"NM108", {1, 2}},   {"NM109", {2, 80}},  {"REF01", {2, 3}},   {"REF02", {1, 50}},
        {"PER01", {2, 2}},   {"PER02", {1, 60}},  {"DMG01", {2, 3}},   {"DMG02", {1, 35}},  {"UM01", {1, 2}},
        {"UM02", {1, 1}},    {"UM04-1", {1, 2}},  {"UM04-2", {1, 1}},  {"DTP01", {3, 3}},   {"DTP02", {2, 3}},
        {"DTP03", {1, 35}},  {"MSG01", {1, 264}}, {"SV101-1", {2, 2}}, {"SV101-2", {1, 48}}, {"SV101-3", {2, 2}},
        {"SV101-4", {2, 2}}, {"SV101-5", {2, 2}}, {"SV101-6", {2, 2}}, {"SV102", {1, 18}},  {"SV103", {2, 2}},
        {"SV104", {1, 15}},  {"SE01", {1, 10}},   {"SE02", {4, 9}},    {"GE01", {1, 6}},    {"GE02", {1, 9}},
        {"IEA01", {1, 5}},   {"IEA02", {9, 9}},
    };
    return lengths;
}

// Where the request leaves an element empty between others.
inline bool mayBeEmpty(const QString& reference)
{
    // NM106, NM107 and UM03 have no entry in guideLengths(), so they may be empty but a value in
    // one of them is reported. HL02, NM104 and NM105 have lengths and may be either filled or
    // empty.
    static const QStringList empty {"HL02", "NM104", "NM105", "NM106", "NM107", "UM03"};
    return empty.contains(reference);
}

// Every element against the guide's lengths, every segment without empty
// elements at its end, every byte a Windows-1252 character: what is wrong, or nothing.
inline QStringList elementProblems(const QByteArray& interchange)
{
    QStringList problems;
    const QString text = fromWindows1252(interchange);
    // Reported once for the whole interchange, however many such bytes it holds.
    if (text.contains(QChar(0xFFFD)))
        problems << QStringLiteral("a byte Windows-1252 does not define");
    QString body = text;
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    for (const QString& segment : body.split(QLatin1Char('~'), Qt::SkipEmptyParts)) {
        const QStringList elements = segment.split(QLatin1Char('*'));
        if (elements.size() > 1 && elements.last().isEmpty())
            problems << segment + QStringLiteral(": ends with an empty element");
        for (int i = 1; i < elements.size(); ++i) {
            // Pads the position to two digits, so the ninth element after NM1 becomes "NM109", the
            // form guideLengths() uses for its keys.
            const QString reference = QStringLiteral("%1%2").arg(elements.first()).arg(i, 2, 10, QLatin1Char('0'));
            const QString& value = elements.at(i);
            if (value.isEmpty()) {
                // An empty last element was already reported for the segment above, so it is left
                // out here and does not appear twice.
                if (!mayBeEmpty(reference) && i < elements.size() - 1)
                    problems << reference + QStringLiteral(" is empty");
                continue;
            }
            // ISA16 holds the component separator itself. Split at the colon it would fall into
            // two empty parts, so ISA elements are taken whole.
            const QStringList parts = elements.first() == QLatin1String("ISA") ? QStringList {value} : value.split(QLatin1Char(':'));
            for (int c = 0; c < parts.size(); ++c) {
                // Only a value with more than one part gets a component number: "99:B" in UM04 is
                // looked up as UM04-1 and UM04-2.
                const QString ref = parts.size() > 1 ? QStringLiteral("%1-%2").arg(reference).arg(c + 1) : reference;
                const auto length = guideLengths().find(ref);
                if (length == guideLengths().end()) {
                    problems << ref + QStringLiteral(" is not an element of the request");
                    continue;
                }
                // The decimal point and a sign don't count towards the length of a number, so
                // "300.00" counts as 5.
                const bool number = ref == QLatin1String("SV102") || ref == QLatin1String("SV104");
                const qsizetype n = number ? QString(parts.at(c)).remove(QRegularExpression(QStringLiteral("[^0-9]"))).size()
                                           : parts.at(c).size();
                if (n < length->first || n > length->second)
                    problems << QStringLiteral("%1 \"%2\": %3 characters, not %4 to %5")
                                    .arg(ref, parts.at(c))
                                    .arg(n)
                                    .arg(length->first)
                                    .arg(length->second);
            }
        }
    }
    return problems;
}

// The interchange as written while the user's locale is the one named.
inline QByteArray buildUnder(const QString& locale, const X12PlanView& plan, const X12Settings& x = settings())
{
    // A default-constructed QLocale takes the current default, which is put back after the build.
    // The default holds for the whole process, so leaving the named one in place would carry over
    // into later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QByteArray x12 = build278(plan, x, now());
    QLocale::setDefault(before);
    return x12;
}

// The interchange's segments, each split into its elements (the id first).
inline QList<QStringList> segments(const QByteArray& interchange)
{
    QList<QStringList> out;
    QString text = fromWindows1252(interchange);
    // Without this the line break after the last "~" would come out as a segment of its own at the
    // end of the list.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    for (const QString& s : text.split(QLatin1Char('~'), Qt::SkipEmptyParts))
        out << s.split(QLatin1Char('*'));
    return out;
}

// The first segment with the id whose first element is qualifier (any, when empty).
inline QStringList segment(const QByteArray& interchange, const QString& id, const QString& qualifier = {})
{
    for (const QStringList& s : segments(interchange)) {
        // value(1) gives an empty string where a segment has no elements, so the comparison fails
        // quietly instead of reading past the end. With no match the caller gets an empty list and
        // should read it with value() as well.
        if (s.first() == id && (qualifier.isEmpty() || s.value(1) == qualifier))
            return s;
    }
    return {};
}

}  // namespace X12Plans
