/*
 * Checks how an item code leads to a page of the form and how messages name an item. Two tables
 * put searchPage, which accepts part of a code, beside validationPage, which wants the whole code;
 * both answer 0 when no page matches. A further test requires the validation lists of pages 1 to
 * 33 to be filled and to share no code. The rest covers the names and caption lengths that
 * ItemCaptions gives. The tests share no state, so their order does not matter.
 */
#include "TestMain.h"

#include "assessment/validation/ItemCaptions.h"
#include "assessment/validation/ItemPages.h"
#include "platform/data/ColumnCatalog.h"

class TestItemPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first page with a search code that contains the text wins; 0 = nothing happens.
    void searchFindsTheFirstPageContainingTheText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page");
        // The text may sit anywhere in a code but not run past its end: A0500 finds page 1, A0500A
        // finds none. Letter case counts, so A23 gives 2 and a23 gives 0. An empty text must give
        // 0, although every string contains it.
        const std::initializer_list<std::pair<const char*, int>> rows {
            {"1", 1},       {"Z", 20},      {"S6", 30},       {"S6C", 31},    {"A0500A", 0}, {"A0500", 1},  {"A050", 1},
            {"A", 1},       {"K0710", 19},  {"K0700", 0},     {"C1310B", 5},  {"S92MED8", 0}, {"I5400", 14}, {"A23", 2},
            {"A2300", 2},   {"D0500J1", 0}, {"I0799A1", 0},   {"H0100Z", 0},  {"a23", 0},    {"", 0},       {"P0200C", 28}};
        // A null first character marks the empty text, whose row gets a readable name.
        for (const auto& [typed, page] : rows)
            QTest::newRow(*typed ? typed : "empty") << QString::fromLatin1(typed) << page;
    }
    void searchFindsTheFirstPageContainingTheText()
    {
        QFETCH(QString, typed);
        QFETCH(int, page);
        QCOMPARE(ItemPages::searchPage(typed), page);
    }

    // The validation dialog matches whole codes only.
    void validationMatchesWholeCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("page");
        // A23 gives 0 here and 2 in the search, while I0799A1 gives 13 here and 0 there, so the
        // two lookups cannot work from one list of codes.
        const std::initializer_list<std::pair<const char*, int>> rows {
            {"I0799A1", 13}, {"S92MED8", 32}, {"D0200B2", 6}, {"A2300", 2},  {"C1310B", 5},  {"K0710A", 19},
            {"D0500J1", 7},  {"D0500J2", 7},  {"P0200A", 28}, {"P0200F", 28}, {"O0400A", 0}, {"O0400", 0},
            {"A23", 0},      {"s7", 0},       {"S7", 31},     {"", 0}};
        for (const auto& [code, page] : rows)
            QTest::newRow(*code ? code : "empty") << QString::fromLatin1(code) << page;
    }
    void validationMatchesWholeCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, page);
        QCOMPARE(ItemPages::validationPage(code), page);
    }

    // "Every code stands on one page only": a code on two pages would make OK ambiguous.
    void everyValidationCodeStandsOnOnePage()
    {
        QHash<QString, int> seen;
        for (int page = 1; page <= 33; ++page) {
            QVERIFY2(!ItemPages::validationList(page).isEmpty(), qPrintable(QString::number(page)));
            // A code listed twice on the same page fails here too, since seen is filled while the
            // list is read.
            for (const QString& code : ItemPages::validationList(page)) {
                QVERIFY2(!seen.contains(code), qPrintable(code));
                seen.insert(code, page);
            }
        }
    }

    // Messages name an item by its code as the form prints it and the caption
    // its page shows: the heading, or the part's own caption under it.
    void itemsAreNamedAsTheirPagesShowThem_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("named");
        // K0700A is named by the code K0710A, so a column's name and its printed code may differ.
        // DLN, K0510A_1 and calid are expected back as they stand, without a caption.
        const std::initializer_list<std::pair<const char*, const char*>> rows {
            {"A0700", "A0700 Medicaid Number"},
            {"A0500C", "A0500C Legal Name of Individual: Last name"},
            {"A0600A", "A0600A Social Security and Medicare Numbers: Social Security Number"},
            {"I0100", "I0100 Cancer (with or without metastasis)"},
            {"H0100B", "H0100B Appliances: External catheter"},
            {"D0200A1", "D0200A1 Little interest or pleasure in doing things"},
            {"I0799A1", "I0799A1 Blood pressure: Systolic"},
            {"I0799A2", "I0799A2 Blood pressure: Diastolic"},
            {"J0600B", "J0600B Pain Intensity: Verbal Descriptor Scale"},
            {"O0400C1", "O0400C1 Therapies: Physical Therapy"},
            {"S92MED1", "S92MED1 Medications: RA"},
            {"K0700A", "K0710A Proportion of total calories the individual received …"},
            {"G0110A1", "G0110A1 Bed mobility - how individual moves to and from lying …"},
            {"S1A", "S1A Medicaid Information of the Individual"},
            {"DLN", "DLN"},
            {"K0510A_1", "K0510A_1"},
            {"calid", "calid"}};
        // The expected text is read as UTF-8 because shortened captions end in an ellipsis, which
        // Latin-1 lacks.
        for (const auto& [column, named] : rows)
            QTest::newRow(column) << QString::fromLatin1(column) << QString::fromUtf8(named);
    }
    void itemsAreNamedAsTheirPagesShowThem()
    {
        QFETCH(QString, column);
        QFETCH(QString, named);
        QCOMPARE(ItemCaptions::named(column), named);
        // A column spelled in lower case must lead to the same caption; both sides are raised to
        // capitals so that the spelling of the returned code does not matter.
        QCOMPARE(ItemCaptions::named(column.toLower()).toUpper(), named.toUpper());
    }

    // Fifteen names and the question around them fit one message box.
    void everyCaptionIsShort()
    {
        for (const Column& c : ColumnCatalog::mnloc30().columns())
            QVERIFY2(ItemCaptions::caption(c.name).size() <= 60, qPrintable(ItemCaptions::named(c.name)));
    }
};

TENDREL_TEST_MAIN(TestItemPages)
#include "tst_itempages.moc"
