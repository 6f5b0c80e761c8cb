// Printing the assessment window: the 33 pages of a filled assessment to a
// PDF, read back word by word; the preview; and the failures that must leave
// the window as it was.

#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "PdfReader.h"
#include "PrintFakes.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "assessment/frmloc30.h"
#include "assessment/print/AssessmentPrinting.h"
#include "assessment/print/FormPrintJob.h"
#include "platform/controls/PageControl.h"
#include "platform/session/Session.h"
#include "print/PrintDrv.h"
#include "print/QtPrinterBackend.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Points of the PDF for pixels of the 96-ppi page.
double pt(double pixels) { return pixels * 72.0 / 96.0; }

struct Window {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    std::unique_ptr<TFormLOC30> form;

    Window()
    {
        session.setUser(QStringLiteral("nurse"));
        const qint64 id = db.insertAssessment({{QStringLiteral("A0310A"), QStringLiteral("01")},
                                               {QStringLiteral("A0500A"), QStringLiteral("Jane")},
                                               {QStringLiteral("A0500C"), QStringLiteral("Doe")},
                                               {QStringLiteral("A0600A"), QStringLiteral("123456789")},
                                               {QStringLiteral("A0700"), QStringLiteral("987654321")},
                                               {QStringLiteral("A0900"), QStringLiteral("1950-04-15")},
                                               {QStringLiteral("O0400A5"), QStringLiteral("2021-03-05")},
                                               {QStringLiteral("O0400A6"), QStringLiteral("2079-06-06")},
                                               {QStringLiteral("I8000JCODE"), QStringLiteral("J45.909")},
                                               {QStringLiteral("status"), QStringLiteral("Pending")}});
        form = std::make_unique<TFormLOC30>(session, OpenContext {OpenMode::Pending, id});
        if (!form->loadRecord())
            qFatal("the row to open is missing");
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the assessment window was not shown");
        form->Pageform->setActivePage(4);  // the nurse is somewhere in the form
    }
    ~Window() { form.reset(); }

    void print(bool preview) { form->handlers().call(preview ? QStringLiteral("BtnPrintPreviewClick") : QStringLiteral("BtnPrintClick")); }

    // After any job the window is as before, on page 1.
    void verifyRestored()
    {
        QVERIFY(!form->pnlPrinting->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(form->Pageform->activePage(), 0);
        QCOMPARE(form->lblpageno->text(), QStringLiteral("Page 1 of 33"));
    }
};

// The first word with that text whose top left corner is near (x, y) points.
bool wordNear(const QList<PdfReader::Word>& words, const QString& text, double x, double y, double tolerance = 3)
{
    for (const PdfReader::Word& w : words) {
        if (w.text == text && qAbs(w.xMin - x) <= tolerance && qAbs(w.yMin - y) <= tolerance + 4)
            return true;
    }
    return false;
}

QString describe(const QList<PdfReader::Word>& words)
{
    QStringList out;
    for (const PdfReader::Word& w : words)
        out << QStringLiteral("%1@%2,%3").arg(w.text).arg(w.xMin, 0, 'f', 1).arg(w.yMin, 0, 'f', 1);
    return out.join(QLatin1Char(' '));
}

}  // namespace

class TestAssessmentPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!PdfReader::toolsAvailable())
            QSKIP("the poppler tools are not installed");
    }

    // A filled assessment prints as 33 pages, each value in its boxes.
    void filledAssessmentToPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("assessment.pdf"));
        Window w;
        {
            QtPrinterBackend backend(pdf);
            FakePrintUi ui;  // the print dialog confirms all pages
            PrintEnvironmentScope env(&backend, &ui);
            w.print(false);
            QCOMPARE(ui.dialogCount, 1);
        }
        VERIFY_DIALOGS(w.dialogs);
        w.verifyRestored();
        QCOMPARE(PdfReader::pageCount(pdf), 33);

        const QList<PdfReader::Word> first = PdfReader::words(pdf, 1);
        // The header's display text at its place; the hidden status label prints too.
        QVERIFY2(wordNear(first, QStringLiteral("Jane"), pt(12), pt(22)), qPrintable(describe(first)));
        QVERIFY2(wordNear(first, QStringLiteral("STATUS:"), pt(12), pt(692)), qPrintable(describe(first)));
        // The social security number one digit per box: 3, 2 and 4 from L - 10, L + 77 and L + 149 (L = 340).
        const double ssnTop = pt(284 + 7);
        QVERIFY2(wordNear(first, QStringLiteral("1"), pt(330 + 20), ssnTop), qPrintable(describe(first)));
        QVERIFY2(wordNear(first, QStringLiteral("4"), pt(417 + 20), ssnTop), qPrintable(describe(first)));
        QVERIFY2(wordNear(first, QStringLiteral("9"), pt(489 + 80), ssnTop), qPrintable(describe(first)));
        // The birth date in month, day and year boxes.
        const double dobTop = pt(504 + 7);
        QVERIFY2(wordNear(first, QStringLiteral("0"), pt(330 + 20), dobTop), qPrintable(describe(first)));
        QVERIFY2(wordNear(first, QStringLiteral("5"), pt(398 + 40), dobTop), qPrintable(describe(first)));
        QVERIFY2(wordNear(first, QStringLiteral("1"), pt(468 + 20), dobTop), qPrintable(describe(first)));

        // The tenth diagnosis code prints like the other codes, at L + 20.
        const QList<PdfReader::Word> fifteenth = PdfReader::words(pdf, 15);
        QVERIFY2(wordNear(fifteenth, QStringLiteral("J45.909"), pt(160 + 20), pt(788)), qPrintable(describe(fifteenth)));

        // Inside its group box (4, 332) the ongoing therapy's end prints as dashes.
        const QList<PdfReader::Word> therapy = PdfReader::words(pdf, 25);
        QVERIFY2(wordNear(therapy, QStringLiteral("-"), pt(4 + 12 - 10 + 20), pt(332 + 50 + 7), 4), qPrintable(describe(therapy)));
        QVERIFY2(wordNear(therapy, QStringLiteral("3"), pt(4 + 12 - 10 + 40), pt(332 + 10 + 7), 4), qPrintable(describe(therapy)));
    }

    // The preview gets the 33 pages while the window is usable again.
    void previewHasEveryPage()
    {
        Window w;
        int pages = 0;
        bool cursorBack = false;
        {
            FakePrinterBackend backend;
            FakePrintUi ui;
            ui.whilePreviewShown = [&](TMWPrintObject& po, PreviewModel&) {
                pages = po.pages()->Count();
                cursorBack = QApplication::overrideCursor() == nullptr;
            };
            PrintEnvironmentScope env(&backend, &ui);
            w.print(true);
            QCOMPARE(ui.dialogCount, 0);
        }
        QCOMPARE(pages, 33);
        QVERIFY(cursorBack);
        VERIFY_DIALOGS(w.dialogs);
        w.verifyRestored();
    }

    // Typing and closing while the pages are walked reach nothing.
    void inputDuringTheWalkIsDropped()
    {
        Window w;
        TFormLOC30& form = *w.form;
        form.handlers().divert(QStringLiteral("Page2Show"), [&form](HandlerCall&) {
            QCoreApplication::postEvent(form.txtSearch, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
            QCoreApplication::postEvent(&form, new QCloseEvent);
        });
        FakePrinterBackend backend;
        FakePrintUi ui;
        PrintEnvironmentScope env(&backend, &ui);
        w.print(true);
        QCoreApplication::processEvents();
        QCOMPARE(form.txtSearch->text(), QString());
        QVERIFY(form.isVisible());
        VERIFY_DIALOGS(w.dialogs);
        w.verifyRestored();
    }

    void failedPrintsTellAndRestore_data()
    {
        QTest::addColumn<bool>("noPrinter");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << true << QStringLiteral("There are no printers installed.");
        QTest::newRow("dialog cancelled") << false << FormPrintJob::notPrintedMessage();
    }
    void failedPrintsTellAndRestore()
    {
        QFETCH(bool, noPrinter);
        QFETCH(QString, message);
        Window w;
        FakePrinterBackend backend(noPrinter ? QStringList() : QStringList {QStringLiteral("Fake printer")});
        FakePrintUi ui;
        ui.dialogAccepts = false;
        PrintEnvironmentScope env(&backend, &ui);
        w.dialogs.expect(Dialogs::Kind::Plain, message);
        w.print(false);
        VERIFY_DIALOGS(w.dialogs);
        w.verifyRestored();
        QVERIFY(backend.job.isEmpty());
    }
};

TENDREL_TEST_MAIN(TestAssessmentPrint)
#include "tst_assessmentprint.moc"
