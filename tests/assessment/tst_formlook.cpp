/*
 * Opens the assessment form under each of two program styles and checks that its labels and answer
 * boxes keep the fonts and colours of the layout, while an ordinary dialog opened afterwards takes
 * the style's window colour. Each row selects its style first, stores an assessment, loads it into
 * a form and shows it before anything is compared. The database and the session are shared by both
 * rows, so every run adds a record and works with the id it got back.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "assessment/frmloc30.h"
#include "assessment/window/LayoutBuilder.h"
#include "platform/session/Session.h"
#include "platform/ui/StyleManager.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The program's styles give the other windows their look but leave the paper
// form's fonts and colours as its layout sets them.
class TestFormLook : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    FakeSystem m_system;
    FakeClock m_clock;
    ScriptedDialogs m_dialogs;
    // Built from the database's settings, the system and the clock, so it must stay declared after
    // them: members are constructed in the order of declaration and destroyed in reverse.
    Session m_session {m_db.settings(), m_system, m_clock};

private Q_SLOTS:
    void initTestCase() { m_session.setUser(QStringLiteral("nurse")); }

    void stylesLeaveTheLayoutsFontsAndColours_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("windowColour");
        QTest::newRow("Auric") << QStringLiteral("Auric") << QColor(QStringLiteral("#f7f1e1"));
        QTest::newRow("Cyan Dusk") << QStringLiteral("Cyan Dusk") << QColor(QStringLiteral("#e6eef1"));
    }
    void stylesLeaveTheLayoutsFontsAndColours()
    {
        QFETCH(QString, style);
        QFETCH(QColor, windowColour);
        QVERIFY(StyleManager::instance().trySelect(style));
        const qint64 id = m_db.insertAssessment({{QStringLiteral("A0500A"), QStringLiteral("Jane")},
                                                 {QStringLiteral("A0500C"), QStringLiteral("Doe")},
                                                 {QStringLiteral("A0600A"), QStringLiteral("123456789")}});
        // Opened over one of the program's own windows, as the lists open it.
        QDialog opener;
        new QPushButton(QStringLiteral("Open"), &opener);
        // Declared after its parent, the form is destroyed first and detaches itself; the other
        // way round, the parent would delete an object that lives on the stack.
        TFormLOC30 form(m_session, OpenContext {OpenMode::Pending, id}, &opener);
        QVERIFY(form.loadRecord());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // A black banner's white title in its own size.
        auto* banner = form.controlAs<QLabel>(QStringLiteral("lblP4_1"));
        // Qt applies style sheet fonts and colours when a widget is polished, which may not have
        // happened yet for one that hasn't been visible.
        banner->ensurePolished();
        QCOMPARE(banner->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(banner->font().pixelSize(), 13);
        QVERIFY(banner->font().bold());
        // A yellow answer box.
        auto* answer = form.controlAs<QComboBox>(QStringLiteral("cmbC0100"));
        answer->ensurePolished();
        QCOMPARE(answer->palette().color(QPalette::Base), QColor(QStringLiteral("#FFFF80")));
        auto* name = form.control(QStringLiteral("DBEdit5"));
        name->ensurePolished();
        QCOMPARE(name->palette().color(QPalette::Base), QColor(QStringLiteral("#FFFF80")));
        // A property that was never set also reads as false here.
        QCOMPARE(name->property("tendrelStyled").toBool(), false);
        // The page's Arial, not the style's font.
        auto* text = form.controlAs<QLabel>(QStringLiteral("lblP4_5"));
        text->ensurePolished();
        QCOMPARE(text->font().pixelSize(), 11);
        // Compared with the family the layout builder itself yields for Arial, not with the
        // literal name.
        QCOMPARE(text->font().family(), LayoutBuilder::fontFor(LayoutFont {QStringLiteral("Arial"), 11}).family());

        // Another window still takes the style.
        QDialog other;
        new QPushButton(QStringLiteral("OK"), &other);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Proves that the style is really in force; without it, the checks above would also pass
        // if selecting the style had no effect.
        QCOMPARE(other.palette().color(QPalette::Window), windowColour);
        QVERIFY(form.palette().color(QPalette::Window) != windowColour);
        VERIFY_DIALOGS(m_dialogs);
    }
};

TENDREL_TEST_MAIN(TestFormLook)
#include "tst_formlook.moc"
