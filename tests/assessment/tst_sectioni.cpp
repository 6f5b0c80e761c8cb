/*
 * Checks the diagnosis rules on pages 13 to 16, and the code lookup on pages 15 and 30. I7900 and
 * the diagnoses exclude each other: checking I7900 clears them after a question, checking a
 * diagnosis clears I7900, and leaving page 15 with nothing checked sets it. Some diagnoses also
 * open items of their own, and I8000 opens the rows of codes and descriptions. The tests script
 * each question and lookup result before the click that brings it up, so the order of expect and
 * click matters.
 */
#include "TestMain.h"

#include "RuleScenario.h"
#include "platform/controls/DBButtonEdit.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/Table.h"

namespace {

// This is the whole text given to dialogs.expect(), line break included, and must be kept in step
// with the question the window asks.
const QString kNoneQuestion = QStringLiteral(
    "Selecting this checkbox will remove all checkmarks for items selected in the Active Diagnosis section (I0100 - I6500)\n"
    "Do you want to continue?");

// A record with diagnoses on every page and the items they open.
QVariantMap diagnosed()
{
    // The same ten items are listed in expectAllCleared(), so an item added here has to be added
    // there too.
    return {{"I0100", true}, {"I0700", true}, {"I0799A1", "140"}, {"I0799A2", "90"}, {"I2900", true}, {"I29991", "80"},
            {"I5400", true}, {"I5499A", true}, {"I5499C", 3}, {"I6500", true}};
}

// A failed check returns from this helper and not from the test that called it; Qt Test still
// records the failure, but the caller's later steps go on running.
void expectAllCleared(RuleScenario& s)
{
    for (const char* item : {"I0100", "I0700", "I0799A1", "I0799A2", "I2900", "I29991", "I5400", "I5499A", "I5499C", "I6500"})
        QVERIFY2(s.stored(item).isNull(), item);
    QCOMPARE(s.stored("I7900").toInt(), 1);
}

// Longer than both column widths used below, so the cut shows. At 50 it ends in "chronic kid"; at
// 30 it ends in the space after "with", which has to be kept.
const QString kLongDescription = QStringLiteral(
    "Type 2 diabetes mellitus with diabetic chronic kidney disease and with hyperglycemia, long description");

}  // namespace

