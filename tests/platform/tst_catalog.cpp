/*
 * Checks the column catalogue of the assessment table against fixed figures, and the databases the
 * program opens or creates against that catalogue. The number 652 ties them together: it is the
 * catalogue's size and the column count of mnloc30 both in the test database and in one the
 * program creates itself, so adding a column means changing each of these places. The tests do not
 * depend on one another, since those that need a database or a directory make their own.
 */
#include "TestMain.h"

#include "TestDatabase.h"
#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QMap>

class TestCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totalsOfTheAssessmentTable()
    {
        const ColumnCatalog& catalog = ColumnCatalog::mnloc30();
        QMap<Column::Group, int> groups;
        QMap<QChar, int> sections;
        for (const Column& c : catalog.columns()) {
            ++groups[c.group];
            // Sections are counted for items alone, so the section figures below add up to the 623
            // items, not to the 652 columns (623 + 7 + 22).
            if (c.group == Column::Group::Item)
                ++sections[c.section];
        }
        QCOMPARE(catalog.size(), 652);
        QCOMPARE(groups.value(Column::Group::Item), 623);
        QCOMPARE(groups.value(Column::Group::Program), 7);
        QCOMPARE(groups.value(Column::Group::Extra), 22);
        const QMap<QChar, int> expected {
            {u'A', 26}, {u'B', 16}, {u'C', 23}, {u'D', 43}, {u'E', 18}, {u'G', 36}, {u'H', 10}, {u'I', 101}, {u'J', 35},
            {u'K', 21}, {u'L', 8}, {u'M', 40}, {u'N', 19}, {u'O', 58}, {u'P', 14}, {u'Q', 5}, {u'Z', 1}, {u'S', 149}};
        // Comparing whole maps also fails on a section that is not expected, which looking up
        // single sections would miss.
        QCOMPARE(sections, expected);
    }

    // In these rows a width of 0 goes with the types other than Text, a page of 0 with columns
    // that have no page, and empty codes with columns that have no list.
    void columnsCarryTheirTypesAndLists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("codes");
        QTest::newRow("key") << "formid" << int(Column::Type::AutoInc) << 0 << 0 << "";
        QTest::newRow("dash stored as -2") << "C0700" << int(Column::Type::Text) << 4 << 5 << "0,1,-2";
        QTest::newRow("integer list") << "B0100" << int(Column::Type::Integer) << 0 << 3 << "0,1";
        QTest::newRow("memo") << "S10" << int(Column::Type::Memo) << 0 << 33 << "";
        QTest::newRow("never shown") << "M0610A" << int(Column::Type::Float) << 0 << 0 << "";
        QTest::newRow("frequency codes") << "S93MED7" << int(Column::Type::Text) << 5 << 32
                                         << "PR,1H,2H,3H,4H,6H,8H,1D,2D,3D,4D,5D,QO,1W,2W,3W,4W,5W,6W,1M,2M,C,O";
        QTest::newRow("status") << "STATUS" << int(Column::Type::Text) << 25 << 0 << "";
    }
    void columnsCarryTheirTypesAndLists()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, width);
        QFETCH(int, page);
        QFETCH(QString, codes);
        const Column* c = ColumnCatalog::mnloc30().find(name);
        // find() answers with a pointer, and a null one has to stop the test before it is used.
        QVERIFY(c);
        QCOMPARE(int(c->type), type);
        QCOMPARE(c->width, width);
        QCOMPARE(c->page, page);
        // Joining the list checks the order of the codes as well as their presence.
        QCOMPARE(c->codes.join(QLatin1Char(',')), codes);
    }

    // Each input has one thing wrong with it: the type word "string", a text column without a
    // width, and two rows whose names differ only in case.
    void malformedCatalogueIsRefused()
    {
        const QString header = QStringLiteral("name\tgroup\tsection\ttype\twidth\tpage\tinput\tcodes\tmaxlen\tdisabled\n");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ColumnCatalog::parse(header + QStringLiteral("X\titem\tA\tstring\t\t1\tedit\t\t\t\n")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ColumnCatalog::parse(header + QStringLiteral("X\titem\tA\ttext\t\t1\tedit\t\t\t\n")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ColumnCatalog::parse(header + QStringLiteral("X\titem\tA\tinteger\t\t1\tedit\t\t\t\nx\titem\tA\tinteger\t\t1\tedit\t\t\t\n")));
    }

    void deliveredDatabaseHasEveryTable()
    {
        TestDatabase db;
        QCOMPARE(db.connection().columnNames(QStringLiteral("mnloc30")).size(), 652);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RN_NAME WHERE AUTO_ID = 1")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RN_STATE")).toInt(), 1);
        // Compares the names in their order, so a column that moved fails too.
        QCOMPARE(db.connection().columnNames(QStringLiteral("transaction_log")),
                 QStringList({"Username", "Date", "Time", "Action", "Name", "Social", "Medicaid"}));
        QCOMPARE(db.connection().columnNames(QStringLiteral("mnloc30phys")).size(), 13);
    }

    void deletedKeysAreNeverReused()
    {
        TestDatabase db;
        db.insertAssessment({{QStringLiteral("A0500A"), QStringLiteral("Jane")}});
        const qint64 highest = db.insertAssessment({{QStringLiteral("A0500A"), QStringLiteral("John")}});
        // The highest key is the one to delete: without AUTOINCREMENT, SQLite would go on from the
        // highest key left and hand out the same number again.
        db.run(QStringLiteral("DELETE FROM mnloc30 WHERE FORMID = ?"), {highest});
        const qint64 next = db.insertAssessment({});
        QVERIFY(next > highest);
        // The test passes no values for this row, yet it must carry today's date in ISO form.
        QCOMPARE(db.scalar(QStringLiteral("SELECT DATECREATED FROM mnloc30 WHERE FORMID = ?"), {next}).toString(),
                 QDate::currentDate().toString(Qt::ISODate));
    }

    void programCreatesAMissingLocalDatabaseAndOpensAnExistingOne()
    {
        QTemporaryDir dir;
        Settings settings(dir.filePath(QStringLiteral("config")));
        // The directory "sub" does not exist yet, so creating the database has to make it too.
        settings.setDatabasePath(QStringLiteral("mlocDB"), dir.filePath(QStringLiteral("sub/mloc.sqlite")));
        {
            // The inner block closes this connection before the file is opened again, so the row
            // read afterwards comes from the file.
            Connection created(settings, QStringLiteral("mlocDB"));
            QCOMPARE(created.columnNames(QStringLiteral("mnloc30")).size(), 652);
            // Reading and writing for the owner, nothing for group or others. Qt also reports the
            // current user's rights, hence the User flags beside the Owner ones.
            QCOMPARE(QFile::permissions(created.filePath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
            Query::run(created, QStringLiteral("INSERT INTO mnloc30 (A0500A) VALUES (?)"), {QStringLiteral("Kept")});
        }
        Connection reopened(settings, QStringLiteral("mlocDB"));
        // Opening an existing file must keep its rows, not create the tables afresh.
        QCOMPARE(Query::scalar(reopened, QStringLiteral("SELECT A0500A FROM mnloc30")).toString(), QStringLiteral("Kept"));
    }

    // Unlike mlocDB above, mRefDB is not created when its file is absent.
    void missingReferenceDatabaseIsAnError()
    {
        QTemporaryDir dir;
        Settings settings(dir.path());
        settings.setDatabasePath(QStringLiteral("mRefDB"), dir.filePath(QStringLiteral("absent.sqlite")));
        QVERIFY_THROWS_EXCEPTION(DbError, Connection(settings, QStringLiteral("mRefDB")));
        // SQLite by default creates a missing file on opening, so the error alone would not show
        // that nothing was left on the disk.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absent.sqlite"))));
    }
};

TENDREL_TEST_MAIN(TestCatalog)
#include "tst_catalog.moc"
