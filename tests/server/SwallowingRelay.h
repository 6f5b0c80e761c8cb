#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback relay between the program and the agency's server that passes
// everything until it is told to swallow: from then on no answer of the
// server reaches the program, as on a network that swallows them, while the
// program's requests still go through.
class SwallowingRelay : public QObject {
public:
    explicit SwallowingRelay(int serverPort)
        : m_serverPort(serverPort)
    {
        m_listener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_listener, &QTcpServer::newConnection, this, [this] { relay(); });
    }
    int port() const { return m_listener.serverPort(); }
    void swallowFromNow() { m_swallow = true; }
    // An answer has been swallowed: the program waits for it.
    bool swallowed() const { return m_swallowed; }

private:
    void relay()
    {
        QTcpSocket* client = m_listener.nextPendingConnection();
        auto* server = new QTcpSocket(client);
        server->connectToHost(QHostAddress::LocalHost, quint16(m_serverPort));
        server->waitForConnected(5000);
        QObject::connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
        QObject::connect(server, &QTcpSocket::readyRead, client, [this, client, server] {
            const QByteArray answer = server->readAll();
            if (m_swallow)
                m_swallowed = true;
            else
                client->write(answer);
        });
        QObject::connect(client, &QTcpSocket::disconnected, server, [server] { server->abort(); });
    }

    QTcpServer m_listener;
    int m_serverPort;
    bool m_swallow = false;
    bool m_swallowed = false;
};
