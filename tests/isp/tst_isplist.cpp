/*
 * Drives the plan list, its assessment picker and the plan form with mouse clicks and key presses,
 * then checks what the windows show and which rows the test database holds. A typical case adds
 * rows to a fixture, opens the list, registers the boxes and modal windows it expects, and then
 * clicks. That order matters: a click that opens a modal window does not return until the window
 * closes, so its handler must be registered beforehand and must close it. What a handler learns is
 * carried out through captured locals and compared after the click.
 */
#include "TestMain.h"

#include "IspFixture.h"
#include "Region.h"
#include "UserInput.h"
#include "app/frmtendrel.h"
#include "isp/ISPForms.h"
#include "isp/frm278.h"
#include "isp/frmimport.h"
#include "platform/data/CodePoints.h"
#include "platform/data/DbError.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace {
// Compared as a whole with the text of the box that was met, so its wording, spelling and \r\n
// must match the list's question exactly.
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete this record?\r\nThis process is irreversable.");

// The database fixture together with the window under test. As a member of the derived struct, the
// window is destroyed before the fixture it works on.
struct List : IspFixture {
    std::unique_ptr<Tispviewer> list;

    // Can be called again in one case: the new window is built and takes the place of the old one,
    // which is then destroyed. The delete case uses this to show a plan added after its first
    // open().
    void open()
    {
        list = std::make_unique<Tispviewer>();
        list->show();
    }
    // The list shown and active, as the nurse works in it.
    void openActive()
    {
        // For cases that press keys: QApplication::focusWidget() reports a widget of the active
        // window, so being visible is not enough for them.
        open();
        QApplication::setActiveWindow(list.get());
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
    }
    // Clicks the filter's button on its round box, as a user does.
    void choose(QRadioButton* radio) { QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(7, radio->height() / 2)); }
    // Gives the display text of one column from top to bottom, in the order of the model. Column 0
    // is the status, 1 the last name, 2 the first name, 3 the Medicaid number, 4 and 5 the from
    // and to dates.
    QStringList shown(int column = 1) const
    {
        QStringList names;
        const QAbstractItemModel* model = list->DBGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names.append(model->index(r, column).data().toString());
        return names;
    }
};
// Runs the action and closes each window it opens (the boxes apart): a plan
// form is named "plan" and its key, another window by its title.
QStringList windowsOpenedBy(const std::function<void()>& action)
{
    QStringList opened;
    // Context of the connection below. It is declared after the list of names, so it is destroyed
    // first and the lambda cannot run with a dangling reference.
    QObject scope;
    QTimer watch;
    // The timer ticks inside the event loop of the modal window, which is how it gets a turn while
    // action() is still waiting for that window to close.
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, &scope, [&opened] {
        QWidget* window = QApplication::activeModalWidget();
        // Message boxes stay open here, because the action itself is expected to deal with them,
        // as UserInput::pressThroughBoxes does.
        if (!window || qobject_cast<QMessageBox*>(window))
            return;
        // The key is read before close(), since the form may be gone once its modal loop has
        // ended.
        if (auto* form = qobject_cast<Tfrm2781*>(window))
            opened.append(QStringLiteral("plan ") + form->autoid);
        else
            opened.append(window->windowTitle());
        // Ends the window's modal loop so that the action can go on; without it the case would
        // hang.
        window->close();
    });
    watch.start();
    action();
    return opened;
}
}  // namespace

