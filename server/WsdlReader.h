#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Reads a service description (WSDL 1.1).
namespace soap {

inline constexpr auto kWsdlNamespace = "http://schemas.xmlsoap.org/wsdl/";
inline constexpr auto kWsdlSoap12Namespace = "http://schemas.xmlsoap.org/wsdl/soap12/";

// The SOAP 1.2 address of a port of a service. Throws SoapError when the
// description cannot be read or has no such port.
QUrl soap12PortAddress(const QByteArray& description, const QString& service, const QString& port);

}  // namespace soap
