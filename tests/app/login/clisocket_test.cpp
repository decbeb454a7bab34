/*
 * Drives the login client over real loopback TCP connections and checks the parsing of reply lines
 * without a network. In the socket tests a scripted server answers each connection, the client is
 * started with an address, a port and a ready-made request, and the test serves events until the
 * client reports that the exchange has ended. Server and client share the test's thread, so
 * neither side makes progress unless the event loop runs. The remaining tests feed text straight
 * to the line and reply parsers.
 */
#include "app/login/clisocket.h"
#include "platform/text/cp1254.h"
#include "tests/app/login/logintestsupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace {

using zv::login::CliSocket;
using zv::login::ServerReply;

QByteArray cp1254(const QString& text)
{
    return zv::text::toCp1254(text);
}

// A scripted peer: what it does with each accepted connection is up to the test.
class Peer
{
public:
    // Listens on port 0, so the system picks a free port, which port() then gives to the client.
    // Collecting is connected before the callback runs, so a script need not read the request
    // itself; the bytes are appended because a request may arrive in several pieces.
    explicit Peer(std::function<void(QTcpSocket*)> onConnection)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, onConnection] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { m_received += socket->readAll(); });
                onConnection(socket);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }
    const QByteArray& received() const { return m_received; }

private:
    QTcpServer m_server;
    QByteArray m_received;
};

// The bytes are in code page 1254: 0xFE is "ş" and 0xFD is "ı". The literal is broken after \xfe
// because a hex escape takes every hex digit that follows, and the "e" of "Ayşe" would become part
// of it.
const QByteArray kReply =
    QByteArrayLiteral("SERVER_PASSWORD=masterkey^MSERVER_COLLATE=PXW_TURK^MSERVER_DBPATH=/srv/Data/^MSERVER_CHARSET="
                      "WIN1254^MSERVER_KULLANICIADI=Ay\xfe"
                      "e^MSERVER_KULLANICISOYADI=Y\xfdlmaz^MSERVER_PERSONELBLKODU=7"
                      "^MSERVER_ERROR=^MSERVER_SURUM=s1.02.01\r\n");

// Serves events until the exchange has ended; whether a reply came.
bool waitForAnswer(const CliSocket& client)
{
    // The 60 s are a limit for a hung exchange; a test ends sooner, as soon as answered() turns
    // true. That alone does not mean success, so the result is taken from reply().
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.answered(); }, 60000));
    return client.reply().has_value();
}

TEST(CliSocket, SendsTheRequestAndReadsTheFirstLineThatIsNotBlank)
{
    // Two lines of spaces and a tab come before the reply, in the same write, so the client has to
    // pass over both within one batch of data.
    Peer peer([](QTcpSocket* s) { s->write("   \r\n \t \r\n" + kReply); });
    CliSocket client;
    const QByteArray request = zv::login::loginRequest(QStringLiteral("AYSE"), QStringLiteral("şifre"),
                                                       QStringLiteral("zelvanor"), QStringLiteral("zelvanor"));
    client.start(QStringLiteral("127.0.0.1"), peer.port(), request);
    ASSERT_TRUE(waitForAnswer(client));
    // The request must arrive byte for byte, line end included, with the "ş" of the password as
    // the single byte 0xFE rather than as UTF-8.
    EXPECT_EQ(peer.received(),
              cp1254(QStringLiteral("PROGRAM=ZLV7^MUSERNAME=AYSE^MPASSWORD=şifre^MEXENAME=zelvanor"
                                    "^MEXEDIRNAME=zelvanor\r\n")));
    const ServerReply& reply = *client.reply();
    EXPECT_EQ(reply.password, QStringLiteral("masterkey"));
    EXPECT_EQ(reply.collate, QStringLiteral("PXW_TURK"));
    EXPECT_EQ(reply.charset, QStringLiteral("WIN1254"));
    EXPECT_EQ(reply.dbPath, QStringLiteral("/srv/Data/"));
    EXPECT_EQ(reply.kullaniciAdi, QStringLiteral("Ayşe"));
    EXPECT_EQ(reply.kullaniciSoyadi, QStringLiteral("Yılmaz"));
    EXPECT_EQ(reply.personelBlKodu, QStringLiteral("7"));
    EXPECT_EQ(reply.surum, QStringLiteral("s1.02.01"));
    EXPECT_TRUE(reply.hata.isEmpty());
}

