// The note beside a box, on a real X display with a window manager: the
// window system, not Qt, decides which window a click reaches, so a note
// that let clicks through only inside Qt would still take them here. A
// click on what the note covers reaches that box and moves the focus
// there, and the keys typed next land in it.

#include "TestMain.h"

#include "DisplayInput.h"
#include "IspFixture.h"
#include "RuleScenario.h"
#include "platform/controls/EntryNotice.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace {

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Types into the box with the keyboard until the box refuses a key and its
// note shows; then clicks, with the mouse, the part of the other box that
// the note covers, and types there. Fails the running test on the way.
void clickThroughTheNote(QLineEdit* refusing, const QString& typed, QLineEdit* covered, const QString& typedThen)
{
    QVERIFY(QTest::qWaitForWindowActive(refusing->window()));
    refusing->setFocus(Qt::MouseFocusReason);
    refusing->selectAll();
    QVERIFY(DisplayInput::type(typed));
    QTRY_VERIFY(EntryNotice::shownFor(refusing));
    const EntryNotice* note = EntryNotice::shownFor(refusing);
    QVERIFY(QTest::qWaitForWindowExposed(note->windowHandle()));
    const QRect noteRect = onScreen(note);
    // Shown whole on the screen, and tall enough for every line of its words.
    QVERIFY(refusing->screen()->geometry().contains(noteRect));
    QVERIFY(note->height() >= note->heightForWidth(note->width()));
    const QRect underNote = noteRect.intersected(onScreen(covered));
    QVERIFY2(!underNote.isEmpty(), "the note covers no part of the box");
    const QString refusedText = refusing->text();

    // Still shown as the click comes: the program's events wait while the mouse is used.
    QVERIFY(EntryNotice::shownFor(refusing));
    QVERIFY(DisplayInput::clickAt(underNote.center()));
    QTRY_COMPARE(QApplication::focusWidget(), covered);
    QTRY_VERIFY(!EntryNotice::shownFor(refusing));
    QVERIFY(DisplayInput::type(typedThen));
    QTRY_VERIFY2(covered->text().contains(typedThen.right(1)), qPrintable(covered->text()));
    QCOMPARE(refusing->text(), refusedText);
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
        clickThroughTheNote(a1, QStringLiteral("0a"), a2, QStringLiteral("5"));
        QCOMPARE(a1->text(), QStringLiteral("0"));
        QCOMPARE(a2->text(), QStringLiteral("5"));
    }

    // The plan: "O*" typed into Last Name leaves "O" and a note under it
    // over the social security number; a click on the number's box through
    // the note takes the digits typed next.
    void aClickOnThePlansNumberUnderANoteReachesIt()
    {
        IspFormFixture f;
        Tfrm2781& form = f.openNew();
        clickThroughTheNote(form.edt3a, QStringLiteral("O*"), form.edt8, QStringLiteral("123456789"));
        QCOMPARE(form.edt3a->text(), QStringLiteral("O"));
        QCOMPARE(form.edt8->text().remove(QLatin1Char('-')).trimmed(), QStringLiteral("123456789"));
    }
};

TENDREL_TEST_MAIN(TestEntryNoteOnDisplay)
#include "tst_entrynoteondisplay.moc"
