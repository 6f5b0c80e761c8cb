/*
 * Builds the fixed lists of item codes that decide what the locking checks ask for. Flat lists are
 * split from one space-separated literal, while therapy and mood rows are put together from an
 * item prefix, a row letter and a suffix. Each call builds its list afresh, with no shared state.
 * Position matters: it sets the order of the messages, and in a check group the first box has a
 * role of its own.
 */
#include "assessment/validation/RequiredItemTables.h"

namespace {

// Empty parts are dropped, so a doubled space does no harm. A literal continued on the next line
// needs a space before its closing quote, or two codes fuse: "S12F" and "S12G" would become
// "S12FS12G", for which the RequiredItems constructor finds no control and throws.
QStringList codes(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

}  // namespace

namespace RequiredItemTables {

QStringList sectionSLists() { return codes("S11A S11B S11C S11D S2C S2E S6G S6E"); }

QList<MinutesRow> minutesRows()
{
    QList<MinutesRow> rows;
    for (const QChar r : {QLatin1Char('A'), QLatin1Char('B'), QLatin1Char('C')}) {
        const QString row = QStringLiteral("O0400") + r;
        // Filled by position, in the order of the struct's fields. Row A gives minutes O0400A1 to
        // O0400A3, co-treatment O0400A3A, days O0400A4, start O0400A5 and end O0400A6.
        rows.append({row, {row + QLatin1Char('1'), row + QLatin1Char('2'), row + QLatin1Char('3')}, row + QStringLiteral("3A"),
                     row + QLatin1Char('4'), row + QLatin1Char('5'), row + QLatin1Char('6')});
    }
    return rows;
}

QList<TotalRow> totalRows()
{
    QList<TotalRow> rows;
    // The days end in 2 here, so O0400D1 pairs with O0400D2; in rows A to C they end in 4.
    for (const QChar r : {QLatin1Char('D'), QLatin1Char('E'), QLatin1Char('F')})
        rows.append({QStringLiteral("O0400") + r + QLatin1Char('1'), QStringLiteral("O0400") + r + QLatin1Char('2')});
    return rows;
}

QStringList hhaNurseItems() { return codes("S5A S5B S5C"); }
QStringList hmoNurseItems() { return codes("S5K S5L S5M"); }

QStringList requiredEdits()
{
    // The co-treatment minutes O0400A3A to O0400C3A are here as well as in minutesRows:
    // checkCoTreatment passes over an empty text, and this list is what reports it.
    QStringList edits = codes(
        "S1A S1E S2G S5K S5L S5M S7C S7D S7E K0200A K0200B M1030 M0300A M0300B M0300C M0300D M0300E M0300F M0300G "
        "I0799A1 I0799A2 I29991 I29992 S6C S6D S6H S6I S6J1 S6J2 S6J3 S6J4 S6J5 S6J6 S12A S12B S12C S12D S12E S12F "
        "S12G O0400A3A O0400B3A O0400C3A S7F S7G S7H S7I S7J S1B S1C S1D");
    // S94MED1 to S94MED20, which puts them between S1D and S1F in the messages.
    for (int row = 1; row <= 20; ++row)
        edits.append(QStringLiteral("S94MED%1").arg(row));
    edits.append(QStringLiteral("S1F"));
    return edits;
}

QStringList requiredDates() { return codes("A2300 O0400A5 O0400B5 O0400C5 Z0500B S2H O0400A6 O0400B6 O0400C6"); }

namespace {

QList<MoodRow> moodRows(const QString& item, QChar last)
{
    QList<MoodRow> rows;
    // The last letter is included: 'I' gives nine rows, from D0200A1 with D0200A2 to D0200I1 with
    // D0200I2, and 'J' gives ten. QChar has no increment operator, hence the step through its code
    // unit.
    for (QChar r = QLatin1Char('A'); r <= last; r = QChar(r.unicode() + 1))
        rows.append({item + r + QLatin1Char('1'), item + r + QLatin1Char('2')});
    return rows;
}

}  // namespace

QList<MoodRow> residentMoodRows() { return moodRows(QStringLiteral("D0200"), QLatin1Char('I')); }
QList<MoodRow> staffMoodRows() { return moodRows(QStringLiteral("D0500"), QLatin1Char('J')); }

QStringList requiredLists()
{
    // Codes stay as the controls are bound, so K0700A and C1300A belong here; listedAs changes
    // them only for the message.
    return codes(
        "A1100A B0100 B0200 B0300 B0600 B0700 B0800 C0100 C0200 C0300A C0300B C0300C C0400A C0400B C0400C C0500 "
        "C0600 C0700 C0800 C1000 C1300A C1300B C1300C C1300D D0100 D0200A1 B1000 B1200 D0200B1 D0200C1 D0200D1 "
        "D0200E1 D0200F1 D0200G1 D0200H1 D0200I1 D0200A2 D0200B2 D0200C2 D0200D2 D0200E2 D0200F2 D0200G2 D0200H2 "
        "D0200I2 D0500A1 D0500B1 D0500C1 D0500D1 D0500E1 D0500F1 D0500G1 D0500H1 D0500I1 D0500J1 D0500A2 D0500B2 "
        "D0500C2 D0500D2 D0500E2 D0500F2 D0500G2 D0500H2 D0500I2 D0500J2 E0300 E0200A E0200B E0200C E0500A E0500B "
        "E0500C E0600A E0600B E0600C E0800 E1000A E1000B E1100 E0900 G0110A1 G0110B1 G0110C1 G0110D1 G0110E1 "
        "G0110F1 G0110G1 G0110H1 G0110I1 G0110J1 G0110A2 G0110B2 G0110C2 G0110D2 G0110E2 G0110F2 G0110G2 G0110H2 "
        "G0110I2 G0110J2 G0120A G0120B G0300A G0300B G0300C G0300D G0300E G0400A G0400B G0900A G0900B H0200C H0300 "
        "H0400 H0500 H0600 I5499C J0100A J0100B J0100C J0200 J0300 J0400 J0500A J0500B J0600A J0600B J0700 J0850 "
        "J1400 J1700A J1700B J1700C J1900A J1900B J1900C K0300 K0310 K0700A K0700B M0150 M0210 P0100A P0100B P0100C "
        "P0100D P0100E P0100F P0100G P0100H Q0100A Q0100B Q0100C Q0300A Q0300B O0400A4 O0400B4 O0400C4 O0400D2 "
        "O0400E2 O0400F2 O0500A O0500B O0500C O0500D O0500E O0500F O0500G O0500H O0500I O0500J O0600 O0700 N0300 "
        "N0350A N0350B N0410A N0410B N0410C N0410E N0410F N0410G N0410D S7A S7B A0800 A0310A O0420 S92MED1 S92MED2 "
        "S92MED3 S92MED4 S92MED5 S92MED6 S92MED7 S92MED8 S92MED9 S92MED10 S92MED11 S92MED12 S92MED13 S92MED14 "
        "S92MED15 S92MED16 S92MED17 S92MED18 S92MED19 S92MED20 S93MED1 S93MED2 S93MED3 S93MED4 S93MED5 S93MED6 "
        "S93MED7 S93MED8 S93MED9 S93MED10 S93MED11 S93MED12 S93MED13 S93MED14 S93MED15 S93MED16 S93MED17 S93MED18 "
        "S93MED19 S93MED20 N0410H P0200A P0200B P0200C P0200D P0200E P0200F J2000");
}

QString listedAs(const QString& code)
{
    if (code == QLatin1String("K0700A") || code == QLatin1String("K0700B"))
        return QStringLiteral("K0710") + code.right(1);
    // Works on a copy because replace changes the string in place: C1300A comes out as C1310A, and
    // a code without C1300 comes out unchanged.
    QString listed = code;
    return listed.replace(QStringLiteral("C1300"), QStringLiteral("C1310"));
}

QList<RequiredGroup> requiredGroups()
{
    using Kind = RequiredGroup::Kind;
    // The first box of a check group decides whether the group is asked for and is the one reset
    // when none is checked, so reordering boxes changes behaviour. I8000 is read by position
    // instead: box, description, code. Rows that name no kind are AnyChecked.
    return {
        {QStringLiteral("A1000"), codes("A1000A A1000B A1000C A1000D A1000E A1000F")},
        {QStringLiteral("A1550"), codes("A1550A A1550B A1550D A1550C A1550E A1550Z")},
        {QStringLiteral("B0799"), codes("B0799A B0799B B0799C B0799D B0799E B0799F B0799G B0799Z")},
        {QStringLiteral("C0900"), codes("C0900A C0900B C0900C C0900D C0900Z")},
        {QStringLiteral("G0600"), codes("G0600Z G0600D G0600C G0600B G0600A")},
        {QStringLiteral("H0100"), codes("H0100Z H0100D H0100C H0100B H0100A")},
        {QStringLiteral("J0800"), codes("J0800Z J0800D J0800C J0800B J0800A")},
        {QStringLiteral("J1100"), codes("J1100Z J1100C J1100B J1100A")},
        {QStringLiteral("J1550"), codes("J1550Z J1550E99 J1550D J1550C J1550B J1550A")},
        {QStringLiteral("K0100"), codes("K0100A K0100B K0100C K0100Z K0100D")},
        {QStringLiteral("K0510"), codes("K0510B K0510A K0510C K0510D K0510Z")},
        {QStringLiteral("L0200"), codes("L0200A L0200B L0200C L0200E L0200D L0200Z L0200G L0200F")},
        {QStringLiteral("M0100"), codes("M0100A M0100B M0100C M0100Z")},
        {QStringLiteral("M1040"), codes("M1040A M1040B M1040D M1040C M1040F M1040E M1040G M1040H M1040Z")},
        {QStringLiteral("M1200"), codes("M1200A M1200B M1200C M1200D M1200E M1200F M1200G M1200H M1200I M1200Z")},
        {QStringLiteral("O0100"), codes("O0100A O0100B O0100C O0100D O0100E O0100F O0100G O0100L O0100K O0100J O0100I "
                                        "O0100H O0100M O0100N99 O0100Z")},
        {QStringLiteral("S9"), codes("S9CKBOX")},
        {QStringLiteral("S7"), codes("S7ECKBOX"), Kind::InitialAssessment},
        {QStringLiteral("I8000"), codes("I8000 I8000ADESC I8000ACODE"), Kind::FirstDiagnosis},
        {QStringLiteral("E0100"), codes("E0100A E0100B E0100Z")},
        {QStringLiteral("I5499"), codes("I5499A I5499B")},
    };
}

}  // namespace RequiredItemTables
