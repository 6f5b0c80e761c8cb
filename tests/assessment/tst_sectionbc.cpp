/*
 * Checks how answers on pages 3 to 9 govern one another: B0100 closes whole pages, the C02 to C04
 * items add up to the score in C0500, and the score and C0100 decide whether the caregiver
 * assessment on page 5 opens. Tests set up a RuleScenario with stored columns, show a page so its
 * rules run, pick entries and then read the columns and the enabled state. Some effects come at
 * once with a pick and others only when the page concerned is shown, so the order of showPage and
 * pickEntry is part of what is tested.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "assessment/rules/AssessmentContext.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Field.h"
#include "platform/data/Table.h"

#include <QCheckBox>
#include <QRegularExpression>

namespace {

// A stored column as text, or an invalid QVariant for null.
QVariant text(RuleScenario& s, const QString& column)
{
    // Turning the value into text lets a stored 1 and a stored "1" compare equal, while null stays
    // distinct from an empty string.
    const QVariant value = s.stored(column);
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

const QString kNotAnInteger = QStringLiteral("Please enter a valid integer.");

// Every item control of pages 3 to 9 that B0100 governs (the page headers repeat section A).
QList<QWidget*> comatoseItems(RuleScenario& s)
{
    // Matches codes that start with B, C, D or E and a digit, which leaves out the section A items
    // repeated in the page headers.
    static const QRegularExpression governed(QStringLiteral("^[BCDE]\\d"));
    QList<QWidget*> items;
    const AssessmentContext& context = s.window().ruleContext();
    // Searches the whole window at any depth, so the page is asked for each widget. The window
    // owns the widgets, and the returned pointers are good only as long as the scenario lives.
    for (QWidget* w : s.window().findChildren<QWidget*>()) {
        const int page = context.pageOf(w);
        const QString code = AssessmentContext::itemCodeOf(w);
        // B0100 is left out because it is the answer that does the closing and must keep its own
        // value.
        if (page >= 3 && page <= 9 && governed.match(code).hasMatch() && code != QLatin1String("B0100"))
            items.append(w);
    }
    return items;
}

// One container for each page from 3 to 9. Closing these is how whole pages are shut, beside the
// few single controls the test adds to the list.
const QStringList kComatoseContainers {QStringLiteral("gbB0100_p3"), QStringLiteral("gbB0100_p4"), QStringLiteral("gbB0100_p5"),
                                       QStringLiteral("gbB0100_p6"), QStringLiteral("gbB0100_p7"), QStringLiteral("gbB0100_p8"),
                                       QStringLiteral("gbB0100_p9")};

}  // namespace

// Here too every test function has its own RuleScenario, so a pick in one row cannot influence the
// next.
class TestSectionBC : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aComatoseMemberAnswersNothingOnPages3To9()
    {
        RuleScenario s;
        const QList<QWidget*> items = comatoseItems(s);
        // Guards the loops below: with an empty or shortened list they would pass without checking
        // much. The number has to be changed when a governed item is added or removed.
        QCOMPARE(items.size(), 96);
        AssessmentContext& ctx = s.window().ruleContext();
        ctx.ensureEdit();
        // Fills every governed item through the context instead of the controls, so there is
        // something to clear. Check boxes take "True" and the others "1".
        for (QWidget* item : items)
            ctx.set(AssessmentContext::itemCodeOf(item), qobject_cast<QCheckBox*>(item) ? QStringLiteral("True") : QStringLiteral("1"));
        ctx.set(QStringLiteral("J0600A"), QStringLiteral("05"));
        // Posting first makes the answers part of the stored record; the record is then opened
        // again so that the pick below can change it.
        ctx.post();
        ctx.editAgain();
        s.showPage(3);
        QCOMPARE(s.focused(), QStringLiteral("cmbB0100"));

        // This single pick has to empty the items of all seven pages at once, although only page 3
        // is showing.
        s.pickEntry(QStringLiteral("cmbB0100"), QStringLiteral("1"));
        for (QWidget* item : items)
            QVERIFY2(s.stored(AssessmentContext::itemCodeOf(item)).isNull(), qPrintable(item->objectName()));
        QCOMPARE(s.stored(QStringLiteral("B0100")).toString(), QStringLiteral("1"));
        QCOMPARE(s.stored(QStringLiteral("J0600A")).toString(), QStringLiteral("05"));  // page 16 clears it
        // J0600A and J0600B are closed now, yet the value of J0600A was just seen to remain.
        // Closing a control and clearing its column are separate steps here.
        for (const QString& closed : kComatoseContainers + QStringList {QStringLiteral("cmbJ0600A"), QStringLiteral("cmbJ0600B"),
                                                                        QStringLiteral("cmbE1000A"), QStringLiteral("cmbE1000B")})
            QVERIFY2(!s.ownEnabled(closed), qPrintable(closed));

        // Tab passes over pages 4 to 9; the mouse does not.
        s.leave(QStringLiteral("cmbB0100"), RuleScenario::Leave::Mouse, QStringLiteral("cmbB0100"));
        QCOMPARE(s.page(), 3);
        s.leave(QStringLiteral("cmbB0100"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 10);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 10 of 33"));

        // "0" opens the pages again, empty; E1000A/B wait for page 9.
        s.showPage(3);
        s.pickEntry(QStringLiteral("cmbB0100"), QStringLiteral("0"));
        for (const QString& open : kComatoseContainers + QStringList {QStringLiteral("cmbJ0600A"), QStringLiteral("cmbJ0600B")})
            QVERIFY2(s.ownEnabled(open), qPrintable(open));
        QVERIFY(!s.ownEnabled(QStringLiteral("cmbE1000A")));
        // Opening the pages does not restore what the "1" removed.
        for (QWidget* item : items)
            QVERIFY2(s.stored(AssessmentContext::itemCodeOf(item)).isNull(), qPrintable(item->objectName()));
        s.leave(QStringLiteral("cmbB0100"), RuleScenario::Leave::Tab);
        // With "0" the jump to page 10 is gone, and Tab goes on within page 3.
        QCOMPARE(s.page(), 3);
    }

    // The container is closed by hand beforehand, so either wrong reading of null would show:
    // taken as "0" it would open the container again, taken as "1" it would clear B0200.
    void anUnansweredB0100ChangesNothing()
    {
        RuleScenario s({{QStringLiteral("B0200"), 2}});
        s.window().ruleContext().setEnabled({s.w(QStringLiteral("gbB0100_p3"))}, false);
        s.showPage(3);
        QVERIFY(!s.ownEnabled(QStringLiteral("gbB0100_p3")));
        QCOMPARE(s.stored(QStringLiteral("B0200")).toString(), QStringLiteral("2"));
    }

    // A row stores some answers, picks one more and gives the score expected after that pick,
    // together with the number of messages on the way.
    void bimsScoreIsWrittenFromTheShownAnswers_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("item");  // the one the nurse picks
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QVariant>("score");
        // These six add up to 3 + 3 + 2 + 2 + 2 + 2 = 14. Picking 1 for C0300C makes 15, while a
        // dash there turns the whole score into 99.
        const QVariantMap highest {{QStringLiteral("C0200"), 3}, {QStringLiteral("C0300A"), 3}, {QStringLiteral("C0300B"), 2},
                                   {QStringLiteral("C0400A"), 2}, {QStringLiteral("C0400B"), 2}, {QStringLiteral("C0400C"), 2}};
        QTest::newRow("all answered") << highest << "cmbC0300C" << "1" << 0 << QVariant(QStringLiteral("15"));
        QTest::newRow("one answered, two digits") << QVariantMap() << "cmbC0200" << "2" << 0 << QVariant(QStringLiteral("02"));
        QTest::newRow("a dash") << highest << "cmbC0300C" << "-" << 0 << QVariant(QStringLiteral("99"));
        // A dash is stored as "-2". It must be recognised as such and give 99, and not be added as
        // minus two.
        QTest::newRow("a stored dash") << QVariantMap {{QStringLiteral("C0200"), QStringLiteral("-2")}} << "cmbC0400A" << "1" << 0
                                       << QVariant(QStringLiteral("99"));
        // Each of the two unreadable answers brings one message and adds nothing, so only the
        // picked 1 counts and the score is "01".
        QTest::newRow("a stored non-number")
            << QVariantMap {{QStringLiteral("C0200"), QStringLiteral("x")}, {QStringLiteral("C0300A"), QStringLiteral("y")}}
            << "cmbC0400A" << "1" << 2 << QVariant(QStringLiteral("01"));
    }
    void bimsScoreIsWrittenFromTheShownAnswers()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, item);
        QFETCH(QString, entry);
        QFETCH(int, messages);
        QFETCH(QVariant, score);
        stored.insert(QStringLiteral("C0100"), 1);
        // Starts from a score that no row expects, so a rule that failed to write would be
        // noticed.
        stored.insert(QStringLiteral("C0500"), QStringLiteral("7"));
        RuleScenario s(stored);
        s.showPage(4);
        // Queues one expectation per message, because the same text can come up more than once for
        // a single pick.
        for (int i = 0; i < messages; ++i)
            s.dialogs.expect(Dialogs::Kind::Plain, kNotAnInteger);
        s.pickEntry(item, entry);
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(text(s, QStringLiteral("C0500")), score);
        // Compares the box as well as the column, since the score is written by the rule and the
        // control has to follow. A null score shows as empty text.
        QCOMPARE(s.c<DBComboBox>(QStringLiteral("cmbC0500"))->text(), score.toString());
        QCOMPARE(text(s, QStringLiteral("C0600")), QVariant());  // the score does not run C0500's own rule
    }

    // The score writes "05"; a pick from the list stores the list's "5".
    void aPickedScoreKeepsTheListsForm()
    {
        // 3 + 2 gives 5, which the rule writes as "05". Picking the score by hand also runs the
        // rule of C0500 itself: 5 sets C0600 to 0, and 99 sets it to 1.
        RuleScenario s({{QStringLiteral("C0100"), 1}});
        s.showPage(4);
        s.pickEntry(QStringLiteral("cmbC0200"), QStringLiteral("3"));
        s.pickEntry(QStringLiteral("cmbC0300A"), QStringLiteral("2"));
        QCOMPARE(s.stored(QStringLiteral("C0500")).toString(), QStringLiteral("05"));
        s.pickEntry(QStringLiteral("cmbC0500"), QStringLiteral("5"));
        s.window().tblMNLOC30->post();
        QCOMPARE(s.stored(QStringLiteral("C0500")).toString(), QStringLiteral("5"));
        QCOMPARE(s.stored(QStringLiteral("C0600")).toString(), QStringLiteral("0"));
        // The post ended the editing, so the record is opened again before the next pick.
        s.window().tblMNLOC30->edit();
        s.pickEntry(QStringLiteral("cmbC0500"), QStringLiteral("99"));
        QCOMPARE(s.stored(QStringLiteral("C0600")).toString(), QStringLiteral("1"));
    }

    // C0200 is the only answer, so deleting it leaves nothing to add. The score must then be null
    // and not "00", which would read as a real result.
    void emptyingTheLastBimsItemEmptiesTheScore()
    {
        RuleScenario s({{QStringLiteral("C0100"), 1}, {QStringLiteral("C0200"), 2}, {QStringLiteral("C0500"), QStringLiteral("02")}});
        s.showPage(4);
        s.emptyEntry(QStringLiteral("cmbC0200"));  // the nurse deletes the answer
        QVERIFY(s.stored(QStringLiteral("C0500")).isNull());
        QCOMPARE(s.c<DBComboBox>(QStringLiteral("cmbC0500"))->text(), QString());
    }

    // Goes through C0100 both ways. "0" clears the answers, the score and C0600, and Tab leads to
    // page 5; "1" opens the items again, and Tab stays on page 4.
    void noInterviewClearsTheBimsAndOpensTheCaregiverAssessment()
    {
        RuleScenario s({{QStringLiteral("B0100"), 0}, {QStringLiteral("C0200"), 2}, {QStringLiteral("C0500"), QStringLiteral("02")},
                        {QStringLiteral("C0600"), 0}, {QStringLiteral("C0700"), 1}});
        s.showPage(4);
        QCOMPARE(s.focused(), QStringLiteral("cmbC0100"));
        s.pickEntry(QStringLiteral("cmbC0100"), QStringLiteral("0"));
        for (const char* code : {"C0200", "C0500", "C0600"})
            QVERIFY2(s.stored(QString::fromLatin1(code)).isNull(), code);
        QVERIFY(!s.enabled(QStringLiteral("cmbC0200")));
        QVERIFY(!s.enabled(QStringLiteral("cmbC0600")));
        s.leave(QStringLiteral("cmbC0100"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 5);
        QVERIFY(s.enabled(QStringLiteral("cmbC0700")));
        // The answer given earlier on page 5 must survive, since the caregiver assessment is open
        // in this case and showing the page clears it only when closed.
        QCOMPARE(s.stored(QStringLiteral("C0700")).toString(), QStringLiteral("1"));

        s.showPage(4);
        s.pickEntry(QStringLiteral("cmbC0100"), QStringLiteral("1"));
        QVERIFY(s.enabled(QStringLiteral("cmbC0200")));
        s.leave(QStringLiteral("cmbC0100"), RuleScenario::Leave::Tab);
        QCOMPARE(s.page(), 4);
    }

    // Page 5 writes C0600 from the score again, then decides on the caregiver assessment.
    void page5DecidesTheCaregiverAssessment_data()
    {
        QTest::addColumn<QString>("b0100");
        QTest::addColumn<QString>("c0100");
        QTest::addColumn<QString>("c0500");
        QTest::addColumn<QString>("c0600");  // stored before
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("open");
        // C0600 follows the score: 99 gives 1, 05 gives 0 and no score gives null, each time
        // replacing a different stored value. The caregiver assessment opens on 1, or when C0100
        // is 0 even though C0600 stays null. With B0100 unanswered it is not closed, although
        // C0600 is still written as 0.
        QTest::newRow("score 99") << "0" << "1" << "99" << "0" << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("score 05") << "0" << "1" << "05" << "1" << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("no score") << "0" << "1" << "" << "1" << QVariant() << false;
        QTest::newRow("no interview") << "0" << "0" << "" << "" << QVariant() << true;
        QTest::newRow("B0100 unanswered") << "" << "1" << "05" << "1" << QVariant(QStringLiteral("0")) << true;
    }
    void page5DecidesTheCaregiverAssessment()
    {
        QFETCH(QString, b0100);
        QFETCH(QString, c0100);
        QFETCH(QString, c0500);
        QFETCH(QString, c0600);
        QFETCH(QVariant, written);
        QFETCH(bool, open);
        auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
        // C0700 and C0900A start with answers, so a closed assessment can be told by their being
        // cleared and an open one by their being kept.
        RuleScenario s({{QStringLiteral("B0100"), orNull(b0100)}, {QStringLiteral("C0100"), orNull(c0100)},
                        {QStringLiteral("C0500"), orNull(c0500)}, {QStringLiteral("C0600"), orNull(c0600)},
                        {QStringLiteral("C0700"), 1}, {QStringLiteral("C0900A"), 1}});
        s.showPage(5);
        QCOMPARE(text(s, QStringLiteral("C0600")), written);
        QCOMPARE(s.enabled(QStringLiteral("cmbC0700")), open);
        QCOMPARE(s.stored(QStringLiteral("C0700")).isNull(), !open);
        QCOMPARE(s.stored(QStringLiteral("C0900A")).isNull(), !open);
    }

    // Follows one dash across the pages. Page 5 is first shown without a score and is closed; the
    // dash on page 4 makes the score 99, and page 5, shown again, turns that into C0600 = 1 and
    // opens.
    void aNotAssessedBimsItemLeadsToTheCaregiverAssessment()
    {
        RuleScenario s({{QStringLiteral("B0100"), 0}, {QStringLiteral("C0100"), 1}});
        s.showPage(5);
        QVERIFY(!s.enabled(QStringLiteral("cmbC0700")));
        s.showPage(4);
        s.pickEntry(QStringLiteral("cmbC0400B"), QStringLiteral("-"));
        QCOMPARE(s.stored(QStringLiteral("C0400B")).toString(), QStringLiteral("-2"));
        s.showPage(5);
        QCOMPARE(s.stored(QStringLiteral("C0600")).toString(), QStringLiteral("1"));
        QVERIFY(s.enabled(QStringLiteral("cmbC0700")));
        // Picked by hand, C0600 acts at once, without the page being shown again.
        s.pickEntry(QStringLiteral("cmbC0600"), QStringLiteral("0"));
        QVERIFY(!s.enabled(QStringLiteral("cmbC0700")));
    }

    // Checking "none of the above" clears the members; checking a member clears "none".
    void noneOfTheAboveGroups_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QString>("none");
        QTest::addColumn<QVariantMap>("open");  // what opens the group's page
        QTest::addColumn<int>("page");
        const QVariantMap nothing;
        QTest::newRow("B0799") << QStringList {QStringLiteral("B0799A"), QStringLiteral("B0799C"), QStringLiteral("B0799G")}
                               << "B0799Z" << nothing << 3;
        // Page 5 writes C0600 from the score when it shows, so a stored 1 alone would not last.
        // The 99 keeps it at 1, and the group stays open.
        QTest::newRow("C0900") << QStringList {QStringLiteral("C0900A"), QStringLiteral("C0900D")} << "C0900Z"
                               << QVariantMap {{QStringLiteral("B0100"), 0}, {QStringLiteral("C0600"), 1},
                                               {QStringLiteral("C0500"), QStringLiteral("99")}}
                               << 5;
    }
    void noneOfTheAboveGroups()
    {
        QFETCH(QStringList, members);
        QFETCH(QString, none);
        QFETCH(QVariantMap, open);
        QFETCH(int, page);
        QVariantMap columns = open;
        // At most two members start checked. In the B0799 row the third stays null, so clearing is
        // also tried on a member that was never answered.
        for (const QString& member : members.mid(0, 2))
            columns.insert(member, 1);
        RuleScenario s(columns);
        s.showPage(page);
        const QString noneBox = QStringLiteral("chk") + none;
        s.clickBox(noneBox);
        for (const QString& member : members)
            QVERIFY2(s.stored(member).isNull(), qPrintable(member));
        QCOMPARE(s.stored(none).toInt(), 1);
        // Unchecking leaves the column at 1, so the box is clicked once more to have it checked
        // before a member is tried.
        s.clickBox(noneBox);  // unchecking writes nothing
        QCOMPARE(s.stored(none).toInt(), 1);
        s.clickBox(noneBox);
        s.clickBox(QStringLiteral("chk") + members.last());
        QVERIFY(s.stored(none).isNull());
        QCOMPARE(s.stored(members.last()).toInt(), 1);
        // Adds a second member beside the last one: members do not exclude each other, only the
        // "none" box. Both columns are read after the post, to see that it does not bring "none"
        // back.
        s.clickBox(QStringLiteral("chk") + members.first());
        s.window().tblMNLOC30->post();
        QCOMPARE(s.stored(members.first()).toInt(), 1);
        QVERIFY(s.stored(none).isNull());
    }

    // B0100 at 0 keeps the pages open, and the 99 makes page 5 write C0600 and leave C0700 open.
    // All three pages therefore have rules at work when the second showing is compared.
    void showingPages3To5TwiceIsShowingThemOnce()
    {
        RuleScenario s({{QStringLiteral("B0100"), 0}, {QStringLiteral("C0100"), 1}, {QStringLiteral("C0200"), 2},
                        {QStringLiteral("C0500"), QStringLiteral("99")}, {QStringLiteral("C0700"), 1}});
        for (int page : {3, 4, 5}) {
            s.showPage(page);
            QCOMPARE(s.whatShowingAgainChanges(), QString());
        }
    }
};

TENDREL_TEST_MAIN(TestSectionBC)
#include "tst_sectionbc.moc"
