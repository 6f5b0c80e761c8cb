#pragma once

#include "platform/settings/Settings.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The agency's side the fixture "agency" started (tests/agency/agency): the
// test reads its ports, CA and passwords, makes installations that point at
// it, and looks at what arrived. Every accessor throws std::runtime_error with
// a clear message when the stand-in is not running, so no test passes by
// skipping.
class AgencyStandIn {
public:
    AgencyStandIn();
    ~AgencyStandIn();

    QString caFile() const;
    QString strangerCaFile() const;
    int postgresPort() const;
    int httpsPort() const;
    int httpPort() const;
    QString targetNamespace() const;
    double agencyId() const;
    QString agencyPassword() const;

    // An installation whose settings point at the stand-in as the installation role.
    struct Installation {
        QTemporaryDir dir;
        std::unique_ptr<Settings> settings;
        void setSecret(const QString& key, const QString& value);
    };
    std::unique_ptr<Installation> installation() const;
    // Points existing settings at the stand-in (keys and secrets).
    void configure(Settings& settings) const;

    // The same server side in a database that stores Latin-1 only.
    QString latin1Database() const;

    // The agency's own view of its database (reads everything); of the named one when given.
    QSqlDatabase agencyDatabase(const QString& database = {});
    // Runs a statement as the agency; values bound; throws on failure.
    QVariant agencyScalar(const QString& sql, const QVariantList& values = {});
    void agencyRun(const QString& sql, const QVariantList& values = {});

    // What the agency's PostgreSQL wrote to its log so far.
    QByteArray serverLog() const;

    // The web service's test controls.
    void resetService();
    void setServiceMode(const QString& mode);
    void publishAddress(const QString& address);
    // Every request the service received since the last reset: scheme, method, url, contentType, body.
    QJsonArray received();

private:
    QByteArray control(const QString& what, const QByteArray& body = {});
    QString value(const QString& key) const;

    QString m_iniPath;
    QString m_connectionName;
};
