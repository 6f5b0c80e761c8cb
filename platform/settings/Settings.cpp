#include "platform/settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {
QString aliasKey(const QString& alias) { return QStringLiteral("databases/") + alias; }
}

Settings::Settings(const QString& configDir)
    : m_dir(configDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) : configDir)
{
    QDir().mkpath(m_dir);
    m_ini = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
}

QString Settings::iniPath() const { return QDir(m_dir).filePath(QStringLiteral("tendrel.ini")); }

QString Settings::secretsPath() const { return QDir(m_dir).filePath(QStringLiteral("tendrel.secrets")); }

QString Settings::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString Settings::databasePath(const QString& alias) const
{
    const QString configured = m_ini->value(aliasKey(alias)).toString();
    if (!configured.isEmpty())
        return configured;
    if (alias == QLatin1String(kLocalAlias))
        return QDir(defaultDataDir()).filePath(QStringLiteral("mloc.sqlite"));
    if (alias == QLatin1String(kReferenceAlias))
        return QDir(defaultDataDir()).filePath(QStringLiteral("mref.sqlite"));
    return {};
}

void Settings::setDatabasePath(const QString& alias, const QString& path)
{
    m_ini->setValue(aliasKey(alias), path);
}

AgencyDatabase Settings::agencyDatabase() const
{
    AgencyDatabase db;
    db.host = m_ini->value(QStringLiteral("agency/host")).toString();
    db.port = m_ini->value(QStringLiteral("agency/port"), 5432).toInt();
    db.database = m_ini->value(QStringLiteral("agency/database")).toString();
    db.user = m_ini->value(QStringLiteral("agency/user")).toString();
    db.caFile = m_ini->value(QStringLiteral("agency/caFile")).toString();
    db.connectTimeoutSeconds = m_ini->value(QStringLiteral("agency/connectTimeout"), 15).toInt();
    return db;
}

AgencyWebService Settings::agencyWebService() const
{
    AgencyWebService ws;
    ws.baseUrl = QUrl(m_ini->value(QStringLiteral("webservice/baseUrl")).toString());
    ws.targetNamespace = m_ini->value(QStringLiteral("webservice/namespace")).toString();
    ws.agencyId = m_ini->value(QStringLiteral("webservice/agencyId"), 0).toDouble();
    ws.caFile = m_ini->value(QStringLiteral("webservice/caFile")).toString();
    ws.allowPlainHttpOnLoopback = m_ini->value(QStringLiteral("webservice/allowPlainHttpOnLoopback"), false).toBool();
    return ws;
}

void Settings::checkSecretsFileIsPrivate() const
{
    const QFileInfo info(secretsPath());
    const auto othersMayTouch = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.permissions() & othersMayTouch)
        throw SettingsError(QStringLiteral("The secrets file %1 can be read by other users. "
                                           "Allow only its owner to read it (chmod 600).")
                                .arg(QDir::toNativeSeparators(info.absoluteFilePath()))
                                .toStdString());
    if (info.ownerId() != uint(::geteuid()))
        throw SettingsError(QStringLiteral("The secrets file %1 belongs to another user.")
                                .arg(QDir::toNativeSeparators(info.absoluteFilePath()))
                                .toStdString());
}

std::optional<QString> Settings::secret(const QString& key) const
{
    if (!QFileInfo::exists(secretsPath()))
        return std::nullopt;
    checkSecretsFileIsPrivate();
    const QSettings secrets(secretsPath(), QSettings::IniFormat);
    if (!secrets.contains(key))
        return std::nullopt;
    return secrets.value(key).toString();
}

QVariant Settings::value(const QString& key, const QVariant& fallback) const
{
    return m_ini->value(key, fallback);
}

void Settings::setValue(const QString& key, const QVariant& value) { m_ini->setValue(key, value); }

void Settings::sync() { m_ini->sync(); }
