/*
 * Gives tests a view of the running agency fixture through its ini file. The constructor finds
 * that file and checks it; value() then reads ports, file names and passwords from it for the
 * other methods, which fill an installation's settings, open database connections and call the web
 * service's control addresses over HTTPS. Connections are registered under a name unique to the
 * object, and the destructor removes them. A database, query or control call that fails throws
 * through fail().
 */
#include "AgencyStandIn.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <stdexcept>

namespace {
[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }
}

AgencyStandIn::AgencyStandIn()
{
    const QString state = qEnvironmentVariable("TENDREL_AGENCY_STATE");
    if (state.isEmpty())
        fail(QStringLiteral("TENDREL_AGENCY_STATE is not set: run the server tests through ctest, which starts the agency stand-in."));
    // Set before the check below, since value() reads from this path. QSettings gives empty values
    // for a missing file without an error, so its existence is tested separately.
    m_iniPath = QDir(state).filePath(QStringLiteral("agency.ini"));
    if (!QFileInfo::exists(m_iniPath) || value(QStringLiteral("soap/httpsPort")).isEmpty())
        fail(QStringLiteral("The agency stand-in is not running (%1 is missing or incomplete); see the output of the test agency_start.").arg(m_iniPath));
    // Qt keeps connection names for the whole process, so each object needs its own:
    // agency-view-1, then agency-view-2.
    static int counter = 0;
    m_connectionName = QStringLiteral("agency-view-%1").arg(++counter);
}

