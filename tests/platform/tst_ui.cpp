/*
 * Qt Test cases for the dialog, cursor, style and window-placement helpers. Tests that expect
 * message boxes either put a ScriptedDialogs object in place of the boxes and check its record at
 * the end, or install the real boxes and close them from a timer that fires while the box is open.
 * The text, placement and scrolling helpers are tested as plain functions from tables of rows. The
 * dialog provider, the override cursor and the style manager are shared by the whole process, so a
 * test that changes the first two puts them back, and the style test runs last.
 */
#include "TestMain.h"

#include "ScriptedDialogs.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/MessageText.h"
#include "platform/ui/SplashArea.h"
#include "platform/ui/StyleManager.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>

#include <stdexcept>

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without the ending, which then runs once per row
// and reads its columns with QFETCH.
class TestUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void guardEndsTheActionAtTheFailingStepAndShowsTheError()
    {
        ScriptedDialogs dialogs;
        // The script must know the box before the action runs, because a box that was not
        // announced counts as a problem.
        dialogs.expect(Dialogs::Kind::Error, QStringLiteral("disk full"));
        QStringList steps;
        const bool ok = guarded([&] {
            steps << QStringLiteral("first");
            throw std::runtime_error("disk full");
            steps << QStringLiteral("second");
        });
        // The exception stops inside guarded(), which reports it as false. The list then holds
        // "first" alone, which shows that the steps before the throw keep their effect and nothing
        // after it runs.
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
        // The signal carries the new name while the handler takes no arguments, so what guard()
        // returns has to accept arguments and drop them. It must also catch the exception, since
        // Qt does not support throwing out of a slot into the code that emitted the signal.
        QObject::connect(&sender, &QObject::objectNameChanged, &sender, guard(nullptr, [&] {
            ++calls;
            throw std::runtime_error("refused");
        }));
        // The name changes from empty to "x", so the signal is emitted once. The connection is
        // direct within one thread, and the handler has finished when this call returns.
        sender.setObjectName(QStringLiteral("x"));
        QCOMPARE(calls, 1);
        VERIFY_DIALOGS(dialogs);
    }

    void scriptReportsMissingAndUnexpectedBoxes()
    {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Sure?"), Dialogs::Button::No);
        // An announced box that has not been shown yet makes verify() fail. Once confirm() has
        // asked for it and received the scripted No, the same call succeeds.
        QVERIFY(!dialogs.verify());
        QCOMPARE(Dialogs::confirm(QStringLiteral("Sure?")), Dialogs::Button::No);
        QVERIFY(dialogs.verify());
        Dialogs::information(QStringLiteral("surprise"));
        QVERIFY(dialogs.problems().contains(QStringLiteral("unexpected box: information \"surprise\"")));
        // The surprise box was provoked on purpose, so its record is dropped before the script
        // goes out of scope.
        dialogs.clear();
    }

    void realBoxesShowMarkupAsPlainText()
    {
        const QString text = QStringLiteral("<h1 style=\"color:red\">Call 555-0100</h1><img src=x>");
        QString shown;
        // Starts at a value other than the expected one, so the comparison below fails if the
        // timer never finds a box.
        Qt::TextFormat format = Qt::AutoText;
        QObject scope;  // the timer dies with the test
        // The timer has to be set before the box opens: Dialogs::error() blocks in the box's own
        // event loop, and that loop is what runs this lambda. Without accept() the box would stay
        // open and the test would hang.
        QTimer::singleShot(0, &scope, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                format = box->textFormat();
                shown = box->text();
                box->accept();
            }
        });
        MessageBoxes::install();
        Dialogs::error(text);
        // Taken out before the comparisons, because a failing QCOMPARE returns from the test at
        // once and would leave the real boxes in place for the tests that follow.
        Dialogs::setProvider(nullptr);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    void longTextsShowTheirStartAndKeepTheRestUnderDetails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");    // the start of what the box shows
        QTest::addColumn<bool>("details");
        const QString sentence = QStringLiteral("The local database could not be read. ");
        QStringList lines;
        for (int i = 1; i <= 30; ++i)
            lines << QStringLiteral("mismatch in column %1").arg(i);
        QTest::newRow("a sentence") << sentence << sentence << false;
        // 25 lines are the most that pass uncut. With 30, the first 25 are shown, followed by the
        // ellipsis, and the details are filled.
        QTest::newRow("25 lines") << lines.mid(0, 25).join(QLatin1Char('\n')) << lines.mid(0, 25).join(QLatin1Char('\n')) << false;
        QTest::newRow("30 lines") << lines.join(QLatin1Char('\n')) << lines.mid(0, 25).join(QLatin1Char('\n')) + QStringLiteral(" …") << true;
        QTest::newRow("a fault of a megabyte") << QStringLiteral("Fault: ") + QStringLiteral("server error ").repeated(80000)
                                               << QStringLiteral("Fault: server error server error") << true;
        // A word without a space offers no place to wrap, so a break is forced after 100
        // characters.
        QTest::newRow("3.5 MB of one word") << QString(3500000, QLatin1Char('x')) << QString(100, QLatin1Char('x')) + QLatin1Char('\n') << true;
    }
    void longTextsShowTheirStartAndKeepTheRestUnderDetails()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, details);
        const MessageText::BoxText boxText = MessageText::split(text);
        QVERIFY2(boxText.shown.startsWith(shown), qPrintable(boxText.shown.left(200)));
        // The limit allows for what split() adds: a line break per 100 characters, and 40
        // characters for the closing notice, which takes 33 with its ellipsis and two line breaks.
        QVERIFY(boxText.shown.size() <= MessageText::kShownCharacters + MessageText::kShownCharacters / 100 + 40);
        QVERIFY(boxText.shown.count(QLatin1Char('\n')) <= MessageText::kShownCharacters / 100 + MessageText::kShownLines + 2);
        QCOMPARE(!boxText.details.isEmpty(), details);
        // A text that fits must come back unchanged, without added breaks or a notice. The checks
        // after this one apply to cut texts.
        if (!details) {
            QCOMPARE(boxText.shown, text);
            return;
        }
        QVERIFY(boxText.shown.endsWith(QStringLiteral(" …\n\n(More is under Show Details.)")));
        // The details read as the text, broken into lines a box lays out quickly.
        const auto squeezed = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
        QString read = boxText.details;
        if (text.size() > MessageText::kDetailCharacters) {
            QVERIFY2(read.endsWith(QStringLiteral(" more characters are not shown.)")), qPrintable(read.right(80)));
            // Cuts off the closing note about the characters left out, so that what remains can be
            // compared with the start of the text. It may fall at most a tenth short of the limit,
            // which leaves room to end at a convenient place.
            read.truncate(read.lastIndexOf(QStringLiteral("\n\n(… ")));
            QVERIFY(read.size() >= MessageText::kDetailCharacters * 9 / 10);
            QVERIFY(squeezed(text).startsWith(squeezed(read)));
        } else {
            QCOMPARE(squeezed(read), squeezed(text));
        }
        QVERIFY(boxText.details.size() <= MessageText::kDetailCharacters + MessageText::kDetailCharacters / 500 + 80);
        for (const QStringView line : QStringView(boxText.details).split(QLatin1Char('\n')))
            QVERIFY(line.size() <= 1000);
    }

    // A value quoted in a one-line message: a control character in it is named, never kept.
    void controlCharactersAreNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("a NUL") << QStringLiteral("SEND%1ER").arg(QChar(0)) << "SEND<U+0000>ER";
        QTest::newRow("a tab and a line break") << "a\tb\nc" << "a<U+0009>b<U+000A>c";
        QTest::newRow("DEL and a C1 control") << QStringLiteral("x%1y%2").arg(QChar(0x7F), QChar(0x85)) << "x<U+007F>y<U+0085>";
        // Joined from pieces because arg() reads up to two digits after the percent sign: in
        // "54%13" it would see place marker 13 and swallow the 3.
        QTest::newRow("a NUL between digits") << QStringLiteral("54") + QChar(0) + QStringLiteral("3") << "54<U+0000>3";
        QTest::newRow("a line and a paragraph separator") << QStringLiteral("Rod%1rig%2uez").arg(QChar(0x2028), QChar(0x2029))
                                                          << "Rod<U+2028>rig<U+2029>uez";
        // The joiner U+200D is a format character and not a control, so it stays as it is, like
        // the letter outside ASCII.
        QTest::newRow("letters, a space and a joiner") << QStringLiteral("Zoë %1!").arg(QChar(0x200D)) << QStringLiteral("Zoë %1!").arg(QChar(0x200D));
    }
    void controlCharactersAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        QCOMPARE(MessageText::withControlsNamed(text), named);
    }

    void aRealBoxShowsALongTextsStartWithTheRestUnderDetails()
    {
        const QString text = QStringLiteral("The web service refused the request: ") + QStringLiteral("stack frame ").repeated(90000);
        QString shown;
        QString details;
        QObject scope;  // the timer dies with the test
        QTimer::singleShot(0, &scope, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                details = box->detailedText();
                box->accept();
            }
        });
        MessageBoxes::install();
        Dialogs::error(text);
        Dialogs::setProvider(nullptr);
        QVERIFY(shown.startsWith(QStringLiteral("The web service refused the request: stack frame")));
        QVERIFY(shown.size() < 1300);
        // The details repeat the text from its beginning, not from the point where the box stops,
        // so they can be read or copied on their own.
        QVERIFY(details.startsWith(QStringLiteral("The web service refused the request: stack frame")));
        QVERIFY(details.size() <= MessageText::kDetailCharacters + 1000);
    }

    void busyCursorIsRestoredWhenAnErrorLeavesTheScope()
    {
        // The check at the end means something only if no override cursor was set before, as Qt
        // keeps these cursors on a stack.
        QVERIFY(!QGuiApplication::overrideCursor());
        try {
            BusyCursor busy;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // Leaving the block by an exception destroys busy before the handler is entered, and
            // its destructor is what has to take the wait cursor away.
            throw std::runtime_error("failed");
        } catch (const std::exception&) {
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A window that must stay in reach moves out from under an area that
    // shows over it, as little as it takes, and stays whole on the screen:
    // where no side of the area has room, it lies where it is under the
    // least of the area (a wait window beside the splash on a small screen).
    void windowsGoClearOfAnAreaThatShowsOverThem_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("keepClear");
        QTest::addColumn<QRect>("free");
        QTest::addColumn<QPoint>("placed");
        const QRect screen(0, 0, 1280, 800);
        const QRect middle(480, 325, 320, 150);  // bottom 474, right 799
        QTest::newRow("already clear") << QRect(100, 100, 200, 100) << middle << screen << QPoint(100, 100);
        // Eight free pixels lie between the two: the area's last row is 474, rows 475 to 482 stay
        // empty, and the window starts at 483. The sides are tried in the order below, above,
        // right, left.
        QTest::newRow("over it: just below") << QRect(540, 350, 200, 110) << middle << screen << QPoint(540, 483);
        // Below gives y = 449 + 9 = 458. At x = 1200 the window would end at 1400, so it slides
        // left to 1280 - 200 = 1080.
        QTest::newRow("below runs off the right: slid back") << QRect(1200, 400, 200, 110) << QRect(1100, 300, 180, 150) << screen
                                                             << QPoint(1080, 458);
        QTest::newRow("no room below: above") << QRect(540, 700, 200, 110) << QRect(480, 640, 320, 150) << screen << QPoint(540, 522);
        QTest::newRow("no room below or above: right") << QRect(500, 100, 200, 700) << QRect(400, 0, 300, 800) << screen
                                                       << QPoint(708, 100);
        QTest::newRow("no room below, above or right: left") << QRect(1000, 100, 200, 700) << QRect(900, 0, 380, 800) << screen
                                                             << QPoint(692, 100);
        QTest::newRow("as big as the screen: on it") << QRect(0, 0, 1280, 800) << middle << screen << QPoint(0, 0);
        // The splash in the middle of a free area of 683 x 344 and of 480 x 240.
        const QRect small(0, 0, 683, 344);
        // No side has room for the window and the gap, so x stays and the window goes to the
        // lowest place that is still whole: 344 - 116 = 228.
        QTest::newRow("683 x 344: at the foot") << QRect(192, 114, 300, 116) << SplashArea::within(small) << small << QPoint(192, 228);
        const QRect smallest(0, 0, 480, 240);
        QTest::newRow("480 x 240: at the foot")
            << QRect(90, 62, 300, 116) << SplashArea::within(smallest) << smallest << QPoint(90, 124);
        // At the top the window covers rows 0 to 115 and shares 6 with the area, which starts at
        // 110. At the foot it would start at 134 and share 106, so the top wins.
        QTest::newRow("no room beside it: at the top, under the least")
            << QRect(210, 60, 300, 116) << QRect(200, 110, 320, 130) << QRect(0, 0, 700, 250) << QPoint(210, 0);
        const QRect beside = small.translated(1280, 0);
        QTest::newRow("a screen that does not start at the corner")
            << QRect(1500, 114, 300, 116) << SplashArea::within(beside) << beside << QPoint(1500, 228);
    }
    void windowsGoClearOfAnAreaThatShowsOverThem()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, keepClear);
        QFETCH(QRect, free);
        QFETCH(QPoint, placed);
        const QPoint at = clearOf(frame, keepClear, free);
        QCOMPARE(at, placed);
        QVERIFY(free.contains(QRect(at, frame.size())));
    }

    // The view of a scrolled content moves as little as it takes to show a
    // box whole, with a margin where the view has room for one; a box longer
    // than the view shows its start.
    void aBoxIsScrolledWholeIntoView_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QPoint>("start");
        // The view: 400 x 300 of the content, from (100, 200).
        QTest::newRow("in view: stays") << QRect(150, 250, 100, 24) << QPoint(100, 200);
        // The box ends at 600 + 24 = 624. With the margin of 4 the view must end at 628, and being
        // 300 high it starts at 328.
        QTest::newRow("below: its foot and the margin at the bottom") << QRect(150, 600, 100, 24) << QPoint(100, 328);
        QTest::newRow("above: its top and the margin at the top") << QRect(150, 50, 100, 24) << QPoint(100, 46);
        QTest::newRow("past the right edge by its button") << QRect(420, 250, 120, 24) << QPoint(144, 200);
        QTest::newRow("left of the view") << QRect(10, 250, 120, 24) << QPoint(6, 200);
        QTest::newRow("below and right") << QRect(450, 520, 100, 24) << QPoint(154, 248);
        QTest::newRow("as high as the view: no margin") << QRect(150, 520, 100, 300) << QPoint(100, 520);
        // Two pixels are left over, less than two margins of 4, so the margin shrinks to 1 and the
        // view starts at 520 - 1 = 519.
        QTest::newRow("one pixel less: half of it each side") << QRect(150, 520, 100, 298) << QPoint(100, 519);
        QTest::newRow("wider than the view: its start") << QRect(20, 250, 700, 24) << QPoint(20, 200);
    }
    void aBoxIsScrolledWholeIntoView()
    {
        QFETCH(QRect, box);
        QFETCH(QPoint, start);
        const QRect view(100, 200, 400, 300);
        QCOMPARE(scrolledToShow(box, view, 4), start);
    }

    // A box that takes the focus comes whole into view: a spin box with its
    // arrows, not only the text cursor in its edit.
    void aFocusedBoxComesWholeIntoView()
    {
        QScrollArea area;
        area.resize(200, 100);
        auto* content = new QWidget;
        content->setFixedSize(600, 400);
        auto* first = new QLineEdit(content);
        first->setGeometry(10, 10, 100, 24);
        auto* spin = new QSpinBox(content);
        // Far outside the part first visible, about 200 x 100 from the corner, so the box can be
        // seen only after scrolling in both directions.
        spin->setGeometry(440, 300, 120, 24);
        area.setWidget(content);
        keepFocusedBoxInView(&area);
        area.show();
        QApplication::setActiveWindow(&area);
        // A widget gets the keyboard focus only in an active window, so the focus changes below
        // must wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&area));
        first->setFocus(Qt::TabFocusReason);
        spin->setFocus(Qt::TabFocusReason);
        QVERIFY(spin->hasFocus());
        // The visible region is clipped by the scroll area's viewport. It equals the whole
        // rectangle only when no edge of the spin box, arrows included, is cut off.
        QCOMPARE(spin->visibleRegion().boundingRect(), spin->rect());
    }

    void startupEndsInCyanDusk()
    {
        // Nothing is announced, so a box shown at any point of the style change would fail the
        // check at the end.
        ScriptedDialogs dialogs;
        // Startup has two steps: this one leaves "Auric" as the current style, and applyStyle()
        // then moves on to "Cyan Dusk". The style stays set for the rest of the process, so a test
        // added after this one would run under it.
        StyleManager::instance().selectStartupStyle();
        QCOMPARE(StyleManager::instance().current(), QStringLiteral("Auric"));
        StyleManager::instance().applyStyle();
        QCOMPARE(StyleManager::instance().current(), QStringLiteral("Cyan Dusk"));
        // The program's windows are marked for the sheet's rules; a window that keeps its own look is not.
        QVERIFY(!qApp->styleSheet().isEmpty());
        QWidget styled;
        // The window is neither shown nor polished here. It is given a child, and must carry the
        // mark by then.
        new QWidget(&styled);
        QWidget ownLook;
        StyleManager::keepOwnLook(&ownLook);
        // A popup is a window of its own, yet it must follow its parent's exemption. Polishing it
        // by hand lets the marking take place without showing it.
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
        // QFontInfo names the font really in use, not the one asked for, so this check needs
        // Liberation Sans to be installed.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(label->font().pointSize(), 8);
        // So does a control of a window opened over a styled one, also one that derives its own font.
        QDialog list(&window);
        list.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        auto* title = new QLabel(QStringLiteral("PENDING FORMS"), &list);
        // The copy takes family and size from the dialog's font at this moment and changes the
        // weight alone. Both must survive when the dialog is shown under the application's sheet.
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(title->font().pointSize(), 8);
        // An unknown name is refused through the return value, without an error box, as the script
        // check after it confirms.
        QVERIFY(!StyleManager::instance().trySelect(QStringLiteral("No Such Style")));
        VERIFY_DIALOGS(dialogs);
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included here,
// after the class, for the test slots to be found.
TENDREL_TEST_MAIN(TestUi)
#include "tst_ui.moc"
