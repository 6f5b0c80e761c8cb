/*
 * Finds the SOAP 1.2 address of one named port of one named service in a WSDL document, in a
 * single pass over the XML. The element depth and two markers for the open service and port make
 * sure that an address counts only inside the wanted pair. Errors in the XML are judged after the
 * pass, so an address found before a later syntax error is not used.
 */
#include "server/WsdlReader.h"

#include "server/SoapErrors.h"

#include <QXmlStreamReader>

namespace soap {

QUrl soap12PortAddress(const QByteArray& description, const QString& service, const QString& port)
{
    const QString wsdl = QString::fromLatin1(kWsdlNamespace);
    const QString soap12 = QString::fromLatin1(kWsdlSoap12Namespace);
    QXmlStreamReader xml(description);
    // The path is definitions at 1, service at 2, port at 3 and address at 4; the same names at
    // other depths are passed over.
    int depth = 0;
    // -1 means that the wanted element is not open. A port of the same name under another service
    // is therefore not matched.
    int serviceDepth = -1;
    int portDepth = -1;
    bool rootSeen = false;
    QString location;
    bool portFound = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView ns = xml.namespaceUri();
            const QStringView name = xml.name();
            if (depth == 1) {
                rootSeen = true;
                if (ns != wsdl || name != QLatin1String("definitions"))
                    throw SoapError(QStringLiteral("The web service's description is not a WSDL document."));
            } else if (depth == 2 && ns == wsdl && name == QLatin1String("service")
                       && xml.attributes().value(QLatin1String("name")) == service) {
                serviceDepth = depth;
            } else if (serviceDepth == 2 && depth == 3 && ns == wsdl && name == QLatin1String("port")
                       && xml.attributes().value(QLatin1String("name")) == port) {
                portDepth = depth;
                portFound = true;
            } else if (portDepth == 3 && depth == 4 && ns == soap12 && name == QLatin1String("address")) {
                location = xml.attributes().value(QLatin1String("location")).toString().trimmed();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Compared before the depth is lowered, because an end tag has the same depth as its
            // start tag.
            if (depth == portDepth)
                portDepth = -1;
            if (depth == serviceDepth)
                serviceDepth = -1;
            --depth;
        }
    }
    if (xml.hasError() || !rootSeen)
        throw SoapError(QStringLiteral("The web service's description could not be read."));
    if (!portFound)
        throw SoapError(QStringLiteral("The web service's description has no port \"%1\" of service \"%2\".").arg(port, service));
    const QUrl address(location, QUrl::StrictMode);
    // Separate from a missing port: here the port exists, but its SOAP 1.2 address is absent,
    // malformed or relative, and there is no base to resolve it against.
    if (location.isEmpty() || !address.isValid() || address.isRelative())
        throw SoapError(QStringLiteral("The web service's description gives no usable SOAP 1.2 address for port \"%1\".").arg(port));
    return address;
}

}  // namespace soap
