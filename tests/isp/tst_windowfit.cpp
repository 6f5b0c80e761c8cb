// The two windows taller than a laptop's screen, the physician sheet and the
// ISP form, opened from a window on a 1366 x 768 screen and from one on a
// 1920 x 1080 screen: each fits the screen it opens on, and its lowest
// control is reached with the Tab key.

#include "TestMain.h"

#include "IspFixture.h"
#include "assessment/frmLOC30PhyscianSig.h"
#include "platform/controls/DBEdit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Tab from the focused control until the target has the focus.
bool tabTo(QWidget* target)
{
    for (int i = 0; i < 300 && !target->hasFocus(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return target->hasFocus();
}

}  // namespace

class TestWindowFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(screenNamed(QStringLiteral("laptop")) && screenNamed(QStringLiteral("desktop")),
                 "the offscreen platform was not given the two screens (CTest gives them, in QT_QPA_PLATFORM)");
    }

    void windowsFitTheScreenTheyOpenOn_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("designedSize");
        QTest::newRow("physician sheet, laptop") << "laptop" << "sheet" << false;
        QTest::newRow("physician sheet, desktop") << "desktop" << "sheet" << true;
        QTest::newRow("ISP form, laptop") << "laptop" << "isp" << false;
        QTest::newRow("ISP form, desktop") << "desktop" << "isp" << true;
    }

    void windowsFitTheScreenTheyOpenOn()
    {
        QFETCH(QString, screen);
        QFETCH(QString, window);
        QFETCH(bool, designedSize);
        IspFixture f;
        QScreen* on = screenNamed(screen);
        const QRect free = on->availableGeometry();
        // The window the nurse opens it from, in the middle of that screen.
        QWidget opener;
        opener.setGeometry(QRect(free.center() - QPoint(300, 200), QSize(600, 400)));
        opener.show();
        QApplication::setActiveWindow(&opener);
        QVERIFY(QTest::qWaitForWindowActive(&opener));

        QPointer<QWidget> w;
        QWidget* first = nullptr;
        QWidget* last = nullptr;
        QSize designed;
        if (window == QLatin1String("sheet")) {
            auto* sheet = new TformLOC30PhysicianSig;
            sheet->formid = QString::number(f.db.insertAssessment({{QStringLiteral("A0500A"), QStringLiteral("Jane")}}));
            first = sheet->findChild<QWidget*>(QStringLiteral("edtName"));
            last = sheet->findChild<QWidget*>(QStringLiteral("edtState"));
            designed = QSize(sheet->width(), 900);
            w = sheet;
        } else {
            auto* form = new Tfrm2781(&opener);
            form->autoid = QString::number(f.addPlan({{"STATUS", "Pending"}}));
            first = form->edt2;
            last = form->chk15[30];
            designed = QSize(Tfrm2781::kClientWidth, Tfrm2781::kClientHeight);
            w = form;
        }
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));

        QCOMPARE(w->screen(), on);
        QVERIFY2(free.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("%1 %2x%3 outside %4x%5").arg(window).arg(w->frameGeometry().width()).arg(w->frameGeometry().height()).arg(free.width()).arg(free.height())));
        QCOMPARE(w->isMaximized(), !designedSize);
        if (designedSize)
            QCOMPARE(w->size(), designed);

        // From the first field, the Tab key brings the lowest control into sight.
        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(first->hasFocus());
        QVERIFY(tabTo(last));
        const QRect onScreen(last->mapToGlobal(QPoint(0, 0)), last->size());
        QVERIFY(!last->visibleRegion().isEmpty());
        QVERIFY2(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(onScreen), qPrintable(last->objectName()));
        f.dialogs.clear();
        delete w.data();
    }
};

TENDREL_TEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
