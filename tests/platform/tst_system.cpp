/*
 * Checks the user name shown, the ending of leftover splash programs, and the date and time
 * formats of a locale. Fakes stand in for the system and the clock: a test fills in the user name
 * or the running programs, then reads back which were ended and what waits were asked for.
 */
#include "TestMain.h"

#include "FakeClock.h"
#include "FakeSystem.h"
#include "app/SplashScreen.h"
#include "platform/system/LocaleFormats.h"

class TestSystem : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userNameFallsBackToUnknown_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ordinary") << "nurse" << "nurse";
        QTest::newRow("254 characters fit") << QString(254, u'a') << QString(254, u'a');
        QTest::newRow("255 characters do not") << QString(255, u'a') << "Unknown";
        QTest::newRow("cannot be read") << "" << "Unknown";
    }
    void userNameFallsBackToUnknown()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        FakeSystem system;
        // The raw name goes in here; userName() applies the length limit and the fallback.
        system.userName_ = raw;
        QCOMPARE(system.userName(), shown);
    }

    void onlyOurOwnSplashIsWaitedForAndEnded()
    {
        FakeSystem system;
        FakeClock clock;
        const QString ours = QStringLiteral("/opt/tendrel/loading");
        system.running = {
            {11, QStringLiteral("/usr/bin/loading"), system.userId},  // another program of that name
            {12, ours, system.userId + 1},                             // another user's copy
            {13, ours, system.userId},
            {14, ours, system.userId},
        };
        SplashScreen splash(system, clock);
        // SplashScreen works out this path itself; if it differed, nothing in the list would
        // match.
        QCOMPARE(splash.programPath(), ours);
        splash.killAtStartup();
        // One wait covers both matching copies. A program counts as ours only if path and user
        // both match, so 11 and 12 stay.
        QCOMPARE(clock.waits, QList<int>({2500}));
        QCOMPARE(system.terminated, QList<qint64>({13, 14}));
        QCOMPARE(system.running.size(), 2);

        // Nothing of ours running: no wait at all.
        clock.waits.clear();
        splash.killAtStartup();
        QVERIFY(clock.waits.isEmpty());
    }

    void userFormatsWriteFourDigitYearsAndNoZone()
    {
        const LocaleFormats us(QLocale(QLocale::English, QLocale::UnitedStates));
        // The same date is 05.01.2024 in German below: day first, with leading zeros.
        QCOMPARE(us.shortDate(QDate(2024, 1, 5)), QStringLiteral("1/5/2024"));
        QCOMPARE(us.longTime(QTime(15, 4, 5)), QStringLiteral("3:04:05 PM"));
        QCOMPARE(us.dateSeparator(), QLatin1Char('/'));
        // There is no month 31, so this text can only be read month first.
        QCOMPARE(us.parseShortDate(QStringLiteral("12/31/2023")), QDate(2023, 12, 31));
        QCOMPARE(us.parseLongTime(QStringLiteral("11:00:00 PM")), QTime(23, 0, 0));

        const LocaleFormats de(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(de.dateSeparator(), QLatin1Char('.'));
        QCOMPARE(de.shortDate(QDate(2024, 1, 5)), QStringLiteral("05.01.2024"));
        QCOMPARE(de.longTime(QTime(15, 4, 5)), QStringLiteral("15:04:05"));
    }
};

TENDREL_TEST_MAIN(TestSystem)
#include "tst_system.moc"
