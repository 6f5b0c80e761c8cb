#include "TestMain.h"

#include "AgencyStandIn.h"
#include "WaitCanceller.h"
#include "server/MNLOC.h"
#include "server/SoapErrors.h"

#include <QJsonObject>
#include <QElapsedTimer>
#include <QLocale>
#include <QTcpServer>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace {

// The namespace of SOAP 1.2. A SOAP 1.1 envelope has another one, so the comparison of the whole
// message also pins the protocol version.
const QString kEnv = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

// The elements of a message, one line each: depth, namespace, name and text.
QStringList elements(const QString& xml)
{
    // A start tag is held in `pending`, because its text only comes with a later token, and is
    // written out at the next start or end tag. So <a><b>x</b></a> in namespace n gives "{n}a" and
    // then "  {n}b=x".
    QStringList lines;
    QXmlStreamReader reader(xml);
    int depth = 0;
    QString pending;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // A parent is still held when its first child starts; writing it here keeps parents
            // ahead of their children.
            if (!pending.isEmpty())
                lines.append(pending);
            // The namespace itself is written, not the prefix, so a message may choose its
            // prefixes freely. The indent carries the nesting, which a flat list would otherwise
            // lose.
            pending = QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("{%1}%2").arg(reader.namespaceUri(), reader.name());
            ++depth;
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            // Blank text between tags is skipped, but leading spaces of a real text are kept. Text
            // following a child's end tag finds nothing held and becomes a line of its own
            // starting with "=", which no expected list contains.
            pending += QLatin1Char('=') + reader.text().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            // Once a child has been closed nothing is held any more, so the end of its parent adds
            // no second line.
            if (!pending.isEmpty())
                lines.append(pending);
            pending.clear();
        }
    }
    // Broken XML also ends the loop. The error becomes a line, so the comparison fails and shows
    // the reason.
    if (reader.hasError())
        lines.append(QStringLiteral("XML ERROR: ") + reader.errorString());
    return lines;
}

// A calendar entry with values that are easily damaged in XML: leading spaces, an apostrophe,
// quotes, an ampersand and angle brackets. The ImportCalmain row of
// eachOperationSendsItsMessage_data repeats these values in the order they are sent, so the two
// must be changed together.
Calmain sampleEntry()
{
    Calmain c;
    c.mnloc_version = QStringLiteral("1.0.5.4");
    c.clientnum = QStringLiteral("4711");
    c.date = QStringLiteral("03/04/2024");
    c.time = QStringLiteral("12:34:56 PM");
    c.day = QStringLiteral("Wednesday");
    c.status = QStringLiteral("       Locked");
    c.desc = QStringLiteral("MNLOC LOCKED");
    c.username = QStringLiteral("jdoe");
    c.cname = QStringLiteral("O'Neil & <Sons> \"Jr\", Ann B");
    c.formid = QStringLiteral("1");
    return c;
}

}  // namespace

class TestMnloc : public QObject {
    Q_OBJECT

    std::unique_ptr<AgencyStandIn> agency;
    // Replaced by init() before each test and each table row, so a test may change its settings
    // freely.
    std::unique_ptr<AgencyStandIn::Installation> installation;

    // Reads the settings at the moment of the call: a proxy made before a setting was changed is
    // not given the new value.
    AgencyWebService webService() const { return installation->settings->agencyWebService(); }
    AgencyLogin login() const { return agencyLogin(*installation->settings); }

    // The received requests less the GET that fetches the description. An empty list means that no
    // operation, and so no password inside one, has reached the service.
    QList<QJsonObject> posts()
    {
        QList<QJsonObject> found;
        for (const auto& r : agency->received()) {
            if (r.toObject().value(QLatin1String("method")).toString() == QLatin1String("POST"))
                found.append(r.toObject());
        }
        return found;
    }

