#pragma once

#include "platform/settings/Settings.h"
#include "server/SoapEnvelope.h"
#include "server/SoapTransport.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// The MN/LOC web service of the agency: the interface MNLOCSoap with its
// records, and the SOAP 1.2 client that speaks it (document/literal, UTF-8).

// A calendar entry. A property is sent only when it is set, so an unset one
// (error, always) is left out of the message.
struct Calmain {
    std::optional<QString> mnloc_version;
    std::optional<QString> clientnum;
    std::optional<QString> date;
    std::optional<QString> time;
    std::optional<QString> day;
    std::optional<QString> status;
    std::optional<QString> desc;
    std::optional<QString> username;
    std::optional<QString> cname;
    std::optional<QString> formid;
    std::optional<QString> error;
};

struct MnlocFields {
    std::optional<QString> error;
};

using ArrayOfCalmain = QList<Calmain>;
using ArrayOfMnlocFields = QList<MnlocFields>;

// The operations, in the service's order. Faults, HTTP errors, unreachable
// servers, time-outs and answers that are not the expected message throw
// SoapError (SoapFault for a fault); an empty answer is an empty string.
class MNLOCSoap {
public:
    virtual ~MNLOCSoap() = default;
    virtual ArrayOfMnlocFields ImportMnloc2(double Agency_ID, const QString& Agency_PWD, const ArrayOfMnlocFields& MnlocFields) = 0;
    virtual bool ImportMnloc(double Agency_ID, const QString& Agency_PWD, const ArrayOfMnlocFields& MnlocFields) = 0;
    virtual QString ImportCalmain(double Agency_ID, const QString& Agency_PWD, const ArrayOfCalmain& Calmain) = 0;
    virtual QString RequestClientNumber(double Agency_ID, const QString& Agency_PWD, const QString& SS) = 0;
};

// The client object: where to call (directly, or through the service
// description read before each call) and how (time-out, trust). It posts only
// to the configured service's scheme, host and port, whatever a description says.
class MNLOCSoapClient final : public MNLOCSoap {
public:
    // The longest a call may take, and the ceiling of the setting.
    static constexpr int kDefaultTimeoutMs = 1200000;

    explicit MNLOCSoapClient(const AgencyWebService& settings);

    // The service's address: the base address with "/MNLOC/MNLOC.asmx".
    QUrl serviceAddress() const;
    // Where its description is: the service's address with "?WSDL".
    QUrl descriptionAddress() const;

    void setWSDLLocation(const QUrl& location) { m_wsdlLocation = location; }
    QUrl WSDLLocation() const { return m_wsdlLocation; }
    void setService(const QString& service) { m_service = service; }
    void setPort(const QString& port) { m_port = port; }
    // The address to post to, without a description.
    void setURL(const QUrl& url) { m_url = url; }

    // One deadline for connecting, sending and receiving alike, at most the default.
    void setTimeouts(int connectMs, int sendMs, int receiveMs);
    int timeout() const { return m_transport.timeout(); }

    ArrayOfMnlocFields ImportMnloc2(double Agency_ID, const QString& Agency_PWD, const ArrayOfMnlocFields& MnlocFields) override;
    bool ImportMnloc(double Agency_ID, const QString& Agency_PWD, const ArrayOfMnlocFields& MnlocFields) override;
    QString ImportCalmain(double Agency_ID, const QString& Agency_PWD, const ArrayOfCalmain& Calmain) override;
    QString RequestClientNumber(double Agency_ID, const QString& Agency_PWD, const QString& SS) override;

private:
    QUrl endpoint();
    std::optional<soap::Node> call(const QString& operation, const QList<soap::Node>& parameters);

    AgencyWebService m_settings;
    soap::HttpTransport m_transport;
    QUrl m_wsdlLocation;
    QString m_service;
    QString m_port;
    QUrl m_url;
};

// Binds the service interface to a client object (the given one, or a new
// one). With the description, an empty address means the service's
// description, read through service "MNLOC", port "MNLOCSoap12"; without it,
// an empty address means the service's address. Throws SoapError when the
// settings give no usable address.
std::shared_ptr<MNLOCSoap> GetMNLOCSoap(const AgencyWebService& settings, bool useWSDL = true, const QString& address = {},
                                        std::shared_ptr<MNLOCSoapClient> rio = {});

// The agency's identifier and password at the service, from the settings.
struct AgencyLogin {
    double id = 0;
    QString password;
};
// Throws SoapError when the password is missing (SettingsError when its file is not private).
AgencyLogin agencyLogin(const Settings& settings);

// Agency_ID as the service's schema writes a double, whatever the user's locale.
QString soapDouble(double value);
