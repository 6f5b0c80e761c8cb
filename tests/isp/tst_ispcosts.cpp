#include "TestMain.h"

#include "isp/CostLimitTable.h"
#include "isp/IspText.h"
#include "isp/Money.h"
#include "isp/PlanPeriod.h"
#include "isp/ServiceRows.h"

using Ventilator = CostLimitTable::Ventilator;

namespace {
Money dollars(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
}  // namespace

class TestIspCosts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void costLimitByGroupAndVentilator_data()
    {
        QTest::addColumn<QString>("rug");
        QTest::addColumn<int>("ventilator");
        QTest::addColumn<int>("limit");
        QTest::newRow("BB2 6-23 h, the odd difference") << "BB2" << int(Ventilator::Hours6To23) << 128534;
        QTest::newRow("BB2 24 h") << "BB2" << int(Ventilator::Hours24) << 185431;
        QTest::newRow("BB2 neither") << "BB2" << int(Ventilator::None) << 90599;
        QTest::newRow("PA1 neither, last row") << "PA1" << int(Ventilator::None) << 69586;
        QTest::newRow("SE3 24 h, highest") << "SE3" << int(Ventilator::Hours24) << 273811;
        QTest::newRow("RAD 24 h, first row") << "RAD" << int(Ventilator::Hours24) << 246111;
        QTest::newRow("CC2 neither") << "CC2" << int(Ventilator::None) << 108855;
        QTest::newRow("CC2 6-23 h") << "CC2" << int(Ventilator::Hours6To23) << 146789;
        QTest::newRow("CC2 24 h") << "CC2" << int(Ventilator::Hours24) << 203687;
        QTest::newRow("IA1 6-23 h") << "IA1" << int(Ventilator::Hours6To23) << 113979;
    }
    void costLimitByGroupAndVentilator()
    {
        QFETCH(QString, rug);
        QFETCH(int, ventilator);
        QFETCH(int, limit);
        QCOMPARE(CostLimitTable::limit(rug, Ventilator(ventilator)), Money::fromDollars(limit));
    }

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

    void rowCostIsUnitsTimesRate_data()
    {
        QTest::addColumn<QVariant>("units");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("cost");
        QTest::newRow("12 x 10.50") << QVariant(12) << "10.50" << "126.00";
        QTest::newRow("3 x 0.10, no float drift") << QVariant(3) << "0.1" << "0.30";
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
        QTest::newRow("leap day") << "02/29/2020" << "02/27/2021";
        QTest::newRow("first of month") << "04/01/2021" << "03/31/2022";
        QTest::newRow("no date") << "" << "";
        QTest::newRow("not a date") << "13/45/2021" << "";
    }
    void planEndsAYearOnLessADay()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCOMPARE(PlanPeriod::format(PlanPeriod::endFor(PlanPeriod::parse(from))), to);
    }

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
        QTest::newRow("eight digits") << "12345678" << "012345678" << "12345678" << "012-34-5678";
        QTest::newRow("empty") << "" << "" << "" << "";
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
        QCOMPARE(keepNums(formSS(stored)), LeadZeros(stored, 9));
    }
};

TENDREL_TEST_MAIN(TestIspCosts)
#include "tst_ispcosts.moc"
