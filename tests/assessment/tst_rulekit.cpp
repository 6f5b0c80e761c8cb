/*
 * Tries the parts that entry rules are made of, such as gateways, skip lists, tab exits, field
 * checks and the handler registry, and the rules of the window itself. Apart from the registry
 * test, each test builds a RuleScenario, which opens a real assessment window on a given record.
 * It then clicks boxes or runs a rule by hand and reads back the stored row, the enabled flags,
 * the page and the focus. Moves of page and focus may be queued, so settle() has to run before
 * they are checked.
 */
#include "TestMain.h"

#include "CompleteAssessment.h"
#include "RuleScenario.h"
#include "assessment/rules/AssessmentContext.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/Table.h"

#include <QApplication>
#include <QToolButton>

namespace {

// The entries name boxes, while what gets cleared is the column behind each one: cmbB0200 empties
// B0200. kGate keeps the address of this list, so the list has to live as long as the gate does.
const SkipList kSkipPage3 {QStringLiteral("skipPage3"),
                           {QStringLiteral("cmbB0200"), QStringLiteral("chkB0799A"), QStringLiteral("cmbB0700")}};

// A gateway in the shape the sections write them: "1" skips, "0" continues.
const Gateway kGate {QStringLiteral("cmbB0100"),
                     {{{QStringLiteral("1")}, {}, {QStringLiteral("gbB0100_p3"), QStringLiteral("cmbJ0600A")}, {}, &kSkipPage3},
                      {{QStringLiteral("0")}, {}, {}, {QStringLiteral("gbB0100_p3"), QStringLiteral("cmbJ0600A")}, nullptr}}};

// Builds the call that a rule gets when a box is left, so a test can choose the focus reason
// without moving the focus. The box goes in twice, as the sender and in the exit details.
HandlerCall exitBy(QWidget* sender, Qt::FocusReason reason)
{
    HandlerCall call;
    call.sender = sender;
    call.event = QStringLiteral("exit");
    call.exit = {sender, reason};
    return call;
}

}  // namespace

