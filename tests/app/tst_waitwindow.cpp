// The wait window of a call to the agency's servers on a screen so small
// that the splash in its middle leaves no room beside it for the window.

#include "TestMain.h"

#include "app/WebServiceWait.h"
#include "platform/ui/SplashArea.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>

class TestWaitWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whole on the screen, over the splash where it must be, with its
    // Cancel clear of the splash, which stays on top.
    void theWaitWindowLiesWholeOnASmallScreen()
    {
        QWidget opener;
        opener.resize(600, 300);
        opener.show();
        opener.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&opener));
        WebServiceWait wait;
        wait.waitStarted([] {});
        QProgressDialog* window = wait.window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect free = window->screen()->availableGeometry();
        QCOMPARE(free.size(), QSize(600, 300));
        const QRect splash = SplashArea::onPrimaryScreen();
        const QRect frame = window->frameGeometry();
        QVERIFY2(free.contains(frame), qPrintable(QStringLiteral("the window at (%1, %2) %3 x %4 runs off the screen")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        QVERIFY2(frame.intersects(splash), "the screen had room beside the splash after all");
        auto* cancel = window->findChild<QPushButton*>();
        QVERIFY(cancel);
        QVERIFY(!QRect(cancel->mapToGlobal(QPoint(0, 0)), cancel->size()).intersects(splash));
        wait.waitEnded();
        QVERIFY(!wait.window());
    }
};

TENDREL_TEST_MAIN(TestWaitWindow)
#include "tst_waitwindow.moc"
