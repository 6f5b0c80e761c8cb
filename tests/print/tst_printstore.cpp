// The print command store.

#include "TestMain.h"

#include "ScriptedDialogs.h"
#include "print/PrintDr1.h"
#include "print/PrintUi.h"

// Checks how the print store records drawing commands page by page and hands them back. Qt Test
// runs the private slots as separate cases, and each case builds its own TMWPages, so no state
// passes between them. The usual path is NewPage, then Store calls that append to the current
// page, then Get on the store for a page, Get on the page for a command, and get with a record
// type for its fields. Later cases cover copying of pictures and fonts and the page range chosen
// through a dialog callback.
class TestPrintStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addWhileNoPageIsDiscarded()
    {
        TMWPages store;
        QCOMPARE(store.CurrentPage, 0);
        // With CurrentPage at 0 there is no page to append to, so the command is dropped. It is
        // not held back either: after NewPage the page counts 1 command, not 2.
        store.StoreGeneral(commNewLine);
        QCOMPARE(store.Count(), 0);
        store.NewPage();
        store.StoreGeneral(commNewLine);
        QCOMPARE(store.Count(), 1);
        QCOMPARE(store.Get(1)->Count(), 1);
    }

    void storeGeneralWithNewPageStartsAPageAndStoresNothing()
    {
        TMWPages store;
        store.NewPage();
        store.StoreSetY(1.0f);
        // This code acts as a page break instead of being recorded. Page 1 keeps only its SetY,
        // page 2 starts with 0 commands, and the SetY that follows becomes command 1 of page 2.
        store.StoreGeneral(commNewPage);
        QCOMPARE(store.Count(), 2);
        QCOMPARE(store.CurrentPage, 2);
        QCOMPARE(store.Get(1)->Count(), 1);
        QCOMPARE(store.Get(2)->Count(), 0);
        store.StoreSetY(2.0f);
        QCOMPARE(store.Get(2)->Count(), 1);
        QCOMPARE(store.Get(2)->Get(1)->get<TMWSetY>()->yBottom, 2.0f);
    }

    void bareCodesHaveNoRecord()
    {
        TMWPages store;
        store.NewPage();
        // These seven codes carry no data, so each entry holds only its command and reports
        // bare(). The check on entry 2 shows that the order of storing is kept.
        for (CommandSet c : {commNewLine, commWritePage, commTopOfPage, commAutoPageTrue, commAutoPageFalse, commSaveY, commRestoreY})
            store.StoreGeneral(c);
        const TMWPageList* page = store.Get(1);
        QCOMPARE(page->Count(), 7);
        for (int i = 1; i <= 7; ++i)
            QVERIFY(page->Get(i)->bare());
        QCOMPARE(page->Get(2)->Command(), commWritePage);
    }

    // Pages and the commands within a page are both numbered from 1. Index 0, negative indexes and
    // anything past the count give a null pointer, so callers can test the result instead of
    // checking the range first.
    void getIsOneBasedAndOutOfRangeGivesNothing()
    {
        TMWPages store;
        QVERIFY(store.Get(0) == nullptr);
        QVERIFY(store.Get(1) == nullptr);
        QVERIFY(store.Get(-5) == nullptr);
        store.NewPage();
        store.StoreTab(1.0f);
        QVERIFY(store.Get(1) != nullptr);
        QVERIFY(store.Get(2) == nullptr);
        QVERIFY(store.Get(1)->Get(0) == nullptr);
        QVERIFY(store.Get(1)->Get(-1) == nullptr);
        QVERIFY(store.Get(1)->Get(2) == nullptr);
        QCOMPARE(store.Get(1)->Get(1)->Command(), commTab);
    }

    void clearAllEmptiesTheStore()
    {
        TMWPages store;
        store.NewPage();
        store.NewPage();
        // A non-zero range is set first so that the zeros checked below show ClearAll resetting it
        // along with the pages.
        store.setFromPage(1);
        store.setToPage(2);
        store.ClearAll();
        QCOMPARE(store.Count(), 0);
        QCOMPARE(store.CurrentPage, 0);
        QCOMPARE(store.FromPage(), 0);
        QCOMPARE(store.ToPage(), 0);
        store.StoreGeneral(commNewLine);  // after ClearAll and before NewPage: not stored
        QCOMPARE(store.Count(), 0);
    }

    void countCommandsCountsTheRange()
    {
        TMWPages store;
        // Page n receives n commands, so a sum tells which pages were counted: pages 2 to 3 give 2
        // + 3 = 5, and pages 1 to 4 give 1 + 2 + 3 + 4 = 10.
        for (int page = 1; page <= 4; ++page) {
            store.NewPage();
            for (int i = 0; i < page; ++i)
                store.StoreGeneral(commNewLine);
        }
        store.setFromPage(2);
        store.setToPage(3);
        QCOMPARE(store.CountCommands(), 5);
        store.setFromPage(1);
        store.setToPage(4);
        QCOMPARE(store.CountCommands(), 10);
        // A range whose start lies after its end counts as empty and gives 0; the ends are not
        // swapped.
        store.setFromPage(3);
        store.setToPage(2);
        QCOMPARE(store.CountCommands(), 0);
        store.setFromPage(0);
        store.setToPage(9);  // beyond the pages: only those that exist
        QCOMPARE(store.CountCommands(), 10);
    }

    void recordersKeepTheirFieldsWithTheSpecsNames()
    {
        TMWPages store;
        store.NewPage();
        store.StoreLine(1, 2, 3, 4, 5);
        Picture pic = Picture::bitmap(QImage(10, 20, QImage::Format_RGB32));
        store.StoreGraphic(1.5f, 2.5f, 3.0f, 4.0f, pic);
        store.StoreMargins(0.1f, 10.9f, 0.2f, 8.3f);
        store.StoreText(-1.0f, 2.0f, QStringLiteral("abc"), Colors::Red);
        store.StorePie(1, 2, 3, 4, 5, 6, 7, 8);
        store.StoreFloodFill(3, 4, Colors::Blue, FillStyle::Border);
        store.StorePageNumber(10.5f, QStringLiteral("Page:%d"), 1, true, FontSpec {});
        store.StoreColRight(3, 1.25f, QStringLiteral("x"));

        const TMWPageList* p = store.Get(1);
        const TMWLine* line = p->Get(1)->get<TMWLine>();
        // QVERIFY leaves the test function when it fails, so a null record is not dereferenced in
        // the lines below.
        QVERIFY(line);
        QCOMPARE(line->xTop, 1.0f);
        QCOMPARE(line->yBottom, 4.0f);
        QCOMPARE(line->lWidth, quint16(5));

        // StoreGraphic(x, y, h, w): the third value lands in xHeight (the width).
        const TMWGraphic* g = p->Get(2)->get<TMWGraphic>();
        QVERIFY(g);
        QCOMPARE(g->xHeight, 3.0f);
        QCOMPARE(g->yWidth, 4.0f);
        QCOMPARE(g->iType, 1);

        // Margins: xTop = top, yTop = bottom, xBottom = left, yBottom = right.
        const TMWMargins* m = p->Get(3)->get<TMWMargins>();
        QCOMPARE(m->xTop, 0.1f);
        QCOMPARE(m->yTop, 10.9f);
        QCOMPARE(m->xBottom, 0.2f);
        QCOMPARE(m->yBottom, 8.3f);

        const TMWText* t = p->Get(4)->get<TMWText>();
        QCOMPARE(t->xTop, -1.0f);
        QCOMPARE(t->bColor, Colors::Red);

        QCOMPARE(p->Get(5)->Command(), commPie);
        // The eight pie values are stored as pairs, so the last two become Point4. The extra
        // parentheses are needed because the preprocessor would otherwise split the macro's
        // arguments at the comma inside the braces.
        QCOMPARE(p->Get(5)->get<TMWPieArc>()->Point4, (TMWPoint {7, 8}));
        QCOMPARE(p->Get(6)->get<TMWFloodFill>()->lFill, FillStyle::Border);
        QCOMPARE(p->Get(7)->get<TMWPageNumber>()->DoTotal, true);
        QCOMPARE(p->Get(8)->get<TMWColRight>()->Column, 3);
        QVERIFY(!p->Get(1)->get<TMWText>());  // the wrong record kind is never handed out
    }

    void polygonHoldsAtMostOneHundredValues()
    {
        TMWPages store;
        store.NewPage();
        std::vector<float> values;
        // Each value equals its own index, so 101 values run from 0 to 100 and the cut is easy to
        // see: 99 is the last one kept.
        for (int i = 0; i < 101; ++i)
            values.push_back(static_cast<float>(i));
        store.StorePolygon(values);
        store.StorePolyLine({1, 2, 3, 4, 5});
        const TMWPolygon* poly = store.Get(1)->Get(1)->get<TMWPolygon>();
        QCOMPARE(poly->Num, 100);
        QCOMPARE(poly->value(99), 99.0f);
        // Unlike Get, value() counts from 0. Index 100 is past the end and gives 0, not the
        // dropped value 100.
        QCOMPARE(poly->value(100), 0.0f);
        QCOMPARE(static_cast<int>(poly->values().size()), 100);
        const TMWPolygon* line = store.Get(1)->Get(2)->get<TMWPolygon>();
        QCOMPARE(line->Num, 5);  // values, not points
        QCOMPARE(line->values(), (std::vector<float> {1, 2, 3, 4, 5}));
    }

    void pictureIsCopiedWhenRecorded()
    {
        TMWPages store;
        store.NewPage();
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        Picture pic = Picture::bitmap(img);
        // The size is set apart from the 4 by 4 pixels, so the checks for 40 and 30 prove that the
        // fields themselves are copied and not worked out again from the image.
        pic.width = 40;
        pic.height = 30;
        pic.stretch = true;
        pic.autoSize = true;
        store.StoreGraphic(0, 0, 1, 1, pic);
        // QImage shares its pixels between copies until one is written to. This fill detaches the
        // caller's image first, so the recorded one stays red.
        pic.image.fill(Qt::blue);  // later changes of the caller's picture do not reach the store
        pic.width = 1;
        const Picture& copy = store.Get(1)->Get(1)->get<TMWGraphic>()->image;
        QCOMPARE(copy.image.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(copy.width, 40);
        QCOMPARE(copy.height, 30);
        QVERIFY(copy.stretch);
        QVERIFY(copy.autoSize);
        QCOMPARE(copy.kind, Picture::Kind::Bitmap);
    }

    void pictureOfAnotherKindRecordsAnEmptyCopy()
    {
        TMWPages store;
        store.NewPage();
        Picture pic = Picture::bitmap(QImage(4, 4, QImage::Format_RGB32));
        // Only the kind changes; the image still holds valid pixels. The record nevertheless ends
        // up with a null image and kind None, so the kind decides whether pixels are kept.
        pic.kind = Picture::Kind::Other;
        store.StoreGraphic(0, 0, 1, 1, pic);
        // This reference points into the store's own record, and its last use comes before the
        // next StoreGraphic adds to the page.
        const Picture& copy = store.Get(1)->Get(1)->get<TMWGraphic>()->image;
        QVERIFY(copy.image.isNull());
        QCOMPARE(copy.kind, Picture::Kind::None);
        QCOMPARE(copy.width, 4);  // size and settings are kept
        QVERIFY(!copy.hasGraphic());

        Picture icon = Picture::bitmap(QImage(2, 2, QImage::Format_ARGB32));
        icon.kind = Picture::Kind::Icon;
        store.StoreGraphic(0, 0, 1, 1, icon);
        QCOMPARE(store.Get(1)->Get(2)->get<TMWGraphic>()->image.kind, Picture::Kind::Icon);
    }

    void fontRecordsHoldTheFourValuesOnly()
    {
        TMWPages store;
        store.NewPage();
        FontSpec f;
        f.name = QStringLiteral("Courier New");
        f.size = 14;
        f.style = FontStyle::Bold | FontStyle::Underline;
        f.color = 0x123456;
        // Name, size, style and color reach the record, but the escapement does not: 900 goes in
        // and 0 is read back.
        f.escapement = 900;
        store.StoreHeaderInf(2, 1.5f, QStringLiteral("head"), 1, f);
        const TMWHeaderInf* h = store.Get(1)->Get(1)->get<TMWHeaderInf>();
        QVERIFY(h);
        QCOMPARE(h->iLine, 2);
        QCOMPARE(h->fFont.name, f.name);
        QCOMPARE(h->fFont.size, 14);
        QCOMPARE(h->fFont.style, f.style);
        QCOMPARE(h->fFont.color, Color(0x123456));
        QCOMPARE(h->fFont.escapement, 0);
        // Header and footer records are separate types, so asking a header entry for a footer
        // gives null.
        QVERIFY(!store.Get(1)->Get(1)->get<TMWFooterInf>());
    }

    void printOptionsTakeTheDialogsRange()
    {
        TMWPages store;
        for (int i = 0; i < 5; ++i)
            store.NewPage();
        PrintDialogRequest seen;
        const bool ok = store.SetPrintOptions(
            [&](PrintDialogRequest& r) {
                // The request is copied before it is changed, so the checks on seen show what
                // SetPrintOptions offered: pages 1 to 5, within limits 1 to 5.
                seen = r;
                r.allPages = false;
                r.fromPage = 2;
                r.toPage = 3;
                return true;
            },
            5);
        QVERIFY(ok);
        QCOMPARE(seen.minPage, 1);
        QCOMPARE(seen.fromPage, 1);
        QCOMPARE(seen.toPage, 5);
        QCOMPARE(seen.maxPage, 5);
        QCOMPARE(store.FromPage(), 2);
        QCOMPARE(store.ToPage(), 3);

        // With allPages set, the from and to fields do not matter and the earlier range of 2 to 3
        // widens to 1 to 5.
        QVERIFY(store.SetPrintOptions([](PrintDialogRequest& r) { r.allPages = true; return true; }, 5));
        QCOMPARE(store.FromPage(), 1);
        QCOMPARE(store.ToPage(), 5);

        // A callback that returns false means cancel. SetPrintOptions then returns false too and
        // ignores the 4 already written into the request.
        QVERIFY(!store.SetPrintOptions([](PrintDialogRequest& r) { r.allPages = false; r.fromPage = 4; return false; }, 5));
        QCOMPARE(store.FromPage(), 1);  // cancelled: nothing changes
        // An end page beyond the maximum is cut back to it, so 99 becomes 5.
        QVERIFY(store.SetPrintOptions([](PrintDialogRequest& r) { r.allPages = false; r.fromPage = 4; r.toPage = 99; return true; }, 5));
        QCOMPARE(store.ToPage(), 5);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file, so
// its generated code must be compiled here, after the class.
TENDREL_TEST_MAIN(TestPrintStore)
#include "tst_printstore.moc"
