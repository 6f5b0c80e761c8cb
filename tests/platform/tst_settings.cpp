/*
 * Checks how Settings reads a folder holding tendrel.ini for ordinary values and tendrel.secrets
 * for passwords. Each test builds its own temporary folder, puts files or values into it, and
 * expects either a value or a SettingsError with a given wording. The data tables pair an input
 * with a fragment of the expected error, where an empty fragment means the input must be accepted.
 * Refusals must explain themselves without repeating a password. File ownership is tested through
 * a fake system whose user id can differ from the real one.
 */
#include "TestMain.h"

#include "FakeSystem.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

class TestSettings : public QObject {
    Q_OBJECT

private:
    // Writes a secrets file with one key, agency/password. The mode is set after the file is
    // closed, so it is exactly the one asked for whatever the umask, and a mode that denies
    // writing cannot get in the way of filling the file.
    static void writeSecrets(const Settings& settings, QFileDevice::Permissions permissions)
    {
        QFile file(settings.secretsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[agency]\npassword=s3cret\n");
        file.close();
        QVERIFY(file.setPermissions(permissions));
    }

private Q_SLOTS:
    // Qt Test calls the _data function first and then runs the test of the same name once for each
    // row. Permissions travel as int and are turned back into flags in the test.
    void secretsFileMustBePrivate_data()
    {
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("owner only") << int(QFile::ReadOwner | QFile::WriteOwner) << true;
        QTest::newRow("group may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) << false;
        QTest::newRow("anyone may read") << int(QFile::ReadOwner | QFile::ReadOther) << false;
        // Group write alone is refused too: the file must be closed to others for changing as well
        // as for reading.
        QTest::newRow("group may write") << int(QFile::ReadOwner | QFile::WriteGroup) << false;
    }
    void secretsFileMustBePrivate()
    {
        QFETCH(int, permissions);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        Settings settings(dir.path());
        // The file appears after the Settings object was made, so the refusal has to come from the
        // call to secret().
        writeSecrets(settings, QFileDevice::Permissions(permissions));
        if (accepted) {
            QCOMPARE(settings.secret(QStringLiteral("agency/password")), std::optional<QString>(QStringLiteral("s3cret")));
        } else {
            try {
                (void)settings.secret(QStringLiteral("agency/password"));
                // Reached only when secret() returned instead of throwing.
                QFAIL("a readable secrets file was accepted");
            } catch (const SettingsError& e) {
                const QString text = QString::fromUtf8(e.what());
                // The message has to tell the user the remedy as well as the fault.
                QVERIFY(text.contains(QStringLiteral("chmod 600")));
                QVERIFY2(!text.contains(QStringLiteral("s3cret")), "the message shows the secret");
            }
        }
    }

    // A missing secret comes back as an empty optional, neither a default nor an exception. This
    // holds both when there is no secrets file and when the file exists but lacks the key: the one
    // written here holds agency/password, not database/password.
    void secretsHaveNoBuiltInValue()
    {
        QTemporaryDir dir;
        Settings settings(dir.path());
        QVERIFY(!settings.secret(QStringLiteral("agency/password")).has_value());
        writeSecrets(settings, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!settings.secret(QStringLiteral("database/password")).has_value());
    }

    void settingsFilesAreReadStrictly_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error");  // a fragment of the error; empty when the secret is read
        // This setup matches no branch in the test, so the two well-formed files are read as first
        // written.
        QTest::newRow("private secrets") << "" << "";
        QTest::newRow("secrets a pipe") << "secrets fifo" << "tendrel.secrets is not a regular file.";
        QTest::newRow("secrets a folder") << "secrets folder" << "tendrel.secrets is not a regular file.";
        QTest::newRow("secrets malformed") << "secrets malformed" << "tendrel.secrets is not a valid settings file: line 1 is neither";
        QTest::newRow("secrets in Latin-1") << "secrets latin1" << "tendrel.secrets is not a valid settings file: line 2 is not UTF-8 text";
        QTest::newRow("secrets of another user") << "other user" << "belongs to another user.";
        QTest::newRow("ini a pipe") << "ini fifo" << "tendrel.ini is not a regular file.";
        QTest::newRow("ini malformed") << "ini malformed" << "tendrel.ini is not a valid settings file: line 1 is neither a [section]";
        // The fragment stops before the line number, since that depends on where the noise first
        // breaks the rules.
        QTest::newRow("ini of random bytes") << "ini random" << "tendrel.ini is not a valid settings file: line ";
        QTest::newRow("ini with a NUL") << "ini nul" << "tendrel.ini is not a valid settings file: line 3 holds a NUL character.";
        QTest::newRow("ini in Latin-1") << "ini latin1" << "tendrel.ini is not a valid settings file: line 2 is not UTF-8 text";
        QTest::newRow("ini with a mark, comments and CRLF") << "ini windows" << "";
        QTest::newRow("ini writable by others") << "ini 666" << "tendrel.ini can be changed by other users.";
        QTest::newRow("folder writable by others") << "folder 777" << "can be changed by other users.";
        QTest::newRow("ini of another user") << "ini other owner" << "tendrel.ini belongs to another user.";
        // Mode bits do not stop the superuser from reading, so these rows would fail for root and
        // are added only for other users.
        if (::geteuid() != 0) {  // the superuser reads anything
            QTest::newRow("secrets unreadable") << "secrets 200" << "tendrel.secrets could not be read.";
            QTest::newRow("ini unreadable") << "ini 200" << "tendrel.ini could not be read.";
        }
    }
    void settingsFilesAreReadStrictly()
    {
        QFETCH(QString, setup);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(config));
        // Owner-only access is set explicitly, so the folder itself gives no cause for refusal
        // until a setup changes it.
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString ini = QDir(config).filePath(QStringLiteral("tendrel.ini"));
        const QString secrets = QDir(config).filePath(QStringLiteral("tendrel.secrets"));
        const auto write = [](const QString& path, const QByteArray& text, QFileDevice::Permissions permissions) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
            f.close();
            QVERIFY(f.setPermissions(permissions));
        };
        const auto owner = QFile::ReadOwner | QFile::WriteOwner;
        // The ini file may be readable by everyone, unlike the secrets file; in the accepted case
        // it is.
        write(ini, "[agency]\nport=5432\n", owner | QFile::ReadGroup | QFile::ReadOther);
        write(secrets, "[agency]\npassword=s3cret\n", owner);
        FakeSystem system;
        // The files made here belong to the effective user of this process, so the fake has to
        // report the same id for the ownership checks to pass.
        system.userId = ::geteuid();
        // The regular file has to go first, because mkfifo fails on an existing path. Opening a
        // pipe for reading normally blocks until a writer comes, so a reader that did not look at
        // the file type first could hang here.
        if (setup == QLatin1String("secrets fifo") || setup == QLatin1String("ini fifo")) {
            const QString path = setup.startsWith(QLatin1String("ini")) ? ini : secrets;
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (setup == QLatin1String("secrets folder")) {
            QFile::remove(secrets);
            QVERIFY(QDir().mkpath(secrets));
        } else if (setup == QLatin1String("secrets malformed")) {
            write(secrets, "[agency\npassword=s3cret\n", owner);
        } else if (setup == QLatin1String("other user")) {
            // Nothing on disk changes; only the id the fake reports stops matching the owner of
            // the files.
            system.userId = ::geteuid() + 1;
        } else if (setup == QLatin1String("ini malformed")) {
            write(ini, "[agency\nport=5432\n", owner);
        } else if (setup == QLatin1String("secrets latin1")) {
            write(secrets, "[agency]\npassword=s3cret\xE9\n", owner);
        } else if (setup == QLatin1String("ini random")) {
            QByteArray noise(4096, Qt::Uninitialized);
            // The fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
            QRandomGenerator generator(34);
            for (char& c : noise)
                c = char(generator.bounded(256));
            write(ini, noise, owner);
        } else if (setup == QLatin1String("ini nul")) {
            // The length is given because a plain C string would end at the NUL: 9 + 23 + 8 + 3 =
            // 43 bytes. The literal is split because \0 followed directly by 32 would be read as
            // the single octal escape \032.
            write(ini, QByteArray("[agency]\nhost=db.agency.example\nport=54\0" "32\n", 43), owner);
        } else if (setup == QLatin1String("ini latin1")) {
            write(ini, "[isp]\nmcoName=Salud Nue\xF1o\n", owner);
        } else if (setup == QLatin1String("ini windows")) {
            // One file with a UTF-8 byte order mark, comments on their own and after values, CRLF
            // line ends, a value continued by a backslash, and an ñ in proper UTF-8. None of these
            // may cause a refusal.
            write(ini, "\xEF\xBB\xBF; Tendrel\r\n[agency] ; the server\r\nport=5432 ; default\r\nhost=a\\\r\n  b\r\n\r\n[isp]\r\nmcoName=Salud Nue\xC3\xB1o\r\n", owner);
        } else if (setup == QLatin1String("ini 666")) {
            QVERIFY(QFile::setPermissions(ini, owner | QFile::ReadOther | QFile::WriteOther));
        } else if (setup == QLatin1String("folder 777")) {
            // Qt's permission flags take one hex digit each for owner, user, group and other, so
            // 0x7777 opens the folder to everyone, as mode 0777 does.
            QVERIFY(QFile::setPermissions(config, QFileDevice::Permissions(0x7777)));
        } else if (setup == QLatin1String("ini other owner")) {
            // Someone who is neither the user nor the superuser.
            if (::geteuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(ini).constData(), 4242, 4242), 0);
            else
                system.userId = ::geteuid() + 1;
        } else if (setup == QLatin1String("secrets 200")) {
            // Write-only for the owner: the file is there and has the right owner, but opening it
            // for reading fails.
            QVERIFY(QFile::setPermissions(secrets, QFile::WriteOwner));
        } else if (setup == QLatin1String("ini 200")) {
            QVERIFY(QFile::setPermissions(ini, QFile::WriteOwner));
        }
        // Construction and reading both stand inside the try, so a row passes whichever of the two
        // throws.
        try {
            const Settings settings(config, &system);
            QCOMPARE(settings.secret(QStringLiteral("agency/password")), std::optional<QString>(QStringLiteral("s3cret")));
            QVERIFY2(error.isEmpty(), "the files were accepted");
        } catch (const SettingsError& e) {
            // An exception passes only if the row expects one and the wording fits; in an accepted
            // row, the empty fragment makes this check fail.
            QVERIFY2(!error.isEmpty() && QString::fromUtf8(e.what()).contains(error), e.what());
            QVERIFY(!QString::fromUtf8(e.what()).contains(QStringLiteral("s3cret")));
        }
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void numbersAreRangeChecked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");  // empty when accepted
        QTest::newRow("port") << "agency/port" << "5433" << "";
        // Cut to its low 16 bits this number would be 59391, which looks like a valid port, so the
        // range has to be checked before any narrowing.
        QTest::newRow("port that wraps") << "agency/port" << "99999999999" << "a whole number from 1 to 65535";
        QTest::newRow("port of letters") << "agency/port" << "abc" << "a whole number from 1 to 65535";
        QTest::newRow("port 0") << "agency/port" << "0" << "a whole number from 1 to 65535";
        // A parser that stops at the NUL would see 54 and accept it.
        QTest::newRow("port with a NUL") << "agency/port" << QStringLiteral("54") + QChar(0) + QStringLiteral("3") << "a whole number from 1 to 65535";
        QTest::newRow("connect time-out") << "agency/connectTimeout" << "30" << "";
        QTest::newRow("connect time-out of 38 years") << "agency/connectTimeout" << "1200000000" << "a whole number from 1 to 300";
        QTest::newRow("agency id") << "webservice/agencyId" << "123" << "";
        QTest::newRow("agency id inf") << "webservice/agencyId" << "inf" << "a number from 0 to";
        // nan compares false with any bound, so a check that only rejects values below or above
        // the range would let it through.
        QTest::newRow("agency id nan") << "webservice/agencyId" << "nan" << "a number from 0 to";
        QTest::newRow("agency id negative") << "webservice/agencyId" << "-1" << "a number from 0 to";
        QTest::newRow("agency id with a NUL") << "webservice/agencyId" << QStringLiteral("12") + QChar(0) + QStringLiteral("3") << "a number from 0 to";
        QTest::newRow("call deadline") << "webservice/timeoutMs" << "1500" << "";
        QTest::newRow("call deadline past the ceiling") << "webservice/timeoutMs" << "5000000" << "a whole number from 1 to 1200000";
    }
    void numbersAreRangeChecked()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, error);
        QTemporaryDir dir;
        Settings settings(dir.path());
        settings.setValue(key, text);
        // The key's prefix picks the group to read; webservice/agencyId does not start with
        // agency/ and goes to the web service. The whole group is read with only one key set, so
        // in accepted rows the other settings must do without a value in the file.
        const std::function<void()> read = key.startsWith(QLatin1String("agency/")) ? std::function<void()>([&] { (void)settings.agencyDatabase(); })
                                                                                      : std::function<void()>([&] { (void)settings.agencyWebService(); });
        try {
            read();
            QVERIFY2(error.isEmpty(), "the value was accepted");
        } catch (const SettingsError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(!error.isEmpty() && message.contains(error), e.what());
            QVERIFY2(message.contains(key) && message.contains(QStringLiteral("tendrel.ini")), "the message names the setting and its file");
            // The value whole, its NUL named, and what it must be after it.
            const QString named = QString(text).replace(QChar(0), QStringLiteral("<U+0000>"));
            // For the port with a NUL this looks for "54<U+0000>3"; it must be a whole number from
            // 1 to 65535.
            QVERIFY2(message.contains(QStringLiteral("\"%1\"; it must be %2").arg(named, error)), e.what());
        }
    }

    // An alias without a setting resolves to a path under the default data folder. Setting one
    // alias must survive into a second Settings on the same folder and leave the other alias
    // alone.
    void databaseAliasesResolveToFiles()
    {
        QTemporaryDir dir;
        Settings settings(dir.path());
        const QString local = settings.databasePath(QStringLiteral("mlocDB"));
        QVERIFY(local.startsWith(Settings::defaultDataDir()));
        settings.setDatabasePath(QStringLiteral("mRefDB"), QStringLiteral("/data/ref.sqlite"));
        // Writes the change to disk, where the second object reads it.
        settings.sync();
        const Settings reread(dir.path());
        QCOMPARE(reread.databasePath(QStringLiteral("mRefDB")), QStringLiteral("/data/ref.sqlite"));
        QCOMPARE(reread.databasePath(QStringLiteral("mlocDB")), local);
        // No port was set, so this is the built-in default.
        QCOMPARE(reread.agencyDatabase().port, 5432);
    }
};

// The .moc include is needed because a class with Q_OBJECT is defined in a source file, so its
// meta-object code must be compiled along with it.
TENDREL_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
