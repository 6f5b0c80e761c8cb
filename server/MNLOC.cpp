/*
 * Turns records into SOAP elements, posts them to the agency's web service and reads the answers
 * back into C++ values. Each operation puts the login pair first, adds its own parameters and
 * hands the list to call(), which gets the address from endpoint(), posts, and returns the result
 * element or nothing. The client needs either a description location with service and port names,
 * or a direct URL, before an operation runs; GetMNLOCSoap() sets one or the other. Failures leave
 * as exceptions, so a returned value means that an answer was read.
 */
#include "server/MNLOC.h"

#include "server/SoapEnvelope.h"
#include "server/SoapErrors.h"
#include "server/WsdlReader.h"

#include <QLocale>
#include <QScopeGuard>

namespace {

const QString kServicePath = QStringLiteral("/MNLOC/MNLOC.asmx");

// Walks a table of element names and member pointers, so the table's order is the order of the
// elements in the message. A property that is set but empty still gets its element; only an unset
// one is skipped.
soap::Node calmainNode(const Calmain& c)
{
    const std::pair<const char*, const std::optional<QString>*> properties[] = {
        {"mnloc_version", &c.mnloc_version}, {"clientnum", &c.clientnum}, {"date", &c.date}, {"time", &c.time},
        {"day", &c.day}, {"status", &c.status}, {"desc", &c.desc}, {"username", &c.username},
        {"cname", &c.cname}, {"formid", &c.formid}, {"error", &c.error}};
    QList<soap::Node> children;
    for (const auto& [name, value] : properties) {
        if (value->has_value())
            children.append(soap::Node::value(QString::fromLatin1(name), **value));
    }
    return soap::Node::parent(QStringLiteral("Calmain"), children);
}

// An entry without an error still gives an element, only one with no children, so as many entries
// are sent as the list holds.
soap::Node mnlocFieldsNode(const MnlocFields& f)
{
    QList<soap::Node> children;
    if (f.error)
        children.append(soap::Node::value(QStringLiteral("error"), *f.error));
    return soap::Node::parent(QStringLiteral("MnlocFields"), children);
}

// The list and its entries share one element name, so the message nests MnlocFields in
// MnlocFields. An empty list sends the outer element alone.
soap::Node mnlocFieldsArray(const ArrayOfMnlocFields& items)
{
    QList<soap::Node> children;
    for (const MnlocFields& f : items)
        children.append(mnlocFieldsNode(f));
    return soap::Node::parent(QStringLiteral("MnlocFields"), children);
}

QList<soap::Node> login(double id, const QString& password)
{
    return {soap::Node::value(QStringLiteral("Agency_ID"), soapDouble(id)), soap::Node::value(QStringLiteral("Agency_PWD"), password)};
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    // One default port serves both sides because it only matters once the schemes have compared
    // equal. An https address without a port thus matches the same host with port 443 written out.
    const int defaultPort = a.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort) == b.port(defaultPort);
}

}  // namespace

// Gives the shortest digits that read back as the same double, so 0.1 is written "0.1".
// QString::number() uses the C locale, which keeps the decimal mark a point.
QString soapDouble(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

MNLOCSoapClient::MNLOCSoapClient(const AgencyWebService& settings)
    : m_settings(settings)
{
    // A setting of 0 becomes 1 ms, and one of 2000000 is cut to 1200000.
    m_transport.setTimeout(qBound(1, settings.timeoutMs, kDefaultTimeoutMs));
    m_transport.setTrustedCaFile(settings.caFile);
    m_transport.setAllowPlainHttpOnLoopback(settings.allowPlainHttpOnLoopback);
}

QUrl MNLOCSoapClient::serviceAddress() const
{
    // The service path is appended as text, so a query or fragment must go first or the path would
    // end up inside it. Trailing slashes go too: a base path "/app//" gives
    // "/app/MNLOC/MNLOC.asmx".
    QString base = m_settings.baseUrl.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + kServicePath);
}

QUrl MNLOCSoapClient::descriptionAddress() const
{
    QUrl address = serviceAddress();
    address.setQuery(QStringLiteral("WSDL"));
    return address;
}

