#include "TestMain.h"

#include "CompleteAssessment.h"
#include "RuleScenario.h"
#include "assessment/frmvalidate.h"
#include "assessment/AssessmentRecords.h"
#include "platform/controls/DBNavigator.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Table.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// What the validation dialog showed.
struct Shown {
    QStringList lines;  // the missing items; empty when all were found
    QString title;
    bool cancelShown = false;
};

// Presses Validate; `answer` acts on the dialog while it is open.
Shown validate(RuleScenario& s, const std::function<void(TVAL&)>& answer)
{
    Shown shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!VAL || !VAL->isVisible())
            return;
        poll.stop();
        if (!VAL->VALID->isHidden())
            shown.lines = VAL->VALID->toPlainText().split(QLatin1Char('\n'));
        shown.title = VAL->Label1->text();
        shown.cancelShown = !VAL->cancel->isHidden();
        answer(*VAL);
        if (VAL)  // an answer that failed part-way must not leave the dialog open
            VAL->close();
    });
    poll.start();
    QTest::mouseClick(s.window().RzToolButton1, Qt::LeftButton);
    s.settle();
    return shown;
}

void pressOk(TVAL& dialog) { QTest::mouseClick(dialog.OK, Qt::LeftButton); }
void pressCancel(TVAL& dialog) { QTest::mouseClick(dialog.cancel, Qt::LeftButton); }
void closeByTitleBar(TVAL& dialog) { dialog.close(); }

// The complete assessment of the fixture, with changes.
QVariantMap complete(const QVariantMap& changes = {})
{
    QVariantMap row = completeAssessment();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

int lockedAuditRows(RuleScenario& s)
{
    return s.db.scalar(QStringLiteral("SELECT COUNT(*) FROM transaction_log WHERE Action = 'Locked'")).toInt();
}

}  // namespace

