/*
 * Checks that a service plan survives the trip into its database table and back, and that values
 * the table cannot hold are refused. Values go into a ServicePlan by column name, ServicePlanStore
 * writes them to a row, and the tests compare what a fresh read returns. The column list drives
 * two loops, so a column added there is checked for starting out null and for having a label
 * without further code. The tests that store rows create the table first and need the id from an
 * insert before they can update or read.
 */
#include "TestMain.h"

#include "TestDatabase.h"
#include "isp/IspLabels.h"
#include "isp/Money.h"
#include "isp/ServicePlan.h"
#include "isp/ServicePlanRecord.h"
#include "platform/data/DbError.h"

#include <QDate>

using ServicePlanRecord::Kind;

namespace {
// Each test that stores rows builds its own Plans, whose constructor creates the table before the
// first insert. read() dereferences the optional unchecked, so pass it only ids that exist; where
// a row is expected to be absent, the tests call ServicePlanStore::read themselves and compare
// with nullopt.
struct Plans {
    TestDatabase db;
    Plans() { ServicePlanRecord::createTable(db.connection()); }
    qint64 add(const ServicePlan& plan) { return ServicePlanStore::insert(db.connection(), plan); }
    ServicePlan read(qint64 id) { return *ServicePlanStore::read(db.connection(), id); }
};
// Amounts are whole ten-thousandths, so no floating point is involved: 1000 is 0.10 and 1088549000
// is 108854.90.
Money money(qint64 tenThousandths) { return Money::fromTenThousandths(tenThousandths); }
}  // namespace

class TestIspRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lookups use names in lower and mixed case on purpose: find() must ignore case. A name
    // outside the table gives a result that tests false, so check it before dereferencing.
    void tableHasTheColumnsOfThePlan()
    {
        const auto& columns = ServicePlanRecord::columns();
        QCOMPARE(columns.size(), 207);
        QCOMPARE(columns.at(31).name, QStringLiteral("STATUS"));
        QCOMPARE(ServicePlanRecord::find(QStringLiteral("rw21_vendorid"))->kind, Kind::Integer);
        QCOMPARE(ServicePlanRecord::find(QStringLiteral("Vnt_24"))->kind, Kind::Logical);
        QVERIFY(!ServicePlanRecord::find(QStringLiteral("RW10_UNITS")));
        QCOMPARE(ServicePlanRecord::find(QStringLiteral("RW12_UNITRATE"))->kind, Kind::Money);
    }

    // Walks the whole column list, so a column that gains a default value fails here under its own
    // name. Only the key, which the insert hands out, and the status, set through a lower-case
    // name, may hold anything.
    void newPlanHoldsOnlyItsKeyAndStatus()
    {
        Plans p;
        ServicePlan pending;
        pending.setValue(QStringLiteral("status"), ServicePlanRecord::kPending);
        const qint64 id = p.add(pending);
        const ServicePlan plan = p.read(id);
        for (const auto& c : ServicePlanRecord::columns()) {
            if (c.name == QLatin1String("AUTOID"))
                QCOMPARE(plan.value(c.name).toLongLong(), id);
            else if (c.name == QLatin1String("STATUS"))
                QCOMPARE(plan.text(c.name), QStringLiteral("Pending"));
            else
                QVERIFY2(plan.value(c.name).isNull(), qPrintable(c.name));
        }
    }

    void everyKindOfValueComesBackAsWritten()
    {
        Plans p;
        // Inserted with no values at all, so the null STATUS checked at the end shows that the
        // update left an unnamed column alone.
        const qint64 id = p.add({});
        ServicePlan plan;
        plan.setValue(QStringLiteral("MEDICAID"), qint64(12345678));
        // The largest signed 32-bit number, the last one an integer column must take;
        // refusesWhatTheColumnsCannotKeep tries the next one up.
        plan.setValue(QStringLiteral("SS"), qint64(2147483647));
        plan.setValue(QStringLiteral("COUNTY"), qint64(0));
        plan.setValue(QStringLiteral("LAST_NAME"), QStringLiteral("Abcdefghijklmnopqrstuvwxy"));  // 25 characters
        // Empty and null are different values here: this text is empty but present, while MID_INIT
        // below is null. Both must come back as they went in.
        plan.setValue(QStringLiteral("FIRST_NAME"), QString(""));
        plan.setValue(QStringLiteral("MID_INIT"), QVariant());
        plan.setValue(QStringLiteral("SVC_COORD"), QStringLiteral("Pat") + QChar(1) + QString(56, QLatin1Char('s')));  // 60
        plan.setValue(QStringLiteral("ISP_FROM"), QDate(2021, 3, 15));
        plan.setValue(QStringLiteral("DOB"), QVariant());
        plan.setValue(QStringLiteral("VNT_24"), true);
        plan.setValue(QStringLiteral("VNT_6_23"), false);
        plan.setValue(QStringLiteral("COST_LMT"), QVariant::fromValue(Money::fromDollars(108855)));
        plan.setValue(QStringLiteral("RW1_UNITRATE"), QVariant::fromValue(money(1000)));         // 0.10
        plan.setValue(QStringLiteral("RW1_ACOST"), QVariant::fromValue(money(1088549000)));      // 108854.90
        plan.setValue(QStringLiteral("RW21_VENDORID"), qint64(1234567890));
        plan.setValue(QStringLiteral("TOTAL_COST"), QVariant::fromValue(Money()));
        ServicePlanStore::update(p.db.connection(), id, plan);

        const ServicePlan back = p.read(id);
        QCOMPARE(back.value(QStringLiteral("MEDICAID")).toLongLong(), 12345678);
        QCOMPARE(back.value(QStringLiteral("SS")).toLongLong(), 2147483647);
        // Compared as a variant because toLongLong() gives 0 for a missing value too, which would
        // hide a lost zero.
        QCOMPARE(back.value(QStringLiteral("COUNTY")), QVariant(qint64(0)));
        // Texts whole, past the width and with a control character: the boxes and Validate name them.
        QCOMPARE(back.text(QStringLiteral("LAST_NAME")), QStringLiteral("Abcdefghijklmnopqrstuvwxy"));
        // QString counts a null and an empty string as equal, so the text comparison alone would
        // pass for a null; this check tells them apart.
        QVERIFY(!back.value(QStringLiteral("FIRST_NAME")).isNull());
        QCOMPARE(back.text(QStringLiteral("FIRST_NAME")), QString());
        QVERIFY(back.value(QStringLiteral("MID_INIT")).isNull());
        QCOMPARE(back.text(QStringLiteral("SVC_COORD")), QStringLiteral("Pat") + QChar(1) + QString(56, QLatin1Char('s')));
        QCOMPARE(back.value(QStringLiteral("ISP_FROM")).toDate(), QDate(2021, 3, 15));
        QVERIFY(back.value(QStringLiteral("DOB")).isNull());
        QCOMPARE(back.value(QStringLiteral("VNT_24")), QVariant(true));
        QCOMPARE(back.value(QStringLiteral("VNT_6_23")), QVariant(false));
        QCOMPARE(back.value(QStringLiteral("COST_LMT")).value<Money>(), Money::fromDollars(108855));
        QCOMPARE(back.value(QStringLiteral("RW1_UNITRATE")).value<Money>(), money(1000));
        QCOMPARE(back.value(QStringLiteral("RW1_ACOST")).value<Money>(), money(1088549000));
        QCOMPARE(back.value(QStringLiteral("RW21_VENDORID")).toLongLong(), 1234567890);
        // A missing value would also convert to a default Money, which is zero, so the null check
        // has to stand beside isZero().
        QVERIFY(!back.value(QStringLiteral("TOTAL_COST")).isNull());
        QVERIFY(back.value(QStringLiteral("TOTAL_COST")).value<Money>().isZero());
        // Columns the update did not name keep their value.
        QVERIFY(back.value(QStringLiteral("STATUS")).isNull());
    }

    void refusesWhatTheColumnsCannotKeep()
    {
        Plans p;
        // The last check needs this row: an UPDATE on an empty table touches nothing and so would
        // raise no error.
        const qint64 id = p.add({});
        ServicePlan tooBig;
        // One past 2147483647, the 32-bit limit, though it fits the qint64 that carries it.
        tooBig.setValue(QStringLiteral("RW1_VENDORID"), qint64(2147483648));
        QVERIFY_THROWS_EXCEPTION(DbError, ServicePlanStore::update(p.db.connection(), id, tooBig));
        ServicePlan notMoney;
        // A plain double is refused for a money column even though 12.5 is a sensible amount; the
        // value must be a Money.
        notMoney.setValue(QStringLiteral("COST_LMT"), 12.5);
        QVERIFY_THROWS_EXCEPTION(DbError, ServicePlanStore::update(p.db.connection(), id, notMoney));
        ServicePlan unknown;
        // Thrown by setValue itself, so an unknown column never gets as far as the store.
        QVERIFY_THROWS_EXCEPTION(DbError, unknown.setValue(QStringLiteral("RW9_UNITS"), qint64(1)));
        // The logical columns take nothing but 0 and 1.
        QVERIFY_THROWS_EXCEPTION(DbError, p.db.run(QStringLiteral("UPDATE frmH1700 SET VNT_24 = 'True'")));
    }

    // The id argument alone picks the row. An AUTOID among the values neither moves the row to 99
    // nor creates one there, and quotes in a text are stored as characters, leaving the other row
    // untouched.
    void keyIsBoundNotWritten()
    {
        Plans p;
        const qint64 first = p.add({});
        const qint64 second = p.add({});
        ServicePlan plan;
        plan.setValue(QStringLiteral("AUTOID"), qint64(99));
        plan.setValue(QStringLiteral("LAST_NAME"), QStringLiteral("x' OR '1'='1"));
        ServicePlanStore::update(p.db.connection(), second, plan);
        QCOMPARE(p.read(second).text(QStringLiteral("LAST_NAME")), QStringLiteral("x' OR '1'='1"));
        QVERIFY(p.read(first).value(QStringLiteral("LAST_NAME")).isNull());
        QVERIFY(ServicePlanStore::read(p.db.connection(), 99) == std::nullopt);
        ServicePlanStore::remove(p.db.connection(), first);
        QVERIFY(ServicePlanStore::read(p.db.connection(), first) == std::nullopt);
    }

    // Messages about a plan's items name each as the form names its box.
    void everyColumnIsNamedAsTheFormNamesItsBox()
    {
        // The last two names have no box on the form and must come back unchanged.
        const std::initializer_list<std::pair<const char*, const char*>> named {
            {"SS", "Social Security#"},          {"MEDICAID", "Medicaid #"},       {"Vnt_6_23", "Ventilator Use: 6 to 23 hours a day"},
            {"TA_QIT", "Type of Authorization: MEWAIVER"}, {"RW21_VENDORID", "Vendor #, row 21"}, {"RW3_UNITRATE", "Rate, row 3"},
            {"sendkey", "sendkey"},              {"RW31_CDS", "RW31_CDS"}};
        for (const auto& [column, label] : named)
            QCOMPARE(IspLabels::ofColumn(QString::fromLatin1(column)), QString::fromLatin1(label));
        // Names are matched without regard to case; one the form does not show comes back as it was given.
        for (const ServicePlanRecord::ColumnDef& c : ServicePlanRecord::columns()) {
            // An unknown name is returned as given, so getting anything other than the lower-case
            // name back proves a label was found: "ss" must give "Social Security#". The key and
            // the status are exempt.
            if (c.name != QLatin1String("AUTOID") && c.name != QLatin1String("STATUS"))
                QVERIFY2(IspLabels::ofColumn(c.name.toLower()) != c.name.toLower(), qPrintable(c.name));
        }
    }
};

// The moc include has to follow the class: a Q_OBJECT class declared in a .cpp gets its
// meta-object code that way, and Qt Test finds the test slots through it.
TENDREL_TEST_MAIN(TestIspRecord)
#include "tst_isprecord.moc"