void MNLOCSoapClient::setTimeouts(int connectMs, int sendMs, int receiveMs)
{
    // The largest of the three counts, as the transport has a single time-out: 5000, 0 and 30000
    // give 30000.
    m_transport.setTimeout(qBound(1, qMax(connectMs, qMax(sendMs, receiveMs)), kDefaultTimeoutMs));
}

// Runs anew for each call. With a description location set, the target comes from the
// description's entry for m_service and m_port, and m_url is ignored; otherwise m_url is the
// target.
QUrl MNLOCSoapClient::endpoint()
{
    QUrl target = m_url;
    if (!m_wsdlLocation.isEmpty()) {
        const soap::HttpAnswer description = m_transport.get(m_wsdlLocation);
        if (description.status != 200)
            throw SoapError(QStringLiteral("The web service's description could not be read (HTTP %1).").arg(description.status));
        target = soap::soap12PortAddress(description.body, m_service, m_port);
    }
    // From here on both sources are treated alike: an address given through setURL() must pass the
    // same checks as one read from a description.
    m_transport.checkAddress(target);
    // The description decides the path only: a changed description must not
    // send the agency password and a client's number to another server.
    if (!sameOrigin(target, serviceAddress()))
        throw SoapError(QStringLiteral("The web service's description names another server (%1) than the one set up (%2); nothing was sent.")
                            .arg(target.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString(),
                                 serviceAddress().adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString()));
    return target;
}

std::optional<soap::Node> MNLOCSoapClient::call(const QString& operation, const QList<soap::Node>& parameters)
{
    // Checked before anything goes out, because the namespace is needed for the request, for the
    // action and for finding the result in the answer.
    if (m_settings.targetNamespace.isEmpty())
        throw SoapError(QStringLiteral("The web service's namespace (webservice/namespace) is not set."));
    // The description and the post are one wait, with one Cancel and one deadline.
    const soap::WaitScope wait;
    // Set before endpoint() so that reading the description uses up the same time: of 60000 ms, a
    // description that takes 20000 leaves 40000 for the post.
    m_transport.setCallDeadline(QDeadlineTimer(m_transport.timeout()));
    // Lifts the deadline on exceptions as well; otherwise the next use of the transport would
    // start with one that has already run down.
    const auto endCall = qScopeGuard([this] { m_transport.setCallDeadline(std::nullopt); });
    const QUrl target = endpoint();
    const QByteArray request = soap::writeRequest(m_settings.targetNamespace, operation, parameters);
    // Namespace and operation are joined with no separator, so "urn:x/" and "ImportMnloc" give the
    // action "urn:x/ImportMnloc". Line breaks are removed below because one in the configured
    // namespace would split the header.
    QString contentType = QStringLiteral("application/soap+xml; charset=utf-8; action=\"%1%2\"").arg(m_settings.targetNamespace, operation);
    contentType.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const soap::HttpAnswer answer = m_transport.post(target, request, contentType.toUtf8());
    // A fault comes with status 500: the body is read before the status.
    try {
        auto result = soap::readResult(answer.body, m_settings.targetNamespace, operation);
        // A body that reads as a proper result is still refused when the status is not 200.
        if (answer.status != 200)
            throw SoapError(QStringLiteral("The web service answered with HTTP status %1.").arg(answer.status));
        return result;
    } catch (const SoapFault&) {
        // Must stand before the SoapError handler, which would replace the service's own fault
        // text with a bare status, since faults come with status 500.
        throw;
    } catch (const SoapError&) {
        // For a body that could not be read, the status says more than the parse error. The status
        // error thrown in the block above lands here too and gains the operation's name.
        if (answer.status != 200)
            throw SoapError(QStringLiteral("The web service answered %1 with HTTP status %2.").arg(operation).arg(answer.status));
        throw;
    }
}

