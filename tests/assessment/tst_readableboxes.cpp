// Every box of the 33 pages as drawn on screen: a value reads at 4.5:1 or
// better against its box, whether the nurse can change it or not, and a
// closed empty box does not look like one to fill.

#include "TestMain.h"

#include "CheckBoxLook.h"
#include "CompleteAssessment.h"
#include "RuleScenario.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBText.h"
#include "platform/controls/PageControl.h"
#include "platform/ui/StyleManager.h"

#include <QApplication>
#include <QHash>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <cmath>

namespace {

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The part of the box where its value is drawn: inside the frame, left of a list's arrow.
QRect valueArea(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    }
    if (qobject_cast<DBText*>(box))
        return box->rect();
    return box->rect().adjusted(3, 3, -3, -3);
}

struct Look {
    QRgb background = 0;  // the colour most of the area has
    double textContrast = 21;  // the strongest difference from it in the area
};

// The colour most of the area has, and the strongest difference from it there.
Look lookIn(const QImage& shot, const QRect& area)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    Look look;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A tie goes to the darker colour, the same in every run.
        if (it.value() > most || (it.value() == most && it.key() < look.background)) {
            most = it.value();
            look.background = it.key();
        }
    }
    look.textContrast = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        look.textContrast = std::max(look.textContrast, contrast(it.key(), look.background));
    return look;
}

Look lookOf(QWidget* box) { return lookIn(box->grab().toImage(), valueArea(box)); }

// As the window shows it, on whatever is drawn behind the control.
Look lookInWindow(QWidget* control)
{
    QWidget* window = control->window();
    const QRect area = valueArea(control).translated(control->mapTo(window, QPoint(0, 0)));
    return lookIn(window->grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
}

QString shownValue(QWidget* box)
{
    if (auto* combo = qobject_cast<DBComboBox*>(box))
        return combo->text();
    if (auto* memo = qobject_cast<DBMemo*>(box))
        return memo->text();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        return edit->text();
    if (auto* text = qobject_cast<DBText*>(box))
        return text->text();
    return {};
}

bool isValueBox(QWidget* w)
{
    return qobject_cast<DBEdit*>(w) || qobject_cast<DBComboBox*>(w) || qobject_cast<DBMemo*>(w) || qobject_cast<DBText*>(w);
}

}  // namespace

class TestReadableBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyShownValueReadsOnEveryPage()
    {
        // Registered, the nurse's name and licence stand in closed boxes on page 30.
        QVariantMap row = completeAssessment();
        row.insert(QStringLiteral("S2C"), QStringLiteral("19"));
        RuleScenario s(row, OpenMode::Pending, QDate(2026, 3, 14), {QStringLiteral("Nightingale"), QStringLiteral("RN42"), QStringLiteral("TX")});
        QStringList faults;
        int closedWithValue = 0;
        int closedEmpty = 0;
        for (int page = 1; page <= 33; ++page) {
            s.window().goToPage(page - 1);
            s.settle();
            QWidget* panel = s.window().GetActivePagePanel();
            for (QWidget* box : panel->findChildren<QWidget*>()) {
                if (!isValueBox(box) || !box->isVisible())
                    continue;
                if (auto* edit = qobject_cast<QLineEdit*>(box))
                    edit->deselect();  // the value as it stands, not a selection
                const bool filled = !shownValue(box).trimmed().isEmpty();
                const Look look = lookOf(box);
                const QString where = QStringLiteral("page %1 %2 (%3)").arg(page).arg(box->objectName(),
                                                                                      box->isEnabled() ? "open" : "closed");
                if (filled && look.textContrast < 4.5)
                    faults << QStringLiteral("%1: \"%2\" at %3:1").arg(where, shownValue(box)).arg(look.textContrast, 0, 'f', 1);
                if (!box->isEnabled() && filled && !qobject_cast<DBText*>(box))
                    ++closedWithValue;
                if (!box->isEnabled() && !filled && !qobject_cast<DBText*>(box)) {
                    ++closedEmpty;
                    // Closed and empty is plain grey or white, not a paler shade of the answer colour.
                    if (QColor(look.background).hsvSaturation() > 25)
                        faults << where + QStringLiteral(": empty, in the colour of a box to fill (%1)").arg(QColor(look.background).name());
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(closedWithValue >= 4);  // the nurse's name, licence and state, the licence number
        QVERIFY(closedEmpty > 0);
        s.dialogs.clear();
    }

    // No answer, False and a cleared box are empty squares; only a checked box shows a tick.
    void checkBoxesReadAtAGlance()
    {
        RuleScenario s({{QStringLiteral("A1000A"), true}, {QStringLiteral("A1000B"), false}}, OpenMode::Pending, QDate(2026, 3, 14));
        s.settle();
        const auto look = [&s](const char* name) { return CheckBoxLook::of(s.c<DBCheckBox>(QString::fromLatin1(name))); };
        QVERIFY(s.c<DBCheckBox>(QStringLiteral("chkA1000C"))->checkState() == Qt::PartiallyChecked);  // no answer yet
        QVERIFY(look("chkA1000A").mark);
        QVERIFY(!look("chkA1000A").empty);
        for (const char* empty : {"chkA1000B", "chkA1000C"}) {
            QVERIFY2(look(empty).empty, empty);
            QVERIFY2(!look(empty).mark, empty);
        }
        s.clickBox(QStringLiteral("chkA1000C"));
        QVERIFY(look("chkA1000C").mark);
        s.clickBox(QStringLiteral("chkA1000C"));
        QVERIFY(look("chkA1000C").empty);
    }

    // With the cursor in a therapy row the toolbar is off and looks it: no
    // green Validate, the other captions fainter than when they work. What it shows
    // (the page, the status, the search text) still reads at 4.5:1.
    void aHeldToolbarLooksOffAndStillReads()
    {
        // Under the program's style, as the nurse has it.
        QVERIFY(StyleManager::instance().trySelect(QStringLiteral("Cyan Dusk")));
        const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        RuleScenario s({{QStringLiteral("O0400A1"), 30}});
        s.showPage(25);
        s.typeInto(QStringLiteral("txtSearch"), QStringLiteral("O0400"));
        const QStringList buttons {"RzToolButton1", "BtnSkipBackward", "BtnPreviewPreviousPage", "BtnPreviewNextPage",
                                   "BtnSkipForward", "BtnPrintPreview", "BtnPrint", "BtnExit"};
        QHash<QString, Look> working;
        for (const QString& button : buttons)
            working.insert(button, lookInWindow(s.w(button)));
        QVERIFY(QColor(working.value(QStringLiteral("RzToolButton1")).background).hsvSaturation() > 100);

        QWidget* start = s.w(QStringLiteral("edtO0400A5"));
        QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(8, start->height() / 2));
        s.settle();
        QCOMPARE(s.focused(), QStringLiteral("edtO0400A5"));
        QVERIFY(!s.w(QStringLiteral("MyToolbar"))->isEnabled());
        QStringList faults;
        for (const char* shown : {"lblpageno", "RzComboBox1", "RzLabel1", "txtSearch"}) {
            const Look look = lookInWindow(s.w(QString::fromLatin1(shown)));
            if (look.textContrast < 4.5)
                faults << QStringLiteral("%1 reads at %2:1").arg(QString::fromLatin1(shown)).arg(look.textContrast, 0, 'f', 1);
        }
        for (const QString& button : buttons) {
            const Look held = lookInWindow(s.w(button));
            if (QColor(held.background).hsvSaturation() > 25)
                faults << QStringLiteral("%1 keeps its colour %2").arg(button, QColor(held.background).name());
            // A plain button's caption fades; a coloured one's goes with its colour.
            const Look work = working.value(button);
            if (QColor(work.background).hsvSaturation() <= 25 && held.textContrast >= work.textContrast)
                faults << QStringLiteral("%1 looks as it does when it works (%2:1)").arg(button).arg(held.textContrast, 0, 'f', 1);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

TENDREL_TEST_MAIN(TestReadableBoxes)
#include "tst_readableboxes.moc"