// QTest runs each private slot as a case and calls a slot ending in _data first to supply its
// rows. The cases share no state: each builds its own fixture, so they can run alone or in another
// order.
class TestIspList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listDoesNotOpenWithoutTheServer()
    {
        // The argument false gives a fixture without the server, so building the list directly
        // throws DbError.
        IspFixture f(false);
        QVERIFY_THROWS_EXCEPTION(DbError, Tispviewer());

        // From the main window: the error is shown and no list opens.
        f.dialogs.expectErrorContaining(QStringLiteral("agency's server"));
        // The same failure by way of the main window's button must end in a message box instead of
        // an exception, and must leave the ispviewer pointer null.
        auto* window = new TTendrel(*f.session);
        QTest::mouseClick(window->BtnFrm2060, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(!ispviewer);
        delete window;
    }

    void mainWindowOpensTheList()
    {
        IspFixture f;
        auto* window = new TTendrel(*f.session);
        // Runs while the click below is still waiting in the list's modal loop; list->close() is
        // what lets that click return.
        whenModal<Tispviewer>([](Tispviewer* list) {
            QCOMPARE(list->windowTitle(), QStringLiteral("ISP Forms"));
            QCOMPARE(list->size(), QSize(547, 364));
            list->close();
        });
        QTest::mouseClick(window->BtnFrm2060, Qt::LeftButton);
        // The pointer is still set after the list has been closed, in contrast to the failed
        // opening above, where it stays null.
        QVERIFY(ispviewer);
        delete window;
    }

    void showsPlansNotSentOrderedByNameIgnoringCase()
    {
        // Avery is Completed and must be left out, while "pending" in small letters must count
        // like "Pending". A sort that minds case would put Baker before adams and Ann before al,
        // so both names prove that case is ignored.
        List l;
        l.addPlan({{"LAST_NAME", "Baker"}, {"FIRST_NAME", "Ann"}, {"STATUS", "Pending"}});
        l.addPlan({{"LAST_NAME", "adams"}, {"FIRST_NAME", "Zed"}, {"STATUS", "Locked"}, {"MEDICAID", 12345678}});
        l.addPlan({{"LAST_NAME", "Avery"}, {"STATUS", "Completed"}});
        l.addPlan({{"LAST_NAME", "Cole"}, {"STATUS", "pending"}});
        l.addPlan({{"LAST_NAME", "Baker"}, {"FIRST_NAME", "al"}, {"STATUS", "Pending"}});
        l.open();
        QCOMPARE(l.shown(), QStringList({"adams", "Baker", "Baker", "Cole"}));
        QCOMPARE(l.shown(2), QStringList({"Zed", "al", "Ann", ""}));
        // The first row is adams, whose number must appear as plain digits without group
        // separators.
        QCOMPARE(l.shown(3).first(), QStringLiteral("12345678"));
        // A seventh column exists in the model but stays hidden from the user.
        QVERIFY(l.list->DBGrid1->isColumnHidden(6));
    }

    // The six columns fit the grid with its scroll bar; a date fits its column.
    void everyColumnFitsTheGrid()
    {
        // Thirty plans are enough to need the vertical scroll bar, which takes width from the
        // viewport; the columns have to fit into what is left.
        List l;
        for (int i = 0; i < 30; ++i)
            l.addPlan({{"LAST_NAME", "Abcdefghijklmnopqrst"}, {"STATUS", "Pending"}, {"ISP_FROM", QDate(2021, 12, 28)},
                       {"ISP_TO", QDate(2022, 12, 27)}, {"MEDICAID", 888888888}});
        l.open();
        QTableView* grid = l.list->DBGrid1;
        QVERIFY(QTest::qWaitForWindowExposed(l.list.get()));
        // Waits for the scroll bar, as the layout may settle a little after the window is exposed.
        // Measured earlier, the viewport could still be too wide and the check would prove less.
        QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
        int used = 0;
        for (int c = 0; c < 6; ++c)
            used += grid->columnWidth(c);
        QVERIFY2(used <= grid->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(used).arg(grid->viewport()->width())));
        // The date is measured as the model displays it, so the check follows the real format
        // instead of a sample written here.
        const QString to = grid->model()->index(0, 5).data().toString();
        QVERIFY(!to.isEmpty());
        // Strictly less, so that some room is left beside the text; a text exactly as wide as the
        // column would fail.
        QVERIFY(grid->fontMetrics().horizontalAdvance(to) < grid->columnWidth(5));
        QVERIFY(grid->fontMetrics().horizontalAdvance(QStringLiteral("888888888")) < grid->columnWidth(3));
        // The headings of the two name columns, 1 and 2, are not part of this check.
        for (int c : {0, 3, 4, 5})
            QVERIFY(grid->horizontalHeader()->sectionSizeHint(c) <= grid->columnWidth(c));
    }

    // A plan from 2 January 2027 reads so in the list, the form and the
    // picker's assessment dates alike, month first, whatever the region.
    void datesReadMonthFirstInTheListTheFormAndThePicker_data()
    {
        // One row for each region, named after it, so a failure tells which regional setting broke
        // the format.
        QTest::addColumn<QString>("region");
        for (const QString& region : Region::all())
            QTest::newRow(qPrintable(region)) << region;
    }
    void datesReadMonthFirstInTheListTheFormAndThePicker()
    {
        QFETCH(QString, region);
        // Declared before the fixture and the windows, so it outlives them all: the region is in
        // place from before they are built until after they are gone.
        const Region on(region);
        List l;
        // 2 January tells the two orders apart: month first it reads 01/02/2027, day first
        // 02/01/2027. The end date, 1 January, reads the same either way and checks only the rest
        // of the format.
        const qint64 id = l.addPlan({{"LAST_NAME", "Adams"}, {"STATUS", "Pending"}, {"ISP_FROM", QDate(2027, 1, 2)},
                                     {"ISP_TO", QDate(2028, 1, 1)}});
        // 5 March and 3 April are also valid dates with day and month swapped, so a wrong order
        // would show as a different text in the picker.
        l.db.insertAssessment({{"A0500C", "Baker"}, {"A2300", "2026-03-05"}, {"A0900", "1950-04-03"}, {"status", "Pending"}});
        l.open();
        QCOMPARE(l.shown(4), QStringList({"01/02/2027"}));
        QCOMPARE(l.shown(5), QStringList({"01/01/2028"}));

        {
            // The form lives in its own block and is gone before the picker opens. Its autoid is
            // set before show(), because it tells the form which plan to display.
            Tfrm2781 form;
            form.autoid = QString::number(id);
            form.show();
            QCOMPARE(form.dt6a->text(), QStringLiteral("01/02/2027"));
            QCOMPARE(form.dt6b->text(), QStringLiteral("01/01/2028"));
        }

        whenModal<TImportMnloc>([](TImportMnloc* picker) {
            const QAbstractItemModel* model = picker->DBGrid1->model();
            QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("03/05/2026"));
            QCOMPARE(model->index(0, 7).data().toString(), QStringLiteral("04/03/1950"));
            QTest::mouseClick(picker->Button2, Qt::LeftButton);
        });
        // Button2 leaves the picker without a choice, and the list then shows this box. It is
        // expected here only so that the case can end without making a plan.
        l.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("No MNLoc selected"));
        QTest::mouseClick(l.list->Button4, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
    }

    void filterShowsOneStatusAndStaysAcrossRefreshes()
    {
        List l;
        l.addPlan({{"LAST_NAME", "Adams"}, {"STATUS", "Pending"}});
        l.addPlan({{"LAST_NAME", "Baker"}, {"STATUS", "Locked"}});
        const qint64 cole = l.addPlan({{"LAST_NAME", "Cole"}, {"STATUS", "Pending"}});
        l.open();
        // Pending leaves Adams and Cole, so row 1 is Cole; with all three plans shown, row 1 would
        // be Baker. The row must therefore be picked after the filter, and currentAutoId() is
        // checked before anything is deleted.
        l.choose(l.list->RadioPending);
        QCOMPARE(l.shown(), QStringList({"Adams", "Cole"}));
        l.choose(l.list->RadioLocked);
        QCOMPARE(l.shown(), QStringList({"Baker"}));
        l.choose(l.list->RadioPending);
        l.list->DBGrid1->setCurrentIndex(l.list->DBGrid1->model()->index(1, 0));
        QCOMPARE(l.list->currentAutoId(), cole);
        l.dialogs.expect(Dialogs::Kind::Warning, kDeleteQuestion, Dialogs::Button::Yes);
        QTest::mouseClick(l.list->Button3, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
        // The list has been read again after the deletion and Baker, who is Locked, is still left
        // out: the refresh kept the filter. Choosing all then shows that Cole alone was deleted.
        QCOMPARE(l.shown(), QStringList({"Adams"}));
        l.choose(l.list->RadioAll);
        QCOMPARE(l.shown(), QStringList({"Adams", "Baker"}));
    }

    void deleteAsksFirstAndOnlyWhenThereIsARow()
    {
        List l;
        // First part: with no plan there is no current row, and delete, send and double click must
        // do nothing at all. No box is registered for them.
        l.open();
        QTest::mouseClick(l.list->Button3, Qt::LeftButton);  // asks nothing
        QTest::mouseClick(l.list->Button2, Qt::LeftButton);  // sends nothing
        QTest::mouseDClick(l.list->DBGrid1->viewport(), Qt::LeftButton);  // opens nothing
        VERIFY_DIALOGS(l.dialogs);

        l.addPlan({{"LAST_NAME", "Adams"}, {"STATUS", "Pending"}});
        // Opens a fresh list, as the plan was written straight to the database after the first one
        // had opened.
        l.open();
        l.dialogs.expect(Dialogs::Kind::Warning, kDeleteQuestion, Dialogs::Button::No);
        QTest::mouseClick(l.list->Button3, Qt::LeftButton);
        // Checked between the two questions, so that a deletion despite the answer No is not
        // hidden by the later Yes.
        QCOMPARE(l.planCount(), 1);
        l.dialogs.expect(Dialogs::Kind::Warning, kDeleteQuestion, Dialogs::Button::Yes);
        QTest::mouseClick(l.list->Button3, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
        QCOMPARE(l.planCount(), 0);
        QCOMPARE(l.list->rowCount(), 0);
    }

    // Return, or Enter on the keypad, in the grid opens the chosen plan, as a
    // double click does; on a button it does nothing: the list has no
    // default button, so it never makes, sends or deletes a plan. Pressed
    // again in whatever box opens, it changes nothing.
    void returnOpensTheChosenPlanAndNeverDeletesOrSends_data()
    {
        // Gives eleven rows: five widgets with both keys, and the filter with Return. The names
        // must be the object names of the widgets, as the case looks them up with findChild;
        // RadioPending is taken from its member instead.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        for (const char* focus : {"DBGrid1", "Button1", "Button4", "Button2", "Button3"}) {
            QTest::addRow("Return on %s", focus) << focus << Qt::Key_Return << Qt::KeyboardModifiers();
            // A real Enter key on the keypad arrives with KeypadModifier set, so the press carries
            // it too.
            QTest::addRow("keypad Enter on %s", focus) << focus << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        }
        QTest::newRow("Return on the filter") << "RadioPending" << Qt::Key_Return << Qt::KeyboardModifiers();
    }
    void returnOpensTheChosenPlanAndNeverDeletesOrSends()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        List l;
        // Both plans are Locked because the list refuses to send any other; a stray send would not
        // be stopped by that refusal and would show. The pending assessment likewise gives a stray
        // import something to choose.
        l.addPlan({{"LAST_NAME", "Adams"}, {"STATUS", "Locked"}});
        const qint64 chosen = l.addPlan({{"LAST_NAME", "Baker"}, {"STATUS", "Locked"}});
        l.db.insertAssessment({{"A0500C", "Clark"}, {"status", "Pending"}});
        l.openActive();
        // The second row is made current, so that opening the chosen plan differs from simply
        // opening the first one.
        l.list->DBGrid1->setCurrentIndex(l.list->DBGrid1->model()->index(1, 0));
        // The focus has been on every button before.
        for (QPushButton* button : l.list->findChildren<QPushButton*>())
            button->setFocus(Qt::TabFocusReason);
        // In a Qt dialog an auto-default button becomes the default when it takes the focus.
        // Having visited them all, the list would now have such a button if any were still
        // auto-default, and Return in the grid or on the filter could press it.
        auto* target = focus == QLatin1String("RadioPending") ? l.list->RadioPending : l.list->findChild<QWidget*>(focus);
        target->setFocus(Qt::TabFocusReason);
        // Makes sure the key goes to the intended widget; otherwise a row that expects nothing to
        // happen could pass without testing anything.
        QCOMPARE(QApplication::focusWidget(), target);

        QStringList met;
        // Two results come from one press: the boxes met are stored through the capture, and the
        // windows opened are returned by the helper.
        const QStringList opened = windowsOpenedBy([&] { met = UserInput::pressThroughBoxes(target, key, modifiers); });
        QCOMPARE(met, QStringList());
        QCOMPARE(opened, focus == QLatin1String("DBGrid1") ? QStringList({QStringLiteral("plan %1").arg(chosen)}) : QStringList());
        QCOMPARE(l.planCount(), 2);
        // Two plans, still Locked: none was added, deleted or moved to another status.
        QCOMPARE(l.shown(0), QStringList({"Locked", "Locked"}));
    }

    // Return in the delete question answers No: a second Return never deletes.
    void returnInTheDeleteQuestionKeepsThePlan()
    {
        List l;
        l.addPlan({{"LAST_NAME", "Adams"}, {"STATUS", "Pending"}});
        l.openActive();
        // The click opens the question and Return is pressed in it. Comparing the boxes met proves
        // that the question was asked, so the plan was not kept merely because nothing happened.
        const QStringList met = UserInput::answerBoxesWith(Qt::Key_Return, [&] { QTest::mouseClick(l.list->Button3, Qt::LeftButton); });
        QCOMPARE(met, QStringList({kDeleteQuestion}));
        QCOMPARE(l.planCount(), 1);
        QCOMPARE(l.list->rowCount(), 1);
    }

    // In the picker Return, or Enter on the keypad, chooses the row as a
    // double click does; in an empty list it chooses nothing.
    void returnInThePickerChoosesTheRow_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return on a row") << false << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter on a row") << false << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Return in an empty list") << true << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter in an empty list") << true << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void returnInThePickerChoosesTheRow()
    {
        QFETCH(bool, empty);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        IspFixture f;
        // With two assessments the second is made current further down, so Baker in the result
        // proves that the chosen row was taken and not the first.
        if (!empty) {
            f.db.insertAssessment({{"A0500C", "Adams"}, {"status", "Pending"}});
            f.db.insertAssessment({{"A0500C", "Baker"}, {"status", "Locked"}});
        }
        TImportMnloc picker;
        picker.show();
        QApplication::setActiveWindow(&picker);
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        if (!empty)
            picker.DBGrid1->setCurrentIndex(picker.DBGrid1->model()->index(1, 0));
        picker.DBGrid1->setFocus(Qt::TabFocusReason);
        QCOMPARE(UserInput::pressThroughBoxes(picker.DBGrid1, key, modifiers), QStringList());
        // A choice sets result and closes the picker. In an empty list result stays false and the
        // picker stays open, which is why isVisible() is compared with empty itself.
        QCOMPARE(picker.result, !empty);
        QCOMPARE(picker.isVisible(), empty);
        // currentRecord() must still give the chosen assessment after the picker has closed.
        if (!empty)
            QCOMPARE(picker.currentRecord()->value(QStringLiteral("A0500C")).toString(), QStringLiteral("Baker"));
    }

    void newIspAddsAPendingPlanAndOpensIt()
    {
        List l;
        l.open();
        QString opened;
        whenModal<Tfrm2781>([&opened](Tfrm2781* form) {
            opened = form->autoid;
            form->close();
        });
        QTest::mouseClick(l.list->Button1, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
        QCOMPARE(l.planCount(), 1);
        // The table holds a single plan at this point, so the query needs no condition to find the
        // new key.
        const qint64 id = l.db.scalar(QStringLiteral("SELECT AUTOID FROM frmH1700")).toLongLong();
        QCOMPARE(opened, QString::number(id));
        const ServicePlan plan = l.plan(id);
        QCOMPARE(plan.text(QStringLiteral("STATUS")), QStringLiteral("Pending"));
        // The name is NULL in the new plan, not an empty text.
        QVERIFY(plan.value(QStringLiteral("LAST_NAME")).isNull());
        // The list shows the new plan after the form has closed, without being opened again.
        QCOMPARE(l.shown(0), QStringList({"Pending"}));
    }

    void sendRefusesAPlanThatIsNotLocked()
    {
        List l;
        l.addPlan({{"LAST_NAME", "Adams"}, {"STATUS", "Pending"}});
        l.open();
        // A Pending plan meets this refusal; no other box is registered for the click.
        l.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Form must be locked"));
        QTest::mouseClick(l.list->Button2, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
    }

    void importWithoutAChoiceAddsNothing()
    {
        List l;
        l.db.insertAssessment({{"A0500C", "Adams"}, {"status", "Pending"}});
        l.open();
        // Button2 closes the picker without a choice even though there is an assessment to choose;
        // the plan count must stay at zero.
        whenModal<TImportMnloc>([](TImportMnloc* picker) { QTest::mouseClick(picker->Button2, Qt::LeftButton); });
        l.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("No MNLoc selected"));
        QTest::mouseClick(l.list->Button4, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
        QCOMPARE(l.planCount(), 0);
    }

    void importCopiesTheChosenIdentity_data()
    {
        // The plan stores the Medicaid number as an integer, so "012345678" becomes 12345678
        // without its leading zero. A plus sign, also with spaces around it, an N and an empty
        // text are no number and are stored as NULL.
        QTest::addColumn<QString>("medicaid");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("number") << "012345678" << QVariant(qint64(12345678));
        QTest::newRow("plus") << " + " << QVariant();
        QTest::newRow("N") << "N" << QVariant();
        QTest::newRow("none") << "" << QVariant();
    }
    void importCopiesTheChosenIdentity()
    {
        QFETCH(QString, medicaid);
        QFETCH(QVariant, stored);
        List l;
        // The Completed assessment is left out of the picker, which leaves two rows. Row 1 is the
        // one inserted last, behind "First", so these rows are not sorted by last name.
        l.db.insertAssessment({{"A0500C", "Other"}, {"status", "Completed"}});
        l.db.insertAssessment({{"A0500C", "First"}, {"status", "Locked"}});
        l.db.insertAssessment({{"A0500C", "Abcdefghijklmnopqrst"}, {"A0500A", "Mary"}, {"A0500B", "J"}, {"A0700", medicaid},
                               {"A0900", "1950-02-03"}, {"A0600A", "012345678"}, {"status", "Pending"}});
        l.open();
        whenModal<TImportMnloc>([](TImportMnloc* picker) {
            QCOMPARE(picker->rowCount(), 2);
            QCOMPARE(picker->DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Assesment Date"));
            QVERIFY(picker->DBGrid1->model()->headerData(4, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
            QVERIFY(picker->DBGrid1->columnWidth(2) >= 101);
            picker->DBGrid1->setCurrentIndex(picker->DBGrid1->model()->index(1, 0));
            QTest::mouseClick(picker->Button1, Qt::LeftButton);
        });
        QString opened;
        // Waits for the form, which opens after the picker has been closed with OK. Both handlers
        // have to be registered before the one click that leads through both windows.
        whenModal<Tfrm2781>([&opened](Tfrm2781* form) {
            opened = form->autoid;
            form->close();
        });
        QTest::mouseClick(l.list->Button4, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
        QCOMPARE(l.planCount(), 1);
        const ServicePlan plan = l.plan(opened.toLongLong());
        QCOMPARE(plan.text(QStringLiteral("LAST_NAME")), QStringLiteral("Abcdefghijklmnopqrst"));  // as many as the box takes
        QCOMPARE(plan.text(QStringLiteral("FIRST_NAME")), QStringLiteral("Mary"));
        QCOMPARE(plan.text(QStringLiteral("MID_INIT")), QStringLiteral("J"));
        QCOMPARE(plan.value(QStringLiteral("MEDICAID")), stored);
        QCOMPARE(plan.value(QStringLiteral("DOB")).toDate(), QDate(1950, 2, 3));
        // Stored as a number like the Medicaid number, so "012345678" loses its leading zero here
        // too.
        QCOMPARE(plan.value(QStringLiteral("SS")).toLongLong(), 12345678);
        QCOMPARE(plan.text(QStringLiteral("STATUS")), QStringLiteral("Pending"));
    }

    // A name the plan takes is copied as it is (an accent apart from its
    // letter as the one letter it shows, as the box takes it typed). One it
    // does not take as it is is copied whole all the same and named, box and
    // value, before the plan is saved; the plan's Validate names it and
    // does not lock until the nurse corrects it.
    void importCopiesWholeAndNamesWhatThePlanDoesNotTake_data()
    {
        QTest::addColumn<QStringList>("assessment");  // last, first and middle name
        QTest::addColumn<QStringList>("plan");        // as the plan holds them
        QTest::addColumn<QStringList>("told");        // the notice's lines; empty: no notice
        QTest::addColumn<QString>("validate");        // Validate's refusal; empty: the missing list
        // Builds the line for a character the box does not take. The quoted value is left out when
        // value is empty, so box "Last Name" and character U+0001 give: Last Name: U+0001 is not
        // among what the box takes, followed by kTakes.
        const auto notTaken = [](const char* box, const QString& value, const QString& named) {
            return QStringLiteral("%1%2: %3 is not among what the box takes: ")
                       .arg(QLatin1String(box), value.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(value), named)
                + kTakes;
        };
        // Builds the line for a value that is too long. "LM" in the middle initial gives: Middle
        // Init. "LM": 2 characters are more than the 1 the box takes.
        const auto tooLong = [](const char* box, const QString& value, int most) {
            return QStringLiteral("%1 \"%2\": %3 characters are more than the %4 the box takes.")
                .arg(QLatin1String(box), value)
                .arg(CodePoints::length(value))
                .arg(most);
        };
        // Validate uses the same line without the quoted value, so that part is cut from a copy:
        // Last Name "LM": becomes Last Name: and the rest stays.
        const auto refusal = [](const QString& line, const QString& value) {
            return QString(line).remove(QStringLiteral(" \"%1\"").arg(value));
        };
        const QString last25 = QStringLiteral("Abcdefghijklmnopqrstuvwxy");
        const QString last21 = QStringLiteral("Hernandez-Castellanos");
        const QString first21 = QStringLiteral("Christopher-Alexander");
        QTest::newRow("last name of 25") << QStringList {last25, "Mary", "J"} << QStringList {last25, "Mary", "J"}
                                         << QStringList {tooLong("Last Name", last25, 20)} << refusal(tooLong("Last Name", last25, 20), last25);
        QTest::newRow("last name of 21") << QStringList {last21, "Mary", "J"} << QStringList {last21, "Mary", "J"}
                                         << QStringList {tooLong("Last Name", last21, 20)} << refusal(tooLong("Last Name", last21, 20), last21);
        // The boundary: 20 characters are still taken, so there is no notice and Validate goes on
        // to the list of missing information. The 21 characters of the row above are one too many.
        QTest::newRow("last name of 20") << QStringList {"Hernandez-Castellano", "Mary", "J"}
                                         << QStringList {"Hernandez-Castellano", "Mary", "J"} << QStringList() << QString();
        QTest::newRow("first name of 21") << QStringList {"Smith", first21, ""} << QStringList {"Smith", first21, ""}
                                          << QStringList {tooLong("First Name", first21, 20)}
                                          << refusal(tooLong("First Name", first21, 20), first21);
        QTest::newRow("middle initial of 2") << QStringList {"Smith", "Mary", "LM"} << QStringList {"Smith", "Mary", "LM"}
                                             << QStringList {tooLong("Middle Init.", "LM", 1)} << refusal(tooLong("Middle Init.", "LM", 1), "LM");
        // e followed by U+0301 becomes the one letter U+00E9, which the box takes, so the plan
        // differs from the assessment here without any notice.
        QTest::newRow("an accent apart, composing é") << QStringList {"Pe\u0301rez", "Mary", ""} << QStringList {"P\u00E9rez", "Mary", ""}
                                                      << QStringList() << QString();
        // U+0113 is composed in the same way but is not taken. The notice quotes the name as the
        // assessment has it, with the accent apart, and names the composed letter.
        QTest::newRow("a macron apart, composing ē") << QStringList {"Smith", "Ame\u0304lia", ""} << QStringList {"Smith", "Am\u0113lia", ""}
                                                     << QStringList {notTaken("First Name", "Ame\u0304lia", "\"\u0113\"")}
                                                     << notTaken("First Name", "", "\"\u0113\"");
        QTest::newRow("two accents apart, composing ễ") << QStringList {"Nguye\u0302\u0303n", "Mary", ""}
                                                        << QStringList {"Nguy\u1EC5n", "Mary", ""}
                                                        << QStringList {notTaken("Last Name", "Nguye\u0302\u0303n", "\"\u1EC5\"")}
                                                        << notTaken("Last Name", "", "\"\u1EC5\"");
        // There is no single letter for h with a macron, so the mark stays apart in the plan and
        // is named by its code.
        QTest::newRow("a macron that composes with nothing") << QStringList {"Smith\u0304", "Mary", ""} << QStringList {"Smith\u0304", "Mary", ""}
                                                             << QStringList {notTaken("Last Name", "Smith\u0304", "U+0304")}
                                                             << notTaken("Last Name", "", "U+0304");
        // A value a message cannot show is not quoted: the characters are named.
        QTest::newRow("a control character") << QStringList {"Rod\u0001riguez", "Mary", ""} << QStringList {"Rod\u0001riguez", "Mary", ""}
                                             << QStringList {notTaken("Last Name", "", "U+0001")} << notTaken("Last Name", "", "U+0001");
        // The notice lists all three boxes in the order last, first and middle name, while
        // Validate reports just the first of them.
        QTest::newRow("a tab, and two boxes more")
            << QStringList {last25, "Mary\tAnn", "LM"} << QStringList {last25, "Mary\tAnn", "LM"}
            << QStringList {tooLong("Last Name", last25, 20), notTaken("First Name", "", "U+0009"), tooLong("Middle Init.", "LM", 1)}
            << refusal(tooLong("Last Name", last25, 20), last25);
    }
    void importCopiesWholeAndNamesWhatThePlanDoesNotTake()
    {
        QFETCH(QStringList, assessment);
        QFETCH(QStringList, plan);
        QFETCH(QStringList, told);
        QFETCH(QString, validate);
        List l;
        l.dialogs.setStrict(true);
        l.db.insertAssessment({{"A0500C", assessment.at(0)}, {"A0500A", assessment.at(1)}, {"A0500B", assessment.at(2)},
                               {"A0700", "012345678"}, {"A0600A", "123456789"}, {"status", "Pending"}});
        l.open();
        // No row is picked here: OK takes the one assessment there is.
        whenModal<TImportMnloc>([](TImportMnloc* picker) { QTest::mouseClick(picker->Button1, Qt::LeftButton); });
        if (!told.isEmpty()) {
            // The callback runs while the notice is showing and finds no plan yet, which proves
            // that the notice comes before the plan is saved.
            l.dialogs.expect(Dialogs::Kind::Warning,
                             QStringLiteral("The plan cannot take these values of the assessment as they are:\n\n%1\n\nEach box holds "
                                            "the value as the assessment has it. Correct it in the plan: until then Validate names it "
                                            "and does not lock the plan.")
                                 .arg(told.join(QLatin1Char('\n'))),
                             Dialogs::Button::Ok, [&l] { QCOMPARE(l.planCount(), 0); });
        }
        // Even a plan whose names are accepted does not lock in this case, as other information is
        // still missing; that message shows that Validate got past the names.
        if (validate.isEmpty())
            l.dialogs.expectContaining(Dialogs::Kind::Information, QStringLiteral("The Following information was missing."), Dialogs::Button::Ok);
        else
            l.dialogs.expect(Dialogs::Kind::Plain, validate);
        QStringList shown;
        // Starts as true so that the check after the click fails if the form's handler has not
        // run.
        bool locked = true;
        whenModal<Tfrm2781>([&shown, &locked](Tfrm2781* form) {
            // The boxes are read before Validate is pressed, so they show what the import put
            // there.
            shown = QStringList {form->edt3a->text(), form->edt3b->text(), form->edt3c->text()};
            QTest::mouseClick(form->btnValidate, Qt::LeftButton);
            locked = form->isLocked();
            form->close();
        });
        QTest::mouseClick(l.list->Button4, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
        QCOMPARE(shown, plan);
        QVERIFY(!locked);
        QCOMPARE(l.planCount(), 1);
        const qint64 id = l.db.scalar(QStringLiteral("SELECT AUTOID FROM frmH1700")).toLongLong();
        const ServicePlan saved = l.plan(id);
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        QCOMPARE((QStringList {saved.text(QStringLiteral("LAST_NAME")), saved.text(QStringLiteral("FIRST_NAME")),
                               saved.text(QStringLiteral("MID_INIT"))}),
                 plan);
        QCOMPARE(saved.text(QStringLiteral("STATUS")), QStringLiteral("Pending"));
    }

    void importOkOnAnEmptyPickerMakesAnEmptyPlan()
    {
        List l;
        l.open();
        // OK without any assessment differs from leaving by Button2: no box follows, and a plan is
        // made and opened with its last name NULL.
        whenModal<TImportMnloc>([](TImportMnloc* picker) { QTest::mouseClick(picker->Button1, Qt::LeftButton); });
        whenModal<Tfrm2781>([](Tfrm2781* form) { form->close(); });
        QTest::mouseClick(l.list->Button4, Qt::LeftButton);
        VERIFY_DIALOGS(l.dialogs);
        QCOMPARE(l.planCount(), 1);
        QVERIFY(l.db.scalar(QStringLiteral("SELECT LAST_NAME FROM frmH1700")).isNull());
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it, as the last line does.
TENDREL_TEST_MAIN(TestIspList)
#include "tst_isplist.moc"