ArrayOfMnlocFields MNLOCSoapClient::ImportMnloc2(double Agency_ID, const QString& Agency_PWD, const ArrayOfMnlocFields& MnlocFields)
{
    QList<soap::Node> parameters = login(Agency_ID, Agency_PWD);
    parameters.append(mnlocFieldsArray(MnlocFields));
    ArrayOfMnlocFields items;
    // No result element gives an empty list, not an error.
    if (const auto result = call(QStringLiteral("ImportMnloc2"), parameters)) {
        for (const soap::Node& item : result->children) {
            // Children with other names are passed over. An entry without an error child is still
            // appended, with its error unset.
            if (item.name != QLatin1String("MnlocFields"))
                continue;
            ::MnlocFields f;
            if (const soap::Node* e = item.child(QStringLiteral("error")))
                f.error = e->text;
            items.append(f);
        }
    }
    return items;
}

bool MNLOCSoapClient::ImportMnloc(double Agency_ID, const QString& Agency_PWD, const ArrayOfMnlocFields& MnlocFields)
{
    QList<soap::Node> parameters = login(Agency_ID, Agency_PWD);
    parameters.append(mnlocFieldsArray(MnlocFields));
    const auto result = call(QStringLiteral("ImportMnloc"), parameters);
    // This result is not optional.
    const QString text = result ? result->text.trimmed() : QString();
    // An XML Schema boolean may be written as a word or a digit, hence the two spellings of each
    // value. A missing result leaves the text empty, matches neither pair and ends in the
    // exception below.
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    throw SoapError(QStringLiteral("The web service's answer to ImportMnloc is not the expected message."));
}

QString MNLOCSoapClient::ImportCalmain(double Agency_ID, const QString& Agency_PWD, const ArrayOfCalmain& Calmain)
{
    QList<soap::Node> parameters = login(Agency_ID, Agency_PWD);
    QList<soap::Node> entries;
    // The parameter hides the type of the same name, so the type needs the leading "::".
    for (const ::Calmain& c : Calmain)
        entries.append(calmainNode(c));
    parameters.append(soap::Node::parent(QStringLiteral("Calmain"), entries));
    const auto result = call(QStringLiteral("ImportCalmain"), parameters);
    return result ? result->text : QString();
}

QString MNLOCSoapClient::RequestClientNumber(double Agency_ID, const QString& Agency_PWD, const QString& SS)
{
    QList<soap::Node> parameters = login(Agency_ID, Agency_PWD);
    parameters.append(soap::Node::value(QStringLiteral("SS"), SS));
    const auto result = call(QStringLiteral("RequestClientNumber"), parameters);
    return result ? result->text : QString();
}

std::shared_ptr<MNLOCSoap> GetMNLOCSoap(const AgencyWebService& settings, bool useWSDL, const QString& address,
                                        std::shared_ptr<MNLOCSoapClient> rio)
{
    if (!settings.baseUrl.isValid() || settings.baseUrl.host().isEmpty())
        throw SoapError(QStringLiteral("The web service's address is not set or not valid (webservice/baseUrl)."));
    // A client passed in keeps the settings it was built with; the ones given here then serve only
    // for the check above.
    if (!rio)
        rio = std::make_shared<MNLOCSoapClient>(settings);
    QUrl target = address.isEmpty() ? QUrl() : QUrl(address);
    if (useWSDL) {
        if (target.isEmpty())
            target = rio->descriptionAddress();
        // endpoint() later uses the location together with these two names to pick the address, so
        // the three are set as a group.
        rio->setWSDLLocation(target);
        rio->setService(QStringLiteral("MNLOC"));
        rio->setPort(QStringLiteral("MNLOCSoap12"));
    } else {
        if (target.isEmpty())
            target = rio->serviceAddress();
        // A reused client may still hold a location, and endpoint() would prefer it to the URL set
        // next.
        rio->setWSDLLocation(QUrl());
        rio->setURL(target);
    }
    return rio;
}

AgencyLogin agencyLogin(const Settings& settings)
{
    AgencyLogin login;
    login.id = settings.agencyWebService().agencyId;
    const std::optional<QString> password = settings.secret(QStringLiteral("webservice/agencyPassword"));
    // An empty password counts as missing, so the login fails here and not at the service.
    if (!password || password->isEmpty())
        throw SoapError(QStringLiteral("No agency password for the web service is set (webservice/agencyPassword in tendrel.secrets)."));
    login.password = *password;
    return login;
}
