// The note beside a box, on a real X display with a window manager: the
// window system, not Qt, decides which window a click reaches, so a note
// that let clicks through only inside Qt would still take them here. A
// click on what the note covers reaches that box and moves the focus
// there, and the keys typed next land in it.

#include "TestMain.h"

#include "IspFixture.h"
#include "OnDisplay.h"
#include "RuleScenario.h"
#include "platform/controls/EntryNotice.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace {

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

struct Covered {
    QLineEdit* box = nullptr;
    QString typed;  // what is typed into it once it is clicked
};

// Types into the box with the keyboard until the box refuses a key and its
// note shows; then clicks, with the mouse, the part of the first of the
// other boxes that the note covers, and types there. Fails the running test
// on the way; the box clicked, or none.
QLineEdit* clickThroughTheNote(QLineEdit* refusing, const QString& typed, const QList<Covered>& others)
{
    if (!QTest::qWaitForWindowActive(refusing->window())) {
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
        return nullptr;
    }
    refusing->setFocus(Qt::MouseFocusReason);
    refusing->selectAll();
    if (!OnDisplay::type(typed) || !QTest::qWaitFor([refusing] { return EntryNotice::shownFor(refusing) != nullptr; })) {
        QTest::qFail("no note shows beside the box", __FILE__, __LINE__);
        return nullptr;
    }
    const EntryNotice* note = EntryNotice::shownFor(refusing);
    if (!QTest::qWaitForWindowExposed(note->windowHandle()))
        return nullptr;
    const QRect noteRect = onScreen(note);
    // Shown whole on the screen, and tall enough for every line of its words.
    [&] {
        QVERIFY(refusing->screen()->geometry().contains(noteRect));
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
    }();
    const auto covered = std::find_if(others.cbegin(), others.cend(),
                                      [&noteRect](const Covered& c) { return noteRect.intersects(onScreen(c.box)); });
    if (covered == others.cend()) {
        QTest::qFail("the note covers none of the boxes", __FILE__, __LINE__);
        return nullptr;
    }
    const QRect underNote = noteRect.intersected(onScreen(covered->box));
    const QString refusedText = refusing->text();

    // Still shown as the click comes: the program's events wait while the mouse is used.
    [&] {
        QVERIFY(EntryNotice::shownFor(refusing));
        QVERIFY(OnDisplay::clickAt(underNote.center()));
        QTRY_COMPARE(QApplication::focusWidget(), covered->box);
        QTRY_VERIFY(!EntryNotice::shownFor(refusing));
        QVERIFY(OnDisplay::type(covered->typed));
        QTRY_VERIFY2(covered->box->text().contains(covered->typed.right(1)), qPrintable(covered->box->text()));
        QCOMPARE(refusing->text(), refusedText);
    }();
    return covered->box;
}

}  // namespace

class TestEntryNoteOnDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    // Page 25: O0400A1 holds 0; "0a" typed over it leaves "0" and a note
    // under the box, over O0400A2; a click on O0400A2 through the note and
    // "5" typed fill O0400A2, and O0400A1 keeps "0".
    void aClickOnTheMinutesUnderANoteReachesThem()
    {
        RuleScenario s({{"O0400A1", 0}});
        s.showPage(25);
        auto* a1 = s.c<QLineEdit>(QStringLiteral("edtO0400A1"));
        auto* a2 = s.c<QLineEdit>(QStringLiteral("edtO0400A2"));
        QCOMPARE(clickThroughTheNote(a1, QStringLiteral("0a"), {{a2, QStringLiteral("5")}}), a2);
        QCOMPARE(a1->text(), QStringLiteral("0"));
        QCOMPARE(a2->text(), QStringLiteral("5"));
    }

    // The plan: "O*" typed into Last Name leaves "O" and a note under it,
    // over the social security number (over the boxes of the row below,
    // however long its words); a click on a box through the note takes what
    // is typed next.
    void aClickOnThePlansBoxUnderANoteReachesIt()
    {
        IspFormFixture f;
        Tfrm2781& form = f.openNew();
        const QString date = QStringLiteral("01/02/2026");
        QLineEdit* clicked = clickThroughTheNote(form.edt3a, QStringLiteral("O*"),
                                                 {{form.edt8, QStringLiteral("123456789")}, {form.dt6b, date}, {form.dt6a, date},
                                                  {form.edt9, QStringLiteral("123")}, {form.dt7, date}, {form.dt5, date}});
        QVERIFY(clicked);
        QCOMPARE(form.edt3a->text(), QStringLiteral("O"));
        if (clicked == form.edt8)
            QCOMPARE(form.edt8->text().remove(QLatin1Char('-')).trimmed(), QStringLiteral("123456789"));
    }
};

TENDREL_TEST_MAIN(TestEntryNoteOnDisplay)
#include "tst_entrynoteondisplay.moc"
