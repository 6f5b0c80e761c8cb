#include "TestMain.h"

#include "ScriptedDialogs.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/StyleManager.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>

class TestUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void guardEndsTheActionAtTheFailingStepAndShowsTheError()
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Error, QStringLiteral("disk full"));
        QStringList steps;
        const bool ok = guarded([&] {
            steps << QStringLiteral("first");
            throw std::runtime_error("disk full");
            steps << QStringLiteral("second");
        });
        QVERIFY(!ok);
        QCOMPARE(steps, QStringList {QStringLiteral("first")});
        VERIFY_DIALOGS(dialogs);
    }

    void guardedHandlersServeSignalsWithArguments()
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Error, QStringLiteral("refused"));
        QObject sender;
        int calls = 0;
        QObject::connect(&sender, &QObject::objectNameChanged, &sender, guard(nullptr, [&] {
            ++calls;
            throw std::runtime_error("refused");
        }));
        sender.setObjectName(QStringLiteral("x"));
        QCOMPARE(calls, 1);
        VERIFY_DIALOGS(dialogs);
    }

    void scriptReportsMissingAndUnexpectedBoxes()
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Sure?"), Dialogs::Button::No);
        QVERIFY(!dialogs.verify());
        QCOMPARE(Dialogs::confirm(QStringLiteral("Sure?")), Dialogs::Button::No);
        QVERIFY(dialogs.verify());
        Dialogs::information(QStringLiteral("surprise"));
        QVERIFY(dialogs.problems().contains(QStringLiteral("unexpected box: information \"surprise\"")));
        dialogs.clear();
    }

    void realBoxesShowMarkupAsPlainText()
    {
        const QString text = QStringLiteral("<h1 style=\"color:red\">Call 555-0100</h1><img src=x>");
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QObject scope;  // the timer dies with the test
        QTimer::singleShot(0, &scope, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                format = box->textFormat();
                shown = box->text();
                box->accept();
            }
        });
        MessageBoxes::install();
        Dialogs::error(text);
        Dialogs::setProvider(nullptr);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    void busyCursorIsRestoredWhenAnErrorLeavesTheScope()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        try {
            BusyCursor busy;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            throw std::runtime_error("failed");
        } catch (const std::exception&) {
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void startupEndsInCyanDusk()
    {
        ScriptedDialogs dialogs;
        StyleManager::instance().selectStartupStyle();
        QCOMPARE(StyleManager::instance().current(), QStringLiteral("Auric"));
        StyleManager::instance().applyStyle();
        QCOMPARE(StyleManager::instance().current(), QStringLiteral("Cyan Dusk"));
        // The program's windows are marked for the sheet's rules; a window that keeps its own look is not.
        QVERIFY(!qApp->styleSheet().isEmpty());
        QWidget styled;
        new QWidget(&styled);
        QWidget ownLook;
        StyleManager::keepOwnLook(&ownLook);
        auto* popup = new QWidget(&ownLook, Qt::Popup);
        popup->ensurePolished();
        QCOMPARE(styled.property("tendrelStyled").toBool(), true);
        QCOMPARE(ownLook.property("tendrelStyled").toBool(), false);
        QCOMPARE(popup->property("tendrelStyled").toBool(), false);
        QVERIFY(StyleManager::keepsOwnLook(popup));
        // A control with a sheet of its own keeps the font its window gives it.
        QWidget window;
        window.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        auto* label = new QLabel(QStringLiteral("Pending"), &window);
        label->setStyleSheet(QStringLiteral("color: blue;"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(label->font().pointSize(), 8);
        // So does a control of a window opened over a styled one, also one that derives its own font.
        QDialog list(&window);
        list.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        auto* title = new QLabel(QStringLiteral("PENDING FORMS"), &list);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(title->font().pointSize(), 8);
        QVERIFY(!StyleManager::instance().trySelect(QStringLiteral("No Such Style")));
        VERIFY_DIALOGS(dialogs);
    }
};

TENDREL_TEST_MAIN(TestUi)
#include "tst_ui.moc"
