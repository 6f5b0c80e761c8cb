#include "TestMain.h"

#include "platform/settings/Settings.h"

#include <QFile>
#include <QTemporaryDir>

class TestSettings : public QObject {
    Q_OBJECT

private:
    static void writeSecrets(const Settings& settings, QFileDevice::Permissions permissions)
    {
        QFile file(settings.secretsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[agency]\npassword=s3cret\n");
        file.close();
        QVERIFY(file.setPermissions(permissions));
    }

private Q_SLOTS:
    void secretsFileMustBePrivate_data()
    {
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("owner only") << int(QFile::ReadOwner | QFile::WriteOwner) << true;
        QTest::newRow("group may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) << false;
        QTest::newRow("anyone may read") << int(QFile::ReadOwner | QFile::ReadOther) << false;
        QTest::newRow("group may write") << int(QFile::ReadOwner | QFile::WriteGroup) << false;
    }
    void secretsFileMustBePrivate()
    {
        QFETCH(int, permissions);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        Settings settings(dir.path());
        writeSecrets(settings, QFileDevice::Permissions(permissions));
        if (accepted) {
            QCOMPARE(settings.secret(QStringLiteral("agency/password")), std::optional<QString>(QStringLiteral("s3cret")));
        } else {
            try {
                (void)settings.secret(QStringLiteral("agency/password"));
                QFAIL("a readable secrets file was accepted");
            } catch (const SettingsError& e) {
                const QString text = QString::fromUtf8(e.what());
                QVERIFY(text.contains(QStringLiteral("chmod 600")));
                QVERIFY2(!text.contains(QStringLiteral("s3cret")), "the message shows the secret");
            }
        }
    }

    void secretsHaveNoBuiltInValue()
    {
        QTemporaryDir dir;
        Settings settings(dir.path());
        QVERIFY(!settings.secret(QStringLiteral("agency/password")).has_value());
        writeSecrets(settings, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!settings.secret(QStringLiteral("database/password")).has_value());
    }

    void databaseAliasesResolveToFiles()
    {
        QTemporaryDir dir;
        Settings settings(dir.path());
        const QString local = settings.databasePath(QStringLiteral("mlocDB"));
        QVERIFY(local.startsWith(Settings::defaultDataDir()));
        settings.setDatabasePath(QStringLiteral("mRefDB"), QStringLiteral("/data/ref.sqlite"));
        settings.sync();
        const Settings reread(dir.path());
        QCOMPARE(reread.databasePath(QStringLiteral("mRefDB")), QStringLiteral("/data/ref.sqlite"));
        QCOMPARE(reread.databasePath(QStringLiteral("mlocDB")), local);
        QCOMPARE(reread.agencyDatabase().port, 5432);
    }
};

TENDREL_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
