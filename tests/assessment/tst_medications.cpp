/*
 * Drives the medication rows of page 32 through a RuleScenario and checks which controls open,
 * what they show and what is stored. A row is a chain: a name opens route and frequency, the
 * as-needed frequency opens the count, and removing the name empties and closes the rest. Picking
 * an entry from a list and leaving that list are separate steps, because leaving replaces the
 * entry text with its code. Further tests cover showing the page without changing data, a locked
 * window, key filtering in the count and the medication lookup, whose answers are queued before
 * the button is clicked.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "platform/controls/DBButtonEdit.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/Table.h"

#include <QRegularExpression>

namespace {

// Entry texts as the lists offer them. Tests pick by the full text and then expect the leading
// code, so this one becomes PR.
const QString kAsNeeded = QStringLiteral("PR (PRN as necessary)");
const QString kEveryOtherDay = QStringLiteral("QO (QO every other day)");
const QString kByMouth = QStringLiteral("1=by mouth (PO)");
// 72 characters, the longest detailed form the reference data holds.
const QString kLongPick = QStringLiteral("acetaminophen 500 mg tablet, bottle of 100, take with water; no crushing");

// Puts the row number into the pattern without padding: row 3 gives edtS91MED3.
QString control(const char* pattern, int row) { return QString::fromLatin1(pattern).arg(row); }

// Row n of page 32 by its controls and columns.
struct Row {
    // The tests use numbers from 1 to 20. Controls carry a prefix, edt or cmb, and the column has
    // the same name without it.
    int n;
    QString name() const { return control("edtS91MED%1", n); }
    QString route() const { return control("cmbS92MED%1", n); }
    QString frequency() const { return control("cmbS93MED%1", n); }
    QString count() const { return control("edtS94MED%1", n); }
    QString nameItem() const { return control("S91MED%1", n); }
    QString routeItem() const { return control("S92MED%1", n); }
    QString frequencyItem() const { return control("S93MED%1", n); }
    QString countItem() const { return control("S94MED%1", n); }
};

// A named row given as needed, with its route and a count.
QVariantMap namedAsNeeded(const Row& row, const QString& count = QStringLiteral("4"))
{
    // Route and frequency are given as codes, not as entry texts, because this is what the columns
    // hold.
    return {{row.nameItem(), "metoprolol 25 mg tablet"}, {row.routeItem(), "1"}, {row.frequencyItem(), "PR"}, {row.countItem(), count}};
}

// The state of a row as the nurse sees it: which of route, frequency and count are usable.
QString usable(const RuleScenario& s, const Row& row)
{
    // One letter for each usable control and a dash for a closed one. RF- means that route and
    // frequency are open and the count is closed.
    return QStringLiteral("%1%2%3").arg(s.enabled(row.route()) ? "R" : "-", s.enabled(row.frequency()) ? "F" : "-",
                                         s.enabled(row.count()) ? "C" : "-");
}

// The stored columns of page 32.
QStringList medicationColumns(RuleScenario& s)
{
    // Relies on wholeRow() separating columns with | and starting each part with the column name,
    // so S9 at the start selects this page's columns.
    return s.wholeRow().split(QLatin1Char('|')).filter(QRegularExpression(QStringLiteral("^S9")));
}

// Sends single keystrokes, so rules that react to the first character and filters that refuse a
// key take part. The edit needs the focus first, and settle() runs before the caller looks at the
// result.
void typeKeys(RuleScenario& s, const QString& edit, const QString& keys)
{
    s.focusOn(edit);
    QTest::keyClicks(s.c<DBEdit>(edit), keys);
    s.settle();
}

}  // namespace

class TestMedications : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsRunThroughTheirStates_data()
    {
        QTest::addColumn<int>("n");
        // One row with a single digit, one with two digits and the highest row used here, since
        // control names are built from the number.
        QTest::newRow("row 1") << 1;
        QTest::newRow("row 12") << 12;
        QTest::newRow("row 20") << 20;
    }
    void rowsRunThroughTheirStates()
    {
        QFETCH(int, n);
        const Row row {n};
        RuleScenario s;
        s.showPage(32);
        // A row without a name has nothing usable.
        QCOMPARE(usable(s, row), QStringLiteral("---"));

        typeKeys(s, row.name(), QStringLiteral("w"));  // the first character opens route and frequency
        QCOMPARE(usable(s, row), QStringLiteral("RF-"));
        typeKeys(s, row.name(), QStringLiteral("arfarin 5 mg"));
        s.pickEntry(row.route(), kByMouth);
        s.pickEntry(row.frequency(), kAsNeeded);
        QCOMPARE(usable(s, row), QStringLiteral("RFC"));
        typeKeys(s, row.count(), QStringLiteral("3"));
        // Leaving the frequency showed its code without running the frequency rule.
        QCOMPARE(s.c<DBComboBox>(row.frequency())->text(), QStringLiteral("PR"));
        // Moving to the count meant leaving the frequency, whose text changed to PR. Had that
        // change counted as a new choice, the 3 would be gone.
        QCOMPARE(s.c<DBEdit>(row.count())->text(), QStringLiteral("3"));
        QCOMPARE(usable(s, row), QStringLiteral("RFC"));

        // Another frequency empties and closes the count.
        s.pickEntry(row.frequency(), kEveryOtherDay);
        // The count held 3 before this pick, so closing and emptying can both be seen.
        QCOMPARE(usable(s, row), QStringLiteral("RF-"));
        QVERIFY(s.c<DBEdit>(row.count())->text().isEmpty());
        s.leave(row.frequency(), RuleScenario::Leave::Tab);
        QCOMPARE(s.c<DBComboBox>(row.frequency())->text(), QStringLiteral("QO"));
        s.window().tblMNLOC30->post();
        // After the post the column holds the bare code and not the entry text in its long form.
        QCOMPARE(s.stored(row.frequencyItem()).toString(), QStringLiteral("QO"));
        QVERIFY(s.stored(row.countItem()).toString().isEmpty());

        // As needed again: an empty count opens.
        s.pickEntry(row.frequency(), kAsNeeded);
        QCOMPARE(usable(s, row), QStringLiteral("RFC"));
        QVERIFY(s.c<DBEdit>(row.count())->text().isEmpty());
        typeKeys(s, row.count(), QStringLiteral("2"));

        // Deleting the name empties the row at once and closes all of it.
        s.typeInto(row.name(), QString());
        // Route, frequency and count were all filled before the name was deleted, so the loops
        // below find something that had to be emptied.
        QCOMPARE(usable(s, row), QStringLiteral("---"));
        QVERIFY(!s.ownEnabled(row.count()));
        for (const QString& item : {row.routeItem(), row.frequencyItem(), row.countItem()})
            QVERIFY2(s.stored(item).toString().isEmpty(), qPrintable(item));
        // The rules' view of the answers must be empty as well, not just the stored columns.
        for (const QString& name : {row.route(), row.frequency(), row.count()})
            QVERIFY2(s.window().ruleContext().answer(s.w(name)).isEmpty(), qPrintable(name));
    }

    // The page shows codes and opens the stored as-needed counts; it changes nothing.
    void showingThePageShowsCodesAndOpensStoredCounts()
    {
        QVariantMap record = namedAsNeeded(Row {3});
        // Row 4 is named but not as needed, and row 5 is left out, so one page shows the three
        // states RFC, RF- and ---.
        record.insert(QVariantMap {{"S91MED4", "lisinopril 10 mg tablet"}, {"S92MED4", "1"}, {"S93MED4", "1D"}});
        RuleScenario s(record);
        // Taken before the page is first shown, so a change made by showing it appears in the
        // comparison at the end.
        const QStringList before = medicationColumns(s);
        s.showPage(32);
        // Going away and back runs the showing of page 32 twice; the second time must not disturb
        // what the first one set up.
        s.showPage(31);
        s.showPage(32);
        QCOMPARE(s.focused(), QStringLiteral("chkS9CKBOX"));
        QCOMPARE(usable(s, Row {3}), QStringLiteral("RFC"));
        QCOMPARE(usable(s, Row {4}), QStringLiteral("RF-"));
        QCOMPARE(usable(s, Row {5}), QStringLiteral("---"));
        QCOMPARE(s.c<DBComboBox>("cmbS92MED3")->text(), QStringLiteral("1"));
        QCOMPARE(s.c<DBComboBox>("cmbS93MED3")->text(), QStringLiteral("PR"));
        QCOMPARE(s.c<DBComboBox>("cmbS93MED4")->text(), QStringLiteral("1D"));
        QCOMPARE(s.c<DBEdit>("edtS94MED3")->text(), QStringLiteral("4"));  // the frequency rule did not run
        // Posts a pending edit, if there is one, so that it could not escape the comparison.
        s.window().tblMNLOC30->post();
        QCOMPARE(medicationColumns(s), before);
    }

    void aLockedWindowShowsCodesAndWritesNothing()
    {
        RuleScenario s(namedAsNeeded(Row {7}), OpenMode::Locked);
        // The whole row is compared here and not just the S9 columns, since a locked window may
        // not write anywhere.
        const QString before = s.wholeRow();
        s.showPage(32);
        QCOMPARE(s.c<DBComboBox>("cmbS93MED7")->text(), QStringLiteral("PR"));
        QCOMPARE(s.c<DBComboBox>("cmbS92MED7")->text(), QStringLiteral("1"));
        // An editable window puts the focus on this box when the page is shown; a locked one does
        // not.
        QVERIFY(s.focused() != QStringLiteral("chkS9CKBOX"));
        QCOMPARE(s.wholeRow(), before);
    }

    void leavingAListShowsTheCodeOfItsEntry_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        // The code ends at the equals sign and may have two digits, so 10=other gives 10 and not
        // 1.
        QTest::newRow("route") << "cmbS92MED2" << "10=other" << "S92MED2" << "10";
        QTest::newRow("frequency, row 17") << "cmbS93MED17" << kEveryOtherDay << "S93MED17" << "QO";
        // Two blanks follow the code; neither may remain in the text or the column.
        QTest::newRow("frequency, two blanks") << "cmbS93MED20" << "C  (C: continuous)" << "S93MED20" << "C";
        // An empty entry means that nothing is picked and the list is left blank.
        QTest::newRow("empty route") << "cmbS92MED5" << "" << "S92MED5" << "";
    }
    void leavingAListShowsTheCodeOfItsEntry()
    {
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(QString, item);
        QFETCH(QString, code);
        // Each row used in the table gets a name, because route and frequency are closed without
        // one.
        RuleScenario s({{"S91MED2", "a"}, {"S91MED5", "b"}, {"S91MED17", "c"}, {"S91MED20", "d"}});
        s.showPage(32);
        if (!entry.isEmpty())
            s.pickEntry(list, entry);
        s.leave(list, RuleScenario::Leave::Tab);
        QCOMPARE(s.c<DBComboBox>(list)->text(), code);
        QCOMPARE(s.field(item), code);
        // A second leave changes nothing.
        s.leave(list, RuleScenario::Leave::Mouse, QStringLiteral("chkS9CKBOX"));
        // The text is now the code itself, without the rest of the entry. Taking the code from a
        // code must give the same code.
        QCOMPARE(s.c<DBComboBox>(list)->text(), code);
    }

    void theCountTakesDigitsAndNeverALoneZero_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("count");
        QTest::newRow("zero, row 1") << 1 << "0" << "";
        QTest::newRow("zero, row 10") << 10 << "0" << "";  // every row, also those the form left without it
        QTest::newRow("zero, row 14") << 14 << "0" << "";
        // The zero does not stay in front: typing 0 and then 5 leaves 5. In the next row the zero
        // follows a 1 and is kept.
        QTest::newRow("zero first, row 20") << 20 << "05" << "5";
        QTest::newRow("ten") << 9 << "10" << "10";
        // Refused keys are skipped without ending the input, so the digits on either side of them
        // join to 12.
        QTest::newRow("letters and signs") << 12 << "a1-b2." << "12";
        // The sixth and seventh digits are dropped, and the first five stay.
        QTest::newRow("five digits at most") << 15 << "1234567" << "12345";
    }
    void theCountTakesDigitsAndNeverALoneZero()
    {
        QFETCH(int, n);
        QFETCH(QString, keys);
        QFETCH(QString, count);
        const Row row {n};
        // As needed with an empty count: the count is open and the typed keys are its whole
        // content.
        RuleScenario s(namedAsNeeded(row, QString()));
        s.showPage(32);
        typeKeys(s, row.count(), keys);
        // Checked before the edit is left, so the filtering must work while typing and not at the
        // exit.
        QCOMPARE(s.c<DBEdit>(row.count())->text(), count);
        s.leave(row.count(), RuleScenario::Leave::Mouse, QStringLiteral("chkS9CKBOX"));
        QCOMPARE(s.field(row.countItem()), count);
    }

    void aPickFillsTheClickedRow()
    {
        const Row row {6};
        RuleScenario s;
        s.showPage(32);
        auto* name = s.c<DBButtonEdit>(row.name());

        // nullopt means that the lookup was closed without a choice, and the row stays untouched.
        // An empty string is a choice, as anEmptyPickEmptiesTheRow shows. The answer must be
        // queued before the click that asks for it.
        s.lookups.expectMedication(std::nullopt);  // Exit
        name->clickButton();
        s.settle();
        QVERIFY(s.stored(row.nameItem()).isNull());
        QCOMPARE(usable(s, row), QStringLiteral("---"));

        // Longer than can be typed: the column keeps 50 characters.
        s.lookups.expectMedication(kLongPick);
        name->clickButton();
        s.settle();
        QCOMPARE(s.lookups.lastWindow(), &s.window());
        // The pick has 72 characters, so the last 22 are cut and the stored name ends in "take w".
        // The edit must show the same shortened text.
        QCOMPARE(s.stored(row.nameItem()).toString(), kLongPick.left(50));
        QCOMPARE(name->text(), kLongPick.left(50));
        // A picked name opens route and frequency just as a typed one does.
        QCOMPARE(usable(s, row), QStringLiteral("RF-"));
        // The row above must not receive the pick.
        QVERIFY(s.stored("S91MED5").isNull());
        VERIFY_LOOKUPS(s.lookups);
    }

    // Select on a step showing nothing gives "", which empties a filled row.
    void anEmptyPickEmptiesTheRow()
    {
        const Row row {11};
        RuleScenario s(namedAsNeeded(row));
        s.showPage(32);
        QCOMPARE(usable(s, row), QStringLiteral("RFC"));
        // A present but empty answer, in contrast to nullopt, which would leave the row as it is.
        s.lookups.expectMedication(QString());
        s.c<DBButtonEdit>(row.name())->clickButton();
        s.settle();
        for (const QString& item : {row.nameItem(), row.routeItem(), row.frequencyItem(), row.countItem()})
            QVERIFY2(s.stored(item).toString().isEmpty(), qPrintable(item));
        QCOMPARE(usable(s, row), QStringLiteral("---"));
        VERIFY_LOOKUPS(s.lookups);
    }
};

TENDREL_TEST_MAIN(TestMedications)
#include "tst_medications.moc"
