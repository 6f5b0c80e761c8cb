/*
 * Runs a set of database classes against real SQLite files and checks what they do with field
 * types, edit states, posting, moving, master links and errors. A typical test builds a fresh
 * database, opens a table on it, moves it from browsing to editing, sets fields and posts. It then
 * compares two views of the result: what the dataset holds in memory and what a separate SQL query
 * finds stored. The order matters throughout, because a field takes a value only after edit() or
 * insert(), and the stored row changes only at the post. The later tests limit the disk space
 * SQLite gets and check how the failure is reported and survived.
 */
#include "TestMain.h"

#include "SqliteDiskSpace.h"
#include "TestDatabase.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/QueryDataSet.h"
#include "platform/data/Table.h"
#include "platform/data/Transaction.h"

#include <QFile>
#include <QSqlDatabase>

#include <QSignalSpy>

namespace {
// A table with one column of each declared type, a CHECK the post can fail
// on, and a log of every UPDATE that reaches it.
struct Demo {
    // Declared before the table, whose initialiser takes this object's connection. Members are
    // destroyed in reverse order, so the table goes first and the connection outlives it.
    TestDatabase db;
    Table table {db.connection(), QStringLiteral("demo")};

    Demo()
    {
        // The declared types matter here, since the fields derive their type and width from them:
        // VARCHAR(5) is what makes NAME cut its text at five characters. SCORE lets NULL through
        // its CHECK, so rows that leave it unset can be inserted.
        db.run(QStringLiteral("CREATE TABLE demo (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(5), COUNT INTEGER,"
                              " PHONE DOUBLE, DONE BOOLEAN, SEEN DATE, NOTE TEXT, AMOUNT DECIMAL(20,4),"
                              " SCORE INTEGER CHECK (SCORE IS NULL OR SCORE < 100))"));
        db.run(QStringLiteral("CREATE TABLE writes (what TEXT)"));
        // SQLite fires this once per updated row, whichever connection ran the UPDATE and even if
        // the new values equal the old ones. An INSERT or DELETE on demo is not logged.
        db.run(QStringLiteral("CREATE TRIGGER demo_update AFTER UPDATE ON demo BEGIN INSERT INTO writes VALUES ('update'); END"));
        table.setIndexField(QStringLiteral("ID"));
    }
    // Columns other than NAME and COUNT stay NULL. AUTOINCREMENT hands out rising keys, so the
    // highest ID right after the INSERT is the new row's.
    qint64 addRow(const QString& name, int count = 0)
    {
        db.run(QStringLiteral("INSERT INTO demo (NAME, COUNT) VALUES (?, ?)"), {name, count});
        return db.scalar(QStringLiteral("SELECT max(ID) FROM demo")).toLongLong();
    }
    // Reads the column by SQL, past the dataset, so it shows what was really stored. quote() gives
    // an SQL literal, which keeps apart values that plain text would blur: NULL against '', the
    // number 42 against the text '42'. The column name is pasted into the statement, as a name
    // cannot be bound; the id is bound.
    QString stored(const QString& column, qint64 id)
    {
        return db.scalar(QStringLiteral("SELECT quote(%1) FROM demo WHERE ID = ?").arg(column), {id}).toString();
    }
    // Counts from the creation of the Demo and is not reset, so tests compare running totals.
    int updates() { return db.scalar(QStringLiteral("SELECT count(*) FROM writes")).toInt(); }
};
}  // namespace

