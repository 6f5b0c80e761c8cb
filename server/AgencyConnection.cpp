#include "server/AgencyConnection.h"

#include "platform/data/DbError.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tendrel-agency-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A value of a libpq option, quoted the way libpq reads it.
QString optionValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

}  // namespace

AgencyConnection::AgencyConnection(const Settings& settings)
    : m_settings(settings)
    , m_name(nextConnectionName())
{
}

AgencyConnection::~AgencyConnection() { disconnect(); }

QString AgencyConnection::connectOptions(const AgencyDatabase& server)
{
    // Qt hands these to libpq with ';' turned into blanks, so a ';' in the
    // path could not be told from the next option.
    if (server.caFile.contains(QLatin1Char(';')))
        throw DbError(QStringLiteral("The CA file path of the agency's server may not contain ';'."));
    return QStringLiteral("sslmode=verify-full;sslrootcert=%1;connect_timeout=%2;application_name=Tendrel")
        .arg(optionValue(QDir::toNativeSeparators(QFileInfo(server.caFile).absoluteFilePath())))
        .arg(qMax(2, server.connectTimeoutSeconds));
}

void AgencyConnection::connect()
{
    if (isConnected())
        return;
    const AgencyDatabase server = m_settings.agencyDatabase();
    if (server.host.isEmpty())
        throw DbError(QStringLiteral("The agency's server is not set up: its host name (agency/host) is missing from the settings."));
    if (server.caFile.isEmpty() || !QFileInfo(server.caFile).isFile())
        throw DbError(QStringLiteral("The CA file that vouches for the agency's server (agency/caFile) is not set or not found, "
                                     "so the server's certificate cannot be verified."));
    const std::optional<QString> password = m_settings.secret(QStringLiteral("agency/password"));
    if (!password || password->isEmpty())
        throw DbError(QStringLiteral("No password for the agency's server is set (agency/password in tendrel.secrets)."));
    const QString options = connectOptions(server);

    QSqlError error;
    bool valid = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        m_added = true;
        valid = db.isValid();
        if (valid) {
            db.setHostName(server.host);
            db.setPort(server.port);
            db.setDatabaseName(server.database);
            db.setUserName(server.user);
            db.setPassword(*password);
            db.setConnectOptions(options);
            if (!db.open())
                error = db.lastError();
        }
    }
    if (!valid) {
        disconnect();
        throw DbError(QStringLiteral("The PostgreSQL driver of Qt (libqt6sql6-psql) is not installed."));
    }
    if (error.isValid()) {
        disconnect();
        throw DbError(QStringLiteral("Could not connect to the agency's server at %1:%2.").arg(server.host).arg(server.port), error);
    }
}

void AgencyConnection::disconnect()
{
    if (!m_added)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_added = false;
}

bool AgencyConnection::isConnected() const
{
    return m_added && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase AgencyConnection::database() const
{
    if (!isConnected())
        throw DbError(QStringLiteral("The agency's server is not connected."));
    return QSqlDatabase::database(m_name, false);
}

QString agencyInstallationId(Settings& settings)
{
    const QString key = QStringLiteral("agency/installationId");
    QString id = settings.value(key).toString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings.setValue(key, id);
        settings.sync();
    }
    return id;
}
