// Print of the ISP form to the "PDF file" printer, read back with the poppler
// tools; and the cases that must leave the form as it was.

#include "TestMain.h"

#include "IspFixture.h"
#include "PdfReader.h"
#include "PrintFakes.h"
#include "SmallDisk.h"
#include "isp/IspFormLayout.h"
#include "isp/IspFormWidgets.h"
#include "isp/IspPrint.h"
#include "isp/Money.h"
#include "print/PdfFiles.h"
#include "print/QtPrinterBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <cerrno>

namespace {

struct Printing : IspFormFixture {
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("plan.pdf"));

    Printing() { dialogs.setStrict(true); }

    Tfrm2781& openFilled(const QString& middle = QStringLiteral("Q"))
    {
        return open(addPlan({{"STATUS", "Locked"},        {"LAST_NAME", "Smith"},
                             {"FIRST_NAME", "John"},      {"MID_INIT", middle},
                             {"MEDICAID", 12345678},      {"PLAN_CODE", "H7"},
                             {"EFF_DATE", QDate(2021, 4, 1)}, {"ISP_FROM", QDate(2021, 4, 1)},
                             {"ISP_TO", QDate(2022, 3, 31)}, {"DOB", QDate(1950, 1, 2)},
                             {"SS", 123456789},           {"COUNTY", 7},
                             {"RUG", "CC2"},              {"COST_LMT", QVariant::fromValue(Money::fromDollars(108855))},
                             {"TA_INITIAL", true},
                             {"EF_HOSP", true},           {"LA_WOW", true},
                             {"SVC_COORD", "Jane Doe"},   {"RW1_SERVCAT_CHK", true},
                             {"RW1_VENDORID", 4711},      {"RW1_UNITS", 12},
                             {"RW1_UNITRATE", QVariant::fromValue(*Money::parse(QStringLiteral("10.50")))},
                             {"RW1_ACOST", QVariant::fromValue(Money::fromDollars(126))},
                             {"TOTAL_COST", QVariant::fromValue(Money::fromDollars(126))}}));
    }

    // Which of the page's widgets are hidden, by name, and its labels.
    QMap<QString, bool> hiddenState() const
    {
        QMap<QString, bool> state;
        for (QWidget* w : form->image1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            state.insert(w->objectName().isEmpty() ? QStringLiteral("unnamed %1").arg(quintptr(w)) : w->objectName(), w->isHidden());
        return state;
    }
};

// Points of the PDF page for a pixel of the form: the 960-pixel page fills
// the width of a Letter page (612 points) and is centred vertically.
constexpr double kScale = 612.0 / IspFormLayout::kWidth;
double xOf(int x) { return x * kScale; }
double yOf(int y) { return (792.0 - IspFormLayout::kHeight * kScale) / 2 + y * kScale; }

bool wordAt(const QList<PdfReader::Word>& words, const QString& text, double x, double y)
{
    return std::any_of(words.cbegin(), words.cend(), [&](const PdfReader::Word& w) {
        return w.text == text && w.xMin >= x - 2 && w.xMin <= x + 40 && w.yMin >= y - 2 && w.yMax <= y + 18;
    });
}

QString describe(const QList<PdfReader::Word>& words)
{
    QStringList all;
    for (const PdfReader::Word& w : words)
        all.append(QStringLiteral("%1@%2,%3").arg(w.text).arg(w.xMin, 0, 'f', 1).arg(w.yMin, 0, 'f', 1));
    return all.join(QLatin1Char(' '));
}

QRect rectOf(const char* name) { return IspFormLayout::control(QString::fromLatin1(name))->rect; }

}  // namespace

class TestIspPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(PdfReader::toolsAvailable(), PdfReader::kToolsMissing);
    }

    void planPrintsOnOnePageWithItsValuesAtTheirBoxes()
    {
        Printing p;
        Tfrm2781& form = p.openFilled();
        form.edt3a->hide();  // hidden before printing: stays hidden after
        const QMap<QString, bool> before = p.hiddenState();
        p.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(p.pdf));
        {
            QtPrinterBackend backend(p.pdf);
            FakePrintUi ui;
            // Qt's print dialog leaves the "PDF file" printer without its file.
            ui.dialogChangesPrinter = [](PrinterBackend& printer) { printer.qprinter()->setOutputFileName(QString()); };
            PrintEnvironmentScope env(&backend, &ui);
            QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton);
            QCOMPARE(ui.dialogCount, 1);
        }
        VERIFY_DIALOGS(p.dialogs);
        QCOMPARE(p.hiddenState(), before);  // the labels gone, every control as it was
        QVERIFY(!form.Panel1->isVisibleTo(&form));
        QVERIFY(form.cmb4->isVisibleTo(&form) && form.cmb13->isVisibleTo(&form));

        QCOMPARE(PdfReader::pageCount(p.pdf), 1);
        const QList<PdfReader::Word> words = PdfReader::words(p.pdf, 1);
        const auto at = [&](const QString& text, const char* control) {
            const QRect r = rectOf(control);
            return wordAt(words, text, xOf(r.x()), yOf(r.y()));
        };
        QVERIFY2(at(QStringLiteral("Smith,"), "edt3a"), qPrintable(describe(words)));  // the name line
        QVERIFY2(at(QStringLiteral("012345678"), "edt2"), qPrintable(describe(words)));
        QVERIFY2(at(QStringLiteral("123-45-6789"), "edt8"), qPrintable(describe(words)));
        QVERIFY2(at(QStringLiteral("04/01/2021"), "dt6a"), qPrintable(describe(words)));
        QVERIFY2(at(QStringLiteral("007"), "edt9"), qPrintable(describe(words)));
        QVERIFY2(at(QStringLiteral("H7"), "edt4"), qPrintable(describe(words)));
        QVERIFY2(at(QStringLiteral("4711"), "edt16a"), qPrintable(describe(words)));
        const QRect cost = rectOf("edt19a");  // right-aligned in its box
        QVERIFY2(wordAt(words, QStringLiteral("126.00"), xOf(cost.right()) - 40, yOf(cost.y())), qPrintable(describe(words)));
        const QString text = PdfReader::pageText(p.pdf, 1);
        QVERIFY2(text.contains(QLatin1String("Smith, John, Q")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("108,855.00")), qPrintable(text));
        // A cross for each checked box (initial, hospital, living 2, row 1), none for the others.
        const int crosses = int(std::count_if(words.cbegin(), words.cend(), [](const PdfReader::Word& w) { return w.text == QLatin1String("X"); }));
        QCOMPARE(crosses, 4);
        QVERIFY2(at(QStringLiteral("X"), "chk10_1"), qPrintable(describe(words)));
        // Every word of the text layer is in ink on the page.
        const QStringList inkless = PdfReader::wordsWithoutInk(p.pdf, 1);
        QVERIFY2(inkless.isEmpty(), qPrintable(inkless.join(QLatin1Char(' '))));

        // What a nurse sees: the page as an image, kept beside the test's output.
        const QImage image = PdfReader::render(p.pdf, 1, 100);
        QVERIFY(!image.isNull());
        image.save(QDir::current().filePath(QStringLiteral("tst_ispprint-page.png")));
    }

    void cancelledDialogChangesNothing()
    {
        Printing p;
        Tfrm2781& form = p.openFilled();
        const QMap<QString, bool> before = p.hiddenState();
        QtPrinterBackend backend(p.pdf);
        FakePrintUi ui;
        ui.dialogAccepts = false;
        PrintEnvironmentScope env(&backend, &ui);
        QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton);
        VERIFY_DIALOGS(p.dialogs);
        QCOMPARE(p.hiddenState(), before);
        QVERIFY(!QFileInfo::exists(p.pdf));
    }

    void printerThatCannotStartIsReportedAndTheFormRestored()
    {
        Printing p;
        Tfrm2781& form = p.openFilled();
        const QMap<QString, bool> before = p.hiddenState();
        // A file stands where the PDF's folder would have to be made.
        QFile blocker(p.dir.filePath(QStringLiteral("not a folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QtPrinterBackend backend(p.dir.filePath(QStringLiteral("not a folder/plan.pdf")));
        FakePrintUi ui;
        PrintEnvironmentScope env(&backend, &ui);
        // The "PDF file" printer says why it cannot start.
        p.dialogs.expect(Dialogs::Kind::Error, PdfFiles::noFolderMessage(p.dir.filePath(QStringLiteral("not a folder")), 0));
        QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton);
        VERIFY_DIALOGS(p.dialogs);
        QCOMPARE(p.hiddenState(), before);
        QVERIFY(!form.Panel1->isVisibleTo(&form));
    }

    // A plan printed onto a full disk is never called saved: the nurse is
    // told the disk is full, the file printed before stays as it was, nothing
    // is left beside it, and the form is as it was. With room again the same
    // Print writes the page.
    void aFullDiskIsToldAndKeepsTheFileThatWasThere_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("a few kilobytes") << qint64(8192);
    }
    void aFullDiskIsToldAndKeepsTheFileThatWasThere()
    {
        QFETCH(qint64, room);
        SmallDisk disk(4 * 1024 * 1024);
        QVERIFY(disk.mounted());
        Printing p;
        Tfrm2781& form = p.openFilled();
        const QMap<QString, bool> before = p.hiddenState();
        const QString pdf = disk.filePath(QStringLiteral("plan.pdf"));
        QtPrinterBackend backend(pdf);
        FakePrintUi ui;
        PrintEnvironmentScope env(&backend, &ui);
        p.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(pdf));
        QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton);
        VERIFY_DIALOGS(p.dialogs);
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray printed = earlier.readAll();
        earlier.close();

        form.edt3b->setText(QStringLiteral("Jack"));
        disk.fill(room);
        p.dialogs.expect(Dialogs::Kind::Error, PdfFiles::notWrittenMessage(disk.path(), ENOSPC));
        QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton);
        VERIFY_DIALOGS(p.dialogs);
        QCOMPARE(p.hiddenState(), before);
        QVERIFY(!form.Panel1->isVisibleTo(&form));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), printed);
        earlier.close();
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList {QStringLiteral("plan.pdf")});

        disk.free();
        p.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(pdf));
        QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton);
        VERIFY_DIALOGS(p.dialogs);
        QVERIFY2(PdfReader::pageText(pdf, 1).contains(QLatin1String("Smith, Jack, Q")), qPrintable(PdfReader::pageText(pdf, 1)));
    }

    // A second Print while a job runs (the window repaints in the middle of it)
    // or while the printer is busy with another job is turned away.
    void busyPrinterTurnsAPrintAway()
    {
        Printing p;
        Tfrm2781& form = p.openFilled();
        QtPrinterBackend backend(p.pdf);
        FakePrintUi ui;
        PrintEnvironmentScope env(&backend, &ui);
        p.dialogs.expect(Dialogs::Kind::Plain, IspPrint::kBusy);
        p.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(p.pdf));
        QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton); });
        QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton);
        VERIFY_DIALOGS(p.dialogs);
        QCOMPARE(ui.dialogCount, 1);
        QCOMPARE(PdfReader::pageCount(p.pdf), 1);

        QVERIFY(backend.beginDoc());
        p.dialogs.expect(Dialogs::Kind::Plain, IspPrint::kBusy);
        QTest::mouseClick(form.RzBitBtn2, Qt::LeftButton);
        VERIFY_DIALOGS(p.dialogs);
        backend.abortDoc();
    }

    void nameLine_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("line");
        QTest::newRow("all three") << "Smith" << "John" << "Q" << "Smith, John, Q";
        QTest::newRow("no middle initial: ends in the separator") << "Smith" << "John" << "" << "Smith, John, ";
        QTest::newRow("no name: nothing") << "" << "" << "" << "";
    }
    void nameLine()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, line);
        QCOMPARE(IspPrint::nameLine(last, first, middle), line);
    }

    // Values print as typed, markup included, and an empty value prints
    // nothing: no separators of an empty masked edit, no commas without a name.
    void valuesPrintAsPlainTextAndEmptyOnesNotAtAll()
    {
        const auto print = [](Printing& p) {
            p.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(p.pdf));
            QtPrinterBackend backend(p.pdf);
            FakePrintUi ui;
            PrintEnvironmentScope env(&backend, &ui);
            QTest::mouseClick(p.form->RzBitBtn2, Qt::LeftButton);
            VERIFY_DIALOGS(p.dialogs);
        };
        {
            Printing p;
            p.open(p.addPlan({{"STATUS", "Locked"}, {"LAST_NAME", "<s>Smith</s>"}, {"FIRST_NAME", "<h1>John</h1>"}}));
            print(p);
            const QString text = PdfReader::pageText(p.pdf, 1);
            QVERIFY2(text.contains(QLatin1String("<s>Smith</s>, <h1>John</h1>,")), qPrintable(text));
            const QList<PdfReader::Word> words = PdfReader::words(p.pdf, 1);
            const QRect ssn = rectOf("edt8");
            QVERIFY2(std::none_of(words.cbegin(), words.cend(), [&](const PdfReader::Word& w) {
                         return w.xMin >= xOf(ssn.left()) - 2 && w.xMax <= xOf(ssn.right()) + 2 && w.yMin >= yOf(ssn.top()) - 2
                             && w.yMax <= yOf(ssn.bottom()) + 2;
                     }),
                     qPrintable(describe(words)));
        }
        {
            Printing p;
            p.open(p.addPlan({{"STATUS", "Locked"}}));
            print(p);
            QVERIFY2(!PdfReader::pageText(p.pdf, 1).contains(QLatin1String(", ,")), qPrintable(PdfReader::pageText(p.pdf, 1)));
        }
    }
};

TENDREL_TEST_MAIN(TestIspPrint)
#include "tst_ispprint.moc"
