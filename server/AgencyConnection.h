#pragma once

#include "platform/data/SqlNames.h"

#include "platform/settings/Settings.h"

#include <QSqlDatabase>
#include <QString>

// The link to the agency's server: a PostgreSQL connection that always runs
// over TLS with the server's certificate and host name verified, logs in with
// the installation's own role, and gives up after the configured time-out so
// an unreachable server cannot hold the window for minutes.
// Nothing is connected until connect(); failures throw DbError.
class AgencyConnection {
public:
    explicit AgencyConnection(const Settings& settings);
    ~AgencyConnection();
    AgencyConnection(const AgencyConnection&) = delete;
    AgencyConnection& operator=(const AgencyConnection&) = delete;

    void connect();
    // Closes the connection and frees its driver connection; safe to call twice.
    void disconnect();
    bool isConnected() const;

    // The open connection; throws DbError when not connected.
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // The libpq options of a connection with these settings (no password).
    static QString connectOptions(const AgencyDatabase& server);

private:
    const Settings& m_settings;
    QString m_name;
    bool m_added = false;
};

// This installation's identifier at the agency: made and stored in the
// settings at its first use, the same for every later send.
QString agencyInstallationId(Settings& settings);

// Names in server statements come only from fixed lists or the server's own
// field list, and go in through quoteIdentifier / statementWithNames.
