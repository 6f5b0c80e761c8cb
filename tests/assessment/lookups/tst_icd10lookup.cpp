/*
 * Tests the diagnosis code lookup at three levels: the search class alone against a sample, a tiny
 * and a generated database, the dialog driven through its widgets, and the ReferenceLookups entry
 * point that callers use. The dialog lookups are installed once for the whole run, and the tests
 * that go through ReferenceLookups::current() depend on that. A modal dialog blocks its caller, so
 * those tests queue the user's actions before they ask for a diagnosis.
 */
#include "TestMain.h"

#include "SampleInstallation.h"
#include "ScriptedLookups.h"
#include "assessment/DialogLookups.h"
#include "assessment/formICD10Lookup.h"
#include "assessment/lookups/ReferenceLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/data/ReferenceSchema.h"
#include "tools/refdb/ReferenceImport.h"
#include "Icd10OrderFile.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace {

QStringList listedCodes(Icd10Search& search)
{
    // The search loads its rows page by page, so everything is read before rowCount() is used as
    // the total.
    search.readAll();
    QStringList codes;
    for (int row = 0; row < search.rowCount(); ++row)
        codes.append(search.code(row));
    return codes;
}

// The rows the grid lists once scrolled to the end.
int listedRows(const TfrmICD10Lookup& lookup)
{
    QAbstractItemModel* rows = lookup.grICD10->model();
    // The model hands out rows in portions as the view scrolls; fetching until none are left makes
    // rowCount() the full number of matches.
    while (rows->canFetchMore({}))
        rows->fetchMore({});
    return rows->rowCount();
}

// The lookup's statement as written, run whole: what the paged and indexed reads must list.
QStringList plainScan(const Connection& db, Icd10Search::SearchBy by, const QString& text)
{
    // A column name cannot be bound as a parameter, so it is put into the statement as text. It
    // comes from these two constants; the user's text is bound.
    const QString column = by == Icd10Search::SearchBy::Code ? QStringLiteral("ICD10_FORM_CODE") : QStringLiteral("ICD10_TEXT");
    Query scan(db, QStringLiteral("SELECT ICD10_FORM_CODE, ICD10CODE_FLAG, ICD10_TEXT FROM ICD10CM_CODES_2015 WHERE %1 LIKE ? ESCAPE '\\' "
                                  "ORDER BY ICD10_FORM_CODE").arg(column));
    // The pattern comes from the search's own class, so the expected rows follow its escaping.
    // Whether that escaping is right is checked by the tests that expect fixed codes for % and _.
    scan.bind(Icd10Search::containsPattern(text));
    scan.exec();
    QStringList rows;
    while (scan.next())
        rows.append(scan.value(0).toString() + QLatin1Char('|') + scan.value(1).toString() + QLatin1Char('|') + scan.value(2).toString());
    return rows;
}

// Gives each row the form plainScan() gives it, such as "E11|0|Type 2 diabetes mellitus", so the
// two lists can be compared directly. Code, billable flag, description and order must all agree.
QStringList listedRows(Icd10Search& search)
{
    search.readAll();
    QStringList rows;
    for (int row = 0; row < search.rowCount(); ++row)
        rows.append(search.code(row) + (search.billable(row) ? QStringLiteral("|1|") : QStringLiteral("|0|")) + search.description(row));
    return rows;
}

// A few codes stored out of code order, beside the sample.
struct SmallReference {
    // Declared before path, which is built from it; members are initialised in order of
    // declaration. The directory is deleted with the struct, so the struct must outlive any
    // connection to its file.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("mref.sqlite"));
    SmallReference()
    {
        // This writing connection is local to the constructor, so it is gone before a test opens
        // the file read-only.
        const Connection db(path);
        ReferenceSchema::create(db);
        // G30.9 is stored first and E11.9 ahead of E11, so a listing in insertion order would not
        // pass for one in code order. The last text holds a real % and a real _ for the wildcard
        // checks.
        const QList<QVariantList> rows {
            {QStringLiteral("G30.9"), 1, QStringLiteral("Alzheimer's disease, unspecified")},
            {QStringLiteral("E11.9"), 1, QStringLiteral("Type 2 diabetes mellitus without complications")},
            {QStringLiteral("E11"), 0, QStringLiteral("Type 2 diabetes mellitus")},
            {QStringLiteral("R50.9"), 1, QStringLiteral("Fever, 100% unexplained_sample")},
        };
        // No columns are named, so the three values must match the table's columns in number and
        // order.
        for (const QVariantList& row : rows)
            Query::run(db, QStringLiteral("INSERT INTO ICD10CM_CODES_2015 VALUES (?, ?, ?)"), row);
    }
};

}  // namespace

