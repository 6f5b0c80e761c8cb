/*
 * Drives the ISP form, Tfrm2781, through its own widgets and checks both what a user would see and
 * what the stored plan then holds. A test typically builds a fresh fixture, opens a new or stored
 * plan on it, changes boxes by setText or by real key, mouse and paste events, and compares texts,
 * enabled states and columns. Messages are scripted: the expected dialog is registered before the
 * action that raises it, and VERIFY_DIALOGS settles the account afterwards. Tests that depend on
 * typing or focus first wait for the window to become active, since many refusals are raised by
 * leaving a box.
 */
#include "TestMain.h"

#include "CheckBoxLook.h"
#include "IspFixture.h"
#include "SqliteDiskSpace.h"
#include "isp/IspControls.h"
#include "isp/IspFormLayout.h"
#include "isp/IspFormWidgets.h"
#include "isp/Money.h"
#include "isp/frm278.h"
#include "platform/data/DbError.h"
#include "platform/ui/WindowPlacement.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using Form = IspFormFixture;

// For literals in this file only: the parse result is dereferenced without a check, so the text
// has to be a readable amount such as "10.50".
Money dollars(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Every column of the stored plan.
QString wholePlan(Form& f, qint64 id) { return f.db.wholeRow(QStringLiteral("frmH1700"), QStringLiteral("AUTOID"), id); }

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is no test of its own: it fills the table for the slot of the same name without the suffix,
// which then runs once per row and fetches the columns by name and type. Renaming one of such a
// pair, or a column, means renaming the other side too.
class TestIspForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formDoesNotOpenWithoutTheServer()
    {
        IspFixture f(false);
        // The form is built as a temporary inside the macro, so the error has to leave the
        // constructor itself. An error that came only with a later call on a finished form would
        // fail here.
        QVERIFY_THROWS_EXCEPTION(DbError, Tfrm2781());
    }

    void newPlanShowsItsBuiltInTexts()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        QCOMPARE(form.windowTitle(), QStringLiteral("frm2781"));
        QCOMPARE(form.edt1->text(), QStringLiteral("19"));
        QCOMPARE(form.edtmconm->text(), QStringLiteral("Lone Star Health Plan"));
        QCOMPARE(form.edttotal->text(), QStringLiteral("0.00"));
        // The cost limit depends on a chosen group, and with currentIndex at -1 there is none, so
        // the box is empty and not 0.00. The total is a sum and starts at 0.00 even with no rows
        // chosen.
        QCOMPARE(form.edtACL->text(), QString());
        QCOMPARE(form.Status->text(), QStringLiteral("STATUS: Pending"));
        QVERIFY(!form.btncreate->isEnabled() && form.btnSave->isEnabled());
        QVERIFY(!form.WarnLab->isVisible());
        QCOMPARE(form.cmb13->count(), 34);
        QCOMPARE(form.cmb13->itemText(0), QStringLiteral("BA1"));  // sorted
        QCOMPARE(form.cmb13->currentIndex(), -1);
        // A service row starts closed: its vendor and CDS boxes open only once the row's chk15 box
        // is ticked.
        QVERIFY(!form.edt16[1]->isEnabled() && !form.chk14[1]->isEnabled());
        // The box arrays are indexed by row number, and some rows lack some boxes: row 9 has no
        // units, row 11 no rate, while row 10 does have an annual cost. The missing ones are null
        // pointers, so code that walks the rows must test the pointer before using it.
        QVERIFY(!form.edt17[9] && !form.edt18[11] && form.edt19[10]);
    }

    void loadingRunsTheRulesAsAUserChangeWould()
    {
        Form f;
        // The stored values are chosen to disagree with the rules or with each other: a limit of
        // one dollar beside a ventilator mark, a To date that is not a year after From, and two
        // marks in a group that allows one. The numbers stored without leading zeros test the
        // padding.
        const qint64 vent = f.addPlan({{"STATUS", "Pending"}, {"RUG", "CC2"}, {"VNT_6_23", true},
                                       {"COST_LMT", QVariant::fromValue(Money::fromDollars(1))},
                                       {"SS", 12345678}, {"COUNTY", 7}, {"MEDICAID", 12345678},
                                       {"ISP_FROM", QDate(2021, 3, 15)}, {"ISP_TO", QDate(2021, 12, 31)},
                                       {"TA_INITIAL", true}, {"TA_REASSMNT", true}});
        Tfrm2781& form = f.open(vent);
        QCOMPARE(form.edtACL->text(), QStringLiteral("146,789.00"));  // the ventilator rule ran
        // The number 12345678 has eight digits, so it is padded to nine, 012345678, before the
        // dashes go in. The county 7 becomes 007 and the Medicaid number gets its leading zero
        // back in the same way.
        QCOMPARE(form.edt8->text(), QStringLiteral("012-34-5678"));
        QCOMPARE(form.edt9->text(), QStringLiteral("007"));
        QCOMPARE(form.edt2->text(), QStringLiteral("012345678"));
        // From 03/15/2021 alone would give 03/14/2022. Loading must therefore put the stored To in
        // place after the From rule has run, or the rule would overwrite it.
        QCOMPARE(form.dt6b->text(), QStringLiteral("12/31/2021"));  // stored To wins over the computed one
        // Both marks are stored as true, and the later one remains because ticking one box of the
        // group unticks the others.
        QVERIFY(!form.chk10_1->isChecked() && form.chk10_3->isChecked());  // one of the group

        // The counterpart without a ventilator: choosing CC2 by hand gives 108,855.00, yet a
        // loaded plan keeps its stored limit of 1,000.00. Opening an old plan must not quietly
        // recompute it.
        const qint64 stale = f.addPlan({{"STATUS", "Pending"}, {"RUG", "CC2"},
                                        {"COST_LMT", QVariant::fromValue(Money::fromDollars(1000))}});
        QCOMPARE(f.open(stale).edtACL->text(), QStringLiteral("1,000.00"));
    }

    void lockedPlanOpensLocked()
    {
        Form f;
        // The status is stored in capitals here and as "Locked" in another test; both open locked,
        // so the comparison must not depend on case, and the label shows its own spelling.
        Tfrm2781& form = f.open(f.addPlan({{"STATUS", "LOCKED"}, {"RW1_SERVCAT_CHK", true}}));
        QCOMPARE(form.Status->text(), QStringLiteral("STATUS: Locked"));
        QVERIFY(form.isLocked());
        QVERIFY(form.btncreate->isEnabled());
        QVERIFY(!form.btnSave->isEnabled() && !form.btnCancel->isEnabled() && !form.btnValidate->isEnabled());
        // Text boxes are made read-only, while check boxes and combo boxes, which have no
        // read-only state in Qt, are disabled. Row 1 is chosen in the stored plan, so its vendor
        // box would be open if the plan were not locked.
        QVERIFY(form.edt2->isReadOnly() && form.dt5->isReadOnly() && form.edt16[1]->isReadOnly());
        QVERIFY(!form.chk10_1->isEnabled() && !form.chk15[1]->isEnabled() && !form.cmb13->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.dt5->setFocus();
        // Leaving a date box turns Save and Cancel back on in a pending plan. Going through dt5
        // here shows that this path does not unlock Save in a locked one.
        Form::leaveByTab(form.dt5);
        QVERIFY(QApplication::focusWidget() != form.dt5);
        QVERIFY(!form.btnSave->isEnabled());
    }

    void rowCostsAndTheTotal()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        // 12 units at 10.50 make 126.00, which goes into the row's annual cost and into the total.
        // The annual cost is then read-only, because in a row with units and a rate it is derived
        // and not typed.
        f.cost(1, QStringLiteral("12"), QStringLiteral("10.50"));
        QCOMPARE(form.edt19[1]->text(), QStringLiteral("126.00"));
        QCOMPARE(form.edttotal->text(), QStringLiteral("126.00"));
        QVERIFY(form.edt16[1]->isEnabled() && form.chk14[1]->isEnabled() && form.edt19[1]->isReadOnly());

        f.cost(2, QStringLiteral("5"), QString());
        // A missing factor leaves the cost empty instead of 0.00, so an unfinished row can be told
        // from one that really costs nothing.
        QCOMPARE(form.edt19[2]->text(), QString());  // units without a rate cost nothing

        // Row 9 has no units box, so its annual cost is typed by the user. It needs no leaving of
        // the box to count: 126.00 plus 0.10 gives 126.10 as soon as the text changes.
        form.chk15[9]->setChecked(true);
        form.edt19[9]->setText(QStringLiteral("0.10"));  // typed directly, counted at once
        QCOMPARE(form.edttotal->text(), QStringLiteral("126.10"));

        form.edt16[1]->setText(QStringLiteral("123"));
        form.chk14[1]->setChecked(true);
        // Closing a row throws away what it held, not just its place in the total. The vendor and
        // the CDS mark were filled just before so that their clearing can be seen, and only row
        // 9's 0.10 remains in the sum.
        form.chk15[1]->setChecked(false);
        QCOMPARE(form.edt16[1]->text(), QString());
        QCOMPARE(form.edt17[1]->text(), QString());
        QCOMPARE(form.edt18[1]->text(), QString());
        QCOMPARE(form.edt19[1]->text(), QString());
        QVERIFY(!form.chk14[1]->isChecked() && !form.chk14[1]->isEnabled() && !form.edt16[1]->isEnabled());
        QCOMPARE(form.edttotal->text(), QStringLiteral("0.10"));
    }

    void limitFollowsTheGroupAndTheVentilator()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        // The limit is looked up from two inputs, the group and the ventilator choice. For CC2 it
        // is 108,855 with neither mark, 146,789 with chkVent_b and 203,687 with chkVent_a.
        f.chooseRug(QStringLiteral("CC2"));
        QCOMPARE(form.edt13->text(), QStringLiteral("CC2"));
        QCOMPARE(form.edtACL->text(), QStringLiteral("108,855.00"));
        form.chkVent_b->setChecked(true);
        QCOMPARE(form.edtACL->text(), QStringLiteral("146,789.00"));
        // The two ventilator marks exclude each other, so ticking one also clears the other before
        // the limit is compared. Unticking the last one must bring back the plain group limit, not
        // leave the raised one standing.
        form.chkVent_a->setChecked(true);
        QVERIFY(!form.chkVent_b->isChecked());
        QCOMPARE(form.edtACL->text(), QStringLiteral("203,687.00"));
        form.chkVent_a->setChecked(false);
        QCOMPARE(form.edtACL->text(), QStringLiteral("108,855.00"));
    }

    void warningShowsOnlyAboveTheLimit()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        f.chooseRug(QStringLiteral("CC2"));
        // The amounts are picked to land on the limit to the cent: 1,088,549 times 0.10 is
        // 108,854.90, and row 9 adds 0.10, which makes exactly 108,855.00. Equal is still allowed;
        // 0.11 makes 108,855.01 and brings up the warning.
        f.cost(1, QStringLiteral("1088549"), QStringLiteral("0.10"));
        form.chk15[9]->setChecked(true);
        form.edt19[9]->setText(QStringLiteral("0.10"));
        QCOMPARE(form.edttotal->value(), Money::fromDollars(108855));
        // isVisibleTo asks whether the label would show if the form does, so the answer does not
        // depend on the window really being on screen.
        QVERIFY(!form.WarnLab->isVisibleTo(&form));
        form.edt19[9]->setText(QStringLiteral("0.11"));
        QVERIFY(form.WarnLab->isVisibleTo(&form));
        form.edt19[9]->setText(QStringLiteral("0.10"));
        QVERIFY(!form.WarnLab->isVisibleTo(&form));

        // Without a group there is no limit and so no warning.
        Form g;
        Tfrm2781& other = g.openNew();
        // A million dollars would be above the limits of the groups tried here. An empty limit
        // must not be read as zero, or this total would raise the warning.
        g.cost(1, QStringLiteral("1000000"), QStringLiteral("1"));
        QCOMPARE(other.edtACL->text(), QString());
        QVERIFY(!other.WarnLab->isVisibleTo(&other));
    }

    void dateRule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // To is From plus one year less one day: 03/15/2021 goes to 03/15/2022 and back to
        // 03/14/2022.
        QTest::newRow("mid month") << "03/15/2021" << "03/14/2022";
        QTest::newRow("month end") << "01/31/2021" << "01/30/2022";
        // The year is added first: 02/29/2020 becomes 02/28/2021, as 2021 has no 29th, and the day
        // taken off then gives 02/27/2021. Taking the day off first would give 02/28/2021.
        QTest::newRow("leap day") << "02/29/2020" << "02/27/2021";
        QTest::newRow("emptied: To stays") << "" << "06/30/2020";
        QTest::newRow("no such day: To stays") << "02/30/2021" << "06/30/2020";
    }
    void dateRule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        Form f;
        Tfrm2781& form = f.openNew();
        form.dt6b->setText(QStringLiteral("06/30/2020"));
        // A real From date has to stand in the box first, or setting it to the empty text in the
        // "emptied" row would be no change and would send no signal. This step itself computes
        // 06/30/2020; the To date is then set again so that the starting point is explicit and
        // does not rest on the rule under test.
        form.dt6a->setText(QStringLiteral("07/01/2019"));
        form.dt6b->setText(QStringLiteral("06/30/2020"));
        form.dt6a->setText(from);
        QCOMPARE(form.dt6b->text(), to);
        // A text set as a whole never counts as partly typed, even when it is empty or names no
        // real day, so Save and Cancel stay on in all five rows.
        QVERIFY(form.btnSave->isEnabled() && form.btnCancel->isEnabled());
    }

    void partlyTypedDateHoldsSaveBackUntilLeft()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Four characters are only the beginning of a date, so Save and Cancel go off while they
        // stand there. The keys typed next complete it to 03/15/2021, and Save comes back without
        // the box being left.
        Form::typeInto(form.dt5, QStringLiteral("03/1"));
        QVERIFY(!form.btnSave->isEnabled() && !form.btnCancel->isEnabled());
        QTest::keyClicks(form.dt5, QStringLiteral("5/2021"));
        QVERIFY(form.btnSave->isEnabled());
        // Six of the ten characters are deleted, which leaves "03/1" again. A date that was once
        // whole has to be judged anew on each change.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(form.dt5, Qt::Key_Backspace);
        QCOMPARE(form.dt5->text(), QStringLiteral("03/1"));
        QVERIFY(!form.btnSave->isEnabled());
        // A part of a date is refused as it is left: the box keeps the focus
        // until the date is whole or gone, and Save and Cancel come back then.
        f.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Effective Date: \"03/1\" is not a date. Type the date as "
                                                              "MM/DD/YYYY, or leave the box empty."));
        Form::leaveByTab(form.dt5);
        VERIFY_DIALOGS(f.dialogs);
        QCOMPARE(QApplication::focusWidget(), form.dt5);
        QVERIFY(!form.btnSave->isEnabled());
        // Deleting the last four characters empties the box. An empty date is allowed, so leaving
        // it now raises no message; the second VERIFY_DIALOGS confirms that.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(form.dt5, Qt::Key_Backspace);
        Form::leaveByTab(form.dt5);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(form.btnSave->isEnabled() && form.btnCancel->isEnabled());
    }

    void saveWritesEveryColumnAndLoadShowsItAgain()
    {
        Form f;
        // Row 2 is stored as chosen with a vendor, so that unticking it later has something to
        // erase in the database. A row that was empty from the start would not show whether old
        // values are overwritten.
        const qint64 id = f.addPlan({{"STATUS", "Pending"}, {"RW2_SERVCAT_CHK", true}, {"RW2_VENDORID", 5}});
        Tfrm2781& form = f.open(id);
        form.edt2->setText(QStringLiteral("012345678"));
        form.edt3a->setText(QStringLiteral("Adams"));
        form.edt3b->setText(QStringLiteral("Mary"));
        UserInput::pickFromList(form.cmb4, 1);
        form.dt5->setText(QStringLiteral("04/01/2021"));
        form.dt6a->setText(QStringLiteral("04/01/2021"));
        form.edt8->setText(QStringLiteral("012345678"));
        form.edt9->setText(QStringLiteral("007"));
        form.chk10_1->setChecked(true);
        form.chk10_4->setChecked(true);
        form.chk12[2]->setChecked(true);
        f.chooseRug(QStringLiteral("BB2"));
        form.chkVent_b->setChecked(true);
        form.edtSC->setText(QStringLiteral("Pat Smith"));
        f.cost(1, QStringLiteral("12"), QStringLiteral("10.50"));
        // 2147483647 is the largest signed 32-bit number and the largest these number boxes
        // accept. It has to come back from the database unchanged.
        form.edt16[1]->setText(QStringLiteral("2147483647"));
        form.chk14[1]->setChecked(true);
        form.chk15[2]->setChecked(false);
        // Row 21 and row 10 stand for the rows beyond the first few: their columns must be written
        // under their own row numbers.
        form.chk15[21]->setChecked(true);
        form.edt16[21]->setText(QStringLiteral("1234567890"));
        form.chk15[10]->setChecked(true);
        form.edt19[10]->setText(QStringLiteral("99.99"));
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(form.PaintBox1->isVisibleTo(&form));

        const ServicePlan saved = f.plan(id);
        QCOMPARE(saved.value(QStringLiteral("GRP_CODE")).toLongLong(), 19);
        // The leading zero is lost in storage, since the column holds a number: 012345678 is saved
        // as 12345678. The form opened further down has to put the zero back.
        QCOMPARE(saved.value(QStringLiteral("MEDICAID")).toLongLong(), 12345678);
        QCOMPARE(saved.value(QStringLiteral("SS")).toLongLong(), 12345678);
        QCOMPARE(saved.value(QStringLiteral("COUNTY")).toLongLong(), 7);
        QCOMPARE(saved.text(QStringLiteral("PLAN_CODE")), QStringLiteral("N3"));
        QCOMPARE(saved.text(QStringLiteral("MCO_NAME")), QStringLiteral("Lone Star Health Plan"));
        QVERIFY(!saved.value(QStringLiteral("MID_INIT")).isNull());  // an empty edit writes an empty text
        // An empty date becomes null, in contrast to an empty text, which is written as a text.
        QVERIFY(saved.value(QStringLiteral("DOB")).isNull());
        // The To date was never typed. It comes from the From date 04/01/2021 by the one-year rule
        // and is saved like a typed one.
        QCOMPARE(saved.value(QStringLiteral("ISP_TO")).toDate(), QDate(2022, 3, 31));
        QCOMPARE(saved.value(QStringLiteral("COST_LMT")).value<Money>(), Money::fromDollars(128534));
        // Row 1 gives 12 times 10.50, which is 126.00, and row 10 adds 99.99, so the total is
        // 225.99.
        QCOMPARE(saved.value(QStringLiteral("TOTAL_COST")).value<Money>(), dollars("225.99"));
        QCOMPARE(saved.value(QStringLiteral("RW1_UNITS")).toLongLong(), 12);
        QCOMPARE(saved.value(QStringLiteral("RW1_UNITRATE")).value<Money>(), dollars("10.50"));
        QCOMPARE(saved.value(QStringLiteral("RW1_VENDORID")).toLongLong(), 2147483647);
        QCOMPARE(saved.value(QStringLiteral("RW21_VENDORID")).toLongLong(), 1234567890);
        QCOMPARE(saved.value(QStringLiteral("RW10_ACOST")).value<Money>(), dollars("99.99"));
        // Marks are compared with QVariant(false) and not merely tested for being untrue, so a
        // null left in the column would fail. Row 2 also loses its stored vendor, and row 3, never
        // touched, still gets a false mark and a null cost.
        QCOMPARE(saved.value(QStringLiteral("RW2_SERVCAT_CHK")), QVariant(false));
        QVERIFY(saved.value(QStringLiteral("RW2_VENDORID")).isNull());
        QCOMPARE(saved.value(QStringLiteral("RW3_CDS")), QVariant(false));
        QVERIFY(saved.value(QStringLiteral("RW3_ACOST")).isNull());
        QCOMPARE(saved.text(QStringLiteral("STATUS")), QStringLiteral("Pending"));

        // Another opening shows the plan as saved.
        Tfrm2781& shown = f.open(id);
        QCOMPARE(shown.edt2->text(), QStringLiteral("012345678"));
        QCOMPARE(shown.edt8->text(), QStringLiteral("012-34-5678"));
        QCOMPARE(shown.edt9->text(), QStringLiteral("007"));
        QCOMPARE(shown.edt4->text(), QStringLiteral("N3"));
        QCOMPARE(shown.edt13->text(), QStringLiteral("BB2"));
        QCOMPARE(shown.edtACL->text(), QStringLiteral("128,534.00"));
        QCOMPARE(shown.edt19[1]->text(), QStringLiteral("126.00"));
        QCOMPARE(shown.edt16[21]->text(), QStringLiteral("1234567890"));
        QCOMPARE(shown.edttotal->text(), QStringLiteral("225.99"));
        QVERIFY(shown.chk14[1]->isChecked() && shown.chk12[2]->isChecked() && shown.chk10_4->isChecked());
        QVERIFY(!shown.chk15[2]->isChecked());
    }

    void cancelGoesBackToTheLastSave()
    {
        Form f;
        Tfrm2781& form = f.open(f.addPlan({{"STATUS", "Pending"}, {"LAST_NAME", "Adams"}}));
        form.edt3a->setText(QStringLiteral("Baker"));
        // This save moves the point that Cancel returns to. Afterwards "Clark" and row 3 are
        // dropped, but the name goes back to "Baker" and not to "Adams", the value the form was
        // opened with.
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        form.edt3a->setText(QStringLiteral("Clark"));
        f.cost(3, QStringLiteral("1"), QStringLiteral("2"));
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        QCOMPARE(form.edt3a->text(), QStringLiteral("Baker"));
        QVERIFY(!form.chk15[3]->isChecked());
        QCOMPARE(form.edt17[3]->text(), QString());
        // The row's 2.00 must leave the total as well; restoring the boxes without running the sum
        // again would leave a stale figure here.
        QCOMPARE(form.edttotal->text(), QStringLiteral("0.00"));
    }

    void numbersBeyondTheColumnsAreRefusedOnLeaving()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.chk15[4]->setChecked(true);
        form.edt17[4]->setFocus();
        // One above the largest 32-bit number. It is made of digits only, so the keys are all
        // taken except the x; the size can be judged only once the number is finished, which is
        // when the box is left.
        QTest::keyClicks(form.edt17[4], QStringLiteral("2147483648x"));
        QCOMPARE(form.edt17[4]->text(), QStringLiteral("2147483648"));  // only digits are typed
        f.dialogs.expect(Dialogs::Kind::Plain,
                         QStringLiteral("Units, row 4: the number 2147483648 is too large. The largest number allowed is 2147483647."));
        // The focus is moved straight to the rate box, and the refusal has to bring it back to the
        // units box, where the number stands.
        form.edt18[4]->setFocus();
        VERIFY_DIALOGS(f.dialogs);
        QCOMPARE(QApplication::focusWidget(), form.edt17[4]);
    }

    // Typed with keys and left by Tab: a box keeps only what its column keeps
    // as shown, and a text box that goes into the 278 request nothing the
    // request cannot hold; anything else is refused with a message naming the box.
    void typedBoxesKeepWhatTheyShowOrRefuse_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");    // after leaving
        QTest::addColumn<QString>("message");  // empty: none, the box is left
        QTest::addColumn<bool>("asTyped");     // the key is refused as it is typed, told beside the box, and the rest is kept
        const QString notAmount = QStringLiteral("%1: \"%2\" is not an amount. Type the dollars with at most two "
                                                 "decimals after a point, such as 1234.50 or 1,234.50.");
        const QString notDate = QStringLiteral("%1: \"%2\" is not a date. Type the date as MM/DD/YYYY, or leave the box empty.");
        const QString allDigits = QStringLiteral("%1: type all 9 digits, or leave the box empty.");
        // The letter at the end of a box name stands for the row, as the messages show: "edt18d"
        // is the rate of row 4 and "edt19i" the annual cost of row 9.
        QTest::newRow("rate, grouped") << "edt18d" << "1,234.5" << "1,234.50" << "" << false;
        QTest::newRow("rate, decimal comma") << "edt18d" << "10,50" << "10,50" << notAmount.arg("Rate, row 4", "10,50") << false;
        // Thirteen digits before the point are the most a box takes. The 14th key is refused with
        // the text it would have made, and the 13 digits already there are formatted when the box
        // is left.
        QTest::newRow("rate, 14th digit not taken")
            << "edt18d" << "12345678901234" << "1,234,567,890,123.00"
            << "Rate, row 4: \"12345678901234\" would be no amount. The box takes dollars with at most 13 digits before a "
               "point and two after it, such as 1234.50 or 1,234.50."
            << true;
        QTest::newRow("annual cost, bad grouping") << "edt19i" << "1,2345" << "1,2345" << notAmount.arg("Annual Cost, row 9", "1,2345") << false;
        QTest::newRow("annual cost, largest") << "edt19i" << "9999999999999.99" << "9,999,999,999,999.99" << "" << false;
        // The limit concerns the value, not the length: 22 digits that amount to 12 are accepted
        // and stay on screen as typed.
        QTest::newRow("units, leading zeros") << "edt17d" << "0000000000000000000012" << "0000000000000000000012" << "" << false;
        QTest::newRow("date, one-digit month") << "dt7" << "4/1/1950" << "04/01/1950" << "" << false;
        QTest::newRow("date, no such day") << "dt7" << "02/30/1950" << "02/30/1950" << notDate.arg("DOB", "02/30/1950") << false;
        QTest::newRow("date, digits only") << "dt5" << "12202026" << "12202026" << notDate.arg("Effective Date", "12202026") << false;
        QTest::newRow("medicaid, four digits") << "edt2" << "1234" << "1234" << allDigits.arg("Medicaid #") << false;
        QTest::newRow("medicaid, nine") << "edt2" << "012345678" << "012345678" << "" << false;
        // The dashes come from the box itself. After five digits it shows "123-45-", which is not
        // empty and not complete, so it is refused on leaving.
        QTest::newRow("ss, five digits") << "edt8" << "12345" << "123-45-" << allDigits.arg("Social Security#") << false;
        QTest::newRow("ss, nine") << "edt8" << "123456789" << "123-45-6789" << "" << false;
        const QString separator = QStringLiteral("%1: \"%2\" cannot go into this box, which takes ") + kTakes;
        // The refused character is dropped while the keys after it still go in, so "O*Neil" ends
        // as "ONeil". The message is told beside the box at once, and nothing more is said when
        // the box is left.
        QTest::newRow("last name, element separator") << "edt3a" << "O*Neil" << "ONeil" << separator.arg("Last Name", "*") << true;
        QTest::newRow("first name, component separator") << "edt3b" << "Ann:Marie" << "AnnMarie" << separator.arg("First Name", ":") << true;
        QTest::newRow("middle initial, segment end") << "edt3c" << "~" << "" << separator.arg("Middle Init.", "~") << true;
        QTest::newRow("coordinator, repetition separator") << "edtSC" << "Kim|Ray" << "KimRay" << separator.arg("Service Coordinator", "|")
                                                           << true;
        QTest::newRow("coordinator, caret") << "edtSC" << "Kim^Ray" << "KimRay" << separator.arg("Service Coordinator", "^") << true;
    }
    void typedBoxesKeepWhatTheyShowOrRefuse()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(bool, asTyped);
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Rows 4 and 9 are opened for every data row, because the boxes of a closed row are
        // disabled and would take no keys.
        for (int row : {4, 9})
            form.chk15[row]->setChecked(true);
        auto* edit = form.image1->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        Form::typeInto(edit, keys);
        VERIFY_DIALOGS(f.dialogs);
        // A key refused as it is typed is told beside the box, and the keys after it go in.
        QCOMPARE(UserInput::noteBeside(edit), asTyped ? message : QString());
        // A message belongs to one of two moments: a refused key is told beside the box as it is
        // typed, anything else in a dialog on leaving. Only the second kind keeps the focus in the
        // box and blocks the save.
        const bool refusedOnLeaving = !message.isEmpty() && !asTyped;
        if (refusedOnLeaving)
            f.dialogs.expect(Dialogs::Kind::Plain, message);
        Form::leaveByTab(edit);
        VERIFY_DIALOGS(f.dialogs);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(QApplication::focusWidget() == edit, refusedOnLeaving);
        // Whatever stays on screen is saved as shown, or the save is refused
        // (Save is off while a date is partly typed).
        if (refusedOnLeaving && form.btnSave->isEnabled())
            f.dialogs.expect(Dialogs::Kind::Plain, message);
        // If the refusal has left Save off, this click does nothing and no further message is
        // expected. If Save is on, the same message comes a second time, since saving judges the
        // box again.
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        // The indicator and the unsaved mark must tell the same story: after a successful save the
        // one shows and the other is gone, after a refusal it is the reverse.
        QCOMPARE(form.PaintBox1->isVisibleTo(&form), !refusedOnLeaving);
        QCOMPARE(form.hasUnsavedChanges(), refusedOnLeaving);
    }

    // A refused amount counts nowhere: not in the total, not as a complete row,
    // not in the saved plan; Validate refuses it before anything else.
    void unreadableAmountStopsSaveAndValidate()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.chk15[9]->setChecked(true);
        // A vendor is given so that the amount is the only thing wrong with the row.
        Form::typeInto(form.edt16[9], QStringLiteral("12"));
        Form::typeInto(form.edt19[9], QStringLiteral("10,50"));
        QCOMPARE(form.edttotal->text(), QStringLiteral("0.00"));
        const QString refusal = QStringLiteral("Annual Cost, row 9: \"10,50\" is not an amount. Type the dollars with at "
                                               "most two decimals after a point, such as 1234.50 or 1,234.50.");
        // The click leaves the box, which refuses the amount; Validate tells it, once.
        f.dialogs.expect(Dialogs::Kind::Plain, refusal);
        QTest::mouseClick(form.btnValidate, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(!form.isLocked());
        QCOMPARE(QApplication::focusWidget(), form.edt19[9]);
        // The stored status is read as well as the form's own state, so a lock written to the
        // database before the refusal would be found.
        QCOMPARE(f.plan(form.autoid.toLongLong()).text(QStringLiteral("STATUS")), QStringLiteral("Pending"));
    }

    // Text that comes in one piece, however it comes, passes the rule typing
    // passes: what a box does not take is refused whole, with one message
    // naming the box and what it takes; what it takes goes in whole.
    void everyWayInPassesTheBoxsRule_data()
    {
        UserInput::addTextWayRows();
    }
    void everyWayInPassesTheBoxsRule()
    {
        QFETCH(int, way);
        // The column carries the way as an int; this turns it back into the enumeration.
        const auto into = UserInput::TextWay(way);
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        struct Case {
            QLineEdit* box;
            QString text;
            QString shown;
            QString message;
        };
        // The cases run one after another in one form. Each box is left either empty or with a
        // complete value, so moving on to the next box raises no refusal of its own that could mix
        // with the expected messages. The first text breaks two rules, a forbidden character and
        // 25 characters in a box for 20, and both must come in one message.
        const QList<Case> cases {
            {form.edt3a, QStringLiteral("O*Neil-Smith-Garcia-Lopez"), QString(),
             QStringLiteral("Last Name: \"*\" cannot go into this box, which takes ") + kTakes
                 + QStringLiteral(" The box holds at most 20 characters; with the text it would hold 25.")},
            {form.edt3a, QStringLiteral("O'Neil Smith"), QStringLiteral("O'Neil Smith"), QString()},
            {form.edt2, QStringLiteral("5123*5678"), QString(),
             QStringLiteral("Medicaid #: \"*\" cannot go into this box, which takes digits only.")},
            {form.edt2, QStringLiteral("0123456789"), QString(),
             QStringLiteral("Medicaid #: the box holds at most 9 digits; with the text it would hold 10.")},
            {form.edt2, QStringLiteral("012345678"), QStringLiteral("012345678"), QString()},
            {form.edt8, QStringLiteral("123-45-678A"), QStringLiteral("--"),
             QStringLiteral("Social Security#: \"A\" cannot go into this box, which takes 9 digits.")},
            {form.edt8, QStringLiteral("123 45 6789"), QStringLiteral("123-45-6789"), QString()},
            {form.dt5, QStringLiteral("12B/0x/2021"), QString(),
             QStringLiteral("Effective Date: \"B\" and \"x\" cannot go into this box, which takes a date typed as MM/DD/YYYY. "
                            "The box holds at most 10 characters; with the text it would hold 11.")},
        };
        for (const Case& c : cases) {
            // The box may still hold the text of an earlier case. It is emptied by key, as the
            // length rule counts what is already there.
            c.box->setFocus(Qt::MouseFocusReason);
            c.box->selectAll();
            QTest::keyClick(c.box, Qt::Key_Delete);
            // Some ways of entering text tell the refusal beside the box and raise no dialog.
            // Expecting a dialog for those would leave an expectation that is never met.
            if (!c.message.isEmpty() && !UserInput::toldBeside(into))
                f.dialogs.expect(Dialogs::Kind::Plain, c.message);
            UserInput::putText(c.box, c.text, into);
            // The check is retried until it holds or times out, because a message may appear only
            // after the event loop has run. The text of the case is added to the failure, since
            // the loop itself does not show which case failed.
            QTRY_VERIFY2(f.dialogs.verify(), qPrintable(c.text + QStringLiteral(": ") + f.dialogs.problems()));
            if (!UserInput::toldBeside(into))
                QCOMPARE(UserInput::noteBeside(c.box), QString());
            else if (!c.message.isEmpty())
                QCOMPARE(UserInput::noteBeside(c.box), c.message);
            QCOMPARE(c.box->text(), c.shown);
        }
        // Each refusal came once; no box follows late.
        QCoreApplication::processEvents();
        VERIFY_DIALOGS(f.dialogs);
    }

    // A tab is named by its number; typed keys that a box does not take are
    // dropped as ever, a typed separator in a name is named at once.
    void textInOnePieceIsNamed_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");  // empty: none
        QTest::newRow("name, separators") << "edt3a" << "Lee" << "O*Neil|Smith" << "Lee"
                                          << QStringLiteral("Last Name: \"*\" and \"|\" cannot go into this box, which takes ") + kTakes;
        // A tab cannot be shown between quotes in a message, so it is named by its code point
        // instead.
        QTest::newRow("name, a tab") << "edt3a" << "Lee" << "O'Neil\tSmith" << "Lee"
                                     << QStringLiteral("Last Name: U+0009 cannot go into this box, which takes ") + kTakes;
        // "Lee" has 3 characters and the pasted text 18, together 21 for a box of 20. The next row
        // pastes 17 and fits exactly. The paste that is too long must be refused whole and not cut
        // to fit.
        QTest::newRow("name, added past the box") << "edt3a" << "Lee" << "O'Neil Smith Garci" << "Lee"
                                                  << "Last Name: the box holds at most 20 characters; with the text it would hold 21.";
        QTest::newRow("name, added up to the box") << "edt3a" << "Lee" << "O'Neil Smith Garc" << "LeeO'Neil Smith Garc" << "";
        QTest::newRow("county, a separator") << "edt9" << "" << "0*7" << ""
                                             << "County: \"*\" cannot go into this box, which takes digits only.";
        QTest::newRow("county, four digits") << "edt9" << "" << "0007" << ""
                                             << "County: the box holds at most 3 digits; with the text it would hold 4.";
        // A blank is refused here although the Social Security box accepts blanks between its
        // groups: what is tolerated is decided box by box.
        QTest::newRow("vendor, a blank") << "edt16a" << "" << "12 34" << ""
                                         << "Vendor #, row 1: \" \" cannot go into this box, which takes digits only.";
        QTest::newRow("middle initial, one past the box") << "edt3c" << "" << "AB" << ""
                                                          << "Middle Init.: the box holds at most 1 character; with the text it would hold 2.";
        const QString amount = QStringLiteral("dollars with at most 13 digits before a point and two after it, such as 1234.50 or 1,234.50.");
        // Each character of 12.345 is allowed by itself, so the message quotes the whole text. In
        // the next row a single letter is at fault, and only that letter is named.
        QTest::newRow("rate, three decimals") << "edt18a" << "" << "12.345" << ""
                                              << "Rate, row 1: \"12.345\" would be no amount. The box takes " + amount;
        QTest::newRow("rate, a letter") << "edt18a" << "1" << "2a" << "1"
                                        << "Rate, row 1: \"a\" cannot go into this box, which takes " + amount;
        // The pasted piece is judged together with what the box holds: ".50" after "12" makes
        // 12.50.
        QTest::newRow("rate, cents") << "edt18a" << "12" << ".50" << "12.50" << "";
    }
    void textInOnePieceIsNamed()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The boxes of row 1 are closed until the row is chosen, and some data rows paste into its
        // vendor and rate boxes.
        QTest::mouseClick(form.chk15[1], Qt::LeftButton);
        auto* edit = form.image1->findChild<QLineEdit*>(box);
        Form::typeInto(edit, before);
        if (!message.isEmpty())
            f.dialogs.expect(Dialogs::Kind::Plain, message);
        UserInput::putText(edit, pasted, UserInput::TextWay::CtrlV);
        QTRY_VERIFY2(f.dialogs.verify(), qPrintable(f.dialogs.problems()));
        QCOMPARE(edit->text(), shown);
    }

    // A click on Validate or Save while the box in the focus refuses its text
    // tells the fault once, as that box words it, and the focus stays in the
    // box: the box left for Validate leaves the telling to the click. Left by
    // Tab, also for Validate, the box tells it itself.
    void aClickTellsTheFocusedBoxsFaultOnce_data()
    {
        QTest::addColumn<QString>("leaving");  // the button clicked, or "Tab"
        QTest::addColumn<int>("row");          // the service row chosen first, 0: none
        QTest::addColumn<QString>("units");    // typed into the row's units first
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const QString rowCost = QStringLiteral("Rate, row 4: units times rate come to more than the largest amount, 9,999,999,999,999.99.");
        const QString toDate = QStringLiteral("ISP To Date: \"11/31/2021\" is not a date. Type the date as MM/DD/YYYY, or leave the box empty.");
        // Four ways of leaving times two faults give eight rows. "btnValidate by Tab" puts the
        // focus on the button without pressing it, which has to be told apart from a click
        // although both end at the same button.
        for (const char* leaving : {"btnValidate", "btnSave", "Tab", "btnValidate by Tab"}) {
            // Twice 9,999,999,999,999.99 is 19,999,999,999,999.98. Each factor is acceptable
            // alone, so only the product is at fault, and the box left last, the rate, is the one
            // that is blamed.
            QTest::addRow("%s, units times rate", leaving) << leaving << 4 << "2" << "edt18d" << "9999999999999.99" << rowCost;
            // November has 30 days, so the text has the full form of a date and is still refused.
            QTest::addRow("%s, a To date", leaving) << leaving << 0 << "" << "dt6b" << "11/31/2021" << toDate;
        }
    }
    void aClickTellsTheFocusedBoxsFaultOnce()
    {
        QFETCH(QString, leaving);
        QFETCH(int, row);
        QFETCH(QString, units);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (row > 0) {
            form.chk15[row]->setChecked(true);
            Form::typeInto(form.edt17[row], units);
            Form::leaveByTab(form.edt17[row]);
        }
        auto* edit = form.image1->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        Form::typeInto(edit, typed);
        // One telling is expected, whichever way the box is left. A click involves both the box
        // losing the focus and the button's own check, so each could tell the same fault.
        f.dialogs.expect(Dialogs::Kind::Plain, refusal);
        if (leaving == QLatin1String("Tab"))
            Form::leaveByTab(edit);
        else if (leaving.endsWith(QLatin1String(" by Tab")))
            form.findChild<QAbstractButton*>(leaving.section(QLatin1Char(' '), 0, 0))->setFocus(Qt::TabFocusReason);
        else
            QTest::mouseClick(form.findChild<QAbstractButton*>(leaving), Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(!form.isLocked());
        QCOMPARE(f.plan(form.autoid.toLongLong()).text(QStringLiteral("STATUS")), QStringLiteral("Pending"));
    }

    // Units times rate above the largest amount is refused where it was typed.
    void rowCostAboveTheLargestAmountIsRefused()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.chk15[4]->setChecked(true);
        Form::typeInto(form.edt17[4], QStringLiteral("2"));
        Form::leaveByTab(form.edt17[4]);
        Form::typeInto(form.edt18[4], QStringLiteral("9999999999999.99"));
        f.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Rate, row 4: units times rate come to more than the largest "
                                                              "amount, 9,999,999,999,999.99."));
        Form::leaveByTab(form.edt18[4]);
        VERIFY_DIALOGS(f.dialogs);
        QCOMPARE(QApplication::focusWidget(), form.edt18[4]);
        // The refused product is written nowhere; the row's cost stays empty and does not show a
        // cut or overflowed figure.
        QCOMPARE(form.edt19[4]->text(), QString());
        // One unit fits exactly, and so does the total.
        form.edt17[4]->setText(QStringLiteral("1"));
        Form::leaveByTab(form.edt18[4]);
        VERIFY_DIALOGS(f.dialogs);
        QCOMPARE(form.edt19[4]->text(), QStringLiteral("9,999,999,999,999.99"));
        QCOMPARE(form.edttotal->text(), QStringLiteral("9,999,999,999,999.99"));
    }

    // A click anywhere into the empty box, then nine digits: all nine are kept.
    void socialSecurityTypedAfterAClickInTheMiddleKeepsEveryDigit()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The click lands two thirds across the box, well past its first digit place. With a fixed
        // pattern in the box, digits typed from there would run out of places before all nine were
        // in, so the cursor has to go back to the start of the empty box.
        QTest::mouseClick(form.edt8, Qt::LeftButton, {}, QPoint(form.edt8->width() * 2 / 3, form.edt8->height() / 2));
        QTest::keyClicks(form.edt8, QStringLiteral("123456789"));
        QCOMPARE(form.edt8->text(), QStringLiteral("123-45-6789"));
    }

    // Typing on after a key a box refuses loses none of the keys after it:
    // each goes into the box, as a nurse types them through the window with
    // the program running between keys; the refusal is told beside the box,
    // which keeps the focus.
    void typingOnAfterARefusedKeyLosesNoKey()
    {
        Form f;
        f.dialogs.setShowsWindows(true);
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.edt3a->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), form.edt3a);
        for (const char key : QByteArray("O*Brien")) {
            // The keys go to the window and not to the box, so they arrive wherever the focus
            // really is. Sent to the box directly they would get in even if a message had taken
            // the focus, and the test would prove nothing.
            QTest::keyClick(form.windowHandle(), key);
            // Running the events between two keys gives a message the chance to open and take the
            // focus, as it could with a person typing.
            QCoreApplication::processEvents();
        }
        QCOMPARE(form.edt3a->text(), QStringLiteral("OBrien"));
        QCOMPARE(UserInput::noteBeside(form.edt3a),
                 QStringLiteral("Last Name: \"*\" cannot go into this box, which takes ") + kTakes);
        QCOMPARE(QApplication::focusWidget(), form.edt3a);
        QCOMPARE(QApplication::activeWindow(), &form);
        VERIFY_DIALOGS(f.dialogs);
    }

    // The plan's text boxes take, by every way text comes in, what the 278
    // request carries: Western European letters go in and are saved as they
    // are; any other letter, a character that does not show or a line
    // separator is refused and named, whole (a character beyond the basic
    // plane is one, never half of it), with what the box takes. Typed, each
    // key is judged; in one piece, the whole text. Accents typed apart go in
    // as the letter they show.
    void textBoxesTakeWhatTheRequestCarries_data()
    {
        QTest::addColumn<int>("way");  // -1: typed key by key
        // -1 lies outside the ways listed below and is turned into the typed branch before any
        // conversion to TextWay.
        QTest::newRow("typed") << -1;
        for (const UserInput::TextWay way : {UserInput::TextWay::CtrlV, UserInput::TextWay::ShiftInsert,
                                             UserInput::TextWay::ContextMenuPaste, UserInput::TextWay::Drop,
                                             UserInput::TextWay::InputMethod})
            QTest::newRow(UserInput::nameOf(way)) << int(way);
    }
    void textBoxesTakeWhatTheRequestCarries()
    {
        QFETCH(int, way);
        const bool typed = way < 0;
        Form f;
        Tfrm2781& form = f.openNew();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        struct Case {
            QLineEdit* box;
            QString text;
            QString refused;  // as named; empty: taken
            QString shown;    // typed key by key: what is left of the text; in one piece it is all or nothing
        };
        // One character that takes two UTF-16 units in a QString. Code that judges unit by unit
        // would refuse or name half of it.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // Order matters: the plan is saved after the loop, so the last case of each box decides
        // what is compared with the database. A case added at the end for edt3a, for example,
        // would replace "Peña" there.
        const QList<Case> cases {
            {form.edt3a, QStringLiteral("Nguyễn"), QStringLiteral("\"ễ\""), QStringLiteral("Nguyn")},
            {form.edt3b, QStringLiteral("Łukasz"), QStringLiteral("\"Ł\""), QStringLiteral("ukasz")},
            {form.edt3a, QStringLiteral("Rod\u2028riguez"), QStringLiteral("U+2028"), QStringLiteral("Rodriguez")},
            {form.edt3c, QStringLiteral("\u00AD"), QStringLiteral("U+00AD"), QString()},
            {form.edtSC, QStringLiteral("Pat\uE000"), QStringLiteral("U+E000"), QStringLiteral("Pat")},
            {form.edt3b, QStringLiteral("Ana\u200F"), QStringLiteral("U+200F"), QStringLiteral("Ana")},
            {form.edt3a, QStringLiteral("\uFEFFGarcia"), QStringLiteral("U+FEFF"), QStringLiteral("Garcia")},
            {form.edt3a, QStringLiteral("Lee") + emoji, QLatin1Char('"') + emoji + QLatin1Char('"'), QStringLiteral("Lee")},
            {form.edtSC, QStringLiteral("Zoë Muñoz Ø"), QString(), QStringLiteral("Zoë Muñoz Ø")},
            {form.edt3c, QStringLiteral("é"), QString(), QStringLiteral("é")},
            {form.edt3b, QStringLiteral("Jose\u0301"), typed ? QStringLiteral("U+0301") : QString(),
             typed ? QStringLiteral("Jose") : QStringLiteral("José")},
            {form.edt3a, QStringLiteral("Peña"), QString(), QStringLiteral("Peña")},
        };
        for (const Case& c : cases) {
            // The box's tooltip is the name the form uses for it in messages, so the expected text
            // is built from the same source.
            const QString message = c.refused.isEmpty()
                ? QString()
                : QStringLiteral("%1: %2 cannot go into this box, which takes ").arg(c.box->toolTip(), c.refused) + kTakes;
            const bool beside = typed || UserInput::toldBeside(UserInput::TextWay(way));
            c.box->setFocus(Qt::MouseFocusReason);
            c.box->selectAll();
            QTest::keyClick(c.box, Qt::Key_Delete);
            if (!message.isEmpty() && !beside)
                f.dialogs.expect(Dialogs::Kind::Plain, message);
            if (typed) {
                // A surrogate pair is sent as one key event with both units, and the index then
                // skips the second. Key_unknown is enough because the text of the event carries
                // the character, including letters that have no key code.
                for (qsizetype i = 0; i < c.text.size(); ++i) {
                    const qsizetype units = c.text.at(i).isHighSurrogate() ? 2 : 1;
                    QTest::sendKeyEvent(QTest::Click, c.box, Qt::Key_unknown, c.text.mid(i, units), Qt::NoModifier);
                    i += units - 1;
                }
            } else {
                UserInput::putText(c.box, c.text, UserInput::TextWay(way));
            }
            QTRY_VERIFY2(f.dialogs.verify(), qPrintable(c.text + QStringLiteral(": ") + f.dialogs.problems()));
            QCOMPARE(UserInput::noteBeside(c.box), beside ? message : QString());
            // Typed keys are judged singly, so the accepted ones remain: "Nguyễn" leaves "Nguyn".
            // A refused piece leaves the emptied box empty. The accent typed apart follows the
            // same split: in one piece it joins the e to é, as a key of its own it is refused.
            QCOMPARE(c.box->text(), typed || message.isEmpty() ? c.shown : QString());
        }
        QCoreApplication::processEvents();
        VERIFY_DIALOGS(f.dialogs);
        // What went in is saved as it shows.
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        const ServicePlan saved = f.plan(form.autoid.toLongLong());
        QCOMPARE(saved.text(QStringLiteral("LAST_NAME")), QStringLiteral("Peña"));
        QCOMPARE(saved.text(QStringLiteral("FIRST_NAME")), typed ? QStringLiteral("Jose") : QStringLiteral("José"));
        QCOMPARE(saved.text(QStringLiteral("MID_INIT")), QStringLiteral("é"));
        QCOMPARE(saved.text(QStringLiteral("SVC_COORD")), QStringLiteral("Zoë Muñoz Ø"));
    }

    // Exit asks only when something typed is unsaved.
    void exitAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("saved");
        // The answer in this row is not used, since no question is expected. A dialog that came up
        // nevertheless would be reported as unexpected.
        QTest::newRow("nothing changed: no question") << false << int(Dialogs::Button::None) << true << "Adams";
        QTest::newRow("save") << true << int(Dialogs::Button::Yes) << true << "Baker";
        QTest::newRow("discard") << true << int(Dialogs::Button::No) << true << "Adams";
        QTest::newRow("cancel") << true << int(Dialogs::Button::Cancel) << false << "Adams";
    }
    void exitAsksAboutUnsavedChanges()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, saved);
        Form f;
        const qint64 id = f.addPlan({{"STATUS", "Pending"}, {"LAST_NAME", "Adams"}});
        Tfrm2781& form = f.open(id);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (changed) {
            // The old name is removed first so that the typed text replaces it and is not added to
            // "Adams".
            form.edt3a->clear();
            Form::typeInto(form.edt3a, QStringLiteral("Baker"));
            f.dialogs.expect(Dialogs::Kind::Confirmation,
                             QStringLiteral("This plan has changes that are not saved. Save them before closing?"),
                             Dialogs::Button(answer));
        }
        // Closing may delete the form, after which the reference must not be used. The guarded
        // pointer becomes null in that case, and the posted deletions are carried out now so that
        // the result does not depend on when the event loop next runs.
        QPointer<Tfrm2781> alive(&form);
        QTest::mouseClick(form.RzBitBtn3, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VERIFY_DIALOGS(f.dialogs);
        // Deleted or merely hidden both count as closed.
        QCOMPARE(alive.isNull() || !alive->isVisible(), closed);
        QCOMPARE(f.plan(id).text(QStringLiteral("LAST_NAME")), saved);
    }

    // Save, and Save on closing, that meet a full disk say so in words; the
    // typed values stay in the form, the window open and the stored plan as
    // it was, and the same Save stores them once there is room.
    void fullDiskKeepsWhatWasTypedAndTheStoredPlan_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("a few kilobytes: less than a page") << qint64(3000);
    }
    void fullDiskKeepsWhatWasTypedAndTheStoredPlan()
    {
        QFETCH(qint64, room);
        // Declared before the fixture so that it is in place before the database is used, and so
        // that it outlives the fixture, as locals are destroyed in reverse order.
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Form f;
        f.dialogs.setStrict(true);
        const qint64 id = f.addPlan({{"STATUS", "Pending"}, {"LAST_NAME", "Adams"}});
        Tfrm2781& form = f.open(id);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The whole row is kept as text, so a save that wrote only some columns before failing
        // would be noticed, not just a changed name.
        const QString before = wholePlan(f, id);
        form.edt3a->clear();
        Form::typeInto(form.edt3a, QStringLiteral("Baker"));
        f.cost(1, QStringLiteral("12"), QStringLiteral("10.50"));

        // The room is taken away only now; adding and opening the plan needed to write without a
        // limit.
        disk.setRoom(room);
        f.dialogs.expectErrorContaining(DbError::diskFullMessage());
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(!form.PaintBox1->isVisibleTo(&form));  // nothing is shown as saved

        // Two messages in a row: the question about unsaved changes, answered with Yes, and then
        // the error of the save it starts. A failed save must stop the closing, or the typed
        // values would be lost with the window.
        f.dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("This plan has changes that are not saved. Save them before closing?"),
                         Dialogs::Button::Yes);
        f.dialogs.expectErrorContaining(DbError::diskFullMessage());
        QTest::mouseClick(form.RzBitBtn3, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(form.isVisible());
        QCOMPARE(form.edt3a->text(), QStringLiteral("Baker"));
        QCOMPARE(form.edt19[1]->text(), QStringLiteral("126.00"));
        QVERIFY(form.hasUnsavedChanges());
        QCOMPARE(wholePlan(f, id), before);
        // Beyond the row itself, SQLite's own check shows that the two broken-off writes left the
        // database file sound.
        QCOMPARE(f.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        // The same form and the same button are used again without retyping, so the first failure
        // must not have marked the values as saved or left a transaction open.
        disk.unlimited();
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        VERIFY_DIALOGS(f.dialogs);
        QVERIFY(!form.hasUnsavedChanges());
        QCOMPARE(f.plan(id).text(QStringLiteral("LAST_NAME")), QStringLiteral("Baker"));
        QCOMPARE(f.plan(id).value(QStringLiteral("RW1_ACOST")).value<Money>(), dollars("126.00"));
        QCOMPARE(f.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    void lockedOrSavedPlanClosesWithoutAsking()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        form.edt3a->setText(QStringLiteral("Baker"));
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QVERIFY(!form.hasUnsavedChanges());
        Tfrm2781& locked = f.open(f.addPlan({{"STATUS", "Locked"}}));
        QVERIFY(!locked.hasUnsavedChanges());
        // close() returns false if the form refuses to close. No dialog was registered, so a
        // question would be reported by the check that follows.
        QVERIFY(locked.close());
        VERIFY_DIALOGS(f.dialogs);
    }

    // A single border: the size is fixed until the window is maximised, and
    // no larger than the screen holds (tst_windowfit opens it on two screens).
    void windowKeepsItsSizeUnlessMaximised()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        form.showNormal();
        // The wanted size is 986 by 811, cut down to what the screen holds; comparing with the
        // plain numbers would fail on a small screen.
        const QSize fixed = sizeOnScreen(&form, QSize(986, 811));
        QVERIFY(fixed.width() <= 986 && fixed.height() <= 811);
        QCOMPARE(form.minimumSize(), fixed);
        QCOMPARE(form.maximumSize(), fixed);
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        form.showMaximized();
        // The upper bound has to be lifted while the window is maximised, as a maximum equal to
        // the fixed size would keep it from filling the screen. Going back to normal must set it
        // again, or the window could then be resized.
        QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        form.showNormal();
        QCOMPARE(form.maximumSize(), fixed);
    }

    void saveIndicatorFadesOut()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(form.OP, 200);
        QVERIFY(form.svTimer->isActive() && form.svTimer->interval() == 40);
        // The tick handler is called directly, so the test need not wait the four seconds that 100
        // ticks of 40 ms take. From 200 down to 0 that is 2 a tick.
        for (int tick = 1; tick <= 100; ++tick)
            form.svTimerTimer();
        QCOMPARE(form.OP, 0);
        // At 0 the indicator still counts as visible. The 101st tick is the one that hides it and
        // stops the timer, so an end test that stops on reaching 0 would fail here.
        QVERIFY(form.PaintBox1->isVisibleTo(&form));
        form.svTimerTimer();
        QVERIFY(!form.PaintBox1->isVisibleTo(&form) && !form.svTimer->isActive());
    }

    void everyControlSitsInItsBoxOnThePage()
    {
        const IspFormLayout::Page& page = IspFormLayout::page();
        const QRect sheet(0, 0, IspFormLayout::kWidth, IspFormLayout::kHeight);
        for (const auto& text : page.texts)
            QVERIFY2(sheet.contains(text.rect), qPrintable(text.text));
        for (int i = 0; i < page.controls.size(); ++i) {
            const auto& c = page.controls.at(i);
            // Two rectangles per control: the widget's own has to lie within the box the page
            // provides for it, and also within the sheet.
            QVERIFY2(c.box.contains(c.rect), qPrintable(c.name));
            QVERIFY2(sheet.contains(c.rect), qPrintable(c.name));
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (int j = i + 1; j < page.controls.size(); ++j)
                QVERIFY2(!c.rect.intersects(page.controls.at(j).rect), qPrintable(c.name + " / " + page.controls.at(j).name));
        }
        Form f;
        Tfrm2781& form = f.openNew();
        // Counting direct children catches both a control of the layout that was never created and
        // a stray widget placed on the page without a layout entry.
        QCOMPARE(form.image1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), page.controls.size());
        // The row letters run on past z: row 30 is the one named "edt19zz". This ties the last
        // index of the array to its place in the layout.
        QCOMPARE(form.edt19[30]->geometry(), IspFormLayout::control(QStringLiteral("edt19zz"))->rect);
    }

    // A chosen row shows a tick in its box, not a filled square; the others are empty.
    void checkBoxesReadAtAGlance()
    {
        Form f;
        Tfrm2781& form = f.openNew();
        QCheckBox* row = form.chk15[1];
        // The click goes to the middle of the widget, so the row can be chosen by pressing
        // anywhere near its centre and not just at one edge.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
        QVERIFY(row->isChecked());
        const CheckBoxLook chosen = CheckBoxLook::of(row);
        QVERIFY(chosen.mark && !chosen.empty);
        QVERIFY(CheckBoxLook::of(form.chk15[2]).empty);
        QVERIFY(CheckBoxLook::of(form.chk14[1]).empty);  // the chosen row's CDS box, open and not checked
        // Only the absence of a tick is required here. The box is disabled with its row and may be
        // drawn greyed, so it need not look empty in the way an open box does.
        QVERIFY(!CheckBoxLook::of(form.chk14[2]).mark);  // closed with its row
    }
};

// The test class uses Q_OBJECT inside a source file, so its .moc file must be included after the
// class; without it the program does not link.
TENDREL_TEST_MAIN(TestIspForm)
#include "tst_ispform.moc"
