// The assessment window: opening it on a filled record against its plain
// floor, a user's change with its post against one prepared UPDATE, and the
// rules (the B0100 skip) and the Validate walk.

#include "CompleteAssessment.h"
#include "Figures.h"
#include "FilledRecord.h"
#include "Installation.h"
#include "PlainWindow.h"

#include "assessment/frmloc30.h"
#include "assessment/frmvalidate.h"
#include "assessment/rules/AssessmentContext.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Connection.h"
#include "platform/data/Table.h"
#include "platform/session/Session.h"
#include "PdfReader.h"
#include "PrintFakes.h"
#include "print/PdfFiles.h"
#include "print/PrintDrv.h"
#include "print/QtPrinterBackend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace bench {
namespace {

// The record is loaded before the window is shown, so a caller that times this call measures
// construction, loading, showing and the settling after them. A record that cannot be loaded fails
// the check and the window is never shown. The caller owns the window and decides when it goes.
std::unique_ptr<TFormLOC30> openWindow(qint64 id)
{
    auto form = std::make_unique<TFormLOC30>(Session::current(), OpenContext {OpenMode::Pending, id});
    check(form->loadRecord(), QStringLiteral("the filled record %1 was not found").arg(id));
    form->show();
    // The form has to be the active window for its controls to take the keyboard focus, which
    // postFigure needs for typing.
    QApplication::setActiveWindow(form.get());
    settle();
    return form;
}

// The window shows the filled record: its row, its 33 pages, the values in the edits.
void checkOpened(const TFormLOC30& form, qint64 id, Installation& in)
{
    check(form.isVisible(), QStringLiteral("the assessment window is not shown"));
    check(form.Pageform->count() == 33, QStringLiteral("the window has %1 pages").arg(form.Pageform->count()));
    check(form.tblMNLOC30->field(QStringLiteral("FORMID"))->value().toLongLong() == id, QStringLiteral("the window is on another row"));
    const QVariantMap filled = filledRecord();
    int bound = 0;
    int showing = 0;
    for (const DBEdit* edit : form.findChildren<DBEdit*>()) {
        const QString column = edit->property("field").toString();
        // An edit without a column, or on a column the filled record does not set, may rightly be
        // empty, so it does not count.
        if (column.isEmpty() || !filled.contains(column))
            continue;
        ++bound;
        showing += edit->text().trimmed().isEmpty() ? 0 : 1;
    }
    // At least nine in ten must show text, reckoned in whole numbers: of 120 bound edits 108 pass
    // (1080 >= 1080) and 107 do not. The bound > 100 part is needed because a window with no
    // matching edits would otherwise pass as 0 >= 0.
    check(bound > 100 && showing * 10 >= bound * 9,
          QStringLiteral("only %1 of the %2 bound edits show their filled value").arg(showing).arg(bound));
    // The log of boxes must still be empty here, so a step that expects a box has to clear the log
    // afterwards, as assessmentPrintFigures does.
    check(in.dialogs.shown().isEmpty(), QStringLiteral("opening showed boxes: ") + in.dialogs.shown().join(QStringLiteral("; ")));
}

void checkPlain(const QDialog& plain)
{
    const auto* tabs = plain.findChild<QTabWidget*>();
    check(plain.isVisible() && tabs && tabs->count() == 33, QStringLiteral("the plain window has no 33 shown pages"));
}

// Ends with the same show and settle as openWindow, so the floor's time stops at a comparable
// point.
std::unique_ptr<QDialog> showPlainWindow()
{
    std::unique_ptr<QDialog> plain = buildPlainWindow();
    plain->show();
    settle();
    return plain;
}

// One figure from the same timed action repeated; the floor likewise.
Figure timed(const QString& name, int repetitions, const std::function<double()>& sample, const QString& floorName = {},
             const std::function<double()>& floorSample = {})
{
    Figure figure {name, QStringLiteral("ms"), {}, {}, floorName};
    // Sample and floor take turns within a round, so both series are measured under the same
    // conditions. The order matters to postFigure too, whose floor uses the round number its
    // sample has just raised.
    for (int i = 0; i < repetitions; ++i) {
        figure.samples.push_back(sample());
        // An empty function means the figure has no floor, and the printed line and the JSON then
        // leave the ratio out.
        if (floorSample)
            figure.floor.push_back(floorSample());
    }
    return figure;
}

void openingFigures(const Options& options, Installation& in, const Report& report)
{
    const int runs = options.repetitions;
    QList<qint64> ids;
    // Each opening gets a record of its own, with one extra for the unmeasured first opening: 5
    // repetitions insert 6 records.
    for (int i = 0; i < runs + 1; ++i)
        ids.append(in.db.insertAssessment(filledRecord()));
    {
        // The first opening in this process pays the shared costs; the child processes measure it.
        std::unique_ptr<TFormLOC30> warm = openWindow(ids.takeFirst());
        // The floor is warmed as well, or its first sample would carry costs the later ones do
        // not.
        std::unique_ptr<QDialog> warmPlain = showPlainWindow();
    }
    // Both warm windows are destroyed by now; what their end left in the event queue is worked off
    // before the first sample.
    settle();
    report(timed(
        QStringLiteral("window.open"), runs,
        [&] {
            const qint64 id = ids.takeFirst();
            std::unique_ptr<TFormLOC30> form;
            // Only the opening is inside the timed part. The check, which goes through the
            // window's edits, and the destruction come after the time is taken.
            const double ms = timeMs([&] { form = openWindow(id); });
            checkOpened(*form, id, in);
            // The window goes before the next sample, so that no two measured windows are open
            // together.
            form.reset();
            settle();
            return ms;
        },
        QStringLiteral("plain widgets"),
        [] {
            std::unique_ptr<QDialog> plain;
            const double ms = timeMs([&] { plain = showPlainWindow(); });
            checkPlain(*plain);
            plain.reset();
            settle();
            return ms;
        }));
}

// The nurse retypes the first name and clicks Post.
void postFigure(const Options& options, TFormLOC30& form, Installation& in, const Report& report)
{
    // The edit is found by the column it is bound to, not by its object name; if several edits
    // show that column, the last one found is used.
    DBEdit* edit = nullptr;
    for (DBEdit* candidate : form.findChildren<DBEdit*>()) {
        if (candidate->property("field").toString() == QLatin1String("A0500A"))
            edit = candidate;
    }
    check(edit != nullptr, QStringLiteral("no edit shows the first name"));
    QToolButton* post = form.RzDBNavigator1->postButton();
    // Prepared once and outside the timing, so a floor sample is the bare execution. It writes
    // A0500B while the nurse's change goes to A0500A, so the floor cannot disturb the value
    // checked after a post.
    QSqlQuery update(in.db.connection().database());
    check(update.prepare(QStringLiteral("UPDATE mnloc30 SET A0500B = ? WHERE FORMID = ?")), update.lastError().text());
    const qint64 id = form.tblMNLOC30->field(QStringLiteral("FORMID"))->value().toLongLong();
    // Shared by the two lambdas below. Each round types a new name (Ann1, Ann2 and so on), so
    // there is always a change to post, and a name left from the round before fails the check.
    int round = 0;
    report(timed(
        QStringLiteral("window.post"), std::max(options.repetitions, 3) * 4,
        [&] {
            const QString name = QStringLiteral("Ann%1").arg(++round);
            const double ms = timeMs([&] {
                edit->setFocus();
                // Without the selection the typed name would be added to the old one instead of
                // replacing it.
                edit->selectAll();
                QTest::keyClicks(edit, name);
                post->click();
                settle();
            });
            // Read back from the table rather than from the edit, since the edit shows the new
            // name whether or not it was posted.
            const QVariant stored = in.db.scalar(QStringLiteral("SELECT A0500A FROM mnloc30 WHERE FORMID = ?"), {id});
            check(stored.toString() == name, QStringLiteral("the post stored \"%1\", not \"%2\"").arg(stored.toString(), name));
            return ms;
        },
        QStringLiteral("one prepared UPDATE"),
        [&] {
            // The values are bound in the order of the statement's placeholders, name then id,
            // before the clock starts.
            update.addBindValue(QStringLiteral("M%1").arg(round));
            update.addBindValue(id);
            return timeMs([&] { check(update.exec(), update.lastError().text()); });
        }));
}

// The comatose answer: pages 3 to 9 are cleared and closed, with their post.
void skipFigure(const Options& options, TFormLOC30& form, Installation& in, const Report& report)
{
    auto* b0100 = form.controlAs<DBComboBox>(QStringLiteral("cmbB0100"));
    const qint64 id = form.tblMNLOC30->field(QStringLiteral("FORMID"))->value().toLongLong();
    const QVariantMap filled = filledRecord();
    // Chooses an entry as a user would. setCurrentIndex alone does not emit activated, which Qt
    // keeps for a user's choice, so the signal is emitted by hand.
    auto pick = [&](const QString& entry) {
        const int index = b0100->findText(entry, Qt::MatchExactly);
        check(index >= 0, QStringLiteral("B0100 offers no entry ") + entry);
        b0100->setFocus(Qt::MouseFocusReason);
        b0100->setCurrentIndex(index);
        Q_EMIT b0100->activated(index);
        settle();
    };
    auto storedC0100 = [&] { return in.db.scalar(QStringLiteral("SELECT C0100 FROM mnloc30 WHERE FORMID = ?"), {id}); };
    report(timed(QStringLiteral("rule.B0100-skip"), std::max(options.repetitions, 3), [&] {
        // Back to an answered record: B0100 "0", the governed items filled again.
        pick(QStringLiteral("0"));
        // Two governed items are enough here, because the checks of this figure look only at
        // C0100.
        form.ruleContext().write({{QStringLiteral("C0100"), filled.value(QStringLiteral("C0100"))},
                                  {QStringLiteral("C0200"), filled.value(QStringLiteral("C0200"))}});
        settle();
        // Were C0100 already empty at this point, the check after the skip would pass without the
        // skip having cleared anything.
        check(!storedC0100().isNull(), QStringLiteral("C0100 could not be filled again"));
        // Only the answer "1" is timed, up to the settled window; the refilling above is
        // preparation.
        const double ms = timeMs([&] { pick(QStringLiteral("1")); });
        check(storedC0100().isNull(), QStringLiteral("the B0100 skip left C0100 stored"));
        return ms;
    }));
}

// The window's own Print Preview and Print: its 33 pages walked, recorded and previewed or printed to PDF.
void assessmentPrintFigures(const Options& options, TFormLOC30& form, ScriptedDialogs& dialogs, const Report& report)
{
    QTemporaryDir dir;
    Figure preview {QStringLiteral("print.assessment-preview"), QStringLiteral("ms"), {}, {}, {}};
    Figure pdf {QStringLiteral("print.assessment-pdf"), QStringLiteral("ms"), {}, {}, {}};
    for (int run = 0; run < options.repetitions; ++run) {
        {
            FakePrinterBackend backend;
            FakePrintUi ui;
            int pages = 0;
            // The pages are counted while the preview is open. The count starts at 0, so a preview
            // that was never shown fails the check below.
            ui.whilePreviewShown = [&](TMWPrintObject& po, PreviewModel&) { pages = po.pages()->Count(); };
            // Declared last so that it is destroyed first, while the backend and the user
            // interface it points to still exist.
            PrintEnvironmentScope env(&backend, &ui);
            preview.samples.push_back(timeMs([&] {
                form.handlers().call(QStringLiteral("BtnPrintPreviewClick"));
                settle();
            }));
            check(pages == 33, QStringLiteral("the preview had %1 pages").arg(pages));
        }
        // Each run has its own file name, so a PDF from an earlier run cannot satisfy the check
        // that the file exists.
        const QString file = dir.filePath(QStringLiteral("assessment%1.pdf").arg(run));
        {
            QtPrinterBackend backend(file);
            FakePrintUi ui;
            PrintEnvironmentScope env(&backend, &ui);
            pdf.samples.push_back(timeMs([&] {
                form.handlers().call(QStringLiteral("BtnPrintClick"));
                settle();
            }));
        }
        // Without the tools the pages cannot be counted; 33 is then assumed and only the file's
        // existence is checked.
        const int pages = PdfReader::toolsAvailable() ? PdfReader::pageCount(file) : 33;
        check(QFile::exists(file) && pages == 33, QStringLiteral("the assessment PDF has %1 pages").arg(pages));
        // The one box a print to a file shows: where the file went.
        const QString told = QStringLiteral("%1 \"%2\"").arg(Dialogs::kindName(Dialogs::Kind::Plain), PdfFiles::savedMessage(file));
        // The whole log is compared, so a missing box fails as well as an extra one, including a
        // box shown by the preview before it.
        check(dialogs.shown() == QStringList {told}, QStringLiteral("the print showed boxes: ") + dialogs.shown().join(QStringLiteral("; ")));
        // The next run compares the log from empty again, and the last check of windowFigures
        // expects no box left over.
        dialogs.clear();
    }
    report(preview);
    report(pdf);
}

// Validate on a complete assessment: from the click through the walk of the
// 33 pages forward and back to the dialog saying nothing is missing; the
// nurse then answers CANCEL, so the assessment stays pending.
void validateFigure(const Options& options, Installation& in, const Report& report)
{
    const qint64 id = in.db.insertAssessment(completeAssessment());
    std::unique_ptr<TFormLOC30> form = openWindow(id);
    Figure walk {QStringLiteral("validate.walk"), QStringLiteral("ms"), {}, {}, {}};
    for (int run = 0; run < std::max(options.repetitions, 3); ++run) {
        QElapsedTimer clock;
        // Stays negative until the dialog has been seen, which is how the check below recognises
        // that it never came.
        double ms = -1;
        QString title;
        QString missing;
        QTimer poll;
        poll.setInterval(0);
        // The dialog is watched and answered from a timer, which also runs inside a nested event
        // loop, so it works even when the click does not return before the dialog is closed.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!VAL || !VAL->isVisible())
                return;
            // The time is taken before the texts are read and CANCEL is clicked, so neither is
            // part of the walk.
            ms = double(clock.nsecsElapsed()) / 1e6;
            // Stopped before the click on CANCEL, so that the poll cannot answer the same dialog
            // twice.
            poll.stop();
            title = VAL->Label1->text().trimmed();
            missing = VAL->VALID->isHidden() ? QString() : VAL->VALID->toPlainText();
            QTest::mouseClick(VAL->cancel, Qt::LeftButton);
        });
        // The poll has to be running before the click, since the dialog may already be up before
        // the click returns.
        poll.start();
        clock.start();
        QTest::mouseClick(form->RzToolButton1, Qt::LeftButton);
        settle();
        check(ms >= 0, QStringLiteral("the validation dialog did not show"));
        check(title == QLatin1String("ALL REQUIRED FIELDS FOUND.") && missing.isEmpty(),
              QStringLiteral("the validation said \"%1\" and listed: %2").arg(title, missing));
        walk.samples.push_back(ms);
    }
    const QString status = in.db.scalar(QStringLiteral("SELECT status FROM mnloc30 WHERE FORMID = ?"), {id}).toString();
    check(status == QLatin1String("Pending"), QStringLiteral("after CANCEL the assessment is \"%1\"").arg(status));
    report(walk);
    form->close();
    settle();
}

}  // namespace