    // A failed check in here leaves only this helper: the calling test is marked as failed but
    // runs on. An exception other than SoapError is not caught and goes on to the caller.
    void expectFailure(const std::function<void()>& call, const QString& fragment)
    {
        try {
            call();
            QFAIL("the call did not fail");
        } catch (const SoapError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(fragment), e.what());
            QVERIFY2(!QString::fromUtf8(e.what()).contains(login().password), "the message shows the password");
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        try {
            agency = std::make_unique<AgencyStandIn>();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        // The client behind the expected answer "4711" for the number 123456789. A row left by an
        // earlier run is kept, so the insert can be repeated.
        agency->agencyRun(QStringLiteral("INSERT INTO \"TsvrmMloc\".\"clients\" VALUES (4711, '123456789', 'Doe', 'Jane') ON CONFLICT DO NOTHING"));
    }

    void init()
    {
        installation = agency->installation();
        // The tests compare exact numbers of requests, so they rely on the list starting empty
        // here.
        agency->resetService();
    }

    void cleanup()
    {
        // Runs after a failed test too, so the German locale of eachOperationSendsItsMessage does
        // not reach the next one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        agency->resetService();
    }

    void eachOperationSendsItsMessage_data()
    {
        // The rows hold only what is inside the operation's element. Envelope, body and operation
        // take the depths 0 to 2 and are added by the test, so parameters start at depth 3.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("parameters");  // the operation's children as received
        const QString ns = AgencyStandIn().targetNamespace();
        const auto e = [&](int depth, const QString& name, const QString& text = {}) {
            // A text left out is null and gives no "=", just as elements() writes an element
            // without text.
            return QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("{%1}%2").arg(ns, name) + (text.isNull() ? QString() : QLatin1Char('=') + text);
        };
        const QString pwd = AgencyStandIn().agencyPassword();
        QTest::newRow("RequestClientNumber") << "RequestClientNumber"
            << QStringList {e(3, "Agency_ID", "123"), e(3, "Agency_PWD", pwd), e(3, "SS", "123456789")};
        // The outer Calmain is the list parameter, the inner one its single entry, and the entry's
        // fields follow at depth 5.
        QTest::newRow("ImportCalmain") << "ImportCalmain"
            << QStringList {e(3, "Agency_ID", "123"), e(3, "Agency_PWD", pwd), e(3, "Calmain"), e(4, "Calmain"),
                            e(5, "mnloc_version", "1.0.5.4"), e(5, "clientnum", "4711"), e(5, "date", "03/04/2024"),
                            e(5, "time", "12:34:56 PM"), e(5, "day", "Wednesday"), e(5, "status", "       Locked"),
                            e(5, "desc", "MNLOC LOCKED"), e(5, "username", "jdoe"), e(5, "cname", "O'Neil & <Sons> \"Jr\", Ann B"),
                            e(5, "formid", "1")};
        // Two entries are sent: the first has an error text, the second has none and so arrives as
        // an element without children.
        QTest::newRow("ImportMnloc") << "ImportMnloc"
            << QStringList {e(3, "Agency_ID", "123"), e(3, "Agency_PWD", pwd), e(3, "MnlocFields"), e(4, "MnlocFields"),
                            e(5, "error", "x"), e(4, "MnlocFields")};
        QTest::newRow("ImportMnloc2") << "ImportMnloc2"
            << QStringList {e(3, "Agency_ID", "123"), e(3, "Agency_PWD", pwd), e(3, "MnlocFields"), e(4, "MnlocFields"),
                            e(5, "error", "x"), e(4, "MnlocFields")};
    }
    void eachOperationSendsItsMessage()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, parameters);
        // A German user's locale changes nothing on the wire.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto service = GetMNLOCSoap(webService());
        const AgencyLogin agencyLogin = login();
        // The second entry leaves its error unset, which is not the same as an empty text: no
        // error element may be sent for it.
        const ArrayOfMnlocFields fields {MnlocFields {QStringLiteral("x")}, MnlocFields {}};
        if (operation == QLatin1String("RequestClientNumber")) {
            QCOMPARE(service->RequestClientNumber(agencyLogin.id, agencyLogin.password, QStringLiteral("123456789")), QStringLiteral("4711"));
        } else if (operation == QLatin1String("ImportCalmain")) {
            const QString calid = service->ImportCalmain(agencyLogin.id, agencyLogin.password, {sampleEntry()});
            // toLongLong() gives 0 for a text that is no number, so this refuses such an answer
            // too.
            QVERIFY(calid.toLongLong() > 0);
            // Reading the row back by the returned key shows both that the key belongs to this
            // entry and that the name survived the escaping.
            QCOMPARE(agency->agencyScalar(QStringLiteral("SELECT \"CNAME\" FROM \"TsvrmMloc\".\"dspcalmain\" WHERE \"AUTOID\" = ?"), {calid.toLongLong()}).toString(),
                     *sampleEntry().cname);
        } else if (operation == QLatin1String("ImportMnloc")) {
            QVERIFY(service->ImportMnloc(agencyLogin.id, agencyLogin.password, fields));
        } else {
            const ArrayOfMnlocFields answer = service->ImportMnloc2(agencyLogin.id, agencyLogin.password, fields);
            // A mismatch leaves the test here, so at(1) below is not reached with a shorter list.
            // The service counts from one: its "row 2" is index 1.
            QCOMPARE(answer.size(), 2);
            QCOMPARE(answer.at(1).error, std::optional<QString>(QStringLiteral("row 2 checked")));
        }

