/*
 * Checks how earlier answers steer later ones on pages 8 to 11. The E0200 items lead E0300, which
 * in turn opens or closes the impact items in E0500 and E0600; E0900 governs E1000; the stored
 * A0310A governs G0900. Each test seeds a record, shows the page so that its rules run, and
 * compares stored columns with the state of the controls. The two can differ for a while, since a
 * text set by a rule reaches the column at a later post.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Table.h"

namespace {

// These are control names, not columns. The tests get the column from the control through the
// window's rule context, so the list is kept in one form.
const QStringList kImpactItems {QStringLiteral("cmbE0500A"), QStringLiteral("cmbE0500B"), QStringLiteral("cmbE0500C"),
                                QStringLiteral("cmbE0600A"), QStringLiteral("cmbE0600B"), QStringLiteral("cmbE0600c")};

// The data tables write an unanswered item as an empty string. It has to reach the record as a
// null, since the rules tell "unanswered" from an answer.
QVariant orNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Compares as text, so a column seeded with the integer 1 and one written as "1" both match
// QVariant("1"). A null stays an invalid QVariant and does not turn into an empty string.
QVariant text(RuleScenario& s, const QString& column)
{
    const QVariant value = s.stored(column);
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

}  // namespace

class TestSectionEGH : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // E0300 shows what the changed item suggests at once; leaving the item decides on the impacts.
    void e0200AnswersLeadE0300()
    {
        // Both impact items are answered although E0200 and E0300 are empty, so the test can tell
        // when they are kept and when they are cleared.
        RuleScenario s({{QStringLiteral("E0500A"), 1}, {QStringLiteral("E0600C"), 1}});
        s.showPage(8);
        auto* e0300 = s.c<DBComboBox>(QStringLiteral("cmbE0300"));
        s.pickEntry(QStringLiteral("cmbE0200a"), QStringLiteral("2"));
        QCOMPARE(e0300->text(), QStringLiteral("1"));
        QVERIFY(s.stored(QStringLiteral("E0300")).isNull());  // the text waits for the next post
        s.leave(QStringLiteral("cmbE0200a"), RuleScenario::Leave::Mouse, QStringLiteral("cmbE0200B"));
        QVERIFY(s.enabled(QStringLiteral("cmbE0500A")));
        // A symptom leaves the impact answers alone: E0500A still holds the seeded 1.
        QCOMPARE(text(s, QStringLiteral("E0500A")), QVariant(QStringLiteral("1")));

        // All three items have to be 0 before E0300 may settle on "0", so each one is picked and
        // left in turn, starting with the one that was 2.
        for (const char* item : {"cmbE0200a", "cmbE0200B", "cmbE0200C"}) {
            s.pickEntry(QString::fromLatin1(item), QStringLiteral("0"));
            s.leave(QString::fromLatin1(item), RuleScenario::Leave::Tab);
        }
        QCOMPARE(e0300->text(), QStringLiteral("0"));
        QCOMPARE(text(s, QStringLiteral("E0300")), QVariant(QStringLiteral("0")));
        for (const QString& impact : kImpactItems) {
            QVERIFY2(!s.ownEnabled(impact), qPrintable(impact));
            // The item's column is looked up from its control. Closing a box is not enough; its
            // stored answer has to be gone as well.
            QVERIFY2(s.stored(s.window().ruleContext().itemCodeOf(s.w(impact))).isNull(), qPrintable(impact));
        }
        QVERIFY(!s.ownEnabled(QStringLiteral("gbE0500_E0600")));

        // Showing page 8 again opens E0300's list for a member who is not comatose;
        // the impact group, texts and items, stays closed with E0300 "0".
        s.showPage(9);
        s.showPage(8);
        QVERIFY(s.ownEnabled(QStringLiteral("cmbE0300")));
        QVERIFY(!s.ownEnabled(QStringLiteral("gbE0500_E0600")));
        QVERIFY(!s.ownEnabled(QStringLiteral("cmbE0500A")));
    }

    // Emptying an E0200 item empties E0300's text whatever the others hold.
    void e0300FollowsItsOwnItemWhenEmptied()
    {
        RuleScenario s({{QStringLiteral("E0200A"), 1}, {QStringLiteral("E0200B"), 2}});
        s.showPage(8);
        s.emptyEntry(QStringLiteral("cmbE0200a"), Qt::Key_Backspace);
        QCOMPARE(s.c<DBComboBox>(QStringLiteral("cmbE0300"))->text(), QString());
    }

    // The three flags are listed apart because they move separately. A set of E0200 answers with a
    // gap leaves the stored E0300 as it was, while a complete set overwrites it.
    void page8DerivesE0300_data()
    {
        QTest::addColumn<QString>("e0200");  // A, B, C
        QTest::addColumn<QString>("e0300");  // stored before
        QTest::addColumn<QString>("b0100");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("impactsOwn");   // the six items' own flags
        QTest::addColumn<bool>("groupOwn");     // the impact group box
        QTest::addColumn<bool>("e0300Own");     // E0300's list
        QTest::newRow("all 0") << "0,0,0" << "1" << "0" << QVariant(QStringLiteral("0")) << false << false << true;
        // A holds 1, but C is unanswered, so nothing is derived and the stored "0" stands. That
        // "0" then closes the impact items and their group.
        QTest::newRow("one unanswered keeps E0300") << "1,0," << "0" << "" << QVariant(QStringLiteral("0")) << false << false << true;
        // B0100 1 closes the impact group box and E0300's list but leaves the items' own flags
        // open. The items are out of reach through their group, yet their answers are not cleared.
        QTest::newRow("a symptom, comatose") << "2,0,0" << "" << "1" << QVariant(QStringLiteral("1")) << true << false << false;
        QTest::newRow("nothing answered") << ",," << "" << "" << QVariant() << true << true << true;
    }
    void page8DerivesE0300()
    {
        QFETCH(QString, e0200);
        QFETCH(QString, e0300);
        QFETCH(QString, b0100);
        QFETCH(QVariant, written);
        QFETCH(bool, impactsOwn);
        QFETCH(bool, groupOwn);
        QFETCH(bool, e0300Own);
        const QStringList e = e0200.split(QLatin1Char(','));
        // E0500B is seeded in every row, so the last check shows whether the impacts were cleared.
        // It follows the items' own flags, not the flag of the group box.
        RuleScenario s({{QStringLiteral("E0200A"), orNull(e.at(0))}, {QStringLiteral("E0200B"), orNull(e.at(1))},
                        {QStringLiteral("E0200C"), orNull(e.at(2))}, {QStringLiteral("E0300"), orNull(e0300)},
                        {QStringLiteral("B0100"), orNull(b0100)}, {QStringLiteral("E0500B"), 1}});
        s.showPage(8);
        QCOMPARE(text(s, QStringLiteral("E0300")), written);
        QCOMPARE(s.ownEnabled(QStringLiteral("cmbE0500B")), impactsOwn);
        QCOMPARE(s.ownEnabled(QStringLiteral("cmbE0600c")), impactsOwn);
        QCOMPARE(s.ownEnabled(QStringLiteral("gbE0500_E0600")), groupOwn);
        QCOMPARE(s.ownEnabled(QStringLiteral("cmbE0300")), e0300Own);
        QCOMPARE(s.stored(QStringLiteral("E0500B")).isNull(), !impactsOwn);
    }

    void wanderingGovernsE1000()
    {
        // E0900 is left unanswered, and that alone must not close E1000. The 0 in E1000B is a real
        // answer, so clearing has to turn it into null.
        RuleScenario s({{QStringLiteral("E1000A"), 1}, {QStringLiteral("E1000B"), 0}});
        s.showPage(9);
        QVERIFY(s.enabled(QStringLiteral("cmbE1000A")));
        s.pickEntry(QStringLiteral("cmbE0900"), QStringLiteral("0"));
        QVERIFY(s.stored(QStringLiteral("E1000A")).isNull());
        QVERIFY(s.stored(QStringLiteral("E1000B")).isNull());
        // enabled() takes the enclosing group into account, while ownEnabled() reads the control's
        // own flag. Here they differ, which shows that the rule closes the group and not each
        // item.
        QVERIFY(!s.enabled(QStringLiteral("cmbE1000A")));
        QVERIFY(s.ownEnabled(QStringLiteral("cmbE1000A")));  // the group box holds them
        s.pickEntry(QStringLiteral("cmbE0900"), QStringLiteral("1"));
        QVERIFY(s.enabled(QStringLiteral("cmbE1000B")));
    }

    // Of these types, "01" opens G0900; "03" and a missing type close it and clear both of its
    // items.
    void g0900FollowsTheStoredType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("open");
        QTest::newRow("01") << "01" << true;
        QTest::newRow("03") << "03" << false;
        QTest::newRow("no type") << "" << false;
    }
    void g0900FollowsTheStoredType()
    {
        QFETCH(QString, type);
        QFETCH(bool, open);
        RuleScenario s({{QStringLiteral("A0310A"), orNull(type)}, {QStringLiteral("G0900A"), 9}, {QStringLiteral("G0900B"), QStringLiteral("-2")}});
        s.showPage(10);
        QCOMPARE(s.focused(), QStringLiteral("cmbG0110A1"));
        s.showPage(11);
        QCOMPARE(s.focused(), QStringLiteral("cmbG0120A"));
        QCOMPARE(s.enabled(QStringLiteral("cmbG0900A")), open);
        QCOMPARE(s.stored(QStringLiteral("G0900A")).isNull(), !open);
        QCOMPARE(s.stored(QStringLiteral("G0900B")).isNull(), !open);
        // This Tab has to stop on page 11 while G0900 is still to be answered, and may go on to
        // page 12 once G0900 is closed.
        s.leave(QStringLiteral("chkG0600Z"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), open ? 11 : 12);
    }

    void showingPages8To11TwiceIsShowingThemOnce()
    {
        // These answers take the closing branches: three zeros lead E0300 to "0", E0900 0 shuts
        // E1000, and type "03" shuts G0900. Clearing on the first showing must leave nothing for
        // the second to clear.
        RuleScenario s({{QStringLiteral("E0200A"), 0}, {QStringLiteral("E0200B"), 0}, {QStringLiteral("E0200C"), 0},
                        {QStringLiteral("E0900"), 0}, {QStringLiteral("A0310A"), QStringLiteral("03")}});
        for (int page : {8, 9, 10, 11}) {
            s.showPage(page);
            QCOMPARE(s.whatShowingAgainChanges(), QString());
        }
    }
};

// The moc include below must come after the class, because Q_OBJECT is used in this .cpp file.
TENDREL_TEST_MAIN(TestSectionEGH)
#include "tst_sectionegh.moc"