class TestSectionI : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The record contradicts itself, with a diagnosis and I7900 both set. Loading must leave both
    // as stored, since the exclusion belongs to a click and not to filling the boxes.
    void loadingARecordWithNoneOfTheAboveAsksNothing()
    {
        RuleScenario s({{"I0100", true}, {"I7900", true}});
        QCOMPARE(s.stored("I0100").toInt(), 1);
        QCOMPARE(s.stored("I7900").toInt(), 1);
    }

    void noneOfTheAboveYesClearsEverythingAndAsksOncePerShowing()
    {
        RuleScenario s(diagnosed());
        s.showPage(15);
        // The answer has to be in place before the click, because the question comes up while the
        // click is being handled.
        s.dialogs.expect(Dialogs::Kind::Information, kNoneQuestion, Dialogs::Button::Yes);
        s.clickBox("chkI7900");
        expectAllCleared(s);
        s.showPage(13);
        // The boxes on page 13 close because their diagnoses, I0700 and I2900, were cleared from
        // page 15.
        QVERIFY(!s.enabled("edtI0799A1"));
        QVERIFY(!s.enabled("edtI29991"));

        // Answered Yes: while page 15 stays shown, "none of the above" clears without asking...
        s.showPage(15);
        s.dialogs.expect(Dialogs::Kind::Information, kNoneQuestion, Dialogs::Button::Yes);
        // A diagnosis is checked first so that the next click on I7900 has something to clear and
        // therefore asks. This showing gets its own question although the previous one was
        // answered Yes.
        s.clickBox("chkI6300");
        QVERIFY(s.stored("I7900").isNull());
        s.clickBox("chkI7900");
        s.clickBox("chkI6500");
        // No answer is scripted for this click. I6500 has to be cleared without a question, on the
        // strength of the Yes given earlier in this showing.
        s.clickBox("chkI7900");
        QVERIFY(s.stored("I6500").isNull());
        QCOMPARE(s.stored("I7900").toInt(), 1);
    }

    void noneOfTheAboveNoKeepsTheDiagnosesAndAsksAgain()
    {
        RuleScenario s(diagnosed());
        s.showPage(15);
        s.dialogs.expect(Dialogs::Kind::Information, kNoneQuestion, Dialogs::Button::No);
        s.clickBox("chkI7900");
        // "No" takes back the check on I7900 itself, so the record does not end up with both it
        // and the diagnoses.
        QVERIFY(s.stored("I7900").isNull());
        QCOMPARE(s.stored("I0100").toInt(), 1);
        QCOMPARE(s.stored("I0799A1").toString(), QStringLiteral("140"));
        QCOMPARE(s.stored("I5499C").toInt(), 3);
        // Page 14 runs its rules on showing, and I5499C must still be open because I5400 survived
        // the "No".
        s.showPage(14);
        QVERIFY(s.enabled("cmbI5499C"));
        s.showPage(15);
        s.dialogs.expect(Dialogs::Kind::Information, kNoneQuestion, Dialogs::Button::Yes);
        s.clickBox("chkI7900");
        expectAllCleared(s);
    }

    // The exclusion works across pages: the diagnosis is checked on page 14, while the box for
    // I7900 is clicked on page 15 in the other tests.
    void aDiagnosisEndsNoneOfTheAbove()
    {
        RuleScenario s({{"I7900", true}});
        s.showPage(14);
        s.clickBox("chkI4500");
        QVERIFY(s.stored("I7900").isNull());
        QCOMPARE(s.stored("I4500").toInt(), 1);
    }

    // Turning from page 15 to 16 sets I7900 when no diagnosis is checked. The seizure row shows
    // that a diagnosis from page 14 counts as well, and that a stored 0 in its count is kept.
    void leavingPage15_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<bool>("noneSet");
        QTest::newRow("nothing checked") << QVariantMap {} << true;
        QTest::newRow("a diagnosis") << QVariantMap {{"I6300", true}} << false;
        QTest::newRow("a seizure disorder") << QVariantMap {{"I5400", true}, {"I5499C", 0}} << false;
    }
    void leavingPage15()
    {
        QFETCH(QVariantMap, record);
        QFETCH(bool, noneSet);
        RuleScenario s(record);
        s.showPage(15);
        s.showPage(16);  // no question: nothing would be cleared
        QCOMPARE(s.stored("I7900").isNull(), !noneSet);
        // Whatever was recorded before must survive the page turn. For the empty record this loop
        // has nothing to check.
        for (auto it = record.cbegin(); it != record.cend(); ++it)
            QVERIFY2(!s.stored(it.key()).isNull(), qPrintable(it.key()));
    }

    // Each row names the page, the diagnosis box, the controls it opens and the columns behind
    // them. Controls and columns are kept in two lists because one is tested for being open and
    // the other for being empty.
    void dependantsFollowTheirDiagnosis_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("blood pressure") << 13 << "chkI0700" << QStringList {"edtI0799A1", "edtI0799A2"}
                                        << QStringList {"I0799A1", "I0799A2"};
        QTest::newRow("blood sugar") << 13 << "chkI2900" << QStringList {"edtI29991", "edtI29992"} << QStringList {"I29991", "I29992"};
        QTest::newRow("seizures") << 14 << "chkI5400" << QStringList {"chkI5499A", "chkI5499B", "cmbI5499C"}
                                  << QStringList {"I5499A", "I5499B", "I5499C"};
    }
    void dependantsFollowTheirDiagnosis()
    {
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QStringList, controls);
        QFETCH(QStringList, items);
        RuleScenario s({{"I0700", true}, {"I0799A1", "140"}, {"I0799A2", "90"}, {"I2900", true}, {"I29991", "80"}, {"I29992", "200"},
                        {"I5400", true}, {"I5499A", true}, {"I5499B", true}, {"I5499C", 2}});
        s.showPage(page);
        // The controls must be open to begin with, or the closing below would prove nothing.
        for (const QString& control : controls)
            QVERIFY2(s.enabled(control), qPrintable(control));
        // The diagnosis is stored as true, so this click unchecks it, which closes the controls
        // and empties their columns. The second click checks it again and has to reopen them.
        s.clickBox(box);
        for (const QString& control : controls)
            QVERIFY2(!s.enabled(control), qPrintable(control));
        for (const QString& item : items)
            QVERIFY2(s.stored(item).isNull(), qPrintable(item));
        s.clickBox(box);
        for (const QString& control : controls)
            QVERIFY2(s.enabled(control), qPrintable(control));
    }

    void aLockedWindowWritesNothingOnOpeningOrShowing()
    {
        // Each value here is one the rules would touch in an open window: I0799A1 and I5499A lack
        // their diagnosis, and the I8000 row has a code while I8000 is empty. Leaving page 15
        // would also set I7900.
        RuleScenario s({{"I0799A1", "140"}, {"I5499A", true}, {"I8000ACODE", "I10"}}, OpenMode::Locked);
        // The row is copied after opening but before any page is shown, so it covers the showings.
        // The checks at the end compare with the seed and so cover the opening as well.
        const QString before = s.wholeRow();
        s.showPage(13);
        s.showPage(14);
        s.showPage(15);
        s.showPage(16);
        QCOMPARE(s.wholeRow(), before);
        QVERIFY(s.stored("I8000").isNull());
        QCOMPARE(s.stored("I0799A1").toString(), QStringLiteral("140"));
    }

    // Unchecked by the nurse, or empty when the record opens (the box shows
    // grayed, which is not checked): the rows are emptied either way.
    void anUncheckedI8000EmptiesAndClosesTheRowsAndStoresFalse_data()
    {
        QTest::addColumn<QVariant>("i8000");
        QTest::newRow("unchecked") << QVariant(true);
        QTest::newRow("empty on opening") << QVariant();
    }
    void anUncheckedI8000EmptiesAndClosesTheRowsAndStoresFalse()
    {
        QFETCH(QVariant, i8000);
        // Rows A and J are both filled, so that emptying just the first row would not pass.
        RuleScenario s({{"I8000", i8000}, {"I8000ACODE", "E11.9"}, {"I8000ADESC", "Type 2 diabetes"}, {"I8000JCODE", "I10"},
                        {"I8000JDESC", "Essential hypertension"}});
        s.showPage(15);
        // With I8000 empty, showing the page has already emptied the rows, so there is nothing to
        // click. With it set, the rows must be open until the box is unchecked.
        if (!i8000.isNull()) {
            QVERIFY(s.enabled("edtI8000ACODE"));
            QVERIFY(s.enabled("edtI8000JDESC"));
            s.clickBox("chkI8000");
        }
        QCOMPARE(s.c<DBEdit>("edtI8000ACODE")->text(), QString());
        QCOMPARE(s.c<DBEdit>("edtI8000JDESC")->text(), QString());
        // The null check is needed beside the next line, because toInt() gives 0 for a null too.
        // Together they ask for a stored false, not an empty column.
        QCOMPARE(s.stored("I8000").isNull(), false);
        QCOMPARE(s.stored("I8000").toInt(), 0);
        for (const char* item : {"I8000ACODE", "I8000ADESC", "I8000JCODE", "I8000JDESC"})
            QVERIFY2(s.stored(item).toString().isEmpty(), item);
        QVERIFY(!s.ownEnabled("edtI8000ACODE"));
        QVERIFY(!s.ownEnabled("edtI8000JDESC"));
    }

    void emptyingACodeEmptiesItsOwnDescriptionOnly()
    {
        RuleScenario s({{"I8000", true}, {"I8000BCODE", "E11.9"}, {"I8000BDESC", "Type 2 diabetes"}, {"I8000CCODE", "I10"},
                        {"I8000CDESC", "Essential hypertension"}});
        s.showPage(15);
        s.typeInto("edtI8000CCODE", "");
        // The typed change is posted here, so the checks read the columns after the edit has gone
        // through the table, without turning a page.
        s.window().tblMNLOC30->post();
        QVERIFY(s.stored("I8000CDESC").toString().isEmpty());
        QCOMPARE(s.stored("I8000BDESC").toString(), QStringLiteral("Type 2 diabetes"));
    }

    // The same lookup serves two places with different widths: 50 characters for the description
    // on page 15 and 30 for S3B on page 30.
    void lookupFillsTheRowOfTheClickedCode_data()
    {
        QTest::addColumn<QString>("codeBox");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("codeItem");
        QTest::addColumn<QString>("descriptionItem");
        QTest::addColumn<QString>("descriptionBox");
        QTest::addColumn<int>("width");
        QTest::newRow("row D") << "edtI8000DCODE" << 15 << "I8000DCODE" << "I8000DDESC" << "edtI8000DDESC" << 50;
        QTest::newRow("S3A on page 30") << "edtS3A" << 30 << "S3A" << "S3B" << "edtS3B" << 30;
    }
    void lookupFillsTheRowOfTheClickedCode()
    {
        QFETCH(QString, codeBox);
        QFETCH(int, page);
        QFETCH(QString, codeItem);
        QFETCH(QString, descriptionItem);
        QFETCH(QString, descriptionBox);
        QFETCH(int, width);
        // I8000 has to be set, or showing page 15 would empty the row before the lookup is tried.
        RuleScenario s({{"I8000", true}, {codeItem, "I10"}, {descriptionItem, "Essential hypertension"}});
        s.showPage(page);
        auto* button = s.c<DBButtonEdit>(codeBox);

        // No value stands for Cancel and must leave both columns as they were. A choice with empty
        // strings, used last, is a real answer and must empty both.
        s.lookups.expectDiagnosis(std::nullopt);  // Cancel
        button->clickButton();
        s.settle();
        QCOMPARE(s.stored(codeItem).toString(), QStringLiteral("I10"));
        QCOMPARE(s.stored(descriptionItem).toString(), QStringLiteral("Essential hypertension"));

        s.lookups.expectDiagnosis(Icd10Choice {QStringLiteral("E11.22"), kLongDescription});
        button->clickButton();
        s.settle();
        QCOMPARE(s.lookups.lastWindow(), &s.window());
        QCOMPARE(s.stored(codeItem).toString(), QStringLiteral("E11.22"));
        // The description is cut to the column's width from the left, and both the stored value
        // and the box must show the same cut text.
        QCOMPARE(s.stored(descriptionItem).toString(), kLongDescription.left(width));
        QCOMPARE(s.c<DBEdit>(descriptionBox)->text(), kLongDescription.left(width));

        s.lookups.expectDiagnosis(Icd10Choice {QString(), QString()});  // OK on an empty list: the only way to clear S3A
        button->clickButton();
        s.settle();
        QVERIFY(s.stored(codeItem).toString().isEmpty());
        QVERIFY(s.stored(descriptionItem).toString().isEmpty());
        VERIFY_LOOKUPS(s.lookups);
    }
};

// The generated moc file is included after the class, since Q_OBJECT is used in this .cpp file.
TENDREL_TEST_MAIN(TestSectionI)
#include "tst_sectioni.moc"
