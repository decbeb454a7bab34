/*
 * Checks how a failed database attachment is told apart: a refused connection counts as no
 * Firebird server on the port, while a dropped connection or a missing local file does not. Each
 * failure is provoked with a real attachment, and the caught error goes to the classifier with a
 * host and port. The last test covers reading the port out of a database name.
 */
#include "app/login/firebirdport.h"

#include "app/data/servermode.h"

#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "tests/support/fbtestdb.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>

namespace {

using zv::app::sunucuPortu;
using zv::login::firebirdPortuReddetti;

// A loopback port that accepts one connection and closes it at once, as a
// program that is no Firebird server would.
class ClosingPort
{
public:
    // The zeroed address leaves the port at 0, so the system chooses one and getsockname reads it
    // back. Listening starts before the thread does, so a client can connect as soon as the
    // constructor returns, even if accept has not been reached.
    ClosingPort()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(m_fd, 1);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client >= 0)
                ::close(client);
        });
    }
    ~ClosingPort()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        // The shutdown before this wakes an accept that is still waiting; without it the join
        // would hang when nobody had connected. The descriptor is closed after the join, so the
        // thread never uses a closed one.
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

quint16 closedPort()
{
    // The probe closes when the function returns, leaving a port number on which nothing listens.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The engine's codes and the system's error number, for a failure's output.
std::string codes(const zv::fb::Error& error)
{
    std::string text = "\ncodes:";
    for (const long code : error.codes())
        text += " " + std::to_string(code);
    return text + "\nsystem error: " + std::to_string(error.osError());
}

// Returns the engine's error, or nothing when the attachment succeeds, in which case it is
// released at once. Other exception types pass through to the test.
std::optional<zv::fb::Error> attachError(const QString& database)
{
    zv::fb::ConnectParams params;
    params.database = database;
    params.user = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    try {
        zv::fb::Attachment attachment(params);
    } catch (const zv::fb::Error& error) {
        return error;
    }
    return std::nullopt;
}

TEST(FirebirdPort, OnlyARefusedConnectionCountsAsNoFirebirdServer)
{
    const quint16 closed = closedPort();
    const std::optional<zv::fb::Error> refused =
        attachError(QStringLiteral("127.0.0.1/%1:/srv/Data/DATA.FDB").arg(closed));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(firebirdPortuReddetti(*refused, QStringLiteral("127.0.0.1"), closed))
        << refused->what() << codes(*refused);

    // Something else on the port, which closes the connection: another network
    // failure, which keeps the network message.
    ClosingPort other;
    // The same form of name as above, host/port:path, but here the connection is accepted first
    // and then closed.
    const std::optional<zv::fb::Error> dropped =
        attachError(QStringLiteral("127.0.0.1/%1:/srv/Data/DATA.FDB").arg(other.port()));
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(firebirdPortuReddetti(*dropped, QStringLiteral("127.0.0.1"), other.port()))
        << dropped->what() << codes(*dropped);

    // An error of the database itself, with no network in it.
    const std::optional<zv::fb::Error> missing = attachError(QStringLiteral("/nonexistent/folder/DATA.FDB"));
    ASSERT_TRUE(missing);
    // The path names no host, so no connection to the given port was tried, and the closed port
    // must not make this count as a refusal.
    EXPECT_FALSE(firebirdPortuReddetti(*missing, QStringLiteral("127.0.0.1"), closed)) << missing->what();
}

TEST(FirebirdPort, IsTheOneTheDatabaseNameGivesElseTheEnginesOwn)
{
    // The number between the slash and the colon is the port, here 3051. A host without one, or a
    // plain path, gives 3050.
    EXPECT_EQ(sunucuPortu(QStringLiteral("192.168.1.10/3051:/srv/Data/DATA.FDB")), 3051);
    EXPECT_EQ(sunucuPortu(QStringLiteral("sunucu:/srv/Data/DATA.FDB")), 3050);
    EXPECT_EQ(sunucuPortu(QStringLiteral("/srv/Data/DATA.FDB")), 3050);
}

} // namespace
