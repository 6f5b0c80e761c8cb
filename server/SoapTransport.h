#pragma once

#include "server/CallWait.h"
#include "server/SoapErrors.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// HTTP for the web service. Only https with a verified certificate (plain
// http only on loopback, and only where the settings allow it for tests);
// redirects are refused. Each call has an overall deadline and a cap on the
// answer's size. Each request is a WaitingStep: the installed CallWaiter (if
// any) lets the user cancel it, and a Cancel pressed before or during the
// request ends it as cancelled. Failures throw
// SoapError; nothing is logged.
namespace soap {

struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

class HttpTransport {
public:
    HttpTransport();

    // Larger answers are refused while they arrive.
    static constexpr qint64 kMaxAnswerBytes = 4 * 1024 * 1024;

    // The longest a request may take, from its start to its last byte.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    // One deadline shared by the requests of a call (the description and the
    // post); without it each request gets timeout() of its own.
    void setCallDeadline(std::optional<QDeadlineTimer> deadline) { m_callDeadline = deadline; }
    // When set, the only CAs trusted; the system's otherwise.
    void setTrustedCaFile(const QString& path);
    void setAllowPlainHttpOnLoopback(bool allow) { m_allowPlainHttpOnLoopback = allow; }

    // Throws SoapError when the address may not be called.
    void checkAddress(const QUrl& address) const;

    HttpAnswer get(const QUrl& address);
    // Any status: a SOAP fault comes with 500.
    HttpAnswer post(const QUrl& address, const QByteArray& body, const QByteArray& contentType);

private:
    HttpAnswer run(const QUrl& address, const QByteArray* body, const QByteArray& contentType);
    SoapError timedOut(const QUrl& address) const;

    QNetworkAccessManager m_manager;
    int m_timeoutMs = 1200000;
    std::optional<QDeadlineTimer> m_callDeadline;
    QString m_caFile;
    QList<QSslCertificate> m_trusted;
    bool m_allowPlainHttpOnLoopback = false;
};

}  // namespace soap
