/*
 * Drives the pending-assessment list window with mouse clicks and key presses, and checks the
 * outcome in the grid's model, the mnloc30 table and the contexts passed to the assessment opener.
 * A test builds a Pending, inserts its rows, opens the window so that the load finds them, and
 * then acts on it. Boxes are answered by expectations queued before the click that raises them, or
 * by a key press through UserInput. Closing may destroy the window a little later, so tests wait
 * for the guarded pointer to turn null.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "Region.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "UserInput.h"
#include "assessment/AssessmentOpening.h"
#include "lists/AssessmentListGrid.h"
#include "lists/frmincompletedforms.h"
#include "platform/session/Session.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

namespace {
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete this assessment.\nDeleting an assessment is an unrecoverable process.");

// Members are built in the order written, so db, system and clock must stay above the session that
// is initialised from them.
struct Pending {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    // Turns null when the window is destroyed, which is how tests see that the list has closed.
    QPointer<TIncompletedForms> list;
    QList<OpenContext> opened;

    // Records what would be opened instead of showing an assessment. The lambda holds this
    // fixture's address, so it must not stay installed after the fixture is gone.
    Pending() { AssessmentOpening::setOpener([this](const OpenContext& c, QWidget*) { opened.append(c); }); }
    ~Pending()
    {
        AssessmentOpening::setOpener({});
        // Runs while the database and session still exist. If the window has already closed and
        // destroyed itself, the pointer is null and the delete does nothing.
        delete list.data();
    }
    // The status is a QVariant so that a test can store NULL as well as text. The returned id is
    // what an opened context carries as its formId.
    qint64 add(const QString& last, const QVariant& status)
    {
        return db.insertAssessment({{QStringLiteral("A0500C"), last}, {QStringLiteral("A0500A"), QStringLiteral("Ann")},
                                    {QStringLiteral("A0600A"), QStringLiteral("111223333")}, {QStringLiteral("status"), status}});
    }
    void open()
    {
        list = new TIncompletedForms;
        list->show();
    }
    // The list shown and active, as the nurse works in it.
    void openActive()
    {
        // Keyboard tests need the active window, because QApplication reports a focus widget only
        // for that one.
        open();
        QApplication::setActiveWindow(list);
        QVERIFY(QTest::qWaitForWindowActive(list));
    }
    // Counts the table's rows whatever their status, so a deletion shows here even if the grid
    // were not refreshed.
    int rows() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM mnloc30")).toInt(); }
    QStringList shownNames() const
    {
        QStringList names;
        const QAbstractItemModel* model = list->DBGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names.append(model->index(r, 0).data().toString());
        return names;
    }
    // Sets the current index, which is what Open and Delete act on, rather than just the
    // selection.
    void selectRow(int row) { list->DBGrid1->setCurrentIndex(list->DBGrid1->model()->index(row, 0)); }
};
}  // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which QtTest then runs
// once per row.
class TestPendingForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsPendingRowsOnly()
    {
        Pending p;
        p.add(QStringLiteral("Adams"), QStringLiteral("Pending"));
        p.add(QStringLiteral("Baker"), QStringLiteral("Locked"));
        // A NULL status and, in the next row, an empty one both count as not pending, just like
        // Locked.
        p.add(QStringLiteral("Clark"), QVariant());
        p.add(QStringLiteral("Davis"), QStringLiteral(""));
        p.add(QStringLiteral("Evans"), QStringLiteral("Pending"));
        p.open();
        QCOMPARE(p.list->windowTitle(), QStringLiteral("Pending Forms"));
        QCOMPARE(p.shownNames(), QStringList({"Adams", "Evans"}));
    }

    // The assessment date reads as the form names it, month first, whatever
    // the region, and shows whole in its column.
    void assessmentDateReadsMonthFirst_data()
    {
        QTest::addColumn<QString>("region");
        for (const QString& region : Region::all())
            QTest::newRow(qPrintable(region)) << region;
    }
    void assessmentDateReadsMonthFirst()
    {
        QFETCH(QString, region);
        // Declared before the fixture, so the region is set before the window is built and
        // outlives it.
        const Region on(region);
        Pending p;
        // The date doubles as the last name, so March comes before December by name as well as by
        // insertion. 5 March tells the two orders apart: month first gives 03/05, day first would
        // give 05/03.
        for (const char* date : {"2026-03-05", "2026-12-31"})
            p.db.insertAssessment({{QStringLiteral("A0500C"), QString::fromLatin1(date)}, {QStringLiteral("A2300"), QString::fromLatin1(date)},
                                   {QStringLiteral("status"), QStringLiteral("Pending")}});
        p.open();
        const QTableView* grid = p.list->DBGrid1;
        QStringList dates;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            dates.append(grid->model()->index(r, 2).data().toString());
            // Strictly narrower than the column, so the text is not cut off.
            QVERIFY(grid->fontMetrics().horizontalAdvance(dates.last()) < grid->columnWidth(2));
        }
        QCOMPARE(dates, QStringList({"03/05/2026", "12/31/2026"}));
    }

    // Twelve rows take Qt's default row numbers, which start at 1, to two digits. A header with
    // empty text passes too, as long as it is more than 4 pixels wide.
    void rowIndicatorShowsNoClippedNumbers()
    {
        Pending p;
        for (int i = 0; i < 12; ++i)
            p.add(QStringLiteral("Row%1").arg(i), QStringLiteral("Pending"));
        p.open();
        const QHeaderView* indicator = p.list->DBGrid1->verticalHeader();
        const QFontMetrics metrics(indicator->font());
        for (int r = 0; r < p.list->DBGrid1->model()->rowCount(); ++r) {
            const QString text = p.list->DBGrid1->model()->headerData(r, Qt::Vertical).toString();
            QVERIFY2(metrics.horizontalAdvance(text) < indicator->width() - 4, qPrintable(text));
        }
    }

    void openShowsTheChosenRowAndClosesTheList()
    {
        Pending p;
        p.add(QStringLiteral("Adams"), QStringLiteral("Pending"));
        const qint64 second = p.add(QStringLiteral("Baker"), QStringLiteral("Pending"));
        p.open();
        // The second row is chosen so that opening the first one regardless would show up as a
        // wrong formId.
        p.selectRow(1);
        QTest::mouseClick(p.list->Button1, Qt::LeftButton);
        QCOMPARE(p.opened.size(), 1);
        QCOMPARE(p.opened.first().mode, OpenMode::Pending);
        QCOMPARE(p.opened.first().formId, second);
        QTRY_VERIFY(!p.list);
    }

    void deleteAsksThenRemovesTheRowWithItsAuditRow()
    {
        Pending p;
        const qint64 adams = p.add(QStringLiteral("Adams"), QStringLiteral("Pending"));
        p.add(QStringLiteral("Baker"), QStringLiteral("Pending"));
        p.add(QStringLiteral("Clark"), QStringLiteral("Pending"));
        p.open();

        // Queued before the click because the question is asked and answered during it. Answering
        // No must leave all three rows.
        p.dialogs.expect(Dialogs::Kind::Information, kDeleteQuestion, Dialogs::Button::No);
        QTest::mouseClick(p.list->Button3, Qt::LeftButton);
        QCOMPARE(p.shownNames().size(), 3);

        // Several rows selected: only the current one goes.
        p.list->DBGrid1->selectAll();
        // NoUpdate moves the current index to Baker without touching the selection, so all three
        // rows stay selected when Delete is clicked.
        p.list->DBGrid1->selectionModel()->setCurrentIndex(p.list->DBGrid1->model()->index(1, 0), QItemSelectionModel::NoUpdate);
        p.dialogs.expect(Dialogs::Kind::Information, kDeleteQuestion, Dialogs::Button::Yes);
        QTest::mouseClick(p.list->Button3, Qt::LeftButton);
        QCOMPARE(p.shownNames(), QStringList({"Adams", "Clark"}));
        // With Baker gone the grid holds Adams and Clark, so row 0 is Adams.
        p.selectRow(0);
        p.dialogs.expect(Dialogs::Kind::Information, kDeleteQuestion, Dialogs::Button::Yes);
        QTest::mouseClick(p.list->Button3, Qt::LeftButton);
        QCOMPARE(p.shownNames(), QStringList({"Clark"}));
        VERIFY_DIALOGS(p.dialogs);

        QCOMPARE(p.db.scalar(QStringLiteral("SELECT COUNT(*) FROM mnloc30 WHERE FORMID = ?"), {adams}).toInt(), 0);
        // Two log entries are expected, in order of deletion, so the answer No left none. The
        // digits are the last four of 111223333, and the blank before them comes from the stored
        // columns, since the query joins Name and Social directly.
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT group_concat(Action || ' ' || Name || Social, ';') FROM transaction_log")).toString(),
                 QStringLiteral("Deleted Baker, Ann 3333;Deleted Adams, Ann 3333"));
    }

    void deletingTheLastRowClosesTheList()
    {
        Pending p;
        p.add(QStringLiteral("Adams"), QStringLiteral("Pending"));
        p.open();
        p.dialogs.expect(Dialogs::Kind::Information, kDeleteQuestion, Dialogs::Button::Yes);
        QTest::mouseClick(p.list->Button3, Qt::LeftButton);
        // Deleting the last row closes the window, whereas a list that is empty from the start
        // stays open, as anEmptyListDoesNothing checks.
        QTRY_VERIFY(!p.list);
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT COUNT(*) FROM mnloc30")).toInt(), 0);
        VERIFY_DIALOGS(p.dialogs);
    }

    // Return, or Enter on the keypad, opens the chosen row, as a double
    // click does: in the grid, and on any button, Delete too; pressed again
    // in whatever box opens, it deletes nothing.
    void returnOpensTheChosenRowAndNeverDeletes_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // These are object names, looked up later with findChild. Three widgets and two keys give
        // six runs.
        for (const char* focus : {"DBGrid1", "Button3", "Button1"}) {
            QTest::addRow("Return on %s", focus) << focus << Qt::Key_Return << Qt::KeyboardModifiers();
            QTest::addRow("keypad Enter on %s", focus) << focus << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        }
    }
    void returnOpensTheChosenRowAndNeverDeletes()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Pending p;
        p.add(QStringLiteral("Adams"), QStringLiteral("Pending"));
        const qint64 chosen = p.add(QStringLiteral("Baker"), QStringLiteral("Pending"));
        p.openActive();
        p.selectRow(1);
        // The focus has been on every button before.
        for (QPushButton* button : p.list->findChildren<QPushButton*>())
            button->setFocus(Qt::TabFocusReason);
        auto* target = p.list->findChild<QWidget*>(focus);
        target->setFocus(Qt::TabFocusReason);
        // Confirms that the focus arrived, so the key press below really starts from the widget
        // named in the row.
        QCOMPARE(QApplication::focusWidget(), target);

        // No box may turn up on the way. Both rows must remain, and the opener must have been
        // called exactly once, for Baker.
        QCOMPARE(UserInput::pressThroughBoxes(target, key, modifiers), QStringList());
        QCOMPARE(p.rows(), 2);
        QCOMPARE(p.opened.size(), 1);
        QCOMPARE(p.opened.first().formId, chosen);
        QTRY_VERIFY(!p.list);
    }

    // Return in the question answers No: a second Return never deletes.
    void returnInTheDeleteQuestionKeepsTheAssessment_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void returnInTheDeleteQuestionKeepsTheAssessment()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Pending p;
        p.add(QStringLiteral("Adams"), QStringLiteral("Pending"));
        p.openActive();
        // No answer is queued in the scripted dialogs here; the key itself answers the question
        // that the click raises. The result lists the boxes met, so exactly one question is
        // expected.
        const QStringList met = UserInput::answerBoxesWith(key, [&] { QTest::mouseClick(p.list->Button3, Qt::LeftButton); }, modifiers);
        QCOMPARE(met, QStringList({kDeleteQuestion}));
        QCOMPARE(p.rows(), 1);
        QCOMPARE(p.shownNames(), QStringList({"Adams"}));
        QVERIFY(p.opened.isEmpty());
    }

    void anEmptyListDoesNothing()
    {
        Pending p;
        p.open();
        QTest::mouseClick(p.list->Button1, Qt::LeftButton);
        QTest::mouseClick(p.list->Button3, Qt::LeftButton);
        // An item view receives its mouse events on the viewport, so the double click is sent
        // there and not to the grid itself.
        QTest::mouseDClick(p.list->DBGrid1->viewport(), Qt::LeftButton);
        QCOMPARE(UserInput::pressThroughBoxes(p.list->DBGrid1, Qt::Key_Return), QStringList());
        QVERIFY(p.opened.isEmpty());
        QVERIFY(p.list);
        VERIFY_DIALOGS(p.dialogs);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
TENDREL_TEST_MAIN(TestPendingForms)
#include "tst_pendingforms.moc"
