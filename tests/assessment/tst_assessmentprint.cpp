// Printing the assessment window: the 33 pages of a filled assessment to a
// PDF, read back word by word; the preview; and the failures that must leave
// the window as it was.

#include "TestMain.h"

#include "CompleteAssessment.h"
#include "FakeClock.h"
#include "FakeSystem.h"
#include "PdfReader.h"
#include "PrintFakes.h"
#include "ScriptedDialogs.h"
#include "SmallDisk.h"
#include "SqliteDiskSpace.h"
#include "TestDatabase.h"
#include "assessment/frmloc30.h"
#include "assessment/print/AssessmentPrinting.h"
#include "assessment/print/FormPrintJob.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBText.h"
#include "platform/controls/PageControl.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Table.h"
#include "platform/session/Session.h"
#include "print/PdfFiles.h"
#include "print/PrintDrv.h"
#include "print/QtPrinterBackend.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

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
        : Window(QVariantMap {{QStringLiteral("A0310A"), QStringLiteral("01")},
                                               {QStringLiteral("A0500A"), QStringLiteral("Jane")},
                                               {QStringLiteral("A0500C"), QStringLiteral("Doe")},
                                               {QStringLiteral("A0600A"), QStringLiteral("123456789")},
                                               {QStringLiteral("A0700"), QStringLiteral("987654321")},
                                               {QStringLiteral("A0900"), QStringLiteral("1950-04-15")},
                                               {QStringLiteral("O0400A5"), QStringLiteral("2021-03-05")},
                                               {QStringLiteral("O0400A6"), QStringLiteral("2079-06-06")},
                                               {QStringLiteral("I8000"), true},  // unchecked, its rows are emptied
                                               {QStringLiteral("I8000JCODE"), QStringLiteral("J45.909")},
                                               {QStringLiteral("status"), QStringLiteral("Pending")}})
    {
    }

    explicit Window(const QVariantMap& row)
    {
        session.setUser(QStringLiteral("nurse"));
        const qint64 id = db.insertAssessment(row);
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
    // Prints into the file `pdf`, the print dialog confirming all pages;
    // how many print dialogs were shown.
    int printToPdf(const QString& pdf)
    {
        QtPrinterBackend backend(pdf);
        FakePrintUi ui;
        PrintEnvironmentScope env(&backend, &ui);
        print(false);
        return ui.dialogCount;
    }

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

// A control of a page as the nurse sees it: where it stands on the page
// panel and the answer it shows.
struct Answer {
    QWidget* control = nullptr;
    QRectF box;  // pixels of the page
    QString field;
    QString shown;
    int tag = 0;
    bool printedInPlace = false;  // else it reaches the paper through a display text of its field
};

QString shownText(QWidget* w)
{
    if (auto* combo = qobject_cast<DBComboBox*>(w))
        return combo->text();
    if (auto* memo = qobject_cast<DBMemo*>(w))
        return memo->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* text = qobject_cast<DBText*>(w))
        return text->text();
    return {};
}

// The bound controls on a page panel and in the group boxes on it (three deep),
// and those inside any other container, which cannot print in place.
void collectAnswers(QWidget* panel, QWidget* parent, int depth, bool reachable, QList<Answer>& out)
{
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString kind = w->property("kind").toString();
        if (kind == QLatin1String("groupbox") || kind == QLatin1String("panel")) {
            collectAnswers(panel, w, depth + 1, reachable && kind == QLatin1String("groupbox") && depth < 3, out);
            continue;
        }
        // A hidden control shows no answer (the weight is typed into the edit over its bound one).
        const QString field = w->property("field").toString();
        const bool plainEdit = kind == QLatin1String("edit");
        if ((field.isEmpty() && !plainEdit) || qobject_cast<QCheckBox*>(w) || kind == QLatin1String("dblabel") || w->isHidden())
            continue;
        Answer a;
        a.control = w;
        a.box = QRectF(w->mapTo(panel, QPoint(0, 0)), w->size());
        a.field = field;
        a.shown = shownText(w).trimmed();
        a.tag = w->property("tag").toInt();
        a.printedInPlace = reachable && a.tag != -1 && kind != QLatin1String("maskedit");
        if (!a.shown.isEmpty())
            out.append(a);
    }
}