// A slot ending in _data fills a table for the slot of the same name, which then runs once for
// each row. A scenario is local to one run, so nothing clicked in one row carries over to the
// next.
class TestRuleKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Stored row, enabled flags and focus: every page of a complete and of a
    // barely begun assessment is shown once when it is shown twice.
    // Every check group with a none-of-the-above box, clicked as the nurse does.
    void everyCheckGroup_data()
    {
        // QFETCH finds these columns by name and type, so both must match the slot below. The rows
        // fill them by position, in the order they are added here.
        QTest::addColumn<int>("page");
        QTest::addColumn<QVariantMap>("record");  // what opens the group
        QTest::addColumn<QString>("first");       // two members and the none box
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("none");
        QTest::newRow("A1550") << 2 << QVariantMap {{"A0900", "2011-03-14"}} << "chkA1550A" << "chkA1550C" << "chkA1550Z";
        QTest::newRow("B0799") << 3 << QVariantMap {{"B0100", "0"}} << "chkB0799A" << "chkB0799G" << "chkB0799Z";
        QTest::newRow("C0900") << 5 << QVariantMap {{"C0600", "1"}} << "chkC0900A" << "chkC0900D" << "chkC0900Z";
        QTest::newRow("E0100") << 8 << QVariantMap {} << "chkE0100A" << "chkE0100B" << "chkE0100Z";
        QTest::newRow("G0600") << 11 << QVariantMap {} << "chkG0600A" << "chkG0600D" << "chkG0600Z";
        QTest::newRow("H0100") << 12 << QVariantMap {} << "chkH0100A" << "chkH0100D" << "chkH0100Z";
        QTest::newRow("J0800") << 17 << QVariantMap {{"J0700", "1"}} << "chkJ0800A" << "chkJ0800D" << "chkJ0800Z";
        QTest::newRow("J1100") << 17 << QVariantMap {} << "chkJ1100A" << "chkJ1100C" << "chkJ1100Z";
        QTest::newRow("J1550") << 17 << QVariantMap {} << "chkJ1550A" << "chkJ1550E99" << "chkJ1550Z";
        QTest::newRow("K0100") << 19 << QVariantMap {} << "chkK0100A" << "chkK0100D" << "chkK0100Z";
        QTest::newRow("K0510") << 19 << QVariantMap {} << "chkK0510C" << "chkK0510D" << "chkK0510Z";
        // This none box has no chk in front of its name. The item code therefore comes from the
        // widget through itemCodeOf, since cutting three letters off the name would leave 00Z.
        QTest::newRow("L0200") << 20 << QVariantMap {} << "chkL0200A" << "chkL0200G" << "L0200Z";
        QTest::newRow("M0100") << 21 << QVariantMap {} << "chkM0100A" << "chkM0100C" << "chkM0100Z";
        QTest::newRow("M1040") << 22 << QVariantMap {} << "chkM1040B" << "chkM1040H" << "chkM1040Z";
        QTest::newRow("M1200") << 23 << QVariantMap {} << "chkM1200C" << "chkM1200I" << "chkM1200Z";
        QTest::newRow("O0100") << 24 << QVariantMap {} << "chkO0100A" << "chkO0100N99" << "chkO0100Z";
    }
    // Works each group from both sides: two members and then the none box, the none box off again,
    // then back from none to the members. stored() reads what has been posted, while field() also
    // sees an answer still being edited.
    void everyCheckGroup()
    {
        QFETCH(int, page);
        QFETCH(QVariantMap, record);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, none);
        RuleScenario s(record);
        const auto item = [&s](const QString& box) { return AssessmentContext::itemCodeOf(s.w(box)); };
        s.showPage(page);
        s.clickBox(first);
        s.clickBox(second);
        s.clickBox(none);
        // No post() is called here, so checking the none box must itself clear the members and
        // post the row.
        QVERIFY(s.stored(item(first)).isNull());
        QVERIFY(s.stored(item(second)).isNull());
        QCOMPARE(s.stored(item(none)).toInt(), 1);
        s.clickBox(none);  // unchecking writes only the box's own answer
        // Unchecking leaves the answer in the edit buffer. Without this post the stored value
        // would still be the 1 from before.
        s.window().tblMNLOC30->post();
        QVERIFY(s.stored(item(first)).isNull());
        QCOMPARE(s.stored(item(none)).toInt(), 0);

        s.clickBox(none);
        s.clickBox(first);
        // A member checked while none is on clears none and posts, again without help from the
        // test. The second member finds none already cleared, so its answer stays unposted.
        QVERIFY(s.stored(item(none)).isNull());
        QCOMPARE(s.stored(item(first)).toInt(), 1);
        s.clickBox(second);  // only the box's own answer, not yet posted
        QCOMPARE(s.field(item(second)), QStringLiteral("True"));
        QVERIFY(s.stored(item(second)).isNull());
        QCOMPARE(s.field(item(first)), QStringLiteral("True"));
        // A cleared field reads as empty text, not as "False", so this also tells no answer from a
        // no.
        QCOMPARE(s.field(item(none)), QString());
    }

    // Pages 1 to 33, each with a complete and an empty record, give 66 rows.
    void everyPageShownTwiceIsShownOnce_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("complete");
        for (int page = 1; page <= 33; ++page) {
            QTest::addRow("page %d, complete", page) << page << true;
            QTest::addRow("page %d, begun", page) << page << false;
        }
    }
    // Showing a page may run rules that write, close boxes or move the focus, and doing so again
    // must add nothing. The comparison is against an empty text, so a failure prints what changed.
    void everyPageShownTwiceIsShownOnce()
    {
        QFETCH(int, page);
        QFETCH(bool, complete);
        RuleScenario s(complete ? completeAssessment() : QVariantMap {});
        s.showPage(page);
        // Makes sure the page asked for is the one showing, since otherwise the comparison below
        // would speak for another page.
        QCOMPARE(s.page(), page);
        QCOMPARE(s.whatShowingAgainChanges(), QString());
    }

    // The order matters: reserve() sets the names that may be used, add() and notYetWritten() each
    // settle some of them, and verify() then refuses a bound name that neither has settled. A
    // wrong name throws at once instead of leaving a rule that never runs.
    void theRegistryIsStrict()
    {
        HandlerRegistry r;
        r.reserve({QStringLiteral("Page3Show"), QStringLiteral("edtB0100Change"), QStringLiteral("cmbB0100Exit")});
        int runs = 0;
        r.add(QStringLiteral("Page3Show"), [&] { ++runs; });
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.add(QStringLiteral("Page3Shwo"), [] {}));  // no layout binds it
        // The refused handler has an empty body. Had it replaced the first one, runs would still
        // be 0 at the end instead of 2.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.add(QStringLiteral("Page3Show"), [] {}));
        // A name cannot be both written and declared as missing. The next line shows that a name
        // outside the reserved set cannot be declared either.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.notYetWritten({QStringLiteral("Page3Show")}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.notYetWritten({QStringLiteral("Page4Show")}));
        r.notYetWritten({QStringLiteral("edtB0100Change")});
        try {
            r.verify({QStringLiteral("Page3Show"), QStringLiteral("edtB0100Change"), QStringLiteral("cmbB0100Exit")});
            QFAIL("a bound name with neither handler nor declaration passed");
        } catch (const std::logic_error& e) {
            // Page3Show is written and edtB0100Change is declared, so only cmbB0100Exit may be
            // reported. Checking from the colon on also fails if another name stands before it in
            // the list.
            QVERIFY2(QString::fromUtf8(e.what()).endsWith(QStringLiteral(": cmbB0100Exit")), e.what());
        }
        r.call(QStringLiteral("edtB0100Change"));  // a rule not written yet does nothing

        // A diverted name runs the diversion until it is given back.
        int diverted = 0;
        // The diversion reaches the real handler through callOwn. Using call here would come
        // straight back into the diversion and never end.
        r.divert(QStringLiteral("Page3Show"), [&](HandlerCall& c) {
            ++diverted;
            r.callOwn(QStringLiteral("Page3Show"), c);
        });
        r.call(QStringLiteral("Page3Show"));
        r.restore(QStringLiteral("Page3Show"));
        r.call(QStringLiteral("Page3Show"));
        // The first call runs both the diversion and the handler, the second only the handler,
        // which makes 1 and 2.
        QCOMPARE(diverted, 1);
        QCOMPARE(runs, 2);
    }

    void theWindowBindsEveryNameOfItsLayout()
    {
        RuleScenario s;
        HandlerRegistry& r = s.window().handlers();
        // Written or declared: the window would not have been built otherwise.
        for (const char* written : {"Page2Show", "chkA1000FExit", "JvDBMaskEdit1Exit", "cmbQ0100CExit", "FormClose"})
            QVERIFY2(r.isWritten(QString::fromLatin1(written)), written);
        const QStringList later = r.notYetWrittenNames();
        // Comparing the two flags with != demands exactly one of them. A bound name that is both
        // written and declared fails just as one that is neither.
        for (const QString& bound : s.window().layout().boundHandlers())
            QVERIFY2(r.isWritten(bound) != later.contains(bound), qPrintable(bound));
    }

    // A write finds its columns whatever the case of the names, converts each value to the
    // column's type and posts the row. By default the table is back in edit state afterwards; with
    // Stay it remains in browse state.
    void theWriteProtocolFindsFieldsInAnyCaseAndPosts()
    {
        RuleScenario s;
        AssessmentContext& ctx = s.window().ruleContext();
        ctx.write({{QStringLiteral("c0900Z"), QStringLiteral("True")}, {QStringLiteral("a1100b"), QStringLiteral("Portuguese (Brazil)")},
                   {QStringLiteral("A2300"), QDate(2026, 3, 1)}});
        QCOMPARE(s.stored(QStringLiteral("C0900Z")).toInt(), 1);
        // The text has 19 characters and the stored one 15, so a value that is too long is
        // shortened without the write failing.
        QCOMPARE(s.stored(QStringLiteral("A1100B")).toString(), QStringLiteral("Portuguese (Bra"));  // cut to the column
        QCOMPARE(s.stored(QStringLiteral("A2300")).toString(), QStringLiteral("2026-03-01"));
        QCOMPARE(s.window().tblMNLOC30->state(), DataSet::State::Edit);

        ctx.write({{QStringLiteral("C0900Z"), QString()}}, AssessmentContext::AfterPost::Stay);
        QVERIFY(s.stored(QStringLiteral("C0900Z")).isNull());  // an empty text clears a logical field
        QCOMPARE(s.window().tblMNLOC30->state(), DataSet::State::Browse);
    }

    // run() returns the index of the choice that matches the answer, or -1 when none does. Choice
    // 0 clears the skip list and disables its boxes, while choice 1 only enables them, so answers
    // lost on the way are not brought back.
    void aGatewaySkipsWithItsAnswerAndEnablesWithoutRestoring()
    {
        RuleScenario s({{QStringLiteral("B0200"), 2}, {QStringLiteral("B0799A"), true}, {QStringLiteral("B0700"), QStringLiteral("-2")},
                        {QStringLiteral("B0300"), 1}});
        AssessmentContext& ctx = s.window().ruleContext();
        const GatewayRule gate(ctx, kGate);
        s.showPage(3);

        // Empty: nothing changes.
        QCOMPARE(gate.run(), -1);
        QVERIFY(s.enabled(QStringLiteral("cmbB0200")));
        QCOMPARE(s.stored(QStringLiteral("B0200")).toInt(), 2);

        ctx.showText(s.w(QStringLiteral("cmbB0100")), QStringLiteral("1"));  // not a pick: only this gate runs
        QCOMPARE(gate.run(), 0);
        QVERIFY(!s.enabled(QStringLiteral("cmbB0200")));
        // enabled() takes the containers into account, ownEnabled() only the box's own flag.
        // cmbB0200 is closed through gbB0100_p3, whereas cmbJ0600A is named in the gate and is
        // disabled itself.
        QVERIFY(s.ownEnabled(QStringLiteral("cmbB0200")));  // the container is what is disabled
        QVERIFY(!s.ownEnabled(QStringLiteral("cmbJ0600A")));
        for (const char* column : {"B0200", "B0799A", "B0700"})
            QVERIFY2(s.stored(QString::fromLatin1(column)).isNull(), column);
        QCOMPARE(s.stored(QStringLiteral("B0300")).toInt(), 1);  // not on the list
        QCOMPARE(s.stored(QStringLiteral("B0100")).toInt(), 1);
        // The box on screen must be emptied along with the column, or it would go on showing the
        // old 2.
        QCOMPARE(s.c<DBComboBox>(QStringLiteral("cmbB0200"))->text(), QString());

        ctx.showText(s.w(QStringLiteral("cmbB0100")), QStringLiteral("0"));
        QCOMPARE(gate.run(), 1);
        QVERIFY(s.enabled(QStringLiteral("cmbB0200")));
        QVERIFY(s.enabled(QStringLiteral("cmbJ0600A")));
        // The stored 2 from the start is gone for good, although its box is open again.
        QVERIFY(s.stored(QStringLiteral("B0200")).isNull());
    }

    void exitRulesMoveOnTheForwardTabOnly()
    {
        RuleScenario s;
        AssessmentContext& ctx = s.window().ruleContext();
        // This rule moves to page 10 when the answer is "1". The one below it has no answer and
        // page 0, and moves on when cmbQ0300B is closed; from page 29 that leads to page 30.
        const TabExit toPage10(ctx, {QStringLiteral("cmbB0100"), ExitRule::When::Answer, QStringLiteral("1"), {}, 10});
        const TabExit onClosed(ctx, {QStringLiteral("cmbQ0100C"), ExitRule::When::FollowingClosed, {}, QStringLiteral("cmbQ0300B"), 0});
        s.showPage(3);
        QWidget* b0100 = s.w(QStringLiteral("cmbB0100"));
        s.pickEntry(QStringLiteral("cmbB0100"), QStringLiteral("1"));
        for (Qt::FocusReason other : {Qt::BacktabFocusReason, Qt::MouseFocusReason, Qt::OtherFocusReason}) {
            toPage10.run(exitBy(b0100, other));
            // Settling lets a queued move happen, so a wrong one would show up in the check that
            // follows.
            s.settle();
            QCOMPARE(s.page(), 3);
        }
        toPage10.run(exitBy(b0100, Qt::TabFocusReason));
        QCOMPARE(s.page(), 3);  // queued: never inside the focus change
        s.settle();
        QCOMPARE(s.page(), 10);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 10 of 33"));

        s.showPage(29);
        QWidget* q0100c = s.w(QStringLiteral("cmbQ0100C"));
        onClosed.run(exitBy(q0100c, Qt::TabFocusReason));
        s.settle();
        QCOMPARE(s.page(), 29);  // Q0300 is open
        // Only the group is disabled, not cmbQ0300B by name, so the rule has to look at whether
        // the box can really be used.
        s.w(QStringLiteral("gbQ0300"))->setEnabled(false);
        onClosed.run(exitBy(q0100c, Qt::TabFocusReason));
        s.settle();
        QCOMPARE(s.page(), 30);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 30 of 33"));
    }

    // A dialog is announced with expect() before the call that opens it, and VERIFY_DIALOGS
    // afterwards checks that it came.
    void scoresAndFieldChecksShowTheirMessages()
    {
        RuleScenario s;
        AssessmentContext& ctx = s.window().ruleContext();
        auto* c0200 = s.c<DBComboBox>(QStringLiteral("cmbC0200"));
        auto* c0300a = s.c<DBComboBox>(QStringLiteral("cmbC0300A"));
        c0200->setText(QStringLiteral("x"));
        c0300a->setText(QStringLiteral("2"));
        s.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Please enter a valid integer."));
        const RuleMath::ScoreItems score = ctx.readScore({c0200, c0300a});
        VERIFY_DIALOGS(s.dialogs);
        // The "x" brings the message and counts 0, and reading goes on to the next box: 0 + 2 = 2.
        QCOMPARE(score.sum, 2);

        // A zip of four digits brings the nurse back to it, on its own page.
        auto* zip = s.c<DBEdit>(QStringLiteral("DBEdit4"));
        zip->setText(QStringLiteral("1234"));
        s.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Zip must be 5 numeric characters Long"));
        // Leaving by mouse is checked too, so unlike the tab exits this check does not depend on
        // the focus reason.
        ctx.checkField(exitBy(zip, Qt::MouseFocusReason), FieldCheck::Zip);
        s.settle();
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.page(), 30);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 30 of 33"));
        QCOMPARE(s.focused(), QStringLiteral("DBEdit4"));
        // An empty zip passes, as does one of five digits, and no message is expected for either.
        for (const char* passes : {"", "75001"}) {
            zip->setText(QString::fromLatin1(passes));
            ctx.checkField(exitBy(zip, Qt::TabFocusReason), FieldCheck::Zip);
        }

        // An empty phone is refused too, and the focus goes where the nurse moved it.
        auto* phone = s.c<DBEdit>(QStringLiteral("edtS1F"));
        // Stands for the nurse having already moved on. After the phone message the focus must
        // still be here, while the zip check takes it back to its own box.
        s.focusOn(QStringLiteral("DBEdit1"));
        s.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Phone must be 10 numeric characters"));
        ctx.checkField(exitBy(phone, Qt::TabFocusReason), FieldCheck::Phone);
        s.settle();
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.focused(), QStringLiteral("DBEdit1"));
        phone->setText(QStringLiteral("5125551234"));
        ctx.checkField(exitBy(phone, Qt::TabFocusReason), FieldCheck::Phone);
    }

    // focus() reports whether the box could take the focus. A page that is not showing or a
    // disabled container makes it return false, and callers can act on that.
    void focusGoesOnlyWhereItCanBeTaken()
    {
        RuleScenario s;
        AssessmentContext& ctx = s.window().ruleContext();
        QVERIFY(!ctx.focus(s.w(QStringLiteral("cmbA1100A"))));  // page 2 is not showing
        s.showPage(3);
        s.w(QStringLiteral("gbB0100_p3"))->setEnabled(false);
        QVERIFY(!ctx.focus(s.w(QStringLiteral("cmbB0200"))));
        QVERIFY(ctx.focus(s.w(QStringLiteral("cmbB0100"))));
        QCOMPARE(s.focused(), QStringLiteral("cmbB0100"));
    }

    // Viewing a locked assessment never changes it: not its entry rules, not
    // its load-time rules, not a rule that tries to write.
    void aLockedWindowWritesNothing()
    {
        RuleScenario s({{QStringLiteral("status"), QStringLiteral("Locked")}, {QStringLiteral("DLN"), QStringLiteral("123456789")},
                        {QStringLiteral("A0900"), QStringLiteral("1990-06-01")}, {QStringLiteral("A0310A"), QStringLiteral("03")},
                        {QStringLiteral("A1550B"), true}, {QStringLiteral("A2300"), QStringLiteral("2026-03-02")},
                        {QStringLiteral("Z0500B"), QStringLiteral("2026-03-05")}, {QStringLiteral("Q0300A"), 2},
                        {QStringLiteral("S2H"), QStringLiteral("2026-01-01")}},
                       OpenMode::Locked);
        // Taken before the first page turn, so that whatever a page's entry rules write would show
        // in the last comparison.
        const QString before = s.wholeRow();
        AssessmentContext& ctx = s.window().ruleContext();
        // 32 clicks forward and 32 back pass through every page in both directions, so the entry
        // rules get their chance to write from either side.
        for (int page = 1; page < 33; ++page)
            QTest::mouseClick(s.window().BtnPreviewNextPage, Qt::LeftButton);
        for (int page = 33; page > 1; --page)
            QTest::mouseClick(s.window().BtnPreviewPreviousPage, Qt::LeftButton);
        s.settle();
        // These calls go straight to the context and the skip routine, past the disabled boxes, so
        // it is the writing itself that has to refuse.
        ctx.write({{QStringLiteral("A1550B"), QString()}});
        SkipRoutine(ctx, kSkipPage3).run();
        ctx.showText(s.w(QStringLiteral("cmbB0200")), QStringLiteral("1"));
        QVERIFY(!ctx.focus(s.w(QStringLiteral("cmbA0310A"))));
        // Closing comes before the comparison, so a write made on the way out is caught as well.
        s.window().close();
        QCOMPARE(s.wholeRow(), before);
        QVERIFY(!s.enabled(QStringLiteral("gbA1550")));  // the flags still follow the rules
    }
};

// The class is declared in a source file, so the moc output has to be included after it for the
// test's slots to link.
TENDREL_TEST_MAIN(TestRuleKit)
#include "tst_rulekit.moc"
