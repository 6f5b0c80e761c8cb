/*
 * Sends one HTTP request at a time and waits for its answer in a local event loop, so callers see
 * a plain blocking call. get() and post() both go through run(), which checks the address, sets up
 * TLS and the deadline, and then waits until the reply finishes or is cut off. The reason for a
 * cut is recorded apart from the reply's own error, because an aborted reply alone cannot tell a
 * timeout from a Cancel or an oversized answer. After the wait the outcome is sorted into an
 * HttpAnswer or an exception.
 */
#include "server/SoapTransport.h"

#include "server/SoapErrors.h"

#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

#include <limits>

namespace soap {
namespace {

bool isLoopback(const QUrl& address)
{
    const QString host = address.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

// Reduces an address to scheme, host and port for messages, so that user info or a query in it
// never reaches the user's screen.
QString where(const QUrl& address)
{
    return address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// Why a request was ended before its answer was complete.
enum class Cut { None, Deadline, TooLarge, Cancelled };

}  // namespace

HttpTransport::HttpTransport()
{
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void HttpTransport::setTrustedCaFile(const QString& path)
{
    m_caFile = path;
    // Drops certificates loaded from the earlier file; the next https request reads the new one.
    m_trusted.clear();
}

void HttpTransport::checkAddress(const QUrl& address) const
{
    if (!address.isValid() || address.host().isEmpty())
        throw SoapError(QStringLiteral("The web service's address is not set or not valid (webservice/baseUrl)."));
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return;
    if (scheme == QLatin1String("http") && m_allowPlainHttpOnLoopback && isLoopback(address))
        return;
    throw SoapError(QStringLiteral("The web service at %1 is not reached over https; "
                                   "client data and the agency password are only sent encrypted.")
                        .arg(where(address)));
}

SoapError HttpTransport::timedOut(const QUrl& address) const
{
    // Format 'g' leaves out trailing zeros: 1200000 ms reads as 1200 seconds, 2500 ms as 2.5.
    return SoapError(QStringLiteral("The web service at %1 did not answer within %2 seconds.")
                         .arg(where(address))
                         .arg(m_timeoutMs / 1000.0, 0, 'g', 6));
}

HttpAnswer HttpTransport::get(const QUrl& address) { return run(address, nullptr, {}); }

HttpAnswer HttpTransport::post(const QUrl& address, const QByteArray& body, const QByteArray& contentType)
{
    return run(address, &body, contentType);
}

// A null `body` means GET; a pointer to an empty array is still a POST.
HttpAnswer HttpTransport::run(const QUrl& address, const QByteArray* body, const QByteArray& contentType)
{
    checkAddress(address);
    WaitingStep step;
    // Cancelled before this request began: nothing is sent.
    if (step.cancelled())
        throw SoapCancelled();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

    if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        if (!QSslSocket::supportsSsl())
            throw SoapError(QStringLiteral("Encrypted connections are not available on this computer (Qt's TLS support is missing)."));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        // The file is read at the first https request and then kept. Its certificates replace the
        // system's list instead of adding to it. A file without any is reported here, before a
        // connection is tried.
        if (!m_caFile.isEmpty()) {
            if (m_trusted.isEmpty())
                m_trusted = QSslCertificate::fromPath(m_caFile, QSsl::Pem);
            if (m_trusted.isEmpty())
                throw SoapError(QStringLiteral("The CA file of the web service (%1) holds no certificate.").arg(QDir::toNativeSeparators(m_caFile)));
            tls.setCaCertificates(m_trusted);
        }
        request.setSslConfiguration(tls);
    }

    // With a shared call deadline only what is left of it counts: 5000 ms left of a 1200000 ms
    // timeout gives 5000. A deadline already past is raised to 1 ms, because a transfer timeout of
    // 0 would switch the limit off.
    const QDeadlineTimer deadline = m_callDeadline.value_or(QDeadlineTimer(m_timeoutMs));
    const qint64 remaining = qMax<qint64>(1, deadline.remainingTime());
    request.setTransferTimeout(int(qMin<qint64>(remaining, m_timeoutMs)));

    QNetworkReply* reply = body ? m_manager.post(request, *body) : m_manager.get(request);
    QStringList tlsProblems;
    // Only collects the texts for the message below. The errors are not ignored, so the handshake
    // still fails.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&tlsProblems](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            tlsProblems.append(e.errorString());
    });
    Cut cut = Cut::None;
    // The last progress report can come after the reply finished; a cut answer still counts as cut.
    const auto end = [reply, &cut](Cut why) {
        // The first reason stands. `cut` is set before abort(), because abort() emits finished at
        // once and may lead back in here.
        if (cut != Cut::None)
            return;
        if (!reply->isFinished()) {
            cut = why;
            reply->abort();
        } else if (why == Cut::TooLarge) {
            cut = why;
        }
    };
    // A peer that drips its answer is cut off at the deadline, not only after a silence.
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    QObject::connect(&deadlineTimer, &QTimer::timeout, reply, [&end] { end(Cut::Deadline); });
    deadlineTimer.start(int(qMin<qint64>(remaining, std::numeric_limits<int>::max())));
    // `total` is -1 while the size is unknown, so the bytes received are checked as well. An
    // announced size over the limit ends the request early.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&end](qint64 received, qint64 total) {
        if (received > kMaxAnswerBytes || total > kMaxAnswerBytes)
            end(Cut::TooLarge);
    });

    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    step.setAbort([&end] { end(Cut::Cancelled); });
    const QEventLoop::ProcessEventsFlags flags = step.flags();
    // Cancelled as its window showed, or finished already.
    if (!reply->isFinished())
        wait.exec(flags);
    // The handler refers to locals of this function and must not be called once the wait is over.
    step.setAbort({});
    // A Cancel that came in with the answer still counts.
    if (cut == Cut::None && step.cancelled())
        cut = Cut::Cancelled;
    deadlineTimer.stop();
    // Catches an oversized body that no progress report had flagged.
    if (cut == Cut::None && reply->bytesAvailable() > kMaxAnswerBytes)
        cut = Cut::TooLarge;

    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = cut == Cut::None ? reply->readAll() : QByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    // The connected lambdas refer to locals, so they are cut off before any of the throws below
    // can leave the function. The reply itself is freed later by the event loop.
    reply->disconnect();
    reply->deleteLater();

    // Checked before the reply's error: abort() leaves OperationCanceledError behind, which would
    // otherwise be reported as a timeout.
    switch (cut) {
    case Cut::Cancelled:
        throw SoapCancelled();
    case Cut::TooLarge:
        throw SoapError(QStringLiteral("The web service at %1 sent an answer larger than %2 MB; it was not read.")
                            .arg(where(address))
                            .arg(kMaxAnswerBytes / (1024 * 1024)));
    case Cut::Deadline:
        throw timedOut(address);
    case Cut::None:
        break;
    }
    if (answer.status >= 300 && answer.status < 400)
        throw SoapError(QStringLiteral("The web service at %1 answered with a redirect (HTTP %2), which is not followed.")
                            .arg(where(address))
                            .arg(answer.status));
    // Status 0 means that no HTTP answer came. A cancelled reply without a cut stems from the
    // transfer timeout, so it is told as a timeout. Error statuses such as 500 pass on to the
    // caller, since their body may hold a SOAP fault.
    if (answer.status == 0 || error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            throw timedOut(address);
        if (!tlsProblems.isEmpty() || error == QNetworkReply::SslHandshakeFailedError)
            throw SoapError(QStringLiteral("The web service at %1 could not be verified: %2")
                                .arg(where(address), tlsProblems.isEmpty() ? errorText : tlsProblems.join(QStringLiteral("; "))));
        throw SoapError(QStringLiteral("The web service at %1 could not be reached: %2").arg(where(address), errorText));
    }
    return answer;
}

}  // namespace soap
