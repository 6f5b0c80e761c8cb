/*
 * Puts local SQLite databases into broken, locked, foreign or read-only states and checks what
 * opening, upgrading, cleaning up and setting aside do with them. makeFile() writes a state to
 * disk, and PeerProgram holds a file open from a second process, which can be killed to play a
 * crash. Connections made from a bare path prepare files and read results, while those made from
 * Settings and an alias are the openings under test. Preparing connections are closed before the
 * step under test unless they are meant to hold the file. Results are judged by the error text and
 * by what is left in the folder.
 */
#include "TestMain.h"

#include "BuildPaths.h"
#include "FileModes.h"
#include "PlainUser.h"
#include "TestDatabase.h"
#include "app/ColumnUpgrade.h"
#include "isp/ServicePlanRecord.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LocalDatabase.h"
#include "platform/data/LocalSchema.h"
#include "platform/data/NewDatabaseFile.h"
#include "platform/data/NewJournalFiles.h"
#include "platform/data/Query.h"
#include "platform/settings/Settings.h"
#include "platform/system/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Writes a local database as a step of a broken history would have left it.
void makeFile(const QString& path, const QString& kind)
{
    // The connection lives for one call, so it is closed, and its writes are in the file, before
    // the caller goes on to change the file's bytes or permissions.
    const auto sql = [&](const QStringList& statements) {
        Connection c(path);
        for (const QString& s : statements)
            Query::run(c, s);
    };
    // Makes a complete database, then runs the extra statements over a new connection. The 200
    // names of 40 characters add 8000 characters, so the file has content well past its first page
    // to damage or cut off, and a test can count the rows to see that they survived.
    const auto delivered = [&](const QStringList& more) {
        {
            Connection c(path);
            LocalSchema::create(c);
            Query::run(c, QStringLiteral("PRAGMA journal_mode=DELETE"));
            for (int i = 0; i < 200; ++i)
                Query::run(c, QStringLiteral("INSERT INTO transaction_log (Username, Name) VALUES (?, ?)"), {QStringLiteral("nurse"), QString(40, u'n')});
        }
        sql(more);
    };
    // Constructing the QFile creates nothing, so the kinds that put a link or a folder at this
    // path still find the name free.
    QFile file(path);
    if (kind == QLatin1String("killed creation")) {
        // Opening for writing and closing again leaves a file of zero bytes, which SQLite takes
        // for an empty database.
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("only foreign tables")) {
        sql({QStringLiteral("CREATE TABLE notes (x TEXT)"), QStringLiteral("INSERT INTO notes VALUES ('kept')")});
    } else if (kind == QLatin1String("one table missing")) {
        delivered({QStringLiteral("DROP TABLE RN_STATE")});
    } else if (kind == QLatin1String("not a database")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Twelve bytes repeated 400 times make 4800 bytes of text, long enough for a database
        // header but without SQLite's signature at the start.
        file.write(QByteArray("Dear nurse,\n").repeated(400));
    } else if (kind == QLatin1String("damaged")) {
        delivered({});
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Overwrites a quarter of the file from its middle on: of 40000 bytes, those from 20000 to
        // 29999. The header and the length stay right, so the damage shows only when the pages
        // themselves are checked.
        const qint64 size = file.size();
        file.seek(size / 2);
        file.write(QByteArray(int(size / 4), '\xA5'));
    } else if (kind == QLatin1String("truncated")) {
        delivered({});
        // The header survives in the first half, but the pages it counts on in the second half are
        // gone.
        QVERIFY(file.resize(file.size() / 2));
    } else if (kind == QLatin1String("a link to no file")) {
        // The name is taken by the link although QFileInfo::exists() says no, since that follows
        // the link to its missing target.
        QVERIFY(QFile::link(QFileInfo(path).absoluteDir().filePath(QStringLiteral("nowhere.sqlite")), path));
    } else if (kind == QLatin1String("a folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("foreign mnloc30")) {
        sql({QStringLiteral("CREATE TABLE mnloc30 (id INTEGER, note TEXT)")});
    } else if (kind == QLatin1String("mnloc30 a view")) {
        // Tables and views share one set of names in SQLite, so the table has to go first. The
        // view offers a FORMID column, so finding that column does not prove that mnloc30 is a
        // table.
        delivered({QStringLiteral("DROP TABLE mnloc30"), QStringLiteral("CREATE VIEW mnloc30 AS SELECT 1 AS FORMID")});
    } else if (kind == QLatin1String("held by another process")) {
        // Only a healthy file is made here; the lock is taken later by the test's PeerProgram.
        // writeInPlace() uses this kind too, simply as a healthy database.
        delivered({});
    } else if (kind == QLatin1String("read-only file")) {
        delivered({});
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner));
    } else if (kind == QLatin1String("read-only folder")) {
        delivered({});
        // The file itself stays writable, but SQLite can create no journal beside it. The caller
        // has to give the folder its write permission back.
        QVERIFY(QFile::setPermissions(QFileInfo(path).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
}

// Another program with the database open (tests/support/SqlitePeer.cpp),
// given one statement at a time.
class PeerProgram {
public:
    // Standard output carries the answers, so the peer's error output is passed through to the
    // test's own instead of being mixed in.
    explicit PeerProgram(const QString& path)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(buildPath("TENDREL_SQLITE_PEER"), {path});
    }
    // A failing check leaves the test early; without this the process would outlive it and keep
    // its locks on the file.
    ~PeerProgram() { kill(); }
    PeerProgram(const PeerProgram&) = delete;
    PeerProgram& operator=(const PeerProgram&) = delete;

    // "ok", or "error" and what SQLite said.
    QString run(const QString& sql)
    {
        send(sql);
        return answer();
    }
    // Returns without waiting, and the line goes out once events are processed, as nextLine()
    // does. The line break ends the request, so statements that belong together, such as "BEGIN;
    // SELECT ...", are joined by semicolons and get one answer.
    void send(const QString& sql) { m_process.write(sql.toUtf8() + '\n'); }
    // What it says next: "waiting" as it meets a lock, or its answer.
    QString nextLine()
    {
        // Waits up to 60 seconds for a whole line or the end of the process. The second
        // canReadLine() tells the two apart: a last line is still read after the process ended,
        // and an end without one gives "no answer".
        const bool said = QTest::qWaitFor([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, 60000);
        return said && m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).trimmed() : QStringLiteral("no answer");
    }
    // Passes over each "waiting" until the result comes. "no answer" ends the loop as well, so a
    // dead peer cannot keep it going.
    QString answer()
    {
        QString line;
        do
            line = nextLine();
        while (line == QLatin1String("waiting"));
        return line;
    }
    // Ends it as a crash does: nothing is checkpointed.
    void kill()
    {
        // Lets a test end the peer itself and the destructor call this again.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Waiting for the end matters: until the process is gone its locks still hold, and a
        // reader opened next would meet them.
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

}  // namespace

// A slot ending in _data fills a table for the slot of the same name, which then runs once for
// each row.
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
        // The columns are named here as P0200F, N0410H but expected as N0410H, P0200F: the order
        // of the statements comes from the upgrade's own list, not from what is missing.
        QTest::newRow("in list order") << QStringList {"P0200F", "N0410H"}
                                       << QStringList {"ALTER TABLE mnloc30 ADD COLUMN N0410H Integer",
                                                       "ALTER TABLE mnloc30 ADD COLUMN P0200F Integer"};
    }
    void upgradeAddsOnlyWhatIsMissing()
    {
        QFETCH(QStringList, missing);
        QFETCH(QStringList, statements);
        TestDatabase db(QSet<QString>(missing.cbegin(), missing.cend()));
        // A row put in before the upgrade shows afterwards that columns were added to the table in
        // place and its data kept.
        const qint64 id = db.insertAssessment({{QStringLiteral("A0500C"), QStringLiteral("Doe")}});
        QCOMPARE(ColumnUpgrade::run(db.connection()), statements);
        // The total is the same for each row of the test, whether none, one or two columns had to
        // be added.
        QCOMPARE(db.connection().columnNames(QStringLiteral("mnloc30")).size(), 652);
        QCOMPARE(db.scalar(QStringLiteral("SELECT A0500C FROM mnloc30 WHERE FORMID = ?"), {id}).toString(), QStringLiteral("Doe"));
        // A second run finds nothing missing and must return no statements, so the upgrade can be
        // run again on an upgraded file.
        QVERIFY(ColumnUpgrade::run(db.connection()).isEmpty());
    }

    void upgradeIgnoresTheCaseOfExistingNames()
    {
        // SQLite compares column names without regard to case. If the upgrade took p0200a for a
        // different name than P0200A, its ALTER TABLE would fail on a duplicate column.
        TestDatabase db({QStringLiteral("P0200A")});
        db.run(QStringLiteral("ALTER TABLE mnloc30 ADD COLUMN p0200a Integer"));
        QVERIFY(ColumnUpgrade::run(db.connection()).isEmpty());
    }

    void upgradeFailureIsReported()
    {
        TestDatabase db;
        db.run(QStringLiteral("DROP TABLE mnloc30"));
        // A view can stand under the table's name, but SQLite adds no columns to a view, so the
        // upgrade has to end in a DbError and not in an empty list of statements.
        db.run(QStringLiteral("CREATE VIEW mnloc30 AS SELECT 'Pending' AS status"));
        QVERIFY_THROWS_EXCEPTION(DbError, ColumnUpgrade::run(db.connection()));
    }

    void localDatabaseIsCheckedAtOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");  // a fragment; empty when it opens
        QTest::newRow("killed creation") << "killed creation" << "";
        QTest::newRow("only foreign tables") << "only foreign tables" << "";
        QTest::newRow("one table missing") << "one table missing" << "";
        QTest::newRow("not a database") << "not a database" << "is not a database.";
        QTest::newRow("damaged") << "damaged" << "is damaged";
        QTest::newRow("truncated") << "truncated" << "is damaged";
        // The holder of this row is a second connection inside the test's own process, while the
        // next row uses a real second process. Both must lead to the same message.
        QTest::newRow("held by another program") << "held by another program" << "is in use: another program holds it locked.\n\nClose the other program";
        QTest::newRow("held by another process, its rows not checkpointed")
            << "held by another process" << "is in use: another program holds it locked.\n\nClose the other program";
        QTest::newRow("a folder") << "a folder" << "is a folder, not a database file.";
        QTest::newRow("a link to no file") << "a link to no file" << "could not be created.";
        QTest::newRow("foreign mnloc30") << "foreign mnloc30" << "has a table named mnloc30 that is not Tendrel's (it lacks FORMID, A0310A";
        QTest::newRow("mnloc30 a view") << "mnloc30 a view" << "has a view named mnloc30 that is not Tendrel's";
        QTest::newRow("read-only file") << "read-only file" << "cannot be written: the file is read-only for your user.";
        QTest::newRow("read-only folder") << "read-only folder" << "is in a folder that cannot be written: ";
    }
    void localDatabaseIsCheckedAtOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // Permission bits do not stop a superuser, who would open both read-only kinds. For that
        // user the row is left to PlainUser, and the rest of the test is not run.
        if (kind.startsWith(QLatin1String("read-only")) && PlainUser::isSuperuser()) {
            PlainUser::runAsPlainUser();
            return;
        }
        QTemporaryDir dir;
        // The database gets a folder of its own, apart from the settings, so that the folder
        // listings show only the database's files and the folder can be made read-only without
        // touching the settings.
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("mloc.sqlite"));
        makeFile(path, kind);
        std::unique_ptr<Connection> holder;
        if (kind == QLatin1String("held by another program")) {
            // makeFile() has no branch for this kind and leaves nothing at the path; this
            // connection creates the file itself and then keeps it locked until the test ends.
            holder = std::make_unique<Connection>(path);
            Query::run(*holder, QStringLiteral("BEGIN EXCLUSIVE"));
        }
        std::unique_ptr<PeerProgram> peer;
        if (kind == QLatin1String("held by another process")) {
            peer = std::make_unique<PeerProgram>(path);
            // With automatic checkpoints off, the committed row stays in the -wal. BEGIN IMMEDIATE
            // then takes the write lock and keeps it while the opening below is tried.
            for (const QString& sql : {QStringLiteral("PRAGMA wal_autocheckpoint = 0"),
                                       QStringLiteral("INSERT INTO transaction_log (Username, Name) VALUES ('peer', 'kept')"),
                                       QStringLiteral("BEGIN IMMEDIATE")})
                QCOMPARE(peer->run(sql), QStringLiteral("ok"));
        }
        Settings settings(dir.filePath(QStringLiteral("config")));
        settings.setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), path);
        // Taken after the holder or peer has opened the file, so that their -wal and -shm count as
        // files that were there before.
        const QStringList filesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        try {
            Connection local(settings, QString::fromLatin1(Settings::kLocalAlias));
            QVERIFY2(message.isEmpty(), "the file was opened");
            // Usable: the delivered tables are there, with what the file held.
            for (const QString& table : LocalSchema::tableNames())
                QVERIFY2(!local.columnNames(table).isEmpty(), qPrintable(table));
            // This row comes with the delivered tables. It must be there exactly once, both where
            // the tables had to be created and where the file already had them.
            QCOMPARE(Query::scalar(local, QStringLiteral("SELECT COUNT(*) FROM RN_NAME WHERE AUTO_ID = 1")).toInt(), 1);
            if (kind == QLatin1String("only foreign tables"))
                QCOMPARE(Query::scalar(local, QStringLiteral("SELECT x FROM notes")).toString(), QStringLiteral("kept"));
            // The 200 rows from makeFile() show that the missing table was added to the file and
            // that the file was not made anew.
            if (kind == QLatin1String("one table missing"))
                QCOMPARE(Query::scalar(local, QStringLiteral("SELECT COUNT(*) FROM transaction_log")).toInt(), 200);
        } catch (const DbError& e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(!message.isEmpty() && text.contains(message), e.what());
            QVERIFY2(text.contains(QDir::toNativeSeparators(path)), "the message names the file");
            // Only a damaged file may be set aside; a healthy one is never advised away.
            const bool damaged = dynamic_cast<const LocalDatabase::DamagedDatabase*>(&e) != nullptr;
            // DamagedDatabase is the type that setAside() takes. "is not a database." and "is
            // damaged" must come as that type; "is a folder, not a database file." begins
            // differently and must come as another DbError, as must the messages about locks and
            // permissions.
            QCOMPARE(damaged, message.startsWith(QLatin1String("is not a database")) || message.startsWith(QLatin1String("is damaged")));
            // Nothing of the failed opening is left beside the file.
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), filesBefore);
        }
        if (peer) {
            // Ended without a checkpoint, its committed row is in its -wal alone.
            peer->kill();
            const Connection reader(path);
            // A count of 0 would mean that the refused opening had taken the peer's -wal away, and
            // the committed row with it.
            QCOMPARE(Query::scalar(reader, QStringLiteral("SELECT COUNT(*) FROM transaction_log WHERE Username = 'peer'")).toInt(), 1);
        }
        // Without write permission on the folder, QTemporaryDir could not delete the files in it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A failed start takes away the -wal and -shm it made under SQLite's own
    // exclusive lock, or not at all: a connection that opened the file after
    // the start looked, in another program or in this one, keeps them, and
    // what it commits there stays, also when it ends without a checkpoint.
    void aFailedStartLeavesTheJournalOfAConnectionThatOpenedTheFile_data()
    {
        QTest::addColumn<QString>("holder");  // "", "another program" or "this program"
        QTest::addColumn<bool>("committedBefore");  // the holder's first row is in before the removal
        QTest::newRow("nobody") << "" << false;
        // This peer has only read when the removal comes, so the -wal holds none of its rows; in
        // the next row it already holds one.
        QTest::newRow("another program, just opened") << "another program" << false;
        QTest::newRow("another program, rows committed") << "another program" << true;
        QTest::newRow("a connection of this program") << "this program" << false;
    }
    void aFailedStartLeavesTheJournalOfAConnectionThatOpenedTheFile()
    {
        QFETCH(QString, holder);
        QFETCH(bool, committedBefore);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        const QString wal = path + QStringLiteral("-wal");
        const QString shm = path + QStringLiteral("-shm");
        {
            const Connection db(path);
            LocalSchema::create(db);
        }
        // SQLite removes both files when the last connection closes. Starting without them makes
        // sure that the ones seen later come from the reading below.
        QVERIFY(!QFileInfo::exists(wal) && !QFileInfo::exists(shm));
        // Constructed while neither file exists and before the reading makes them; the order
        // matters, because remove() is meant for files made since then.
        const NewJournalFiles made(path);
        {
            // The start's own reading, closed as a failed start closes it.
            const Connection reading(path);
            // Without this the closing connection, being the last one, would remove both files
            // itself and leave remove() nothing to do.
            QVERIFY(reading.keepFilesOnClose(true));
            // Opening alone need not create the two files; SQLite makes them when the database is
            // first read.
            Query::scalar(reading, QStringLiteral("SELECT COUNT(*) FROM transaction_log"));
        }
        QVERIFY(QFileInfo::exists(wal) && QFileInfo::exists(shm));

        std::unique_ptr<PeerProgram> peer;
        std::unique_ptr<Connection> own;
        // Commits one row through whichever holder there is and answers "ok" in both cases. It
        // needs a peer or an own connection: the "nobody" row has neither, and it returns before
        // the one insert that does not depend on committedBefore.
        const auto insert = [&](const QString& name) {
            const QString sql = QStringLiteral("INSERT INTO transaction_log (Username, Name) VALUES ('holder', '%1')").arg(name);
            if (peer)
                return peer->run(sql);
            Query::run(*own, sql);
            return QStringLiteral("ok");
        };
        if (holder == QLatin1String("another program")) {
            peer = std::make_unique<PeerProgram>(path);
            // The SELECT makes the peer really open the -wal and -shm. With automatic checkpoints
            // off, what it commits later stays in the -wal.
            for (const QString& sql : {QStringLiteral("PRAGMA wal_autocheckpoint = 0"), QStringLiteral("SELECT COUNT(*) FROM transaction_log")})
                QCOMPARE(peer->run(sql), QStringLiteral("ok"));
        } else if (holder == QLatin1String("this program")) {
            own = std::make_unique<Connection>(path);
            Query::run(*own, QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
            Query::scalar(*own, QStringLiteral("SELECT COUNT(*) FROM transaction_log"));
        }
        if (committedBefore)
            QCOMPARE(insert(QStringLiteral("before")), QStringLiteral("ok"));

        made.remove();
        if (holder.isEmpty()) {
            QVERIFY2(!QFileInfo::exists(wal) && !QFileInfo::exists(shm), "what the start made was left");
            return;
        }
        QVERIFY2(QFileInfo::exists(wal), "the holder's -wal was taken");
        QVERIFY2(QFileInfo::exists(shm), "the holder's -shm was taken");
        // Had the -wal lost its name, the holder would go on writing to the nameless file without
        // an error, and this row would be gone once the holder ended. Hence the insert after the
        // removal and the count by a new reader.
        QCOMPARE(insert(QStringLiteral("after")), QStringLiteral("ok"));
        if (peer)
            peer->kill();
        // The connection in this process cannot be killed like the peer, so it is closed the
        // normal way.
        own.reset();

        const Connection reader(path);
        // Both names are compared at once: "before,after" where the holder had committed ahead of
        // the removal, "after" where it had not. A lost row shows as a shorter text.
        QCOMPARE(Query::scalar(reader, QStringLiteral("SELECT group_concat(Name) FROM transaction_log WHERE Username = 'holder'")).toString(),
                 committedBefore ? QStringLiteral("before,after") : QStringLiteral("after"));
    }

    // Another program that opens the file while a failed start removes the
    // -wal and -shm it made waits until they are gone, then makes its own:
    // what it commits is read by the next reader and stays, also when it ends
    // without a checkpoint.
    void aProgramThatOpensTheFileWhileAFailedStartRemovesItsJournalsWaits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        {
            const Connection db(path);
            LocalSchema::create(db);
        }
        const NewJournalFiles made(path);
        {
            const Connection reading(path);
            QVERIFY(reading.keepFilesOnClose(true));
            Query::scalar(reading, QStringLiteral("SELECT COUNT(*) FROM transaction_log"));
        }
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")) && QFileInfo::exists(path + QStringLiteral("-shm")));

        PeerProgram peer(path);
        // Set ahead of time and without reading a table, so that the first read asked of the peer
        // falls inside remove().
        QCOMPARE(peer.run(QStringLiteral("PRAGMA wal_autocheckpoint = 0")), QStringLiteral("ok"));
        QString during;
        // The callback runs in the middle of the removal. It uses send() and nextLine() because
        // run() would pass over "waiting" and wait for a result that cannot come before the
        // callback returns and the removal ends.
        made.remove([&] {
            peer.send(QStringLiteral("BEGIN; SELECT COUNT(*) FROM transaction_log"));
            during = peer.nextLine();
        });
        // After "waiting" the result is still to come and has to be fetched. Any other line was
        // already the result, and asking again would wait for a line that is never sent.
        QCOMPARE(during == QLatin1String("waiting") ? peer.answer() : during, QStringLiteral("ok"));
        // The BEGIN sent during the removal is still open, so this insert belongs to that
        // transaction and counts only after the COMMIT.
        QCOMPARE(peer.run(QStringLiteral("INSERT INTO transaction_log (Username, Name) VALUES ('peer', 'kept')")), QStringLiteral("ok"));
        QCOMPARE(peer.run(QStringLiteral("COMMIT")), QStringLiteral("ok"));
        // Opens a new connection for each count, so it finds the -wal by its name as any later
        // reader would, and does not rely on files that the peer holds open.
        const auto peersRows = [&path] {
            const Connection reader(path);
            return Query::scalar(reader, QStringLiteral("SELECT COUNT(*) FROM transaction_log WHERE Username = 'peer'")).toInt();
        };
        QCOMPARE(peersRows(), 1);
        peer.kill();
        QCOMPARE(peersRows(), 1);
        // Checked last, so that the peer's rows are examined even when it did not have to wait.
        QVERIFY2(during == QLatin1String("waiting"), "the other program went in while the journal files were being removed");
    }

    void aFileOpenedReadOnlyIsToldApartFromADamagedOne()
    {
        // What a read-only file or disk gives a user who may not write it:
        // SQLite opens it read-only and still takes the write lock.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        // With RN_STATE missing, prepare() has something to write, on a file whose content is
        // otherwise healthy.
        makeFile(path, QStringLiteral("one table missing"));
        Connection readOnly(path, Connection::Mode::ReadOnly);
        // DamagedDatabase is a DbError, so its handler has to come first; otherwise a wrong
        // verdict of damage would land in the general handler and show only as a different text.
        try {
            LocalDatabase::prepare(readOnly);
            QFAIL("a read-only file was taken");
        } catch (const LocalDatabase::DamagedDatabase& e) {
            QFAIL(e.what());
        } catch (const DbError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The local database %1 cannot be written (it was opened read-only: the disk or share that holds it "
                                    "may be read-only).\n\nMake the file writable for your user, then start Tendrel again. Nothing "
                                    "in the file was changed.")
                         .arg(QDir::toNativeSeparators(path)));
        }
    }

    // The database holds clients' identities: it and its journal files are
    // its owner's alone, and so is every folder made for it; a folder that
    // was there keeps its mode.
    void theDatabaseAndItsFoldersAreOwnerOnly()
    {
        // A fixed umask makes the modes predictable: a folder gets 0777 less 022, which is 0755,
        // and a file would get 0644. A 0600 or 0700 below therefore cannot come from the umask.
        const UmaskScope usual(022);
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(modeOf(shared), QStringLiteral("0755"));
        // Only "shared" exists by now; "data" and "data/nurse" have to be made by the opening.
        const QString path = QDir(shared).filePath(QStringLiteral("data/nurse/mloc.sqlite"));
        Settings settings(dir.filePath(QStringLiteral("config")));
        settings.setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), path);
        Connection local(settings, QString::fromLatin1(Settings::kLocalAlias));
        Query::run(local, QStringLiteral("INSERT INTO transaction_log (Username, Name) VALUES ('nurse', 'Doe, Jane')"));
        // Looked at while the connection is open, since the last close would remove both files.
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")) && QFileInfo::exists(path + QStringLiteral("-shm")));
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QCOMPARE(modeOf(path + suffix), QStringLiteral("0600"));
        QCOMPARE(modeOf(QDir(shared).filePath(QStringLiteral("data"))), QStringLiteral("0700"));
        QCOMPARE(modeOf(QDir(shared).filePath(QStringLiteral("data/nurse"))), QStringLiteral("0700"));
        QCOMPARE(modeOf(shared), QStringLiteral("0755"));
    }

    // A new database takes away the temporary files of makings that ended
    // unfinished (killed), with their journals; never one whose making goes
    // on (its maker holds its lock), nor anything else beside the database.
    void aNewDatabaseTakesAwayOnlyWhatEndedMakingsLeft()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        const QString temporary = dir.filePath(NewDatabaseFile::temporaryPrefix(path));
        // The names share one prefix, so the prefix alone does not decide: "killed" and its
        // "-journal" have to go, while "killed.copy" has to stay, and so does "making" because of
        // its lock.
        const QStringList left {temporary + QStringLiteral("killed"), temporary + QStringLiteral("killed-journal")};
        const QStringList kept {temporary + QStringLiteral("making"), temporary + QStringLiteral("killed.copy"),
                                dir.filePath(QStringLiteral("notes.txt"))};
        for (const QString& name : left + kept) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("made");
        }
        const int making = ::open(QFile::encodeName(kept.first()).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(making >= 0);
        // An flock() belongs to the opened file, not to the process, so it also stands against
        // another open() of the same file within this test. LOCK_NB makes the call fail at once
        // instead of waiting.
        QCOMPARE(::flock(making, LOCK_EX | LOCK_NB), 0);
        Settings settings(dir.filePath(QStringLiteral("config")));
        settings.setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), path);
        {
            const Connection local(settings, QString::fromLatin1(Settings::kLocalAlias));
            // The new database must also be complete, with its one delivered RN_NAME row, and not
            // just an empty file at the right name.
            QCOMPARE(Query::scalar(local, QStringLiteral("SELECT COUNT(*) FROM RN_NAME")).toInt(), 1);
        }
        ::close(making);
        for (const QString& name : left)
            QVERIFY2(!QFileInfo::exists(name), qPrintable(name));
        for (const QString& name : kept)
            QVERIFY2(QFileInfo::exists(name), qPrintable(name));
        QCOMPARE(modeOf(path), QStringLiteral("0600"));
    }

    void aDamagedFileIsSetAsideWithItsJournalsAndNeverOverwritten()
    {
        // Files made as a user's umask makes them, open to all for reading.
        const UmaskScope usual(022);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        const QDate day(2026, 3, 14);
        const QByteArray damaged("damaged bytes\n");
        const auto write = [](const QString& name, const QByteArray& bytes) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // A missing file reads as "<missing>", so it cannot be mistaken for an empty one.
        const auto read = [](const QString& name) {
            QFile f(name);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        write(path, damaged);
        write(path + QStringLiteral("-wal"), "its journal");
        // A name of the day that is taken already, by a file or by a journal alone.
        write(dir.filePath(QStringLiteral("mloc-damaged-2026-03-14.sqlite")), "set aside before");
        write(dir.filePath(QStringLiteral("mloc-damaged-2026-03-14-2.sqlite-wal")), "a journal left behind");

        const QString aside =
            LocalDatabase::setAside(LocalDatabase::DamagedDatabase(path, QStringLiteral("is damaged"), FileIdentity::of(path)), day).path;
        // The plain name is taken by a file and "-2" by a lone -wal, so "-3" is the first that is
        // free. SQLite finds a -wal by the database's name, so a file renamed to "-2" would be
        // paired with a journal that is not its own.
        QCOMPARE(aside, dir.filePath(QStringLiteral("mloc-damaged-2026-03-14-3.sqlite")));
        QCOMPARE(read(aside), damaged);
        QCOMPARE(read(aside + QStringLiteral("-wal")), QByteArray("its journal"));
        // The files were made with mode 0644 under this umask; setting them aside also narrows
        // them to their owner.
        QCOMPARE(modeOf(aside), QStringLiteral("0600"));
        QCOMPARE(modeOf(aside + QStringLiteral("-wal")), QStringLiteral("0600"));
        QVERIFY(!QFileInfo::exists(path) && !QFileInfo::exists(path + QStringLiteral("-wal")));
        QCOMPARE(read(dir.filePath(QStringLiteral("mloc-damaged-2026-03-14.sqlite"))), QByteArray("set aside before"));
    }

    // Only the very file found damaged is set aside, only while it is still
    // damaged, and only while no other program has it open: where another
    // file, or none, is at its name by now, or a healthy copy was written over
    // it in place, nothing is renamed; where the file cannot be set aside, it
    // keeps its name and the message says why.
    void onlyTheFileFoundDamagedIsSetAside_data()
    {
        // What happens to the file between the finding of the damage and the call that sets it
        // aside.
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("outcome");  // "set aside", "gone", "readable", or "refused"
        QTest::addColumn<QString>("refusal");  // a fragment of the refusal
        QTest::newRow("still there") << "" << "set aside" << "";
        QTest::newRow("replaced by another damaged file") << "replaced" << "gone" << "";
        QTest::newRow("removed") << "removed" << "gone" << "";
        QTest::newRow("a healthy copy written over it in place") << "restored in place" << "readable" << "";
        // The bytes differ from those found damaged, but it is still the same file and still
        // damaged, so it is set aside.
        QTest::newRow("another damaged file written over it in place") << "damaged in place" << "set aside" << "";
        QTest::newRow("read by another program")
            << "read by another program" << "refused"
            << "Another program has the file open (another Tendrel, perhaps), so it cannot be set aside now.";
        QTest::newRow("in a folder that cannot be written") << "read-only folder" << "refused" << "could not be renamed to";
    }
    void onlyTheFileFoundDamagedIsSetAside()
    {
        QFETCH(QString, since);
        QFETCH(QString, outcome);
        QFETCH(QString, refusal);
        if (since == QLatin1String("read-only folder") && PlainUser::isSuperuser()) {
            PlainUser::runAsPlainUser();
            return;
        }
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("mloc.sqlite"));
        makeFile(path, QStringLiteral("damaged"));
        // The identity is taken now, before the row's change is made, as it would be when the
        // damage is found.
        const LocalDatabase::DamagedDatabase damaged(path, QStringLiteral("is damaged"), FileIdentity::of(path));
        std::unique_ptr<PeerProgram> peer;
        // Truncating and refilling the existing file keeps its identity and changes only its
        // content, unlike a rename over it. The source file lies outside the database's folder and
        // so stays out of the listings.
        const auto writeInPlace = [&](const QString& kind) {
            const QString other = dir.filePath(QStringLiteral("other.sqlite"));
            makeFile(other, kind);
            QFile from(other);
            QFile to(path);
            QVERIFY(from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(to.write(from.readAll()) > 0);
        };
        if (since == QLatin1String("replaced")) {
            // Renamed and not deleted, because the file system may give a deleted file's number to
            // the next new file, and the replacement could then pass for the original.
            QVERIFY(QFile::rename(path, QDir(folder).filePath(QStringLiteral("elsewhere.sqlite"))));
            makeFile(path, QStringLiteral("not a database"));
        } else if (since == QLatin1String("removed")) {
            QVERIFY(QFile::remove(path));
        } else if (since == QLatin1String("restored in place")) {
            writeInPlace(QStringLiteral("held by another process"));
        } else if (since == QLatin1String("damaged in place")) {
            writeInPlace(QStringLiteral("not a database"));
        } else if (since == QLatin1String("read by another program")) {
            peer = std::make_unique<PeerProgram>(path);
            // The transaction is left open after its SELECT, so the peer keeps its read lock while
            // setAside() is tried.
            QCOMPARE(peer->run(QStringLiteral("BEGIN; SELECT COUNT(*) FROM sqlite_master")), QStringLiteral("ok"));
        } else if (since == QLatin1String("read-only folder")) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const bool sameFile = since != QLatin1String("replaced") && since != QLatin1String("removed");
        // Confirms the row's premise first: writing in place keeps the identity, while replacing
        // or removing the file does not.
        QCOMPARE(FileIdentity::of(path) == damaged.file(), sameFile);
        // Name and size of each file, sorted by name, so that a rename, a new file or a changed
        // length shows in one comparison.
        const auto listing = [&folder] {
            QStringList files;
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
                files.append(QStringLiteral("%1 %2").arg(file.fileName()).arg(file.size()));
            return files;
        };
        const QStringList before = listing();

        LocalDatabase::SetAside aside;
        QString refused;
        try {
            aside = LocalDatabase::setAside(damaged, QDate(2026, 3, 14));
        } catch (const DbError& e) {
            refused = QString::fromUtf8(e.what());
            QVERIFY2(refused.contains(QDir::toNativeSeparators(path)), e.what());
        }
        if (outcome == QLatin1String("refused")) {
            QVERIFY2(refused.contains(refusal), qPrintable(refused));
        } else {
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
            const QHash<QString, LocalDatabase::SetAside::Outcome> outcomes {
                {QStringLiteral("set aside"), LocalDatabase::SetAside::Outcome::SetAside},
                {QStringLiteral("gone"), LocalDatabase::SetAside::Outcome::Gone},
                {QStringLiteral("readable"), LocalDatabase::SetAside::Outcome::Readable}};
            QCOMPARE(int(aside.outcome), int(outcomes.value(outcome)));
        }
        if (outcome == QLatin1String("set aside")) {
            QCOMPARE(aside.path, QDir(folder).filePath(QStringLiteral("mloc-damaged-2026-03-14.sqlite")));
            // The folder must hold just the one file, under its new name and with its old size:
            // from "mloc.sqlite 40960", section() takes the "40960" after the first space.
            QCOMPARE(listing(), QStringList {QStringLiteral("mloc-damaged-2026-03-14.sqlite ") + before.constFirst().section(u' ', 1)});
        } else {
            QVERIFY(aside.path.isEmpty());
            QCOMPARE(listing(), before);
        }
        // The refused attempt must not have disturbed the peer, which can still read and end its
        // transaction.
        if (peer)
            QCOMPARE(peer->run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master; COMMIT")), QStringLiteral("ok"));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void upgradeLeavesAForeignTableAlone()
    {
        TestDatabase db;
        db.run(QStringLiteral("DROP TABLE mnloc30"));
        db.run(QStringLiteral("CREATE TABLE mnloc30 (id INTEGER, status TEXT)"));
        QVERIFY_THROWS_EXCEPTION(DbError, ColumnUpgrade::run(db.connection()));
        // The columns are the two from before, so the upgrade gave up before it added any of its
        // own to the foreign table.
        QCOMPARE(db.connection().columnNames(QStringLiteral("mnloc30")), QStringList({QStringLiteral("id"), QStringLiteral("status")}));
    }

    void servicePlanTableIsCreatedOnceWithItsIndex()
    {
        TestDatabase db;
        ServicePlanRecord::createTable(db.connection());
        db.run(QStringLiteral("INSERT INTO frmH1700 (STATUS, LAST_NAME) VALUES ('Pending', 'doe')"));
        // Called a second time with a row in the table: the call must neither fail because the
        // table exists nor make it anew, which would lose the row.
        ServicePlanRecord::createTable(db.connection());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM frmH1700")).toInt(), 1);
        const QStringList columns = db.connection().columnNames(QStringLiteral("frmH1700"));
        QCOMPARE(columns.size(), 207);
        QCOMPARE(columns.first(), QStringLiteral("AUTOID"));
        QCOMPARE(columns.last(), QStringLiteral("COUNTY"));
        // The columns of the numbered groups are not alike: group 9 has a cost but no units.
        QVERIFY(columns.contains(QStringLiteral("RW9_ACOST")) && !columns.contains(QStringLiteral("RW9_UNITS")));
        QVERIFY(columns.contains(QStringLiteral("RW30_UNITRATE")));
        // Still a single index after two calls, so the second one added none.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'frmH1700'")).toInt(), 1);
        // Names compare ignoring case, as the index does.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM frmH1700 WHERE LAST_NAME = 'DOE'")).toInt(), 1);
    }
};

// The class is declared in a source file and not in a header, so the code that moc generates for
// it has to be included below, after the class.
TENDREL_TEST_MAIN(TestLocalTables)
#include "tst_localtables.moc"
