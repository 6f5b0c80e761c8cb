/*
 * Checks how assessment rows in mnloc30 are created, listed, locked, sent, deleted and recovered,
 * and which of these steps leave a row in transaction_log. Each test body builds its own Records
 * fixture, so the expected counts start from an empty table and log. Rows are mostly put in by
 * direct SQL, changed through AssessmentRecords, and read back by direct SQL, so a result does not
 * rest on the class that produced it. Where database rules matter, the test must call
 * ensureLockGuard before it changes a row. The _data slots fill tables of cases, and Qt Test runs
 * the slot of the same name once for each case.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "TestDatabase.h"
#include "assessment/AssessmentRecords.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Member order matters: records is built from db and clock, and C++ initialises members in the
// order they are declared. Destruction runs in reverse, so records goes before the connection it
// was given.
struct Records {
    TestDatabase db;
    FakeClock clock;
    AssessmentRecords records {db.connection(), QStringLiteral("nurse"), clock};

    // Inserts past AssessmentRecords::create, so any status can be set up and no audit row
    // appears. The apostrophe in the default name would break a statement that pasted values
    // between quotes. The other values return in the audit row: 123456789 as "6789", and A0700 as
    // its fourth text.
    qint64 add(const QVariant& status, const QString& last = QStringLiteral("O'Neil"))
    {
        return db.insertAssessment({{QStringLiteral("status"), status}, {QStringLiteral("A0500C"), last},
                                    {QStringLiteral("A0500A"), QStringLiteral("Ann")}, {QStringLiteral("A0600A"), QStringLiteral("123456789")},
                                    {QStringLiteral("A0700"), QStringLiteral("N")}});
    }
    // A missing row and a NULL status differ only in isValid(): isNull() is true for both. Tests
    // of a deletion therefore ask isValid().
    QVariant statusOf(qint64 id) { return db.scalar(QStringLiteral("SELECT status FROM mnloc30 WHERE FORMID = ?"), {id}); }
    int auditRows() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaction_log")).toInt(); }
    QStringList lastAudit()
    {
        // Sorting by falling rowid puts the newest log row first, and scalar yields one value,
        // hence one query per column. The expected lists keep this order: action, name, social,
        // Medicaid.
        return {db.scalar(QStringLiteral("SELECT Action FROM transaction_log ORDER BY rowid DESC")).toString(),
                db.scalar(QStringLiteral("SELECT Name FROM transaction_log ORDER BY rowid DESC")).toString(),
                db.scalar(QStringLiteral("SELECT Social FROM transaction_log ORDER BY rowid DESC")).toString(),
                db.scalar(QStringLiteral("SELECT Medicaid FROM transaction_log ORDER BY rowid DESC")).toString()};
    }
    QList<qint64> listed(RecordStatus status)
    {
        QList<qint64> ids;
        // No columns are asked for; the key must still be readable through formId.
        const AssessmentRecords::ListedRows rows = records.list(status, {});
        for (qsizetype row = 0; row < rows.size(); ++row)
            ids.append(rows.formId(row));
        return ids;
    }
};

}  // namespace

class TestAssessmentRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The lists and counts take a status that contains the word; the send only "Locked" itself.
    void statusWordsSelectRows_data()
    {
        // The flags are independent. "Locked " with a trailing blank is listed and counted as
        // locked, yet is not sendable, since sending needs the exact word.
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("sendable");
        QTest::newRow("Pending") << QVariant(QStringLiteral("Pending")) << true << false << false;
        QTest::newRow("Locked") << QVariant(QStringLiteral("Locked")) << false << true << true;
        QTest::newRow("Completed") << QVariant(QStringLiteral("Completed")) << false << false << false;
        // NULL and the empty string are different values in SQL, so each has its own case; neither
        // may match a list.
        QTest::newRow("null") << QVariant() << false << false << false;
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << false << false << false;
        // SQLite's LIKE ignores ASCII case by default, so a plain LIKE '%Locked%' would wrongly
        // list this row.
        QTest::newRow("lower case") << QVariant(QStringLiteral("locked")) << false << false << false;
        QTest::newRow("trailing blank") << QVariant(QStringLiteral("Locked ")) << false << true << false;
        // The word stands after seven blanks, so a search for a status that starts with "Locked"
        // would miss it.
        QTest::newRow("the calendar's blanks") << QVariant(QStringLiteral("       Locked")) << false << true << false;
        QTest::newRow("word inside") << QVariant(QStringLiteral("xPendingx")) << true << false << false;
    }
    void statusWordsSelectRows()
    {
        QFETCH(QVariant, status);
        QFETCH(bool, pending);
        QFETCH(bool, locked);
        QFETCH(bool, sendable);
        // Each case runs without and then with the indexes, on a new database each time. An index
        // may change the way rows are found, but not which rows.
        for (const bool indexed : {false, true}) {
            Records r;
            if (indexed)
                AssessmentRecords::ensureIndexes(r.db.connection());
            // This bystander belongs to neither list, so the counts below must be exactly 0 or 1.
            // A count of all rows would give 2.
            r.add(QStringLiteral("Completed"));
            const qint64 id = r.add(status);
            QCOMPARE(r.listed(RecordStatus::Pending).contains(id), pending);
            QCOMPARE(r.listed(RecordStatus::Locked).contains(id), locked);
            QCOMPARE(r.records.count(RecordStatus::Pending), int(pending));
            QCOMPARE(r.records.count(RecordStatus::Locked), int(locked));
            // counts() gives both numbers at once and must agree with the two single count() calls
            // above.
            const AssessmentRecords::Counts counts = r.records.counts();
            QCOMPARE(counts.pending, int(pending));
            QCOMPARE(counts.locked, int(locked));
            // readForSend returns the row whatever its status, even NULL; the decision lies with
            // isSendable, which looks at the status value alone.
            QCOMPARE(AssessmentRecords::isSendable(r.records.readForSend(id).value(QStringLiteral("status"))), sendable);
        }
    }

    // Rows of every status under the word come in one key order, their values as stored.
    void listsNamedColumnsInKeyOrder()
    {
        // With an index on status, rows could come out in status order: "Pending", "Pending",
        // "Pending review", "xPending", that is first, third, second, fourth. The expected order
        // is by FORMID in both passes.
        for (const bool indexed : {false, true}) {
            Records r;
            if (indexed)
                AssessmentRecords::ensureIndexes(r.db.connection());
            const qint64 first = r.add(QStringLiteral("Pending"), QStringLiteral("Adams"));
            // A Locked row between the matches keeps list positions and keys apart: list row 1 is
            // not the record inserted second.
            r.add(QStringLiteral("Locked"), QStringLiteral("Baker"));
            const qint64 second = r.add(QStringLiteral("Pending review"), QStringLiteral("Müller-Łukasz"));
            const qint64 third = r.add(QStringLiteral("Pending"), QStringLiteral("Clark"));
            const qint64 fourth = r.add(QStringLiteral("xPending"), QString());
            // The value is written as a bare number, and text() must still return its plain
            // digits.
            r.db.run(QStringLiteral("UPDATE mnloc30 SET A0700 = 123456789 WHERE FORMID = ?"), {third});
            // The lower-case name must find column A0500C. Column numbers in the result follow the
            // request: 0 is the last name, 1 is A0700.
            const AssessmentRecords::ListedRows rows = r.records.list(RecordStatus::Pending, {QStringLiteral("a0500c"), QStringLiteral("A0700")});
            QCOMPARE(rows.size(), 4);
            QCOMPARE(rows.columnCount(), 2);
            const QList<qint64> keys {rows.formId(0), rows.formId(1), rows.formId(2), rows.formId(3)};
            QCOMPARE(keys, QList<qint64>({first, second, third, fourth}));
            QCOMPARE(rows.text(0, 0), QStringLiteral("Adams"));
            QCOMPARE(rows.text(1, 0), QStringLiteral("Müller-Łukasz"));
            QCOMPARE(rows.text(2, 1), QStringLiteral("123456789"));
            // QString compares null and empty as equal, so this check accepts either for the
            // missing last name.
            QCOMPARE(rows.text(3, 0), QString());
            QCOMPARE(rows.text(3, 1), QStringLiteral("N"));
            QCOMPARE(rows.rowOf(third), 2);
            // Five rows were added, so a key 100 higher cannot exist; an unknown key gives -1.
            QCOMPARE(rows.rowOf(third + 100), -1);
        }
        Records r;
        // Only the record's own columns reach the statement.
        QVERIFY_THROWS_EXCEPTION(DbError, r.records.list(RecordStatus::Pending, {QStringLiteral("A0500C FROM mnloc30; --")}));
        QVERIFY_THROWS_EXCEPTION(DbError, r.records.create({{QStringLiteral("nosuch"), 1}}));
    }

    void createStoresTheRowWithItsCreatedAuditRow()
    {
        Records r;
        // A0600A is left out on purpose: the audit row must then hold an empty Social instead of
        // failing.
        const qint64 id = r.records.create({{QStringLiteral("A0310A"), QStringLiteral("01")}, {QStringLiteral("A0500A"), QStringLiteral("Ann")},
                                            {QStringLiteral("A0500C"), QStringLiteral("O'Neil")}, {QStringLiteral("A0700"), QStringLiteral("+")}});
        QVERIFY(id > 0);
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT A0500C FROM mnloc30 WHERE FORMID = ?"), {id}).toString(), QStringLiteral("O'Neil"));
        // create leaves the status NULL until markPendingIfNew. The name read just before proves
        // the row exists, which isNull() alone would not.
        QVERIFY(r.statusOf(id).isNull());
        // The name is built as last, comma, blank, first, blank; the trailing blank is part of the
        // stored text.
        QCOMPARE(r.lastAudit(), QStringList({"Created", "O'Neil, Ann ", "", "+"}));
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT Username FROM transaction_log")).toString(), QStringLiteral("nurse"));
        // A fixed date can be expected only because the records take their time from the fake
        // clock. Month and day carry no leading zero.
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT \"Date\" FROM transaction_log")).toString(), QStringLiteral("3/14/2026"));

        r.records.markPendingIfNew(id);
        QCOMPARE(r.statusOf(id).toString(), QStringLiteral("Pending"));
        const qint64 locked = r.add(QStringLiteral("Locked"));
        // Only a row without status is new: the same call must leave a Locked row alone.
        r.records.markPendingIfNew(locked);
        QCOMPARE(r.statusOf(locked).toString(), QStringLiteral("Locked"));
    }

    void statusChangeAndDeletionWriteTheirAuditRow()
    {
        Records r;
        const qint64 id = r.add(QStringLiteral("Pending"));
        r.records.setStatusWithAudit(id, RecordStatus::Locked, AuditTrail::Action::Locked);
        QCOMPARE(r.statusOf(id).toString(), QStringLiteral("Locked"));
        QCOMPARE(r.lastAudit(), QStringList({"Locked", "O'Neil, Ann ", "6789", "N"}));

        // Plain setStatus writes no audit row, so the count stays at the 1 left by
        // setStatusWithAudit.
        r.records.setStatus(id, RecordStatus::Completed);
        QCOMPARE(r.statusOf(id).toString(), QStringLiteral("Completed"));
        QCOMPARE(r.auditRows(), 1);

        r.records.deleteWithAudit(id, AuditTrail::Action::Transmitted);
        QVERIFY(!r.statusOf(id).isValid());
        // The audit row still carries name and numbers after the deletion, so they have to be read
        // before the row goes.
        QCOMPARE(r.lastAudit(), QStringList({"Transmitted", "O'Neil, Ann ", "6789", "N"}));

        // A row gone meanwhile is reported, and nothing is logged for it.
        QVERIFY_THROWS_EXCEPTION(DbError, r.records.readForSend(id));
        QVERIFY_THROWS_EXCEPTION(DbError, r.records.setStatusWithAudit(id, RecordStatus::Pending, AuditTrail::Action::Locked));
        QVERIFY_THROWS_EXCEPTION(DbError, r.records.deleteWithAudit(id, AuditTrail::Action::Deleted));
        // The two rows are "Locked" and "Transmitted"; the three refused calls added none.
        QCOMPARE(r.auditRows(), 2);
    }

    // A failure of either statement leaves the row and the audit trail as they were.
    void changeAndAuditRowAreAllOrNothing_data()
    {
        // Each failure is a trigger that raises ABORT. SQLite then undoes only the failing
        // statement and keeps the transaction open, so an earlier statement of the same change
        // disappears only if the caller rolls back.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("deleting");
        QTest::newRow("status changed, then the audit row fails")
            << "CREATE TRIGGER fail BEFORE INSERT ON transaction_log BEGIN SELECT RAISE(ABORT, 'injected'); END" << false;
        QTest::newRow("status change fails")
            << "CREATE TRIGGER fail BEFORE UPDATE ON mnloc30 BEGIN SELECT RAISE(ABORT, 'injected'); END" << false;
        // A deletion logs first and deletes second, the reverse of a status change. Here the audit
        // row is already written when the delete fails, and it must vanish too.
        QTest::newRow("audit row written, then the deletion fails")
            << "CREATE TRIGGER fail BEFORE DELETE ON mnloc30 BEGIN SELECT RAISE(ABORT, 'injected'); END" << true;
        QTest::newRow("audit row of a deletion fails")
            << "CREATE TRIGGER fail BEFORE INSERT ON transaction_log BEGIN SELECT RAISE(ABORT, 'injected'); END" << true;
    }
    void changeAndAuditRowAreAllOrNothing()
    {
        QFETCH(QString, failure);
        QFETCH(bool, deleting);
        Records r;
        const qint64 id = r.add(QStringLiteral("Pending"));
        r.db.run(failure);
        if (deleting)
            QVERIFY_THROWS_EXCEPTION(DbError, r.records.deleteWithAudit(id, AuditTrail::Action::Deleted));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, r.records.setStatusWithAudit(id, RecordStatus::Locked, AuditTrail::Action::Locked));
        QCOMPARE(r.statusOf(id).toString(), QStringLiteral("Pending"));
        QCOMPARE(r.auditRows(), 0);
        // The connection is usable again afterwards.
        r.db.run(QStringLiteral("DROP TRIGGER fail"));
        // A transaction left open by the failed call could get in the way of this one. It is the
        // first change to succeed, so exactly one audit row is expected.
        r.records.setStatusWithAudit(id, RecordStatus::Locked, AuditTrail::Action::Locked);
        QCOMPARE(r.auditRows(), 1);
    }

    // Nothing reaches a Locked row but unlock and the send, and nothing a
    // Completed row but the send's delete, whoever writes: the database itself
    // refuses, also statements that bypass the records.
    void closedRowsChangeOnlyByUnlockAndTheSend_data()
    {
        QTest::addColumn<QString>("row");  // "Locked", "Locked, keyed" (the send stored its key) or "Completed"
        // Each statement has exactly one placeholder, which the test binds to the FORMID of the
        // closed row.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("refused");
        const QString update = QStringLiteral("UPDATE mnloc30 SET %1 WHERE FORMID = ?");
        // Adds the same statement twice, once against a Locked row and once against a Completed
        // one, each with its own expected outcome.
        const auto both = [&](const char* name, const QString& statement, bool lockedRefused, bool completedRefused) {
            QTest::addRow("Locked: %s", name) << "Locked" << statement << lockedRefused;
            QTest::addRow("Completed: %s", name) << "Completed" << statement << completedRefused;
        };
        both("an answer", update.arg("A0500A = 'Bea'"), true, true);
        both("the key", update.arg("FORMID = FORMID + 100"), true, true);
        // In SQLite an INTEGER PRIMARY KEY column is the rowid under another name, so a guard that
        // watches only the name FORMID could miss this.
        both("the key named rowid", update.arg("rowid = rowid + 100"), true, true);
        // The test adds N0410Z by ALTER TABLE before it sets up the guard, so the guard must also
        // cover columns outside the basic table.
        both("a column added later", update.arg("N0410Z = 'x'"), true, true);
        both("locked again", update.arg("status = 'Locked'"), true, true);
        both("no status", update.arg("status = NULL"), true, true);
        // Unlocking must be the statement's only change. The status change alone passes two cases
        // below; together with an answer it is refused.
        both("unlocked with a change", update.arg("status = 'Pending', A0500A = 'Bea'"), true, true);
        both("unlocked", update.arg("status = 'Pending'"), false, true);
        both("completed by the send", update.arg("status = 'Completed'"), false, true);
        // The one case where Completed is freer than Locked: a send ends by deleting its Completed
        // row, while a Locked row must be unlocked or completed first.
        both("deleted", QStringLiteral("DELETE FROM mnloc30 WHERE FORMID = ?"), true, false);
        // On a key conflict SQLite removes the old row and inserts the new one. Delete triggers
        // fire for that removal only when recursive triggers are on, so a guard on DELETE alone is
        // not enough.
        both("replaced whole", QStringLiteral("INSERT OR REPLACE INTO mnloc30 (FORMID, A0500A) VALUES (?, 'Bea')"), true, true);
        both("REPLACE INTO", QStringLiteral("REPLACE INTO mnloc30 (FORMID, status) VALUES (?, 'Pending')"), true, true);
        both("upsert", QStringLiteral("INSERT INTO mnloc30 (FORMID) VALUES (?) ON CONFLICT (FORMID) DO UPDATE SET A0500A = 'Bea'"), true, true);
        // The updated row is the Pending one named Other, which may change freely. The closed row
        // is hit only because its key is taken over, so checking the updated row's own status
        // would not stop this.
        both("another row replacing it", QStringLiteral("UPDATE OR REPLACE mnloc30 SET FORMID = ? WHERE A0500C = 'Other'"), true, true);
        // A Locked row without a key accepts its first one; the keyed cases below show that it
        // then stays fixed while the row is Locked.
        both("a send key", update.arg("SENDKEY = 'k1'"), false, true);
        QTest::addRow("Locked, keyed: the key changed") << "Locked, keyed" << update.arg("SENDKEY = 'k2'") << true;
        QTest::addRow("Locked, keyed: the key emptied") << "Locked, keyed" << update.arg("SENDKEY = NULL") << true;
        QTest::addRow("Locked, keyed: unlocked and another key") << "Locked, keyed" << update.arg("status = 'Pending', SENDKEY = 'k2'") << true;
        // Writing the stored key again changes nothing and is allowed, unlike setting Locked on a
        // row already Locked.
        QTest::addRow("Locked, keyed: the same key again") << "Locked, keyed" << update.arg("SENDKEY = 'k1'") << false;
        QTest::addRow("Locked, keyed: completed by the send") << "Locked, keyed" << update.arg("status = 'Completed'") << false;
    }
    void closedRowsChangeOnlyByUnlockAndTheSend()
    {
        QFETCH(QString, row);
        QFETCH(QString, statement);
        QFETCH(bool, refused);
        Records r;
        r.db.run(QStringLiteral("ALTER TABLE mnloc30 ADD COLUMN N0410Z TEXT"));
        AssessmentRecords::ensureLockGuard(r.db.connection());
        // This open row is the one that the "another row replacing it" case moves onto the closed
        // row's key.
        r.add(QStringLiteral("Pending"), QStringLiteral("Other"));
        const qint64 id = r.add(QStringLiteral("Pending"));
        // The guard is already in place, so this setup also shows that it lets Pending become
        // Locked, and the steps below that it admits a first key and Completed.
        r.records.lock(id);
        if (row == QLatin1String("Locked, keyed"))
            r.db.run(QStringLiteral("UPDATE mnloc30 SET SENDKEY = 'k1' WHERE FORMID = ?"), {id});
        if (row == QLatin1String("Completed"))
            r.records.setStatus(id, RecordStatus::Completed);
        // Takes a text copy of the whole table, so a change to the bystander row is noticed as
        // well. NULL is written as a word to keep it apart from an empty string.
        const auto table = [&r] {
            QStringList rows;
            QSqlQuery all(r.db.connection().database());
            all.exec(QStringLiteral("SELECT * FROM mnloc30 ORDER BY FORMID"));
            const int columns = all.record().count();
            while (all.next()) {
                QStringList values;
                for (int c = 0; c < columns; ++c)
                    values.append(all.isNull(c) ? QStringLiteral("null") : all.value(c).toString());
                rows.append(values.join(QLatin1Char('|')));
            }
            return rows;
        };
        const QStringList before = table();
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(DbError, r.db.run(statement, {id}));
            // An exception alone would not prove that nothing changed; a replace could have
            // removed a row before failing.
            QCOMPARE(table(), before);
        } else {
            // run returns the number of rows changed. Expecting 1 rules out a statement that
            // passes only because it matched no row.
            QCOMPARE(r.db.run(statement, {id}), 1);
        }
    }

    // Lock and unlock are the named ways in and out of Locked; the send goes on by status Completed.
    void lockUnlockAndSendMoveTheRowAlong()
    {
        Records r;
        AssessmentRecords::ensureLockGuard(r.db.connection());
        const qint64 id = r.add(QStringLiteral("Pending"));
        // Unlock works only from Locked; on a Pending row it throws.
        QVERIFY_THROWS_EXCEPTION(DbError, r.records.unlock(id));
        r.records.lock(id);
        QCOMPARE(r.statusOf(id).toString(), QStringLiteral("Locked"));
        QCOMPARE(r.lastAudit(), QStringList({"Locked", "O'Neil, Ann ", "6789", "N"}));
        // A second lock is refused and logs nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, r.records.lock(id));
        QCOMPARE(r.auditRows(), 1);

        r.records.unlock(id);
        QCOMPARE(r.statusOf(id).toString(), QStringLiteral("Pending"));
        // The same kind of edit is refused while the row is Locked, so this shows that unlocking
        // really reopens it under the guard.
        QCOMPARE(r.db.run(QStringLiteral("UPDATE mnloc30 SET A0500A = 'Bea' WHERE FORMID = ?"), {id}), 1);

        r.records.lock(id);
        r.records.setStatus(id, RecordStatus::Completed);
        r.records.deleteWithAudit(id, AuditTrail::Action::Transmitted);
        QVERIFY(!r.statusOf(id).isValid());
        // The three rows are the first lock, the second lock and the deletion. Neither unlock nor
        // setStatus logs anything.
        QCOMPARE(r.auditRows(), 3);

        // The send: its key stored once on the Locked row, then Completed,
        // the "Transmitted" audit row and the delete together.
        const qint64 sent = r.add(QStringLiteral("Pending"));
        r.records.lock(sent);
        const QString key = r.records.assignSendKey(sent);
        // A second call returns the stored key instead of making another, so a repeated send keeps
        // the same key.
        QCOMPARE(r.records.assignSendKey(sent), key);
        // A corrected form goes as a new one: unlocked, a new key while Pending, locked again.
        r.records.unlock(sent);
        QCOMPARE(r.db.run(QStringLiteral("UPDATE mnloc30 SET SENDKEY = 'new key' WHERE FORMID = ?"), {sent}), 1);
        r.records.lock(sent);
        // The key written while the row was Pending is kept: assignSendKey fills in a key only
        // where there is none.
        QCOMPARE(r.records.assignSendKey(sent), QStringLiteral("new key"));
        // completeSend does in one call what setStatus and deleteWithAudit did separately above,
        // and returns true once the row is gone.
        QVERIFY(r.records.completeSend(sent));
        QVERIFY(!r.statusOf(sent).isValid());
        QCOMPARE(r.lastAudit().first(), QStringLiteral("Transmitted"));
    }

    // A send that cannot be recorded locally is not made; the words say so
    // in the nurse's terms.
    void aSendThatCannotBeRecordedIsNotMade()
    {
        Records r;
        AssessmentRecords::ensureSendKeyColumn(r.db.connection());
        // The message shows the path with the platform's own separators, so the expected text must
        // be converted the same way.
        const QString file = QDir::toNativeSeparators(r.db.connection().filePath());
        try {
            // No row was added, so 999 cannot exist and the call has to fail on the missing
            // record.
            r.records.assignSendKey(999);
            QFAIL("recorded");
        } catch (const DbError& e) {
            // The first line says what was not done and in which file; the cause follows on a line
            // of its own.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("The assessment was not sent: the send could not be recorded in %1.\nThe assessment no longer exists.")
                         .arg(file));
        }
        try {
            // Renewing a key fails for the same cause but opens with its own sentence, so the user
            // can tell which send was not made.
            r.records.renewSendKey(999, QStringLiteral("x"));
            QFAIL("recorded");
        } catch (const DbError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The assessment was not sent as a new form: the new send could not be "
                                                                 "recorded in %1.\nThe assessment no longer exists.")
                                                      .arg(file));
        }
    }

    // New rows a crash left without status become Pending with a "Recovered"
    // audit row each; every other row stays as it is.
    void unfinishedRowsAreRecoveredAsPending()
    {
        Records r;
        const qint64 none = r.add(QVariant());
        const qint64 empty = r.add(QStringLiteral(""));
        const qint64 blank = r.add(QStringLiteral("  "));
        const qint64 pending = r.add(QStringLiteral("Pending"));
        const qint64 locked = r.add(QStringLiteral("Locked"));
        // A status with any other word is not unfinished, even if it is none of the known ones.
        const qint64 other = r.add(QStringLiteral("Draft"));
        // NULL, empty and blanks only are the three that count as having no status.
        QCOMPARE(r.records.recoverUnfinished(), 3);
        for (const qint64 id : {none, empty, blank, pending})
            QCOMPARE(r.statusOf(id).toString(), QStringLiteral("Pending"));
        QCOMPARE(r.statusOf(locked).toString(), QStringLiteral("Locked"));
        QCOMPARE(r.statusOf(other).toString(), QStringLiteral("Draft"));
        // Four rows now read Pending but only three were logged: the one that was Pending already
        // is not recovered again.
        QCOMPARE(r.auditRows(), 3);
        QCOMPARE(r.lastAudit(), QStringList({"Recovered", "O'Neil, Ann ", "6789", "N"}));
        // The recovered rows have a status now, so a second run finds nothing and returns 0.
        QCOMPARE(r.records.recoverUnfinished(), 0);
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header; without it the class's meta-object code would be missing at link time.
TENDREL_TEST_MAIN(TestAssessmentRecords)
#include "tst_assessmentrecords.moc"