// One installation serves the whole group. Post, skip and print share one window in turn; the
// opening and Validate figures use records of their own, Validate because it needs a complete
// assessment. Printing compares the log of boxes exactly, so the steps before it must leave none
// there.
void windowFigures(const Options& options, const Report& report)
{
    Installation in;
    openingFigures(options, in, report);
    const qint64 id = in.db.insertAssessment(filledRecord());
    std::unique_ptr<TFormLOC30> form = openWindow(id);
    checkOpened(*form, id, in);
    postFigure(options, *form, in, report);
    skipFigure(options, *form, in, report);
    assessmentPrintFigures(options, *form, in.dialogs, report);
    form->close();
    settle();
    validateFigure(options, in, report);
    check(in.dialogs.shown().isEmpty(), QStringLiteral("the window showed boxes: ") + in.dialogs.shown().join(QStringLiteral("; ")));
}

// A child process: the first opening of the window (or its floor) and the peak memory with it open.
int windowChild(bool plain)
{
    // The installation and its record are made before the clock starts, so the time holds the
    // opening alone.
    Installation in;
    const qint64 id = in.db.insertAssessment(filledRecord());
    std::unique_ptr<TFormLOC30> form;
    std::unique_ptr<QDialog> floor;
    // The pointers live outside the lambda, which keeps the window open while the peak memory is
    // read.
    const double ms = timeMs([&] {
        if (plain)
            floor = showPlainWindow();
        else
            form = openWindow(id);
    });
    if (plain)
        checkPlain(*floor);
    else
        checkOpened(*form, id, in);
    // Two plain numbers, milliseconds and then megabytes. They are printed only after the check,
    // so a window that opened wrongly yields no figure.
    printf("%.3f %.3f\n", ms, peakResidentMb());
    fflush(stdout);
    return 0;
}

}  // namespace bench