        const QJsonArray received = agency->received();
        QCOMPARE(received.size(), 2);  // the description, then the call
        QCOMPARE(received.at(0).toObject().value(QLatin1String("method")).toString(), QStringLiteral("GET"));
        QCOMPARE(received.at(0).toObject().value(QLatin1String("url")).toString(), QStringLiteral("/MNLOC/MNLOC.asmx?WSDL"));
        const QJsonObject call = received.at(1).toObject();
        QCOMPARE(call.value(QLatin1String("method")).toString(), QStringLiteral("POST"));
        QCOMPARE(call.value(QLatin1String("url")).toString(), QStringLiteral("/MNLOC/MNLOC.asmx"));
        // SOAP 1.2 names the action as a parameter of the content type, where SOAP 1.1 has a
        // SOAPAction header.
        QCOMPARE(call.value(QLatin1String("contentType")).toString(),
                 QStringLiteral("application/soap+xml; charset=utf-8; action=\"%1%2\"").arg(agency->targetNamespace(), operation));
        // The complete message is compared, so an extra, missing or reordered element fails as
        // well as a wrong value.
        const QStringList expected = QStringList {QStringLiteral("{%1}Envelope").arg(kEnv), QStringLiteral("  {%1}Body").arg(kEnv),
                                                  QStringLiteral("    {%1}%2").arg(agency->targetNamespace(), operation)}
            + parameters;
        QCOMPARE(elements(call.value(QLatin1String("body")).toString()), expected);
    }

    void unknownClientIsAnEmptyAnswer()
    {
        const auto service = GetMNLOCSoap(webService());
        // A null and an empty QString compare equal, so either is accepted; what counts is that an
        // unknown client raises no error.
        QCOMPARE(service->RequestClientNumber(login().id, login().password, QStringLiteral("000000001")), QString());
    }

    void withoutTheDescriptionTheServiceIsCalledDirectly()
    {
        // The second argument turns off fetching the description, so the POST is the first and
        // only request.
        const auto service = GetMNLOCSoap(webService(), false);
        QCOMPARE(service->RequestClientNumber(login().id, login().password, QStringLiteral("123456789")), QStringLiteral("4711"));
        const QJsonArray received = agency->received();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).toObject().value(QLatin1String("method")).toString(), QStringLiteral("POST"));
    }

    void failuresEndInAnError_data()
    {
        // The message column is a fragment that the error text must contain. The "1.5 seconds" in
        // it comes from the 1500 ms deadline set in the test, so both must change together.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("fault") << "wrong password" << "The web service refused the request: The agency identifier or password was refused.";
        QTest::newRow("HTTP 500") << "http500" << "HTTP status 500";
        QTest::newRow("not XML") << "garbage" << "is not the expected message";
        QTest::newRow("time-out") << "hang" << "did not answer within 1.5 seconds";
        QTest::newRow("redirect") << "redirect" << "redirect (HTTP 307)";
        QTest::newRow("drip past the deadline") << "drip" << "did not answer within 1.5 seconds";
        QTest::newRow("oversize answer") << "oversize" << "larger than 4 MB";
    }
    void failuresEndInAnError()
    {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QString password = login().password;
        if (mode == QLatin1String("wrong password"))
            password = QStringLiteral("guess");
        else
            agency->setServiceMode(mode);
        auto rio = std::make_shared<MNLOCSoapClient>(webService());
        // The oversize answer must be cut by its size, not by the deadline.
        const int deadline = mode == QLatin1String("oversize") ? 60000 : 1500;
        // The client object is made by the test and handed to the proxy, so that its deadlines can
        // be shortened before the first request.
        rio->setTimeouts(deadline, deadline, deadline);
        QElapsedTimer took;
        took.start();
        // Made outside expectFailure: the error has to come from the call, and building the proxy
        // must not throw.
        const auto service = GetMNLOCSoap(webService(), true, {}, rio);
        expectFailure([&] { service->RequestClientNumber(login().id, password, QStringLiteral("123456789")); }, message);
        // Half of the 60 seconds the oversize row is given, so an answer that was only ended by
        // that deadline fails here as well.
        QVERIFY(took.elapsed() < 30000);
    }

    // However early or late the click comes in a call, the call ends as
    // cancelled at once: while the description is awaited (the service holds
    // it), while the answer is awaited, or in an earlier call of the same
    // wait. A lost click fails within the call's deadline, not at the
    // test's watchdog.
    void cancelEndsTheCallWheneverItComes_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("while the description is awaited") << "description";
        QTest::newRow("while the answer is awaited") << "answer";
        QTest::newRow("in an earlier call of the same wait") << "earlier call";
    }
    void cancelEndsTheCallWheneverItComes()
    {
        QFETCH(QString, moment);
        // Far longer than the second allowed after the click, so an early end can only come from
        // Cancel.
        installation->settings->setValue(QStringLiteral("webservice/timeoutMs"), 60000);
        const bool description = moment == QLatin1String("description");
        agency->setServiceMode(description ? QStringLiteral("holddescription") : QStringLiteral("hang"));
        // Only once the service holds the request the moment names.
        WaitCanceller nurse([&] { return description ? agency->received().size() == 1 : posts().size() == 1; });
        // Declared after the canceller and so destroyed before it when a check leaves the test
        // early: the scope ends while the canceller's waiter is still installed.
        std::optional<soap::WaitScope> wait;
        if (moment == QLatin1String("earlier call"))
            wait.emplace();
        expectFailure([&] { GetMNLOCSoap(webService())->RequestClientNumber(login().id, login().password, QStringLiteral("1")); },
                      QStringLiteral("was cancelled"));
        // Must come before the time check: without a click msSinceClick() is -1, which would pass
        // as less than 1000.
        QVERIFY(nurse.clicked());
        QVERIFY(nurse.cancelWasEnabled());
        QVERIFY(nurse.windowWasModal());
        QVERIFY2(nurse.msSinceClick() < 1000, qPrintable(QString::number(nurse.msSinceClick())));
        if (description) {
            // Cancelled while the description was awaited, the call must not go on to send the
            // operation.
            QVERIFY(posts().isEmpty());
        } else if (moment == QLatin1String("earlier call")) {
            // The next call of the same wait sends nothing.
            agency->setServiceMode(QStringLiteral("normal"));
            // The service answers normally again, so only the wait already cancelled can make this
            // call fail.
            expectFailure([&] { GetMNLOCSoap(webService())->RequestClientNumber(login().id, login().password, QStringLiteral("1")); },
                          QStringLiteral("was cancelled"));
            // Both requests, the GET and the POST, belong to the first call; the second did not
            // even fetch the description.
            QCOMPARE(agency->received().size(), 2);
            // The scope spans both calls and has to be closed before the window can be expected to
            // be gone.
            wait.reset();
        }
        QVERIFY(nurse.windowGone());
    }

    void descriptionNamingAnotherServerIsRefused_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("message");
        const AgencyStandIn standIn;
        // The name ends in .invalid, which is reserved and never resolves, so the request could
        // not go out by accident.
        QTest::newRow("another host") << "https://agency.invalid/MNLOC/MNLOC.asmx" << "names another server";
        QTest::newRow("another port") << QStringLiteral("https://127.0.0.1:%1/MNLOC/MNLOC.asmx").arg(standIn.httpPort()) << "names another server";
        // Host and port are the right ones here and only the scheme differs, hence the other
        // message.
        QTest::newRow("plain http") << QStringLiteral("http://127.0.0.1:%1/MNLOC/MNLOC.asmx").arg(standIn.httpsPort()) << "not reached over https";
        QTest::newRow("no address") << "" << "no usable SOAP 1.2 address";
    }
    void descriptionNamingAnotherServerIsRefused()
    {
        QFETCH(QString, published);
        QFETCH(QString, message);
        agency->publishAddress(published.isEmpty() ? QStringLiteral(" ") : published);
        const auto service = GetMNLOCSoap(webService());
        expectFailure([&] { service->RequestClientNumber(login().id, login().password, QStringLiteral("123456789")); }, message);
        // The description was fetched, but its address was refused before the password was sent to
        // it.
        QVERIFY(posts().isEmpty());
    }

    void plainHttpIsRefusedUnlessAllowedOnLoopback()
    {
        installation->settings->setValue(QStringLiteral("webservice/baseUrl"), QStringLiteral("http://127.0.0.1:%1").arg(agency->httpPort()));
        expectFailure([&] { GetMNLOCSoap(webService())->RequestClientNumber(login().id, login().password, QStringLiteral("123456789")); },
                      QStringLiteral("is not reached over https"));
        // Refused from the settings alone: not even the description was asked for.
        QVERIFY(agency->received().isEmpty());

        // A test installation may allow it on loopback, never elsewhere.
        installation->settings->setValue(QStringLiteral("webservice/allowPlainHttpOnLoopback"), true);
        // The address is the same as before, so the permission alone makes the difference.
        QCOMPARE(GetMNLOCSoap(webService())->RequestClientNumber(login().id, login().password, QStringLiteral("123456789")), QStringLiteral("4711"));
        // The permission is still on. The expected text shows that the address is refused for its
        // scheme and not because the name cannot be found.
        installation->settings->setValue(QStringLiteral("webservice/baseUrl"), QStringLiteral("http://agency.invalid"));
        expectFailure([&] { GetMNLOCSoap(webService())->RequestClientNumber(login().id, login().password, QStringLiteral("1")); },
                      QStringLiteral("is not reached over https"));
    }

    void certificateOfAnotherCaIsRefused()
    {
        installation->settings->setValue(QStringLiteral("webservice/caFile"), agency->strangerCaFile());
        expectFailure([&] { GetMNLOCSoap(webService())->RequestClientNumber(login().id, login().password, QStringLiteral("123456789")); },
                      QStringLiteral("could not be verified"));
        // The TLS handshake fails before any HTTP request is sent, so the service has seen
        // nothing.
        QVERIFY(agency->received().isEmpty());
    }

    void unreachableServiceIsAnError()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        // The system picked this port as free. Once the probe is closed nobody listens there, and
        // a connection is refused at once instead of timing out.
        const int port = probe.serverPort();
        probe.close();
        installation->settings->setValue(QStringLiteral("webservice/baseUrl"), QStringLiteral("https://127.0.0.1:%1").arg(port));
        expectFailure([&] { GetMNLOCSoap(webService())->RequestClientNumber(login().id, login().password, QStringLiteral("1")); },
                      QStringLiteral("could not be reached"));
    }
};

// The class is declared in a source file, so the code Qt's moc generates for it has to be included
// after it.
TENDREL_TEST_MAIN(TestMnloc)
#include "tst_mnloc.moc"
