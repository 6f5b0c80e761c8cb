/*
 * Checks the money side of a service plan with Qt Test: cost limits per group, parsing and
 * printing of amounts, refusal messages for typed entries, row costs, the over-limit warning, plan
 * dates and zero-padded numbers. Table-driven checks come in pairs, where a function ending in
 * _data fills rows and its partner fetches one row and compares it with what the code under test
 * returns. No state is shared between the checks. Amounts are compared as Money values or as exact
 * text, so a difference of a single cent fails.
 */
#include "TestMain.h"

#include "isp/CostLimitTable.h"
#include "isp/IspEntries.h"
#include "isp/IspText.h"
#include "isp/Money.h"
#include "isp/PlanPeriod.h"
#include "isp/ServiceRows.h"

using Ventilator = CostLimitTable::Ventilator;

namespace {
// The parse result is dereferenced unchecked, so pass only literals that Money::parse accepts; a
// refused text would be undefined behaviour here, not a failed check. For text that may be
// refused, call Money::parse directly.
Money dollars(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
}  // namespace

// Qt Test runs each private slot as a test, except that a slot named like another plus _data is
// called first to supply its rows. Renaming one of a pair without the other breaks that link.
class TestIspCosts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The state's table whole, cell by cell: group, 24 h, 6-23 h, neither.
    void costLimitByGroupAndVentilator_data()
    {
        // One line per group, cells split by single blanks: a second blank between cells would
        // produce an empty cell and shift the columns. The line feed ends a row, and the literals
        // are joined into one string.
        static const char* const kTable =
            "RAD 246111 189213 151279\n"
            "RAC 229470 172572 134638\n"
            "RAB 221809 164912 126978\n"
            "RAA 207557 150660 112726\n"
            "SE3 273811 216914 178980\n"
            "SE2 248109 191211 153277\n"
            "SE1 229072 172174 134240\n"
            "SSC 226137 169240 131306\n"
            "SSB 219443 162545 124611\n"
            "SSA 219177 162280 124346\n"
            "CC2 203687 146789 108855\n"
            "CC1 198400 141503 103569\n"
            "CB2 195407 138509 100575\n"
            "CB1 191256 134358 96424\n"
            "CA2 186817 129920 91986\n"
            "CA1 181818 124921 86987\n"
            "IB2 186942 130045 92111\n"
            "IB1 181295 124397 86463\n"
            "IA2 174548 117651 79717\n"
            "IA1 170877 113979 76045\n"
            "BB2 185431 128534 90599\n"
            "BB1 177652 120755 82821\n"
            "BA2 173221 116324 78390\n"
            "BA1 166593 109695 71761\n"
            "PE2 191735 134837 96903\n"
            "PE1 186906 130008 92074\n"
            "PD2 188078 131180 93246\n"
            "PD1 183101 126204 88270\n"
            "PC2 180985 124088 86154\n"
            "PC1 177807 120910 82976\n"
            "PB2 175846 118949 81015\n"
            "PB1 172344 115446 77512\n"
            "PA2 168060 111163 73229\n"
            "PA1 164418 107520 69586\n";
        QTest::addColumn<QString>("rug");
        QTest::addColumn<int>("ventilator");
        QTest::addColumn<int>("limit");
        const QStringList rows = QString::fromLatin1(kTable).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Guards the table itself: a lost line feed would merge two rows and quietly drop a group
        // from the check. The count matches the one expected of rugGroups() below.
        QCOMPARE(rows.size(), 34);
        // Must stay in the order of the table's three number columns, because the index c picks
        // both the ventilator value and the cell.
        const Ventilator columns[] {Ventilator::Hours24, Ventilator::Hours6To23, Ventilator::None};
        for (const QString& row : rows) {
            const QStringList cells = row.split(QLatin1Char(' '));
            // Cell 0 is the group, so the amount for column c sits at c + 1. For CC2 and c = 2
            // that is cell 3, 108855, paired with Ventilator::None. The enum travels as int
            // because the column was declared as int, and the partner casts it back.
            for (int c = 0; c < 3; ++c)
                QTest::addRow("%s %d", qPrintable(cells.at(0)), c) << cells.at(0) << int(columns[c]) << cells.at(c + 1).toInt();
        }
    }
    void costLimitByGroupAndVentilator()
    {
        QFETCH(QString, rug);
        QFETCH(int, ventilator);
        QFETCH(int, limit);
        QCOMPARE(CostLimitTable::limit(rug, Ventilator(ventilator)), Money::fromDollars(limit));
    }

