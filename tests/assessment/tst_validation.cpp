#include "TestMain.h"

#include "RuleScenario.h"

#include <QLineEdit>

class TestValidation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Typed letters become capitals; Enter goes to the page, and only "A2300" moves the focus.
    void theSearchBoxGoesToThePageOfTheTypedCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("dateFocused");
        QTest::newRow("a23") << "a23" << "A23" << 2 << false;
        QTest::newRow("A2300") << "A2300" << "A2300" << 2 << true;
        QTest::newRow("i5400") << "i5400" << "I5400" << 14 << false;
        QTest::newRow("no match stays") << "K0700" << "K0700" << 4 << false;
        QTest::newRow("empty box") << "" << "" << 4 << false;
    }
    void theSearchBoxGoesToThePageOfTheTypedCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, page);
        QFETCH(bool, dateFocused);
        RuleScenario s({{QStringLiteral("A2300"), QStringLiteral("2026-03-02")}});
        s.window().goToPage(3);
        s.settle();
        QLineEdit* search = s.window().txtSearch;
        search->setFocus();
        QTest::keyClicks(search, typed);
        QCOMPARE(search->text(), shown);
        QTest::keyClick(search, Qt::Key_Return);
        s.settle();
        QCOMPARE(s.page(), page);
        QCOMPARE(s.pageLabel(), QStringLiteral("Page %1 of 33").arg(page));
        QCOMPARE(s.focused() == QLatin1String("edtA2300"), dateFocused);
        QCOMPARE(search->text(), shown);
    }
};

TENDREL_TEST_MAIN(TestValidation)
#include "tst_validation.moc"