AgencyStandIn::~AgencyStandIn()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // The hyphen keeps agency-view-1 from matching agency-view-10.
        if (name == m_connectionName || name.startsWith(m_connectionName + QLatin1Char('-'))) {
            // The false stops a closed connection from being opened again. The temporary handle is
            // gone before removeDatabase(), which wants no handle left in use, so a test must have
            // dropped its copies by now.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

// A missing key gives an empty string, which the numeric accessors turn into 0.
QString AgencyStandIn::value(const QString& key) const
{
    const QSettings ini(m_iniPath, QSettings::IniFormat);
    return ini.value(key).toString();
}

QString AgencyStandIn::caFile() const { return value(QStringLiteral("postgres/caFile")); }
QString AgencyStandIn::strangerCaFile() const { return value(QStringLiteral("postgres/strangerCaFile")); }
int AgencyStandIn::postgresPort() const { return value(QStringLiteral("postgres/port")).toInt(); }
int AgencyStandIn::httpsPort() const { return value(QStringLiteral("soap/httpsPort")).toInt(); }
int AgencyStandIn::httpPort() const { return value(QStringLiteral("soap/httpPort")).toInt(); }
QString AgencyStandIn::targetNamespace() const { return value(QStringLiteral("soap/namespace")); }
double AgencyStandIn::agencyId() const { return value(QStringLiteral("soap/agencyId")).toDouble(); }
QString AgencyStandIn::agencyPassword() const { return value(QStringLiteral("soap/agencyPassword")); }

namespace {
void writeSecret(const Settings& settings, const QString& key, const QString& secretValue)
{
    {
        // The inner scope ends the QSettings, which writes the file, before the permissions are
        // set; otherwise there might be no file yet to restrict.
        QSettings secrets(settings.secretsPath(), QSettings::IniFormat);
        secrets.setValue(key, secretValue);
    }
    QFile::setPermissions(settings.secretsPath(), QFile::ReadOwner | QFile::WriteOwner);
}
}  // namespace

void AgencyStandIn::Installation::setSecret(const QString& key, const QString& secretValue)
{
    writeSecret(*settings, key, secretValue);
}

// The caller owns the result. Installation declares the folder before the settings, so the
// settings are destroyed first and the folder they use goes last.
std::unique_ptr<AgencyStandIn::Installation> AgencyStandIn::installation() const
{
    auto inst = std::make_unique<Installation>();
    inst->settings = std::make_unique<Settings>(inst->dir.path());
    configure(*inst->settings);
    return inst;
}

void AgencyStandIn::configure(Settings& s) const
{
    s.setValue(QStringLiteral("agency/host"), QStringLiteral("127.0.0.1"));
    s.setValue(QStringLiteral("agency/port"), postgresPort());
    s.setValue(QStringLiteral("agency/database"), value(QStringLiteral("postgres/database")));
    s.setValue(QStringLiteral("agency/user"), value(QStringLiteral("postgres/installationUser")));
    s.setValue(QStringLiteral("agency/caFile"), caFile());
    s.setValue(QStringLiteral("agency/connectTimeout"), 5);
    s.setValue(QStringLiteral("webservice/baseUrl"), QStringLiteral("https://127.0.0.1:%1").arg(httpsPort()));
    s.setValue(QStringLiteral("webservice/namespace"), targetNamespace());
    s.setValue(QStringLiteral("webservice/agencyId"), agencyId());
    s.setValue(QStringLiteral("webservice/caFile"), caFile());
    s.sync();
    writeSecret(s, QStringLiteral("agency/password"), value(QStringLiteral("postgres/installationPassword")));
    writeSecret(s, QStringLiteral("webservice/agencyPassword"), agencyPassword());
}

// Returns the whole log each time; a test that wants only new lines must note the length
// beforehand.
QByteArray AgencyStandIn::serverLog() const
{
    QFile log(QDir(value(QStringLiteral("run/dir"))).filePath(QStringLiteral("log/postgres.log")));
    if (!log.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The agency's server log cannot be read: ") + log.fileName());
    return log.readAll();
}

QString AgencyStandIn::latin1Database() const { return value(QStringLiteral("postgres/latin1Database")); }

QSqlDatabase AgencyStandIn::agencyDatabase(const QString& database)
{
    const QString name = database.isEmpty() ? m_connectionName : m_connectionName + QLatin1Char('-') + database;
    // Later calls reuse the connection. Qt ties it to the thread that made it, so call this from
    // one thread.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(postgresPort());
    db.setDatabaseName(database.isEmpty() ? value(QStringLiteral("postgres/database")) : database);
    db.setUserName(value(QStringLiteral("postgres/serviceUser")));
    db.setPassword(value(QStringLiteral("postgres/servicePassword")));
    // verify-full checks the certificate against this CA and also against the host, so it must be
    // valid for 127.0.0.1.
    db.setConnectOptions(QStringLiteral("sslmode=verify-full;sslrootcert=%1").arg(caFile()));
    if (!db.open())
        fail(QStringLiteral("The test cannot reach the agency's database: ") + db.lastError().text());
    return db;
}

QVariant AgencyStandIn::agencyScalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(agencyDatabase());
    if (!q.prepare(sql))
        fail(QStringLiteral("agency query: ") + q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(QStringLiteral("agency query: ") + q.lastError().text());
    // Only the first column of the first row comes back; a statement without rows, such as a plain
    // UPDATE, gives an invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

void AgencyStandIn::agencyRun(const QString& sql, const QVariantList& values) { agencyScalar(sql, values); }

QByteArray AgencyStandIn::control(const QString& what, const QByteArray& body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/_control/%2").arg(httpsPort()).arg(what)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the default CA list, so the system's own authorities do not count here.
    tls.setCaCertificates(QSslCertificate::fromPath(caFile()));
    request.setSslConfiguration(tls);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
    // "received" goes out as a GET and ignores the body; the other controls are POSTs.
    QNetworkReply* reply = what == QLatin1String("received") ? manager.get(request) : manager.post(request, body);
    // The reply arrives through events, so a local loop runs until it has finished, which makes
    // the call synchronous.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Everything needed is copied out before the reply is deleted. An HTTP status of 400 or more
    // counts as an error too.
    const QByteArray answer = reply->readAll();
    const auto error = reply->error();
    const QString text = reply->errorString();
    delete reply;
    if (error != QNetworkReply::NoError)
        fail(QStringLiteral("The web service's test control %1 failed: %2").arg(what, text));
    return answer;
}

void AgencyStandIn::resetService() { control(QStringLiteral("reset")); }
void AgencyStandIn::setServiceMode(const QString& mode) { control(QStringLiteral("mode"), mode.toUtf8()); }
void AgencyStandIn::publishAddress(const QString& address) { control(QStringLiteral("address"), address.toUtf8()); }

// An answer that is not a JSON array gives an empty array, the same as no requests.
QJsonArray AgencyStandIn::received() { return QJsonDocument::fromJson(control(QStringLiteral("received"))).array(); }
