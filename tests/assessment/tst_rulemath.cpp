/*
 * Pins down the plain arithmetic and text functions behind the rules: score text, rounding, ages,
 * score items and key filters. No window or record is needed, since each function gets its input
 * as arguments and its result is compared directly. Most tests take their cases from a table, so a
 * new edge case is usually one more row.
 */
#include "TestMain.h"

#include "assessment/rules/RuleMath.h"
#include "assessment/rules/RuleTables.h"

using namespace RuleMath;

class TestRuleMath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatScoreHasTwoDigitsBelowTen_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("text");
        // Only the first entry spells out std::pair; the braced ones after it take their type from
        // it.
        for (auto [score, text] : {std::pair {0, "00"}, {9, "09"}, {10, "10"}, {15, "15"}, {99, "99"}})
            QTest::newRow(text) << score << QString::fromLatin1(text);
    }
    void formatScoreHasTwoDigitsBelowTen()
    {
        QFETCH(int, score);
        QFETCH(QString, text);
        QCOMPARE(formatScore(score), text);
    }

    // RoundN goes to the nearest whole number and a half goes away from zero. RoundUp always goes
    // away from zero and RoundDn towards it, so for -4.4 they give -4, -5 and -4.
    void roundingGoesHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("roundN");
        QTest::addColumn<double>("roundUp");
        QTest::addColumn<double>("roundDn");
        QTest::newRow("13.5") << 13.5 << 14.0 << 14.0 << 13.0;
        QTest::newRow("13.49") << 13.49 << 13.0 << 14.0 << 13.0;
        QTest::newRow("11.25") << 11.25 << 11.0 << 12.0 << 11.0;
        QTest::newRow("9.002") << 9.002 << 9.0 << 10.0 << 9.0;
        QTest::newRow("22.5") << 22.5 << 23.0 << 23.0 << 22.0;
        QTest::newRow("-4.5") << -4.5 << -5.0 << -5.0 << -4.0;
        QTest::newRow("-4.4") << -4.4 << -4.0 << -5.0 << -4.0;
        QTest::newRow("whole") << 7.0 << 7.0 << 7.0 << 7.0;
    }
    void roundingGoesHalfAwayFromZero()
    {
        QFETCH(double, x);
        QFETCH(double, roundN);
        QFETCH(double, roundUp);
        QFETCH(double, roundDn);
        // The casts are there because QCOMPARE wants the same type on both sides.
        QCOMPARE(double(RoundN(x)), roundN);
        QCOMPARE(double(RoundUp(x)), roundUp);
        QCOMPARE(double(RoundDn(x)), roundDn);
        QCOMPARE(Sgn(x), x < 0 ? -1 : 1);
        // No row has x = 0, so the third result of Sgn is checked here.
        QCOMPARE(Sgn(0), 0);
    }

    // The birthday question and the age rules share one reckoning: month and day.
    void agesCountABirthdayOnTheDayAsReached_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age");
        QTest::newRow("birthday today") << QDate(2000, 1, 10) << QDate(2021, 1, 10) << 21;
        QTest::newRow("the day before") << QDate(2000, 1, 10) << QDate(2021, 1, 9) << 20;
        // Counting days within the year would fail here: 10 May is day 131 in 2000 but day 130 in
        // 2021, which would make the age 20.
        QTest::newRow("leap year birth, birthday today") << QDate(2000, 5, 10) << QDate(2021, 5, 10) << 21;
        // 2024 - 2001 is 23, less one because 1 March has not come yet. Both dates are day 60 of
        // their year, so a day count would give 23.
        QTest::newRow("1 March, on 29 February") << QDate(2001, 3, 1) << QDate(2024, 2, 29) << 22;
        QTest::newRow("29 February, on 28 February") << QDate(2000, 2, 29) << QDate(2021, 2, 28) << 20;
        QTest::newRow("later this year") << QDate(2021, 8, 1) << QDate(2021, 5, 10) << -1;
        QTest::newRow("next year, an earlier day") << QDate(2022, 5, 1) << QDate(2021, 5, 10) << -1;
        // The years give 2021 - 2022 = -1, and 1 June is still ahead on 10 May, which takes off
        // one more. In the row above 1 May has passed, so it stays at -1.
        QTest::newRow("next year, a later day") << QDate(2022, 6, 1) << QDate(2021, 5, 10) << -2;
        QTest::newRow("born today") << QDate(2021, 5, 10) << QDate(2021, 5, 10) << 0;
        // A missing birth date gives the fixed age 121 instead of an error, so callers must expect
        // that value.
        QTest::newRow("no birth date") << QDate() << QDate(2021, 5, 10) << 121;
    }
    void agesCountABirthdayOnTheDayAsReached()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(int, age);
        QCOMPARE(calculateAge(birth, today), age);
        // calcAge is compared only for a real birth date; the 121 is laid down for calculateAge
        // alone.
        if (birth.isValid())
            QCOMPARE(calcAge(birth, today), age);
    }

    void scoreItemsCountWhatTheyShow_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("allEmpty");
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("notAssessed");
        QTest::addColumn<int>("empty");
        QTest::addColumn<int>("invalid");
        QTest::newRow("all empty") << QStringList {"", "", ""} << true << 0 << 0 << 3 << 0;
        QTest::newRow("sum") << QStringList {"3", "3", "2", "1", "2", "2", "2"} << false << 15 << 0 << 0 << 0;
        QTest::newRow("one answered") << QStringList {"2", "", ""} << false << 2 << 0 << 2 << 0;
        QTest::newRow("not assessed") << QStringList {"1", "-", "2"} << false << 3 << 1 << 0 << 0;
        // Only the "1" is added. A sign alone and a number after a space are not integers here, so
        // the text is not trimmed first.
        QTest::newRow("no integer counts 0") << QStringList {"1", "x", "+", " 2"} << false << 1 << 0 << 0 << 3;
    }
    void scoreItemsCountWhatTheyShow()
    {
        QFETCH(QStringList, texts);
        const ScoreItems items = readScoreItems(texts);
        // QTEST looks up the expected value by column name, which is why only the texts are
        // fetched above.
        QTEST(items.allEmpty, "allEmpty");
        QTEST(items.sum, "sum");
        QTEST(items.notAssessed, "notAssessed");
        QTEST(items.empty, "empty");
        QTEST(items.invalid, "invalid");
    }

    void keyFiltersTakeTheirCharactersOnly()
    {
        const QString backspace = QStringLiteral("\b");
        // Backspace reaches the filter as a character like others, so a filter that refused it
        // would keep the nurse from correcting an entry.
        for (KeyFilter f : {KeyFilter::DigitsAndBackspace, KeyFilter::LettersAndBackspace, KeyFilter::MedicaidNumber})
            QVERIFY(keyAccepted(f, backspace));
        QVERIFY(keyAccepted(KeyFilter::DigitsAndBackspace, QStringLiteral("7")));
        // A key is exactly one character, so "12" is refused although both are digits. The escaped
        // entry lies outside ASCII and needs fromUtf8 to arrive as one character.
        for (const char* refused : {"a", "+", " ", "\xd9\xa3", "12"})
            QVERIFY2(!keyAccepted(KeyFilter::DigitsAndBackspace, QString::fromUtf8(refused)), refused);
        QVERIFY(keyAccepted(KeyFilter::LettersAndBackspace, QStringLiteral("q")));
        for (const char* refused : {"'", "-", " ", "1", "\xc3\xa9"})
            QVERIFY2(!keyAccepted(KeyFilter::LettersAndBackspace, QString::fromUtf8(refused)), refused);
        for (const char* taken : {"+", "N", "0", "9"})
            QVERIFY2(keyAccepted(KeyFilter::MedicaidNumber, QString::fromLatin1(taken)), taken);
        // Case counts: "N" is taken above and "n" is not.
        for (const char* refused : {"n", "-", "A"})
            QVERIFY2(!keyAccepted(KeyFilter::MedicaidNumber, QString::fromLatin1(refused)), refused);
        QVERIFY(!keyAccepted(KeyFilter::Nothing, QStringLiteral("1")));
        // This filter refuses even backspace, so it cannot join the loop at the top.
        QVERIFY(!keyAccepted(KeyFilter::Nothing, backspace));
    }
};

TENDREL_TEST_MAIN(TestRuleMath)
#include "tst_rulemath.moc"