bool inside(const PdfReader::Word& w, const QRectF& pts, double slack)
{
    return w.xMin >= pts.left() - slack && w.xMax <= pts.right() + slack && w.yMin >= pts.top() - slack && w.yMax <= pts.bottom() + slack;
}

QRectF points(const QRectF& pixels) { return QRectF(pt(pixels.x()), pt(pixels.y()), pt(pixels.width()), pt(pixels.height())); }

// Whether the answer's words are printed inside its box. Boxed digits
// (Tags 9, 10, 11) stand one per box from L - 10 to the last group.
QString missingFromItsBox(const Answer& a, const QList<PdfReader::Word>& words)
{
    const bool displayText = qobject_cast<DBText*>(a.control);
    if (displayText && (a.tag == 9 || a.tag == 10 || a.tag == 11)) {
        QString expected = a.shown;
        if (a.tag == 10) {
            const QDate date = static_cast<DBText*>(a.control)->field()->asDate();
            expected = date == QDate(2079, 6, 6) ? QStringLiteral("--------") : date.toString(QStringLiteral("MMddyyyy"));
        }
        const QRectF band = points(QRectF(a.box.left() - 10, a.box.top(), 270, std::max(a.box.height(), 7 + 16.0)));
        QList<PdfReader::Word> boxed;
        for (const PdfReader::Word& w : words) {
            if (inside(w, band, 1))
                boxed.append(w);
        }
        std::sort(boxed.begin(), boxed.end(), [](const auto& l, const auto& r) { return l.xMin < r.xMin; });
        QString got;
        for (const PdfReader::Word& w : boxed)
            got += w.text;
        return got == expected ? QString() : QStringLiteral("%1 boxed: %2, not %3").arg(a.field, got, expected);
    }
    QString shown = a.shown;
    if (displayText && a.tag == 12) {  // a date written whole
        const QDate date = static_cast<DBText*>(a.control)->field()->asDate();
        shown = date == QDate(2079, 6, 6) ? QStringLiteral("--/--/----") : date.toString(QStringLiteral("MM/dd/yyyy"));
    }
    // A memo's first line is enough to find it.
    const QStringList expected = shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).mid(0, 3);
    const QRectF box = points(a.box);
    for (const QString& word : expected) {
        const bool found = std::any_of(words.cbegin(), words.cend(), [&](const PdfReader::Word& w) { return w.text == word && inside(w, box, 1.5); });
        if (!found)
            return QStringLiteral("%1 \"%2\" not in its box %3,%4 %5x%6")
                .arg(a.field, word)
                .arg(box.x(), 0, 'f', 1)
                .arg(box.y(), 0, 'f', 1)
                .arg(box.width(), 0, 'f', 1)
                .arg(box.height(), 0, 'f', 1);
    }
    return {};
}

// Pairs of printed words whose boxes overlap by more than a hair.
QStringList overlaps(const QList<PdfReader::Word>& words)
{
    QStringList out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PdfReader::Word& a = words.at(i);
            const PdfReader::Word& b = words.at(j);
            const double dx = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double dy = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (dx > 0.5 && dy > 1.0)
                out << QStringLiteral("\"%1\"@%2,%3 / \"%4\"@%5,%6")
                           .arg(a.text)
                           .arg(a.xMin, 0, 'f', 1)
                           .arg(a.yMin, 0, 'f', 1)
                           .arg(b.text)
                           .arg(b.xMin, 0, 'f', 1)
                           .arg(b.yMin, 0, 'f', 1);
        }
    }
    return out;
}

}  // namespace

class TestAssessmentPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(PdfReader::toolsAvailable(), PdfReader::kToolsMissing);
    }

    // A filled assessment prints as 33 pages, each value in its boxes.
    void filledAssessmentToPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("assessment.pdf"));
        Window w;
        w.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(pdf));
        QCOMPARE(w.printToPdf(pdf), 1);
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
        QVERIFY2(wordNear(therapy, QStringLiteral("--/--/----"), pt(4 + 12), pt(332 + 50), 4), qPrintable(describe(therapy)));
        QVERIFY2(wordNear(therapy, QStringLiteral("03/05/2021"), pt(4 + 12), pt(332 + 10), 4), qPrintable(describe(therapy)));
    }

    // The complete assessment on paper: on each of the 33 pages every answer
    // the page shows is printed in its box, or in the boxes of the display
    // text that carries it; no two printed words overlap; every word is in
    // ink; skipped items print as black as the rest.
    void completeAssessmentPrintsEveryAnswerInItsBox()
    {
        QVariantMap row = completeAssessment();
        row.insert(QStringLiteral("S5G"), QStringLiteral("2026-02-20"));
        row.insert(QStringLiteral("S6F"), QStringLiteral("1"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("complete.pdf"));
        Window w(row);
        w.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(pdf));
        w.printToPdf(pdf);
        VERIFY_DIALOGS(w.dialogs);
        QCOMPARE(PdfReader::pageCount(pdf), 33);

        QStringList faults;
        int checked = 0;
        QPointer<QLabel> greyCandidate;
        int greyPage = 0;
        const QList<QWidget*> panels = w.form->layout().pagePanels();
        const int inkDpi = 120;
        const QList<QImage> rendered = PdfReader::renderAll(pdf, inkDpi);
        const QList<QList<PdfReader::Glyph>> glyphs = PdfReader::glyphs(pdf);
        QCOMPARE(glyphs.size(), 33);
        QCOMPARE(rendered.size(), 33);
        for (int n = 1; n <= 33; ++n) {
            QWidget* panel = panels.value(n - 1);
            QVERIFY(panel);
            const QList<PdfReader::Word> words = PdfReader::words(pdf, n);
            QList<Answer> answers;
            collectAnswers(panel, panel, 0, true, answers);
            for (const Answer& a : std::as_const(answers)) {
                if (a.printedInPlace) {
                    ++checked;
                    if (const QString missing = missingFromItsBox(a, words); !missing.isEmpty())
                        faults << QStringLiteral("page %1: %2").arg(n).arg(missing);
                    continue;
                }
                // Printed through a display text of the same field on the page.
                const bool carried = std::any_of(answers.cbegin(), answers.cend(), [&a](const Answer& b) {
                    return b.printedInPlace && b.field.compare(a.field, Qt::CaseInsensitive) == 0 && qobject_cast<DBText*>(b.control);
                });
                if (!carried)
                    faults << QStringLiteral("page %1: %2 (%3) reaches no paper").arg(n).arg(a.field, a.control->objectName());
            }
            for (const QString& overlap : overlaps(words))
                faults << QStringLiteral("page %1: overlap %2").arg(n).arg(overlap);
            // Every word of the text layer is in ink on the page.
            for (const QString& word : PdfReader::wordsWithoutInk(words, glyphs.value(n - 1), rendered.at(n - 1), inkDpi))
                faults << QStringLiteral("page %1: no ink under %2").arg(n).arg(word);
            if (!greyCandidate) {
                for (QLabel* label : panel->findChildren<QLabel*>()) {
                    if (!label->isEnabled() && label->property("tag").toInt() != -1 && label->text().trimmed().size() > 3) {
                        greyCandidate = label;
                        greyPage = n;
                        break;
                    }
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(checked > 150);

        // A disabled question's text prints in its own colour, black.
        QVERIFY2(greyCandidate, "the complete assessment skips no question");
        const QString first = greyCandidate->text().trimmed().section(QLatin1Char(' '), 0, 0);
        const QRectF at = points(QRectF(greyCandidate->mapTo(panels.at(greyPage - 1), QPoint(0, 0)), greyCandidate->size()));
        const QList<PdfReader::Word> words = PdfReader::words(pdf, greyPage);
        const auto word = std::find_if(words.cbegin(), words.cend(), [&](const PdfReader::Word& w) { return w.text == first && inside(w, at, 3); });
        QVERIFY2(word != words.cend(), qPrintable(first + QStringLiteral(" on page ") + QString::number(greyPage)));
        const QImage page = PdfReader::render(pdf, greyPage, 144);
        const QRect pixels(QPoint(int(word->xMin * 2), int(word->yMin * 2)), QPoint(int(word->xMax * 2), int(word->yMax * 2)));
        int darkest = 255;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                darkest = std::min(darkest, qGray(page.pixel(x, y)));
        QVERIFY2(darkest < 60, qPrintable(QStringLiteral("\"%1\" on page %2 prints grey (%3)").arg(first).arg(greyPage).arg(darkest)));
    }

    // Two prints with no printer set up leave two PDF files, each named for
    // the form and the client, and the nurse is told where each went.
    void twoPrintsLeaveTwoPdfs()
    {
        QTemporaryDir dir;
        Window w;
        QtPrinterBackend backend(dir.filePath(QStringLiteral("unused.pdf")));
        backend.setPdfFolder(dir.path());
        FakePrintUi ui;
        PrintEnvironmentScope env(&backend, &ui);
        QStringList told;
        for (int i = 0; i < 2; ++i) {
            w.print(false);
            told << backend.writtenFile();
            // The one box names the file just written.
            const QString box = QStringLiteral("%1 \"%2\"").arg(Dialogs::kindName(Dialogs::Kind::Plain), PdfFiles::savedMessage(told.last()));
            QCOMPARE(w.dialogs.shown(), QStringList {box});
            w.dialogs.clear();
        }
        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 2);
        QVERIFY(told.at(0) != told.at(1));
        for (const QString& file : told) {
            QVERIFY2(QFileInfo(file).fileName().startsWith(QLatin1String("MN LOC 3.0 assessment Doe Jane ")), qPrintable(file));
            QCOMPARE(PdfReader::pageCount(file), 33);
        }
    }

    // Print onto a full disk, as the nurse meets it with no printer set up:
    // she is told the disk is full, never that the form was saved, and no
    // file is left in the folder, under the form's name or beside it.
    void aFullDiskIsToldAndLeavesNoPdf_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("40 kilobytes") << qint64(40960);
    }
    void aFullDiskIsToldAndLeavesNoPdf()
    {
        QFETCH(qint64, room);
        SmallDisk disk(4 * 1024 * 1024);
        QVERIFY(disk.mounted());
        Window w;
        QtPrinterBackend backend(disk.filePath(QStringLiteral("unused.pdf")));
        backend.setPdfFolder(disk.path());
        FakePrintUi ui;
        PrintEnvironmentScope env(&backend, &ui);
        disk.fill(room);
        w.dialogs.expect(Dialogs::Kind::Error, PdfFiles::notWrittenMessage(disk.path(), ENOSPC));
        w.print(false);
        VERIFY_DIALOGS(w.dialogs);
        w.verifyRestored();
        QCOMPARE(backend.writtenFile(), QString());
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList());
    }

    // The print turns every page, whose rules save what was typed; on a full
    // database disk the failed save is told once, not page by page, and the
    // form still prints as it is on screen.
    void aSaveThatFailsOnEveryPageIsToldOnce()
    {
        SqliteDiskSpace databaseDisk;
        QVERIFY(databaseDisk.installed());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("assessment.pdf"));
        Window w;
        w.form->tblMNLOC30->field(QStringLiteral("A0500D"))->setText(QStringLiteral("Jr"));
        databaseDisk.setRoom(0);
        w.dialogs.expectErrorContaining(DbError::diskFullMessage());
        w.dialogs.expect(Dialogs::Kind::Plain, PdfFiles::savedMessage(pdf));
        w.printToPdf(pdf);
        VERIFY_DIALOGS(w.dialogs);
        w.verifyRestored();
        QVERIFY2(PdfReader::pageText(pdf, 1).contains(QLatin1String("Jr")), qPrintable(PdfReader::pageText(pdf, 1)));
        QVERIFY(w.db.scalar(QStringLiteral("SELECT A0500D FROM mnloc30")).isNull());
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