// Qt Test runs the private slots as tests and takes the rows for a test from the slot of the same
// name ending in _data. Each test that needs a database builds its own, so none relies on rows
// left by another.
class TestDataSet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldTypesComeFromTheDeclaredColumns()
    {
        Demo d;
        d.table.open();
        const auto type = [&](const char* name) { return d.table.field(QString::fromLatin1(name))->type(); };
        QCOMPARE(type("ID"), Field::Type::AutoInc);
        QCOMPARE(type("NAME"), Field::Type::Text);
        QCOMPARE(d.table.field(QStringLiteral("NAME"))->width(), 5);
        QCOMPARE(type("COUNT"), Field::Type::Integer);
        QCOMPARE(type("PHONE"), Field::Type::Float);
        QCOMPARE(type("DONE"), Field::Type::Logical);
        QCOMPARE(type("SEEN"), Field::Type::Date);
        QCOMPARE(type("NOTE"), Field::Type::Memo);
        QCOMPARE(type("AMOUNT"), Field::Type::Float);

        Table assessment(d.db.connection(), QStringLiteral("mnloc30"));
        assessment.open();
        // A field is found whatever the case of the name asked for, but name() gives the spelling
        // of the declaration.
        QCOMPARE(assessment.field(QStringLiteral("c0900Z"))->name(), QStringLiteral("C0900Z"));
        QCOMPARE(assessment.field(QStringLiteral("C0900Z"))->type(), Field::Type::Logical);
        QCOMPARE(assessment.field(QStringLiteral("A0500A"))->width(), 25);
        QCOMPARE(assessment.field(QStringLiteral("A0900"))->type(), Field::Type::Date);
        QCOMPARE(assessment.field(QStringLiteral("FORMID"))->type(), Field::Type::AutoInc);
        // An unknown column throws instead of giving a null pointer, which is why the tests use
        // the result of field() without checking it.
        QVERIFY_THROWS_EXCEPTION(DbError, assessment.field(QStringLiteral("NOSUCHITEM")));
    }

    // Rows that are refused leave the last two columns blank, because the test returns before it
    // looks at them. An empty input becomes '' in text and memo columns but NULL in number,
    // logical and date columns.
    void fieldConversion_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("text");    // asText() after the post
        QTest::addColumn<QString>("stored");  // SQLite's quote() of the column
        QTest::newRow("empty text") << "NAME" << "" << false << "" << "''";
        QTest::newRow("text cut to width") << "NAME" << "abcdefgh" << false << "abcde" << "'abcde'";
        // The emoji is one character but takes two UTF-16 units in a QString, so the input is six
        // characters in seven units. Five whole characters are kept, emoji included; a cut at five
        // units would leave half a surrogate pair at the end.
        QTest::newRow("text cut by whole characters") << "NAME" << QStringLiteral("abcd\U0001F600e") << false
                                                      << QStringLiteral("abcd\U0001F600") << QStringLiteral("'abcd\U0001F600'");
        QTest::newRow("empty integer") << "COUNT" << "" << false << "" << "NULL";
        QTest::newRow("integer") << "COUNT" << "42" << false << "42" << "42";
        QTest::newRow("integer with letters") << "COUNT" << "1a" << true << "" << "";
        // The largest signed 32-bit value is 2147483647, so this input is refused rather than
        // wrapped round to another number.
        QTest::newRow("integer beyond 32 bits") << "COUNT" << "3000000000" << true << "" << "";
        // The number is too large for 32 bits, but a double holds it exactly. SQLite quotes it
        // with .0 because it is stored as a real, while the field's text shows no fraction and no
        // exponent.
        QTest::newRow("phone number as float") << "PHONE" << "5125551234" << false << "5125551234" << "5125551234.0";
        QTest::newRow("empty float") << "PHONE" << "" << false << "" << "NULL";
        QTest::newRow("float that is no number") << "PHONE" << "x" << true << "" << "";
        QTest::newRow("decimal") << "AMOUNT" << "12.50" << false << "12.5" << "12.5";
        QTest::newRow("True") << "DONE" << "True" << false << "True" << "1";
        QTest::newRow("false in any case") << "DONE" << "false" << false << "False" << "0";
        QTest::newRow("empty logical") << "DONE" << "" << false << "" << "NULL";
        QTest::newRow("logical that is no logical") << "DONE" << "x" << true << "" << "";
        // Month first in every region, as the forms name it.
        QTest::newRow("date") << "SEEN" << "01/02/2005" << false << "01/02/2005" << "'2005-01-02'";
        QTest::newRow("date without leading zeros") << "SEEN" << "1/2/2005" << false << "01/02/2005" << "'2005-01-02'";
        QTest::newRow("date, day above twelve") << "SEEN" << "12/31/2005" << false << "12/31/2005" << "'2005-12-31'";
        QTest::newRow("ISO date") << "SEEN" << "2005-01-02" << false << "01/02/2005" << "'2005-01-02'";
        // 31 cannot be a month, and the field must not swap day and month to make the input fit.
        // Guessing would make 01/02/2005 mean different things in different records.
        QTest::newRow("date day first") << "SEEN" << "31/12/2005" << true << "" << "";
        QTest::newRow("date with dots") << "SEEN" << "01.02.2005" << true << "" << "";
        QTest::newRow("date with a month name") << "SEEN" << "2 Jan 2005" << true << "" << "";
        QTest::newRow("empty date") << "SEEN" << "" << false << "" << "NULL";
        QTest::newRow("two-digit year") << "SEEN" << "1/2/05" << true << "" << "";
        QTest::newRow("no date") << "SEEN" << "13/45/2005" << true << "" << "";
        QTest::newRow("empty memo") << "NOTE" << "" << false << "" << "''";
        QTest::newRow("memo keeps what it gets") << "NOTE" << "1.50" << false << "1.50" << "'1.50'";
        // A pasted NUL or other control character never reaches the file; tab, CR and LF stay.
        QTest::newRow("memo without control characters") << "NOTE" << QStringLiteral("a\tb\r\nc") + QChar(0) + QStringLiteral("d\x1b\x7f")
                                                          << false << QStringLiteral("a\tb\r\ncd") << QStringLiteral("'a\tb\r\ncd'");
        // The input has six characters, two of them control characters. They have to go before the
        // cut to width: cutting first would keep a, b, NUL, 0x01 and c, and end as abc instead of
        // abcd.
        QTest::newRow("text without control characters") << "NAME" << QStringLiteral("ab") + QChar(0) + QStringLiteral("\x01") + QStringLiteral("cd")
                                                         << false << "abcd" << "'abcd'";
    }
    // An accepted value is checked twice after the post, as the field's text and as the stored
    // literal. A refused one must fail in setText() already, so that bad input is met at the field
    // and does not wait for the post.
    void fieldConversion()
    {
        QFETCH(QString, column);
        QFETCH(QString, input);
        QFETCH(bool, refused);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        Demo d;
        const qint64 id = d.addRow(QStringLiteral("row"));
        d.table.open();
        d.table.edit();
        Field* f = d.table.field(column);
        if (refused) {
            const QVariant before = f->value();
            QVERIFY_THROWS_EXCEPTION(FieldConversionError, f->setText(input));
            QCOMPARE(f->value(), before);  // the field keeps what it had
            return;
        }
        f->setText(input);
        d.table.post();
        QCOMPARE(d.table.state(), DataSet::State::Browse);
        QCOMPARE(d.table.field(column)->asText(), text);
        QCOMPARE(d.stored(column, id), stored);
    }

    // The time of day has to be dropped on the way in: a stored '2021-03-04T17:30' would not equal
    // the plain date in an SQL comparison.
    void dateAndTimeKeepsTheDateOnly()
    {
        Demo d;
        const qint64 id = d.addRow(QStringLiteral("row"));
        d.table.open();
        d.table.edit();
        d.table.field(QStringLiteral("SEEN"))->setValue(QDateTime(QDate(2021, 3, 4), QTime(17, 30)));
        d.table.post();
        QCOMPARE(d.stored(QStringLiteral("SEEN"), id), QStringLiteral("'2021-03-04'"));
        QCOMPARE(d.table.field(QStringLiteral("SEEN"))->asDate(), QDate(2021, 3, 4));
    }

    void writingNeedsEditState()
    {
        Demo d;
        d.addRow(QStringLiteral("row"));
        d.table.open();
        // The open table is still browsing, so the field refuses the write. Without this a changed
        // value could sit in the record with no post to store it.
        QVERIFY_THROWS_EXCEPTION(DbError, d.table.field(QStringLiteral("NAME"))->setText(QStringLiteral("x")));
        d.table.edit();
        QCOMPARE(d.table.state(), DataSet::State::Edit);
        d.table.edit();  // editing already: nothing happens
        QCOMPARE(d.table.state(), DataSet::State::Edit);
        d.table.post();
        d.table.post();  // browsing: nothing happens
        QCOMPARE(d.table.state(), DataSet::State::Browse);
    }

    void postWritesOnlyWhatChanged()
    {
        Demo d;
        const qint64 id = d.addRow(QStringLiteral("Ann"), 1);
        d.table.open();
        QSignalSpy posted(&d.table, &DataSet::afterPost);

        // afterPost is emitted even when there was nothing to write, so handlers can rely on it
        // after a post that ends an edit.
        d.table.edit();
        d.table.post();
        QCOMPARE(d.updates(), 0);  // an unchanged record writes nothing
        QCOMPARE(posted.count(), 1);

        // Another connection changes COUNT; posting NAME must not undo that.
        d.table.edit();
        // The edit has begun, so the record in memory still holds COUNT 1. A post that wrote all
        // columns would put that 1 back over the 7.
        Connection other(d.db.path());
        Query::run(other, QStringLiteral("UPDATE demo SET COUNT = 7 WHERE ID = ?"), {id});
        d.table.field(QStringLiteral("name"))->setText(QStringLiteral("Bea"));
        d.table.post();
        // One update came from the other connection and one from the post; the trigger logs both.
        QCOMPARE(d.updates(), 2);
        QCOMPARE(d.stored(QStringLiteral("NAME"), id), QStringLiteral("'Bea'"));
        QCOMPARE(d.stored(QStringLiteral("COUNT"), id), QStringLiteral("7"));
        // The post reads the row back.
        QCOMPARE(d.table.field(QStringLiteral("COUNT"))->asInt(), 7);
    }

    void failedPostKeepsEditStateAndValues()
    {
        Demo d;
        const qint64 id = d.addRow(QStringLiteral("Ann"));
        d.table.open();
        d.table.edit();
        d.table.field(QStringLiteral("NAME"))->setText(QStringLiteral("Cy"));
        // 150 is a valid integer, so the field accepts it; it is the CHECK in the database that
        // refuses it, at the post. NAME is valid on its own but must not be stored either, as the
        // record is posted as a whole.
        d.table.field(QStringLiteral("SCORE"))->setText(QStringLiteral("150"));
        QVERIFY_THROWS_EXCEPTION(DbError, d.table.post());
        QCOMPARE(d.table.state(), DataSet::State::Edit);
        QCOMPARE(d.table.field(QStringLiteral("NAME"))->asText(), QStringLiteral("Cy"));
        QCOMPARE(d.table.field(QStringLiteral("SCORE"))->asText(), QStringLiteral("150"));
        QCOMPARE(d.stored(QStringLiteral("NAME"), id), QStringLiteral("'Ann'"));

        // Correcting the one bad value is enough. NAME is not set again, so its change must have
        // stayed pending through the failed post.
        d.table.field(QStringLiteral("SCORE"))->setText(QStringLiteral("50"));
        d.table.post();
        QCOMPARE(d.stored(QStringLiteral("NAME"), id), QStringLiteral("'Cy'"));
        QCOMPARE(d.stored(QStringLiteral("SCORE"), id), QStringLiteral("50"));
    }

    void editOnAnEmptySet()
    {
        Demo d;
        d.table.open();
        QVERIFY(d.table.isEmpty());
        // Where nothing relies on it, editing nothing is an error, not a new row.
        QVERIFY_THROWS_EXCEPTION(DbError, d.table.edit());
        QCOMPARE(d.db.scalar(QStringLiteral("SELECT count(*) FROM demo")).toInt(), 0);

        // Where the window relies on it, it inserts; the after-insert handler
        // edits, writes, posts and edits again inside the insert.
        d.table.setEditInsertsWhenEmpty(true);
        // The outer edit() starts an insert, which emits afterInsert, and the handler runs before
        // the outer call returns. Its own edit() finds a record being inserted and must not start
        // another, or the handler would call itself without end; the count of 1 checks this. The
        // handler's last edit() leaves the state that the outer caller expects.
        int afterInsert = 0;
        connect(&d.table, &DataSet::afterInsert, &d.table, [&] {
            ++afterInsert;
            d.table.edit();
            d.table.field(QStringLiteral("SEEN"))->setDate(QDate(2024, 5, 6));
            d.table.post();
            d.table.edit();
        });
        d.table.edit();
        QCOMPARE(afterInsert, 1);
        QCOMPARE(d.table.state(), DataSet::State::Edit);
        QCOMPARE(d.table.recordCount(), 1);
        // The handler's post stored the row, so the record now carries the key that the database
        // assigned.
        const qint64 id = d.table.field(QStringLiteral("ID"))->asInt();
        QVERIFY(id > 0);
        QCOMPARE(d.stored(QStringLiteral("SEEN"), id), QStringLiteral("'2024-05-06'"));
    }

    void insertTakesColumnDefaults()
    {
        TestDatabase db;
        Table assessment(db.connection(), QStringLiteral("mnloc30"));
        assessment.open();
        assessment.insert();
        assessment.field(QStringLiteral("A0500A"))->setText(QStringLiteral("Ann"));
        assessment.post();
        // Neither FORMID nor DATECREATED was set here. Both are filled in by the database, and the
        // dataset knows them because the post reads the row back; A1000A was given nothing and
        // stays null.
        QVERIFY(assessment.field(QStringLiteral("FORMID"))->asInt() > 0);
        QCOMPARE(assessment.field(QStringLiteral("DATECREATED"))->asDate(), QDate::currentDate());
        QVERIFY(assessment.field(QStringLiteral("A1000A"))->isNull());
    }

    void moveLocateCancelDelete()
    {
        Demo d;
        d.addRow(QStringLiteral("Ann"));
        const qint64 bea = d.addRow(QStringLiteral("Bea"));
        d.addRow(QStringLiteral("Cy"));
        d.table.open();
        QCOMPARE(d.table.recordCount(), 3);

        // Locating posts a changed record before it moves.
        d.table.edit();
        // After open() the first record is current, so this changes Ann's row.
        d.table.field(QStringLiteral("COUNT"))->setInt(5);
        QVERIFY(d.table.locate(QStringLiteral("NAME"), QStringLiteral("Bea")));
        QCOMPARE(d.table.state(), DataSet::State::Browse);
        QCOMPARE(d.db.scalar(QStringLiteral("SELECT COUNT FROM demo WHERE NAME = 'Ann'")).toInt(), 5);
        QCOMPARE(d.table.field(QStringLiteral("ID"))->asInt(), bea);
        QVERIFY(!d.table.locate(QStringLiteral("NAME"), QStringLiteral("bea")));  // exact and case-sensitive
        QCOMPARE(d.table.recNo(), 1);
        QVERIFY(d.table.locate(QStringLiteral("ID"), bea));

        d.table.edit();
        d.table.field(QStringLiteral("NAME"))->setText(QStringLiteral("Dee"));
        d.table.cancel();
        QCOMPARE(d.table.field(QStringLiteral("NAME"))->asText(), QStringLiteral("Bea"));
        // The cancelled edit of Bea adds nothing to the log.
        QCOMPARE(d.updates(), 1);  // only the COUNT of Ann

        // The record after the deleted one becomes current, which here is Cy, now the last. That
        // is why a single next() is enough to reach the end.
        d.table.deleteCurrent();
        QCOMPARE(d.table.recordCount(), 2);
        QCOMPARE(d.table.field(QStringLiteral("NAME"))->asText(), QStringLiteral("Cy"));
        d.table.next();
        QVERIFY(d.table.eof());
        d.table.first();
        QCOMPARE(d.table.field(QStringLiteral("NAME"))->asText(), QStringLiteral("Ann"));
        QCOMPARE(d.db.scalar(QStringLiteral("SELECT count(*) FROM demo")).toInt(), 2);

        d.table.close();
        QCOMPARE(d.table.state(), DataSet::State::Inactive);
        QVERIFY_THROWS_EXCEPTION(DbError, d.table.edit());
    }

    void tablesWithoutKeyAreEditable()
    {
        TestDatabase db;
        // No index field is set on this table, so the post has to find its row without one. The
        // value MNX is stored as MN, cut to the width of the column.
        Table state(db.connection(), QStringLiteral("RN_STATE"));
        state.open();
        QCOMPARE(state.recordCount(), 1);
        state.edit();
        state.field(QStringLiteral("S5M_RNSTATE"))->setText(QStringLiteral("MNX"));
        state.post();
        QCOMPARE(db.scalar(QStringLiteral("SELECT S5M_RNSTATE FROM RN_STATE")).toString(), QStringLiteral("MN"));
    }

    void filterAndMasterLink()
    {
        TestDatabase db;
        const qint64 first = db.insertAssessment({{QStringLiteral("A0500A"), QStringLiteral("Ann")}, {QStringLiteral("status"), QStringLiteral("Pending")}});
        const qint64 second = db.insertAssessment({{QStringLiteral("A0500A"), QStringLiteral("Bea")}, {QStringLiteral("status"), QStringLiteral("Pending")}});

        Table filtered(db.connection(), QStringLiteral("mnloc30"));
        // The filter is set before open() and its field name, too, may differ in case from the
        // declared one.
        filtered.setFilter(QStringLiteral("formid"), second);
        filtered.open();
        QCOMPARE(filtered.recordCount(), 1);
        QCOMPARE(filtered.field(QStringLiteral("A0500A"))->asText(), QStringLiteral("Bea"));

        QueryDataSet list(db.connection(), QStringLiteral("SELECT FORMID, A0500A FROM mnloc30 WHERE status LIKE ? ORDER BY FORMID"));
        list.setParameters({QStringLiteral("%Pending%")});
        list.setTypeTables({QStringLiteral("mnloc30")});
        DataSource listSource(&list);
        Table detail(db.connection(), QStringLiteral("mnloc30"));
        // The detail shows the rows whose FORMID matches the master's current record. From here on
        // the test touches only the list, and the detail must follow its opening, its move to the
        // next record and its closing by itself.
        detail.setMasterSource(&listSource, QStringLiteral("FORMID"), QStringLiteral("FORMID"));
        detail.open();
        QVERIFY(detail.isEmpty());  // the master is closed
        list.open();
        QCOMPARE(detail.recordCount(), 1);
        QCOMPARE(detail.field(QStringLiteral("FORMID"))->asInt(), first);
        list.next();
        QCOMPARE(detail.field(QStringLiteral("FORMID"))->asInt(), second);
        list.close();
        QVERIFY(detail.isEmpty());
    }

    void queryDataSetIsTypedAndReadOnly()
    {
        TestDatabase db;
        db.insertAssessment({{QStringLiteral("A0900"), QStringLiteral("1950-07-04")}, {QStringLiteral("A1000A"), 1}, {QStringLiteral("CLNTNUMBER"), 5125551234.0}});
        // The query has no GROUP BY, so count(*) folds the table into one row, and SQLite takes
        // the other columns from the single assessment inserted above. The type table supplies the
        // declared types: without them the stored 1 could not be told from a number and shown as
        // True. The column n belongs to no table but can still be read.
        QueryDataSet query(db.connection(), QStringLiteral("SELECT A0900, A1000A, CLNTNUMBER, count(*) AS n FROM mnloc30"));
        query.setTypeTables({QStringLiteral("mnloc30")});
        query.open();
        QCOMPARE(query.field(QStringLiteral("A0900"))->asText(), QStringLiteral("07/04/1950"));
        QCOMPARE(query.field(QStringLiteral("A1000A"))->asText(), QStringLiteral("True"));
        QCOMPARE(query.field(QStringLiteral("CLNTNUMBER"))->asText(), QStringLiteral("5125551234"));
        QCOMPARE(query.field(QStringLiteral("n"))->asInt(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, query.edit());
    }

    void listAndWindowOpenTogetherDoNotLock()
    {
        TestDatabase db;
        for (int i = 0; i < 50; ++i)
            db.insertAssessment({{QStringLiteral("A0500A"), QStringLiteral("N%1").arg(i)}, {QStringLiteral("status"), QStringLiteral("Pending")}});
        Connection listConnection(db.path());
        Connection windowConnection(db.path());
        QueryDataSet list(listConnection, QStringLiteral("SELECT * FROM mnloc30 WHERE status LIKE ?"));
        list.setParameters({QStringLiteral("%Pending%")});
        list.open();
        // The list is left open, standing on a record, while the second connection writes. If it
        // still held a lock that blocks writers, the post or the DELETE below would throw.
        list.next();

        Table window(windowConnection, QStringLiteral("mnloc30"));
        window.setFilter(QStringLiteral("FORMID"), list.field(QStringLiteral("FORMID"))->asInt());
        window.open();
        window.edit();
        window.field(QStringLiteral("A0500C"))->setText(QStringLiteral("Smith"));
        window.post();
        Query::run(windowConnection, QStringLiteral("DELETE FROM mnloc30 WHERE A0500A = 'N40'"));
        list.refresh();
        // Of the 50 assessments, N0 to N49, the DELETE took N40. The list sees this only once
        // refresh() has run its query again.
        QCOMPARE(list.recordCount(), 49);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM mnloc30 WHERE A0500C = 'Smith'")).toInt(), 1);
    }

    // A post that meets a full disk says so in words, keeps what was typed in
    // the record and what was stored in the file, and succeeds once there is room.
    void fullDiskIsToldAndThePostSucceedsOnceThereIsRoom_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("a few kilobytes: part of the change fits") << qint64(6000);
    }
    void fullDiskIsToldAndThePostSucceedsOnceThereIsRoom()
    {
        QFETCH(qint64, room);
        // Made before the Demo, so it is in place when the database is opened and is still there
        // when the database closes. Space is unlimited until setRoom(), which lets the setup below
        // store its rows.
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Demo d;
        const qint64 id = d.addRow(QStringLiteral("Ann"));
        d.db.run(QStringLiteral("UPDATE demo SET NOTE = 'kept' WHERE ID = ?"), {id});
        d.table.open();
        QVERIFY(d.table.locate(QStringLiteral("ID"), id));
        d.table.edit();
        const QString typed(20000, QLatin1Char('n'));  // several pages: more than the room
        d.table.field(QStringLiteral("NOTE"))->setText(typed);

        disk.setRoom(room);
        try {
            d.table.post();
            // Reached only if the post succeeded, which would mean that the limit had no effect
            // and the checks in the handler were skipped.
            QFAIL("the post met no full disk");
        } catch (const DbError& e) {
            QVERIFY(e.isDiskFull());
            const QString told = QString::fromUtf8(e.what());
            QVERIFY2(told.startsWith(DbError::diskFullMessage() + QStringLiteral("\n\nDetails: ")), qPrintable(told));
            QVERIFY2(e.details().contains(QLatin1String("database or disk is full")), qPrintable(e.details()));
        }
        QCOMPARE(d.table.state(), DataSet::State::Edit);
        QCOMPARE(d.table.field(QStringLiteral("NOTE"))->asText(), typed);
        QCOMPARE(d.stored(QStringLiteral("NOTE"), id), QStringLiteral("'kept'"));
        // With some room, pages of the change may reach the disk before the space runs out. The
        // old value and a sound file together show that such a half-done write was undone.
        QCOMPARE(d.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        disk.unlimited();
        // The same post is repeated without setting the field again, so it stores the text kept
        // from the failed try.
        d.table.post();
        QCOMPARE(d.db.scalar(QStringLiteral("SELECT NOTE FROM demo WHERE ID = ?"), {id}).toString(), typed);
        QCOMPARE(d.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // However SQLite reports a full disk, it is recognised: its own result
    // code, a failed commit (whose code the driver drops), and an I/O error
    // whose cause the system gave as no space. Other failures are not.
    void fullDiskIsRecognisedHoweverSqliteReportsIt()
    {
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Demo d;
        const QString big(20000, QLatin1Char('b'));

        disk.setRoom(0);
        // Outside a transaction the INSERT commits by itself, so the failure comes out of this one
        // call. The helper gives an empty string when the action failed with a full disk, as
        // wanted here.
        QCOMPARE(notAFullDiskFailure([&] { Query::run(d.db.connection(), QStringLiteral("INSERT INTO demo (NOTE) VALUES (?)"), {big}); }),
                 QString());

        // The rows wait in memory until the commit writes them.
        disk.unlimited();
        {
            Transaction transaction(d.db.connection());
            Query::run(d.db.connection(), QStringLiteral("INSERT INTO demo (NOTE) VALUES (?)"), {big});
            disk.setRoom(0);
            QCOMPARE(notAFullDiskFailure([&] { transaction.commit(); }), QString());
        }
        disk.unlimited();
        // Neither the refused INSERT nor the one whose commit failed may leave a row behind. The
        // limit is lifted first so that it cannot disturb the count.
        QCOMPARE(d.db.scalar(QStringLiteral("SELECT count(*) FROM demo")).toInt(), 0);

        // A file of its own, closed: the next opening must make its -shm.
        const QString alone = QDir(d.db.dir()).filePath(QStringLiteral("alone.sqlite"));
        {
            // The inner block closes the connection. SQLite removes the -shm file when the last
            // connection to a database in WAL mode closes, and the check below makes sure of it,
            // as a file left over would need no new space.
            Connection made(alone);
            Query::run(made, QStringLiteral("CREATE TABLE t (x)"));
        }
        QVERIFY(!QFile::exists(alone + QStringLiteral("-shm")));
        disk.setRoom(0);
        {
            // The connection is made outside the checked action, so the failure is expected from
            // the first statement, when SQLite has to work with the file.
            Connection opened(alone);
            QCOMPARE(notAFullDiskFailure([&] { Query::scalar(opened, QStringLiteral("SELECT count(*) FROM t")); }), QString());
        }

        disk.unlimited();
        d.addRow(QStringLiteral("Ann"));
        try {
            // The counterexample: 100 is the lowest value that SCORE < 100 refuses. A row has to
            // exist first, since an UPDATE that touches no rows breaks no CHECK.
            Query::run(d.db.connection(), QStringLiteral("UPDATE demo SET SCORE = 100"));
            QFAIL("the CHECK did not refuse the value");
        } catch (const DbError& e) {
            QVERIFY(!e.isDiskFull());
            QVERIFY(e.details().isEmpty());
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("The database statement failed.\nCHECK constraint failed")),
                     e.what());
        }
    }

    // An error quoting a stored value keeps its text whole: a NUL is named, its lines stay lines.
    void errorTextIsKeptWhole()
    {
        // what() returns a C string, which ends at the first NUL. Left as it is, the value would
        // cut the message off after 51; written as <U+0000>, it lets the rest of the text and the
        // driver's line through.
        const QString value = QStringLiteral("51") + QChar(0) + QStringLiteral("23");
        const DbError error(QStringLiteral("The value \"%1\" does not fit the column MEDICAID.").arg(value), QSqlError(QStringLiteral("driver says")));
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("The value \"51<U+0000>23\" does not fit the column MEDICAID.\ndriver says"));
    }
};

// The .moc file included after this holds the meta-object code that Q_OBJECT needs. As the class
// is defined in a .cpp file, leaving the include out would break the link.
TENDREL_TEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
