// The windows on the screens nurses have. The two taller than a laptop's
// screen, the physician sheet and the ISP form, opened from a window on a
// 1366 x 768 screen and from one on a 1920 x 1080 screen: each fits the
// screen it opens on, and its lowest control is reached with the Tab key.
// Every window at a display scale of 1 on those two screens: where the
// screen holds it, it shows whole, with no scroll bar. Every window on a
// screen smaller than itself: each box the Tab key reaches comes whole into
// view. Every window and message box on a 960 x 540 screen (1920 x 1080 at
// a display scale of 2): it lies whole on the screen, and each of its
// buttons can be brought into sight.

#include "TestMain.h"

#include "EveryWindow.h"
#include "lists/WatchedEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <functional>
#include <map>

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

// What keeps a window or its buttons out of reach: empty when the window lies
// whole in its screen's free area and each of its buttons, brought into
// sight in what scrolls around it, shows whole in the window.
QString outOfReach(QWidget* window)
{
    QStringList problems;
    const QRect free = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!free.contains(frame))
        problems << QStringLiteral("the window (%1 x %2 at %3, %4) leaves the free area")
                        .arg(frame.width()).arg(frame.height()).arg(frame.x() - free.x()).arg(frame.y() - free.y());
    const QRect inside(window->mapToGlobal(QPoint()), window->size());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Buttons, not answers; not the parts of tab bars and edits.
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) || !button->isVisibleTo(window)
            || qobject_cast<QTabBar*>(button->parentWidget()) || qobject_cast<QLineEdit*>(button->parentWidget()))
            continue;
        for (QWidget* up = button->parentWidget(); up && up != window; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up))
                area->ensureWidgetVisible(button, 0, 0);
        }
        const QString name = button->objectName().isEmpty() ? button->text() : button->objectName();
        if (!inside.contains(QRect(button->mapToGlobal(QPoint()), button->size())))
            problems << name + QStringLiteral(" lies outside the window");
        else if (button->visibleRegion().boundingRect() != button->rect())
            problems << name + QStringLiteral(" is cut off");
    }
    return problems.join(QLatin1Char('\n'));
}

// The Add New window's lowest box, below what the window shows at first,
// comes into sight with the Tab key; what keeps it out of sight.
QString lowestBoxComesIntoSight(Tformbeforemnloc* addNew)
{
    QApplication::setActiveWindow(addNew);
    if (!QTest::qWaitForWindowActive(addNew))
        return QStringLiteral("Add New did not become active");
    addNew->cmbA0310A->setFocus(Qt::MouseFocusReason);
    QWidget* lowest = addNew->JvDBMaskEdit3;
    if (lowest->visibleRegion().boundingRect() == lowest->rect())
        return QStringLiteral("the lowest box shows before it is reached");
    if (!tabTo(lowest) || lowest->visibleRegion().boundingRect() != lowest->rect())
        return QStringLiteral("the Tab key leaves the lowest box out of sight");
    return {};
}

// The area the screen's fit adds around a window's content, which scrolls
// only where the screen is smaller than the window.
bool addedForTheScreen(const QScrollArea* area)
{
    return area->objectName() == QLatin1String("contentScroll") || area->objectName() == QLatin1String("keptInViewScroll");
}

// The scroll bars that show in the window, and what of its content is cut.
// A page longer than its window by design may scroll up and down; nothing
// else scrolls.
QString scrollBarsShown(QWidget* window)
{
    QStringList problems;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (!area->isVisibleTo(window) || !area->widget())
            continue;
        const QString name = area->objectName() + QLatin1Char(' ');
        const QSize view = area->viewport()->size();
        const QSize content = area->widget()->size();
        if (area->horizontalScrollBar()->isVisible())
            problems << name + QStringLiteral("shows a horizontal scroll bar");
        if (content.width() > view.width())
            problems << name + QStringLiteral("is %1 wide, its view %2").arg(content.width()).arg(view.width());
        if (!addedForTheScreen(area))
            continue;
        if (area->verticalScrollBar()->isVisible())
            problems << name + QStringLiteral("shows a vertical scroll bar");
        if (content.height() > view.height())
            problems << name + QStringLiteral("is %1 high, its view %2").arg(content.height()).arg(view.height());
        for (const QWidget* child : area->widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(window) && !QRect(QPoint(), content).contains(child->geometry()))
                problems << child->objectName() + QStringLiteral(" reaches past the content");
        }
    }
    return problems.join(QLatin1Char('\n'));
}

