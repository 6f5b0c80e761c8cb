/*
 * Drives the four-step medication chooser at two levels. Two tests work the cascade directly on a
 * read-only sample reference database; the others click through the dialog's lists and buttons as
 * a user would. Choices are made from the name downwards, because each one decides what the lists
 * below it offer. Where the dialog runs modally, the clicks are scheduled before the lookup is
 * asked for its answer, since that call returns only once the dialog has closed.
 */
#include "TestMain.h"

#include "SampleInstallation.h"
#include "assessment/DialogLookups.h"
#include "assessment/formMeds.h"
#include "assessment/lookups/ReferenceLookups.h"
#include "platform/data/Connection.h"

#include <QAbstractItemView>
#include <QPushButton>

namespace {

using Step = MedicationCascade::Step;

// The commas and the semicolon matter: the tests compare this text whole, so a lookup that cut it
// at a separator would fail.
const QString kLongest = QStringLiteral("acetaminophen 500 mg tablet, bottle of 100, take with water; no crushing");

// Picks an entry the way the nurse does: open the step's list, click the entry.
void chooseInList(TfrmMeds* meds, Step step, const QString& text)
{
    MedicationLookupBox* box = meds->lookup(step);
    const int row = box->findText(text);
    // By default a failed check returns from this helper only. The calling test runs on with the
    // step unchosen, so its later checks may fail too.
    QVERIFY2(row >= 0, qPrintable(text));
    box->showPopup();
    QAbstractItemView* list = box->view();
    const QModelIndex entry = list->model()->index(row, 0);
    // An entry further down a long list has its rectangle outside the viewport until it is
    // scrolled to, and the click would miss it.
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    // Waits with the event loop running until the list has closed, so the next step is not begun
    // under an open popup.
    QTRY_VERIFY(!list->isVisible());
}

// Gives one text per step from the name down, with an empty string where nothing is chosen, as in
// "warfarin", "", "", "".
QStringList shownChoices(const TfrmMeds* meds)
{
    QStringList shown;
    for (int i = 0; i < MedicationCascade::kSteps; ++i)
        shown.append(meds->lookup(Step(i))->currentText());
    return shown;
}

}  // namespace

