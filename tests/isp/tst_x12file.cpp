// The 278 request file on a disk that fills as it is written: refused whole,
// the full disk named, nothing left behind; with room again it is written.

#include "TestMain.h"

#include "FileModes.h"
#include "SmallDisk.h"
#include "isp/X12File.h"
#include "platform/system/DiskSpace.h"

#include <QDir>
#include <QFile>

class TestX12File : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFullDiskIsNamedAndLeavesNothing_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("room for part of the file") << qint64(4096);
    }
    void aFullDiskIsNamedAndLeavesNothing()
    {
        QFETCH(qint64, room);
        SmallDisk disk;
        QVERIFY(disk.mounted());
        // Seven bytes repeated 10000 times and a line feed make 70001 bytes, far past the 4096 of
        // the second row, so that row runs out of space partway through the file and not at its
        // start.
        const QByteArray interchange = QByteArray("ISA*00~").repeated(10000) + "\n";
        // A fixed time fixes the file name, so the path in the expected message is known before
        // anything is written.
        const QDateTime now(QDate(2026, 3, 14), QTime(15, 4));
        const QString path = QDir(disk.path()).filePath(x12FileName(now));

        disk.fill(room);
        try {
            write278File(interchange, disk.path(), now);
            QFAIL("the file fit the disk");
        } catch (const X12FileError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The file %1 could not be written: the disk is full. Nothing was written. %2, then write the "
                                    "request again.")
                         .arg(QDir::toNativeSeparators(path), DiskSpace::freeSomeSpace()));
        }
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList());

        // The same arguments give the same name. The writer refuses a name that is taken, so a
        // remnant of the failed attempt would make this second call throw.
        disk.free();
        QCOMPARE(write278File(interchange, disk.path(), now), path);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), interchange);
        QCOMPARE(modeOf(path), QStringLiteral("0600"));
        // Exactly one name: no helper file may stay beside the finished one.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList {x12FileName(now)});
    }
};

TENDREL_TEST_MAIN(TestX12File)
#include "tst_x12file.moc"
