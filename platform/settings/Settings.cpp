/*
 * Gives the program its settings from an INI file, with numbers checked against their ranges, and
 * its secrets from a second file beside it. Construction makes the folder, checks who owns and may
 * change folder and file, checks the text, and only then lets QSettings open it; the first thing
 * wrong ends it with a SettingsError. The secrets file is left alone until secret() is called,
 * which runs its own, stricter checks every time.
 */
#include "platform/settings/Settings.h"

#include "platform/settings/IniText.h"
#include "platform/system/HostSystem.h"
#include "platform/system/PrivateFiles.h"
#include "platform/ui/MessageText.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

QString aliasKey(const QString& alias) { return QStringLiteral("databases/") + alias; }

// The absolute path lets a message point to the file whatever the working directory is.
QString shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

constexpr auto kOthersMayWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;

// Qt's number conversion stops at a NUL: "54<NUL>3" would read as 54.
bool holdsControl(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// What QSettings makes of a file: a reading or format problem, or nothing.
QString readProblem(const QSettings& settings)
{
    switch (settings.status()) {
    case QSettings::AccessError: return QStringLiteral("could not be read");
    case QSettings::FormatError: return QStringLiteral("is not a valid settings file");
    case QSettings::NoError: break;
    }
    return {};
}

// Refuses a file QSettings would misread without a word, naming the line.
void checkText(const QString& path, const QString& what)
{
    QFile file(path);
    // A missing file is no error: at the first start there is none yet, and the defaults apply.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("%1 %2 could not be read.").arg(what, shown(path)).toStdString());
    if (const auto problem = IniText::check(file.readAll()))
        throw SettingsError(QStringLiteral("%1 %2 is not a valid settings file: line %3 %4.")
                                .arg(what, shown(path))
                                .arg(problem->line)
                                .arg(problem->what)
                                .toStdString());
}

}  // namespace

// Messages quote paths and values that come from outside, so control characters in them are named
// rather than passed on. The std::string constructor delegates here, so both kinds of message get
// this.
SettingsError::SettingsError(const QString& message)
    : std::runtime_error(MessageText::withControlsNamed(message).toStdString())
{
}

SettingsError::SettingsError(const std::string& message)
    : SettingsError(QString::fromStdString(message))
{
}

Settings::Settings(const QString& configDir, const SystemFacts* system)
    : m_system(system)
    , m_dir(configDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) : configDir)
{
    // A system passed in stays the caller's and has to outlive this object; otherwise m_ownSystem
    // owns the one made here.
    if (!m_system) {
        m_ownSystem = std::make_unique<HostSystem>();
        m_system = m_ownSystem.get();
    }
    PrivateFiles::makeFolder(m_dir);
    // Both checks must come before QSettings is created, which would read the file without them.
    checkIniFile();
    checkText(iniPath(), QStringLiteral("The settings file"));
    m_ini = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    const QString problem = readProblem(*m_ini);
    if (!problem.isEmpty())
        throw SettingsError(QStringLiteral("The settings file %1 %2.").arg(shown(iniPath()), problem).toStdString());
}

Settings::~Settings() = default;

QString Settings::iniPath() const { return QDir(m_dir).filePath(QStringLiteral("tendrel.ini")); }

QString Settings::secretsPath() const { return QDir(m_dir).filePath(QStringLiteral("tendrel.secrets")); }

QString Settings::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Accepts the current user and user id 0 (root), so settings put in place by an administrator
// pass.
void Settings::checkOwner(const QFileInfo& info, const QString& what) const
{
    const uint owner = info.ownerId();
    if (owner != m_system->currentUserId() && owner != 0)
        throw SettingsError(QStringLiteral("%1 %2 belongs to another user.").arg(what, shown(info.filePath())).toStdString());
}

void Settings::checkIniFile() const
{
    const QFileInfo folder(m_dir);
    if (!folder.isDir())
        throw SettingsError(QStringLiteral("The settings folder %1 is not a folder.").arg(shown(m_dir)).toStdString());
    // The ini file names the servers that get the passwords: nobody else may change it.
    if (folder.permissions() & kOthersMayWrite)
        throw SettingsError(QStringLiteral("The settings folder %1 can be changed by other users. "
                                           "Allow only its owner to write it (chmod 700).")
                                .arg(shown(m_dir))
                                .toStdString());
    // An owner can give himself the write permission back at any time, so the permission bits
    // count only together with the owner.
    checkOwner(folder, QStringLiteral("The settings folder"));
    const QFileInfo ini(iniPath());
    // exists() follows links and is false for a dangling one. Asking for the link as well sends
    // that case on to the refusal below instead of taking it for a missing file.
    if (!ini.exists() && !ini.isSymLink())
        return;
    if (!ini.isFile())
        throw SettingsError(QStringLiteral("The settings file %1 is not a regular file.").arg(shown(iniPath())).toStdString());
    if (!ini.isReadable())
        throw SettingsError(QStringLiteral("The settings file %1 could not be read.").arg(shown(iniPath())).toStdString());
    if (ini.permissions() & kOthersMayWrite)
        throw SettingsError(QStringLiteral("The settings file %1 can be changed by other users. "
                                           "Allow only its owner to write it (chmod 644).")
                                .arg(shown(iniPath()))
                                .toStdString());
    checkOwner(ini, QStringLiteral("The settings file"));
}

// All four texts go into one arg() call, so a "%2" inside a path or value is left as it stands.
[[noreturn]] void Settings::refuse(const QString& key, const QString& must) const
{
    throw SettingsError(QStringLiteral("The setting %1 in %2 is \"%3\"; it must be %4.")
                            .arg(key, shown(iniPath()), m_ini->value(key).toString(), must)
                            .toStdString());
}

