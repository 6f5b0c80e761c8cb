/*
 * Drives the assessment window with simulated clicks, keys and wheel turns, then compares what its
 * widgets show with what the mnloc30 row holds. Most tests build a Window, insert rows with add(),
 * call open() on one of them, act, and read the row back with stored() or wholeRow(); the row must
 * exist before open(), which aborts the run otherwise. Dialogs are scripted, so an expected
 * question or error is queued before the action that raises it and settled by VERIFY_DIALOGS
 * afterwards. Where a call blocks in a modal loop, a timer started beforehand acts inside that
 * loop and closes the window so the call can return.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "SqliteDiskSpace.h"
#include "TestDatabase.h"
#include "UserInput.h"
#include "app/AssessmentOpener.h"
#include "app/frmtendrel.h"
#include "assessment/frmLOC30PhyscianSig.h"
#include "assessment/frmloc30.h"
#include "assessment/layout/KnownHandlers.h"
#include "assessment/layout/LayoutLoader.h"
#include "assessment/window/FrameRules.h"
#include "assessment/Registration.h"
#include "lists/frmbeforemnloc.h"
#include "lists/WatchedEdit.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/DBText.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Table.h"
#include "platform/session/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace {
// Expected by closingDecidesByIdentity when a row lacks a last name or both numbers. A change to
// the window's wording has to be made here too.
const QString kDeleteQuestion = QStringLiteral(
    "First Name, Last Name, and Social Security Number are required to save this Assessment.\n"
    "Click OK to exit and delete this incomplete Assessment.");

// The base row has a full identity but no status, no S2H and no DLN, so a test can see the window
// write them. Entries in more are laid over it: a new value replaces the default, and a null
// QVariant leaves the column without a value, as with A0600A for a row that has no social security
// number.
QVariantMap jane(const QVariantMap& more = {})
{
    QVariantMap row {{QStringLiteral("A0310A"), QStringLiteral("01")}, {QStringLiteral("A0500A"), QStringLiteral("Jane")},
                     {QStringLiteral("A0500C"), QStringLiteral("Doe")}, {QStringLiteral("A0600A"), QStringLiteral("123456789")},
                     {QStringLiteral("A0700"), QStringLiteral("987654321")}};
    // QVariantMap::insert replaces the value of a key already present, which is what lets more win
    // over the defaults above.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// One assessment window over a temporary database.
struct Window {
    TestDatabase db;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {db.settings(), system, clock};
    // A second open() replaces this form. The new one is built before the old one is destroyed,
    // and references to the old form or its controls dangle from then on.
    std::unique_ptr<TFormLOC30> form;

    // The user is set before a form can be built on the session.
    Window() { session.setUser(QStringLiteral("nurse")); }
    ~Window() { form.reset(); }

    qint64 add(const QVariantMap& values) { return db.insertAssessment(values); }
    // Loads the record before showing the form, as the window's own opening does not happen by
    // itself here. The reference returned stays valid until the next open() or the end of the
    // Window.
    TFormLOC30& open(OpenMode mode, qint64 formId)
    {
        form = std::make_unique<TFormLOC30>(session, OpenContext {mode, formId});
        // A missing row is a mistake in the test's own setup, so the run is aborted; the case of a
        // row that cannot be found is tested through openModal instead.
        if (!form->loadRecord())
            qFatal("the row to open is missing");
        form->show();
        // Key and focus checks need an active window, and showing one does not guarantee that.
        // Failure to become active gives just a warning, since many checks do not depend on focus.
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the assessment window did not become active");
        return *form;
    }
    // The column text is pasted into the statement, as a bound value cannot name a column. That
    // also lets callers pass an expression: COUNT(*) gives 1 for a row that is kept and 0 for one
    // that was deleted, and coalesce(status, '') turns a null into an empty string. The id is
    // bound normally.
    QVariant stored(const QString& column, qint64 formId)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM mnloc30 WHERE FORMID = ?").arg(column), {formId});
    }
    // Every column of the row.
    QString wholeRow(qint64 formId) { return db.wholeRow(QStringLiteral("mnloc30"), QStringLiteral("FORMID"), formId); }
    int rows() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM mnloc30")).toInt(); }
    int auditRows() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaction_log")).toInt(); }
    // Looks the control up by its layout name in the current form, so it can be used only after
    // open().
    template <typename T>
    T* c(const QString& name) { return form->controlAs<T>(name); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The last name typed over whole, as the nurse replaces it; returns its box.
    DBEdit* retypeLastName(const QString& name)
    {
        // Selecting the whole text first makes the first key replace the old name. Real key events
        // are used rather than setText(), so the edit goes through the same path as typing and is
        // still unsaved when this returns.
        auto* last = c<DBEdit>(QStringLiteral("DBEdit6"));
        last->setFocus(Qt::MouseFocusReason);
        last->selectAll();
        QTest::keyClicks(last, name);
        return last;
    }
};
}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once for each row. Tests that need rows
// build their own database, so none depends on what another one left behind.
class TestAssessmentWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // S2C decides which pair of edits receives the registered name and licence: 19 or no value
    // gives S5K and S5L, 23 gives S5A and S5B.
    void newOpeningShowsTheRowWithTheAssessorDefaults_data()
    {
        QTest::addColumn<QString>("s2c");
        QTest::addColumn<QString>("nameEdit");
        QTest::addColumn<QString>("licenceEdit");
        QTest::newRow("S2C 19: the RN items") << "19" << "edtS5K" << "edtS5L";
        QTest::newRow("S2C empty: the RN items") << "" << "edtS5K" << "edtS5L";
        QTest::newRow("S2C 23: the other assessor's items") << "23" << "edtS5A" << "edtS5B";
    }
    void newOpeningShowsTheRowWithTheAssessorDefaults()
    {
        QFETCH(QString, s2c);
        QFETCH(QString, nameEdit);
        QFETCH(QString, licenceEdit);
        Window w;
        // The stray spaces are deliberate: the edits are expected to show the name and the licence
        // trimmed.
        Registration::save(w.db.connection(), QStringLiteral(" Nightingale "), QStringLiteral("RN42 "), QStringLiteral("OK"));
        // The empty test value is stored as null, not as an empty string.
        const qint64 id = w.add(jane({{QStringLiteral("S2C"), s2c.isEmpty() ? QVariant() : QVariant(s2c)}}));
        TFormLOC30& f = w.open(OpenMode::New, id);

        QCOMPARE(f.windowTitle(), QStringLiteral("Medical Necessity and Level of Care Assessment 3.0"));
        QVERIFY(f.windowState() & Qt::WindowMaximized);
        QCOMPARE(f.rnState(), QStringLiteral("OK"));
        QCOMPARE(w.c<DBText>(QStringLiteral("txtHdrA0500C_17"))->text(), QStringLiteral("Doe"));
        // The table dates a row when it is created.
        const QDate created = QDate::fromString(w.stored(QStringLiteral("DATECREATED"), id).toString(), Qt::ISODate);
        QVERIFY(created.isValid());
        QCOMPARE(w.c<DBText>(QStringLiteral("txtHdrDATECREATED_1"))->text(), created.toString(QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(f.lblpageno->text(), QStringLiteral("Page 1 of 33"));
        QCOMPARE(f.Pageform->activePage(), 0);
        QCOMPARE(f.RzComboBox1->currentText(), QStringLiteral("STATUS:    Pending"));
        QVERIFY(f.RzToolButton1->isVisible());
        QVERIFY(f.RzDBNavigator1->isEnabled());
        // Opening leaves the row in edit state, so the nurse's first key needs no further step.
        QCOMPARE(f.tblMNLOC30->state(), DataSet::State::Edit);

        QCOMPARE(w.c<DBEdit>(nameEdit)->text(), QStringLiteral("Nightingale"));
        QCOMPARE(w.c<DBEdit>(licenceEdit)->text(), QStringLiteral("RN42"));
        // With a registration present, both pairs of edits and S5C are closed to typing, whichever
        // pair was filled. Without one, S5A stays open, as the next test shows.
        for (DBEdit* edit : {f.edtS5K, f.edtS5L, f.edtS5A, f.edtS5B, f.edtS5C})
            QVERIFY2(!edit->isEnabled(), qPrintable(edit->objectName()));

        f.close();
        VERIFY_DIALOGS(w.dialogs);
        QVERIFY(!f.isVisible());
        // Dropping the three letters of the edt prefix turns the edit's name into its column:
        // edtS5K becomes S5K.
        QCOMPARE(w.stored(nameEdit.mid(3), id).toString(), QStringLiteral("Nightingale"));
        QCOMPARE(w.stored(QStringLiteral("status"), id).toString(), QStringLiteral("Pending"));
        // The close copies A0600A into DLN, which the inserted row did not have.
        QCOMPARE(w.stored(QStringLiteral("DLN"), id).toString(), QStringLiteral("123456789"));
        VERIFY_DIALOGS(w.dialogs);
    }

    void withoutRegistrationTheAssessorItemsStayAsTheyAre()
    {
        Window w;
        // The missing social security number is a separate condition from the missing
        // registration; it is what disables the navigator below.
        const qint64 id = w.add(jane({{QStringLiteral("A0600A"), QVariant()}}));
        TFormLOC30& f = w.open(OpenMode::Pending, id);
        // With no registration saved, the state falls back to TX.
        QCOMPARE(f.rnState(), QStringLiteral("TX"));
        QCOMPARE(f.edtS5K->text(), QString());
        QVERIFY(f.edtS5A->isEnabled());
        QVERIFY(!f.edtS5C->isEnabled());
        QVERIFY(!f.RzDBNavigator1->isEnabled());  // no social security number
    }

    void pendingOpeningShowsItsRowAndEmptiesS2H()
    {
        Window w;
        // A second row makes sure the window picks its row by FORMID and not simply the first in
        // the table. The record count of 1 below shows that the data set holds just the opened
        // row.
        w.add(jane({{QStringLiteral("A0500C"), QStringLiteral("Other")}}));
        const qint64 id = w.add(jane({{QStringLiteral("S2H"), QStringLiteral("2025-02-03")}, {QStringLiteral("status"), QStringLiteral("Pending")}}));
        TFormLOC30& f = w.open(OpenMode::Pending, id);
        QCOMPARE(f.tblMNLOC30->field(QStringLiteral("FORMID"))->asInt(), id);
        QCOMPARE(f.tblMNLOC30->recordCount(), 1);
        QCOMPARE(w.c<DBText>(QStringLiteral("txtHdrA0500C_1"))->text(), QStringLiteral("Doe"));
        QCOMPARE(w.c<DBEdit>(QStringLiteral("dateS2H"))->text(), QString());
        QVERIFY(w.stored(QStringLiteral("S2H"), id).isNull());  // posted at once
        // Posting the emptied S2H ends the edit, so the window has to start a new one before the
        // nurse can type.
        QCOMPARE(f.tblMNLOC30->state(), DataSet::State::Edit);
    }

    void lockedOpeningIsReadOnlyAndWritesNothing()
    {
        Window w;
        Registration::save(w.db.connection(), QStringLiteral("Nightingale"), QStringLiteral("RN42"), QStringLiteral("OK"));
        // S2H is filled because a Pending opening would empty it; finding it still there shows
        // that a locked opening skips that step.
        const qint64 id = w.add(jane({{QStringLiteral("status"), QStringLiteral("Locked")}, {QStringLiteral("DLN"), QStringLiteral("123456789")},
                                      {QStringLiteral("S2H"), QStringLiteral("2025-02-03")}}));
        // Taken before the window opens, so a write during loading is caught as well as one during
        // closing.
        const QString before = w.wholeRow(id);
        TFormLOC30& f = w.open(OpenMode::Locked, id);

        // The page panels are disabled, not the whole window. That is why the tabs, the page
        // buttons and EXIT still react below.
        for (QWidget* panel : f.layout().pagePanels())
            QVERIFY2(!panel->isEnabled(), qPrintable(panel->objectName()));
        QVERIFY(!f.RzToolButton1->isVisible());
        QCOMPARE(f.RzComboBox1->currentText(), QStringLiteral("STATUS:    Locked"));
        QCOMPARE(f.edtS5K->text(), QString());  // no assessor defaults
        QVERIFY(!w.c<DBEdit>(QStringLiteral("dateS2H"))->text().isEmpty());
        QVERIFY(!f.JvDBMaskEdit1->isEnabled());
        // Tabs and toolbar still work.
        w.click(f.BtnPreviewNextPage);
        QCOMPARE(f.lblpageno->text(), QStringLiteral("Page 2 of 33"));
        QCOMPARE(f.GetActivePagePanel(), f.layout().pagePanels().at(1));

        w.click(f.BtnExit);
        QVERIFY(!f.isVisible());
        QCOMPARE(w.wholeRow(id), before);
        VERIFY_DIALOGS(w.dialogs);
    }

    // A locked row is never written, not even the copy of the number (the lock wrote it).
    void lockedCloseChangesNothing()
    {
        Window w;
        // DLN is left out here, unlike in the test above, so a close that copied the number would
        // change the row and be noticed.
        const qint64 id = w.add(jane({{QStringLiteral("status"), QStringLiteral("Locked")}}));
        const QString before = w.wholeRow(id);
        TFormLOC30& f = w.open(OpenMode::Locked, id);
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(w.wholeRow(id), before);
    }

    // Escape is for the lists; the window stays open with what the nurse typed.
    void escapeDoesNotCloseTheWindow()
    {
        Window w;
        const qint64 id = w.add(jane({{QStringLiteral("status"), QStringLiteral("Pending")}}));
        TFormLOC30& f = w.open(OpenMode::Pending, id);
        auto* room = w.c<DBEdit>(QStringLiteral("edtA1300B"));
        // The edit has to be on the page in front before it can take the focus and the keys.
        f.goToPage(1);
        room->setFocus();
        QTest::keyClicks(room, QStringLiteral("12"));
        // Escape goes first to the edit and then to the window itself, because either could handle
        // it and close the form.
        QTest::keyClick(room, Qt::Key_Escape);
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QCOMPARE(room->text(), QStringLiteral("12"));
        VERIFY_DIALOGS(w.dialogs);
    }

    // Read-only reads well: every input shows its value at 4.5:1 or better; a
    // disabled empty edit of an open window does not look fillable.
    void lockedValuesStayReadableAndClosedEditsLookClosed()
    {
        // Relative luminance from 0 for black to 1 for white. Each sRGB channel is made linear
        // first, with a straight line for very dark values and a power curve above, and then
        // weighted; the three weights add up to 1.
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        // The lighter colour goes on top, so the order of the arguments does not matter. Black and
        // white give 1.05 / 0.05 = 21, the highest possible ratio. The grey #777777 on white gives
        // about 4.48 and would just miss the limit of 4.5.
        const auto contrast = [&](const QColor& a, const QColor& b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        Window w;
        const qint64 id = w.add(jane({{QStringLiteral("status"), QStringLiteral("Locked")}}));
        TFormLOC30& f = w.open(OpenMode::Locked, id);
        // Faults are collected and reported together, so one run names each unreadable control
        // instead of stopping at the first.
        QStringList faults;
        for (QWidget* panel : f.layout().pagePanels()) {
            for (QWidget* c : panel->findChildren<QWidget*>()) {
                const QPalette p = c->palette();
                QColor text;
                QColor behind;
                // The palette roles differ by kind of widget: edits draw Text on Base, combo boxes
                // ButtonText on Button, labels and check boxes WindowText on Window. The Disabled
                // group is read because the locked page panels disable their children.
                if (qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c)) {
                    text = p.color(QPalette::Disabled, QPalette::Text);
                    behind = p.color(QPalette::Disabled, QPalette::Base);
                } else if (qobject_cast<QComboBox*>(c)) {
                    text = p.color(QPalette::Disabled, QPalette::ButtonText);
                    behind = p.color(QPalette::Disabled, QPalette::Button);
                } else if (qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c)) {
                    if (!c->autoFillBackground())
                        continue;  // drawn on what lies behind it: the layout lint checks those texts
                    text = p.color(QPalette::Disabled, QPalette::WindowText);
                    behind = p.color(QPalette::Disabled, QPalette::Window);
                } else {
                    continue;
                }
                // Controls that are still enabled are passed over, since they do not draw with the
                // Disabled colours compared here.
                if (!c->isEnabled() && contrast(text, behind) < 4.5)
                    faults << QStringLiteral("%1: %2 on %3").arg(c->objectName(), text.name(), behind.name());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // The answer 0 in A1100A is what closes edtA1100B, giving an empty disabled edit in a
        // window that is otherwise open.
        const qint64 open = w.add(jane({{QStringLiteral("status"), QStringLiteral("Pending")}, {QStringLiteral("A1100A"), QStringLiteral("0")}}));
        // This destroys the locked form, so f must not be used after this line.
        TFormLOC30& g = w.open(OpenMode::Pending, open);
        g.goToPage(1);
        auto* language = w.c<DBEdit>(QStringLiteral("edtA1100B"));
        QVERIFY(!language->isEnabled());
        const QColor answer = language->palette().color(QPalette::Active, QPalette::Base);
        QVERIFY(language->palette().color(QPalette::Disabled, QPalette::Base) != answer);
        // Filled, it keeps the answer's colour.
        g.ruleContext().showText(language, QStringLiteral("Spanish"));
        QCOMPARE(language->palette().color(QPalette::Disabled, QPalette::Base), answer);
    }

    void openingAMissingRowShowsAnErrorAndOpensNothing()
    {
        Window w;
        const qint64 id = w.add(jane());
        const QString before = w.wholeRow(id);
        w.dialogs.expectErrorContaining(QStringLiteral("could not be found"));
        // Stays false when openModal returns without showing a window. Should a window appear
        // after all, the timer notes it and closes it, so the test fails instead of hanging in the
        // modal loop.
        bool windowShown = false;
        QObject scope;  // the timer dies with the test
        QTimer::singleShot(0, &scope, [&] {
            windowShown = formLOC30 && formLOC30->isVisible();
            if (formLOC30)
                formLOC30->close();
        });
        // The table holds one row, so id + 7 cannot exist.
        TFormLOC30::openModal(w.session, {OpenMode::Pending, id + 7}, nullptr);
        VERIFY_DIALOGS(w.dialogs);
        QVERIFY(!windowShown);
        QVERIFY(!formLOC30);
        QCOMPARE(w.rows(), 1);
        QCOMPARE(w.wholeRow(id), before);
    }

    // Each row gives the identity stored before opening, the answer to the delete question and the
    // expected outcome. Empty strings for the name, the numbers and the status are stored as null.
    // The loop runs the same cases through the window's close and through the EXIT button, which
    // must decide alike.
    void closingDecidesByIdentity_data()
    {
        QTest::addColumn<bool>("useExit");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("ssn");
        QTest::addColumn<QString>("medicaid");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("answer");  // the delete question's answer; None when it must not come
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("statusAfter");
        const int none = int(Dialogs::Button::None);
        const int ok = int(Dialogs::Button::Ok);
        const int cancel = int(Dialogs::Button::Cancel);
        for (bool exit : {false, true}) {
            const QByteArray by = exit ? " (EXIT)" : " (close)";
            QTest::newRow("identity, new row" + by) << exit << "Doe" << "123456789" << "" << "" << none << false << true << "Pending";
            // Either number is enough beside the last name: with just a Medicaid number, no
            // question comes and the row is kept.
            QTest::newRow("only a Medicaid number" + by) << exit << "Doe" << "" << "987654321" << "" << none << false << true << "Pending";
            // The window is opened in Pending mode for this row too, so it is the stored status
            // that keeps it from being set to Pending. DLN is still copied in this case.
            QTest::newRow("locked row stays locked" + by) << exit << "Doe" << "123456789" << "" << "Locked" << none << false << true << "Locked";
            QTest::newRow("no last name, OK" + by) << exit << "" << "123456789" << "" << "Pending" << ok << false << false << "";
            QTest::newRow("no number, OK" + by) << exit << "Doe" << "" << "" << "" << ok << false << false << "";
        }
        // Both mark the row Pending before they ask.
        QTest::newRow("no last name, Cancel (close)") << false << "" << "123456789" << "" << "" << cancel << true << true << "Pending";
        QTest::newRow("no last name, Cancel (EXIT)") << true << "" << "123456789" << "" << "" << cancel << true << true << "Pending";
    }
    void closingDecidesByIdentity()
    {
        QFETCH(bool, useExit);
        QFETCH(QString, last);
        QFETCH(QString, ssn);
        QFETCH(QString, medicaid);
        QFETCH(QString, status);
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        QFETCH(bool, kept);
        QFETCH(QString, statusAfter);
        Window w;
        auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        // A bystander row: deleting or closing the opened assessment must leave it exactly as it
        // was.
        const qint64 other = w.add(jane({{QStringLiteral("status"), QStringLiteral("Pending")}}));
        const qint64 id = w.add(jane({{QStringLiteral("A0500C"), orNull(last)}, {QStringLiteral("A0600A"), orNull(ssn)},
                                       {QStringLiteral("A0700"), orNull(medicaid)}, {QStringLiteral("status"), orNull(status)}}));
        const QString otherBefore = w.wholeRow(other);
        // Neither a close nor a deletion from here adds a transaction_log entry, so the count must
        // not move.
        const int auditBefore = w.auditRows();
        TFormLOC30& f = w.open(OpenMode::Pending, id);
        // The question is scripted just for the cases that should raise it.
        if (answer != int(Dialogs::Button::None))
            w.dialogs.expect(Dialogs::Kind::Information, kDeleteQuestion, Dialogs::Button(answer));
        if (useExit)
            w.click(f.BtnExit);
        else
            f.close();
        VERIFY_DIALOGS(w.dialogs);
        QCOMPARE(f.isVisible(), staysOpen);
        QCOMPARE(w.stored(QStringLiteral("COUNT(*)"), id).toInt(), kept ? 1 : 0);
        if (kept) {
            QCOMPARE(w.stored(QStringLiteral("coalesce(status, '')"), id).toString(), statusAfter);
            // The close copies the social security number; a cancelled one never reaches it.
            QCOMPARE(w.stored(QStringLiteral("coalesce(DLN, '')"), id).toString(), staysOpen ? QString() : ssn);
        }
        QCOMPARE(w.auditRows(), auditBefore);
        QCOMPARE(w.wholeRow(other), otherBefore);
        // A cancelled close leaves the row in edit state, so the nurse can go on at once.
        if (staysOpen) {
            QCOMPARE(f.tblMNLOC30->state(), DataSet::State::Edit);
            // Filling in the name afterwards lets the window close and keep the row.
            w.c<DBEdit>(QStringLiteral("DBEdit6"))->setText(QStringLiteral("Doe"));
            f.close();
            QVERIFY(!f.isVisible());
            QCOMPARE(w.stored(QStringLiteral("status"), id).toString(), QStringLiteral("Pending"));
            VERIFY_DIALOGS(w.dialogs);
        }
    }

    // The Post button, a page change and the close that meet a full disk say
    // so in words; what was typed stays on screen and the window open, the
    // stored row stays whole, and the same close saves it once there is room.
    void fullDiskKeepsWhatWasTypedAndTheStoredRow_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("a few kilobytes: less than a page") << qint64(3000);
    }
    void fullDiskKeepsWhatWasTypedAndTheStoredRow()
    {
        QFETCH(qint64, room);
        // Declared before the Window, so it is in place before the database is opened and outlives
        // it. The check stops the test if the limit could not be installed, as the saves would
        // then succeed and prove nothing.
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Window w;
        w.dialogs.setStrict(true);
        const qint64 id = w.add(jane({{QStringLiteral("status"), QStringLiteral("Pending")}}));
        TFormLOC30& f = w.open(OpenMode::Pending, id);
        // Taken after opening, because a Pending opening may post to the row itself.
        const QString before = w.wholeRow(id);
        auto* last = w.retypeLastName(QStringLiteral("Roe"));

        // The limit is set after the window is open and the name is typed, so that the saves below
        // are what meets it.
        disk.setRoom(room);
        // Queues the error, runs one way of saving, then checks that the typed name is still on
        // screen and the stored row is untouched.
        const auto failsWithTheFullDisk = [&](const std::function<void()>& action) {
            w.dialogs.expectErrorContaining(DbError::diskFullMessage());
            action();
            VERIFY_DIALOGS(w.dialogs);
            QCOMPARE(last->text(), QStringLiteral("Roe"));
            QCOMPARE(w.wholeRow(id), before);
        };
        // The three attempts share one unsaved edit. Each failure has to leave it pending, or the
        // next attempt would have nothing to save and raise no error.
        failsWithTheFullDisk([&] { w.click(f.RzDBNavigator1->postButton()); });
        failsWithTheFullDisk([&] { w.click(f.BtnPreviewNextPage); });
        failsWithTheFullDisk([&] { f.close(); });
        QVERIFY(f.isVisible());
        QCOMPARE(w.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

        disk.unlimited();
        f.close();
        VERIFY_DIALOGS(w.dialogs);
        QVERIFY(!f.isVisible());
        QCOMPARE(w.stored(QStringLiteral("A0500C"), id).toString(), QStringLiteral("Roe"));
        QCOMPARE(w.stored(QStringLiteral("DLN"), id).toString(), QStringLiteral("123456789"));
        QCOMPARE(w.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A close writes what was typed, the Pending status and the copy of the
    // social security number together: wherever the disk fills up, the
    // stored row is as it was (the words say nothing was saved, and what was
    // typed stays on screen) or holds all of them (and nothing is said); the
    // close that failed saves all of them once there is room.
    void aCloseSavesAllOfItsChangesOrNone_data()
    {
        // The amounts are spread so that the disk can run out at different points of the same
        // save; -1 means that no limit is set.
        QTest::addColumn<qint64>("room");
        // The loop variable is qint64 to match both the column type, which Qt Test checks when a
        // row is filled, and the %lld in the row's name.
        for (const qint64 room : {0, 3000, 4200, 5000, 6000, 8300, 20000})
            QTest::addRow("%lld bytes", room) << room;
        QTest::newRow("room enough") << qint64(-1);
    }
    // The test does not predict which amounts are enough. Whether the window is still visible
    // tells success from failure, and each outcome has its own full set of checks.
    void aCloseSavesAllOfItsChangesOrNone()
    {
        QFETCH(qint64, room);
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        Window w;
        const qint64 id = w.add(jane());  // no status and no copy of the number yet
        TFormLOC30& f = w.open(OpenMode::Pending, id);
        const QString before = w.wholeRow(id);
        auto* last = w.retypeLastName(QStringLiteral("Roe"));
        // The name, the status and the number's copy must be found together. One of them missing
        // means that the close saved in parts.
        const auto savedWhole = [&] {
            QCOMPARE(w.stored(QStringLiteral("A0500C"), id).toString(), QStringLiteral("Roe"));
            QCOMPARE(w.stored(QStringLiteral("status"), id).toString(), QStringLiteral("Pending"));
            QCOMPARE(w.stored(QStringLiteral("DLN"), id).toString(), QStringLiteral("123456789"));
        };

        if (room >= 0)
            disk.setRoom(room);
        f.close();
        // Lifted before the checks, so reading the row back and closing a second time do not run
        // into the limit.
        disk.unlimited();
        if (!f.isVisible()) {
            QCOMPARE(w.dialogs.shown(), QStringList());
            savedWhole();
            return;
        }
        // The outcome is not known beforehand, so the log of shown dialogs is read afterwards
        // instead of an expectation being queued.
        QCOMPARE(w.dialogs.shown().size(), 1);
        QVERIFY2(w.dialogs.shown().first().startsWith(QStringLiteral("error \"") + DbError::diskFullMessage()),
                 qPrintable(w.dialogs.shown().first()));
        QCOMPARE(w.wholeRow(id), before);
        QCOMPARE(last->text(), QStringLiteral("Roe"));
        QCOMPARE(w.db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Emptied so that the second close is judged by its own dialogs.
        w.dialogs.clear();

        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(w.dialogs.shown(), QStringList());
        savedWhole();
    }

    void pageNavigation()
    {
        Window w;
        TFormLOC30& f = w.open(OpenMode::Pending, w.add(jane()));
        // The page is the index counted from 0, while the label and the panel name count from 1:
        // page 32 shows Page 33 of 33 and lies on PanelPage33.
        struct Step {
            QAbstractButton* button;
            int page;
            QString label;
        };
        // The order matters, as each click starts from the page the last one reached. The first
        // click finds Previous stopping at page 0. After the skip to 32, Next stays at 32 and
        // Previous goes to 31.
        const QList<Step> steps {
            {f.BtnPreviewPreviousPage, 0, QStringLiteral("Page 1 of 33")},
            {f.BtnPreviewNextPage, 1, QStringLiteral("Page 2 of 33")},
            {f.BtnPreviewNextPage, 2, QStringLiteral("Page 3 of 33")},
            {f.BtnSkipForward, 32, QStringLiteral("Page 33 of 33")},
            {f.BtnPreviewNextPage, 32, QStringLiteral("Page 33 of 33")},
            {f.BtnPreviewPreviousPage, 31, QStringLiteral("Page 32 of 33")},
            {f.BtnSkipBackward, 0, QStringLiteral("Page 1 of 33")},
        };
        for (const Step& step : steps) {
            w.click(step.button);
            QCOMPARE(f.Pageform->activePage(), step.page);
            QCOMPARE(f.lblpageno->text(), step.label);
            QCOMPARE(f.GetActivePagePanel()->objectName(), QStringLiteral("PanelPage%1").arg(step.page + 1));
        }
        // A tab chosen with the mouse leaves the label as it was.
        QTabBar* tabs = f.Pageform->tabBar();
        // Tab index 4 is the fifth page. The label still reads Page 1 from the last button click,
        // because choosing a tab does not rewrite it.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
        QCOMPARE(f.Pageform->activePage(), 4);
        QCOMPARE(f.lblpageno->text(), QStringLiteral("Page 1 of 33"));
        // The buttons take no focus from the item being answered.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(f.BtnPreviewNextPage), static_cast<QAbstractButton*>(f.BtnExit)})
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }

    void commentCounterStopsAt500()
    {
        Window w;
        TFormLOC30& f = w.open(OpenMode::Pending, w.add(jane({{QStringLiteral("S10"), QStringLiteral("earlier words")}})));
        QCOMPARE(f.count->text(), QStringLiteral("0 of 500 characters"));  // not counted when the record loads
        // The memo is on the last page, which must be in front before the memo can take the focus.
        w.click(f.BtnSkipForward);
        f.memS10->setFocus();
        f.memS10->setPlainText(QString(498, QLatin1Char('x')));
        // Puts the cursor behind the 498 characters, so the next keys are appended.
        f.memS10->moveCursor(QTextCursor::End);
        QTest::keyClick(f.memS10, Qt::Key_A);
        QCOMPARE(f.count->text(), QStringLiteral("499 of 500 characters"));
        // From 499 characters, b is taken as the 500th and c is refused.
        QTest::keyClicks(f.memS10, QStringLiteral("bc"));
        QCOMPARE(f.memS10->text().size(), 500);
        QCOMPARE(f.count->text(), QStringLiteral("500 of 500 characters"));
        // Five letters, a line break counted as two and four letters make 11, although the string
        // itself has 10 characters.
        f.memS10->setPlainText(QStringLiteral("short\nline"));
        w.click(f.BtnSkipBackward);  // leaving the memo counts too, a line break as two like the page's own count
        QCOMPARE(f.count->text(), QStringLiteral("11 of 500 characters"));
    }

    // The number of spaces after STATUS: tells which step wrote the text last: four after loading,
    // two once the list has been opened and closed, none after an entry was picked. The
    // comparisons depend on those exact spaces.
    void statusBoxTexts()
    {
        Window w;
        TFormLOC30& f = w.open(OpenMode::Pending, w.add(jane({{QStringLiteral("status"), QStringLiteral("Pending")}})));
        QCOMPARE(f.RzComboBox1->currentText(), QStringLiteral("STATUS:    Pending"));
        QCOMPARE(f.RzComboBox1->focusPolicy() & Qt::TabFocus, 0);
        f.RzComboBox1->showPopup();
        f.RzComboBox1->hidePopup();
        QCOMPARE(f.RzComboBox1->currentText(), QStringLiteral("STATUS:  Pending"));
        // Its one entry opens the physician signature sheet; closed, the box shows the status again.
        QObject scope;  // the timer dies with the test
        bool sheetShown = false;
        auto* waitForSheet = new QTimer(&scope);
        // The sheet runs its own modal loop inside pickFromList, so the test function cannot act
        // until it closes. The timer keeps looking for the sheet from within that loop and rejects
        // it, which lets pickFromList return.
        QObject::connect(waitForSheet, &QTimer::timeout, &scope, [&] {
            if (auto* sheet = qobject_cast<TformLOC30PhysicianSig*>(QApplication::activeModalWidget())) {
                waitForSheet->stop();
                sheetShown = true;
                sheet->reject();
            }
        });
        waitForSheet->start(10);
        UserInput::pickFromList(f.RzComboBox1, QStringLiteral("Print Physician's Signature Form"));
        QVERIFY(sheetShown);
        QCOMPARE(f.RzComboBox1->currentText(), QStringLiteral("STATUS:Pending"));
        f.RzComboBox1->setFocus();
        // Typing must neither change the text nor search the list.
        QTest::keyClicks(f.RzComboBox1, QStringLiteral("z"));
        QCOMPARE(f.RzComboBox1->currentText(), QStringLiteral("STATUS:Pending"));
        VERIFY_DIALOGS(w.dialogs);
    }

    void theWheelNeverChangesAnAnswer()
    {
        Window w;
        TFormLOC30& f = w.open(OpenMode::Pending, w.add(jane()));
        auto* focused = w.c<DBComboBox>(QStringLiteral("cmbA0310A"));
        auto* other = w.c<DBComboBox>(QStringLiteral("cmbA0800"));
        // From the first entry, a turn downwards would move to the next one if the box took the
        // wheel.
        other->setCurrentIndex(0);
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        QScrollArea* scroll = w.c<QScrollArea>(QStringLiteral("ScrollBox1"));
        for (DBComboBox* combo : {focused, other}) {
            // One notch down, one up and one down again: each box is tried in both directions,
            // with a net notch down that the page should take instead. The same is done for a box
            // with the focus and for one without.
            for (int delta : {-120, 120, -120}) {
                const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
                QWheelEvent wheel(at, combo->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(combo, &wheel);
            }
        }
        QCOMPARE(focused->text(), QStringLiteral("01"));
        QCOMPARE(other->currentIndex(), 0);
        QCOMPARE(f.tblMNLOC30->field(QStringLiteral("A0310A"))->asText(), QStringLiteral("01"));
        QVERIFY(scroll->verticalScrollBar()->value() > 0);  // the page scrolled instead
    }

    // Captions are compared exactly as the layout spells them, uneven spaces and capitals
    // included. Map keys count pages from 1 and tabs from 0, hence the - 1.
    void pagesCarryTheLayout()
    {
        Window w;
        TFormLOC30& f = w.open(OpenMode::Pending, w.add(jane()));
        const QMap<int, QString> captions {{1, "Page 1"}, {4, " Page 4"}, {10, "Page10"}, {26, "page26"}, {33, "Page33"}};
        for (auto it = captions.cbegin(); it != captions.cend(); ++it)
            QCOMPARE(f.Pageform->tabText(it.key() - 1), it.value());
        QCOMPARE(f.Pageform->count(), 33);
        // The number in a control's name need not match its page: ScrollBox33 sits on Page20.
        QCOMPARE(w.c<QScrollArea>(QStringLiteral("ScrollBox33"))->parentWidget(), f.control(QStringLiteral("Page20")));
        QCOMPARE(f.layout().pagePanels().at(21)->width(), 786);
        // isVisibleTo() asks whether the label itself is hidden. isVisible() would also be false
        // merely because the label's page is not in front.
        QVERIFY(!f.control(QStringLiteral("Label2028"))->isVisibleTo(&f));
        QCOMPARE(w.c<DBComboBox>(QStringLiteral("cmbA0310A"))->property("tag").toInt(), 0);
        QCOMPARE(f.control(QStringLiteral("PanelPage3"))->property("tag").toInt(), -1);

        // Tab goes through page 1 in the layout's order.
        QList<const LayoutElement*> order;
        // The list holds pointers to this page's elements, so page1 must stay alive until the walk
        // is over.
        const PageLayout page1 = LayoutLoader::load(1);
        for (const LayoutElement& e : page1.elements())
            if (e.tabOrder > 0 && e.enabled)
                order.append(&e);
        std::sort(order.begin(), order.end(), [](auto a, auto b) { return a->tabOrder < b->tabOrder; });
        f.control(order.first()->name)->setFocus();
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // Some controls pass the focus to a widget inside them, so the parent's name is
            // accepted as well.
            QVERIFY2(focus && (focus->objectName() == order.at(i)->name || focus->parentWidget()->objectName() == order.at(i)->name),
                     qPrintable(QStringLiteral("expected %1, got %2").arg(order.at(i)->name, focus ? focus->objectName() : QString())));
        }

        // A click reaches a check box through the drawing around it.
        auto* box = w.c<DBCheckBox>(QStringLiteral("chkA1000B"));
        // The click lands 6 pixels from the left edge at half height, and the field holds the new
        // value without the record being posted.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(f.tblMNLOC30->field(QStringLiteral("A1000B"))->asText(), QStringLiteral("True"));
    }

    void handlersAreRegisteredForEveryBoundName()
    {
        Window w;
        TFormLOC30& f = w.open(OpenMode::Pending, w.add(jane()));
        // The layouts refer to handlers by name, and building fails on an unknown one, so each
        // known name has to be in the registry.
        for (const QString& name : KnownHandlers::all())
            QVERIFY2(f.handlers().contains(name), qPrintable(name));
        // These names must have handlers of their own, not reserved places.
        for (const char* frame : {"FormClose", "BtnExitClick", "PageformChange", "memS10KeyUp", "RzComboBox1Change", "tblMNLOCAfterInsert"})
            QVERIFY(!f.handlers().isReserved(QString::fromLatin1(frame)));
        // A name listed as not yet written must also count as reserved, so the two answers of the
        // registry agree.
        for (const QString& name : f.handlers().notYetWrittenNames())
            QVERIFY(f.handlers().isReserved(name));

        // A diverted rule is what the layout's event runs.
        int runs = 0;
        f.handlers().divert(QStringLiteral("Page5Show"), [&](HandlerCall&) { ++runs; });
        QTest::mouseClick(f.Pageform->tabBar(), Qt::LeftButton, {}, f.Pageform->tabBar()->tabRect(4).center());
        QCOMPARE(runs, 2);  // shown, then again on the page control's change
        // Going on to the next page must not run the rule of the page being left.
        w.click(f.BtnPreviewNextPage);
        QCOMPARE(runs, 2);

        // A layout that binds an unknown name fails while the window is built.
        HandlerRegistry registry;
        // A bare builder with an empty registry. Parsing accepts the unknown name; the exception
        // has to come from build(), where names are looked up.
        QWidget host;
        LayoutBuilder builder({&host, nullptr, nullptr, nullptr, &registry});
        const PageLayout bad = LayoutLoader::parse(
            R"({"frame": true, "elements": [{"kind": "window", "name": "w", "parent": "", "x": 0, "y": 0, "w": 10, "h": 10, "events": {"show": "NoSuchHandler"}}]})",
            QStringLiteral("test"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, builder.build(bad));
    }

    void afterInsertDatesTheNewRow()
    {
        Window w;
        TFormLOC30& f = w.open(OpenMode::Pending, w.add(jane()));
        // Opening left the row in edit state; that edit is dropped first so that the insert starts
        // clean.
        f.tblMNLOC30->cancel();
        f.tblMNLOC30->insert();
        // The state is Edit, not Insert: the new row has already been saved and reopened. That is
        // also why it has a FORMID and can be read from the table below.
        QCOMPARE(f.tblMNLOC30->state(), DataSet::State::Edit);
        const qint64 id = f.tblMNLOC30->field(QStringLiteral("FORMID"))->asInt();
        QVERIFY(id > 0);
        // A fixed date can be expected here because the session runs on FakeClock. The first test
        // reads the date back instead, since the table supplies it there.
        QCOMPARE(w.stored(QStringLiteral("DATECREATED"), id).toString(), QStringLiteral("2026-03-14"));
    }

    // For a window 1001 wide, (1001 - 808) / 2 is 96.5 and is cut to 96. At exactly 808 both
    // offsets are 0 and the toolbar still fits in one row. At 683 the offset stays at 0 instead of
    // going negative, the page control shrinks to 683 and the toolbar takes two rows.
    void frameArithmetic()
    {
        const FrameRules::Placement wide = FrameRules::centre(1001, 808, 808);
        QCOMPARE(wide.pageControlLeft, 96);
        QCOMPARE(wide.pageControlWidth, 808);
        QCOMPARE(wide.toolbarLeft, 96);
        QVERIFY(!wide.toolbarInTwoRows);
        const FrameRules::Placement exact = FrameRules::centre(808, 808, 808);
        QCOMPARE(exact.pageControlLeft, 0);
        QCOMPARE(exact.toolbarLeft, 0);
        QVERIFY(!exact.toolbarInTwoRows);
        // Narrower than the toolbar: nothing is cut off on either side.
        const FrameRules::Placement narrow = FrameRules::centre(683, 808, 808);
        QCOMPARE(narrow.pageControlLeft, 0);
        QCOMPARE(narrow.pageControlWidth, 683);
        QCOMPARE(narrow.toolbarLeft, 0);
        QVERIFY(narrow.toolbarInTwoRows);
    }

    void resizingCentresThePages()
    {
        Window w;
        TFormLOC30& f = w.open(OpenMode::Pending, w.add(jane()));
        // The window opens maximized and has to leave that state before a size of its own can
        // hold. The window system may apply sizes later, so the width is waited for.
        f.setWindowState(Qt::WindowNoState);
        f.resize(1001, 700);
        QTRY_COMPARE(f.width(), 1001);
        QCOMPARE(f.Pageform->x(), 96);
        QCOMPARE(f.MyToolbar->x(), 96);
        // QRect::bottom() is y + height - 1, so a control that reaches the lower edge ends at
        // height() - 1.
        QCOMPARE(f.Pageform->geometry().bottom(), f.height() - 1);

        // Narrower than the toolbar (a 1366 x 768 screen at a scale of 2): every
        // button is in the window, the page control under the toolbar and no wider.
        f.resize(683, 384);
        QTRY_COMPARE(f.width(), 683);
        const QRect window(QPoint(), f.size());
        for (QWidget* item : f.MyToolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Hidden buttons have no place to check. The others are mapped from toolbar to window
            // coordinates before the comparison.
            if (!item->isHidden())
                QVERIFY2(window.contains(QRect(item->mapTo(&f, QPoint()), item->size())), qPrintable(item->objectName()));
        }
        QCOMPARE(f.Pageform->geometry(), QRect(0, f.MyToolbar->geometry().bottom() + 1, 683, f.height() - f.MyToolbar->height()));
        f.resize(1001, 700);
        // Widening the window again must bring the toolbar back to its single row of 30, which
        // leaves 700 - 30 = 670 for the pages.
        QTRY_COMPARE(f.MyToolbar->height(), 30);
        QCOMPARE(f.Pageform->geometry(), QRect(96, 30, 808, 670));
    }

    // Goes from the main window's button through the Add New form to the assessment window and
    // back. Two modal loops are nested, so what is seen inside them is kept in local variables and
    // checked once both have ended.
    void addNewOpensTheWindowAndTheClosedRowIsPending()
    {
        TestDatabase db;
        // The registration has to be in the table before the main window starts up.
        db.run(QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = 'RN1'"));
        FakeSystem system;
        FakeClock clock;
        ScriptedDialogs dialogs;
        Session session(db.settings(), system, clock);
        installAssessmentOpener(session);
        auto main = std::make_unique<TTendrel>(session);
        Tendrel = main.get();
        main->show();
        // Startup finishes in the event loop, so the count is not read until it is done.
        QTRY_VERIFY(main->startupDone());
        QCOMPARE(main->Label5->text(), QStringLiteral("0"));

        QString shownName;
        bool wasNew = false;
        QObject scope;  // the timer dies with the test
        // Set before Button1 is clicked, because that click returns only after the Add New form
        // has closed.
        QTimer::singleShot(0, &scope, [&] {
            Tformbeforemnloc* add = formbeforemnloc;
            QVERIFY(add);
            add->cmbA0310A->setCurrentIndex(0);
            add->DBEdit5->setText(QStringLiteral("Jane"));
            add->DBEdit6->setText(QStringLiteral("Doe"));
            QApplication::setActiveWindow(add);
            if (!QTest::qWaitForWindowActive(add))
                qWarning("Add New MNLOC did not become active");
            add->JvDBMaskEdit1->setFocus();
            QTest::keyClicks(add->JvDBMaskEdit1, QStringLiteral("123456789"));
            // Leaving the number with Tab, as a user would, comes before the check that the button
            // has been enabled.
            QTest::keyClick(add->JvDBMaskEdit1, Qt::Key_Tab);
            // Closing the form here lets the outer click return. The test then fails on the empty
            // name instead of hanging.
            if (!add->Button2->isEnabled()) {
                add->reject();
                return;
            }
            // Acts on the assessment window once its modal loop runs.
            auto* waitForWindow = new QTimer(main.get());
            // The timer pointer is captured by value because it is local to this callback; the
            // rest belongs to the test function, which waits below until the loops end. The timer
            // keeps firing until the window is visible, then stops before EXIT is clicked, so it
            // acts once.
            QObject::connect(waitForWindow, &QTimer::timeout, [&, waitForWindow] {
                if (!formLOC30 || !formLOC30->isVisible())
                    return;
                waitForWindow->stop();
                shownName = formLOC30->controlAs<DBText>(QStringLiteral("txtHdrA0500C_5"))->text();
                wasNew = formLOC30->mode() == OpenMode::New && formLOC30->isModal();
                QTest::mouseClick(formLOC30->BtnExit, Qt::LeftButton);
            });
            waitForWindow->start(10);
            // This click blocks while the assessment window is open, so the timer must already be
            // running.
            QTest::mouseClick(add->Button2, Qt::LeftButton);
        });
        QTest::mouseClick(main->Button1, Qt::LeftButton);
        QCOMPARE(shownName, QStringLiteral("Doe"));
        QVERIFY(wasNew);
        QVERIFY(!formLOC30);
        QCOMPARE(db.scalar(QStringLiteral("SELECT status FROM mnloc30")).toString(), QStringLiteral("Pending"));
        // The main window's count went from 0 to 1 without being reopened.
        QCOMPARE(main->Label5->text(), QStringLiteral("1"));
        VERIFY_DIALOGS(dialogs);
        // The opener was installed for this test's session and is set through a static call, so it
        // is cleared before the session goes away.
        AssessmentOpening::setOpener({});
        main.reset();
    }
};

// The moc file is included after this because the class with Q_OBJECT is defined in this source
// file and not in a header.
TENDREL_TEST_MAIN(TestAssessmentWindow)
#include "tst_assessmentwindow.moc"
