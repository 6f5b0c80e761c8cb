#include "TestMain.h"

#include "TestDatabase.h"
#include "app/ColumnUpgrade.h"
#include "isp/ServicePlanRecord.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

class TestLocalTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void upgradeAddsOnlyWhatIsMissing_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("all present") << QStringList() << QStringList();
        QTest::newRow("only P0200D") << QStringList {"P0200D"}
                                     << QStringList {"ALTER TABLE mnloc30 ADD COLUMN P0200D Integer"};
        QTest::newRow("in list order") << QStringList {"P0200F", "N0410H"}
                                       << QStringList {"ALTER TABLE mnloc30 ADD COLUMN N0410H Integer",
                                                       "ALTER TABLE mnloc30 ADD COLUMN P0200F Integer"};
    }
    void upgradeAddsOnlyWhatIsMissing()
    {
        QFETCH(QStringList, missing);
        QFETCH(QStringList, statements);
        TestDatabase db(QSet<QString>(missing.cbegin(), missing.cend()));
        const qint64 id = db.insertAssessment({{QStringLiteral("A0500C"), QStringLiteral("Doe")}});
        QCOMPARE(ColumnUpgrade::run(db.connection()), statements);
        QCOMPARE(db.connection().columnNames(QStringLiteral("mnloc30")).size(), 652);
        QCOMPARE(db.scalar(QStringLiteral("SELECT A0500C FROM mnloc30 WHERE FORMID = ?"), {id}).toString(), QStringLiteral("Doe"));
        QVERIFY(ColumnUpgrade::run(db.connection()).isEmpty());
    }

    void upgradeIgnoresTheCaseOfExistingNames()
    {
        TestDatabase db({QStringLiteral("P0200A")});
        db.run(QStringLiteral("ALTER TABLE mnloc30 ADD COLUMN p0200a Integer"));
        QVERIFY(ColumnUpgrade::run(db.connection()).isEmpty());
    }

    void upgradeFailureIsReported()
    {
        TestDatabase db;
        db.run(QStringLiteral("DROP TABLE mnloc30"));
        db.run(QStringLiteral("CREATE VIEW mnloc30 AS SELECT 'Pending' AS status"));
        QVERIFY_THROWS_EXCEPTION(DbError, ColumnUpgrade::run(db.connection()));
    }

    void servicePlanTableIsCreatedOnceWithItsIndex()
    {
        TestDatabase db;
        ServicePlanRecord::createTable(db.connection());
        db.run(QStringLiteral("INSERT INTO frmH1700 (STATUS, LAST_NAME) VALUES ('Pending', 'doe')"));
        ServicePlanRecord::createTable(db.connection());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM frmH1700")).toInt(), 1);
        const QStringList columns = db.connection().columnNames(QStringLiteral("frmH1700"));
        QCOMPARE(columns.size(), 207);
        QCOMPARE(columns.first(), QStringLiteral("AUTOID"));
        QCOMPARE(columns.last(), QStringLiteral("COUNTY"));
        QVERIFY(columns.contains(QStringLiteral("RW9_ACOST")) && !columns.contains(QStringLiteral("RW9_UNITS")));
        QVERIFY(columns.contains(QStringLiteral("RW30_UNITRATE")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'frmH1700'")).toInt(), 1);
        // Names compare ignoring case, as the index does.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM frmH1700 WHERE LAST_NAME = 'DOE'")).toInt(), 1);
    }
};

TENDREL_TEST_MAIN(TestLocalTables)
#include "tst_localtables.moc"
