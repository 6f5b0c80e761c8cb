/*
 * Checks how an audit row is composed from a client's details and how it reaches the
 * transaction_log table. The table-driven test looks only at the row that build returns and needs
 * no database. The second test appends a built row to a database of its own and reads the columns
 * back with SQL. Both work from one fixed moment and one fixed US locale, so the expected date and
 * time texts don't depend on the computer's clock or region.
 */
#include "TestMain.h"

#include "TestDatabase.h"
#include "assessment/AuditTrail.h"
#include "platform/system/LocaleFormats.h"

class TestAuditTrail : public QObject {
    Q_OBJECT

private:
    // An afternoon hour with single-digit parts shows the whole format: 21:04:05 must become
    // 9:04:05 PM, with zeros kept in minutes and seconds but none before the hour.
    const QDateTime m_now {QDate(2024, 1, 5), QTime(21, 4, 5)};
    const LocaleFormats m_us {QLocale(QLocale::English, QLocale::UnitedStates)};

private Q_SLOTS:
    void rowNamesTheClient_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("ssn");
        QTest::addColumn<QString>("medicaid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("social");
        QTest::addColumn<QString>("medicaidShown");
        QTest::newRow("full") << "O'Neil" << "Jane" << "Q" << "123456789" << "987654321" << "O'Neil, Jane Q" << "6789" << "4321";
        // The space before the middle initial stays when there is none, so the expected name ends
        // in a blank.
        QTest::newRow("no middle initial") << "Doe" << "Jane" << "" << "12" << "N" << "Doe, Jane " << "12" << "N";
        QTest::newRow("pending Medicaid") << "Doe" << "Jo" << "" << "" << "+" << "Doe, Jo " << "" << "+";
        // 25 letters, the comma and blank, then 23 letters make 50 characters; the rest of the
        // first name and the initial fall away.
        QTest::newRow("longest name is cut to the column")
            << QString(25, u'L') << QString(25, u'F') << "M" << "123456789" << "" << QString(25, u'L') + ", " + QString(23, u'F') << "6789" << "";
        const QString emoji = QStringLiteral("\U0001F600");
        // The emoji takes two UTF-16 units but counts as one character, both in the 50 of the name
        // and in the last four of the Medicaid number.
        QTest::newRow("characters beyond the basic plane are kept whole")
            << QString(24, u'L') + emoji << QString(25, u'F') << "M" << "123456789" << "12" + emoji + "34"
            << QString(24, u'L') + emoji + ", " + QString(23, u'F') << "6789" << "2" + emoji + "34";
    }
    void rowNamesTheClient()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, ssn);
        QFETCH(QString, medicaid);
        QFETCH(QString, name);
        QFETCH(QString, social);
        QFETCH(QString, medicaidShown);
        const auto row = AuditTrail::build(QStringLiteral("Created"), {last, first, middle, ssn, medicaid},
                                           QStringLiteral("nurse"), m_now, m_us);
        QCOMPARE(row.name, name);
        QCOMPARE(row.social, social);
        QCOMPARE(row.medicaid, medicaidShown);
        QCOMPARE(row.date, QStringLiteral("1/5/2024"));
        QCOMPARE(row.time, QStringLiteral("9:04:05 PM"));
        QCOMPARE(row.action, QStringLiteral("Created"));
    }

    void valuesAreStoredExactly()
    {
        TestDatabase db;
        // Sixty letters are more than the 50 that the stored user name keeps.
        const auto row = AuditTrail::build(QStringLiteral("Deleted"), {QStringLiteral("O'Neil"), QStringLiteral("Jane"), {}, {}, {}},
                                           QString(60, u'u'), m_now, m_us);
        AuditTrail::append(db.connection(), row);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Name FROM transaction_log")).toString(), QStringLiteral("O'Neil, Jane "));
        QCOMPARE(db.scalar(QStringLiteral("SELECT length(Username) FROM transaction_log")).toInt(), 50);
        QCOMPARE(db.scalar(QStringLiteral("SELECT \"Time\" FROM transaction_log")).toString(), QStringLiteral("9:04:05 PM"));
    }
};

TENDREL_TEST_MAIN(TestAuditTrail)
#include "tst_audittrail.moc"
