#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>

// A rollback journal as a crash in the middle of a write leaves it: the
// journal of an open transaction running `statement`, copied while it is
// open, then put back beside the file as it was before the write.
inline void leaveAJournalAsACrashWould(const QString& path, const QString& statement)
{
    const QString name = QStringLiteral("journal-maker");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Unsynced, the journal is whole from its first write, as a crash after the file was written finds it.
        QVERIFY(query.exec(QStringLiteral("PRAGMA synchronous=OFF")));
        QVERIFY(query.exec(QStringLiteral("BEGIN")));
        QVERIFY(query.exec(statement));
        QVERIFY(QFile::copy(path + QStringLiteral("-journal"), path + QStringLiteral(".journal")));
        QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QVERIFY(QFile::rename(path + QStringLiteral(".journal"), path + QStringLiteral("-journal")));
}