TEST(CliSocket, ExchangesWithoutAReplyEndWithNothingRead)
{
    const struct
    {
        const char* what;
        std::function<void(QTcpSocket*)> peer;
        // Handed to start() as the time limit and also used for the bound on the elapsed time:
        // with 300 the exchange must be over before 2300 ms.
        int timeoutMs;
    } cases[] = {
        {"peer closes after the banner",
         [](QTcpSocket* s) {
             s->write("   \r\n");
             s->disconnectFromHost();
         },
         5000},
        {"peer never answers: the time limit ends the wait", [](QTcpSocket* s) { s->write("   \r\n"); }, 300},
        {"reply without its line end, then silence", [](QTcpSocket* s) { s->write("SERVER_DBPATH=/x"); }, 300},
    };
    for (const auto& k : cases) {
        Peer peer(k.peer);
        CliSocket client;
        QElapsedTimer clock;
        clock.start();
        client.start(QStringLiteral("127.0.0.1"), peer.port(), "PROGRAM=ZLV7^MUSERNAME=A\r\n", k.timeoutMs);
        EXPECT_FALSE(waitForAnswer(client)) << k.what;
        // Checked apart from the missing reply: waitForAnswer() also returns false when the
        // exchange never ends.
        EXPECT_TRUE(client.answered()) << k.what;
        EXPECT_FALSE(client.reply().has_value()) << k.what;
        EXPECT_LT(clock.elapsed(), k.timeoutMs + 2000) << k.what;
    }
}

TEST(CliSocket, RefusedConnectionEndsTheWaitAtOnce)
{
    quint16 closedPort = 0;
    {
        // The probe gets a free port from the system and gives it up at the end of this block, so
        // nothing is listening there when the client connects.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    CliSocket client;
    QElapsedTimer clock;
    clock.start();
    client.start(QStringLiteral("127.0.0.1"), closedPort, "X\r\n");
    EXPECT_FALSE(waitForAnswer(client));
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(ServerReply, CollationAndCharacterSetMustBePlainNames)
{
    const struct
    {
        // Each refused row breaks one rule: a space or semicolon, lower-case letters, an empty
        // name, or a letter outside ASCII.
        QString collate;
        QString charset;
        bool accepted;
    } cases[] = {
        {"PXW_TURK", "WIN1254", true},
        {"UNICODE_CI_AI", "UTF8", true},
        {"PXW_TURK; DROP TABLE AYAR", "WIN1254", false},
        {"PXW_TURK", "WIN1254 lc_ctype", false},
        {"pxw_turk", "WIN1254", false},
        {"PXW_TURK", "", false},
        {"PXW_TÜRK", "WIN1254", false},
    };
    for (const auto& k : cases) {
        const ServerReply reply = ServerReply::fromLine(
            zv::login::LineValues(QStringLiteral("SERVER_PASSWORD=pw^MSERVER_COLLATE=") + k.collate
                                  + QStringLiteral("^MSERVER_DBPATH=/srv/Data/^MSERVER_CHARSET=") + k.charset
                                  + QStringLiteral("^MSERVER_ERROR=^MSERVER_SURUM=s1.02.01")));
        EXPECT_EQ(reply.hata.isEmpty(), k.accepted) << k.collate.toStdString() << " " << k.charset.toStdString();
        // A refused name is reported with the wrong-password message, and no password, collation
        // or character set is left in the reply for a caller to use.
        if (!k.accepted) {
            EXPECT_EQ(reply.hata, QStringLiteral(" Kullanıcı adı veya parolası yanlış."));
            EXPECT_TRUE(reply.password.isEmpty() && reply.collate.isEmpty() && reply.charset.isEmpty());
        }
    }
}

TEST(LoginLine, ReadsValuesByNameAsAList)
{
    // Entries are separated by "^M", so the M in "^Mserver_x" belongs to the separator and the
    // name is "server_x". A stands twice, B is present with no text, and C is absent.
    const zv::login::LineValues values(QStringLiteral("A=1^Mserver_x=a=b^MB=^MA=2\r\n\r\n"));
    EXPECT_EQ(values.value(u"A"), QStringLiteral("1"));          // first entry wins
    EXPECT_EQ(values.value(u"SERVER_X"), QStringLiteral("a=b")); // case-blind name, text after the first "="
    EXPECT_EQ(values.value(u"B"), QString());
    EXPECT_EQ(values.value(u"C"), QString());
    EXPECT_EQ(zv::login::loginAddress(QString()), QStringLiteral("127.0.0.1"));
    // The login address is the host alone: the part from the slash on is dropped, and an empty
    // setting means this computer.
    EXPECT_EQ(zv::login::loginAddress(QStringLiteral("sunucu/3050")), QStringLiteral("sunucu"));
    EXPECT_EQ(zv::login::loginAddress(QStringLiteral("ofis-sunucu")), QStringLiteral("ofis-sunucu"));
}

} // namespace
