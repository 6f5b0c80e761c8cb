// Every window on a real X display with a window manager, which draws the
// frames: a 1366 x 768 screen at a display scale of 2, 683 x 384 to the
// program. Each window opened over its opener has its frame, title bar and
// close button included, whole on the screen, where the nurse can reach it.

#include "TestMain.h"

#include "EveryWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

class TestWindowFrames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // CTest gives the display its size and the program its scale.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(683, 384));
    }

    void everyFrameLiesOnTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& window : EveryWindow::names())
            QTest::newRow(qPrintable(window)) << window;
    }
    void everyFrameLiesOnTheScreen()
    {
        QFETCH(QString, window);
        EveryWindow windows;
        QWidget opener;
        opener.setWindowTitle(QStringLiteral("opener"));
        QVERIFY(showOpener(opener, QGuiApplication::primaryScreen(), QSize(400, 300)));
        QString problems = QStringLiteral("the window did not show");
        QVERIFY(windows.open(window, opener, [&](QWidget* w) {
            // The window manager tells the frame once it has framed the window. Asked
            // of the window itself: a widget learns its frame only as it is next
            // moved or resized, which a busy machine may never bring about here.
            const QWindow* window = w->windowHandle();
            const auto frameOf = [window] { return window ? window->frameGeometry() : QRect(); };
            if (!(w->windowFlags() & Qt::FramelessWindowHint)
                && !QTest::qWaitFor([&] { return window && frameOf() != window->geometry(); }, 20000)) {
                problems = QStringLiteral("the window manager put no frame around the window");
                return;
            }
            // Qt rounds the frame the window manager tells to whole pixels of the
            // scaled screen: a frame that fills the screen may end one pixel past it.
            const QRect free = w->screen()->availableGeometry().adjusted(0, 0, 1, 1);
            (void)QTest::qWaitFor([&] { return free.contains(frameOf()); }, 2000);
            const QRect frame = frameOf();
            problems = free.contains(frame) ? QString()
                                            : QStringLiteral("the frame (%1 x %2 at %3, %4) leaves the screen's free area (%5 x %6 at %7, %8)")
                                                  .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
                                                  .arg(free.width()).arg(free.height()).arg(free.x()).arg(free.y());
        }));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

TENDREL_TEST_MAIN(TestWindowFrames)
#include "tst_windowframes.moc"
