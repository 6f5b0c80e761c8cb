#include "TestMain.h"

#include "TestDatabase.h"
#include "platform/data/DbError.h"
#include "platform/data/RowStream.h"

namespace {

using Engine = RowStream::Engine;

struct Row {
    qint64 id = 0;
    QString text;
    bool operator==(const Row&) const = default;
};

QList<Row> readAll(RowStream& stream)
{
    QList<Row> rows;
    while (stream.next())
        rows.append({stream.integer(0), QString::fromUtf8(stream.bytes(1))});
    return rows;
}

}  // namespace

class TestRowStream : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both ways of reading give the same rows: texts as stored, NULL empty, numbers as text, values bound.
    void bothEnginesReadTheSameRows()
    {
        TestDatabase db;
        db.run(QStringLiteral("CREATE TABLE t (id INTEGER, v TEXT)"));
        db.run(QStringLiteral("INSERT INTO t VALUES (1, 'Adams'), (2, 'Müller-Łukasz'), (3, NULL), (4, ''), (5, 123456789), (6, 'O''Neil'), (7, 'skip')"));
        const QList<Row> expected {{1, QStringLiteral("Adams")}, {2, QStringLiteral("Müller-Łukasz")}, {3, QString()}, {4, QString()},
                                   {5, QStringLiteral("123456789")}, {6, QStringLiteral("O'Neil")}};
        for (const Engine engine : {Engine::Fastest, Engine::QtSql}) {
            RowStream stream(db.connection(), QStringLiteral("SELECT id, v FROM t WHERE v IS NULL OR v NOT IN (?, ?) ORDER BY id"),
                             {QStringLiteral("skip"), QStringLiteral("x' OR 1=1 --")}, engine);
            QCOMPARE(readAll(stream), expected);
            QVERIFY(!stream.next());
        }
    }

    // The local database is read straight through SQLite, not the slow way round.
    void theLocalDatabaseIsReadDirectly()
    {
        TestDatabase db;
        QVERIFY2(RowStream::isDirect(db.connection()), "the Qt SQLite driver does not use the SQLite library the program is linked to");
    }

    // A statement that cannot be prepared, and one that fails on its first or a later row, throw:
    // a failed read never looks like the end of the rows.
    void failuresThrow()
    {
        TestDatabase db;
        for (const Engine engine : {Engine::Fastest, Engine::QtSql}) {
            QVERIFY_THROWS_EXCEPTION(DbError, RowStream(db.connection(), QStringLiteral("SELECT nosuch FROM nowhere"), {}, engine));
            for (const QString& failing : {QStringLiteral("SELECT 1, abs(-9223372036854775807 - 1)"),
                                           QStringLiteral("SELECT x, abs(x) FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT -9223372036854775807 - 1)")}) {
                int rows = 0;
                QVERIFY_THROWS_EXCEPTION(DbError, [&] {
                    RowStream stream(db.connection(), failing, {}, engine);
                    while (stream.next())
                        ++rows;
                }());
                QCOMPARE(rows, failing.contains(QLatin1String("UNION")) ? 2 : 0);
            }
        }
    }
};

TENDREL_TEST_MAIN(TestRowStream)
#include "tst_rowstream.moc"
