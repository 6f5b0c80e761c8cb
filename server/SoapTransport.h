#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

// HTTP for the web service. Only https with a verified certificate (plain
// http only on loopback, and only where the settings allow it for tests);
// redirects are refused. Each call waits for its answer without taking user
// input. Failures throw SoapError; nothing is logged.
namespace soap {

struct HttpAnswer {
    int status = 0;
    QByteArray body;
};

class HttpTransport {
public:
    HttpTransport();

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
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

    QNetworkAccessManager m_manager;
    int m_timeoutMs = 1200000;
    QString m_caFile;
    QList<QSslCertificate> m_trusted;
    bool m_allowPlainHttpOnLoopback = false;
};

}  // namespace soap
