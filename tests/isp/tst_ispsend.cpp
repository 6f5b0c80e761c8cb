// Send of a locked service plan to the agency's "dspfrmh1700" on the stand-in
// server: the copy, the statuses, a refusal and a repeated send.

#include "TestMain.h"

#include "IspFixture.h"
#include "SqliteDiskSpace.h"
#include "isp/ISPForms.h"
#include "isp/IspSend.h"
#include "isp/Money.h"
#include "isp/ServicePlanRecord.h"
#include "platform/data/DbError.h"
#include "server/AgencyConnection.h"

#include <QPushButton>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <cmath>

namespace {

std::unique_ptr<AgencyStandIn> agency;

// Filtering by last name keeps rows that other tests left behind out of the count; with a
// fixture's marker bound, 1 means that its plan is stored exactly once.
const QString kServerRows = QStringLiteral("SELECT count(*) FROM \"TsvrmMloc\".\"dspfrmh1700\" WHERE \"LAST_NAME\" = ?");

// A value for every column by its kind; every seventh column stays Null.
QVariant sampleValue(const ServicePlanRecord::ColumnDef& c, int i)
{
    using Kind = ServicePlanRecord::Kind;
    // The caller counts from 1, so columns 7, 14, 21 and so on get an invalid QVariant, which
    // reads as Null. That puts the Null branch of difference() to work.
    if (i % 7 == 0)
        return {};
    switch (c.kind) {
    // The database numbers this column itself, and the comparison of the two copies leaves it out.
    case Kind::AutoInc: return {};
    // Each column gets its own number, 3000009 for the third, so two columns swapped on the way
    // would show. The cast comes before the product, which is therefore made in 64 bits.
    case Kind::Integer: return qint64(i) * 1000003;
    case Kind::CaseInsensitiveText:
    // The quotes, the semicolon, the dashes and the Ü would break a statement that pasted values
    // into its text or lost the encoding. The fixed part is 7 characters long, so column 12 holds
    // the text and then 12 if its width is 9 or more; a narrower column gets the text cut to fit.
    case Kind::Text: return QStringLiteral("O'Ü;--\"%1").arg(i).left(c.width);
    // Column 31 gets 02/01/2021, so a date shifted by one day, or day and month exchanged, does
    // not pass as equal.
    case Kind::Date: return QDate(2021, 1, 1).addDays(i);
    case Kind::Logical: return i % 2 == 0;
    // Column 5 gets 617285 ten-thousandths, which is 61.7285. Using all four decimals makes a copy
    // rounded to cents show up.
    case Kind::Money: return QVariant::fromValue(Money::fromTenThousandths(qint64(i) * 123457));
    }
    return {};
}

// Where the server's value differs from the plan's.
QString difference(const ServicePlanRecord::ColumnDef& c, const QVariant& local, const QVariant& server)
{
    using Kind = ServicePlanRecord::Kind;
    // Starting from false means that a kind without a case below is reported as a difference
    // instead of passing unnoticed.
    bool same = false;
    if (local.isNull() || server.isNull()) {
        // Null equals only Null: a Null that arrives as 0, as false or as empty text counts as a
        // difference.
        same = local.isNull() && server.isNull();
    } else {
        switch (c.kind) {
        case Kind::AutoInc:
        // Both sides are converted to one type first, since two database drivers may hand back the
        // same number as different types.
        case Kind::Integer: same = server.toLongLong() == local.toLongLong(); break;
        case Kind::CaseInsensitiveText:
        case Kind::Text: same = server.toString() == local.toString(); break;
        case Kind::Date: same = server.toDate() == local.toDate(); break;
        case Kind::Logical: same = server.toBool() == local.toBool(); break;
        // The server's amount is read as text and scaled in floating point, where 61.7285 * 10000
        // may land just beside 617285. Rounding gives the exact whole number, while cutting off
        // the fraction could be one too low.
        case Kind::Money: same = std::llround(server.toString().toDouble() * 10000) == local.value<Money>().tenThousandths(); break;
        }
    }
    // Empty text stands for equal, and the caller tests for that. The three values go in with one
    // arg() call, so a percent sign inside a value is not taken for a placeholder.
    return same ? QString() : QStringLiteral("%1: local %2, server %3").arg(c.name, local.toString(), server.toString());
}

struct Sending : IspFormFixture {
    // The base class is constructed before this member, so db is already there to give its
    // settings. The tests keep the connection in reach here to check that a send has closed it.
    AgencyConnection connection {db.settings()};
    // A letter and 12 hexadecimal digits, new for each fixture. It serves as last name in the plan
    // and as the search value on the server.
    QString marker = QStringLiteral("P") + QUuid::createUuid().toString(QUuid::Id128).left(12);

