#pragma once

#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

// The installation's settings: tendrel.ini in the user's configuration folder,
// and beside it tendrel.secrets for passwords, which must be readable by its
// owner only. Secrets have no built-in value and are never logged or shown.
// The ini file decides which servers receive the passwords: it and its folder
// must be regular, readable and writable by their owner (the user or the
// superuser) only. Numbers are range-checked when read; a bad file or value
// throws SettingsError naming it.
class SystemFacts;

// What is wrong with a settings file or value, as the user reads it. One
// line: a control character in it, such as a value's NUL (which would end
// the text there), is named as U+XXXX.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message);
    explicit SettingsError(const std::string& message);
};

struct AgencyDatabase {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString caFile;
    int connectTimeoutSeconds = 15;
    int statementTimeoutSeconds = 30;  // the longest one step of the server may take
};

struct AgencyWebService {
    QUrl baseUrl;            // scheme, host and port of the service; the path is fixed by the client
    QString targetNamespace;
    double agencyId = 0;
    QString caFile;          // when set, the only CA trusted for the service; the system's otherwise
    int timeoutMs = 1200000;  // the longest one call may take
    bool allowPlainHttpOnLoopback = false;  // test installations only
};

class Settings {
public:
    static constexpr auto kLocalAlias = "mlocDB";
    static constexpr auto kReferenceAlias = "mRefDB";

    // Reads the files in the given folder; an empty folder means the user's
    // configuration folder. The system facts tell who the user is (the
    // host's when none are given). Throws SettingsError for a bad ini file.
    explicit Settings(const QString& configDir = {}, const SystemFacts* system = nullptr);
    ~Settings();

    QString configDir() const { return m_dir; }
    QString iniPath() const;
    QString secretsPath() const;

    // File path of a database alias ("mlocDB", "mRefDB").
    QString databasePath(const QString& alias) const;
    void setDatabasePath(const QString& alias, const QString& path);

    AgencyDatabase agencyDatabase() const;
    AgencyWebService agencyWebService() const;

    // A secret from the secrets file, or nothing when it is not set.
    // Throws SettingsError when the file may be read by anyone but its owner,
    // is not a regular file, or cannot be read or parsed.
    std::optional<QString> secret(const QString& key) const;

    // Generic access for settings that later windows add.
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void sync();

    static QString defaultDataDir();

private:
    void checkIniFile() const;
    void checkSecretsFileIsPrivate(const QFileInfo& info) const;
    void checkOwner(const QFileInfo& info, const QString& what) const;
    int wholeNumber(const QString& key, int fallback, int lowest, int highest) const;
    double number(const QString& key, double fallback, double lowest, double highest) const;
    [[noreturn]] void refuse(const QString& key, const QString& must) const;

    std::unique_ptr<SystemFacts> m_ownSystem;
    const SystemFacts* m_system = nullptr;
    QString m_dir;
    std::unique_ptr<QSettings> m_ini;
};
