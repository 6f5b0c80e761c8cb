#pragma once

#include <QString>

#include <stdexcept>

// A failed call of the web service: unreachable, refused, timed out, or an
// answer that is not the expected message. The text is what the user sees; it
// never holds the message sent (it carries a password and client numbers).
class SoapError : public std::runtime_error {
public:
    explicit SoapError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The service answered with a SOAP fault.
class SoapFault : public SoapError {
public:
    SoapFault(const QString& code, const QString& reason)
        : SoapError(QStringLiteral("The web service refused the request: %1").arg(reason.isEmpty() ? code : reason))
        , m_code(code)
        , m_reason(reason)
    {
    }
    QString code() const { return m_code; }
    QString reason() const { return m_reason; }

private:
    QString m_code;
    QString m_reason;
};

// The user cancelled the call while it waited.
class SoapCancelled : public SoapError {
public:
    SoapCancelled()
        : SoapError(QStringLiteral("The call of the web service was cancelled."))
    {
    }
};