    Sending()
    {
        dialogs.setStrict(true);
        // As the start-up upgrade does, before anything reads the table.
        IspSend::ensureSendKeyColumn(db.connection());
    }

    // Stores a plan with sample values in every column and returns the id that the other helpers
    // take. The status is a parameter so that a test can begin with a plan that must not be sent.
    qint64 addFullPlan(const QString& status = QStringLiteral("Locked"))
    {
        QVariantMap values;
        int i = 0;
        // The counter is raised before use, so the first column gets 1; from 0 it would be left
        // Null by the rule of seven.
        for (const ServicePlanRecord::ColumnDef& c : ServicePlanRecord::columns())
            values.insert(c.name, sampleValue(c, ++i));
        // Inserting under an existing key replaces the sample value, so these columns must be set
        // after the loop. They are thereby filled even where the loop had left a Null.
        values.insert(QStringLiteral("LAST_NAME"), marker);
        values.insert(QStringLiteral("FIRST_NAME"), QStringLiteral("Ann"));
        values.insert(QStringLiteral("ISP_FROM"), QDate(2026, 3, 1));
        // listedAs() spells out these two dates and the first name; a change here must be made
        // there as well.
        values.insert(QStringLiteral("ISP_TO"), QDate(2027, 2, 28));
        values.insert(QStringLiteral("STATUS"), status);
        return addPlan(values);
    }
    // How the send's question names a plan of the fixture: as the ISP list shows it.
    QString listedAs(const QString& firstName = QStringLiteral("Ann")) const
    {
        return QStringLiteral(" (%1, %2; ISP From Date 03/01/2026, ISP To Date 02/28/2027)").arg(marker, firstName);
    }
    // Every call makes a new IspSend, so a second send knows of the first only through the two
    // databases and the connection. A DbError passes through to the test.
    IspSend::Outcome send(qint64 autoid) { return IspSend(*session, connection).run(autoid); }
    QString status(qint64 autoid) { return plan(autoid).text(QStringLiteral("STATUS")); }
    int serverRows() { return agency->agencyScalar(kServerRows, {marker}).toInt(); }
    void setStatus(qint64 autoid, const QString& status)
    {
        // Writes the status alone and leaves SENDKEY and all other columns as the send left them.
        // The repeated sends below depend on that.
        db.run(QStringLiteral("UPDATE frmH1700 SET STATUS = ? WHERE AUTOID = ?"), {status, autoid});
    }
};

}  // namespace

