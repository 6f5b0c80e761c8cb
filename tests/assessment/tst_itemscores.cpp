/*
 * Checks the scores that the assessment derives from item answers, mostly with tables of answers
 * and expected results. Where a score takes many items, a row writes them as one comma-separated
 * string; splitting keeps empty parts, so six commas alone are seven unanswered items, and
 * RuleMath::readScoreItems turns the parts into what the scoring functions take. Much of the
 * tables is about telling apart an empty answer, a dash, a 0 and text that is not a number, since
 * they lead to different results.
 */
#include "TestMain.h"

#include "assessment/rules/ItemScores.h"

using namespace ItemScores;

class TestItemScores : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bimsScoreSumsInTwoDigitsAndNinetyNineForANotAssessedItem_data()
    {
        QTest::addColumn<QString>("items");  // C0200, C0300A-C, C0400A-C as shown
        QTest::addColumn<QString>("score");
        // Seven empty items give an empty score and seven zeros give 00, which keeps an untouched
        // interview apart from one scored 0. A single dash outweighs the sum: 3,3,-,1,2,2,2 gives
        // 99, not 13.
        QTest::newRow("all empty") << ",,,,,," << "";
        QTest::newRow("all answered, highest") << "3,3,2,1,2,2,2" << "15";
        QTest::newRow("all zero") << "0,0,0,0,0,0,0" << "00";
        QTest::newRow("one answered") << "2,,,,,," << "02";
        QTest::newRow("five, two digits") << "3,2,,,,," << "05";
        QTest::newRow("one not assessed") << "3,3,-,1,2,2,2" << "99";
        QTest::newRow("not assessed alone") << ",,,,,,-" << "99";
        QTest::newRow("a non-number counts 0") << "x,3,,,,," << "03";
    }
    void bimsScoreSumsInTwoDigitsAndNinetyNineForANotAssessedItem()
    {
        QFETCH(QString, items);
        QFETCH(QString, score);
        QCOMPARE(bimsScore(RuleMath::readScoreItems(items.split(QLatin1Char(',')))), score);
    }

    // The two derivations of C0600 differ for an empty score, on purpose.
    void c0600FollowsTheScoreTwoWays_data()
    {
        QTest::addColumn<QString>("c0500");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("page5");
        QTest::newRow("99") << "99" << "1" << "1";
        // A dash separates the two functions as well: the picked score gives 1, page 5 gives 0.
        QTest::newRow("-") << "-" << "1" << "0";
        QTest::newRow("05") << "05" << "0" << "0";
        QTest::newRow("00") << "00" << "0" << "0";
        QTest::newRow("empty") << "" << "0" << "";
    }
    void c0600FollowsTheScoreTwoWays()
    {
        QFETCH(QString, c0500);
        QFETCH(QString, picked);
        QFETCH(QString, page5);
        QCOMPARE(c0600ForPickedScore(c0500), picked);
        QCOMPARE(c0600OnPage5(c0500), page5);
    }

    // A C0600 of 0 closes the assessment even at score 99, and a 1 opens it at 99 or a dash but
    // not at 05. With C0600 empty, a score of 99 or a C0100 of 0 opens it.
    void caregiverAssessmentOpensOnC0600C0500AndC0100_data()
    {
        QTest::addColumn<QString>("c0600");
        QTest::addColumn<QString>("c0500");
        QTest::addColumn<QString>("c0100");
        QTest::addColumn<bool>("open");
        QTest::newRow("C0600 0, score 99") << "0" << "99" << "0" << false;
        QTest::newRow("C0600 1, score 99") << "1" << "99" << "1" << true;
        QTest::newRow("C0600 1, score -") << "1" << "-" << "" << true;
        QTest::newRow("C0600 1, score 05") << "1" << "05" << "0" << false;
        QTest::newRow("C0600 empty, score 99") << "" << "99" << "1" << true;
        QTest::newRow("C0600 empty, no interview") << "" << "" << "0" << true;
        QTest::newRow("C0600 empty, interview") << "" << "07" << "1" << false;
        QTest::newRow("C0600 empty, nothing answered") << "" << "" << "" << false;
    }
    void caregiverAssessmentOpensOnC0600C0500AndC0100()
    {
        QFETCH(QString, c0600);
        QFETCH(QString, c0500);
        QFETCH(QString, c0100);
        QFETCH(bool, open);
        QCOMPARE(caregiverAssessmentOpen(c0600, c0500, c0100), open);
    }

    // With one of nine items missing the sum is scaled by 9/8, with two by 1.286, and with three
    // the score is 99. Halves round up: 4 becomes 4.5 and then 5, 20 becomes 22.5 and then 23.
    void moodSeverityIsProratedForOneOrTwoMissing_data()
    {
        QTest::addColumn<QString>("presence");   // D0200A1-I1
        QTest::addColumn<QString>("frequency");  // D0200A2-I2
        QTest::addColumn<QVariant>("score");
        QTest::newRow("all 1") << "1,1,1,1,1,1,1,1,1" << "1,1,1,1,1,1,1,1,1" << QVariant(9);
        QTest::newRow("all 3") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,3,3,3,3,3" << QVariant(27);
        QTest::newRow("all 0") << "0,0,0,0,0,0,0,0,0" << "0,0,0,0,0,0,0,0,0" << QVariant(0);
        QTest::newRow("one missing, 24") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,3,3,3,3," << QVariant(27);
        QTest::newRow("one missing, 10 -> 11.25") << "1,1,1,1,1,1,1,1,1" << "3,3,2,2,0,0,0,0," << QVariant(11);
        QTest::newRow("one missing, 12 -> 13.5") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,0,0,0,0," << QVariant(14);
        // The gap is the first item here, so its place in the list must not matter.
        QTest::newRow("one missing, 4 -> 4.5") << "1,1,1,1,1,1,1,1,1" << ",1,1,1,1,0,0,0,0" << QVariant(5);
        QTest::newRow("one missing, 20 -> 22.5") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,3,3,1,1," << QVariant(23);
        QTest::newRow("two missing, 7 -> 9.002") << "1,1,1,1,1,1,1,1,1" << "1,1,1,1,1,1,1,," << QVariant(9);
        QTest::newRow("two missing, 21 -> 27") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,3,3,3,," << QVariant(27);
        QTest::newRow("three missing") << "1,1,1,1,1,1,1,1,1" << "3,3,3,3,3,3,,," << QVariant(99);
        QTest::newRow("no response counts missing") << "9,9,9,1,1,1,1,1,1" << ",,,1,1,1,1,1,1" << QVariant(99);
        QTest::newRow("all no response") << "9,9,9,9,9,9,9,9,9" << ",,,,,,,," << QVariant(99);
        // One presence answer is enough to turn the empty result of the next row into 99.
        QTest::newRow("started, nothing scored") << "1,,,,,,,," << ",,,,,,,," << QVariant(99);
        QTest::newRow("nothing answered") << ",,,,,,,," << ",,,,,,,," << QVariant();
        // Eight ones and an x sum to 8 with nothing missing; if x counted as missing, the sum
        // would be scaled to 9.
        QTest::newRow("a non-number is not missing") << "1,1,1,1,1,1,1,1,1" << "x,1,1,1,1,1,1,1,1" << QVariant(8);
    }
    void moodSeverityIsProratedForOneOrTwoMissing()
    {
        QFETCH(QString, presence);
        QFETCH(QString, frequency);
        QFETCH(QVariant, score);
        QCOMPARE(moodSeverity(presence.split(QLatin1Char(',')), RuleMath::readScoreItems(frequency.split(QLatin1Char(',')))), score);
    }

    // 1.286 stands for 9/7: both give the same score for every possible sum.
    void twoMissingMatchesNineSevenths()
    {
        const QStringList presence(9, QStringLiteral("1"));
        // Seven answered items of at most 3 each cannot sum to more than 21.
        for (int sum = 0; sum <= 21; ++sum) {
            QStringList frequency;
            int left = sum;
            for (int i = 0; i < 7; ++i) {
                // Each item takes as much of the rest as it can, up to 3, so sum 11 becomes 3, 3,
                // 3, 2, 0, 0, 0.
                const int value = std::min(left, 3);
                frequency.append(QString::number(value));
                left -= value;
            }
            // Two empty items bring the list to nine and make moodSeverity prorate for two
            // missing.
            frequency << QString() << QString();
            // The factors differ by less than 0.0003, about 0.006 at sum 21, while a multiple of
            // 1/7 never comes nearer to a half than 1/14. No sum in the range can therefore round
            // differently.
            const int expected = int(RuleMath::RoundN(sum * 9.0L / 7.0L));
            QCOMPARE(moodSeverity(presence, RuleMath::readScoreItems(frequency)).toInt(), expected);
        }
    }

    // Ten items count here instead of nine, and gaps are not scaled: eight ones and two empty
    // items stay 8. A wholly empty list gives an invalid QVariant, not 0.
    void caregiverMoodScoreIsThePlainSum_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QVariant>("score");
        QTest::newRow("all 2") << "2,2,2,2,2,2,2,2,2,2" << QVariant(20);
        QTest::newRow("two empty, no proration") << "1,1,1,1,1,1,1,1,," << QVariant(8);
        QTest::newRow("nine empty, no 99") << "3,,,,,,,,," << QVariant(3);
        QTest::newRow("all empty") << ",,,,,,,,," << QVariant();
    }
    void caregiverMoodScoreIsThePlainSum()
    {
        QFETCH(QString, frequency);
        QFETCH(QVariant, score);
        QCOMPARE(caregiverMoodScore(RuleMath::readScoreItems(frequency.split(QLatin1Char(',')))), score);
    }

    // E0300 follows the changed item first: emptying it empties E0300 whatever the others hold.
    void e0300ShowsWhatTheChangedItemSuggests_data()
    {
        QTest::addColumn<QString>("items");  // own, other, other
        QTest::addColumn<QString>("shown");
        QTest::newRow("own 2") << "2,," << "1";
        QTest::newRow("own 1, others 0") << "1,0,0" << "1";
        QTest::newRow("own empty, others 2 and 3") << ",2,3" << "";
        QTest::newRow("own 0, other 0 and empty") << "0,0," << "0";
        QTest::newRow("own 0, other 1") << "0,0,1" << "1";
        QTest::newRow("own 0, others empty") << "0,," << "0";
    }
    void e0300ShowsWhatTheChangedItemSuggests()
    {
        QFETCH(QString, items);
        QFETCH(QString, shown);
        // The at() calls below need three parts, so each row must hold two commas.
        const QStringList i = items.split(QLatin1Char(','));
        QCOMPARE(e0300Shown(i.at(0), i.at(1), i.at(2)), shown);
    }

    // Showing and writing differ: a 2 beside two empty items already shows 1, yet 2, empty, 2
    // gives an invalid QVariant here, because one answer is still open.
    void e0300IsWrittenOnlyWhenAllThreeAreAnswered()
    {
        QCOMPARE(e0300Answered(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")), QVariant(QStringLiteral("0")));
        QCOMPARE(e0300Answered(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0")), QVariant(QStringLiteral("1")));
        QCOMPARE(e0300Answered(QStringLiteral("2"), QString(), QStringLiteral("2")), QVariant());
    }
};

TENDREL_TEST_MAIN(TestItemScores)
#include "tst_itemscores.moc"