// A missing or blank setting gives the fallback, which is not tested against the range. A value
// outside the range is refused, not moved to the nearest limit: "70000" for a port with the limits
// 1 and 65535 throws.
int Settings::wholeNumber(const QString& key, int fallback, int lowest, int highest) const
{
    const QString text = m_ini->value(key).toString().trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    // Parsed in 64 bits, so 4294967301 fails the range test instead of wrapping round to 5 in an
    // int.
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || holdsControl(text) || n < lowest || n > highest)
        refuse(key, QStringLiteral("a whole number from %1 to %2").arg(lowest).arg(highest));
    // refuse() never returns, so n lies between two int limits here and the cast loses nothing.
    return int(n);
}

double Settings::number(const QString& key, double fallback, double lowest, double highest) const
{
    const QString text = m_ini->value(key).toString().trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok || holdsControl(text) || !std::isfinite(n) || n < lowest || n > highest)
        refuse(key, QStringLiteral("a number from %1 to %2").arg(lowest, 0, 'f', 0).arg(highest, 0, 'f', 0));
    return n;
}

// A configured path is returned just as written. Without one, the two built-in aliases have
// default files in the data folder, and any other alias gives an empty string that the caller has
// to handle.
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

// Only the three numbers are checked here; a missing text setting comes back as an empty string.
AgencyDatabase Settings::agencyDatabase() const
{
    AgencyDatabase db;
    db.host = m_ini->value(QStringLiteral("agency/host")).toString();
    db.port = wholeNumber(QStringLiteral("agency/port"), 5432, 1, 65535);
    db.database = m_ini->value(QStringLiteral("agency/database")).toString();
    db.user = m_ini->value(QStringLiteral("agency/user")).toString();
    db.caFile = m_ini->value(QStringLiteral("agency/caFile")).toString();
    db.connectTimeoutSeconds = wholeNumber(QStringLiteral("agency/connectTimeout"), 15, 1, 300);
    db.statementTimeoutSeconds = wholeNumber(QStringLiteral("agency/statementTimeout"), 30, 1, 600);
    return db;
}

// The upper limit for the agency's number is 2^53. Up to there a double holds every whole number,
// but 2^53 + 1 would already be rounded.
AgencyWebService Settings::agencyWebService() const
{
    AgencyWebService ws;
    ws.baseUrl = QUrl(m_ini->value(QStringLiteral("webservice/baseUrl")).toString());
    ws.targetNamespace = m_ini->value(QStringLiteral("webservice/namespace")).toString();
    // Agency_ID travels as a double: a whole number it holds exactly.
    ws.agencyId = number(QStringLiteral("webservice/agencyId"), 0, 0, 9007199254740992.0);
    ws.caFile = m_ini->value(QStringLiteral("webservice/caFile")).toString();
    // The fallback of 20 minutes is also the highest value allowed, so the setting can only
    // shorten the wait.
    ws.timeoutMs = wholeNumber(QStringLiteral("webservice/timeoutMs"), 1200000, 1, 1200000);
    ws.allowPlainHttpOnLoopback = m_ini->value(QStringLiteral("webservice/allowPlainHttpOnLoopback"), false).toBool();
    return ws;
}

void Settings::checkSecretsFileIsPrivate(const QFileInfo& info) const
{
    // Stricter than for the settings file, where others may read: here any bit for group or others
    // is refused, so 640 fails and 600 passes.
    const auto othersMayTouch = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.permissions() & othersMayTouch)
        throw SettingsError(QStringLiteral("The secrets file %1 can be read by other users. "
                                           "Allow only its owner to read it (chmod 600).")
                                .arg(shown(info.filePath()))
                                .toStdString());
    // Unlike checkOwner(), this makes no exception for root: the file must belong to the current
    // user.
    if (info.ownerId() != m_system->currentUserId())
        throw SettingsError(QStringLiteral("The secrets file %1 belongs to another user.").arg(shown(info.filePath())).toStdString());
}

// No file or no such key gives nullopt, while a file that can't be used throws, so a caller can
// tell "not set" from "broken". A key with an empty value counts as set and gives an empty string.
std::optional<QString> Settings::secret(const QString& key) const
{
    const QFileInfo info(secretsPath());
    // A dangling link goes on to the refusal below, as in checkIniFile().
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    // Anything but a regular file (a pipe would never end) is refused unread.
    if (!info.isFile())
        throw SettingsError(QStringLiteral("The secrets file %1 is not a regular file.").arg(shown(info.filePath())).toStdString());
    // Owner and permissions are settled before any of the content is read.
    checkSecretsFileIsPrivate(info);
    if (!info.isReadable())
        throw SettingsError(QStringLiteral("The secrets file %1 could not be read.").arg(shown(info.filePath())).toStdString());
    // QSettings comes after this check, since it would accept damaged text without reporting it.
    checkText(secretsPath(), QStringLiteral("The secrets file"));
    const QSettings secrets(secretsPath(), QSettings::IniFormat);
    const QString problem = readProblem(secrets);
    if (!problem.isEmpty())
        throw SettingsError(QStringLiteral("The secrets file %1 %2.").arg(shown(info.filePath()), problem).toStdString());
    if (!secrets.contains(key))
        return std::nullopt;
    return secrets.value(key).toString();
}

// Gives the raw value with no check of range or form, unlike wholeNumber() and number().
QVariant Settings::value(const QString& key, const QVariant& fallback) const
{
    return m_ini->value(key, fallback);
}

// value() sees the change at once, but QSettings writes the file later, by itself or at sync().
void Settings::setValue(const QString& key, const QVariant& value) { m_ini->setValue(key, value); }

void Settings::sync() { m_ini->sync(); }