// Where a box lies out of the views of the scroll areas around it: on each
// axis it lies whole in the view, or, longer than the view, its start shows.
QString outOfView(QWidget* box)
{
    const QRect rect(box->mapToGlobal(QPoint()), box->size());
    for (QWidget* up = box->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area)
            continue;
        const QRect view(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
        const bool wide = rect.width() > view.width();
        const bool tall = rect.height() > view.height();
        if (rect.left() < view.left() || (!wide && rect.right() > view.right()) || rect.top() < view.top()
            || (!tall && rect.bottom() > view.bottom()))
            return QStringLiteral("%1 (%2 x %3 at %4, %5 of the view) lies out of the view of %6 (%7 x %8)")
                .arg(box->objectName()).arg(rect.width()).arg(rect.height()).arg(rect.x() - view.x()).arg(rect.y() - view.y())
                .arg(area->objectName()).arg(view.width()).arg(view.height());
    }
    return {};
}

// A widget the Tab key stops at in the window.
bool tabStop(const QWidget* w, const QWidget* window)
{
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()
        && !w->focusProxy();
}

// The boxes that the Tab key, from the focused one round to it again, leaves
// out of view; and a window that does not scroll at all.
QString boxesOutOfViewOnTab(QWidget* window)
{
    QStringList problems;
    const QList<QScrollArea*> areas = window->findChildren<QScrollArea*>();
    if (std::none_of(areas.cbegin(), areas.cend(), [](const QScrollArea* area) {
            return area->isVisible() && area->widget()
                && (area->widget()->width() > area->viewport()->width() || area->widget()->height() > area->viewport()->height());
        }))
        problems << QStringLiteral("nothing scrolls: the window shows whole on a screen smaller than itself");
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return QStringLiteral("the window did not become active");
    QList<const QWidget*> seen;
    for (int i = 0; i < 400 && QApplication::focusWidget(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        QWidget* box = focused;
        if (focused->window() != window || seen.contains(box))
            break;
        seen << box;
        if (const QString out = outOfView(box); !out.isEmpty())
            problems << out;
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() == box) {
            // A grid moves between its cells: the next box, as Tab reaches it from the last cell.
            QWidget* next = box;
            do
                next = next->nextInFocusChain();
            while (next != box && (box->isAncestorOf(next) || !tabStop(next, window)));
            next->setFocus(Qt::TabFocusReason);
        }
    }
    return problems.join(QLatin1Char('\n'));
}

