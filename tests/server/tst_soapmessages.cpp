/*
 * Checks the SOAP layer by comparing what it writes and reads with fixed text, using no network
 * connection. One group covers outgoing messages: the exact bytes of a request and the text form
 * of numbers. The other feeds hand-built answers and service descriptions to the readers, where
 * each row names either a value to be found or a failure to be raised as SoapError. The last test
 * covers how a client derives its addresses from the configured base address. Qt Test pairs each
 * slot with the _data slot of the same name and runs it once per row.
 */
#include "TestMain.h"

#include "server/MNLOC.h"
#include "server/SoapEnvelope.h"
#include "server/SoapErrors.h"
#include "server/WsdlReader.h"

#include <QLocale>

namespace {
// The expected request text in the first test spells this namespace out by hand, so a change here
// has to be made there too.
const QString kNs = QStringLiteral("https://agency.test/MNLOC/");

// Inserts the body verbatim, without escaping or checking, so rows can pass broken or unclosed
// markup. The prefix s is bound to envNs, which lets a body write s:Fault without declaring it.
// Passing another envNs changes the SOAP version and nothing else.
QByteArray envelope(const QByteArray& body, const QByteArray& envNs = "http://www.w3.org/2003/05/soap-envelope")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"" + envNs + "\"><s:Body>" + body + "</s:Body></s:Envelope>";
}
}  // namespace

class TestSoapMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The comparison is on the whole text, so prefixes, element order and the final newline all
    // count. The operation element declares the namespace as its default and its children inherit
    // it. In text content & becomes &amp; and < becomes &lt;, while the apostrophe in O'Neil stays
    // as it is.
    void requestIsDocumentLiteralSoap12()
    {
        const QByteArray xml = soap::writeRequest(kNs, QStringLiteral("ImportCalmain"),
            {soap::Node::value(QStringLiteral("Agency_ID"), soapDouble(123)),
             soap::Node::value(QStringLiteral("Agency_PWD"), QStringLiteral("a&b")),
             soap::Node::parent(QStringLiteral("Calmain"), {soap::Node::parent(QStringLiteral("Calmain"),
                 {soap::Node::value(QStringLiteral("cname"), QStringLiteral("O'Neil <Jr>"))})})});
        QCOMPARE(QString::fromUtf8(xml),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                                "<ImportCalmain xmlns=\"https://agency.test/MNLOC/\"><Agency_ID>123</Agency_ID><Agency_PWD>a&amp;b</Agency_PWD>"
                                "<Calmain><Calmain><cname>O'Neil &lt;Jr&gt;</cname></Calmain></Calmain></ImportCalmain>"
                                "</soap12:Body></soap12:Envelope>\n"));
    }

    void agencyIdIsWrittenWithoutTheUsersLocale()
    {
        // German formatting uses a decimal comma and a dot for grouping, so a conversion that
        // followed the default locale could give 1.234,5 for 1234.5.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(soapDouble(123), QStringLiteral("123"));
        QCOMPARE(soapDouble(1234.5), QStringLiteral("1234.5"));
        QCOMPARE(soapDouble(0.1), QStringLiteral("0.1"));
        // The default locale is shared by the whole process, so tests that run later see this
        // setting.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void answersAreRead_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("result");   // "<none>" when there is no result element
        QTest::addColumn<QString>("error");    // fragment of the error, empty when none
        const QByteArray ns = kNs.toUtf8();
        QTest::newRow("value") << envelope("<RequestClientNumberResponse xmlns=\"" + ns + "\"><RequestClientNumberResult>4711</RequestClientNumberResult></RequestClientNumberResponse>")
                               << "4711" << "";
        QTest::newRow("prefixed") << envelope("<t:RequestClientNumberResponse xmlns:t=\"" + ns + "\"><t:RequestClientNumberResult>42</t:RequestClientNumberResult></t:RequestClientNumberResponse>")
                                  << "42" << "";
        QTest::newRow("empty result") << envelope("<RequestClientNumberResponse xmlns=\"" + ns + "\"><RequestClientNumberResult/></RequestClientNumberResponse>")
                                      << "" << "";
        QTest::newRow("no result") << envelope("<RequestClientNumberResponse xmlns=\"" + ns + "\"/>") << "<none>" << "";
        QTest::newRow("fault") << envelope("<s:Fault><s:Code><s:Value>s:Sender</s:Value></s:Code><s:Reason><s:Text xml:lang=\"en\">Bad agency</s:Text></s:Reason></s:Fault>")
                               << "" << "refused the request: Bad agency";
        QTest::newRow("not xml") << QByteArray("<html><body>Service Unavailable") << "" << "not the expected message";
        QTest::newRow("empty") << QByteArray() << "" << "not the expected message";
        // The body is the same as in the "no result" row, which is accepted; only the envelope
        // namespace differs, so that alone must cause the refusal.
        QTest::newRow("soap 1.1 envelope") << envelope("<RequestClientNumberResponse xmlns=\"" + ns + "\"/>", "http://schemas.xmlsoap.org/soap/envelope/")
                                           << "" << "not the expected message";
        QTest::newRow("another operation") << envelope("<ImportCalmainResponse xmlns=\"" + ns + "\"/>") << "" << "not the expected message";
        // The 20000 opening tags are matched by 20000 closing ones, so this answer is well formed
        // and has to be refused for its content, not for a syntax error.
        QTest::newRow("nested 20000 deep") << envelope("<RequestClientNumberResponse xmlns=\"" + ns + "\"><RequestClientNumberResult>"
                                                        + QByteArray("<a>").repeated(20000) + QByteArray("</a>").repeated(20000)
                                                        + "</RequestClientNumberResult></RequestClientNumberResponse>")
                                           << "" << "not the expected message";
        // The elements are left open, and the expected text is the general one, not "refused the
        // request", because no complete fault can be read.
        QTest::newRow("nested deep in a fault") << envelope("<s:Fault>" + QByteArray("<s:x>").repeated(20000)) << "" << "not the expected message";
        // Built without envelope(), since a DOCTYPE has to stand between the XML declaration and
        // the root element, and envelope() writes both of those itself.
        const QByteArray result = "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><RequestClientNumberResponse xmlns=\""
            + ns + "\"><RequestClientNumberResult>&e;</RequestClientNumberResult></RequestClientNumberResponse></s:Body></s:Envelope>";
        QTest::newRow("internal entity") << "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY e \"C-ENT\">]>" + result << "" << "not the expected message";
        QTest::newRow("external entity") << "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + result << "" << "not the expected message";
        // Each level multiplies the text: a is 10 characters, b is 8 times a, or 80, and e is 8
        // times b, or 640.
        QTest::newRow("nested entities") << "<!DOCTYPE s:Envelope [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY e \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>" + result << "" << "not the expected message";
        // With &e; replaced by 4711 the rest is an ordinary valid answer, so the document type
        // declaration by itself must lead to refusal. The replacement works on a copy because
        // replace() changes the array in place.
        QTest::newRow("a DTD without entities") << "<!DOCTYPE s:Envelope>" + QByteArray(result).replace("&e;", "4711") << "" << "not the expected message";
        QTest::newRow("another namespace") << envelope("<RequestClientNumberResponse xmlns=\"urn:other\"/>") << "" << "not the expected message";
    }
    void answersAreRead()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, result);
        QFETCH(QString, error);
        try {
            const auto node = soap::readResult(answer, kNs, QStringLiteral("RequestClientNumber"));
            QVERIFY2(error.isEmpty(), "no error was raised");
            QCOMPARE(node ? node->text : QStringLiteral("<none>"), result);
        } catch (const SoapError& e) {
            // Reaching this point in a row that expects success is a failure, reported with the
            // exception's own text. Otherwise the message only has to contain the fragment, so the
            // wording around it may vary.
            QVERIFY2(!error.isEmpty() && QString::fromUtf8(e.what()).contains(error), e.what());
        }
    }

    void descriptionGivesTheSoap12Address_data()
    {
        QTest::addColumn<QByteArray>("wsdl");
        QTest::addColumn<QString>("address");  // empty when it must fail
        const QByteArray head = "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
                                "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\"><wsdl:service name=\"MNLOC\">";
        const QByteArray tail = "</wsdl:service></wsdl:definitions>";
        const QByteArray soap11 = "<wsdl:port name=\"MNLOCSoap\" binding=\"b\"><soap:address location=\"https://h/11\"/></wsdl:port>";
        const QByteArray soap12 = "<wsdl:port name=\"MNLOCSoap12\" binding=\"b\"><soap12:address location=\"https://h/MNLOC/MNLOC.asmx\"/></wsdl:port>";
        QTest::newRow("both ports") << head + soap11 + soap12 + tail << "https://h/MNLOC/MNLOC.asmx";
        QTest::newRow("no SOAP 1.2 port") << head + soap11 + tail << "";
        // The search text includes the closing quote, so it matches the service name in the head.
        // The port keeps its right name and address, leaving the service name as the only reason
        // to find nothing.
        QTest::newRow("another service") << QByteArray(head).replace("MNLOC\"", "Other\"") + soap12 + tail << "";
        QTest::newRow("not a description") << QByteArray("<html/>") << "";
        // The tail is left off, so the wanted address appears before the document breaks. Having
        // seen it must not be enough to return it.
        QTest::newRow("broken") << head + soap12 << "";
    }
    // An address returned where none is expected fails the comparison, and an exception where one
    // is expected fails in the handler.
    void descriptionGivesTheSoap12Address()
    {
        QFETCH(QByteArray, wsdl);
        QFETCH(QString, address);
        try {
            const QUrl found = soap::soap12PortAddress(wsdl, QStringLiteral("MNLOC"), QStringLiteral("MNLOCSoap12"));
            QCOMPARE(found.toString(), address);
        } catch (const SoapError& e) {
            QVERIFY2(address.isEmpty(), e.what());
        }
    }

    void addressesComeFromTheBaseAddress()
    {
        AgencyWebService settings;
        settings.baseUrl = QUrl(QStringLiteral("https://services.agency.example/"));
        MNLOCSoapClient client(settings);
        QCOMPARE(client.serviceAddress().toString(), QStringLiteral("https://services.agency.example/MNLOC/MNLOC.asmx"));
        QCOMPARE(client.descriptionAddress().toString(), QStringLiteral("https://services.agency.example/MNLOC/MNLOC.asmx?WSDL"));
        QCOMPARE(client.timeout(), 1200000);

        // The client handed in must come back as the same object, not a new one. The cast brings
        // both pointers to the interface type before they are compared. With true as the second
        // argument, the client's WSDL location must equal its description address.
        auto rio = std::make_shared<MNLOCSoapClient>(settings);
        const auto bound = GetMNLOCSoap(settings, true, {}, rio);
        QCOMPARE(bound.get(), static_cast<MNLOCSoap*>(rio.get()));
        QCOMPARE(rio->WSDLLocation(), rio->descriptionAddress());

        // Cleared last, because the clients above are built from the same settings. Without a base
        // address, asking for the service must throw instead of returning a client.
        settings.baseUrl = QUrl();
        QVERIFY_THROWS_EXCEPTION(SoapError, GetMNLOCSoap(settings));
    }
};

TENDREL_TEST_MAIN(TestSoapMessages)
#include "tst_soapmessages.moc"
