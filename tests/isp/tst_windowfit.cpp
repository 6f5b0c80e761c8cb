// The windows on the screens nurses have. The two taller than a laptop's
// screen, the physician sheet and the ISP form, opened from a window on a
// 1366 x 768 screen and from one on a 1920 x 1080 screen: each fits the
// screen it opens on, and its lowest control is reached with the Tab key.
// Every window and message box on a 960 x 540 screen (1920 x 1080 at a
// display scale of 2): it lies whole on the screen, and each of its buttons
// can be brought into sight.

#include "TestMain.h"

#include "BuildPaths.h"
#include "IspFixture.h"
#include "app/TransactionLog.h"
#include "app/frminfo.h"
#include "assessment/Registration.h"
#include "assessment/formICD10Lookup.h"
#include "assessment/formMeds.h"
#include "assessment/frmLOC30PhyscianSig.h"
#include "assessment/frmloc30.h"
#include "assessment/frmvalidate.h"
#include "isp/ISPForms.h"
#include "isp/frmimport.h"
#include "lists/CompletedForms.h"
#include "lists/credChange.h"
#include "lists/frmbeforemnloc.h"
#include "lists/frmincompletedforms.h"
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
#include <QTabBar>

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

// Shows the window the nurse opens the others from, of that size in the
// middle of the screen, and makes it the active one.
bool showOpener(QWidget& opener, QScreen* on, QSize size)
{
    opener.setGeometry(QRect(on->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2), size));
    opener.show();
    QApplication::setActiveWindow(&opener);
    return QTest::qWaitForWindowActive(&opener);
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
        for (const char* window : {"Add New MNLOC", "Pending Forms", "Locked Forms", "assessment", "validation", "physician sheet",
                                   "medications", "ICD-10 lookup", "ISP list", "import picker", "ISP form", "About",
                                   "Program Options", "Transaction Log"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }
    void everyButtonIsInReachOnAScaledScreen()
    {
        QFETCH(QString, window);
        IspFixture f;
        f.db.settings().setDatabasePath(QStringLiteral("mRefDB"), buildPath("TENDREL_SAMPLE_REFDB"));
        Registration::save(f.db.connection(), QStringLiteral("Smith"), QStringLiteral("RN1"), QStringLiteral("TX"));
        const QVariantMap identity {{QStringLiteral("A0310A"), QStringLiteral("01")}, {QStringLiteral("A0500A"), QStringLiteral("Jane")},
                                    {QStringLiteral("A0500C"), QStringLiteral("Doe")}, {QStringLiteral("A0600A"), QStringLiteral("123456789")},
                                    {QStringLiteral("A2300"), QStringLiteral("2026-03-05")}, {QStringLiteral("Z0500B"), QStringLiteral("2026-03-05")}};
        QVariantMap locked = identity;
        locked.insert(QStringLiteral("status"), QStringLiteral("Locked"));
        f.db.insertAssessment(locked);
        QVariantMap pending = identity;
        pending.insert(QStringLiteral("status"), QStringLiteral("Pending"));
        const qint64 id = f.db.insertAssessment(pending);
        const qint64 plan = f.addPlan({{"STATUS", "Pending"}, {"LAST_NAME", "Adams"}});

        QScreen* on = screenNamed(QStringLiteral("scaled"));
        QWidget opener;
        QVERIFY(showOpener(opener, on, QSize(400, 300)));

        // Shown as its opener shows it; the validation dialog is modal and is looked at while it runs.
        std::unique_ptr<TFormLOC30> assessment;
        const auto openAssessment = [&]() -> TFormLOC30* {
            assessment = std::make_unique<TFormLOC30>(*f.session, OpenContext {OpenMode::Pending, id}, &opener);
            return assessment->loadRecord() ? assessment.get() : nullptr;
        };
        const std::map<QString, std::function<QWidget*()>> windows {
            {QStringLiteral("Add New MNLOC"), [&] { return new Tformbeforemnloc(&opener); }},
            {QStringLiteral("Pending Forms"), [&] { return new TIncompletedForms(&opener); }},
            {QStringLiteral("Locked Forms"), [&] { return new Tfrmcompletedforms(&opener); }},
            {QStringLiteral("assessment"), [&] { return openAssessment(); }},
            {QStringLiteral("physician sheet"), [&] {
                 auto* sheet = new TformLOC30PhysicianSig(&opener);
                 sheet->formid = QString::number(id);
                 return sheet;
             }},
            {QStringLiteral("medications"), [&] { return new TfrmMeds(f.db.settings(), &opener); }},
            {QStringLiteral("ICD-10 lookup"), [&] { return new TfrmICD10Lookup(f.db.settings(), &opener); }},
            {QStringLiteral("ISP list"), [&] { return new Tispviewer(&opener); }},
            {QStringLiteral("import picker"), [&] { return new TImportMnloc(&opener); }},
            {QStringLiteral("ISP form"), [&] {
                 auto* form = new Tfrm2781(&opener);
                 form->autoid = QString::number(plan);
                 return form;
             }},
            {QStringLiteral("About"), [&] { return new Tforminfo(&opener); }},
            {QStringLiteral("Program Options"), [&] { return new TForm2(&opener); }},
            {QStringLiteral("Transaction Log"), [&] { return new TTransLog(&opener); }},
        };
        if (window == QLatin1String("validation")) {
            TFormLOC30* form = openAssessment();
            QVERIFY(form);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QString problems = QStringLiteral("the dialog did not show");
            QTimer::singleShot(0, form, [&problems] {
                if (!VAL || !QTest::qWaitForWindowExposed(VAL.data()))
                    return;
                problems = outOfReach(VAL.data());
                VAL->done(QDialog::Rejected);
            });
            {
                TVAL dialog(*form);
                dialog.run();
            }
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            return;
        }
        QPointer<QWidget> w = windows.at(window)();
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The medications open in the middle of the primary screen, the others over their opener.
        QCOMPARE(w->screen(), window == QLatin1String("medications") ? QGuiApplication::primaryScreen() : on);
        const QString problems = outOfReach(w);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        if (auto* addNew = qobject_cast<Tformbeforemnloc*>(w.data())) {
            // The lowest box, below what the window shows at first, comes into sight with the Tab key.
            QApplication::setActiveWindow(addNew);
            QVERIFY(QTest::qWaitForWindowActive(addNew));
            addNew->cmbA0310A->setFocus(Qt::MouseFocusReason);
            QWidget* lowest = addNew->JvDBMaskEdit3;
            QVERIFY(lowest->visibleRegion().boundingRect() != lowest->rect());
            QVERIFY(tabTo(lowest));
            QCOMPARE(lowest->visibleRegion().boundingRect(), lowest->rect());
        }
        if (w != assessment.get())
            delete w.data();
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
