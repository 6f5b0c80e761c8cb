/*
 * Opens a database that has a rollback journal beside it while TMPDIR names a place where copies
 * cannot be made, and compares the whole text of the DbError. The database is built on a raw path,
 * then opened by its alias in Settings, which is the opening under test. The bytes of file and
 * journal are taken before that opening and compared after it. At the end the cause is cleared and
 * the same Settings must open the same file.
 */
#include "TestMain.h"

#include "CrashJournal.h"
#include "SmallDisk.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LocalSchema.h"
#include "platform/data/Query.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as empty, just like an empty one, so two missing files
// compare as equal.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// A file with a crash's rollback journal is checked on copies of both in the
// temporary folder before the journal is played back into it.
class TestDatabaseCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Copies that cannot be made are told with their cause only where it is
    // known, and nothing in the file changes; once the cause is gone, the same
    // file opens.
    void copiesThatCannotBeMadeAreToldByTheirCause_data()
    {
        QTest::addColumn<QString>("temporary");  // "full", "missing" or "a file"
        QTest::addColumn<QString>("told");
        QTest::newRow("temporary folder on a full disk")
            << "full"
            << "The local database %1 could not be checked: a copy of it and its journal could not be made in %2, whose disk is "
               "full.\n\nMake room on that disk, then start Tendrel again. Nothing in the file was changed.";
        // The arg() with several arguments replaces its markers in one pass: "%1" and "%2" are put
        // back as themselves for the test to fill in, and only %3 becomes the cause.
        const QString otherCause = QStringLiteral(
            "The local database %1 could not be checked: a copy of it and its journal could not be made in %2 (%3).\n\nStart "
            "Tendrel again; if this is told again, show this message to whoever looks after this computer. Nothing in the file was "
            "changed.");
        QTest::newRow("temporary folder not there") << "missing" << otherCause.arg("%1", "%2", "No such file or directory");
        QTest::newRow("temporary folder a file") << "a file" << otherCause.arg("%1", "%2", "Not a directory");
    }
    void copiesThatCannotBeMadeAreToldByTheirCause()
    {
        QFETCH(QString, temporary);
        QFETCH(QString, told);
        // Room for the copies once it is emptied again.
        SmallDisk disk(4 * 1024 * 1024);
        QVERIFY(disk.mounted());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        {
            const Connection db(path);
            LocalSchema::create(db);
            // Rollback mode is what gives the file a -journal, rather than a -wal, when the crash
            // is played.
            Query::run(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        leaveAJournalAsACrashWould(path, QStringLiteral("UPDATE RN_NAME SET S5M_RNSTATE = 'TX'"));
        const QByteArray file = bytesOf(path);
        const QByteArray journal = bytesOf(path + QStringLiteral("-journal"));
        // Without this check a journal that was never made would pass the comparison below, empty
        // against empty.
        QVERIFY(!journal.isEmpty());

        const QString folder = temporary == QLatin1String("full") ? disk.path() : disk.filePath(QStringLiteral("elsewhere"));
        if (temporary == QLatin1String("full"))
            disk.fill(0);
        if (temporary == QLatin1String("a file")) {
            QFile notAFolder(folder);
            QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        }
        const QByteArray usualTemporary = qgetenv("TMPDIR");
        // A failing check returns from the test at once; the guard puts TMPDIR back on that way
        // out too.
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", usualTemporary); });
        qputenv("TMPDIR", QFile::encodeName(folder));

        Settings settings(dir.filePath(QStringLiteral("config")));
        settings.setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), path);
        try {
            const Connection local(settings, QString::fromLatin1(Settings::kLocalAlias));
            QFAIL("the file was opened");
        } catch (const DbError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), told.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder)));
        }
        QVERIFY2(bytesOf(path) == file && bytesOf(path + QStringLiteral("-journal")) == journal, "the files were written");
        QCOMPARE(QDir(disk.path()).entryList({QStringLiteral("tendrel-check-*")}, QDir::Dirs), QStringList());

        if (temporary == QLatin1String("full"))
            disk.free();
        // Only the "a file" row has a file to remove here; for the others the call does nothing,
        // and mkpath() accepts a folder that exists.
        QFile::remove(folder);
        QVERIFY(QDir().mkpath(folder));
        const Connection local(settings, QString::fromLatin1(Settings::kLocalAlias));
        // No row has 'TX' because the journal, played back at this opening, undoes the interrupted
        // update.
        QCOMPARE(Query::scalar(local, QStringLiteral("SELECT COUNT(*) FROM RN_NAME WHERE S5M_RNSTATE = 'TX'")).toInt(), 0);
    }
};

TENDREL_TEST_MAIN(TestDatabaseCheck)

#include "tst_databasecheck.moc"
