#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <utility>

// Every PG* variable libpq reads, set for the object's life, each to a value
// that would break or redirect the link if libpq took it, with the files they
// name: a service that points at another server with settings no connection
// survives, a password file with another password, a client certificate that
// is none, and a CA other than the agency's (`strangerCa`, a PEM file). HOME
// names a folder whose .postgresql holds the same as libpq's defaults.
class HostileEnvironment {
public:
    // Which service the environment names, and where libpq would look for it.
    enum class Service {
        Elsewhere,        // PGSERVICE names a service of PGSERVICEFILE that points elsewhere
        FileMissing,      // PGSERVICEFILE names a file that does not exist
        NotDefined,       // PGSERVICE names a service that no service file defines
        SystemElsewhere,  // PGSERVICE names a service of PGSYSCONFDIR's pg_service.conf that points elsewhere
    };
    // The session settings libpq sends from the environment: other values the
    // server takes, or values it refuses as the session starts.
    enum class Settings { Changed, Refused };

    explicit HostileEnvironment(const QString& strangerCa, Service service = Service::Elsewhere, Settings settings = Settings::Changed)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder for the hostile environment");
        const QByteArray elsewhere = "host=192.0.2.1\nhostaddr=192.0.2.1\nport=1\ndbname=nosuch\nuser=nosuch\npassword=not-the-password\n"
                                     "sslmode=disable\nreplication=database\nssl_max_protocol_version=TLSv1.1\n";
        write(QStringLiteral("services.conf"), "[agency]\n" + elsewhere);
        QDir(m_dir.path()).mkdir(QStringLiteral("etc"));
        write(QStringLiteral("etc/pg_service.conf"), "[agency]\n" + elsewhere);
        write(QStringLiteral("pgpass"), "*:*:*:*:not-the-password\n");
        write(QStringLiteral("client.crt"), "not a certificate\n");
        write(QStringLiteral("client.key"), "not a key\n");
        QDir(m_dir.path()).mkdir(QStringLiteral(".postgresql"));
        write(QStringLiteral(".postgresql/postgresql.crt"), "not a certificate\n");
        write(QStringLiteral(".postgresql/postgresql.key"), "not a key\n");
        write(QStringLiteral(".postgresql/root.crl"), stranger(strangerCa));
        write(QStringLiteral(".pgpass"), "*:*:*:*:not-the-password\n");

        QList<std::pair<const char*, QByteArray>> hostile {
            {"PGHOST", "192.0.2.1"},
            {"PGHOSTADDR", "192.0.2.1"},
            {"PGPORT", "1"},
            {"PGDATABASE", "nosuch"},
            {"PGUSER", "nosuch"},
            {"PGPASSWORD", "not-the-password"},
            {"PGPASSFILE", path("pgpass")},
            {"PGOPTIONS", "-c statement_timeout=1"},
            {"PGAPPNAME", "elsewhere"},
            {"PGCONNECT_TIMEOUT", "1"},
            {"PGCLIENTENCODING", "LATIN1"},
            {"PGSSLMODE", "disable"},
            {"PGREQUIRESSL", "0"},
            {"PGSSLCOMPRESSION", "1"},
            {"PGSSLCERT", path("client.crt")},
            {"PGSSLKEY", path("client.key")},
            {"PGSSLROOTCERT", strangerCa.toUtf8()},
            // A CA file read as revocation lists trusts that CA and asks for lists of the agency's CA too.
            {"PGSSLCRL", strangerCa.toUtf8()},
            {"PGSSLCRLDIR", m_dir.path().toUtf8()},
            {"PGSSLSNI", "0"},
            {"PGREQUIREPEER", "nobody"},
            {"PGSSLMINPROTOCOLVERSION", "TLSv1"},
            {"PGSSLMAXPROTOCOLVERSION", "TLSv1.1"},
            {"PGGSSENCMODE", "require"},
            {"PGKRBSRVNAME", "elsewhere"},
            {"PGGSSLIB", "sspi"},
            {"PGCHANNELBINDING", "disable"},
            {"PGTARGETSESSIONATTRS", "read-only"},
            {"HOME", m_dir.path().toUtf8()},
        };
        switch (service) {
        case Service::Elsewhere: hostile += {{"PGSERVICE", "agency"}, {"PGSERVICEFILE", path("services.conf")}}; break;
        case Service::FileMissing: hostile += {{"PGSERVICE", "agency"}, {"PGSERVICEFILE", path("no-such-file.conf")}}; break;
        case Service::NotDefined:
            hostile += {{"PGSERVICE", "nosuch"}, {"PGSERVICEFILE", path("services.conf")}, {"PGSYSCONFDIR", path("etc")}};
            break;
        case Service::SystemElsewhere: hostile += {{"PGSERVICE", "agency"}, {"PGSYSCONFDIR", path("etc")}}; break;
        }
        if (settings == Settings::Changed)
            hostile += {{"PGDATESTYLE", "German"}, {"PGTZ", "Asia/Kathmandu"}, {"PGGEQO", "off"}};
        else
            hostile += {{"PGDATESTYLE", "Nonsense"}, {"PGTZ", "Nowhere/Nothing"}, {"PGGEQO", "maybe"}};
        // Those a case leaves out are not set at all.
        for (const char* name : names())
            m_saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
        for (const char* name : names())
            qunsetenv(name);
        for (const auto& [name, value] : hostile)
            qputenv(name, value);
    }
    ~HostileEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    HostileEnvironment(const HostileEnvironment&) = delete;
    HostileEnvironment& operator=(const HostileEnvironment&) = delete;

    // Every variable a case may set.
    static QList<const char*> names()
    {
        return {"PGHOST", "PGHOSTADDR", "PGPORT", "PGDATABASE", "PGUSER", "PGPASSWORD", "PGPASSFILE", "PGSERVICE", "PGSERVICEFILE",
                "PGSYSCONFDIR", "PGOPTIONS", "PGAPPNAME", "PGCONNECT_TIMEOUT", "PGCLIENTENCODING", "PGSSLMODE", "PGREQUIRESSL",
                "PGSSLCOMPRESSION", "PGSSLCERT", "PGSSLKEY", "PGSSLROOTCERT", "PGSSLCRL", "PGSSLCRLDIR", "PGSSLSNI", "PGREQUIREPEER",
                "PGSSLMINPROTOCOLVERSION", "PGSSLMAXPROTOCOLVERSION", "PGGSSENCMODE", "PGKRBSRVNAME", "PGGSSLIB", "PGCHANNELBINDING",
                "PGTARGETSESSIONATTRS", "PGDATESTYLE", "PGTZ", "PGGEQO", "HOME"};
    }

private:
    static QByteArray stranger(const QString& strangerCa)
    {
        QFile file(strangerCa);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("the stranger CA file cannot be read");
        return file.readAll();
    }
    QByteArray path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toUtf8(); }
    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("the hostile environment's files could not be written");
        // libpq reads a password file only when only its owner may.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QTemporaryDir m_dir;
    QList<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};
