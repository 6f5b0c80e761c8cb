/*
 * Writes SOAP 1.2 requests and picks the result element out of the answers. A request is streamed
 * from a tree of Nodes. An answer is first read whole into Elements, which keep their namespaces
 * so that envelope, fault and response can be told apart, and only the result is then turned into
 * Nodes without namespaces. Whatever does not fit the expected shape ends in one SoapError that
 * names the operation, while a fault sent by the service becomes a SoapFault.
 */
#include "server/SoapEnvelope.h"

#include "server/SoapErrors.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soap {
namespace {

const QString kEnvelope = QString::fromLatin1(kEnvelopeNamespace);

void writeNode(QXmlStreamWriter& xml, const QString& ns, const Node& node)
{
    xml.writeStartElement(ns, node.name);
    // A node with children is written without its text, so a Node carries one or the other.
    if (node.children.isEmpty())
        xml.writeCharacters(node.text);
    for (const Node& c : node.children)
        writeNode(xml, ns, c);
    xml.writeEndElement();
}

// An element read whole, with its namespace kept.
struct Element {
    QString ns;
    QString name;
    QString text;
    QList<Element> children;

    // Both name and namespace must match, so a "Body" or "Fault" from a foreign namespace is not
    // taken for the envelope's own.
    const Element* child(const QString& n, const QString& wantedNs) const
    {
        for (const Element& c : children) {
            if (c.name == n && c.ns == wantedNs)
                return &c;
        }
        return nullptr;
    }
    const Element* firstChild() const { return children.isEmpty() ? nullptr : &children.first(); }
};

// The service's answers are a few elements deep; a deeper one is refused
// before it can exhaust the stack.
constexpr int kMaxDepth = 32;

// Thrown from inside the recursion, which does not know the operation; readResult() turns it into
// a SoapError.
struct TooDeep {};

// The reader must stand on a start element. Each nested call consumes its child's end tag, so the
// end tag seen here is this element's own. Malformed input ends the loop with a partial element
// and no exception, so the caller must check hasError().
Element readElement(QXmlStreamReader& xml, int depth = 1)
{
    // The outermost element counts as 1, so 32 levels are read and the 33rd throws.
    if (depth > kMaxDepth)
        throw TooDeep {};
    Element e;
    // Namespace and name belong to the current token and must be copied before readNext() moves
    // on.
    e.ns = xml.namespaceUri().toString();
    e.name = xml.name().toString();
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            e.children.append(readElement(xml, depth + 1));
        else if (token == QXmlStreamReader::Characters)
            e.text += xml.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return e;
}

Node toNode(const Element& e)
{
    Node n {e.name, e.text, {}};
    for (const Element& c : e.children)
        n.children.append(toNode(c));
    // Beside child elements the text is usually just indentation; it is dropped, so mixed content
    // loses its text.
    if (!n.children.isEmpty())
        n.text.clear();
    return n;
}

SoapError notTheAnswer(const QString& operation)
{
    return SoapError(QStringLiteral("The web service's answer to %1 is not the expected message.").arg(operation));
}

}  // namespace

// Compares the name alone, case-sensitively, since Nodes carry no namespace. The pointer goes into
// `children` and lasts only while that list is unchanged.
const Node* Node::child(const QString& n) const
{
    for (const Node& c : children) {
        if (c.name == n)
            return &c;
    }
    return nullptr;
}

QByteArray writeRequest(const QString& targetNamespace, const QString& operation, const QList<Node>& parameters)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(kEnvelope, QStringLiteral("soap12"));
    xml.writeStartElement(kEnvelope, QStringLiteral("Envelope"));
    xml.writeStartElement(kEnvelope, QStringLiteral("Body"));
    // The operation declares the target namespace as the default one, so it
    // and its parameters go unprefixed.
    xml.writeStartElement(operation);
    // Must follow the start element directly, before any child, so that the declaration lands in
    // the operation's own tag.
    xml.writeDefaultNamespace(targetNamespace);
    for (const Node& p : parameters)
        writeNode(xml, targetNamespace, p);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

std::optional<Node> readResult(const QByteArray& answer, const QString& targetNamespace, const QString& operation)
{
    QXmlStreamReader xml(answer);
    Element root;
    bool found = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // A SOAP message may not carry a document type declaration: its
        // entities would put text into the answer that the service never sent.
        if (token == QXmlStreamReader::DTD)
            throw notTheAnswer(operation);
        if (token == QXmlStreamReader::StartElement) {
            try {
                root = readElement(xml);
            } catch (const TooDeep&) {
                throw notTheAnswer(operation);
            }
            found = true;
            break;
        }
    }
    // readElement() stops quietly at a syntax error, so a half-read envelope is caught here.
    if (xml.hasError() || !found)
        throw notTheAnswer(operation);
    // Anything after the envelope must still be well-formed.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError() || root.ns != kEnvelope || root.name != QLatin1String("Envelope"))
        throw notTheAnswer(operation);
    const Element* body = root.child(QStringLiteral("Body"), kEnvelope);
    if (!body)
        throw notTheAnswer(operation);
    // Looked for before the response, so the caller gets the service's own reason instead of "not
    // the expected message". Code and reason may each be missing and then stay empty.
    if (const Element* fault = body->child(QStringLiteral("Fault"), kEnvelope)) {
        QString code;
        if (const Element* c = fault->child(QStringLiteral("Code"), kEnvelope)) {
            if (const Element* v = c->child(QStringLiteral("Value"), kEnvelope))
                code = v->text.trimmed();
        }
        QString reason;
        if (const Element* r = fault->child(QStringLiteral("Reason"), kEnvelope)) {
            if (const Element* t = r->child(QStringLiteral("Text"), kEnvelope))
                reason = t->text.trimmed();
        }
        throw SoapFault(code, reason);
    }
    const Element* response = body->child(operation + QStringLiteral("Response"), targetNamespace);
    if (!response)
        throw notTheAnswer(operation);
    const QString resultName = operation + QStringLiteral("Result");
    const Element* result = response->child(resultName, targetNamespace);
    if (!result)
        result = response->child(resultName, QString());  // an unqualified result is still the result
    // A response without a result element is a valid answer and differs from an empty result,
    // which comes back as a Node with empty text.
    if (!result)
        return std::nullopt;
    return toNode(*result);
}

}  // namespace soap