class TestMedsLookup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installDialogLookups(); }

    // Before any choice the lower steps list what belongs to the first name;
    // names come in alphabetical order with case ignored.
    void openingFollowsTheFirstRows()
    {
        const Connection reference(buildPath("TENDREL_SAMPLE_REFDB"), Connection::Mode::ReadOnly);
        MedicationCascade cascade(reference);
        cascade.open();
        const QStringList names = cascade.choices(Step::MedName);
        QCOMPARE(names.first(), QStringLiteral("acetaminophen"));
        const auto ringer = names.indexOf(QStringLiteral("Lactated Ringer's"));
        // The neighbours prove the order: a case-sensitive sort would put the capital L ahead of
        // the lower-case names, not between "insulin" and "latanoprost".
        QCOMPARE(names.mid(ringer - 1, 3), QStringList({"insulin glargine", "Lactated Ringer's", "latanoprost"}));
        QCOMPARE(cascade.choices(Step::RoutedMed), QStringList({"acetaminophen oral", "acetaminophen rectal"}));
        QCOMPARE(cascade.routeIds(), QStringList({"1", "8"}));
        // Unlike the names, these are not in alphabetical order: tablet comes before solution.
        QCOMPARE(cascade.choices(Step::RoutedDF), QStringList({"acetaminophen oral tablet", "acetaminophen oral solution"}));
        // Both entries are oral tablets, the first dosage form of the first routed form, so the
        // defaults run down through every step.
        QCOMPARE(cascade.choices(Step::MedID), QStringList({QStringLiteral("acetaminophen 325 mg tablet"), kLongest}));
        // A filled list is not a choice: each step still shows nothing.
        for (int i = 0; i < MedicationCascade::kSteps; ++i)
            QCOMPARE(cascade.shownText(Step(i)), QString());
    }

    void choosingNarrowsTheStepsBelow()
    {
        const Connection reference(buildPath("TENDREL_SAMPLE_REFDB"), Connection::Mode::ReadOnly);
        MedicationCascade cascade(reference);
        cascade.open();
        cascade.choose(Step::MedName, QStringLiteral("furosemide"));
        cascade.choose(Step::RoutedMed, QStringLiteral("furosemide intravenous"));
        QCOMPARE(cascade.choices(Step::RoutedDF), QStringList {"furosemide injection"});
        cascade.choose(Step::RoutedDF, QStringLiteral("furosemide injection"));
        cascade.choose(Step::MedID, QStringLiteral("furosemide 10 mg/mL injection solution"));
        QCOMPARE(cascade.shownText(Step::MedID), QStringLiteral("furosemide 10 mg/mL injection solution"));

        // Closing a list clears only the choices below it.
        cascade.closeUp(Step::RoutedMed);
        // The step that was closed keeps its own text; only the two below it lose theirs.
        QCOMPARE(cascade.shownText(Step::RoutedMed), QStringLiteral("furosemide intravenous"));
        QCOMPARE(cascade.shownText(Step::RoutedDF), QString());
        QCOMPARE(cascade.shownText(Step::MedID), QString());

        // Another name: the three lower steps show nothing and list its rows.
        cascade.choose(Step::MedName, QStringLiteral("oxygen"));
        QCOMPARE(cascade.shownText(Step::RoutedMed), QString());
        QCOMPARE(cascade.choices(Step::RoutedMed), QStringList {"oxygen inhalation"});
        // Oxygen's routed form has no dosage forms, so the lists below are empty and keep none of
        // the furosemide rows.
        QCOMPARE(cascade.choices(Step::RoutedDF), QStringList {});
        QCOMPARE(cascade.choices(Step::MedID), QStringList {});
        cascade.choose(Step::MedName, QStringLiteral("vitamin B complex"));
        QCOMPARE(cascade.choices(Step::RoutedMed), QStringList {});
    }

    void selectGivesTheTextOfItsOwnStep_data()
    {
        // The position in the path is the step, so a path of two entries chooses the name and the
        // routed form and leaves the rest open.
        QTest::addColumn<QStringList>("path");  // name, routed form, dosage form, detailed form: as far as chosen
        QTest::addColumn<int>("select");
        QTest::addColumn<QString>("picked");
        QTest::newRow("name alone") << QStringList {"metformin"} << int(Step::MedName) << "metformin";
        QTest::newRow("nothing chosen") << QStringList {} << int(Step::MedName) << "";
        QTest::newRow("routed form") << QStringList {"nitroglycerin", "nitroglycerin transdermal"} << int(Step::RoutedMed)
                                     << "nitroglycerin transdermal";
        // The button answers for its own step only and does not fall back on the name chosen above
        // it.
        QTest::newRow("name chosen, lower step pressed") << QStringList {"metformin"} << int(Step::RoutedDF) << "";
        QTest::newRow("detailed form, whole")
            << QStringList {"acetaminophen", "acetaminophen oral", "acetaminophen oral tablet", kLongest} << int(Step::MedID)
            << kLongest;
        QTest::newRow("routed form without dosage forms") << QStringList {"oxygen", "oxygen inhalation"} << int(Step::RoutedDF) << "";
    }
    void selectGivesTheTextOfItsOwnStep()
    {
        QFETCH(QStringList, path);
        QFETCH(int, select);
        QFETCH(QString, picked);
        SampleInstallation install;
        QObject scope;  // the timer dies with the test
        // Must be set up before medication() is called below, which holds the test until the
        // dialog closes.
        whenModalOpens(&scope, frmMeds, [&](TfrmMeds* meds) {
            QCOMPARE(meds->FormSender, QStringLiteral("frmmnloc30"));
            for (int i = 0; i < path.size(); ++i)
                chooseInList(meds, Step(i), path.at(i));
            QTest::mouseClick(meds->selectButton(Step(select)), Qt::LeftButton);
        });
        // An empty text still counts as an answer here: for "nothing chosen" the result holds "",
        // which is not equal to nullopt.
        QCOMPARE(ReferenceLookups::current().medication(nullptr), std::optional<QString>(picked));
        QVERIFY(frmMeds.isNull());
        VERIFY_DIALOGS(install.dialogs);
    }

    // The credit along the left edge is the one the importer stored with the data.
    void creditComesWithTheData()
    {
        SampleInstallation install;
        TfrmMeds meds(install.db.settings());
        meds.show();
        const auto* credit = meds.findChild<QWidget*>(QStringLiteral("lblCredit"));
        QVERIFY(credit);
        QCOMPARE(credit->toolTip(), QStringLiteral("Medication data: synthetic sample"));
    }

    void anotherNameClearsTheLowerLookups()
    {
        SampleInstallation install;
        TfrmMeds meds(install.db.settings());
        meds.show();
        chooseInList(&meds, Step::MedName, QStringLiteral("furosemide"));
        chooseInList(&meds, Step::RoutedMed, QStringLiteral("furosemide oral"));
        chooseInList(&meds, Step::RoutedDF, QStringLiteral("furosemide oral tablet"));
        chooseInList(&meds, Step::MedID, QStringLiteral("furosemide 40 mg tablet"));
        QCOMPARE(shownChoices(&meds), QStringList({"furosemide", "furosemide oral", "furosemide oral tablet", "furosemide 40 mg tablet"}));

        chooseInList(&meds, Step::MedName, QStringLiteral("warfarin"));
        QCOMPARE(shownChoices(&meds), QStringList({"warfarin", "", "", ""}));
        // The one routed form is listed but not chosen, which is why the step above shows an empty
        // text.
        QCOMPARE(meds.luRoutedMed->count(), 1);
        // The detailed forms are refilled as well, although no routed or dosage form of warfarin
        // has been chosen yet.
        QCOMPARE(meds.luMedID->itemText(2), QStringLiteral("warfarin 5 mg tablet"));
        QCOMPARE(meds.getmedtext(meds.btnMedName), QStringLiteral("warfarin"));
        // Exit belongs to no step, so it yields an empty text even with a name chosen.
        QCOMPARE(meds.getmedtext(meds.BtnExit), QString());
    }

    // Exit and the close box give nothing; a pick for another program leaves the dialog open.
    void exitAndOtherSenders()
    {
        SampleInstallation install;
        QObject scope;  // the timers die with the test
        whenModalOpens(&scope, frmMeds, [](TfrmMeds* meds) { QTest::mouseClick(meds->BtnExit, Qt::LeftButton); });
        // Leaving without a pick gives nullopt, unlike pressing a select button with nothing
        // chosen, which gives an empty text.
        QCOMPARE(ReferenceLookups::current().medication(nullptr), std::nullopt);
        whenModalOpens(&scope, frmMeds, [](TfrmMeds* meds) { meds->close(); });
        QCOMPARE(ReferenceLookups::current().medication(nullptr), std::nullopt);

        TfrmMeds meds(install.db.settings());
        meds.FormSender = QStringLiteral("Intake");
        meds.show();
        chooseInList(&meds, Step::MedName, QStringLiteral("aspirin"));
        QTest::mouseClick(meds.btnMedName, Qt::LeftButton);
        QVERIFY(meds.isVisible());
        // With this sender the button neither closes the dialog nor records a pick, though aspirin
        // is chosen.
        QCOMPARE(meds.pick(), std::nullopt);
        VERIFY_DIALOGS(install.dialogs);
    }
};

TENDREL_TEST_MAIN(TestMedsLookup)
#include "tst_medslookup.moc"
