// The preview window and the progress window: the preview's logic through its
// controller, the window's keys and buttons offscreen, the modal preview of
// the running program, printing from it, and the progress window.

#include "TestMain.h"

#include "PrintFakes.h"
#include "ScriptedDialogs.h"
#include "print/PreviewController.h"
#include "print/PrintDr1Form.h"
#include "print/PrintDr2.h"
#include "print/PrintDrv.h"
#include "print/PdfPrintDialog.h"
#include "print/PrintWindows.h"
#include "print/QtPrinterBackend.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

namespace {

// A recorded document of `pages` pages, each with a red box and its number;
// while the preview is "shown", the test runs on the open document.
struct Doc {
    // The order of these fields matters. env is given the addresses of printer and ui, so both
    // have to exist before it, and po comes last so that it is destroyed first, while the fakes it
    // may still reach are alive.
    FakePrinterBackend printer;
    FakePrintUi ui;
    PrintEnvironmentScope env {&printer, &ui};
    TMWPrintObject po;

    // Start opens page 1 itself, so NewPage is called from the second page on; calling it for p =
    // 1 would leave an empty first page and shift the page numbers. If Start fails the constructor
    // just returns, and the test then works on a document that was not opened.
    explicit Doc(int pages = 5)
    {
        po.setShowProgress(false);
        po.setShowPrintDialog(false);
        po.setPreview(true);
        if (!po.Start())
            return;
        for (int p = 1; p <= pages; ++p) {
            if (p > 1)
                po.NewPage();
            // The box runs from 2 to 4 inches across and 2 to 3 inches down. At 96 pixels per inch
            // its left and right edges are at 192 and 384, the numbers zoomSteps scales and
            // compares with redBounds.
            po.DrawBoxShaded(2, 2, 4, 3, 1, Colors::Red);
            po.WriteLine(1, 1, QStringLiteral("page %1").arg(p));
        }
    }
    // Quit calls the stored function while the document is still open, so f may use the print
    // object, its pages and the preview model, but must not keep references to the model. A failed
    // QCOMPARE inside f returns from f alone; the test function goes on after whileShown.
    void whileShown(const std::function<void(TMWPrintObject&, PreviewModel&)>& f)
    {
        ui.whilePreviewShown = f;
        po.Quit();
    }
};

// Unites a 1 by 1 rectangle for each red pixel, which gives the smallest rectangle around them, or
// a null rectangle if there are none. QRect::right() is the last column inside, not the edge after
// it, so callers add 1 before they compare it with a coordinate.
QRect redBounds(const QImage& img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // The limits leave room for edge pixels blended slightly with the page, while black
            // text and white paper both fail: black on the red part, white on green and blue.
            if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

}  // namespace

// Qt Test calls the private slots by name and runs a slot once for each row of the slot with the
// same name and "_data". Each test builds its own objects, so the tests can run alone or in
// another order.
class TestPrintPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The row names are the labels, not the factors. The "80 %" step draws at 0.78: 816 × 0.78 =
    // 636.48 gives 636 and 1056 × 0.78 = 823.68 gives 824, so the image size is rounded, while the
    // font resolution 96 × 0.78 = 74.88 is cut to 74.
    void zoomSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fontPpi");
        QTest::newRow("60 %") << 0 << QSize(424, 549) << 49;
        QTest::newRow("70 %") << 1 << QSize(522, 676) << 61;
        QTest::newRow("80 %") << 2 << QSize(636, 824) << 74;
        QTest::newRow("90 %") << 3 << QSize(767, 993) << 90;
        QTest::newRow("100 %") << 4 << QSize(816, 1056) << 96;
    }
    void zoomSteps()
    {
        QFETCH(int, step);
        QFETCH(QSize, size);
        QFETCH(int, fontPpi);
        Doc d;
        d.whileShown([&](TMWPrintObject& obj, PreviewModel& model) {
            PreviewController c(obj, model);
            c.formShow(Percentages(step));
            QCOMPARE(model.page.image().size(), size);
            QCOMPARE(model.page.canvas().fontPixelsPerInch, fontPpi);
            // ZoomTable holds hundredths. The division is done in float, as the scale is a float,
            // so that both sides of the comparison carry the same rounding.
            const float factor = static_cast<float>(PreviewController::ZoomTable[static_cast<std::size_t>(step)]) / 100.0f;
            QCOMPARE(obj.GetScale(), factor);
            // The page is drawn at the step: the box from 2 to 4 inches.
            const QRect red = redBounds(model.page.image());
            // One pixel of difference is allowed because the cast cuts while the drawing may
            // round: at 0.78 the left edge is 192 × 0.78 = 149.76, which the cast makes 149 and
            // rounding would make 150.
            QVERIFY2(qAbs(red.left() - static_cast<int>(192 * factor)) <= 1, qPrintable(QString::number(red.left())));
            QVERIFY(qAbs(red.right() + 1 - static_cast<int>(384 * factor)) <= 1);
            QCOMPARE(c.GetWidth(), 816);  // at 100 %, whatever the zoom
            QCOMPARE(c.GetHeight(), 1056);
        });
    }

    // Goes to page 5 before it zooms, because a zoom that redrew the document from its start would
    // pass unnoticed on page 1. stepZoom tells by its result whether the index moved, and at both
    // ends of the range 0 to 4 it returns false and changes nothing.
    void zoomKeepsThePageShown()
    {
        Doc d;
        d.whileShown([&](TMWPrintObject& obj, PreviewModel& model) {
            PreviewController c(obj, model);
            c.formShow(P6_Full);
            c.lastPageClick();
            QCOMPARE(model.currentPage, 5);
            QVERIFY(!c.stepZoom(+1));  // "+" at 100 % stays
            QVERIFY(c.stepZoom(-1));
            QCOMPARE(c.zoomIndex(), 3);
            QCOMPARE(model.currentPage, 5);
            QCOMPARE(c.pageBox(), QStringLiteral("5"));
            c.setZoomIndex(0);
            QVERIFY(!c.stepZoom(-1));  // "-" at 60 % stays
            QCOMPARE(c.zoomIndex(), 0);
        });
    }

    // Numbers outside the document are pulled to its nearest page, here 1 to 5, and an empty box
    // counts as page 1 instead of as an error.
    void pageBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page");
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("99 of 5") << "99" << 5;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("3") << "3" << 3;
    }
    // Leaving the box is what applies the typed text. The box must then show the page reached, so
    // "99" becomes "5" and the empty text becomes "1".
    void pageBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, page);
        Doc d;
        d.whileShown([&](TMWPrintObject& obj, PreviewModel& model) {
            PreviewController c(obj, model);
            c.formShow(P6_Full);
            c.setPageBox(typed);
            c.pgNumbExit();
            QCOMPARE(model.currentPage, page);
            QCOMPARE(c.pageBox(), QString::number(page));
        });
    }

    void pageBoxErrorsAndCharacters()
    {
        Doc d;
        d.whileShown([&](TMWPrintObject& obj, PreviewModel& model) {
            PreviewController c(obj, model);
            c.formShow(P6_Full);
            ScriptedDialogs dialogs;
            // The expected message is scripted before the box is left, since the message appears
            // inside pgNumbExit. 99999999999 is larger than a 32-bit integer can hold, so the
            // conversion itself fails: the text is reported and page 1 stays, where "99" would
            // have been pulled to page 5.
            dialogs.expect(Dialogs::Kind::Plain,
                           QStringLiteral("Error in page number.\n'99999999999' is not a valid integer value"));
            c.setPageBox(QStringLiteral("99999999999"));
            c.pgNumbExit();
            VERIFY_DIALOGS(dialogs);
            QCOMPARE(model.currentPage, 1);
        });
        QVERIFY(PreviewController::acceptsPageBoxCharacter(QLatin1Char('0')));
        QVERIFY(PreviewController::acceptsPageBoxCharacter(QLatin1Char('9')));
        QVERIFY(!PreviewController::acceptsPageBoxCharacter(QLatin1Char('a')));
        QVERIFY(!PreviewController::acceptsPageBoxCharacter(QChar(8)));  // Backspace
        QVERIFY(!PreviewController::acceptsPageBoxCharacter(QLatin1Char('-')));
    }

    // Checks the three cases that decide the buttons: the first page, a page in the middle and the
    // last page. The click methods must also hold at the ends by themselves, as the later calls
    // past page 5 and before page 1 show.
    void buttonsAndHint()
    {
        Doc d;
        d.whileShown([&](TMWPrintObject& obj, PreviewModel& model) {
            PreviewController c(obj, model);
            c.formShow(P6_Full);
            QCOMPARE(c.lastPageHint(), QStringLiteral("last page (5)"));
            PreviewController::Buttons b = c.buttons();
            QVERIFY(!b.first && !b.prev && b.next && b.last);
            c.nextPageClick();
            b = c.buttons();
            QVERIFY(b.first && b.prev && b.next && b.last);
            c.lastPageClick();
            b = c.buttons();
            QVERIFY(b.first && b.prev && !b.next && !b.last);
            c.nextPageClick();
            QCOMPARE(model.currentPage, 5);
            c.firstPageClick();
            c.prevPageClick();
            QCOMPARE(model.currentPage, 1);
        });
    }

    void windowKeysAndButtons()
    {
        Doc d;
        d.whileShown([&](TMWPrintObject& obj, PreviewModel& model) {
            TPreviewForm form(obj, model);
            form.resize(900, 700);
            // The window is shown before FormShow, which is called here by hand with the starting
            // zoom; the form is built directly, without the print object's own modal run.
            form.show();
            form.FormShow(P6_Full);
            QCOMPARE(form.windowTitle(), QStringLiteral("Print Preview"));
            QCOMPARE(form.LastPage->toolTip(), QStringLiteral("last page (5)"));
            QCOMPARE(form.DisplayPage->size(), QSize(816, 1056));
            QVERIFY(!form.FirstPage->isEnabled());
            QVERIFY(form.NextPage->isEnabled());

            QTest::keyClick(&form, Qt::Key_PageUp);  // the next page
            QCOMPARE(model.currentPage, 2);
            QCOMPARE(form.PgNumb->text(), QStringLiteral("2"));
            QTest::keyClick(&form, Qt::Key_PageDown);
            QTest::keyClick(&form, Qt::Key_PageDown);  // stays on page 1
            QCOMPARE(model.currentPage, 1);
            QTest::mouseClick(form.LastPage, Qt::LeftButton);
            QTest::keyClick(&form, Qt::Key_PageUp);  // stays on the last page
            QCOMPARE(model.currentPage, 5);
            QVERIFY(!form.NextPage->isEnabled() && !form.LastPage->isEnabled());

            QTest::keyClick(&form, Qt::Key_Plus);  // at 100 % it stays
            QCOMPARE(form.ZoomFactor->currentIndex(), 4);
            QTest::keyClick(&form, Qt::Key_Minus);
            QCOMPARE(form.ZoomFactor->currentIndex(), 3);
            QCOMPARE(model.page.image().size(), QSize(767, 993));
            QCOMPARE(model.currentPage, 5);
            // Changing the combo box from code has to redraw the page just as the keys do, so the
            // image is checked straight after it with no other call in between.
            form.ZoomFactor->setCurrentIndex(0);
            QCOMPARE(model.page.image().size(), QSize(424, 549));
            // Narrower than the pane: centred.
            const int pane = form.PreviewPane->viewport()->width();
            QCOMPARE(form.DisplayPage->x(), (pane - 424) / 2);

            // The page box takes digits only; Enter shows the page.
            form.PgNumb->setFocus();
            // The box holds "5" from the page shown before. Selecting it first makes the typed 3
            // replace it; otherwise the box would read "53" or "35" and lead to the last page.
            form.PgNumb->selectAll();
            QTest::keyClicks(form.PgNumb, QStringLiteral("3x"));
            QTest::keyClick(form.PgNumb, Qt::Key_Backspace);  // discarded
            QCOMPARE(form.PgNumb->text(), QStringLiteral("3"));
            QTest::keyClick(form.PgNumb, Qt::Key_Return);
            QCOMPARE(model.currentPage, 3);

            QTest::keyClick(&form, Qt::Key_Escape);
            QVERIFY(!form.isVisible());
        });
    }

    void printingFromTheWindowBlocksItsInput()
    {
        Doc d(3);
        // Doc has already run Start with the progress window off, so turning it on here affects
        // the printing started from the preview and not the recording.
        d.po.setShowProgress(true);
        QtPrintUi windows;
        // Both flags start with the value that fails the test. If BeforePrint were not called, or
        // no visible progress window were found, the checks at the end would report it.
        bool panelEnabledWhilePrinting = true;
        bool cancelEnabledWhilePrinting = false;
        d.whileShown([&](TMWPrintObject& obj, PreviewModel& model) {
            TPreviewForm form(obj, model);
            form.show();
            form.FormShow(P4_Eighty);
            // The user interface is exchanged here and not earlier because the fake one is what
            // calls this function from Quit. From this point the print object opens real windows.
            obj.setUi(&windows);  // the real progress window over the preview
            // Printing runs inside the mouse click below, so this handler is the place where the
            // test can look at the windows while the job is under way: the preview's panel must be
            // disabled and the Cancel button must still take clicks.
            obj.BeforePrint = [&](TMWPrintObject&) {
                panelEnabledWhilePrinting = form.Panel2->isEnabled();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* bar = qobject_cast<QWidget*>(w); bar && bar->objectName() == QLatin1String("PrintBarForm")
                        && bar->isVisible())
                        cancelEnabledWhilePrinting = bar->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->isEnabled();
            };
            QTest::mouseClick(form.PrintBtn, Qt::LeftButton);
            QVERIFY(!form.printing());
            QVERIFY(form.Panel2->isEnabled());
            QCOMPARE(obj.GetScale(), 0.78f);  // the preview's scale is back
            QTest::mouseClick(form.NextPage, Qt::LeftButton);           // and the preview still works
            QCOMPARE(model.currentPage, 2);
            // A valid rectangle proves that page 2 was really drawn after the print job, as every
            // page of Doc has the red box and a blank image would give a null rectangle.
            QVERIFY(redBounds(model.page.image()).isValid());
        });
        QVERIFY(!panelEnabledWhilePrinting);
        QVERIFY(cancelEnabledWhilePrinting);
        QCOMPARE(d.printer.pagesInJob(), 3);
    }

    void theRunningProgramPreviewsModally()
    {
        FakePrinterBackend printer;
        // No fake user interface is given here; PrintWindows::install puts the real windows in its
        // place, so Quit below opens a real modal preview.
        PrintEnvironmentScope env(&printer, nullptr);
        PrintWindows::install();
        TMWPrintObject po;
        po.setShowProgress(false);
        po.setPreview(true);
        po.setStartPercent(P2_Sixty);
        QVERIFY(po.Start());
        po.WriteLine(1, 1, QStringLiteral("one"));
        po.NewPage();
        po.WriteLine(1, 1, QStringLiteral("two"));
        int shownPage = 0;
        QSize shownSize;
        QObject scope;  // the timer dies with the test
        // Quit blocks until the modal window is closed, so the keys must be queued beforehand. A
        // timer of 0 ms fires once an event loop runs, here the loop of the modal preview. The
        // page and image size are read before Escape ends the preview.
        QTimer::singleShot(0, &scope, [&] {
            auto* form = dynamic_cast<TPreviewForm*>(QApplication::activeModalWidget());
            QVERIFY(form);
            QTest::keyClick(form, Qt::Key_PageUp);
            shownPage = po.previewModel()->currentPage;
            shownSize = po.previewModel()->page.image().size();
            QTest::keyClick(form, Qt::Key_Escape);
        });
        int done = 0;
        po.PrintDone = [&](TMWPrintObject&) { ++done; };
        po.Quit();
        QCOMPARE(shownPage, 2);
        QCOMPARE(shownSize, QSize(424, 549));
        // PrintDone comes once although nothing was printed: closing the preview ends the document
        // as well.
        QCOMPARE(done, 1);
        QCOMPARE(printer.pagesInJob(), 0);
    }

    void progressWindow()
    {
        TPrintBarForm form;
        QCOMPARE(form.size(), QSize(287, 87));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        // With a maximum of 10 two steps of 7 would reach 14, so the second must stop at 10.
        // IncBar adds to the position, whereas UpdateBar sets it, also backwards to 3.
        form.PrintBar->setMaximum(10);
        form.IncBar(7);
        form.IncBar(7);
        QCOMPARE(form.PrintBar->value(), 10);  // never beyond the maximum
        form.UpdateBar(3);
        QCOMPARE(form.PrintBar->value(), 3);
        form.SetDisplayText(QStringLiteral("Printing Report......."));
        QCOMPARE(form.PrintCaption->text(), QStringLiteral("Printing Report......."));
        int cancels = 0;
        form.onCancel = [&] { ++cancels; };
        form.show();
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        QCOMPARE(cancels, 0);  // served from the event loop, after the click
        // QTRY_COMPARE runs the event loop until the value fits or its time is up, which gives the
        // queued cancel call the chance to arrive.
        QTRY_COMPARE(cancels, 1);
    }

    void progressWindowsOfTheEngine()
    {
        Doc d(3);
        QtPrintUi windows;
        d.po.setUi(&windows);
        d.po.setShowProgress(true);
        QList<QWidget*> bars;
        d.po.OnFirstPage = [&](TMWPrintObject&) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PrintBarForm") && w->isVisible())
                    bars << w;
        };
        // The -1 stays if OnFirstPage found no window, so a missing progress bar cannot pass for a
        // full one.
        int last = -1;
        d.po.OnLastPage = [&](TMWPrintObject&) {
            if (!bars.isEmpty())
                last = bars.first()->findChild<QProgressBar*>(QStringLiteral("PrintBar"))->value();
        };
        // Doc had switched the preview on for recording. Quit reads the setting when it is called,
        // so from here it prints directly and the page events fire.
        d.po.setPreview(false);
        d.po.Quit();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->findChild<QProgressBar*>(QStringLiteral("PrintBar"))->maximum(), 100);
        QCOMPARE(last, 100);
        QVERIFY(!bars.first()->isVisible());
    }

    // With no printer installed, the print dialog names the folder the PDF
    // file goes to, and takes the page range from the keyboard.
    void withoutAPrinterTheDialogSaysWhereTheFileGoes()
    {
        QTemporaryDir dir;
        QtPrinterBackend backend(dir.filePath(QStringLiteral("unused.pdf")));
        backend.setPdfFolder(dir.path());
        QtPrintUi windows;
        // execPrintDialog blocks in its own event loop, so the answer is given by a timer that
        // looks every 5 ms for the dialog as the active modal window. The inner function copies
        // poll and act, because answer has returned long before the timer fires.
        const auto answer = [](std::function<void(PdfPrintDialog&)> act) {
            auto* poll = new QTimer;
            poll->setInterval(5);
            QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
                if (auto* dialog = qobject_cast<PdfPrintDialog*>(QApplication::activeModalWidget())) {
                    // The timer is stopped before act runs, so that events handled during act
                    // cannot start it a second time. It is deleted later and not at once because
                    // this code is running from its own signal.
                    poll->deleteLater();
                    poll->stop();
                    act(*dialog);
                }
            });
            poll->start();
        };

        // The request is both question and answer: execPrintDialog writes the choice back into it,
        // so after Return it must hold pages 2 to 3 and no longer ask for all pages.
        PrintDialogRequest pages {1, 33, 1, 33, true};
        QString said;
        answer([&said](PdfPrintDialog& dialog) {
            said = dialog.message->text() + QLatin1Char('\n') + dialog.place->text();
            QTest::mouseClick(dialog.somePages, Qt::LeftButton);
            dialog.fromPage->setFocus(Qt::TabFocusReason);
            // Ctrl+A selects the number already in the field so that the typed digit replaces it;
            // without it the 2 would be added to the old number.
            QTest::keyClick(dialog.fromPage, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.fromPage, QStringLiteral("2"));
            QTest::keyClick(dialog.fromPage, Qt::Key_Tab);
            QTest::keyClick(dialog.toPage, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.toPage, QStringLiteral("3"));
            QTest::keyClick(dialog.toPage, Qt::Key_Return);
        });
        QVERIFY(windows.execPrintDialog(backend, pages));
        QCOMPARE(said, QStringLiteral("No printer is installed. The form will be saved as a PDF file in this folder:\n%1")
                           .arg(QDir::toNativeSeparators(dir.path())));
        QVERIFY(!pages.allPages);
        QCOMPARE(pages.fromPage, 2);
        QCOMPARE(pages.toPage, 3);

        // One page: no range to choose; Escape prints nothing.
        PrintDialogRequest page;
        // Starts as true, so the check fails if the dialog did not appear and the function was not
        // run.
        bool hasRange = true;
        answer([&hasRange](PdfPrintDialog& dialog) {
            hasRange = dialog.somePages != nullptr;
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QVERIFY(!windows.execPrintDialog(backend, page));
        QVERIFY(!hasRange);
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so its moc file has to be included here,
// after the class, or the program would not link.
TENDREL_TEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
