/*
 * Runs the assessment window through the rules of pages 30, 31 and 33 and checks what they do to
 * controls, focus and stored columns. A test fills a RuleScenario with column values, shows a page
 * so that its enter rules run, then types, picks, leaves a control or calls a handler by name. The
 * outcome is read back twice where it matters: as text or enabled state of the control, and as the
 * value of the column. Messages must be announced to the scenario's dialogs before the action that
 * raises them. Several tests post tblMNLOC30 before they compare a column, so that a pending edit
 * is written first.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "UserInput.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/data/Table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

// These are control names, while the two lists below hold column names that the tests turn into
// controls by putting "edt" in front. The order counts, because the list is compared as a whole
// with the result of usable().
const QStringList kLicenceDependants {"dateS2H", "edtS5D", "edtS5E", "edtS5F", "dateS5G", "edtS5H", "edtS5I", "edtS5J"};
const QStringList kFallItems {"S6I", "S6J1", "S6J2", "S6J3", "S6J4", "S6J5", "S6J6"};
const QStringList kRepresentative {"S12A", "S12B", "S12C", "S12D", "S12E", "S12F", "S12G"};
const QString kZipMessage = QStringLiteral("Zip must be 5 numeric characters Long");
const QString kPhoneMessage = QStringLiteral("Phone must be 10 numeric characters");

// A record whose fall and representative items are all answered.
QVariantMap answeredItems(QVariantMap columns)
{
    // The map is a copy, so the caller's record stays as it was. An answer the caller gave for one
    // of these items is overwritten; other columns, such as S6H or S11A, pass through.
    for (const QString& item : kFallItems)
        columns.insert(item, 1);
    // S12G is a phone number and gets ten digits as a double, since 5125551234 does not fit in 32
    // bits. The other items just need some text that is not empty.
    for (const QString& item : kRepresentative)
        columns.insert(item, item == QLatin1String("S12G") ? QVariant(5125551234.0) : QVariant(QStringLiteral("1")));
    return columns;
}

// Returns the names of the enabled controls in the order given. An empty list therefore means that
// the whole group is closed, and a failed comparison names the control that differs.
QStringList usable(const RuleScenario& s, const QStringList& controls)
{
    QStringList open;
    for (const QString& control : controls) {
        if (s.enabled(control))
            open.append(control);
    }
    return open;
}

// Runs a handler as the layout would for the control's event.
void runExit(RuleScenario& s, const QString& handler, const QString& control, Qt::FocusReason reason)
{
    // The call is put together by hand because the focus does not really move here: the handler
    // learns from the reason whether Tab or the mouse left the control. The window is settled
    // afterwards, as callers compare the focused control right away.
    HandlerCall call;
    call.sender = s.w(control);
    call.event = QStringLiteral("exit");
    call.exit = FocusExit {call.sender, reason};
    s.window().handlers().call(handler, call);
    s.settle();
}

}  // namespace

// Qt Test runs the private slots, and a slot with a _data partner runs once for each row of it.
// Each test builds its own scenario, so no row depends on what an earlier one stored.
class TestSectionS : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- page 30

    void enteringPage30SetsTheFixedItemsAndTheNurseState_data()
    {
        QTest::addColumn<QString>("registered");  // the nurse's state in RN_STATE
        QTest::addColumn<QString>("state");
        // With nobody registered the state falls back to "TX"; the next row shows that a
        // registered state wins over it.
        QTest::newRow("none registered") << "" << "TX";
        QTest::newRow("Oklahoma") << "OK" << "OK";
    }
    void enteringPage30SetsTheFixedItemsAndTheNurseState()
    {
        QFETCH(QString, registered);
        QFETCH(QString, state);
        // An empty state also empties the name and the number, so that row has no registered nurse
        // at all instead of a nurse without a state.
        const RuleScenario::Nurse nurse {registered.isEmpty() ? QString() : QStringLiteral("Nightingale"),
                                         registered.isEmpty() ? QString() : QStringLiteral("RN42"), registered};
        // S5M starts as "NM", which is neither expected state, and S2G as a real number. Both
        // checks can therefore pass only if entering the page overwrites the old values.
        RuleScenario s({{"S2G", "1234567"}, {"S2C", "19"}, {"S5K", "Smith"}, {"S5M", "NM"}, {"A0310A", "03"}}, OpenMode::Pending,
                       QDate(2026, 3, 14), nurse);
        // Enabled by hand first, so that finding it disabled below proves that the page closed it.
        s.w("DBCheckBox134")->setEnabled(true);
        s.showPage(30);
        QCOMPARE(s.focused(), QStringLiteral("edtS1A"));
        // Entering the page makes every licence "no HHA licence" (kept on purpose).
        QCOMPARE(s.stored("S2G").toString(), QStringLiteral("0000000"));
        QCOMPARE(s.stored("S5M").toString(), state);
        QVERIFY(!s.ownEnabled("edtS2G"));
        QVERIFY(!s.ownEnabled("edtS5M"));
        QVERIFY(!s.ownEnabled("DBCheckBox134"));
        // The show rule runs again after the page change, and now sees the zero licence.
        QCOMPARE(usable(s, kLicenceDependants), QStringList());
        s.window().tblMNLOC30->post();
        QCOMPARE(s.stored("S1A").toString(), QStringLiteral("1"));

        // Leaving and coming back runs the enter rules on a record that already holds the zeros;
        // the result has to be the same.
        s.showPage(29);
        s.showPage(30);
        QCOMPARE(s.stored("S2G").toString(), QStringLiteral("0000000"));
        QCOMPARE(usable(s, kLicenceDependants), QStringList());
    }

    void aLockedWindowKeepsPage30AsItWas()
    {
        // In an open window this record would change on page 30: S2G would become zeros, and S6A
        // would be cleared for want of a tracheostomy and a birth date. Locked, both keep their
        // values, the fixed items S1A and S5M stay null and the focus is not moved to edtS1A.
        RuleScenario s({{"S2G", "1234567"}, {"S6A", "3"}, {"S2C", "19"}}, OpenMode::Locked);
        s.showPage(30);
        QVERIFY(s.focused() != QStringLiteral("edtS1A"));
        QCOMPARE(s.stored("S2G").toString(), QStringLiteral("1234567"));
        QCOMPARE(s.stored("S6A").toString(), QStringLiteral("3"));
        QVERIFY(s.stored("S1A").isNull());
        QVERIFY(s.stored("S5M").isNull());
    }

    void s6aAndS6bFollowTheSpecialTreatments_data()
    {
        QTest::addColumn<bool>("tracheostomy");
        QTest::addColumn<bool>("ventilator");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<bool>("s6aUsable");
        QTest::addColumn<bool>("s6bUsable");
        // Today is 14 March 2026.
        QTest::newRow("21 years, both treatments") << true << true << "2004-03-15" << true << true;
        // S6A needs a tracheostomy and an age under 22. Born on 2004-03-14 the member turns 22
        // today and S6A closes; born one day later, as in the row above, the member is still 21
        // and it stays open.
        QTest::newRow("22 today") << true << true << "2004-03-14" << false << true;
        // S6B follows the ventilator alone: it stays open here without a tracheostomy and, in the
        // row above, at 22.
        QTest::newRow("child without tracheostomy") << false << true << "2016-01-01" << false << true;
        // Without a birth date no age can be found, and S6A closes in spite of the tracheostomy.
        QTest::newRow("no birth date") << true << false << "" << false << false;
        // The birth date lies after today, which still counts as under 22.
        QTest::newRow("birthday later this year") << true << false << "2026-06-01" << true << false;
    }
    void s6aAndS6bFollowTheSpecialTreatments()
    {
        QFETCH(bool, tracheostomy);
        QFETCH(bool, ventilator);
        QFETCH(QString, birth);
        QFETCH(bool, s6aUsable);
        QFETCH(bool, s6bUsable);
        // Both items start with an answer, so the test can tell a list that was merely closed from
        // one whose stored answer was cleared as well.
        QVariantMap record {{"S6A", "4"}, {"S6B", "7"}, {"O0100E", tracheostomy}, {"O0100F", ventilator}};
        if (!birth.isEmpty())
            record.insert("A0900", birth);
        RuleScenario s(record);
        s.showPage(30);
        QCOMPARE(s.enabled("cmbS6A"), s6aUsable);
        QCOMPARE(s.enabled("cmbS6B"), s6bUsable);
        QCOMPARE(s.stored("S6A").toString(), s6aUsable ? QStringLiteral("4") : QString());
        QCOMPARE(s.stored("S6B").toString(), s6bUsable ? QStringLiteral("7") : QString());
    }

    void theServiceGroupMovesTheAssessingNurse_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("hha");  // S5A, S5B, S5C when the group changes
        QTest::addColumn<QStringList>("hmo");  // S5K, S5L, S5M
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QStringList>("hhaAfter");
        QTest::addColumn<QStringList>("hmoAfter");
        const QStringList none {"", "", ""};
        // The third value is the state. It is empty in both sets, and that is what keeps the nurse
        // from being moved in the last two rows.
        const QStringList jones {"Jones", "RN9", ""};
        const QStringList smith {"Smith", "RN1", ""};
        // The state comes from the registration ("TX" when none), not from the old item.
        QTest::newRow("19 to 23") << "19" << none << QStringList {"Smith", "RN1", "OK"} << "23" << QStringList {"Smith", "RN1", "TX"} << none;
        // From 23 to 19 the nurse goes from S5A, S5B and S5C to S5K, S5L and S5M, and the items
        // left behind are emptied. "OK" arrives as "TX" because nobody is registered in this
        // scenario.
        QTest::newRow("23 to 19") << "23" << QStringList {"Smith", "RN1", "OK"} << none << "19" << none << QStringList {"Smith", "RN1", "TX"};
        // S5M is empty, so nothing moves: Jones stays in S5A and is not overwritten by Smith,
        // although the group does change to 23.
        QTest::newRow("to 23 without an HMO state") << "19" << jones << smith << "23" << jones << smith;
        QTest::newRow("to 19 without an HHA state") << "23" << jones << smith << "19" << jones << smith;
    }
    void theServiceGroupMovesTheAssessingNurse()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, hha);
        QFETCH(QStringList, hmo);
        QFETCH(QString, pick);
        QFETCH(QStringList, hhaAfter);
        QFETCH(QStringList, hmoAfter);
        const QStringList hhaItems {"S5A", "S5B", "S5C"};
        const QStringList hmoItems {"S5K", "S5L", "S5M"};
        RuleScenario s({{"S2C", group}});
        s.showPage(30);
        QList<AssessmentContext::FieldValue> values;
        for (int i = 0; i < 3; ++i)
            values << AssessmentContext::FieldValue {hhaItems.at(i), hha.at(i)} << AssessmentContext::FieldValue {hmoItems.at(i), hmo.at(i)};
        // Written after the page is shown, because entering page 30 fills S5M itself. Set in the
        // starting record, the empty state of the last two rows would be lost before the group
        // changes.
        s.window().ruleContext().write(values);
        s.pickEntry("cmbS2C", pick);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(s.stored(hhaItems.at(i)).toString(), hhaAfter.at(i));
            QCOMPARE(s.stored(hmoItems.at(i)).toString(), hmoAfter.at(i));
            QCOMPARE(s.c<DBEdit>("edt" + hmoItems.at(i))->text(), hmoAfter.at(i));
            QCOMPARE(s.c<DBEdit>("edt" + hhaItems.at(i))->text(), hhaAfter.at(i));
        }
    }

    void theLicenceRulesCountTheirZeros_data()
    {
        QTest::addColumn<QString>("licence");
        QTest::addColumn<bool>("closedWhileTyping");
        QTest::addColumn<bool>("closedOnLeaving");
        // The two rules differ in their lower bound: six zeros close the items while typing, but
        // leaving the edit with six opens them again. From seven zeros on both rules close them.
        QTest::newRow("six zeros") << "000000" << true << false;
        QTest::newRow("seven zeros") << "0000000" << true << true;
        QTest::newRow("fifteen zeros") << QString(15, QLatin1Char('0')) << true << true;
        // Fifteen zeros still count as no licence, sixteen do not, in either rule.
        QTest::newRow("sixteen zeros") << QString(16, QLatin1Char('0')) << false << false;
        // Leading zeros are not enough; one other digit makes it a licence.
        QTest::newRow("a number") << "00000001" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void theLicenceRulesCountTheirZeros()
    {
        QFETCH(QString, licence);
        QFETCH(bool, closedWhileTyping);
        QFETCH(bool, closedOnLeaving);
        RuleScenario s;
        s.showPage(30);
        // The page's enter rule closes the edit at once; the rules are run on its text directly.
        auto* edit = s.c<DBEdit>("edtS2G");
        edit->setText(licence);
        s.window().handlers().call(QStringLiteral("edtS2GKeyDown"), edit);
        QCOMPARE(usable(s, kLicenceDependants).size(), closedWhileTyping ? 0 : kLicenceDependants.size());

        // The exit rule judges the text afresh and can undo what the typing rule did. With
        // "000000" the items were closed a moment ago, yet dateS2H is enabled here and takes the
        // focus. With seven to fifteen zeros the focus skips to edtS3A, and a longer run such as
        // fifteen is cut down to seven.
        runExit(s, QStringLiteral("edtS2GExit"), QStringLiteral("edtS2G"), Qt::TabFocusReason);
        QCOMPARE(s.enabled("dateS2H"), !closedOnLeaving);
        QCOMPARE(s.focused(), closedOnLeaving ? QStringLiteral("edtS3A") : QStringLiteral("dateS2H"));
        if (closedOnLeaving)
            QCOMPARE(edit->text(), QStringLiteral("0000000"));
    }

    void theNoLicenceChoiceClosesTheLicenceItems()
    {
        RuleScenario s;
        s.showPage(30);
        // Another licence than "no licence" opens the licence items when the choice is left.
        s.c<DBEdit>("edtS2G")->setText(QStringLiteral("12"));
        // Entering the page has closed the licence items, so they are opened here first; otherwise
        // the checks after the pick would hold without it doing anything.
        s.leave("ComboBox1", RuleScenario::Leave::Mouse, "DBEdit1");
        QCOMPARE(usable(s, kLicenceDependants), kLicenceDependants);

        UserInput::pickFromList(s.c<QComboBox>("ComboBox1"), 0);
        s.settle();
        QCOMPARE(s.c<DBEdit>("edtS2G")->text(), QStringLiteral("0000000"));
        QCOMPARE(s.stored("S2G").toString(), QStringLiteral("0000000"));
        QVERIFY(!s.enabled("dateS2H"));
        // Picking the entry writes the zeros and closes dateS2H, but edtS5D stays open until the
        // choice is left. The Tab below closes the rest and skips over the closed items to edtS3A.
        QVERIFY(s.enabled("edtS5D"));
        s.leave("ComboBox1", RuleScenario::Leave::Tab);
        QCOMPARE(usable(s, kLicenceDependants), QStringList());
        QCOMPARE(s.focused(), QStringLiteral("edtS3A"));
    }

    void aTexasStateIsPutInUpperCase_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("S1D tx") << "DBEdit3" << "tx" << "TX";
        QTest::newRow("S1D Tx") << "DBEdit3" << "Tx" << "TX";
        QTest::newRow("S1D tX") << "DBEdit3" << "tX" << "TX";
        // Only "tx" in its mixed or lower case forms is changed; another state keeps the case it
        // was typed in.
        QTest::newRow("S1D ok") << "DBEdit3" << "ok" << "ok";
        QTest::newRow("S5F tx") << "edtS5F" << "tx" << "TX";
        QTest::newRow("S7E tX") << "edtS7E" << "tX" << "TX";
        QTest::newRow("S7E Ok") << "edtS7E" << "Ok" << "Ok";
    }
    void aTexasStateIsPutInUpperCase()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        RuleScenario s({{"S2G", "12345"}});
        const int page = edit == QLatin1String("edtS7E") ? 31 : 30;
        s.showPage(page);
        // Entering page 30 closes edtS5F along with the other licence items, so the edit is
        // enabled by hand to take the keys.
        s.c<DBEdit>(edit)->setEnabled(true);
        s.typeInto(edit, typed);
        QCOMPARE(s.c<DBEdit>(edit)->text(), shown);
    }

    void zipAndPhoneChecks_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("focusBack");
        QTest::newRow("S1E empty") << "DBEdit4" << 30 << "" << "" << false;
        // A zip may be empty or have exactly five digits. Anything else brings the message and
        // puts the focus back into the edit.
        QTest::newRow("S1E four digits") << "DBEdit4" << 30 << "7870" << kZipMessage << true;
        QTest::newRow("S1E five digits") << "DBEdit4" << 30 << "78701" << "" << false;
        QTest::newRow("S1E ZIP+4") << "DBEdit4" << 30 << "787011234" << kZipMessage << true;
        QTest::newRow("S7J four digits") << "edtS7J" << 31 << "7870" << kZipMessage << true;
        QTest::newRow("S12F empty") << "edtS12F" << 33 << "" << "" << false;
        // The dash stays in edtS12F and makes six characters. If it were dropped like other keys
        // in DBEdit4, "78701" would remain and no message would come.
        QTest::newRow("S12F six characters") << "edtS12F" << 33 << "78701-" << kZipMessage << true;
        // A phone differs from a zip in two ways: an empty one is reported too, and the message
        // does not hold the focus.
        QTest::newRow("S1F empty") << "edtS1F" << 30 << "" << kPhoneMessage << false;
        QTest::newRow("S1F nine digits") << "edtS1F" << 30 << "512555123" << kPhoneMessage << false;
        QTest::newRow("S1F ten digits") << "edtS1F" << 30 << "5125551234" << "" << false;
        QTest::newRow("S12G empty") << "edtS12G" << 33 << "" << kPhoneMessage << false;
    }
    void zipAndPhoneChecks()
    {
        QFETCH(QString, edit);
        QFETCH(int, page);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, focusBack);
        // "Y" in S11A opens the representative's edits on page 33; closed, edtS12F and edtS12G
        // could not be typed into or left.
        RuleScenario s({{"S11A", "Y"}});
        s.showPage(page);
        s.typeInto(edit, typed);
        if (!message.isEmpty())
            s.dialogs.expect(Dialogs::Kind::Plain, message);
        s.leave(edit, RuleScenario::Leave::Tab);
        QCOMPARE(s.focused() == edit, focusBack);
    }

    void digitFiltersDropOtherKeysAndAPhoneKeepsItsDigits()
    {
        {
            // S11A opens edtS12G on page 33, and a state other than Texas in S7E opens edtS7J on
            // page 31.
            RuleScenario s({{"S11A", "Y"}, {"S7E", "OK"}});
            s.showPage(30);
            s.typeInto("DBEdit4", "78a7-01");
            QCOMPARE(s.c<DBEdit>("DBEdit4")->text(), QStringLiteral("78701"));
            s.typeInto("edtS1F", "(512) 555-1234");
            QCOMPARE(s.c<DBEdit>("edtS1F")->text(), QStringLiteral("5125551234"));
            s.leave("edtS1F", RuleScenario::Leave::Tab);
            s.window().tblMNLOC30->post();
            QCOMPARE(s.stored("S1F").toDouble(), 5125551234.0);
            s.showPage(31);
            s.typeInto("edtS7J", "7a8701");
            QCOMPARE(s.c<DBEdit>("edtS7J")->text(), QStringLiteral("78701"));
            s.showPage(33);
            s.typeInto("edtS12G", "512x5551234");
            QCOMPARE(s.c<DBEdit>("edtS12G")->text(), QStringLiteral("5125551234"));
        }
        // A phone read back from its float column shows no exponent.
        RuleScenario again({{"S1F", 5125551234.0}});
        // Qt's default conversion of a double keeps six significant digits and would give
        // 5.12555e+09 for this number, so the edit has to format it as whole digits.
        again.showPage(30);
        QCOMPARE(again.c<DBEdit>("edtS1F")->text(), QStringLiteral("5125551234"));
    }

    void theHmoNurseItemsAreCleanedWhenShown()
    {
        // Settled: the clean-up runs again on its own result, so the name ends trimmed.
        RuleScenario s({{"S5K", " O'Neil-2 "}, {"S5L", "  RN 77 "}});
        // The apostrophe, the dash and the digit become blanks and the outer blanks go, which
        // leaves "O Neil". S5L is treated more gently: its digits and inner blank stay and just
        // the ends are trimmed.
        QCOMPARE(s.stored("S5K").toString(), QStringLiteral("O Neil"));
        QCOMPARE(s.stored("S5L").toString(), QStringLiteral("RN 77"));
        QCOMPARE(s.c<DBEdit>("edtS5K")->text(), QStringLiteral("O Neil"));
    }

    // ---- page 31

    void page31FollowsOxygenAndTheMembersAge_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<bool>("oxygen");
        QTest::addColumn<bool>("s6gUsable");
        QTest::addColumn<QString>("s6gStored");
        QTest::newRow("20 years") << "2005-03-15" << true << true << "3";
        // The limit for S6G is 21 years: born on 2005-03-14 the member reaches it today, while one
        // day later in the row above gives 20.
        QTest::newRow("21 today") << "2005-03-14" << false << false << "";
        QTest::newRow("birthday later this year") << "2026-12-01" << true << true << "3";
        QTest::newRow("no birth date") << "" << false << false << "";
    }
    void page31FollowsOxygenAndTheMembersAge()
    {
        QFETCH(QString, birth);
        QFETCH(bool, oxygen);
        QFETCH(bool, s6gUsable);
        QFETCH(QString, s6gStored);
        QVariantMap record {{"S6G", "3"}, {"S6E", "5"}, {"O0100C", oxygen}};
        if (!birth.isEmpty())
            record.insert("A0900", birth);
        RuleScenario s(record);
        s.showPage(31);
        QCOMPARE(s.focused(), QStringLiteral("edtS6C"));
        QCOMPARE(s.enabled("cmbS6E"), oxygen);
        // Without oxygen cmbS6E is closed but keeps its stored answer, unlike S6G, which is
        // emptied when it closes.
        QCOMPARE(s.stored("S6E").toString(), QStringLiteral("5"));
        QCOMPARE(s.enabled("cmbS6G"), s6gUsable);
        QCOMPARE(s.stored("S6G").toString(), s6gStored);
    }

    void theDashAnswerIsStoredAsMinusTwoAndKeysAreDiscarded()
    {
        // A child on oxygen has both cmbS6E and cmbS6G open, so keys that leave no trace were
        // discarded by the lists and not by a disabled control.
        RuleScenario s({{"A0900", "2010-01-01"}, {"O0100C", true}, {"S6E", "2"}});
        s.showPage(31);
        s.pickEntry("cmbS6G", "-");
        QCOMPARE(s.stored("S6G").toString(), QStringLiteral("-2"));
        for (const char* list : {"cmbS6E", "DBComboBox1", "cmbS6G"}) {
            s.focusOn(list);
            QTest::keyClicks(s.w(list), QStringLiteral("1 "));
        }
        // Posting first makes sure that a change still waiting in the edited row would show up in
        // the columns.
        s.window().tblMNLOC30->post();
        QCOMPARE(s.stored("S6E").toString(), QStringLiteral("2"));
        QVERIFY(s.stored("S6F").isNull());
        QCOMPARE(s.stored("S6G").toString(), QStringLiteral("-2"));
        QCOMPARE(s.c<DBComboBox>("cmbS6G")->text(), QStringLiteral("-"));
    }

    void theFallsCountOpensTheFallItems_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("open");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no fall") << "0" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("two falls") << "2" << true;
    }
    void theFallsCountOpensTheFallItems()
    {
        QFETCH(QString, typed);
        QFETCH(bool, open);
        // Five falls and answered items give an open starting point, so the closing rows have
        // something to close and to clear.
        RuleScenario s(answeredItems({{"S6H", 5}}));
        s.showPage(31);
        QCOMPARE(s.enabled("edtS6J6"), true);
        s.c<DBEdit>("edtS6H")->setText(typed);
        for (const QString& item : kFallItems) {
            QCOMPARE(s.enabled("edt" + item), open);
            QCOMPARE(s.stored(item).isNull(), !open);
        }
        // The colour comes from the palette's Disabled group, whatever state the edit is in:
        // FFFF80 is expected while the items are open and another colour once they are closed.
        const QColor paint = s.c<DBEdit>("edtS6I")->palette().color(QPalette::Disabled, QPalette::Base);
        QCOMPARE(paint == QColor(0xFF, 0xFF, 0x80), open);
    }

    void aSignAloneInTheFallsCountChangesNothing()
    {
        RuleScenario s(answeredItems({{"S6H", 5}}));
        s.showPage(31);
        auto* falls = s.c<DBEdit>("edtS6H");
        // Typing "-1" passes through "-", which is no number yet. Acting on it would wipe the fall
        // answers halfway through the typing, so S6H keeps 5 and the items stay as they are until
        // the digit makes it a negative count.
        falls->setText(QStringLiteral("-"));
        QVERIFY(s.enabled("edtS6I"));
        QCOMPARE(s.stored("S6I").toInt(), 1);
        QCOMPARE(s.stored("S6H").toInt(), 5);
        falls->setText(QStringLiteral("-1"));
        QVERIFY(!s.enabled("edtS6I"));
        QVERIFY(s.stored("S6I").isNull());
    }

    void thePhysiciansNameKeepsLettersOnly()
    {
        RuleScenario s;
        s.showPage(31);
        // Typed key by key, the apostrophe, dash, digit and blank are dropped without a gap. Text
        // set as a whole, further down, passes no key filter and gets blanks in their place.
        s.typeInto("edtS7C", "O'Brien-2 Sm");
        QCOMPARE(s.c<DBEdit>("edtS7C")->text(), QStringLiteral("OBrienSm"));
        QCOMPARE(s.stored("S7C").toString(), QStringLiteral("OBrienSm"));
        // Pasted text keeps its places as blanks, without blanks around it.
        s.c<DBEdit>("edtS7C")->setText(QStringLiteral(" O'Brien-Smith. "));
        QCOMPARE(s.stored("S7C").toString(), QStringLiteral("O Brien Smith"));
        QCOMPARE(s.c<DBEdit>("edtS7C")->text(), QStringLiteral("O Brien Smith"));
    }

    void leavingThePhysiciansNameAsksForTheSignature_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("signature");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asked");
        // The question needs three things together: type "01", a name, and a signature box that is
        // not checked. A null box and an unchecked one count alike.
        QTest::newRow("initial, no box") << "01" << QVariant() << "Welby" << true;
        QTest::newRow("initial, unchecked") << "01" << QVariant(false) << "Welby" << true;
        QTest::newRow("initial, checked") << "01" << QVariant(true) << "Welby" << false;
        QTest::newRow("reassessment") << "02" << QVariant() << "Welby" << false;
        QTest::newRow("no name") << "01" << QVariant() << "" << false;
    }
    void leavingThePhysiciansNameAsksForTheSignature()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, signature);
        QFETCH(QString, name);
        QFETCH(bool, asked);
        QVariantMap record {{"A0310A", type}, {"S7C", name}};
        // The column is left out when there is no signature value, so it stays null and can be
        // told from a stored false.
        if (signature.isValid())
            record.insert("S7ECKBOX", signature);
        RuleScenario s(record);
        s.showPage(31);
        if (asked)
            s.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Is the physician signature on file?"), Dialogs::Button::No);
        // Answered with No, or not asked at all, the box keeps exactly what it held: null stays
        // null and false stays false.
        s.leave("edtS7C", RuleScenario::Leave::Tab);
        if (signature.isValid())
            QCOMPARE(s.stored("S7ECKBOX").toBool(), signature.toBool());
        else
            QVERIFY(s.stored("S7ECKBOX").isNull());
        if (!asked)
            return;
        // After No the question comes again the next time the name is left, here by mouse instead
        // of Tab. Yes stores 1 and checks the box on the page.
        s.dialogs.expect(Dialogs::Kind::Plain, QStringLiteral("Is the physician signature on file?"), Dialogs::Button::Yes);
        s.leave("edtS7C", RuleScenario::Leave::Mouse, "edtS7D");
        QCOMPARE(s.stored("S7ECKBOX").toInt(), 1);
        QVERIFY(s.c<QCheckBox>("DBCheckBox134")->isChecked());
    }

    void theLicenceStateOpensThePhysiciansAddress_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("open");
        QTest::newRow("TX") << "TX" << "TX" << false;
        QTest::newRow("tx") << "tx" << "TX" << false;
        QTest::newRow("Ohio") << "OH" << "OH" << true;
        QTest::newRow("empty") << "" << "" << true;
    }
    void theLicenceStateOpensThePhysiciansAddress()
    {
        QFETCH(QString, state);
        QFETCH(QString, shown);
        QFETCH(bool, open);
        // Starting from another state leaves the address open, so the rows with Texas show that
        // typing closes it. An emptied state counts as not Texas and keeps it open.
        RuleScenario s({{"S7E", "OK"}});
        s.showPage(31);
        s.typeInto("edtS7E", state);
        QCOMPARE(s.c<DBEdit>("edtS7E")->text(), shown);
        for (const char* address : {"edtS7F", "edtS7G", "edtS7H", "edtS7I", "edtS7J", "edtS7K"})
            QCOMPARE(s.enabled(address), open);
    }

    // ---- page 33

    void page33CountsTheCommentAndFollowsTheRepresentative_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("representative");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<bool>("open");
        QTest::newRow("twelve characters") << "Lives alone." << "Y" << "12 of 500 characters" << true;
        // Three letters, two for the line break and three more letters make 8.
        QTest::newRow("a line break counts two") << "one\ntwo" << "N" << "8 of 500 characters" << false;
        QTest::newRow("lower case y is no yes here") << "" << "y" << "0 of 500 characters" << false;
    }
    void page33CountsTheCommentAndFollowsTheRepresentative()
    {
        QFETCH(QString, comment);
        QFETCH(QString, representative);
        QFETCH(QString, counted);
        QFETCH(bool, open);
        RuleScenario s(answeredItems({{"S10", comment}, {"S11A", representative}}));
        s.showPage(33);
        QCOMPARE(s.focused(), QStringLiteral("memS10"));
        QCOMPARE(s.c<QLabel>("count")->text(), counted);
        // Showing the page merely closes the items and keeps their answers; clearing them is left
        // to the rule that runs when cmbS11A is left or picked.
        for (const QString& item : kRepresentative) {
            QCOMPARE(s.enabled("edt" + item), open);
            QVERIFY(!s.stored(item).isNull());  // kept either way
        }
    }

    void theRepresentativeAnswerOpensOrClearsItsItems_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("open");
        QTest::newRow("Y") << "Y" << "Y" << true;
        QTest::newRow("y is put in upper case") << "y" << "Y" << true;
        QTest::newRow("N") << "N" << "N" << false;
        QTest::newRow("n") << "n" << "N" << false;
        QTest::newRow("empty") << "" << "" << false;
        // Text that is neither Y nor N in either case is emptied and then treated like no answer:
        // the items close and lose their values.
        QTest::newRow("no Y/N text") << "x" << "" << false;
    }
    void theRepresentativeAnswerOpensOrClearsItsItems()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, open);
        RuleScenario s(answeredItems({{"S11A", stored}}));
        s.showPage(33);
        s.leave("cmbS11A", RuleScenario::Leave::Tab);
        QCOMPARE(s.c<DBComboBox>("cmbS11A")->text(), shown);
        // The column is compared after a post, so the corrected letter or the emptied answer must
        // have reached the record and not just the list's text.
        s.window().tblMNLOC30->post();
        QCOMPARE(s.stored("S11A").toString(), shown);
        for (const QString& item : kRepresentative) {
            QCOMPARE(s.enabled("edt" + item), open);
            QCOMPARE(s.stored(item).isNull(), !open);
            QCOMPARE(s.c<DBEdit>("edt" + item)->text().isEmpty(), !open);
        }
        // Showing the page again agrees with the answer now stored.
        s.showPage(32);
        // Going by way of page 32 makes the show rule of page 33 run again. It accepts just a
        // capital Y, so this also proves that "y" was stored corrected.
        s.showPage(33);
        QCOMPARE(s.enabled("edtS12A"), open);
    }

    void pickingNoClearsTheRepresentativeAndYesOpensItEmpty()
    {
        RuleScenario s(answeredItems({{"S11A", "Y"}}));
        s.showPage(33);
        // Picking is enough to run the rule; the list does not have to be left. Going back to "Y"
        // opens the items again but does not bring back the cleared answers.
        s.pickEntry("cmbS11A", "N");
        QVERIFY(s.stored("S12A").isNull());
        QVERIFY(!s.enabled("edtS12G"));
        s.pickEntry("cmbS11A", "Y");
        QVERIFY(s.enabled("edtS12G"));
        QVERIFY(s.c<DBEdit>("edtS12A")->text().isEmpty());
    }

    void yesNoItemsEmptyAnyOtherText()
    {
        RuleScenario s({{"S7A", "x"}, {"S7B", "n"}, {"S11B", "x"}, {"S11C", "y"}, {"S11D", "Y"}});
        s.showPage(31);
        // The change handlers are called by name because the stored "x" and "n" are to be judged
        // as they stand; picking an entry would replace them.
        s.window().handlers().call(QStringLiteral("cmbS7AChange"), s.w("cmbS7A"));
        s.window().handlers().call(QStringLiteral("cmbS7BChange"), s.w("cmbS7B"));
        QCOMPARE(s.c<DBComboBox>("cmbS7A")->text(), QString());
        QCOMPARE(s.c<DBComboBox>("cmbS7B")->text(), QStringLiteral("N"));
        s.showPage(33);
        // S11B is checked again when S11C or S11D is left.
        s.leave("cmbS11C", RuleScenario::Leave::Tab);
        QCOMPARE(s.c<DBComboBox>("cmbS11B")->text(), QString());
        // Leaving the list does not put its own answer in upper case; the change handler called
        // next does that.
        QCOMPARE(s.c<DBComboBox>("cmbS11C")->text(), QStringLiteral("y"));
        s.window().handlers().call(QStringLiteral("cmbS11CChange"), s.w("cmbS11C"));
        s.window().handlers().call(QStringLiteral("cmbS11DChange"), s.w("cmbS11D"));
        s.window().tblMNLOC30->post();
        // A null QString equals an empty one, so this holds whether the column was set to null or
        // to empty text.
        QCOMPARE(s.stored("S7A").toString(), QString());
        QCOMPARE(s.stored("S7B").toString(), QStringLiteral("N"));
        QCOMPARE(s.stored("S11B").toString(), QString());
        QCOMPARE(s.stored("S11C").toString(), QStringLiteral("Y"));
        QCOMPARE(s.stored("S11D").toString(), QStringLiteral("Y"));
    }
};

// The moc file included after this line is needed because the class with Q_OBJECT is defined in a
// source file, and it has to follow the class definition.
TENDREL_TEST_MAIN(TestSectionS)
#include "tst_sections.moc"
