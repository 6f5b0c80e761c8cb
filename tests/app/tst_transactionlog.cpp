/*
 * Checks that the transaction log comes back newest first by its real date and time, both from the
 * reader and in the viewer's grid. Each test fills its own database through log(), which stores
 * date and time as text, and then compares only the Name column of what is listed.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "app/TransactionLog.h"
#include "app/TransactionLogRows.h"
#include "platform/session/Session.h"
#include "platform/system/LocaleFormats.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTimer>

namespace {
// Date and time are bound as the text given, so a test can store values that no date parser
// accepts. Username and Action are the same in each row.
void log(TestDatabase& db, const QString& date, const QString& time, const QString& name)
{
    db.run(QStringLiteral("INSERT INTO transaction_log (Username, \"Date\", \"Time\", Action, Name) VALUES ('n', ?, ?, 'Created', ?)"),
           {date, time, name});
}

QStringList names(const QList<QStringList>& rows)
{
    QStringList result;
    // Name is the fifth column of a row, index 4, both here and in the viewer's model.
    for (const QStringList& r : rows)
        result.append(r.at(4));
    return result;
}
}  // namespace

class TestTransactionLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sorting the stored text would fail here: "9:00:00 PM" sorts above "11:00:00 PM", and
    // "12/31/2023" above "1/1/2024". 12:30 PM is half past noon, so it belongs below 1 PM and
    // above 10 AM. Rows whose time cannot be read go last, the later insert first.
    void newestFirstByTheRealTime()
    {
        TestDatabase db;
        log(db, QStringLiteral("1/1/2024"), QStringLiteral("10:00:00 AM"), QStringLiteral("new year morning"));
        log(db, QStringLiteral("12/31/2023"), QStringLiteral("11:00:00 PM"), QStringLiteral("eve 11 PM"));
        log(db, QStringLiteral("12/31/2023"), QStringLiteral("9:00:00 PM"), QStringLiteral("eve 9 PM"));
        log(db, QStringLiteral("12/31/2023"), QStringLiteral("12:30:00 PM"), QStringLiteral("eve 12:30 PM"));
        log(db, QStringLiteral("garbled"), QStringLiteral("?"), QStringLiteral("unreadable older"));
        log(db, QStringLiteral("12/31/2023"), QStringLiteral("1:00:00 PM"), QStringLiteral("eve 1 PM"));
        log(db, QStringLiteral("12/31/2023"), QStringLiteral("10:00:00 AM"), QStringLiteral("eve 10 AM"));
        log(db, QStringLiteral("12/31/2023"), QStringLiteral(""), QStringLiteral("unreadable newer"));
        // The locale is fixed so that month/day order and AM/PM do not depend on the machine
        // running the test.
        const auto rows = TransactionLogRows::readNewestFirst(db.connection(), LocaleFormats(QLocale(QLocale::English, QLocale::UnitedStates)));
        QCOMPARE(names(rows), QStringList({"new year morning", "eve 11 PM", "eve 9 PM", "eve 1 PM", "eve 12:30 PM", "eve 10 AM",
                                           "unreadable newer", "unreadable older"}));
    }

    void viewerListsTheRows()
    {
        TestDatabase db;
        FakeSystem system;
        FakeClock clock;
        ScriptedDialogs dialogs;
        Session session(db.settings(), system, clock);
        log(db, QStringLiteral("3/1/2024"), QStringLiteral("8:00:00 AM"), QStringLiteral("older"));
        log(db, QStringLiteral("3/2/2024"), QStringLiteral("8:00:00 AM"), QStringLiteral("newer"));
        // The QPointer turns null when the viewer is deleted, which the end of the test waits for.
        QPointer<TTransLog> viewer = new TTransLog;
        QStringList seen;
        QStringList indicators;
        QObject scope;  // the timer dies with the test
        // Queued before exec(), which blocks; the timer then fires inside the viewer's own event
        // loop.
        QTimer::singleShot(0, &scope, [&] {
            const QAbstractItemModel* model = viewer->DBGrid1->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                seen.append(model->index(r, 4).data().toString());
                // the narrow row indicator shows no (cut-off) row numbers
                indicators.append(model->headerData(r, Qt::Vertical).toString());
            }
            // Ends exec(); without it the test would hang.
            viewer->close();
        });
        viewer->exec();
        QCOMPARE(seen, QStringList({"newer", "older"}));
        QCOMPARE(indicators, QStringList({"", ""}));
        QTRY_VERIFY(!viewer);
        VERIFY_DIALOGS(dialogs);
    }
};

TENDREL_TEST_MAIN(TestTransactionLog)
#include "tst_transactionlog.moc"