// Most tests call the send directly and then check three things that must agree: the outcome or
// the error, the status stored on this computer, and the number of rows at the agency. The last
// two go through the buttons of the form and of the list instead.
class TestIspSend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { agency = std::make_unique<AgencyStandIn>(); }
    // Dropped here because a static would otherwise be destroyed only after main() has returned,
    // when the application object is gone.
    void cleanupTestCase() { agency.reset(); }

    void lockedPlanArrivesWholeAndIsCompleted()
    {
        Sending s;
        const qint64 id = s.addFullPlan();
        // Read before the send, because the send changes the plan's status; the server's row is
        // compared with what was there to be sent.
        const ServicePlan local = s.plan(id);
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kSent);
        QCOMPARE(s.send(id), IspSend::Outcome::Sent);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.status(id), QStringLiteral("Completed"));  // kept, no longer listed
        QVERIFY(!s.connection.isConnected());

        QCOMPARE(s.serverRows(), 1);
        QSqlQuery server(agency->agencyDatabase());
        // Asks the driver for numbers as text instead of doubles, so that difference() sees all
        // four decimals of an amount. It has to be set before exec() to affect this result.
        server.setNumericalPrecisionPolicy(QSql::HighPrecision);
        server.prepare(QStringLiteral("SELECT * FROM \"TsvrmMloc\".\"dspfrmh1700\" WHERE \"LAST_NAME\" = ?"));
        server.addBindValue(s.marker);
        QVERIFY(server.exec() && server.next());
        // Values are looked up by column name, so the order of the columns on the server does not
        // matter. A name the record lacks reads as an invalid QVariant and so shows as a
        // difference wherever the plan holds a value.
        const QSqlRecord remote = server.record();
        QStringList differences;
        for (const ServicePlanRecord::ColumnDef& c : ServicePlanRecord::columns()) {
            // These two may rightly differ: each database numbers its own rows, and the status
            // gets its own check below.
            if (c.kind == ServicePlanRecord::Kind::AutoInc || c.name == QLatin1String("STATUS"))
                continue;
            // Differences are collected rather than failed one by one, so a single run names every
            // column that was not carried over.
            if (const QString d = difference(c, local.value(c.name), remote.value(c.name)); !d.isEmpty())
                differences.append(d);
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
        QCOMPARE(remote.value(QStringLiteral("STATUS")).toString(), QStringLiteral("Locked"));  // as it was sent
        // The key is given in the course of the send, after the local copy was read, so it is
        // checked by itself.
        QVERIFY(!remote.value(QStringLiteral("sendkey")).toString().isEmpty());
    }

    void onlyAPlanExactlyLockedIsSent_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("Pending") << "Pending";
        // A comparison that ignores case would let this one through.
        QTest::newRow("upper case") << "LOCKED";
        // The status a successful send leaves behind: a second send of the same plan ends here,
        // before anything goes out.
        QTest::newRow("already sent") << "Completed";
    }
    void onlyAPlanExactlyLockedIsSent()
    {
        QFETCH(QString, status);
        Sending s;
        const qint64 id = s.addFullPlan(status);
        // This refusal is a message box and an outcome, not an exception, unlike a refusal by the
        // agency further down.
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kNotLocked);
        QCOMPARE(s.send(id), IspSend::Outcome::NotLocked);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.status(id), status);
        QCOMPARE(s.serverRows(), 0);
    }

    // A send that cannot be recorded locally is not made; the words say so
    // in the nurse's terms.
    void aSendThatCannotBeRecordedIsNotMade()
    {
        Sending s;
        // The message shows the path with the separators of the platform, so the expected text
        // needs the same form.
        const QString file = QDir::toNativeSeparators(s.db.connection().filePath());
        // Gives the text of the DbError, or empty text if nothing was thrown. A send that wrongly
        // succeeds therefore fails the comparison below instead of slipping by.
        const auto refusal = [](const std::function<void()>& send) {
            try {
                send();
            } catch (const DbError& e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        };
        // This test adds no plan, so no row has the id 999. Storing the key then changes nothing,
        // and that has to be reported as an error rather than taken as success.
        QCOMPARE(refusal([&s] { IspSend::assignSendKey(s.db.connection(), 999); }),
                 QStringLiteral("The service plan was not sent: the send could not be recorded in %1.\nThe service plan no longer exists.")
                     .arg(file));
        // The same missing plan on the path that gives a new key, told in other words because
        // there the nurse had asked for a new form.
        QCOMPARE(refusal([&s] { IspSend::renewSendKey(s.db.connection(), 999, QStringLiteral("x")); }),
                 QStringLiteral("The service plan was not sent as a new form: the new send could not be recorded in %1.\nThe service "
                                "plan no longer exists.")
                     .arg(file));
    }

    void refusedPlanStaysLockedAndNothingIsStored()
    {
        Sending s;
        const qint64 id = s.addFullPlan();
        // The fault is filed under this fixture's marker, so the plans of other tests are still
        // accepted. It must be in place before the send.
        agency->agencyRun(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"test_faults\" (\"marker\", \"fault\") VALUES (?, 'refuse')"),
                          {s.marker});
        try {
            s.send(id);
            // Reached only if the send returned normally, which would mean that the refusal was
            // swallowed.
            QFAIL("the refusal was not reported");
        } catch (const DbError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(QLatin1String("does not take this service plan")), e.what());
        }
        // No dialog was announced: a refusal by the agency reaches the caller as an exception and
        // it is for the caller to show it.
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.status(id), QStringLiteral("Locked"));
        QCOMPARE(s.serverRows(), 0);
        // The connection must also be closed when the send ends by an exception.
        QVERIFY(!s.connection.isConnected());
    }

    // As if the first send had reached the agency and the local mark had failed.
    void aRepeatedSendIsRefusedAsADuplicate()
    {
        Sending s;
        const qint64 id = s.addFullPlan();
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kSent);
        QCOMPARE(s.send(id), IspSend::Outcome::Sent);
        // Only the status goes back. The row at the agency and the key in the plan stay, so the
        // next send can find out that the form was already received.
        s.setStatus(id, QStringLiteral("Locked"));

        // With No the plan stays Locked, which is what allows the same question to come up again
        // in the next step.
        s.dialogs.expect(Dialogs::Kind::Confirmation, IspSend::kAlreadyReceived, Dialogs::Button::No);
        QCOMPARE(s.send(id), IspSend::Outcome::AlreadyReceived);
        QCOMPARE(s.status(id), QStringLiteral("Locked"));
        // With Yes the plan is only marked on this computer. The count of 1 at the end shows that
        // no second row was sent.
        s.dialogs.expect(Dialogs::Kind::Confirmation, IspSend::kAlreadyReceived, Dialogs::Button::Yes);
        QCOMPARE(s.send(id), IspSend::Outcome::AlreadyReceivedMarked);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.status(id), QStringLiteral("Completed"));
        QCOMPARE(s.serverRows(), 1);
    }

    // The agency stores the plan and the disk is full as this computer would
    // mark it sent: the nurse is told so in words, the plan stays locked and
    // whole; with room again the next send finds it received and marks it,
    // and the agency holds it once. The key the send needs is there already:
    // the full disk meets only the mark.
    void aFullDiskAfterTheAgencyStoredItIsFinishedByTheNextSend()
    {
        // Declared before the fixture, so it is in place when the fixture's database is set up and
        // is destroyed only after that database is gone.
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Sending s;
        const qint64 id = s.addFullPlan();
        // Stored while there is still room. Without this line the send would already fail at its
        // key and never reach the agency, which is the case the next test covers.
        IspSend::assignSendKey(s.db.connection(), id);
        // Reads the plan anew at each call and returns the stored value of every column, so two
        // calls can be compared to prove that a failed write changed none of them.
        const auto stored = [&s, id] {
            QVariantList values;
            const ServicePlan plan = s.plan(id);
            for (const ServicePlanRecord::ColumnDef& c : ServicePlanRecord::columns())
                values.append(plan.stored(c.name));
            return values;
        };
        const QVariantList before = stored();
        disk.setRoom(0);
        // The helper returns empty text when the failure is the expected one, so a send that
        // succeeds or fails otherwise shows up here. The outcome is not looked at because the send
        // is to end by an exception.
        QCOMPARE(notAFullDiskFailure([&] { s.send(id); }, IspSend::kLocalEndDiskFull + QStringLiteral("\n\nDetails: ")), QString());
        QCOMPARE(s.serverRows(), 1);
        QCOMPARE(s.status(id), QStringLiteral("Locked"));
        QCOMPARE(stored(), before);
        // SQLite answers with the single word ok when it finds the file sound, so the write that
        // was broken off left no damage.
        QCOMPARE(s.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        disk.unlimited();
        s.dialogs.expect(Dialogs::Kind::Confirmation, IspSend::kAlreadyReceived, Dialogs::Button::Yes);
        QCOMPARE(s.send(id), IspSend::Outcome::AlreadyReceivedMarked);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.status(id), QStringLiteral("Completed"));
        QCOMPARE(s.serverRows(), 1);
    }

    // A full disk as the send's key is stored: nothing goes to the agency.
    void aFullDiskBeforeTheSendSendsNothing()
    {
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Sending s;
        const qint64 id = s.addFullPlan();
        // No key was stored beforehand, so the key is what meets the full disk, and that happens
        // before the agency is contacted.
        disk.setRoom(0);
        // The expected text stops where the path of the database follows.
        QCOMPARE(notAFullDiskFailure([&] { s.send(id); }, QStringLiteral("The service plan was not sent: the send could not be recorded in ")),
                 QString());
        QCOMPARE(s.serverRows(), 0);
        QCOMPARE(s.status(id), QStringLiteral("Locked"));
        disk.unlimited();
        // The ordinary message, not the question about a form already received: the failed attempt
        // left nothing at the agency.
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kSent);
        QCOMPARE(s.send(id), IspSend::Outcome::Sent);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.serverRows(), 1);
    }

    // The agency may hold something else from an earlier, answered send of
    // the plan: the nurse corrected a copy of her database restored since, or
    // the agency changed its form. Either is told without a cause, each box
    // named as the form does: the plan as the list names it, the boxes that
    // differ, the client's details among them on their own (a corrected
    // spelling of the name is only that). The plan stays locked while the
    // nurse keeps it, and on her word goes as a new form.
    void otherContentFromAnEarlierSendIsToldAsTheFormNamesIt_data()
    {
        QTest::addColumn<QVariantMap>("changed");   // on this computer
        QTest::addColumn<QVariantMap>("atAgency");  // in the agency's form
        QTest::addColumn<QString>("differences");
        // The expected lines do not follow the map, which is sorted by column name and would put
        // County first. The rate is 10000 ten-thousandths, that is 1.00.
        QTest::newRow("a restored copy, boxes corrected")
            << QVariantMap {{QStringLiteral("COUNTY"), 7}, {QStringLiteral("SVC_COORD"), QStringLiteral("Ann")},
                            {QStringLiteral("RW3_UNITRATE"), QVariant::fromValue(Money::fromTenThousandths(10000))}}
            << QVariantMap() << "Items that differ:\nService Coordinator\nRate, row 3\nCounty";
        // Nothing changes on this computer here, yet the question reads as if the box had been
        // corrected locally: it does not say which side changed.
        QTest::newRow("the agency's form changed since")
            << QVariantMap() << QVariantMap {{QStringLiteral("SVC_COORD"), QStringLiteral("Changed at the agency")}}
            << "Items that differ:\nService Coordinator";
        // The question names the plan by its present first name, so here it must say Anne while
        // the agency still holds Ann.
        QTest::newRow("only the spelling of the first name")
            << QVariantMap {{QStringLiteral("FIRST_NAME"), QStringLiteral("Anne")}} << QVariantMap()
            << "Details of the client that differ:\nFirst Name";
        QTest::newRow("the social security number") << QVariantMap {{QStringLiteral("SS"), 123456789}} << QVariantMap()
                                                    << "Details of the client that differ:\nSocial Security#";
        // With both sorts present, the client's details come first and the second heading becomes
        // "Other items that differ".
        QTest::newRow("the first name, the Medicaid number and a box")
            << QVariantMap {{QStringLiteral("COUNTY"), 7}, {QStringLiteral("FIRST_NAME"), QStringLiteral("Anne")},
                            {QStringLiteral("MEDICAID"), 987654321}}
            << QVariantMap() << "Details of the client that differ:\nMedicaid #\nFirst Name\n\nOther items that differ:\nCounty";
    }
    void otherContentFromAnEarlierSendIsToldAsTheFormNamesIt()
    {
        QFETCH(QVariantMap, changed);
        QFETCH(QVariantMap, atAgency);
        QFETCH(QString, differences);
        Sending s;
        const qint64 id = s.addFullPlan();
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kSent);
        QCOMPARE(s.send(id), IspSend::Outcome::Sent);
        // Kept so that the end of the test can show that the new form went out under another key.
        const QString key = s.db.scalar(QStringLiteral("SELECT SENDKEY FROM frmH1700 WHERE AUTOID = ?"), {id}).toString();
        QVERIFY(!key.isEmpty());

        // Locked again under its key, as a restored copy of this computer's database has it.
        s.setStatus(id, QStringLiteral("Locked"));
        // Holds just the changed columns. All others must stay as they were sent, or the question
        // would list more boxes than the row expects.
        ServicePlan corrected;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            corrected.setValue(it.key(), it.value());
        ServicePlanStore::update(s.db.connection(), id, corrected);
        // A column name cannot be bound as a parameter, so it is put into the statement's text;
        // the value is bound.
        for (auto it = atAgency.cbegin(); it != atAgency.cend(); ++it)
            agency->agencyRun(QStringLiteral("UPDATE \"TsvrmMloc\".\"dspfrmh1700\" SET \"%1\" = ? WHERE \"LAST_NAME\" = ?").arg(it.key()),
                              {it.value(), s.marker});
        // Rows that leave the first name alone fall back to Ann, the name from addFullPlan(). The
        // text serves both sends below, because an answer of No changes nothing it is made from.
        const QString question = IspSend::kDifferentForm.arg(s.listedAs(changed.value(QStringLiteral("FIRST_NAME"), QStringLiteral("Ann")).toString()),
                                                             differences);
        s.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button::No);
        QCOMPARE(s.send(id), IspSend::Outcome::DifferentFormKept);
        QCOMPARE(s.status(id), QStringLiteral("Locked"));
        QCOMPARE(s.serverRows(), 1);

        s.dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button::Yes);
        // The order counts: first the question, and after Yes the usual message of a completed
        // send.
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kSent);
        QCOMPARE(s.send(id), IspSend::Outcome::Sent);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.status(id), QStringLiteral("Completed"));
        // The earlier form stays at the agency and the new one is added beside it.
        QCOMPARE(s.serverRows(), 2);
        QVERIFY(s.db.scalar(QStringLiteral("SELECT SENDKEY FROM frmH1700 WHERE AUTOID = ?"), {id}).toString() != key);
    }

    void formSendsAndKeepsShowingLocked()
    {
        Sending s;
        const qint64 id = s.addFullPlan();
        Tfrm2781& form = s.open(id);
        QVERIFY(form.btncreate->isEnabled());
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kSent);
        QTest::mouseClick(form.btncreate, Qt::LeftButton);
        // The open form is not refreshed by the send: its label still says Locked while the stored
        // status is already Completed.
        QCOMPARE(form.Status->text(), QStringLiteral("STATUS: Locked"));
        // The second click is judged by the stored status, not by the label, so it is refused and
        // the agency keeps one row.
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kNotLocked);
        QTest::mouseClick(form.btncreate, Qt::LeftButton);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.status(id), QStringLiteral("Completed"));
        QCOMPARE(s.serverRows(), 1);
    }

    void listSendsItsCurrentPlanWhichThenLeavesTheList()
    {
        Sending s;
        const qint64 id = s.addFullPlan();
        // Created after the plan was stored, so the plan is in the list and, as its only row, is
        // the one the button sends without a row being clicked.
        Tispviewer list;
        list.show();
        QCOMPARE(list.rowCount(), 1);
        s.dialogs.expect(Dialogs::Kind::Plain, IspSend::kSent);
        QTest::mouseClick(list.Button2, Qt::LeftButton);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(s.status(id), QStringLiteral("Completed"));
        QCOMPARE(s.serverRows(), 1);
    }
};

TENDREL_TEST_MAIN(TestIspSend)
#include "tst_ispsend.moc"
