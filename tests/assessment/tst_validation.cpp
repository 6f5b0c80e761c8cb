#include "TestMain.h"

#include "CompleteAssessment.h"
#include "RuleScenario.h"
#include "assessment/frmvalidate.h"
#include "platform/data/Table.h"

#include <QComboBox>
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
        QVERIFY(s.window().tblMNLOC30->isEditing());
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
