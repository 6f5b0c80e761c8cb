/*
 * Checks the whole way from a plan and its settings to a 278 file on disk. Many tests take bare(),
 * a plan without service rows, change a field or two, pass it to build278 with fixed settings and
 * a fixed time, and pick the segments of interest out of the returned bytes; one compares a full
 * interchange byte for byte. Refusals arrive as exceptions, X12ValueError for a plan,
 * SettingsError for settings and X12FileError for the disk, and the tests hold their messages to
 * an expected wording.
 */
#include "TestMain.h"
#include "FileModes.h"
#include "X12Plans.h"

#include "isp/X12File.h"
#include "isp/X12Request.h"
#include "isp/X12Settings.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace X12Plans;

Q_DECLARE_METATYPE(X12PlanView)

namespace {

// The closing words of the refusals for names and the coordinator. Two tables of expected messages
// use it, so a change in what the boxes take is made here once.
const QString kTakes = QStringLiteral("Western European letters (such as é, ñ or Ø), digits, spaces and punctuation except * : | ~ ^.");

}  // namespace


class TestX12Request : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void craftedPlanGivesTheGoldenInterchange()
    {
        // The plan, the settings and the time are fixed, so the bytes are the same on every run.
        // ISA writes the date with a two-digit year (210315), GS and BHT with four digits
        // (20210315), and one line feed follows the last segment's terminator.
        const QByteArray golden =
            "ISA*00*          *00*          *ZZ*SENDERID       *ZZ*RECEIVERID     *210315*1405*|*00501*000000001*0*P*:~"
            "GS*HI*SENDERID*RECEIVERID*20210315*1405*1*X*005010X217~"
            "ST*278*0001*005010X217~"
            "BHT*0007*13*12345*20210315*1405~"
            "HL*1**20*1~"
            "NM1*X3*2*TMHP*****46*RECEIVERID~"
            "HL*2*1*21*1~"
            "NM1*1P*2*ACME HEALTH*****46*111111111~"
            "REF*G5*007~"
            "PER*IC*Jane Doe~"
            "HL*3*2*22*1~"
            "NM1*IL*1*SMITH*JOHN*Q***MI*012345678~"
            "REF*SY*123456789~"
            "REF*3L*MEWAIVER~"
            "DMG*D8*19500101~"
            "HL*4*3*EV*1~"
            "UM*HS*I**99:B~"
            "DTP*AAH*RD8*20210401-20220331~"
            "MSG*2H1700AMFPD2~"
            "NM1*SJ*2*ACME HEALTH*****46*111111111~"
            "HL*5*4*SS*0~"
            "SV1*HC:S5125:U3:99:99:UC*10.50*UN*12~"
            "HL*6*4*SS*0~"
            "SV1*HC:T2028*1200.00*UN*1~"
            "SE*23*0001~"
            "GE*1*1~"
            "IEA*1*000000001~\n";
        QCOMPARE(build278(crafted(), settings(), now()), golden);
        // The expected text goes through the element check itself, so a slip made while typing it
        // does not become the standard the writer has to meet.
        QCOMPARE(elementProblems(golden), QStringList());
    }

    // Each row alone, its CDS box on or off: the procedure composite of its
    // service line, the state's table whole (a dash: no modifier).
    void rowsMapToProcedureCodes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("cds");
        QTest::addColumn<QString>("composite");
        // Each entry of the table gives two test rows, such as "9" and "9 CDS": the first code
        // belongs to the box off, the second to the box on.
        for (const auto& [row, cells] : procedureTable().asKeyValueRange()) {
            QTest::addRow("%d", row) << row << false << cells.first;
            QTest::addRow("%d CDS", row) << row << true << cells.second;
        }
    }
    void rowsMapToProcedureCodes()
    {
        QFETCH(int, row);
        QFETCH(bool, cds);
        QFETCH(QString, composite);
        X12PlanView plan = bare();
        // Units 3, rate 2 and annual cost 6 all differ, so the service line shows which of them
        // the writer took.
        plan.row(row) = {true, cds, QStringLiteral("3"), Money::parse(QStringLiteral("2")), Money::parse(QStringLiteral("6"))};
        const QByteArray x12 = build278(plan, settings(), now());
        QVERIFY2(elementProblems(x12).isEmpty(), qPrintable(elementProblems(x12).join(QLatin1Char('\n'))));
        // HL 1 to 4 are in every request, so the only service line is HL 5, a child of HL 4. The
        // closing 0 says that nothing hangs below it.
        const QStringList hl = segment(x12, QStringLiteral("HL"), QStringLiteral("5"));
        QCOMPARE(hl, (QStringList {"HL", "5", "4", "SS", "0"}));
        const QStringList sv1 = segment(x12, QStringLiteral("SV1"));
        // Rows 9 to 11 are priced by the annual cost as typed, with 1 as the number of units
        // whatever the units field holds. Row 9 gives 6.00 and 1; row 4 gives 2.00 and 3, its rate
        // and its units.
        const bool typedCost = row >= 9 && row <= 11;
        QCOMPARE(sv1, (QStringList {"SV1", composite, typedCost ? "6.00" : "2.00", "UN", typedCost ? "1" : "3"}));
    }

    void procedureOfARowOutsideTheTableLeavesTheOutputs()
    {
        // The function answers through its arguments. Two are filled beforehand, because a row
        // outside the table has to leave them as they were and not blank them; 31 and 0 lie just
        // outside the rows 1 to 30.
        QString hp = QStringLiteral("x"), m1 = QStringLiteral("1"), m2, m3, m4;
        getSCInfo(hp, m1, m2, m3, m4, 31, false);
        getSCInfo(hp, m1, m2, m3, m4, 0, true);
        QCOMPARE(hp, QStringLiteral("x"));
        QCOMPARE(m1, QStringLiteral("1"));
    }

    // SE counts ST to SE; REF*3L and UM are there only when the plan asks for them.
    void optionalSegmentsAndTheSegmentCount_data()
    {
        QTest::addColumn<bool>("meWaiver");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<bool>("reassessment");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("um");
        QTest::addColumn<int>("count");
        // Without rows and options ST to SE are 17 segments. The waiver adds 1, UM adds 1 and each
        // service row adds 2, so 30 rows make 17 + 60 = 77.
        QTest::newRow("no rows, nothing optional") << false << false << false << 0 << "" << 17;
        QTest::newRow("MEWAIVER") << true << false << false << 0 << "" << 18;
        QTest::newRow("reassessment") << false << false << true << 0 << "UM*HS*R**99:B" << 18;
        QTest::newRow("initial wins over reassessment") << true << true << true << 0 << "UM*HS*I**99:B" << 19;
        QTest::newRow("all 30 rows") << false << false << false << 30 << "" << 77;
    }
    void optionalSegmentsAndTheSegmentCount()
    {
        QFETCH(bool, meWaiver);
        QFETCH(bool, initial);
        QFETCH(bool, reassessment);
        QFETCH(int, rows);
        QFETCH(QString, um);
        QFETCH(int, count);
        X12PlanView plan = bare();
        plan.meWaiver = meWaiver;
        plan.initial = initial;
        plan.reassessment = reassessment;
        // Rate and annual cost are both set, because rows 9 to 11 need the one and the other rows
        // the other; a row lacking its own would be refused.
        for (int r = 1; r <= rows; ++r)
            plan.row(r) = {true, false, QStringLiteral("1"), Money::fromDollars(1), Money::fromDollars(1)};
        const QByteArray x12 = build278(plan, settings(), now());
        QCOMPARE(elementProblems(x12), QStringList());
        const QList<QStringList> all = segments(x12);
        QCOMPARE(segment(x12, QStringLiteral("SE")), (QStringList {"SE", QString::number(count), "0001"}));
        // ISA and GS stand before ST, GE and IEA after SE. The bare request has 21 segments in
        // all; less the 2 before ST and the 2 after SE that leaves 17.
        const auto st = std::find_if(all.cbegin(), all.cend(), [](const QStringList& s) { return s.first() == "ST"; });
        QCOMPARE(int(all.size() - (st - all.cbegin())) - 2, count);  // from ST to SE, less GE and IEA
        // segment() gives an empty list when nothing matches, which is how absence is tested.
        // Joined, that list is the empty text the rows without an assessment expect for UM.
        QCOMPARE(segment(x12, QStringLiteral("REF"), QStringLiteral("3L")).isEmpty(), !meWaiver);
        QCOMPARE(segment(x12, QStringLiteral("UM")).join(QLatin1Char('*')), um);
        // Without rows the transaction ends with the service provider's name.
        if (rows == 0)
            QCOMPARE(all.at(all.size() - 4).mid(0, 2), (QStringList {"NM1", "SJ"}));
        // The last HL has the number 4 + rows. With rows it is a service line, whose parent is HL
        // 4; without rows it is HL 4 itself, whose parent is HL 3.
        QCOMPARE(segment(x12, QStringLiteral("HL"), QString::number(4 + rows)).value(2), rows ? "4" : "3");
    }

    void planMessageRunsItsPiecesTogether_data()
    {
        // The columns living and enrolled give the number of the ticked box counted from 1, with 0
        // for none. In vent, 1 is 24 hours, 2 is 6 to 23 hours and 0 is neither.
        QTest::addColumn<int>("living");
        QTest::addColumn<int>("enrolled");
        QTest::addColumn<bool>("mfpd");
        QTest::addColumn<int>("vent");
        QTest::addColumn<QString>("message");
        // The pieces are the number of the living arrangement, H1700, a letter for the enrolment
        // (A, G or P), MFPD or four blanks, and a digit for the ventilator hours: here 2, H1700,
        // A, MFPD, 2.
        QTest::newRow("living 2, hospital, MFPD, 6-23 h") << 2 << 1 << true << 2 << "2H1700AMFPD2";
        // Of the pieces that can be unset, MFPD alone leaves blanks in its place; the others leave
        // nothing at all.
        QTest::newRow("nothing: four blanks kept") << 0 << 0 << false << 0 << "H1700    ";
        // The ventilator digit comes after the four blanks: 5, H1700, P, the blanks, 1. A writer
        // that trimmed its pieces would move it up to the P.
        QTest::newRow("living 5, home, 24 h") << 5 << 3 << false << 1 << "5H1700P    1";
        QTest::newRow("nursing facility") << 0 << 2 << true << 0 << "H1700GMFPD";
    }
    void planMessageRunsItsPiecesTogether()
    {
        QFETCH(int, living);
        QFETCH(int, enrolled);
        QFETCH(bool, mfpd);
        QFETCH(int, vent);
        QFETCH(QString, message);
        X12PlanView plan = bare();
        // The column counts from 1 and the array from 0, so 5 ticks element 4, and 0 ticks
        // nothing.
        if (living)
            plan.livingArrangement.at(std::size_t(living - 1)) = true;
        if (enrolled)
            plan.enrolledFrom.at(std::size_t(enrolled - 1)) = true;
        plan.mfpd = mfpd;
        plan.vent24 = vent == 1;
        plan.vent6To23 = vent == 2;
        QCOMPARE(segment(build278(plan, settings(), now()), QStringLiteral("MSG")), (QStringList {"MSG", message}));
    }

    void theFirstCheckedChoiceCounts()
    {
        X12PlanView plan = bare();
        // The first ticked living box is the third, which gives 3; the first ticked enrolment box
        // is the second, which gives G; 24 hours goes before 6 to 23, which gives 1. Each group
        // thus adds one piece however many of its boxes are on.
        plan.livingArrangement = {false, false, true, true, true};
        plan.enrolledFrom = {false, true, true};
        plan.vent24 = plan.vent6To23 = true;
        QCOMPARE(segment(build278(plan, settings(), now()), QStringLiteral("MSG")).value(1),
                 QStringLiteral("3H1700G    1"));
    }

    void amountsUseAPointInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("German") << "de_DE";
        QTest::newRow("French") << "fr_FR";
        QTest::newRow("English") << "en_US";
    }
    void amountsUseAPointInEveryLocale()
    {
        QFETCH(QString, locale);
        X12PlanView plan = bare();
        // Row 2 is priced by its rate. Row 10 has a typed cost with a thousands comma, which must
        // not reach the output. Row 12 has a rate of 0, which counts as given: it is written as
        // 0.00 and not refused as missing.
        plan.row(2) = {true, false, QStringLiteral("1000"), Money::parse(QStringLiteral("10.5")), {}};
        plan.row(10) = {true, false, {}, {}, Money::parse(QStringLiteral("12,345.67"))};
        plan.row(12) = {true, false, QStringLiteral("0004"), Money::parse(QStringLiteral("0")), {}};
        QStringList amounts;
        for (const QStringList& s : segments(buildUnder(locale, plan))) {
            if (s.first() == QLatin1String("SV1"))
                amounts << s.value(2);
        }
        QCOMPARE(amounts, (QStringList {"10.50", "12345.67", "0.00"}));
        // The first SV1 belongs to row 2. Its 1000 units must not gain a thousands separator from
        // the locale either.
        QCOMPARE(segment(buildUnder(locale, plan), QStringLiteral("SV1")).value(4), QStringLiteral("1000"));
    }

    void senderOf15IsWrittenWholeInBothPlaces()
    {
        X12Settings s = settings();
        s.sender = QStringLiteral("SENDER678901234");
        // ISA has elements of fixed width, so the two characters are filled up to 15 there, while
        // GS keeps them at two.
        s.receiver = QStringLiteral("R2");
        const QByteArray x12 = build278(bare(), s, now());
        const QByteArray isa = x12.left(x12.indexOf('~'));
        QCOMPARE(isa.size(), 105);  // 106 with its terminator
        QCOMPARE(segment(x12, QStringLiteral("ISA")).value(6), QStringLiteral("SENDER678901234"));
        QCOMPARE(segment(x12, QStringLiteral("ISA")).value(8), QStringLiteral("R2             "));
        QCOMPARE(segment(x12, QStringLiteral("GS")).mid(2, 2), (QStringList {"SENDER678901234", "R2"}));
    }

    // A value the guide refuses stops the writer with a message naming it; nothing is cut or left out.
    void missingOrTooLongValuesStopTheWriter_data()
    {
        QTest::addColumn<X12PlanView>("plan");
        // Left empty, the sender of settings() stays in use.
        QTest::addColumn<QString>("senderSetting");
        QTest::addColumn<QString>("why");
        // Each row starts from a fresh bare() with one change, so the message can come from that
        // change alone.
        const auto with = [](const std::function<void(X12PlanView&)>& change) {
            X12PlanView p = bare();
            change(p);
            return p;
        };
        QTest::newRow("no DOB") << with([](X12PlanView& p) { p.dob = {}; }) << "" << "DOB is missing.";
        QTest::newRow("no From date") << with([](X12PlanView& p) { p.ispFrom = {}; }) << "" << "ISP From Date is missing.";
        QTest::newRow("no To date") << with([](X12PlanView& p) { p.ispTo = {}; }) << "" << "ISP To Date is missing.";
        // Blanks alone count as nothing typed, so the county is reported as missing and not as two
        // wrong characters.
        QTest::newRow("no county") << with([](X12PlanView& p) { p.county = QStringLiteral("  "); }) << "" << "County is missing.";
        QTest::newRow("no coordinator") << with([](X12PlanView& p) { p.serviceCoordinator.clear(); }) << ""
                                        << "Service Coordinator is missing.";
        QTest::newRow("no last name") << with([](X12PlanView& p) { p.lastName.clear(); }) << "" << "Last Name is missing.";
        QTest::newRow("no Medicaid number") << with([](X12PlanView& p) { p.medicaid.clear(); }) << "" << "Medicaid # is missing.";
        // Dashes may be part of this number but are not digits of it. With nothing else typed the
        // number is missing, not malformed.
        QTest::newRow("no social security number") << with([](X12PlanView& p) { p.socialSecurity = QStringLiteral("--"); })
                                                   << "" << "Social Security# is missing.";
        QTest::newRow("no MCO name") << with([](X12PlanView& p) { p.mcoName.clear(); }) << "" << "MCO Name is missing.";
        QTest::newRow("MCO name of 61") << with([](X12PlanView& p) { p.mcoName = QString(61, QLatin1Char('A')); }) << ""
                                        << "MCO Name: 61 characters are more than the 50 the box takes.";
        // A row outside 9 to 11 needs a rate and units. The message names the one that is absent,
        // together with its row.
        QTest::newRow("row without a rate")
            << with([](X12PlanView& p) { p.row(4) = {true, false, QStringLiteral("2"), {}, {}}; }) << ""
            << "Rate, row 4 is missing.";
        QTest::newRow("row without units")
            << with([](X12PlanView& p) { p.row(4) = {true, false, QString(), Money::parse(QStringLiteral("2")), {}}; }) << ""
            << "Units, row 4 is missing.";
        // Row 9 is refused for its annual cost alone; its empty rate and units are no reason, as
        // this row does not use them.
        QTest::newRow("typed cost missing") << with([](X12PlanView& p) { p.row(9) = {true, false, {}, {}, {}}; }) << ""
                                            << "Annual Cost, row 9 is missing.";
        // The plan's texts are refused by their boxes' rule, in the words Validate uses.
        QTest::newRow("a character outside Windows-1252")
            << with([](X12PlanView& p) { p.firstName = QString::fromUtf8("Ann\xE2\x98\x83"); }) << ""
            << QStringLiteral("First Name: \"\u2603\" is not among what the box takes: ") + kTakes;
        QTest::newRow("Nguyễn") << with([](X12PlanView& p) { p.lastName = QStringLiteral("Nguyễn"); }) << ""
                                << QStringLiteral("Last Name: \"ễ\" is not among what the box takes: ") + kTakes;
        QTest::newRow("a soft hyphen, which Windows-1252 has")
            << with([](X12PlanView& p) { p.lastName = QStringLiteral("Rod\u00ADriguez"); }) << ""
            << QStringLiteral("Last Name: U+00AD is not among what the box takes: ") + kTakes;
        QTest::newRow("a line separator in the coordinator")
            << with([](X12PlanView& p) { p.serviceCoordinator = QStringLiteral("Pat\u2028Lee"); }) << ""
            << QStringLiteral("Service Coordinator: U+2028 is not among what the box takes: ") + kTakes;
        // The letter itself is in Windows-1252, but its capital is the Greek letter U+039C, which
        // is not, and the middle initial is written in capitals.
        QTest::newRow("a letter without a capital in Windows-1252")
            << with([](X12PlanView& p) { p.middleInitial = QStringLiteral("µ"); }) << ""
            << "Middle Init.: the name is written in capital letters, and \"µ\" has no capital among the letters the box takes.";
        // In capitals ß becomes SS, so 18 characters turn into 36, one more than the element
        // holds. The length has to be judged after the change to capitals, since the 18 pass as
        // typed.
        QTest::newRow("a first name longer in capitals than its element")
            << with([](X12PlanView& p) { p.firstName = QString(18, QChar(0xDF)); }) << ""
            << "First Name: written in capital letters, the name is 36 characters long; it may have at most 35.";
        // These settings do not pass through X12Settings::load, which turns away 16 characters
        // itself, so here the writer's own length check has to stop them.
        QTest::newRow("sender of 16") << bare() << "SENDER6789012345"
                                      << "the element GS02 is longer than 15 characters, the most the element GS02 holds.";
        // Typed text never ends an element or a segment, and nothing of it is replaced or left out.
        QTest::newRow("separators in the last name") << with([](X12PlanView& p) { p.lastName = QStringLiteral("O*Neil|Smith"); }) << ""
            << QStringLiteral("Last Name: \"*\" and \"|\" are not among what the box takes: ") + kTakes;
        QTest::newRow("segment end as the middle initial") << with([](X12PlanView& p) { p.middleInitial = QStringLiteral("~"); }) << ""
            << QStringLiteral("Middle Init.: \"~\" is not among what the box takes: ") + kTakes;
        QTest::newRow("components in the first name") << with([](X12PlanView& p) { p.firstName = QStringLiteral("Ann:Marie"); }) << ""
            << QStringLiteral("First Name: \":\" is not among what the box takes: ") + kTakes;
        // Written as typed, this text would end the PER segment and add a REF with a waiver the
        // plan does not have. The message names ~, * and ^ in the order they first occur, the
        // repeated * once.
        QTest::newRow("a segment typed into the coordinator")
            << with([](X12PlanView& p) { p.serviceCoordinator = QStringLiteral("X~REF*3L*MEWAIVER^"); }) << ""
            << QStringLiteral("Service Coordinator: \"~\", \"*\" and \"^\" are not among what the box takes: ") + kTakes;
        // A carriage return and a line feed are two characters, and each is named by its number
        // because neither can be shown.
        QTest::newRow("line break in the county") << with([](X12PlanView& p) { p.county = QStringLiteral("12\r\n3"); }) << ""
            << "County: U+000D and U+000A are not digits; the box takes up to 3 digits.";
        QTest::newRow("tab and DEL in the MCO name")
            << with([](X12PlanView& p) { p.mcoName = QStringLiteral("Acme\tHealth") + QChar(0x7f); }) << ""
            << QStringLiteral("MCO Name: U+0009 and U+007F are not among what the box takes: ") + kTakes;
        // The text is judged as it stands. Trimmed first, it would lose the tab and be written as
        // SMITH without a word to the user.
        QTest::newRow("a trailing tab is not trimmed away") << with([](X12PlanView& p) { p.lastName = QStringLiteral("Smith\t"); }) << ""
            << QStringLiteral("Last Name: U+0009 is not among what the box takes: ") + kTakes;
        QTest::newRow("separator and control character") << with([](X12PlanView& p) { p.lastName = QStringLiteral("O*Neil\x1b"); }) << ""
            << QStringLiteral("Last Name: \"*\" and U+001B are not among what the box takes: ") + kTakes;
        QTest::newRow("separator in the Medicaid number") << with([](X12PlanView& p) { p.medicaid = QStringLiteral("0123*5678"); }) << ""
            << "Medicaid #: \"*\" is not a digit; the box takes 9 digits.";
        // A digit-only element is written as it stands or not at all: nothing is dropped to make it fit.
        QTest::newRow("a letter in the Medicaid number") << with([](X12PlanView& p) { p.medicaid = QStringLiteral("0123A5678"); }) << ""
            << "Medicaid #: \"A\" is not a digit; the box takes 9 digits.";
        // Around the NUL stand nine digits, so a writer that merely dropped it would arrive at a
        // number of the right length.
        QTest::newRow("a NUL in the social security number")
            << with([](X12PlanView& p) { p.socialSecurity = QStringLiteral("123") + QChar(0) + QStringLiteral("456789"); }) << ""
            << "Social Security#: U+0000 is not a digit; the box takes 9 digits.";
        // The dashes pass and the letter does not, so the message names the A alone.
        QTest::newRow("a letter in the social security number")
            << with([](X12PlanView& p) { p.socialSecurity = QStringLiteral("123-45-678A"); }) << ""
            << "Social Security#: \"A\" is not a digit; the box takes 9 digits.";
        QTest::newRow("a letter in the county") << with([](X12PlanView& p) { p.county = QStringLiteral("0A7"); }) << ""
            << "County: \"A\" is not a digit; the box takes up to 3 digits.";
        QTest::newRow("four digits in the county") << with([](X12PlanView& p) { p.county = QStringLiteral("1234"); }) << ""
            << "County: 4 digits are more than the 3 the box takes.";
        // The plan code chooses the provider: one holding a separator would choose the "other" one.
        QTest::newRow("a separator in the plan code") << with([](X12PlanView& p) { p.planCode = QStringLiteral("H*"); }) << ""
            << "Plan Code: \"*\" cannot be part of a plan code. Choose the code from the list.";
        QTest::newRow("a NUL in the plan code") << with([](X12PlanView& p) { p.planCode = QStringLiteral("H") + QChar(0); }) << ""
            << "Plan Code: U+0000 cannot be part of a plan code. Choose the code from the list.";
        QTest::newRow("a letter in the units")
            << with([](X12PlanView& p) { p.row(4) = {true, false, QStringLiteral("2a"), Money::parse(QStringLiteral("2")), {}}; }) << ""
            << "Units, row 4: \"a\" is not a digit; the box takes a whole number.";
    }
    void missingOrTooLongValuesStopTheWriter()
    {
        QFETCH(X12PlanView, plan);
        QFETCH(QString, senderSetting);
        QFETCH(QString, why);
        X12Settings s = settings();
        if (!senderSetting.isEmpty())
            s.sender = senderSetting;
        // build278 has to throw: if it returns, QFAIL ends the test. The opening words are the
        // same for each refusal, and the column holds what follows them.
        try {
            build278(plan, s, now());
            QFAIL("written");
        } catch (const X12ValueError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The 278 request was not written: ") + why);
        }
    }

    // The one rule for the plan's texts, as the boxes judge what comes in
    // (`entered`, into an empty box) and as Validate and the writer judge
    // what a box holds (`held`): a character is named, quoted when it shows
    // and by its number when it does not, with what the box takes.
    void theTextRuleNamesWhatTheRequestCannotCarry_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entered");  // empty: taken
        QTest::addColumn<QString>("held");     // empty: written
        // Makes both expected messages from one named character. Rows that name several write
        // their messages out in full, because "is" turns into "are" there.
        const auto refused = [](const char* name, const char* box, const QString& text, const QString& named) {
            QTest::newRow(name) << box << text << QStringLiteral("%1: %2 cannot go into this box, which takes %3").arg(box, named, kTakes)
                                << QStringLiteral("%1: %2 is not among what the box takes: %3").arg(box, named, kTakes);
        };
        // Two empty columns mean that the box takes the text and that the writer writes it.
        const auto taken = [](const char* name, const char* box, const QString& text) {
            QTest::newRow(name) << box << text << QString() << QString();
        };
        // Windows-1252 beyond ASCII is written as its own byte.
        taken("é ñ Ø", "Last Name", QStringLiteral("Peña-Øster José"));
        taken("curly quote, euro, ÿ", "Service Coordinator", QStringLiteral("O’Brien € ÿ"));
        taken("a no-break space shows as a space", "First Name", QStringLiteral("Mary\u00A0Ann"));
        taken("µ where nothing is written in capitals", "Service Coordinator", QStringLiteral("µ"));
        // Exactly as many characters as the box takes; the last row of the table tries one more.
        taken("20 characters", "Last Name", QString(20, QLatin1Char('a')));
        refused("Nguyễn", "Last Name", QStringLiteral("Nguyễn"), QStringLiteral("\"ễ\""));
        refused("Łukasz", "First Name", QStringLiteral("Łukasz"), QStringLiteral("\"Ł\""));
        refused("a line separator", "Last Name", QStringLiteral("Rod\u2028riguez"), QStringLiteral("U+2028"));
        refused("a paragraph separator", "Service Coordinator", QStringLiteral("Pat\u2029"), QStringLiteral("U+2029"));
        refused("a soft hyphen", "Last Name", QStringLiteral("Rod\u00ADriguez"), QStringLiteral("U+00AD"));
        refused("a direction mark", "First Name", QStringLiteral("Ana\u200F"), QStringLiteral("U+200F"));
        refused("a byte-order mark", "Middle Init.", QStringLiteral("\uFEFF"), QStringLiteral("U+FEFF"));
        refused("private use", "Last Name", QStringLiteral("Lee\uE000"), QStringLiteral("U+E000"));
        // The accent follows a space, so there is no letter it could be joined to, and it stays a
        // character of its own.
        refused("an accent on its own", "Last Name", QStringLiteral("Lee \u0301"), QStringLiteral("U+0301"));
        // Entered or held, a letter and its accent as two characters are the one they show, as the box takes them.
        taken("a letter and its accent as two", "Last Name", QStringLiteral("Jose\u0301"));
        // An em space has no byte in Windows-1252, unlike the no-break space accepted above,
        // though both show as a gap.
        refused("an em space", "Last Name", QStringLiteral("Mary\u2003Ann"), QStringLiteral("U+2003"));
        refused("a C1 control character", "Last Name", QStringLiteral("Lee\u0085"), QStringLiteral("U+0085"));
        refused("a tab", "Service Coordinator", QStringLiteral("Pat\tLee"), QStringLiteral("U+0009"));
        // The character takes two UTF-16 units, yet the message quotes it whole and does not name
        // the halves.
        refused("beyond the basic plane", "Last Name", QStringLiteral("Lee\U0001F600"), QStringLiteral("\"\U0001F600\""));
        // The five characters that have a meaning in the interchange. newRow copies the name it is
        // given, so the temporary text behind qPrintable need not outlive the call.
        for (const char* separator : {"*", ":", "|", "~", "^"})
            refused(qPrintable(QStringLiteral("\"%1\"").arg(QLatin1String(separator))), "Last Name",
                    QStringLiteral("O%1Neil").arg(QLatin1String(separator)), QStringLiteral("\"%1\"").arg(QLatin1String(separator)));
        // The * occurs twice and is named once, and the order is that of the text. Three
        // characters are quoted, while the soft hyphen, which does not show, goes by its number.
        QTest::newRow("several, each once") << "Last Name" << QStringLiteral("Ł*ễ*\u00AD") << QStringLiteral(
            "Last Name: \"Ł\", \"*\", \"ễ\" and U+00AD cannot go into this box, which takes ") + kTakes
                                            << QStringLiteral("Last Name: \"Ł\", \"*\", \"ễ\" and U+00AD are not among what the box takes: ") + kTakes;
        // A name is written in capitals: a letter whose capital Windows-1252 lacks has no place in it.
        QTest::newRow("µ in a name") << "Last Name" << QStringLiteral("µ")
                                     << "Last Name: \"µ\" cannot go into this box: the name is written in capital letters, and it has no "
                                        "capital among the letters the box takes."
                                     << "Last Name: the name is written in capital letters, and \"µ\" has no capital among the letters the box takes.";
        // Two different reasons give two sentences. The first letter is not in Windows-1252 at
        // all; the second one is, but its capital, U+0191, is not.
        QTest::newRow("ễ and ƒ in a name") << "Last Name" << QStringLiteral("ễƒ")
            << QStringLiteral("Last Name: \"ễ\" cannot go into this box, which takes ") + kTakes
                   + " \"ƒ\" cannot either: the name is written in capital letters, and it has no capital among the letters the box takes."
            << QStringLiteral("Last Name: \"ễ\" is not among what the box takes: ") + kTakes
                   + " And the name is written in capital letters, and \"ƒ\" has no capital among the letters the box takes.";
        // "ß" is "SS" in capitals: the one way a name outgrows its element.
        QTest::newRow("ß to the element's length") << "First Name" << QString(17, QChar(0xDF)) + QLatin1Char('a') << "" << "";
        // The row above has 17 times ß and one a, which make 34 + 1 = 35 capitals and just fit.
        // Here 18 times ß make 36.
        QTest::newRow("ß past the element's length") << "First Name" << QString(18, QChar(0xDF))
            << "First Name: written in capital letters, the name would be 36 characters long; it may have at most 35."
            << "First Name: written in capital letters, the name is 36 characters long; it may have at most 35.";
        // The box's length: held, it is the rule's; entered, the box's own (TextEntry's words).
        QTest::newRow("21 characters") << "Last Name" << QString(21, QLatin1Char('a')) << ""
                                       << "Last Name: 21 characters are more than the 20 the box takes.";
    }
    void theTextRuleNamesWhatTheRequestCannotCarry()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, entered);
        QFETCH(QString, held);
        // The rule is looked up by the name of its box, so a box misspelt in the table fails at
        // the QVERIFY below and not through a null pointer.
        const X12Text* rule = nullptr;
        for (const X12Text* r : {&X12Text::lastName(), &X12Text::firstName(), &X12Text::middleInitial(), &X12Text::serviceCoordinator()}) {
            if (r->box() == box)
                rule = r;
        }
        QVERIFY(rule);
        QCOMPARE(rule->entryRefusal(text, text), entered);
        QCOMPARE(rule->valueRefusal(text), held);
        // What the rule lets through, the writer writes, each character its own byte.
        X12PlanView plan = bare();
        // A reference, so that the assignment below changes the plan itself. The last branch needs
        // no comparison: a name outside the four rules has already failed the test.
        QString& value = box == QLatin1String("Last Name")    ? plan.lastName
            : box == QLatin1String("First Name")              ? plan.firstName
            : box == QLatin1String("Middle Init.")            ? plan.middleInitial
                                                              : plan.serviceCoordinator;
        value = text;
        // Both ways out are checked. If the writer returns, the rule must have had nothing to say
        // against the text; if it throws, its message must be the rule's own after the opening
        // words, so a refusal the rule does not share fails too.
        try {
            const QByteArray x12 = build278(plan, settings(), now());
            QVERIFY2(held.isEmpty(), "written");
            // For a name, written() gives the capitals, so José is looked for as JOSÉ. The
            // comparison is made on the bytes of the code page, not on the Unicode text.
            QVERIFY(x12.contains(*toWindows1252(rule->written(text))));
            QCOMPARE(elementProblems(x12), QStringList());
        } catch (const X12ValueError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The 278 request was not written: ") + held);
        }
    }

    // The rule and the code page agree on every character of the basic
    // plane: the request carries what Windows-1252 has and shows, but no separator.
    void theRuleCarriesWhatWindows1252ShowsButNoSeparator()
    {
        // The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop; a
        // char16_t would wrap to 0 and run on forever.
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            const QString text {QChar(char16_t(c))};
            // isPrint is false for control, format, surrogate, private-use and unassigned
            // characters, which is why the soft hyphen is out although the code page has a byte
            // for it. The separators are ASCII, so the question is put below 0x80 alone.
            const bool shows = QChar::isPrint(c) && !(c < 0x80 && isX12Separator(QChar(c)));
            QCOMPARE(X12Text::carries(c), shows && toWindows1252(text).has_value());
        }
        // The loop stops at the end of the basic plane; this character beyond it shows, but
        // Windows-1252 has no byte for it.
        QVERIFY(!X12Text::carries(0x1F600));
    }

    // Accents typed or pasted apart go in as the letter they show.
    void aLetterAndItsAccentAreComposed()
    {
        QCOMPARE(X12Text::composed(QStringLiteral("Jose\u0301 Nin\u0303o")), QStringLiteral("José Niño"));
        // Once composed, the text holds a single é, and the rule for the last name has nothing to
        // refuse.
        QCOMPARE(X12Text::lastName().entryRefusal(X12Text::composed(QStringLiteral("Jose\u0301")), QString()), QString());
    }

    // Written in the Windows code page: curly quotes and accents are their own bytes, not "?".
    void textIsWrittenInWindows1252()
    {
        X12PlanView plan = bare();
        // The literal is in two parts because a hexadecimal escape takes in every hex digit that
        // follows, and the B of Brien is one.
        plan.lastName = QString::fromUtf8("O\xE2\x80\x99" "Brien");  // O’Brien
        plan.firstName = QString::fromUtf8("Jos\xC3\xA9");           // José
        plan.middleInitial = QString::fromUtf8("\xC3\xBF");          // ÿ, in upper case Ÿ
        plan.serviceCoordinator = QString::fromUtf8("Zo\xC3\xAB \xE2\x82\xAC");  // Zoë €
        const QByteArray x12 = build278(plan, settings(), now());
        // The apostrophe is byte 92, É is C9 and Ÿ is 9F. The names are in capitals, while the
        // coordinator in the next check keeps its small letters: ë is EB and the euro sign is 80.
        QVERIFY(x12.contains(QByteArray("NM1*IL*1*O\x92" "BRIEN*JOS\xC9*\x9F***MI*012345678~")));
        QVERIFY(x12.contains(QByteArray("PER*IC*Zo\xEB \x80~")));
        QVERIFY(!x12.contains('?'));
        QCOMPARE(elementProblems(x12), QStringList());
        QCOMPARE(toWindows1252(QString::fromUtf8("\xE2\x80\x9C\xC3\xA4\xE2\x80\x9D")), std::optional<QByteArray>("\x93\xE4\x94"));
        // U+0100 has no byte in the code page. The function then returns no value instead of a
        // substitute, so its caller can tell.
        QVERIFY(!toWindows1252(QString(QChar(0x0100))));
    }

    // The writer's own lengths agree with the guide's, element by element.
    void writerLengthsAreTheGuides()
    {
        // The loop runs over the guide's list, so an element that the writer has no length for
        // fails as well, with its reference as the message.
        for (const auto& [reference, length] : guideLengths().asKeyValueRange()) {
            if (reference.startsWith(QLatin1String("ISA")))
                continue;  // the header is written at its fixed widths
            const std::optional<X12ElementLength> own = x12ElementLength(reference);
            QVERIFY2(own, qPrintable(reference));
            QCOMPARE(std::make_pair(own->min, own->max), length);
        }
    }

    void providerFollowsThePlanCode_data()
    {
        QTest::addColumn<QString>("planCode");
        QTest::addColumn<QString>("provider");
        // Three codes have a provider of their own, found in capitals or small letters. Another
        // code, such as 6C, or none at all gets the fourth number.
        QTest::newRow("H7") << "H7" << "111111111";
        QTest::newRow("n3 in lower case") << "n3" << "222222222";
        QTest::newRow("H8") << "H8" << "333333333";
        QTest::newRow("6C") << "6C" << "444444444";
        QTest::newRow("none") << "" << "444444444";
    }
    void providerFollowsThePlanCode()
    {
        QFETCH(QString, planCode);
        QFETCH(QString, provider);
        X12PlanView plan = bare();
        plan.planCode = planCode;
        const QByteArray x12 = build278(plan, settings(), now());
        // The provider's number stands in two NM1 segments, 1P under HL 2 and SJ under HL 4, and
        // both have to follow the plan code.
        QCOMPARE(segment(x12, QStringLiteral("NM1"), QStringLiteral("1P")).value(9), provider);
        QCOMPARE(segment(x12, QStringLiteral("NM1"), QStringLiteral("SJ")).value(9), provider);
    }

    void settingsAreCheckedAtLoad_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        // An empty key leaves the good settings as they are, which shows that the refusals below
        // come from the changed value.
        QTest::newRow("all good") << "" << "" << true;
        QTest::newRow("ICN of 8 digits") << "x12/interchangeControlNumber" << "12345678" << false;
        QTest::newRow("ICN of 10 digits") << "x12/interchangeControlNumber" << "1234567890" << false;
        QTest::newRow("ICN with a letter") << "x12/interchangeControlNumber" << "12345678A" << false;
        // A pattern that ends in $ also matches before a final line feed, so nine digits followed
        // by one need a row of their own.
        QTest::newRow("ICN with a line break") << "x12/interchangeControlNumber" << "123456789\n" << false;
        QTest::newRow("sender of 1") << "x12/sender" << "S" << false;
        // Two and 15 characters are the accepted ends of the range; 1 and 16 are their refused
        // neighbours.
        QTest::newRow("sender of 2") << "x12/sender" << "S1" << true;
        QTest::newRow("sender of 15") << "x12/sender" << "S23456789012345" << true;
        QTest::newRow("sender of 16") << "x12/sender" << "S234567890123456" << false;
        QTest::newRow("sender with *") << "x12/sender" << "SEND*ER" << false;
        // The NUL is put in with arg(), because a literal taken as a C string would end there and
        // only SEND would be tried.
        QTest::newRow("sender with a NUL") << "x12/sender" << QStringLiteral("SEND%1ER").arg(QChar(0)) << false;
        QTest::newRow("receiver with ~") << "x12/receiver" << "REC~EIVER" << false;
        QTest::newRow("receiver with |") << "x12/receiver" << "REC|EIVER" << false;
        QTest::newRow("receiver with :") << "x12/receiver" << "REC:EIVER" << false;
        QTest::newRow("receiver with a tab") << "x12/receiver" << "REC\tEIVER" << false;
        QTest::newRow("receiver with ^") << "x12/receiver" << "REC^EIVER" << false;
        QTest::newRow("receiver missing") << "x12/receiver" << "" << false;
        QTest::newRow("group number missing") << "x12/groupControlNumber" << "" << false;
        QTest::newRow("transaction number of 3") << "x12/transactionSetControlNumber" << "001" << false;
        QTest::newRow("reference with a letter") << "x12/submitterReference" << "12A" << false;
        QTest::newRow("provider of 8 digits") << "x12/providerH8" << "12345678" << false;
        QTest::newRow("other provider missing") << "x12/providerOther" << "" << false;
        QTest::newRow("organisation name of 50") << "isp/mcoName" << QString(50, QLatin1Char('N')) << true;
        QTest::newRow("organisation name of 51") << "isp/mcoName" << QString(51, QLatin1Char('N')) << false;
        QTest::newRow("organisation name with ~") << "isp/mcoName" << "Acme~Health" << false;
        // The name is written as the plan's names are: in capitals, in Windows-1252.
        QTest::newRow("organisation name with ñ") << "isp/mcoName" << QStringLiteral("Salud Nueño") << true;
        QTest::newRow("organisation name with ễ") << "isp/mcoName" << QStringLiteral("Nguyễn Health") << false;
        QTest::newRow("organisation name with a soft hyphen") << "isp/mcoName" << QStringLiteral("Acme\u00ADHealth") << false;
        QTest::newRow("organisation name with a line separator") << "isp/mcoName" << QStringLiteral("Acme\u2028Health") << false;
        QTest::newRow("organisation name with µ, whose capital is not in Windows-1252") << "isp/mcoName" << QStringLiteral("µHealth")
                                                                                        << false;
        QTest::newRow("organisation name blank") << "isp/mcoName" << "   " << false;
        QTest::newRow("organisation name missing") << "isp/mcoName" << "" << false;
    }
    void settingsAreCheckedAtLoad()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        Settings s(dir.path());
        const X12Settings good = settings();
        // A full set of good values is stored first, so the one key written over it is the only
        // possible cause of a refusal.
        configure(s, good);
        if (!key.isEmpty())
            s.setValue(key, value);
        // load() is given a second object on the same folder. Without this call the values might
        // not be stored yet when it reads them.
        s.sync();
        const Settings reread(dir.path());
        try {
            const X12Settings loaded = X12Settings::load(reread);
            QVERIFY2(accepted, "a bad setting was accepted");
            QCOMPARE(loaded.sender, key == QLatin1String("x12/sender") ? value : good.sender);
            QCOMPARE(loaded.providerN3, good.providerN3);
            QCOMPARE(loaded.outputFolder, QString());
        } catch (const SettingsError& e) {
            // A row marked as accepted must not end up here; if it does, the text of the exception
            // is shown as the reason.
            QVERIFY2(!accepted, e.what());
            // Whole, whatever the value holds: a control character in it is named, and what it must be follows.
            QString named = value;
            // The message is expected to spell out the control characters used in the table by
            // number in angle brackets, so the value is changed in the same way before the two are
            // compared.
            named.replace(QChar(0), QStringLiteral("<U+0000>")).replace(QLatin1Char('\t'), QStringLiteral("<U+0009>")).replace(QLatin1Char('\n'), QStringLiteral("<U+000A>"));
            const QString message = QString::fromUtf8(e.what());
            // The key has to be in the message in either form, as it tells the user which entry to
            // correct. The two forms differ in how they show the value, which the next check tells
            // apart by the opening "MCO Name".
            QVERIFY2(message.contains(key), e.what());
            // A name the 278 cannot carry is told in the words of the plan's boxes, its characters named, not quoted raw.
            if (message.startsWith(QLatin1String("MCO Name: ")))
                QVERIFY2(key == QLatin1String("isp/mcoName") && !message.contains(value) && !message.contains(QLatin1String("<U+")),
                         e.what());
            else
                QVERIFY2(message.contains(QStringLiteral("\"%1\"; it must be ").arg(named)), e.what());
            QVERIFY2(message.endsWith(QLatin1Char('.')), e.what());
        }
    }

    // A value quoted in a message may hold a NUL: the text reaches the error box whole, the NUL named.
    void errorTextsAreKeptWhole()
    {
        // what() returns a C string, which a NUL would end right after 1832. Both exception types
        // therefore have to spell the NUL out, or the rest of the sentence would be lost.
        const QString text = QStringLiteral("Rate, row 1: \"1832") + QChar(0) + QStringLiteral("0\" is not an amount.");
        const QString whole = QStringLiteral("Rate, row 1: \"1832<U+0000>0\" is not an amount.");
        QCOMPARE(QString::fromUtf8(X12ValueError(text).what()), whole);
        QCOMPARE(QString::fromUtf8(X12FileError(text).what()), whole);
    }

    // Month, day, year, then minutes before hours.
    void fileNameHasMinutesBeforeHours()
    {
        // 14:05 on 15 March 2021 becomes 03, 15, 2021, then 05 and 14.
        QCOMPARE(x12FileName(now()), QStringLiteral("ISP.031520210514.txt"));
        // 9:30 becomes 30 and 09: the hour keeps its leading zero, so names have the same length
        // at any time of day.
        QCOMPARE(x12FileName(QDateTime(QDate(2022, 11, 2), QTime(9, 30))), QStringLiteral("ISP.110220223009.txt"));
    }

    void aSecondFileInTheSameMinuteNeverReplacesTheFirst()
    {
        // Under this mask a newly created file is commonly 0644, readable by every user, so the
        // 0600 found below must come from the writer itself.
        const UmaskScope usual(022);
        QTemporaryDir dir;
        const QString path = write278File("first\n", dir.path(), now());
        QCOMPARE(path, QDir(dir.path()).filePath(QStringLiteral("ISP.031520210514.txt")));
        QFile file(path);
        QCOMPARE(modeOf(path), QStringLiteral("0600"));
        try {
            // Ten seconds later it is still 14:05, and the name holds no seconds, so both calls
            // ask for the same file.
            write278File("second\n", dir.path(), now().addSecs(10));
            QFAIL("replaced");
        } catch (const X12FileError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The file %1 already exists and was not replaced. Write the request again in a minute, "
                                    "when the file takes a new name.")
                         .arg(QDir::toNativeSeparators(path)));
        }
        // The refusal must leave the first file with its content, and no trace of the second
        // attempt beside it.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("first\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"ISP.031520210514.txt"});
        // One minute on, the name has 06 in place of 05 and is free, so the advice given in the
        // message works.
        QCOMPARE(write278File("next\n", dir.path(), now().addSecs(60)),
                 QDir(dir.path()).filePath(QStringLiteral("ISP.031520210614.txt")));
    }

    void noFolderMeansTheCurrentFolder()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process, so it is put back right after the
        // write, before the temporary folder is removed at the end.
        QDir::setCurrent(dir.path());
        const QString path = write278File("x\n", QString(), now());
        QDir::setCurrent(before);
        // The old current folder is in force again by now, so the returned path finds the file
        // only if it is absolute. Both sides are resolved, as the temporary folder may be reached
        // through a symbolic link.
        QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(QDir(dir.path()).filePath(x12FileName(now()))).canonicalFilePath());
    }

    void aMissingFolderIsAnError()
    {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("gone"));
        // The writer does not create the folder it is told to use: the call fails, and the folder
        // is still absent afterwards.
        QVERIFY_THROWS_EXCEPTION(X12FileError, write278File("x\n", folder, now()));
        QVERIFY(!QFileInfo::exists(folder));
    }
};

TENDREL_TEST_MAIN(TestX12Request)
#include "tst_x12request.moc"
