/*
 * Runs the mood rules of pages 6 and 7 against a stored record and checks what they write, clear,
 * open and close. Each test seeds columns into a RuleScenario, shows a page so that its rules run,
 * then picks answers by control name and reads the results back by column name. On page 6 a
 * presence answer settles its frequency, and the frequencies feed the score in D0300; D0100
 * decides whether that interview is open. On page 7, B0100 and D0100 decide whether the D0500
 * group is open, and its frequencies add up to D0600. Since showing a page already rewrites
 * columns, the seeds matter as much as the clicks.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Table.h"

namespace {

// Position i in a comma list belongs to letter i here, so the loop bound of 9 in interview() must
// match this string's length.
const char* const kRows = "ABCDEFGHI";

// The interview with every presence and frequency given ("" leaves a column null).
QVariantMap interview(const QString& presence, const QString& frequency)
{
    QVariantMap columns;
    // split() keeps empty parts, so eight commas give nine entries. A shorter list would make
    // at(i) run out of range.
    const QStringList p = presence.split(QLatin1Char(','));
    const QStringList f = frequency.split(QLatin1Char(','));
    for (int i = 0; i < 9; ++i) {
        // An empty entry leaves its key out of the map instead of storing an empty string:
        // "3,3,3,3,3,3,3,3," sets D0200A2 to D0200H2 and no D0200I2.
        if (!p.at(i).isEmpty())
            columns.insert((QStringLiteral("D0200%1").arg(QLatin1Char(kRows[i])) + QLatin1Char('1')), p.at(i));
        if (!f.at(i).isEmpty())
            columns.insert((QStringLiteral("D0200%1").arg(QLatin1Char(kRows[i])) + QLatin1Char('2')), f.at(i));
    }
    columns.insert(QStringLiteral("D0100"), 1);
    return columns;
}

// Brings a stored value to either an int or an invalid QVariant, so that QCOMPARE compares like
// with like whatever type the column holds. The null test has to come first, because toInt() on a
// null gives 0, which is a real answer here.
QVariant number(RuleScenario& s, const QString& column)
{
    const QVariant value = s.stored(column);
    return value.isNull() ? QVariant() : QVariant(value.toInt());
}

}  // namespace

// Qt Test runs each slot whose name ends in _data first and then its partner once for every row.
// Each test builds its own RuleScenario, so no record carries over from one test or row to the
// next.
class TestSectionD : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Row C starts with frequency 2 and the other eight with 1. "No" turns the 2 into 0, giving 8;
    // "no response" empties it, and the remaining 8 is scaled by 9/8 to 9; "yes" changes nothing
    // and leaves 10.
    void presenceAnswersGovernTheirFrequency_data()
    {
        QTest::addColumn<QString>("presence");
        QTest::addColumn<QVariant>("frequency");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("score");
        QTest::newRow("no") << "0" << QVariant(0) << false << 8;        // eight 1s and a 0
        QTest::newRow("no response") << "9" << QVariant() << false << 9;  // eight 1s, one missing: 9
        QTest::newRow("yes") << "1" << QVariant(2) << true << 10;
    }
    void presenceAnswersGovernTheirFrequency()
    {
        QFETCH(QString, presence);
        QFETCH(QVariant, frequency);
        QFETCH(bool, usable);
        QFETCH(int, score);
        RuleScenario s(interview(QStringLiteral("1,1,1,1,1,1,1,1,1"), QStringLiteral("1,1,2,1,1,1,1,1,1")));
        s.showPage(6);
        QCOMPARE(s.focused(), QStringLiteral("cmbD0100"));
        // The starting total, 8 x 1 + 2 = 10, is checked first so that a later difference can be
        // put down to the pick.
        QCOMPARE(number(s, QStringLiteral("D0300")), QVariant(10));
        s.pickEntry(QStringLiteral("cmbD0200C1"), presence);
        QCOMPARE(number(s, QStringLiteral("D0200C2")), frequency);
        QCOMPARE(s.ownEnabled(QStringLiteral("cmbD0200C2")), usable);
        QCOMPARE(number(s, QStringLiteral("D0300")), QVariant(score));
        // The box must show what the column holds, and an emptied frequency must show no text.
        QCOMPARE(s.c<DBComboBox>(QStringLiteral("cmbD0200C2"))->text(), frequency.isNull() ? QString() : frequency.toString());
    }

    // Page 6 scores the interview again from the answers it finds.
    void page6ScoresTheInterview_data()
    {
        QTest::addColumn<QString>("presence");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QVariant>("score");
        QTest::newRow("all 3") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,3,3,3,3,3" << QVariant(27);
        QTest::newRow("one missing") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,3,3,3,3," << QVariant(27);
        // 12 over eight answers scales to 12 x 9 / 8 = 13.5. Expecting 14 catches a score that is
        // cut down to 13.
        QTest::newRow("one missing, 13.5") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,0,0,0,0," << QVariant(14);
        // Two missing frequencies are still scaled: 7 x 9 / 7 = 9. The third missing one in the
        // next row gives 99 instead of a total.
        QTest::newRow("two missing") << "1,1,1,1,1,1,1,1,1" << "1,1,1,1,1,1,1,," << QVariant(9);
        QTest::newRow("three missing") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,3,3,,," << QVariant(99);
        // The stored 2s must not count, because presence 9 empties its frequency; with all nine
        // gone the score is 99, not 18.
        QTest::newRow("all no response") << "9,9,9,9,9,9,9,9,9" << "2,2,2,2,2,2,2,2,2" << QVariant(99);
        QTest::newRow("nothing answered") << ",,,,,,,," << ",,,,,,,," << QVariant();
    }
    void page6ScoresTheInterview()
    {
        QFETCH(QString, presence);
        QFETCH(QString, frequency);
        QFETCH(QVariant, score);
        QVariantMap columns = interview(presence, frequency);
        // No row expects 5, so a page that left the old score alone would fail in every row,
        // including the one that must end up null.
        columns.insert(QStringLiteral("D0300"), 5);
        RuleScenario s(columns);
        s.showPage(6);
        QCOMPARE(number(s, QStringLiteral("D0300")), score);
    }

    void noInterviewClearsItAndTabGoesToTheCaregiver()
    {
        QVariantMap columns = interview(QStringLiteral("1,1,1,1,1,1,1,1,0"), QStringLiteral("1,1,1,1,1,1,1,1,0"));
        // B0100 0 together with D0100 0 is the case in which page 7 opens the D0500 group, which
        // is needed for the check on cmbD0500A1 below.
        columns.insert(QStringLiteral("B0100"), 0);
        RuleScenario s(columns);
        s.showPage(6);
        QVERIFY(!s.ownEnabled(QStringLiteral("cmbD0200i2")));  // presence "0" wins over I1's own rule
        s.pickEntry(QStringLiteral("cmbD0100"), QStringLiteral("0"));
        QVERIFY(!s.enabled(QStringLiteral("cmbD0200A1")));
        for (const char* code : {"D0200A1", "D0200A2", "D0200I1", "D0300"})
            QVERIFY2(s.stored(QString::fromLatin1(code)).isNull(), code);
        // With the interview closed, Tab on D0100 has nothing left to visit on page 6 and goes to
        // page 7. The same key after answer "1" further down stays on page 6.
        s.leave(QStringLiteral("cmbD0100"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 7);
        QVERIFY(s.enabled(QStringLiteral("cmbD0500A1")));

        s.showPage(6);
        s.pickEntry(QStringLiteral("cmbD0100"), QStringLiteral("1"));
        QVERIFY(s.enabled(QStringLiteral("cmbD0200A1")));
        s.leave(QStringLiteral("cmbD0100"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 6);
    }

    // After the interview page 7 is passed over; page 7 itself always moves on.
    void theLastMoodItemsMoveOnByTab()
    {
        RuleScenario s(interview(QStringLiteral("1,1,1,1,1,1,1,1,1"), QStringLiteral(",,,,,,,,")));
        s.showPage(6);
        // The way of leaving matters: a mouse click on another control stays on page 6, while Tab
        // from the same box turns the page.
        s.leave(QStringLiteral("cmbD0200i2"), RuleScenario::Leave::Mouse, QStringLiteral("cmbD0100"));
        QCOMPARE(s.page(), 6);
        s.leave(QStringLiteral("cmbD0200i2"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 8);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 8 of 33"));
        s.showPage(7);
        s.leave(QStringLiteral("cmbd0500j2"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 8);
    }

    // In these rows the group closes when B0100 is 0 and D0100 is anything but 0, unanswered
    // included. With B0100 at 1 or unanswered it stays open.
    void page7DecidesOnTheCaregiverAssessment_data()
    {
        QTest::addColumn<QVariant>("b0100");
        QTest::addColumn<QVariant>("d0100");
        QTest::addColumn<bool>("open");
        QTest::newRow("no interview") << QVariant(0) << QVariant(0) << true;
        QTest::newRow("interview") << QVariant(0) << QVariant(1) << false;
        QTest::newRow("interview unanswered") << QVariant(0) << QVariant() << false;
        QTest::newRow("comatose") << QVariant(1) << QVariant(0) << true;    // presence rule only
        QTest::newRow("B0100 unanswered") << QVariant() << QVariant(1) << true;
    }
    void page7DecidesOnTheCaregiverAssessment()
    {
        QFETCH(QVariant, b0100);
        QFETCH(QVariant, d0100);
        QFETCH(bool, open);
        // The seed breaks the presence rule on purpose: I1 is 0 while I2 holds 2. When the group
        // is open, I2 must become 0 before the sum is taken, so D0600 is 3 + 0 = 3 and not 5.
        RuleScenario s({{QStringLiteral("B0100"), b0100}, {QStringLiteral("D0100"), d0100}, {QStringLiteral("D0500A1"), 1},
                        {QStringLiteral("D0500A2"), 3}, {QStringLiteral("D0500I1"), 0}, {QStringLiteral("D0500I2"), 2}});
        s.showPage(7);
        QCOMPARE(s.ownEnabled(QStringLiteral("gbD0500")), open);
        QCOMPARE(s.stored(QStringLiteral("D0500A1")).isNull(), !open);
        QCOMPARE(number(s, QStringLiteral("D0500I2")), open ? QVariant(0) : QVariant());  // I1 "0" answers I2
        QCOMPARE(number(s, QStringLiteral("D0600")), open ? QVariant(3) : QVariant());
        // The flag runs opposite to the group. In an open group, I1 "0" closes this box itself; in
        // a closed one I1 is empty, and the group box alone keeps the item shut.
        QCOMPARE(s.ownEnabled(QStringLiteral("cmbd0500i2")), !open);
    }

    // Missing frequencies are not scaled up as they are for D0300: two answers of 2 give 4.
    // Picking 3 for row C makes 7, and "no" on row B replaces its 2 with 0, leaving 5.
    void caregiverScoreIsThePlainSum()
    {
        RuleScenario s({{QStringLiteral("B0100"), 0}, {QStringLiteral("D0100"), 0}, {QStringLiteral("D0500A2"), 2},
                        {QStringLiteral("D0500B2"), 2}});
        s.showPage(7);
        QCOMPARE(number(s, QStringLiteral("D0600")), QVariant(4));
        s.pickEntry(QStringLiteral("cmbD0500C1"), QStringLiteral("1"));
        s.pickEntry(QStringLiteral("cmbD0500c2"), QStringLiteral("3"));
        QCOMPARE(number(s, QStringLiteral("D0600")), QVariant(7));
        s.pickEntry(QStringLiteral("cmbD0500B1"), QStringLiteral("0"));  // "no" answers its frequency with 0
        QVERIFY(!s.ownEnabled(QStringLiteral("cmbD0500B2")));
        QCOMPARE(number(s, QStringLiteral("D0600")), QVariant(5));
        s.pickEntry(QStringLiteral("cmbD0500B1"), QStringLiteral("1"));
        QVERIFY(s.ownEnabled(QStringLiteral("cmbD0500B2")));
        // Going back to "yes" reopens the box but does not bring the old 2 back; the 0 written by
        // "no" stays.
        QCOMPARE(number(s, QStringLiteral("D0500B2")), QVariant(0));
    }

    void showingPages6And7TwiceIsShowingThemOnce()
    {
        // The seed gives the first showing something to correct, such as row C with presence 9 and
        // a leftover frequency of 2. A second showing must then find nothing more to change.
        QVariantMap columns = interview(QStringLiteral("1,0,9,1,1,1,1,1,1"), QStringLiteral("3,,2,1,,1,1,1,1"));
        columns.insert(QStringLiteral("B0100"), 0);
        columns.insert(QStringLiteral("D0500A1"), 0);
        RuleScenario s(columns);
        for (int page : {6, 7}) {
            s.showPage(page);
            QCOMPARE(s.whatShowingAgainChanges(), QString());
        }
    }
};

// Q_OBJECT is used in a .cpp file, so the generated moc file has to be included after the class is
// complete.
TENDREL_TEST_MAIN(TestSectionD)
#include "tst_sectiond.moc"