class TestIcd10Lookup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other tests. It makes the real dialogs the current
    // lookups, to which ScriptedLookups must return when it goes.
    void initTestCase() { installDialogLookups(); }

    void searchTable_data()
    {
        // The column names and types must match the QFETCH lines in searchTable(). The search kind
        // travels as an int and is cast back there.
        QTest::addColumn<int>("searchBy");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        const int code = int(Icd10Search::SearchBy::Code);
        const int name = int(Icd10Search::SearchBy::Name);
        QTest::newRow("code contains A0, anywhere, in code order")
            << code << "A0" << QStringList {"A00", "A00.0", "A00.1", "A00.9", "A01", "A01.0", "A01.00", "A01.01", "A04.7"};
        QTest::newRow("code contains .00")
            << code << ".00" << QStringList {"A01.00", "C90.00", "K59.00", "R06.00", "S32.009A", "S72.00", "S72.001", "S72.001A", "S72.001D",
                                              "S72.002A", "S72.002D", "Z48.00"};
        QTest::newRow("text with an apostrophe, any case")
            << name << "alzheimer's" << QStringList {"G30", "G30.0", "G30.1", "G30.9"};
        QTest::newRow("text is not searched by code") << code << "alzheimer" << QStringList {};
        // Taken as a wildcard, % would match each description and list the whole sample.
        QTest::newRow("a typed % is no wildcard") << name << "%" << QStringList {};
        // Taken as a wildcard, E_1 would match codes such as E11.
        QTest::newRow("a typed _ is no wildcard") << code << "E_1" << QStringList {};
        QTest::newRow("quote and semicolon stay text") << name << "'; DROP TABLE ICD10CM_CODES_2015; --" << QStringList {};
        QTest::newRow("nothing matches") << name << "zzz" << QStringList {};
    }
    void searchTable()
    {
        QFETCH(int, searchBy);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        const Connection reference(buildPath("TENDREL_SAMPLE_REFDB"), Connection::Mode::ReadOnly);
        Icd10Search search(reference);
        search.showAll();
        search.setSearchBy(Icd10Search::SearchBy(searchBy));
        search.search(text);
        QCOMPARE(listedCodes(search), codes);
        // An empty text lifts the filter whichever kind is chosen. 354 is the number of codes in
        // the sample, which the dialog test counts on too, so a changed sample means changing
        // both. After the row with DROP TABLE it also shows that the table is still whole.
        search.search(QString());
        QCOMPARE(listedCodes(search).size(), 354);
    }

    void rowsComeInCodeOrderAndWildcardsMatchLiterally()
    {
        SmallReference small;
        const Connection reference(small.path, Connection::Mode::ReadOnly);
        Icd10Search search(reference);
        search.showAll();
        // E11 comes before E11.9 because a text sorts ahead of longer ones that begin with it.
        QCOMPARE(listedCodes(search), QStringList({"E11", "E11.9", "G30.9", "R50.9"}));
        // The current row starts at the first one listed, without a selection being made.
        QCOMPARE(search.current(), (Icd10Choice {QStringLiteral("E11"), QStringLiteral("Type 2 diabetes mellitus")}));
        search.setSearchBy(Icd10Search::SearchBy::Name);
        search.search(QStringLiteral("100%"));
        QCOMPARE(listedCodes(search), QStringList {"R50.9"});
        search.search(QStringLiteral("e_s"));  // as a wildcard it would find "disease"
        QCOMPARE(listedCodes(search), QStringList {});
        // Here the underscore is really in the text: "unexplained_sample" contains "d_s".
        search.search(QStringLiteral("d_s"));
        QCOMPARE(listedCodes(search), QStringList {"R50.9"});
    }

    // A few thousand codes loaded as an agency loads them (with the trigram
    // index): every search lists what the lookup's statement run whole lists,
    // page after page, in the same order.
    void searchesListWhatAPlainScanLists()
    {
        QTemporaryDir dir;
        const QString order = dir.filePath(QStringLiteral("order.txt"));
        {
            // The block closes the file, and so flushes it, before the import reads it.
            QFile file(order);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Icd10OrderFile::generate(4000));
        }
        const QString path = dir.filePath(QStringLiteral("mref.sqlite"));
        ReferenceImport::importIntoDatabase(path, {order, QString()});
        const Connection db(path, Connection::Mode::ReadOnly);
        // Without the index the comparisons below could still pass while testing only plain reads,
        // so its presence is checked first.
        QVERIFY(ReferenceSchema::hasSearchIndex(db));
        QCOMPARE(Query::scalar(db, QStringLiteral("SELECT count(*) FROM ICD10CM_CODES_2015")).toInt(), 4000);
        Icd10Search search(db);
        using By = Icd10Search::SearchBy;
        // A trigram index works on runs of three characters, so the list has texts below that
        // length ("e", "fr"), exactly at it ("fra") and above it. Others bring mixed case, quotes,
        // brackets and wildcards, which could be mistaken for query syntax.
        const QList<std::pair<By, QString>> searches {
            {By::Code, QStringLiteral("A0")},     {By::Code, QStringLiteral("c1")},        {By::Code, QStringLiteral(".5")},
            {By::Code, QStringLiteral("B999")},   {By::Code, QStringLiteral("a05")},      {By::Code, QStringLiteral("0.1")},   {By::Name, QStringLiteral("e")},         {By::Name, QStringLiteral("fr")},
            {By::Name, QStringLiteral("fra")},    {By::Name, QStringLiteral("FRACTURE of")}, {By::Name, QStringLiteral("r's")},
            {By::Name, QStringLiteral("(acute)")}, {By::Name, QStringLiteral("[nst")},      {By::Name, QStringLiteral("us, in r")},
            {By::Name, QStringLiteral("zzz")},    {By::Name, QStringLiteral("%")},         {By::Name, QStringLiteral("\"x\"")},
            {By::Name, QStringLiteral("e_s")},    {By::Name, QStringLiteral("femur tibia")},
        };
        // One search object serves all the texts in turn, so anything left over from the previous
        // search would show up in the next list.
        for (const auto& [by, text] : searches) {
            search.setSearchBy(by);
            search.search(text);
            QCOMPARE(listedRows(search), plainScan(db, by, text));
        }
        // A control character pasted into the box fails neither search: each lists what the box shows.
        const QList<std::tuple<By, QString, QString>> pasted {
            {By::Name, QStringLiteral("fra") + QChar(0) + QStringLiteral("cture"), QStringLiteral("fracture")},
            {By::Name, QChar(0) + QStringLiteral("fr"), QStringLiteral("fr")},
            {By::Code, QStringLiteral("\x1b") + QStringLiteral("c1"), QStringLiteral("c1")},
            {By::Code, QStringLiteral("A0\t"), QStringLiteral("A0")},
            {By::Name, QStringLiteral("\"\r\n\"") + QChar(0x85), QStringLiteral("\"\"")},
            {By::Name, QString(QChar(0)), QString()},
        };
        // The search gets the text as typed, the plain scan only what the box would show: "fra",
        // NUL, "cture" must list the same rows as "fracture". In the table the \x1b stands in a
        // literal of its own, because a hex escape would otherwise swallow the "c1" after it.
        for (const auto& [by, typed, shown] : pasted) {
            search.setSearchBy(by);
            search.search(typed);
            QCOMPARE(listedRows(search), plainScan(db, by, shown));
        }
        search.search(QString());
        QCOMPARE(listedRows(search).size(), 4000);
    }

    void dialogFiltersAsTheUserTypes()
    {
        SampleInstallation install;
        TfrmICD10Lookup lookup(install.db.settings());
        // Shown without exec(), so the test goes on and can drive the widgets directly.
        lookup.show();
        QCOMPARE(listedRows(lookup), 354);
        QCOMPARE(lookup.cmbSearchBy->currentText(), QStringLiteral("Code"));
        QCOMPARE(lookup.grICD10->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Billable"));

        // The keys arrive one at a time, so the list is filtered for "G", "G3" and "G30". Left are
        // G30, G30.0, G30.1 and G30.9.
        QTest::keyClicks(lookup.txtSearch, QStringLiteral("G30"));
        QCOMPARE(lookup.grICD10->model()->rowCount(), 4);
        // Choosing another kind alone does not search again; the next change of the text does.
        lookup.cmbSearchBy->setCurrentIndex(1);
        QCOMPARE(lookup.grICD10->model()->rowCount(), 4);
        // Leaves "G3", which is now looked for in the descriptions, where nothing contains it.
        QTest::keyClick(lookup.txtSearch, Qt::Key_Backspace);
        QCOMPARE(lookup.grICD10->model()->rowCount(), 0);
        lookup.txtSearch->setText(QStringLiteral("dementia"));
        QCOMPARE(lookup.grICD10->model()->rowCount(), 8);
        // A NUL pasted into the box: what the box shows is searched.
        lookup.txtSearch->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("demen") + QChar(0) + QStringLiteral("tia"));
        // Pasting with the keyboard takes the text through the line edit's own paste handling,
        // which setText() would bypass.
        QTest::keyClick(lookup.txtSearch, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(lookup.grICD10->model()->rowCount(), 8);
        lookup.txtSearch->clear();
        QCOMPARE(listedRows(lookup), 354);
        VERIFY_DIALOGS(install.dialogs);
    }

    // What the diagnosis rows get back: OK takes the current row (the first
    // after each search, or the one clicked), OK on an empty list gives two
    // empty texts, Cancel gives nothing.
    void dialogResults()
    {
        SampleInstallation install;
        QObject scope;  // the timers die with the test
        QWidget window;
        window.setWindowTitle(QStringLiteral("MN/LOC 3.0"));

        // Must come before diagnosis(), which does not return until the dialog closes.
        // frmICD10Lookup is passed by reference and read only when the timer fires, once the
        // dialog exists.
        whenModalOpens(&scope, frmICD10Lookup, [](TfrmICD10Lookup* lookup) {
            QCOMPARE(lookup->windowTitle(), QStringLiteral("Diagnosis Lookup"));
            // The kind is chosen before the text is set, because changing the kind does not start
            // a search by itself.
            lookup->cmbSearchBy->setCurrentIndex(1);
            lookup->txtSearch->setText(QStringLiteral("alzheimer's"));
            QTest::mouseClick(lookup->okBitBtn, Qt::LeftButton);
        });
        QCOMPARE(ReferenceLookups::current().diagnosis(&window),
                 (Icd10Choice {QStringLiteral("G30"), QStringLiteral("Alzheimer's disease")}));

        whenModalOpens(&scope, frmICD10Lookup, [](TfrmICD10Lookup* lookup) {
            lookup->txtSearch->setText(QStringLiteral("E11.6"));
            // Rows count from 0, so index 2 is the third match for "E11.6", the code E11.621. The
            // kind is Code again, as this is a newly opened dialog.
            const QModelIndex third = lookup->grICD10->model()->index(2, 0);
            const QPoint where = lookup->grICD10->visualRect(third).center();
            // visualRect() gives viewport coordinates, so the clicks go to the viewport and not to
            // the table view itself.
            QTest::mouseClick(lookup->grICD10->viewport(), Qt::LeftButton, {}, where);
            // The double click accepts the row and closes the dialog; OK is not pressed here.
            QTest::mouseDClick(lookup->grICD10->viewport(), Qt::LeftButton, {}, where);
        });
        QCOMPARE(ReferenceLookups::current().diagnosis(&window),
                 (Icd10Choice {QStringLiteral("E11.621"), QStringLiteral("Type 2 diabetes mellitus with foot ulcer")}));

        whenModalOpens(&scope, frmICD10Lookup, [](TfrmICD10Lookup* lookup) {
            lookup->txtSearch->setText(QStringLiteral("no such code"));
            QTest::mouseClick(lookup->okBitBtn, Qt::LeftButton);
        });
        // This is an answer holding two empty texts, which is not the same as std::nullopt: the
        // caller can tell OK on an empty list from Cancel.
        QCOMPARE(ReferenceLookups::current().diagnosis(&window), Icd10Choice {});

        whenModalOpens(&scope, frmICD10Lookup, [](TfrmICD10Lookup* lookup) { QTest::mouseClick(lookup->cancelBitBtn, Qt::LeftButton); });
        QCOMPARE(ReferenceLookups::current().diagnosis(&window), std::nullopt);
        // Closing the dialog by its window counts as Cancel.
        whenModalOpens(&scope, frmICD10Lookup, [](TfrmICD10Lookup* lookup) { lookup->close(); });
        QCOMPARE(ReferenceLookups::current().diagnosis(&window), std::nullopt);

        // The caller's caption must be the same after accepted and cancelled lookups alike.
        QCOMPARE(window.windowTitle(), QStringLiteral("MN/LOC 3.0"));
        QVERIFY(frmICD10Lookup.isNull());
        VERIFY_DIALOGS(install.dialogs);
    }

    // What the item rules' tests use in place of the dialogs.
    void scriptedLookupsAnswerInTurn()
    {
        QWidget window;
        {
            // The block limits the script's life: its destructor puts the previous lookups back,
            // which the check after the block relies on.
            ScriptedLookups lookups;
            // The calls chain because each returns the script itself. The medication answer is an
            // empty text, an answer given, as opposed to std::nullopt for leaving without one.
            lookups.expectDiagnosis(Icd10Choice {QStringLiteral("I10"), QStringLiteral("Essential (primary) hypertension")})
                .expectMedication(QString());
            QCOMPARE(ReferenceLookups::current().diagnosis(&window),
                     (Icd10Choice {QStringLiteral("I10"), QStringLiteral("Essential (primary) hypertension")}));
            QCOMPARE(lookups.lastWindow(), &window);
            QCOMPARE(ReferenceLookups::current().medication(&window), std::optional<QString>(QString()));
            // Must stand before the next call, which is deliberately one too many and makes the
            // script report a problem.
            VERIFY_LOOKUPS(lookups);
            QCOMPARE(ReferenceLookups::current().medication(&window), std::nullopt);
            QCOMPARE(lookups.problems(), QStringLiteral("unexpected medication lookup"));
        }
        // The cast gives null for any other implementation, so this proves that the dialogs from
        // initTestCase() are current again.
        QVERIFY(dynamic_cast<DialogLookups*>(&ReferenceLookups::current()));
    }

    void missingReferenceDatabaseIsAnErrorAndTheCaptionComesBack()
    {
        QTemporaryDir empty;
        // The path lies in a fresh temporary directory, so the file cannot exist.
        SampleInstallation install(empty.filePath(QStringLiteral("absent.sqlite")));
        QWidget window;
        window.setWindowTitle(QStringLiteral("MN/LOC 3.0"));
        // No action is queued for a dialog, since the error has to come out of diagnosis() before
        // one waits for the user. The caption and the cursor must be restored while the exception
        // passes through.
        QVERIFY_THROWS_EXCEPTION(DbError, ReferenceLookups::current().diagnosis(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("MN/LOC 3.0"));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // SQLite can create a missing file on opening it; a failed lookup must not leave an empty
        // database behind.
        QVERIFY(!QFile::exists(empty.filePath(QStringLiteral("absent.sqlite"))));
    }
};

TENDREL_TEST_MAIN(TestIcd10Lookup)
#include "tst_icd10lookup.moc"
