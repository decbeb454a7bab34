#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace zv::test {

// A TCP relay on a loopback port of its own to a loopback port, on a thread of
// its own (the engine's client library blocks the test's thread while it
// talks). stop() plays a server that stops: every relayed connection is cut
// and the port refuses new ones, while the server behind it runs on for others.
class TcpProxy
{
public:
    explicit TcpProxy(quint16 targetPort)
        : m_target(targetPort)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        if (::pipe(m_wake) != 0)
            return;
        m_thread = std::thread([this] { relay(); });
    }
    ~TcpProxy() { stop(); }
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    // The relay's port; 0 when it could not listen.
    quint16 port() const { return m_port; }

    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        const char byte = 0;
        (void)::write(m_wake[1], &byte, 1);
        m_thread.join();
        for (const int fd : {m_wake[0], m_wake[1]})
            ::close(fd);
    }

private:
    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void accept()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in target = loopback(m_target);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            ::close(server);
            ::close(client);
            return;
        }
        m_pairs.emplace_back(client, server);
    }

    // Passes what one end sent to the other; false when that end closed.
    static bool pass(int from, int to)
    {
        char buffer[65536];
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        for (ssize_t sent = 0; sent < n;) {
            const ssize_t m = ::send(to, buffer + sent, size_t(n - sent), MSG_NOSIGNAL);
            if (m <= 0)
                return false;
            sent += m;
        }
        return true;
    }

    void relay()
    {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const auto& [client, server] : m_pairs) {
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) <= 0 || m_stop)
                continue;
            if (fds[1].revents != 0)
                accept();
            std::vector<std::pair<int, int>> open;
            for (std::size_t i = 0; i < (fds.size() - 2) / 2; ++i) {
                const auto [client, server] = m_pairs[i];
                const bool alive = (fds[2 + 2 * i].revents == 0 || pass(client, server))
                    && (fds[3 + 2 * i].revents == 0 || pass(server, client));
                if (alive) {
                    open.emplace_back(client, server);
                } else {
                    ::close(client);
                    ::close(server);
                }
            }
            // Connections accepted in this round come after the polled ones.
            open.insert(open.end(), m_pairs.begin() + std::ptrdiff_t((fds.size() - 2) / 2), m_pairs.end());
            m_pairs = std::move(open);
        }
        ::close(m_listener);
        for (const auto& [client, server] : m_pairs) {
            ::close(client);
            ::close(server);
        }
        m_pairs.clear();
    }

    const quint16 m_target;
    quint16 m_port = 0;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::vector<std::pair<int, int>> m_pairs;
    std::thread m_thread;
};

} // namespace zv::test
