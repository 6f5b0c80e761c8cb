#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// A loopback port that never answers a connection request, as behind a
// firewall that drops it or at a machine that is off: its listener's queue of
// connections waiting to be taken holds one, which is never taken, so the
// system drops every further request unanswered.
class UnansweredListener {
public:
    UnansweredListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 0) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the unanswered listener could not be set up");
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("the unanswered listener's queue could not be filled");
    }
    ~UnansweredListener()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;

    int port() const { return m_port; }
    // The queue holds more than it may: further requests go unanswered.
    bool full() const
    {
        tcp_info info {};
        socklen_t length = sizeof info;
        if (::getsockopt(m_listener, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
            return false;
        // Of a listener: the connections waiting to be taken, and how many it may hold.
        return info.tcpi_unacked > info.tcpi_sacked;
    }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_port = 0;
};
