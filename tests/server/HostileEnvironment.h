#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>
#include <utility>

// PG* variables that would each change the link if libpq took them; set for
// the object's life.
class HostileEnvironment {
public:
    HostileEnvironment()
    {
        const QList<std::pair<const char*, QByteArray>> hostile {
            {"PGDATESTYLE", "German"},      {"PGCLIENTENCODING", "LATIN1"}, {"PGSSLMODE", "disable"},
            {"PGGSSENCMODE", "require"},    {"PGTZ", "Asia/Kathmandu"},      {"PGOPTIONS", "-c statement_timeout=1"},
            {"PGHOSTADDR", "192.0.2.1"},    {"PGSSLMINPROTOCOLVERSION", "TLSv1"}, {"PGCHANNELBINDING", "disable"},
            {"PGTARGETSESSIONATTRS", "read-only"},
        };
        for (const auto& [name, value] : hostile) {
            m_saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt});
            qputenv(name, value);
        }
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

private:
    QList<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};