    // Lookup is by exact text: lower case, a trailing blank and a null string each give no limit.
    // Amount parsing, by contrast, accepts blanks around the text.
    void costLimitMatchesGroupsExactlyOnly()
    {
        QCOMPARE(CostLimitTable::rugGroups().size(), 34);
        QCOMPARE(CostLimitTable::rugGroups().first(), QStringLiteral("RAD"));
        QVERIFY(!CostLimitTable::limit(QStringLiteral("cc2"), Ventilator::None));
        QVERIFY(!CostLimitTable::limit(QStringLiteral("CC2 "), Ventilator::None));
        QVERIFY(!CostLimitTable::limit(QString(), Ventilator::None));
    }

    void amountsParseAndPrintExactly_data()
    {
        // The shown column is read only when the text parses, so refused rows leave it empty.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("isAmount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "126" << true << "126.00";
        QTest::newRow("one decimal") << "10.5" << true << "10.50";
        QTest::newRow("cents") << "0.10" << true << "0.10";
        QTest::newRow("leading point") << ".5" << true << "0.50";
        QTest::newRow("grouped") << "1,088,549.00" << true << "1,088,549.00";
        QTest::newRow("blanks around") << " 12 " << true << "12.00";
        QTest::newRow("three decimals") << "1.005" << false << "";
        QTest::newRow("sign") << "-5" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("bad grouping") << "1,00" << false << "";
        QTest::newRow("decimal comma") << "10,50" << false << "";
        QTest::newRow("four after a comma") << "1,2345" << false << "";
        QTest::newRow("largest a box holds") << "9,999,999,999,999.99" << true << "9,999,999,999,999.99";
        QTest::newRow("thirty of them, a total") << "299999999999999.70" << true << "299,999,999,999,999.70";
        // Leading zeros don't count towards the size of an amount; only the value 12.5 matters.
        QTest::newRow("leading zeros") << "0000000000000000012.5" << true << "12.50";
        // This has 16 digits before the point, while the accepted total above has 15.
        QTest::newRow("beyond what a total holds") << "1000000000000000" << false << "";
    }
    void amountsParseAndPrintExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, isAmount);
        QFETCH(QString, shown);
        const std::optional<Money> m = Money::parse(typed);
        QCOMPARE(m.has_value(), isAmount);
        if (m)
            QCOMPARE(m->toString(), shown);
    }

    // What a box may show: typing, leaving and the message naming the box.
    void entriesTypedAndLeft_data()
    {
        // An empty refusal means the entry is accepted. The mayBeTyped column is compared only for
        // the kind "amount"; in the other rows its value has no effect.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mayBeTyped");
        QTest::addColumn<QString>("refusal");
        const QString notAmount = QStringLiteral("Rate, row 4: \"%1\" is not an amount. Type the dollars with at most two "
                                                 "decimals after a point, such as 1234.50 or 1,234.50.");
        QTest::newRow("amount") << "amount" << "1,234.5" << true << "";
        QTest::newRow("amount, empty") << "amount" << "" << true << "";
        // Typing is judged more loosely than leaving: "10,50" may still become "10,500", so it can
        // be typed but is refused if left like that.
        QTest::newRow("amount, decimal comma") << "amount" << "10,50" << true << notAmount.arg("10,50");
        QTest::newRow("amount, four after a comma") << "amount" << "1,2345" << true << notAmount.arg("1,2345");
        QTest::newRow("amount, lone point") << "amount" << "." << true << notAmount.arg(".");
        QTest::newRow("amount, 13 digits") << "amount" << "9999999999999.99" << true << "";
        // Being too long, this cannot be typed at all. With mayBeTyped false and no refusal given,
        // the partner skips the message check for this row.
        QTest::newRow("amount, 14 digits") << "amount" << "10000000000000" << false << "";
        QTest::newRow("amount, 13 digits behind zeros") << "amount" << "0009999999999999" << true << "";
        QTest::newRow("amount, three decimals") << "amount" << "1.005" << false << "";
        QTest::newRow("amount, sign") << "amount" << "-1" << false << "";
        // A stored value shown as it is: a character a message cannot show is named, and nothing after it is lost.
        QTest::newRow("amount, a NUL") << "amount" << QStringLiteral("1832") + QChar(0) + QStringLiteral("0") << false
                                       << "Rate, row 4: U+0000 cannot be part of an amount. Type the dollars with at most "
                                          "two decimals after a point, such as 1234.50 or 1,234.50.";
        // The control character occurs twice but is named once, and the letter x goes unmentioned:
        // characters that can't be shown take precedence over the general message.
        QTest::newRow("amount, a control character and a letter") << "amount" << QStringLiteral("18%1x2%1").arg(QChar(1)) << false
                                                                   << "Rate, row 4: U+0001 cannot be part of an amount. Type the dollars "
                                                                      "with at most two decimals after a point, such as 1234.50 or 1,234.50.";
        const QString notDate = QStringLiteral("Rate, row 4: \"%1\" is not a date. Type the date as MM/DD/YYYY, or leave the box empty.");
        QTest::newRow("date") << "date" << "04/01/2021" << true << "";
        QTest::newRow("date, one-digit month and day") << "date" << "4/1/2021" << true << "";
        QTest::newRow("date, no such day") << "date" << "02/30/1950" << true << notDate.arg("02/30/1950");
        QTest::newRow("date, no separators") << "date" << "12202026" << true << notDate.arg("12202026");
        QTest::newRow("date, two-digit year") << "date" << "4/1/21" << true << notDate.arg("4/1/21");
        QTest::newRow("date, a NUL and a DEL") << "date" << QStringLiteral("1941-07") + QChar(0) + QStringLiteral("4") + QChar(0x7F) << true
                                               << "Rate, row 4: U+0000 and U+007F cannot be part of a date. Type the date as "
                                                  "MM/DD/YYYY, or leave the box empty.";
        const QString allDigits = QStringLiteral("Rate, row 4: type all 9 digits, or leave the box empty.");
        QTest::newRow("9 digits") << "nine" << "123-45-6789" << true << "";
        QTest::newRow("9 digits, none typed") << "nine" << "--" << true << "";
        QTest::newRow("9 digits, five typed") << "nine" << "123-45-" << true << allDigits;
        QTest::newRow("9 digits, four typed") << "nine" << "1234" << true << allDigits;
        // A stored value is read as it stands: nothing after a NUL is dropped, no letter skipped.
        QTest::newRow("9 digits, a NUL inside") << "nine" << QString::fromUtf16(u"123\u000056789", 9) << true
                                                << "Rate, row 4: U+0000 is not a digit; the box takes 9 digits.";
        // Only seven of the nine characters are digits, yet the message names the wrong characters
        // and not the missing digits. The asterisk is reported because the partner passes only "-"
        // as separator.
        QTest::newRow("9 digits, a separator and a letter") << "nine" << "1*345678A" << true
                                                            << "Rate, row 4: \"*\" and \"A\" are not digits; the box takes 9 digits.";
        QTest::newRow("9 digits, ten") << "nine" << "1234567890" << true << "Rate, row 4: 10 digits are more than the 9 the box takes.";
        // 2147483647 is the largest signed 32-bit value. The refused digits are quoted in full,
        // even when there are 20 of them and they would not fit in 64 bits.
        const QString tooLarge = QStringLiteral("Rate, row 4: the number %1 is too large. The largest number allowed is 2147483647.");
        QTest::newRow("number, largest") << "number" << "2147483647" << true << "";
        QTest::newRow("number, leading zeros") << "number" << "0000000000000000000012" << true << "";
        QTest::newRow("number, one more") << "number" << "2147483648" << true << tooLarge.arg("2147483648");
        QTest::newRow("number, 20 digits") << "number" << "99999999999999999999" << true << tooLarge.arg("99999999999999999999");
        QTest::newRow("number, a letter") << "number" << "12a" << true << "Rate, row 4: \"a\" is not a digit; the box takes a whole number.";
    }
    void entriesTypedAndLeft()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, mayBeTyped);
        QFETCH(QString, refusal);
        const QString box = QStringLiteral("Rate, row 4");
        if (kind == QLatin1String("amount")) {
            QCOMPARE(IspEntries::mayBeTypedAsAmount(text), mayBeTyped);
            // Amounts that cannot be typed may still arrive as stored values, so a row with an
            // expected message is checked even when mayBeTyped is false.
            if (mayBeTyped || !refusal.isEmpty())
                QCOMPARE(IspEntries::amountRefusal(box, text), refusal);
        } else if (kind == QLatin1String("date")) {
            QCOMPARE(IspEntries::dateRefusal(box, text), refusal);
        } else if (kind == QLatin1String("nine")) {
            QCOMPARE(IspEntries::wholeNumberRefusal(box, text, 9, QStringLiteral("-")), refusal);
        } else {
            QCOMPARE(IspEntries::numberRefusal(box, text), refusal);
            // Reading and refusing must agree: a number is returned exactly when there is no
            // message.
            QCOMPARE(IspEntries::readNumber(text).has_value(), refusal.isEmpty());
        }
    }

    // This rowCost returns an empty optional once the product exceeds the largest amount, so one
    // unit at that amount passes and two do not.
    void rowCostStaysWithinTheLargestAmount()
    {
        const Money largest = dollars("9,999,999,999,999.99");
        QCOMPARE(IspEntries::kLargestAmount, largest);
        QCOMPARE(IspEntries::rowCost(1, largest), std::optional<Money>(largest));
        QVERIFY(!IspEntries::rowCost(2, largest));
        QVERIFY(!IspEntries::rowCost(2147483647, largest));  // beyond 64 bits
        QCOMPARE(IspEntries::rowCost(2147483647, dollars("99.99")), std::optional<Money>(dollars("214,726,889,863.53")));
        // Thirty boxes at the largest amount still make a total that reads back.
        Money total;
        for (int i = 0; i < 30; ++i)
            total += largest;
        QCOMPARE(Money::parse(total.toString()), std::optional<Money>(total));
    }

    void rowCostIsUnitsTimesRate_data()
    {
        // Units are a QVariant so that a row can hold none at all: an invalid variant becomes an
        // empty optional in the partner.
        QTest::addColumn<QVariant>("units");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("cost");
        QTest::newRow("12 x 10.50") << QVariant(12) << "10.50" << "126.00";
        // In binary floating point 3 times 0.1 gives 0.30000000000000004, so exact amounts are
        // needed here.
        QTest::newRow("3 x 0.10, no float drift") << QVariant(3) << "0.1" << "0.30";
        // An empty rate fails to parse, and a row lacking either factor costs 0.00 instead of
        // having no cost.
        QTest::newRow("units without rate") << QVariant(12) << "" << "0.00";
        QTest::newRow("rate without units") << QVariant() << "10.50" << "0.00";
        QTest::newRow("largest units") << QVariant(2147483647) << "99.99" << "214,726,889,863.53";
    }
    void rowCostIsUnitsTimesRate()
    {
        QFETCH(QVariant, units);
        QFETCH(QString, rate);
        QFETCH(QString, cost);
        const std::optional<qint64> u = units.isValid() ? std::optional<qint64>(units.toLongLong()) : std::nullopt;
        QCOMPARE(ServiceRows::rowCost(u, Money::parse(rate)).toString(), cost);
    }

    void warningShowsOnlyAboveTheLimit()
    {
        const Money limit = *CostLimitTable::limit(QStringLiteral("CC2"), Ventilator::None);
        // 1088549 units at 0.10 and a typed 0.10 add up to the limit exactly.
        const Money total = ServiceRows::rowCost(1088549, dollars("0.10")) + dollars("0.10");
        QCOMPARE(total, limit);
        // Three outcomes are told apart: reaching the limit of 108,855.00 gives false, one cent
        // more gives true, and without a limit the answer is empty, not false.
        QCOMPARE(ServiceRows::limitWarning(limit, total), std::optional<bool>(false));
        QCOMPARE(ServiceRows::limitWarning(limit, total + dollars("0.01")), std::optional<bool>(true));
        QCOMPARE(ServiceRows::limitWarning(std::nullopt, total + dollars("99999")), std::optional<bool>());
    }

    void planEndsAYearOnLessADay_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("mid month") << "03/15/2021" << "03/14/2022";
        QTest::newRow("month end") << "01/31/2021" << "01/30/2022";
        // A year on from 02/29/2020 is 02/28/2021, and a day less is 02/27/2021. Taking the day
        // off first would give 02/28/2021, so the order matters.
        QTest::newRow("leap day") << "02/29/2020" << "02/27/2021";
        QTest::newRow("first of month") << "04/01/2021" << "03/31/2022";
        QTest::newRow("no date") << "" << "";
        QTest::newRow("not a date") << "13/45/2021" << "";
    }
    void planEndsAYearOnLessADay()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Missing and impossible dates pass through all three calls and come out as empty text.
        QCOMPARE(PlanPeriod::format(PlanPeriod::endFor(PlanPeriod::parse(from))), to);
    }

    // Text of blanks alone counts as empty, not as a partial date.
    void dateEntriesAreEmptyWholeOrPartial()
    {
        QCOMPARE(PlanPeriod::classify(QString()), PlanPeriod::Entry::Empty);
        QCOMPARE(PlanPeriod::classify(QStringLiteral("   ")), PlanPeriod::Entry::Empty);
        QCOMPARE(PlanPeriod::classify(QStringLiteral("03/1")), PlanPeriod::Entry::Partial);
        QCOMPARE(PlanPeriod::classify(QStringLiteral("03/15/2021")), PlanPeriod::Entry::Whole);
    }

    void numbersGetTheirLeadingZerosBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("medicaid");
        QTest::addColumn<QString>("county");
        QTest::addColumn<QString>("ss");
        QTest::newRow("short") << "7" << "000000007" << "007" << "000-00-0007";
        // Padding only lengthens: at width 3 the eight digits stay whole and are not cut.
        QTest::newRow("eight digits") << "12345678" << "012345678" << "12345678" << "012-34-5678";
        QTest::newRow("empty") << "" << "" << "" << "";
        // Blank input stays empty; padding it would turn a missing number into a row of zeros.
        QTest::newRow("blank") << "  " << "" << "" << "";
    }
    void numbersGetTheirLeadingZerosBack()
    {
        QFETCH(QString, stored);
        QFETCH(QString, medicaid);
        QFETCH(QString, county);
        QFETCH(QString, ss);
        QCOMPARE(LeadZeros(stored, 9), medicaid);
        QCOMPARE(LeadZeros(stored, 3), county);
        QCOMPARE(formSS(stored), ss);
        // Removing the dashes must give back the nine-digit form: "7" becomes 000-00-0007 and then
        // 000000007.
        QCOMPARE(keepNums(formSS(stored)), LeadZeros(stored, 9));
    }
};

// The .moc include has to follow the class, since a Q_OBJECT class defined in a source file needs
// its generated code compiled in the same unit.
TENDREL_TEST_MAIN(TestIspCosts)
#include "tst_ispcosts.moc"
