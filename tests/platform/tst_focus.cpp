/*
 * Drives a two-page data window with keys, clicks and direct calls, and checks the order in which
 * its controls, groups and pages report focus events. The window writes its exits, enters, page
 * shows and page changes into one log, while the tracker holds the active control. A test puts the
 * focus where it wants to start, clears the log so that the setup leaves no entries, acts, and
 * compares the log with the expected list. Exit handlers added through the tracker show what
 * happens when a check takes the focus back or opens a message box.
 */
#include "TestMain.h"

#include "DemoFixture.h"

#include <QLineEdit>
#include <QTabBar>

namespace {
QStringList lines(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* line : list)
        out.append(QString::fromLatin1(line));
    return out;
}

// What a modal message box does to the focus: another window takes it and
// gives it back when it closes.
void showAnotherWindowForAWhile(QWidget* window)
{
    // On the stack, so the window and its child edit are gone on return. The edit is there only to
    // have something that can take the focus.
    QWidget box;
    auto* button = new QLineEdit(&box);
    box.show();
    QApplication::setActiveWindow(&box);
    button->setFocus();
    box.close();
    // Without this the caller's window would stay inactive, and later checks of hasFocus() would
    // fail.
    QApplication::setActiveWindow(window);
}
}  // namespace

// Each slot opens its own fixture and record, so no focus, log or handler carries over to the
// next.
class TestFocus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exitsAndEntersFollowTheFocus()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        w.edtName->setFocus();
        w.log.clear();

        QTest::keyClick(w.edtName, Qt::Key_Tab);
        QTest::keyClick(w.edtTiny, Qt::Key_Tab);
        // Containers are entered from the outside in: gbGroup comes before chkA, the item in it
        // that gets the focus.
        QCOMPARE(w.log, lines({"exit edtName by tab", "enter edtTiny", "exit edtTiny by tab", "enter gbGroup", "enter chkA"}));

        w.log.clear();
        QTest::mouseClick(w.edtScore, Qt::LeftButton);
        // Leaving runs from the inside out, chkA and then gbGroup. Page1 is not in the list
        // because edtScore is on the same page.
        QCOMPARE(w.log, lines({"exit chkA", "exit gbGroup", "enter edtScore"}));

        // Shift+Tab is no "left by Tab": the page's last item does not move on.
        w.log.clear();
        QTest::keyClick(w.edtScore, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.log, lines({"exit edtScore", "enter gbGroup", "enter chkZ"}));
        QCOMPARE(w.pages->activePage(), 0);
        QCOMPARE(w.tracker->activeControl(), w.chkZ);
    }

    void anExitCheckThatRefocusesKeepsTheTargetOut()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        bool check = true;
        // The handler reads check by reference, so clearing the flag later lets the same handler
        // pass the move.
        w.tracker->onExit(w.edtName, [&](const FocusExit&) {
            if (check)
                w.edtName->setFocus();  // "put the focus back into the edit"
        });
        w.edtName->setFocus();
        w.log.clear();
        QTest::keyClick(w.edtName, Qt::Key_Tab);
        // Neither "enter edtTiny" nor a second "enter edtName" appears: the edit counts as never
        // left.
        QCOMPARE(w.log, lines({"exit edtName by tab"}));
        QVERIFY(w.edtName->hasFocus());
        QCOMPARE(w.tracker->activeControl(), w.edtName);

        check = false;
        w.log.clear();
        QTest::keyClick(w.edtName, Qt::Key_Tab);
        QCOMPARE(w.log, lines({"exit edtName by tab", "enter edtTiny"}));
    }

    void aMessageBoxInsideAnExitIsNoMove()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        w.tracker->onExit(w.edtName, [&](const FocusExit&) { Dialogs::information(QStringLiteral("Check the name."), &w); });
        w.edtName->setFocus();
        w.log.clear();
        // Set before the key press, because the dialog opens and is answered inside keyClick.
        f.dialogs.expect(Dialogs::Kind::Information, QStringLiteral("Check the name."), Dialogs::Button::Ok,
                         [&] { showAnotherWindowForAWhile(&w); });
        QTest::keyClick(w.edtName, Qt::Key_Tab);
        VERIFY_DIALOGS(f.dialogs);
        // The focus went to another window and back during the exit, yet the exit is logged once
        // and the Tab still arrives at edtTiny.
        QCOMPARE(w.log, lines({"exit edtName by tab", "enter edtTiny"}));
        QVERIFY(w.edtTiny->hasFocus());

        // Switching windows while an item has the focus is no move either.
        w.log.clear();
        showAnotherWindowForAWhile(&w);
        QCOMPARE(w.log, QStringList());
        QCOMPARE(w.tracker->activeControl(), w.edtTiny);
    }

    void clearingTheFocusRunsTheExitsAtOnce()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        w.edtName->setFocus();
        QTest::keyClicks(w.edtName, QStringLiteral("Ann"));
        w.log.clear();
        w.tracker->clearFocus();
        QCOMPARE(w.log, lines({"exit edtName", "exit PanelPage1", "exit Page1"}));
        QCOMPARE(w.tracker->activeControl(), nullptr);
        // The typed text is in the record's field once the exits have run.
        QCOMPARE(w.table.field(QStringLiteral("NAME"))->asText(), QStringLiteral("Ann"));
    }

    void pageChangeOrder()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        QCOMPARE(w.log.count(QStringLiteral("show Page1")), 1);  // the active page shows with the window
        w.edtName->setFocus();
        w.log.clear();

        QTest::mouseClick(w.btnNext, Qt::LeftButton);
        // All exits come first, inner to outer, then the show, then the enters, outer to inner,
        // and the change last. "changed 2" counts pages from 1, while activePage() counts from 0.
        QCOMPARE(w.log, lines({"exit edtName", "exit PanelPage1", "exit Page1", "show Page2", "enter Page2", "enter PanelPage2",
                               "enter cmbAnswer", "changed 2"}));
        QCOMPARE(w.lblpageno->text(), QStringLiteral("Page 2 of 2"));

        // The same page again: nothing at all.
        w.log.clear();
        w.pages->setActivePage(1);
        QCOMPARE(w.log, QStringList());

        // Back: the page shows, and as its rule focuses nothing the first item gets the focus.
        QTest::mouseClick(w.btnPrevious, Qt::LeftButton);
        QCOMPARE(w.log, lines({"exit cmbAnswer", "exit PanelPage2", "exit Page2", "show Page1", "enter Page1", "enter PanelPage1",
                               "enter edtName", "changed 1"}));

        // A tab chosen with the mouse takes the same path; the page label stays.
        w.log.clear();
        QTabBar* tabs = w.pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(w.pages->activePage(), 1);
        QCOMPARE(w.log.first(), QStringLiteral("exit edtName"));
        QCOMPARE(w.log.last(), QStringLiteral("changed 2"));
        QCOMPARE(w.lblpageno->text(), QStringLiteral("Page 1 of 2"));

        // With the focus outside the page, the page changes without exits.
        w.pagePrevious();
        // Runs the exits of Page1 now, before the log is cleared, so the page change finds no
        // active control to leave.
        w.tracker->clearFocus();
        w.log.clear();
        w.pageNext();
        QCOMPARE(w.log, lines({"show Page2", "enter Page2", "enter PanelPage2", "enter cmbAnswer", "changed 2"}));
    }

    void leavingTheLastItemByTabMovesOn()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        w.edtScore->setFocus();
        w.log.clear();
        QTest::keyClick(w.edtScore, Qt::Key_Tab);
        // No item follows edtScore on Page1, so the Tab takes the same path as the Next button,
        // except that the first exit is marked "by tab".
        QCOMPARE(w.log, lines({"exit edtScore by tab", "exit PanelPage1", "exit Page1", "show Page2", "enter Page2", "enter PanelPage2",
                               "enter cmbAnswer", "changed 2"}));
        QCOMPARE(w.pages->activePage(), 1);
        QVERIFY(w.cmbAnswer->hasFocus());
        QCOMPARE(w.lblpageno->text(), QStringLiteral("Page 2 of 2"));

        // Leaving it with the mouse does not move on.
        w.pagePrevious();
        w.edtScore->setFocus();
        w.log.clear();
        QTest::mouseClick(w.edtName, Qt::LeftButton);
        QCOMPARE(w.log, lines({"exit edtScore", "enter edtName"}));
        QCOMPARE(w.pages->activePage(), 0);
    }

    void anExitThatKeepsTheFocusStopsThePageChange()
    {
        DemoFixture f;
        DataDemoWindow& w = f.open(f.add());
        w.tracker->onExit(w.edtName, [&](const FocusExit&) { w.edtName->setFocus(); });
        w.edtName->setFocus();
        w.log.clear();
        QTest::mouseClick(w.btnNext, Qt::LeftButton);
        QCOMPARE(w.pages->activePage(), 0);
        // The refused exit ends the whole chain: PanelPage1 and Page1 are not exited and Page2 is
        // not shown.
        QCOMPARE(w.log, lines({"exit edtName"}));
        QVERIFY(w.edtName->hasFocus());
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
TENDREL_TEST_MAIN(TestFocus)
#include "tst_focus.moc"
