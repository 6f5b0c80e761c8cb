#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// SOAP 1.2 document/literal messages: requests written, answers read.
namespace soap {

inline constexpr auto kEnvelopeNamespace = "http://www.w3.org/2003/05/soap-envelope";

// An element of a message: text, or child elements.
struct Node {
    QString name;
    QString text;
    QList<Node> children;

    static Node value(const QString& name, const QString& text) { return {name, text, {}}; }
    static Node parent(const QString& name, QList<Node> children) { return {name, {}, std::move(children)}; }
    // The first child of that name, or nullptr.
    const Node* child(const QString& name) const;
};

// The request envelope of an operation: its element in the target namespace,
// the parameters as qualified child elements, in order. UTF-8.
QByteArray writeRequest(const QString& targetNamespace, const QString& operation, const QList<Node>& parameters);

// Reads the answer to an operation: the "<operation>Result" element of its
// "<operation>Response", or nothing when the response has no result.
// Throws SoapFault for a fault and SoapError for anything but a SOAP 1.2
// envelope holding that response.
std::optional<Node> readResult(const QByteArray& answer, const QString& targetNamespace, const QString& operation);

}  // namespace soap