// What `check` finds wrong with `window`, opened from an opener of
// `openerSize` in the middle of the screen `on`; empty where nothing is.
QString problemsOf(const QString& window, QScreen* on, QSize openerSize, const std::function<QString(QWidget*)>& check)
{
    EveryWindow windows;
    QWidget opener;
    if (!showOpener(opener, on, openerSize))
        return QStringLiteral("the opener did not become active");
    QString problems = QStringLiteral("the window did not show");
    if (!windows.open(window, opener, [&](QWidget* w) { problems = check(w); }))
        return QStringLiteral("the window did not open");
    return problems;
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
        QWidget opener;
        QVERIFY(showOpener(opener, on, QSize(600, 400)));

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

    void everyButtonIsInReachOnAScaledScreen_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& window : EveryWindow::names())
            QTest::newRow(qPrintable(window)) << window;
    }
    void everyButtonIsInReachOnAScaledScreen()
    {
        QFETCH(QString, window);
        QScreen* on = screenNamed(QStringLiteral("scaled"));
        const QString problems = problemsOf(window, on, QSize(400, 300), [&](QWidget* w) {
            // The medications open in the middle of the primary screen, the others over their opener.
            QString found = w->screen() == (window == QLatin1String("medications") ? QGuiApplication::primaryScreen() : on)
                ? outOfReach(w)
                : QStringLiteral("on the screen %1").arg(w->screen()->name());
            if (auto* addNew = qobject_cast<Tformbeforemnloc*>(w))
                found += lowestBoxComesIntoSight(addNew);
            return found;
        });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // At a display scale of 1 the screens hold every window but the two
    // taller than a laptop's: it shows at its designed size, whole, and no
    // scroll bar shows. A page that is longer than its window by design
    // still scrolls up and down, and only so.
    void noScrollBarWhereTheScreenHoldsTheWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("window");
        for (const char* screen : {"laptop", "desktop"}) {
            for (const QString& window : EveryWindow::names()) {
                if (QLatin1String(screen) == QLatin1String("laptop")
                    && (window == QLatin1String("ISP form") || window == QLatin1String("physician sheet")))
                    continue;  // taller than the screen: tabBringsEveryBoxIntoView
                QTest::addRow("%s, %s", qPrintable(window), screen) << QString::fromLatin1(screen) << window;
            }
        }
    }
    void noScrollBarWhereTheScreenHoldsTheWindow()
    {
        QFETCH(QString, screen);
        QFETCH(QString, window);
        const QString problems = problemsOf(window, screenNamed(screen), QSize(600, 400), scrollBarsShown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // On a screen smaller than the window, its content scrolls; the Tab key,
    // from the first box round to it again, brings each box it reaches
    // whole into view, with its buttons (a box longer than the view shows
    // its start).
    void tabBringsEveryBoxIntoView_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("window");
        // The largest of the screens that is smaller than the window.
        const std::map<QString, QStringList> smaller {
            {QStringLiteral("laptop"), {QStringLiteral("physician sheet"), QStringLiteral("ISP form")}},
            {QStringLiteral("scaled"), {QStringLiteral("Add New MNLOC")}},
            {QStringLiteral("laptop at 1.5"), {QStringLiteral("ISP form")}},
            {QStringLiteral("laptop at 2"),
             {QStringLiteral("Pending Forms"), QStringLiteral("Locked Forms"), QStringLiteral("assessment"),
              QStringLiteral("validation, items missing"), QStringLiteral("ICD-10 lookup"),
              QStringLiteral("import picker"), QStringLiteral("ISP form")}},
            {QStringLiteral("tiny"),
             {QStringLiteral("validation, all found"), QStringLiteral("medications"), QStringLiteral("ISP list"), QStringLiteral("About"),
              QStringLiteral("Program Options"), QStringLiteral("Transaction Log")}},
        };
        for (const auto& [screen, names] : smaller) {
            for (const QString& window : names)
                QTest::addRow("%s, %s", qPrintable(window), qPrintable(screen)) << screen << window;
        }
    }
    void tabBringsEveryBoxIntoView()
    {
        QFETCH(QString, screen);
        QFETCH(QString, window);
        const QString problems = problemsOf(window, screenNamed(screen), QSize(200, 100), boxesOutOfViewOnTab);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // A click on a box that shows only in part gives it the focus and leaves
    // the view where it is: the box does not move away under the pointer.
    void aClickLeavesTheViewWhereItIs()
    {
        IspFixture f;
        QWidget opener;
        QVERIFY(showOpener(opener, screenNamed(QStringLiteral("laptop at 2")), QSize(200, 100)));
        auto* form = new Tfrm2781(&opener);
        form->autoid = QString::number(f.addPlan({{"STATUS", "Pending"}}));
        std::unique_ptr<Tfrm2781> owned(form);
        form->show();
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The view scrolled so that the right half of the Effective Date lies past its edge.
        QWidget* box = form->dt5;
        QScrollBar* across = form->ScrollBox1->horizontalScrollBar();
        across->setValue(box->mapTo(form->ScrollBox1->widget(), QPoint()).x() + box->width() / 2 - form->ScrollBox1->viewport()->width());
        const QRect shown = box->visibleRegion().boundingRect();
        QVERIFY2(!shown.isEmpty() && shown != box->rect(), "the Effective Date shows whole, or not at all");
        const QPoint view(form->ScrollBox1->horizontalScrollBar()->value(), form->ScrollBox1->verticalScrollBar()->value());
        QTest::mouseClick(box, Qt::LeftButton, {}, shown.center());
        QVERIFY(box->hasFocus());
        QCOMPARE(QPoint(form->ScrollBox1->horizontalScrollBar()->value(), form->ScrollBox1->verticalScrollBar()->value()), view);
        f.dialogs.clear();
    }

    // A message box never reaches past the screen, however long its text,
    // its details shown or not: it shows fewer lines, the rest under the details.
    void aMessageBoxStaysOnAScaledScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("details");
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("Line %1 of what a server may answer when it refuses a form.").arg(i);
        QTest::newRow("40 lines") << lines.join(QLatin1Char('\n')) << false;
        QTest::newRow("40 lines, details shown") << lines.join(QLatin1Char('\n')) << true;
        QTest::newRow("one long paragraph") << lines.join(QLatin1Char(' ')) << false;
        QTest::newRow("a few lines") << lines.mid(0, 3).join(QLatin1Char('\n')) << false;
    }
    void aMessageBoxStaysOnAScaledScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, details);
        QScreen* on = screenNamed(QStringLiteral("scaled"));
        QWidget opener;
        QVERIFY(showOpener(opener, on, QSize(400, 300)));
        QString problems = QStringLiteral("no box showed");
        QString shown;
        QTimer::singleShot(0, &opener, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !QTest::qWaitForWindowExposed(box))
                return;
            if (details) {
                for (QAbstractButton* button : box->buttons()) {
                    if (box->buttonRole(button) == QMessageBox::ActionRole)
                        button->click();
                }
            }
            const QRect free = box->screen()->availableGeometry();
            (void)QTest::qWaitFor([&] { return free.contains(box->frameGeometry()); }, 2000);
            shown = box->text();
            problems = free.contains(box->frameGeometry()) ? QString()
                                                           : QStringLiteral("a box of %1 x %2 on %3 x %4")
                                                                 .arg(box->frameGeometry().width()).arg(box->frameGeometry().height())
                                                                 .arg(free.width()).arg(free.height());
            box->accept();
        });
        MessageBoxes::install();
        Dialogs::error(text);
        Dialogs::setProvider(nullptr);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // What it shows is the text's start, whole when it is short.
        QVERIFY(text.startsWith(shown.section(QStringLiteral(" …"), 0, 0)));
        if (text.size() < 200)
            QCOMPARE(shown, text);
    }
};

TENDREL_TEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