class TestValidation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Typed letters become capitals; Enter goes to the page, and only "A2300" moves the focus.
    void theSearchBoxGoesToThePageOfTheTypedCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("dateFocused");
        QTest::newRow("a23") << "a23" << "A23" << 2 << false;
        QTest::newRow("A2300") << "A2300" << "A2300" << 2 << true;
        QTest::newRow("i5400") << "i5400" << "I5400" << 14 << false;
        QTest::newRow("no match stays") << "K0700" << "K0700" << 4 << false;
        QTest::newRow("empty box") << "" << "" << 4 << false;
    }
    void theSearchBoxGoesToThePageOfTheTypedCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, page);
        QFETCH(bool, dateFocused);
        RuleScenario s({{QStringLiteral("A2300"), QStringLiteral("2026-03-02")}});
        s.window().goToPage(3);
        s.settle();
        QLineEdit* search = s.window().txtSearch;
        search->setFocus();
        QTest::keyClicks(search, typed);
        QCOMPARE(search->text(), shown);
        QTest::keyClick(search, Qt::Key_Return);
        s.settle();
        QCOMPARE(s.page(), page);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page %1 of 33").arg(page));
        QCOMPARE(s.focused() == QLatin1String("edtA2300"), dateFocused);
        QCOMPARE(search->text(), shown);
    }

    // A nurse fills everything, validates and locks: the realistic assessment passes
    // whatever item rules are in place.
    void aCompleteAssessmentValidatesAndLocks()
    {
        RuleScenario s(complete());
        const Shown shown = validate(s, pressOk);
        QCOMPARE(shown.lines, QStringList());
        QCOMPARE(shown.title, QStringLiteral("         ALL REQUIRED FIELDS FOUND."));
        QVERIFY(shown.cancelShown);
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), QStringLiteral("Locked"));
        QCOMPARE(lockedAuditRows(s), 1);
        QCOMPARE(s.db.scalar(QStringLiteral("SELECT Name FROM transaction_log WHERE Action = 'Locked'")).toString(),
                 QStringLiteral("Doe, Jane M"));
        QCOMPARE(s.window().RzComboBox1->currentText(), QStringLiteral("STATUS:    Locked"));
        QCOMPARE(s.window().Label2028->text(), QStringLiteral("Locked"));
        QCOMPARE(s.page(), 1);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 1 of 33"));
        QVERIFY(s.window().pnlPrinting->isHidden());
        QVERIFY(!s.window().tblMNLOC30->isEditing());  // locked: read-only from here on
    }

    // Only "ALL REQUIRED FIELDS FOUND." and no CANCEL lock; anything else leaves the assessment pending.
    void theNurseDecidesTheLock_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("page");
        QTest::newRow("all found, OK") << true << "ok" << "Locked" << 1;
        QTest::newRow("all found, CANCEL") << true << "cancel" << "Pending" << 1;
        QTest::newRow("all found, title bar") << true << "close" << "Locked" << 1;
        QTest::newRow("missing, OK goes to the first line") << false << "ok" << "Pending" << 33;
        QTest::newRow("missing, title bar") << false << "close" << "Pending" << 1;
    }
    void theNurseDecidesTheLock()
    {
        QFETCH(bool, complete);
        QFETCH(QString, answer);
        QFETCH(QString, status);
        QFETCH(int, page);
        RuleScenario s(::complete(complete ? QVariantMap() : QVariantMap {{QStringLiteral("S11A"), QVariant()}}));
        s.window().goToPage(9);
        const std::function<void(TVAL&)> act = answer == QLatin1String("ok") ? pressOk
            : answer == QLatin1String("cancel")                            ? pressCancel
                                                                             : closeByTitleBar;
        const Shown shown = validate(s, act);
        QCOMPARE(shown.lines, complete ? QStringList() : QStringList {QStringLiteral("S11A")});
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), status);
        QCOMPARE(lockedAuditRows(s), status == QLatin1String("Locked") ? 1 : 0);
        QCOMPARE(s.window().RzComboBox1->currentText(), QStringLiteral("STATUS:    ") + status);
        QCOMPARE(s.page(), page);
        QVERIFY(!VAL);
    }

    // Enter presses the focused button, and OK from anywhere else in the dialog.
    void enterPressesTheFocusedButtonElseOk_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("page");
        QTest::newRow("missing, OK") << false << "OK" << "Pending" << 33;
        QTest::newRow("missing, the list") << false << "VALID" << "Pending" << 33;
        QTest::newRow("all found, OK") << true << "OK" << "Locked" << 1;
        QTest::newRow("all found, CANCEL") << true << "cancel" << "Pending" << 1;
    }
    void enterPressesTheFocusedButtonElseOk()
    {
        QFETCH(bool, complete);
        QFETCH(QString, focused);
        QFETCH(QString, status);
        QFETCH(int, page);
        RuleScenario s(::complete(complete ? QVariantMap() : QVariantMap {{QStringLiteral("S11A"), QVariant()}}));
        s.window().goToPage(9);
        bool closedByEnter = false;
        validate(s, [&](TVAL& dialog) {
            QWidget* target = dialog.findChild<QWidget*>(focused);
            target->setFocus(Qt::TabFocusReason);
            QTest::keyClick(target, Qt::Key_Return);
            closedByEnter = !VAL;
        });
        QVERIFY(closedByEnter);
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), status);
        QCOMPARE(s.page(), page);
    }

    // Status and audit row go together: a failing audit row leaves the status, and the panel goes.
    void aFailedLockWritesNothing()
    {
        RuleScenario s(complete({{QStringLiteral("status"), QStringLiteral("Pending")}}));
        s.db.run(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON transaction_log BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        s.dialogs.expectErrorContaining(QStringLiteral("injected"));
        validate(s, pressOk);
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), QStringLiteral("Pending"));
        QCOMPARE(lockedAuditRows(s), 0);
        QVERIFY(s.window().pnlPrinting->isHidden());
        QVERIFY(s.window().tblMNLOC30->isEditing());
        QCOMPARE(s.window().RzComboBox1->currentText(), QStringLiteral("STATUS:    Pending"));
    }

    // A check that fails part-way offers no lock; the next Validate starts afresh.
    void aFailedCheckOffersNoLock()
    {
        // The check clears a mood frequency after "no response"; that write fails once.
        RuleScenario s(complete({{QStringLiteral("status"), QStringLiteral("Pending")},
                                 {QStringLiteral("D0200B1"), QStringLiteral("9")}, {QStringLiteral("D0200B2"), QStringLiteral("2")}}));
        // The page's own rule would clear it on the way through the pages; here only the check does.
        s.window().handlers().divert(QStringLiteral("Page6Show"), [](HandlerCall&) {});
        s.db.run(QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE OF D0200B2 ON mnloc30 WHEN NEW.D0200B2 IS NOT OLD.D0200B2 "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        s.dialogs.expectErrorContaining(QStringLiteral("injected"));
        const Shown failed = validate(s, pressOk);
        QVERIFY(failed.title.isEmpty());  // no dialog, so no OK that could lock
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), QStringLiteral("Pending"));
        QCOMPARE(lockedAuditRows(s), 0);
        QVERIFY(s.window().pnlPrinting->isHidden());
        QVERIFY(s.window().tblMNLOC30->isEditing());
        QVERIFY(!s.window().RzToolButton1->isHidden());

        s.db.run(QStringLiteral("DROP TRIGGER fail"));
        s.window().handlers().restore(QStringLiteral("Page6Show"));
        const Shown shown = validate(s, pressOk);
        QCOMPARE(shown.title, QStringLiteral("         ALL REQUIRED FIELDS FOUND."));
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), QStringLiteral("Locked"));
        QVERIFY(s.stored(QStringLiteral("D0200B2")).isNull());
        QCOMPARE(lockedAuditRows(s), 1);
    }

    // Once locked, the window takes no input and its rules write nothing, as
    // when it is opened from Locked Forms; what still tries is refused below it.
    void theLockTurnsTheWindowReadOnly()
    {
        RuleScenario s(complete());
        AssessmentRecords::ensureLockGuard(s.db.connection());
        validate(s, pressOk);
        TFormLOC30& form = s.window();
        const QString locked = s.wholeRow();
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), QStringLiteral("Locked"));
        QVERIFY(form.RzToolButton1->isHidden());
        QVERIFY(!form.tblMNLOC30->isEditing());
        for (QWidget* panel : form.layout().pagePanels())
            QVERIFY2(!panel->isEnabled(), qPrintable(panel->objectName()));

        // The nurse types, moves through the pages and posts.
        auto* first = s.c<QLineEdit>(QStringLiteral("DBEdit5"));  // the first name
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("X"));
        for (int page : {2, 6, 25, 32, 1})
            s.showPage(page);
        form.ruleContext().write({{QStringLiteral("A0500A"), QStringLiteral("Y")}});
        QTest::mouseClick(form.RzDBNavigator1->postButton(), Qt::LeftButton);
        s.settle();
        QCOMPARE(first->text(), QStringLiteral("Jane"));
        QCOMPARE(s.wholeRow(), locked);

        // A write that goes round the window is refused by the records.
        form.tblMNLOC30->edit();
        form.tblMNLOC30->field(QStringLiteral("A0500A"))->setText(QStringLiteral("Z"));
        QVERIFY_THROWS_EXCEPTION(DbError, form.tblMNLOC30->post());
        form.tblMNLOC30->cancel();
        QCOMPARE(s.wholeRow(), locked);

        // Closing keeps it as it is.
        QTest::mouseClick(form.BtnExit, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(s.wholeRow(), locked);
    }

    // The checks list what is missing in their fixed order; each row is the complete assessment with changes.
    void missingItemsAreListedInOrder_data()
    {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QStringList>("lines");
        const QVariant none;
        const auto row = [](const char* name, const QVariantMap& changes, const QString& lines) {
            QTest::newRow(name) << changes << lines.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        QVariantMap noTherapy;
        for (const char* code : {"O0400A1", "O0400A2", "O0400A3", "O0400A3A", "O0400B1", "O0400B2", "O0400B3", "O0400B3A", "O0400C1",
                                 "O0400C2", "O0400C3", "O0400C3A", "O0400C4", "O0400C5", "O0400C6", "O0400D1", "O0400E1", "O0400F1"})
            noTherapy.insert(QString::fromLatin1(code), none);
        row("nothing missing", {}, "");
        row("no therapy at all", noTherapy,
            "O0400A1 O0400A2 O0400A3 O0400B1 O0400B2 O0400B3 O0400C1 O0400C2 O0400C3 O0400D1 O0400E1 O0400F1");
        row("respiratory 20 minutes on no day", {{"O0400D1", 20}, {"O0400D2", "0"}}, "O0400D2");
        row("respiratory 14 minutes on no day", {{"O0400D1", 14}, {"O0400D2", "0"}}, "");
        row("co-treated therapy on no day", {{"O0400C4", "0"}}, "O0400C4");
        row("mood symptom without answer", {{"D0200B1", none}}, "D0200B1");
        row("no response clears the frequency", {{"D0200B1", "9"}, {"D0200B2", "2"}}, "");
        row("delirium and tube feeding items renamed",
            {{"C1300B", none}, {"K0510Z", none}, {"K0510B", 1}, {"K0700A", none}, {"K0700B", "1"}}, "C1310B K0710A");
        row("both pain scales empty", {{"J0600A", none}}, "J0600A J0600B");
        row("verbal pain scale answered", {{"J0600A", none}, {"J0600B", "2"}}, "");
        row("interpreter without language", {{"A1100A", "1"}}, "A1100B");
        row("initial assessment without physician signature", {{"S7ECKBOX", none}}, "S7");
        row("annual assessment without physician signature", {{"A0310A", "03"}, {"S7ECKBOX", none}, {"A1550Z", none}}, "");
        row("adult of an annual assessment", {{"A0310A", "03"}, {"A0900", "1996-01-20"}, {"A1550Z", none}, {"S7ECKBOX", none}}, "");
        // Items skipped by a gateway are not asked for, even when their own controls stay enabled.
        row("comatose", {{"B0100", "1"}}, "");
        QVariantMap noBims {{"C0100", "0"}};
        for (const char* code : {"C0200", "C0300A", "C0300B", "C0300C", "C0400A", "C0400B", "C0400C", "C0500"})
            noBims.insert(QString::fromLatin1(code), none);
        row("cognition interview not conducted", noBims, "C0700 C0800 C1000 C0900");
        row("mood interview not conducted", {{"D0100", "0"}},
            "D0500A1 D0500B1 D0500C1 D0500D1 D0500E1 D0500F1 D0500G1 D0500H1 D0500I1 D0500J1 "
            "D0500A2 D0500B2 D0500C2 D0500D2 D0500E2 D0500F2 D0500G2 D0500H2 D0500I2 D0500J2");
        row("first diagnosis without code", {{"I8000ACODE", none}, {"I8000ADESC", none}}, "I8000");
        row("several sections", {{"S11B", none}, {"S1C", none}, {"H0100Z", none}, {"N0300", none}, {"A2300", none}},
            "S11B S1C A2300 N0300 H0100");
    }
    void missingItemsAreListedInOrder()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(QStringList, lines);
        RuleScenario s(complete(changes));
        QCOMPARE(validate(s, pressOk).lines, lines);
    }

    // Empty minutes become "0"; a row without minutes loses its days and dates; rows D to F keep theirs closed.
    void aRowWithoutMinutesLosesItsDaysAndDates()
    {
        RuleScenario s(complete({{QStringLiteral("O0400C1"), QVariant()}, {QStringLiteral("O0400C2"), QVariant()},
                                 {QStringLiteral("O0400C3"), QVariant()}, {QStringLiteral("O0400C3A"), QVariant()},
                                 {QStringLiteral("O0400D1"), QVariant()}, {QStringLiteral("O0400D2"), QStringLiteral("3")}}));
        const Shown shown = validate(s, pressOk);
        QCOMPARE(shown.lines, QStringLiteral("O0400C1 O0400C2 O0400C3 O0400D1").split(QLatin1Char(' ')));
        for (const char* minutes : {"O0400C1", "O0400C2", "O0400C3", "O0400D1"})
            QCOMPARE(s.stored(QString::fromLatin1(minutes)).toInt(), 0);
        for (const char* gone : {"O0400C4", "O0400C5", "O0400C6"})
            QVERIFY2(s.stored(QString::fromLatin1(gone)).isNull(), gone);
        for (const char* closed : {"cmbO0400C4", "edtO0400C5", "edtO0400C6", "cmbO0400D2"})
            QVERIFY2(!s.enabled(QString::fromLatin1(closed)), closed);
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), QStringLiteral("Pending"));
    }

    // Minutes that are no number stop the validation with one message before anything changes.
    void minutesThatAreNoNumberStopTheValidation()
    {
        RuleScenario s(complete({{QStringLiteral("status"), QStringLiteral("Pending")}}));
        s.window().ruleContext().showText(s.w(QStringLiteral("edtO0400E1")), QStringLiteral("-"));
        s.dialogs.expect(Dialogs::Kind::Error, QStringLiteral("\"-\" is not a whole number. Please enter digits only."));
        const Shown shown = validate(s, pressOk);
        QVERIFY(shown.title.isEmpty());  // no dialog
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), QStringLiteral("Pending"));
        QVERIFY(s.window().pnlPrinting->isHidden());
        QVERIFY(s.window().tblMNLOC30->isEditing());
    }

    // Typing and closing while the pages are walked reach nothing.
    void inputDuringTheWalkIsDropped()
    {
        RuleScenario s(complete());
        TFormLOC30& form = s.window();
        form.handlers().divert(QStringLiteral("Page2Show"), [&form](HandlerCall&) {
            QCoreApplication::postEvent(form.txtSearch, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
            QCoreApplication::postEvent(&form, new QCloseEvent);
        });
        validate(s, pressCancel);
        QCOMPARE(form.txtSearch->text(), QString());
        QVERIFY(form.isVisible());
    }

    // Validate names a value the record holds (the birth date, checked as the
    // focus leaves it; the assessment date, listed as missing) and puts the
    // focus back into its box with the text selected: what the nurse types
    // replaces the value, the box holds exactly that, and Post stores it.
    void aValueValidateNamesIsReplacedByWhatIsTyped_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("warning");  // none: listed by the dialog
        QTest::addColumn<QDate>("typed");
        QTest::newRow("birth date still to come") << "A0900" << "2079-06-06" << "JvDBDatePickerEdit1"
                                                  << "Warning!! You entered a date that has not passed!" << QDate(1941, 5, 10);
        QTest::newRow("birth date today") << "A0900" << "2026-03-14" << "JvDBDatePickerEdit1"
                                          << "Warning!! You have entered today 's date." << QDate(1941, 5, 10);
        QTest::newRow("assessment date that is no date") << "A2300" << "1941-13-45" << "edtA2300" << "" << QDate(2026, 3, 10);
    }
    void aValueValidateNamesIsReplacedByWhatIsTyped()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, box);
        QFETCH(QString, warning);
        QFETCH(QDate, typed);
        RuleScenario s(complete({{column, stored}, {QStringLiteral("status"), QStringLiteral("Pending")}}));
        auto* edit = s.c<QLineEdit>(box);
        if (!warning.isEmpty()) {
            s.focusOn(box);
            s.dialogs.expect(Dialogs::Kind::Plain, warning);
            QCOMPARE(validate(s, pressOk).title, QString());  // held: no dialog
        } else {
            QCOMPARE(validate(s, pressOk).lines, QStringList {column});
        }
        VERIFY_DIALOGS(s.dialogs);
        s.window().activateWindow();  // as the desktop does when the dialog closes
        QVERIFY(QTest::qWaitForWindowActive(&s.window()));
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), edit->text());

        const QString date = Field::formatDate(typed);
        QTest::keyClicks(edit, date);
        QCOMPARE(edit->text(), date);
        QTest::mouseClick(s.window().RzDBNavigator1->postButton(), Qt::LeftButton);
        s.settle();
        VERIFY_DIALOGS(s.dialogs);
        QCOMPARE(s.stored(column).toString(), typed.toString(Qt::ISODate));
        QCOMPARE(edit->text(), date);
    }

    // A double click on a listed item goes to its page and closes the dialog.
    void aDoubleClickedLineGoesToItsPage()
    {
        RuleScenario s(complete({{QStringLiteral("D0200B1"), QStringLiteral("1")}, {QStringLiteral("D0200B2"), QVariant()}}));
        const Shown shown = validate(s, [](TVAL& dialog) {
            QTextCursor line(dialog.VALID->document()->findBlockByNumber(0));
            const QPoint at = dialog.VALID->cursorRect(line).center();
            QTest::mouseClick(dialog.VALID->viewport(), Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
            QCOMPARE(dialog.VALID->textCursor().selectedText(), QStringLiteral("D0200B2"));
            QTest::mouseDClick(dialog.VALID->viewport(), Qt::LeftButton, {}, at);
        });
        QCOMPARE(shown.lines, QStringList {QStringLiteral("D0200B2")});
        QCOMPARE(s.page(), 6);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page 6 of 33"));
        QCOMPARE(s.stored(QStringLiteral("status")).toString(), QStringLiteral("Pending"));
    }
};

TENDREL_TEST_MAIN(TestValidation)
#include "tst_validation.moc"
