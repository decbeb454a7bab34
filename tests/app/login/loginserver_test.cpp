#include "app/data/passwordcipher.h"
#include "app/login/loginprotocol.h"
#include "app/login/loginserver.h"
#include "platform/core/guard.h"
#include "platform/fb/statement.h"
#include "platform/text/cp1254.h"
#include "tests/app/login/logintestsupport.h"
#include "tests/support/settle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QTranslator>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using zv::login::LoginServer;
using zv::test::LineClient;

const QString kDbPath = QStringLiteral("/srv/Müşteri/Data/");

QByteArray cp1254(const QString& text)
{
    return zv::text::toCp1254(text);
}

QByteArray request(const QString& user, const QString& password)
{
    return cp1254(QStringLiteral("PROGRAM=ZLV7^MUSERNAME=") + user + QStringLiteral("^MPASSWORD=") + password
                  + QStringLiteral("^MEXENAME=zelvanor^MEXEDIRNAME=zelvanor\r\n"));
}

// The reply for a failed check, as it must arrive byte for byte.
QByteArray refusal()
{
    return cp1254(QStringLiteral("SERVER_PASSWORD=^MSERVER_COLLATE=PXW_TURK^MSERVER_DBPATH=") + kDbPath
                  + QStringLiteral("^MSERVER_CHARSET=WIN1254^MSERVER_KULLANICIADI=^MSERVER_KULLANICISOYADI="
                                   "^MSERVER_PERSONELBLKODU=^MSERVER_PERSONELGRUP=^MSERVER_PERSONELDAHILI="
                                   "^MSERVER_PERSONELEMAIL=^MSERVER_PERSONELCINSIYET="
                                   "^MSERVER_ERROR= Kullanıcı adı veya parolası yanlış."
                                   "^MSERVER_ADMINPASSWORD=9f3a^MSERVER_SURUM=s1.02.01\r\n"));
}

// One server installation: the shipped schema, three personnel rows, the
// settings row, and the service listening on a free loopback port.
class LoginServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        db = zv::test::schemaDatabase().release();
        db->execute(QStringLiteral("INSERT INTO AYAR (BLKODU, ADMINPASSWORD) VALUES (1, '9f3a')"));
        zv::fb::Statement insert(db->transaction(),
                                 QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, "
                                                "SOYADI, DEPARTMAN, DAHILINO, E_MAIL, DURUMU, CINSIYET) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QVariantList rows[] = {
            {7, "AYSE", zv::app::SifreEncode(QStringLiteral("şifre1")), QStringLiteral("Ayşe"),
             QStringLiteral("Yılmaz"), QStringLiteral("Tahsilat"), "12", "ayse@ornek.com", 1, 2},
            {8, "MEHMET", zv::app::SifreEncode(QStringLiteral("gizli")), "Mehmet", "Kaya", "", "", "", 0, 1},
            // Set by the password change form, which keeps capitals.
            {9, "KARISIK", zv::app::SifreEncode(QStringLiteral("Gizli9")), "Kâmil", "Er", "", "", "", 1, 1},
            // Rows without a password, as earlier versions could leave them.
            {10, "BOS", QVariant(), "Boş", "Parola", "", "", "", 1, 1},
            {11, "BOSMETIN", QString(), "Boş", "Metin", "", "", "", 1, 1},
        };
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                insert.setParam(i, row[i]);
            insert.execute();
        }
        db->transaction().commit();
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }

    void SetUp() override
    {
        // Tests of other matters send many refusals from one address; the
        // delay of guesses has tests of its own.
        zv::login::LoginServerLimits limits;
        limits.freeRefusals = std::numeric_limits<int>::max();
        server.setLimits(limits);
        server.setAttachment(&db->attachment());
        server.setSettings({QStringLiteral("masterkey"), QStringLiteral("PXW_TURK"), QStringLiteral("WIN1254"), kDbPath,
                            QStringLiteral("s1.02.01")});
        server.listen(0);
    }

    // A connected client past the banner.
    std::unique_ptr<LineClient> client(const QHostAddress& from = {})
    {
        auto c = std::make_unique<LineClient>(server.port(), from);
        EXPECT_EQ(c->readLine(), QByteArray("   \r\n"));
        return c;
    }

    // A login with a right password as the program's client makes it, the
    // request sent once connected, from `from`; the milliseconds it took.
    // Failures are named by `what`.
    qint64 honestLogin(const std::string& what, const QString& from = QStringLiteral("127.0.0.1"))
    {
        QElapsedTimer clock;
        clock.start();
        LineClient honest(server.port(), QHostAddress(from));
        honest.send(request(QStringLiteral("AYSE"), QStringLiteral("şifre1")));
        EXPECT_EQ(honest.readLine(5000), QByteArray("   \r\n")) << what;
        EXPECT_TRUE(honest.readLine(5000).startsWith("SERVER_PASSWORD=masterkey^M")) << what;
        return clock.elapsed();
    }

    // Five honest logins while a flood goes on, each against `alone`, the
    // time the same login took without one.
    void fiveHonestLoginsUnderAFlood(qint64 alone)
    {
        std::vector<qint64> flooded;
        for (int i = 0; i < 5; ++i) {
            flooded.push_back(honestLogin("login " + std::to_string(i)));
            EXPECT_LT(flooded.back(), 3000 + 2 * alone) << "login " << i << ", alone " << alone << " ms";
        }
        std::sort(flooded.begin(), flooded.end());
        EXPECT_LT(flooded[2], 1000 + 2 * alone) << "median of five, alone " << alone << " ms";
    }

    static zv::test::TestDatabase* db;
    LoginServer server;
};

zv::test::TestDatabase* LoginServerTest::db = nullptr;

TEST_F(LoginServerTest, GreetsEveryConnectionWithThreeBlanks)
{
    LineClient first(server.port());
    LineClient second(server.port());
    EXPECT_EQ(first.readLine(), QByteArray("   \r\n"));
    EXPECT_EQ(second.readLine(), QByteArray("   \r\n"));
}

TEST_F(LoginServerTest, AdministratorWithTheDatabasePasswordGetsTheWholeReply)
{
    auto c = client();
    c->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_EQ(c->readLine(),
              cp1254(QStringLiteral("SERVER_PASSWORD=masterkey^MSERVER_COLLATE=PXW_TURK^MSERVER_DBPATH=") + kDbPath
                     + QStringLiteral("^MSERVER_CHARSET=WIN1254^MSERVER_KULLANICIADI=Yetkili"
                                      "^MSERVER_KULLANICISOYADI=^MSERVER_PERSONELBLKODU="
                                      "^MSERVER_PERSONELGRUP=^MSERVER_PERSONELDAHILI="
                                      "^MSERVER_PERSONELEMAIL=^MSERVER_PERSONELCINSIYET=^MSERVER_ERROR="
                                      "^MSERVER_ADMINPASSWORD=9f3a^MSERVER_SURUM=s1.02.01\r\n")));
    // The server leaves the connection to the client: a second request is answered too.
    c->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_FALSE(c->readLine().isEmpty());
}

TEST_F(LoginServerTest, PersonnelUserGetsTheirOwnData)
{
    for (const char* typed : {"AYSE", "ayse"}) {
        auto c = client();
        c->send(request(QString::fromLatin1(typed), QStringLiteral("şifre1")));
        EXPECT_EQ(c->readLine(),
                  cp1254(QStringLiteral("SERVER_PASSWORD=masterkey^MSERVER_COLLATE=PXW_TURK^MSERVER_DBPATH=") + kDbPath
                         + QStringLiteral("^MSERVER_CHARSET=WIN1254^MSERVER_KULLANICIADI=Ayşe"
                                          "^MSERVER_KULLANICISOYADI=Yılmaz^MSERVER_PERSONELBLKODU=7"
                                          "^MSERVER_PERSONELGRUP=Tahsilat^MSERVER_PERSONELDAHILI=12"
                                          "^MSERVER_PERSONELEMAIL=ayse@ornek.com^MSERVER_PERSONELCINSIYET=2"
                                          "^MSERVER_ERROR=^MSERVER_ADMINPASSWORD=9f3a"
                                          "^MSERVER_SURUM=s1.02.01\r\n")))
            << typed;
    }
}

TEST_F(LoginServerTest, FailedChecksAreAnsweredWithTheRefusal)
{
    const struct
    {
        const char* what;
        QString user;
        QString password;
    } cases[] = {
        {"administrator, wrong password", "SYSDBA", "masterkeY"},
        {"administrator name in lower case is a personnel name", "sysdba", "masterkey"},
        {"another password", "AYSE", "şifre2"},
        {"empty password", "AYSE", ""},
        {"stored capitals compare exactly", "KARISIK", "gizli9"},
        {"stored capitals compare exactly, Turkish upper case", "KARISIK", "GİZLİ9"},
        {"no stored password, empty typed", "BOS", ""},
        {"no stored password, any typed", "BOS", "x"},
        {"empty stored password, empty typed", "BOSMETIN", ""},
        {"empty stored password, any typed", "BOSMETIN", "x"},
        {"inactive personnel row", "MEHMET", "gizli"},
        {"unknown user", "YOK", "x"},
        {"quote in the user name", "O'NEIL", "x"},
        {"empty request values", "", ""},
    };
    auto c = client();
    for (const auto& k : cases) {
        c->send(request(k.user, k.password));
        EXPECT_EQ(c->readLine(), refusal()) << k.what;
    }
}

// The personnel card keeps what is typed in Turkish lower case; the login
// takes the password as typed there, as well as the stored text itself.
TEST_F(LoginServerTest, PasswordsMatchAsStoredOrInTurkishLowerCase)
{
    const struct
    {
        QString user;
        QString password;
    } cases[] = {
        {"AYSE", "şifre1"},
        {"AYSE", "ŞİFRE1"},
        {"AYSE", "Şifre1"},
        {"KARISIK", "Gizli9"},
    };
    auto c = client();
    for (const auto& k : cases) {
        c->send(request(k.user, k.password));
        EXPECT_TRUE(c->readLine().startsWith("SERVER_PASSWORD=masterkey^M")) << k.password.toStdString();
    }
}

TEST_F(LoginServerTest, LinesWithoutUserNameGetNoAnswerAndKeepTheConnection)
{
    auto c = client();
    c->send("HELLO\r\n");
    c->send("\r\n");
    c->send("username=SYSDBA\r\n");
    EXPECT_TRUE(c->receivedWithin(300).isEmpty());
    EXPECT_TRUE(c->connected());
    c->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_TRUE(c->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
}

// The reply that tells the client its login cannot be checked, with the reason.
QByteArray errorReply(const QString& reason)
{
    return cp1254(QStringLiteral("SERVER_PASSWORD=^MSERVER_COLLATE=PXW_TURK^MSERVER_DBPATH=") + kDbPath
                  + QStringLiteral("^MSERVER_CHARSET=WIN1254^MSERVER_KULLANICIADI=^MSERVER_KULLANICISOYADI="
                                   "^MSERVER_PERSONELBLKODU=^MSERVER_PERSONELGRUP=^MSERVER_PERSONELDAHILI="
                                   "^MSERVER_PERSONELEMAIL=^MSERVER_PERSONELCINSIYET=^MSERVER_ERROR=")
                  + reason + QStringLiteral("^MSERVER_ADMINPASSWORD=^MSERVER_SURUM=s1.02.01\r\n"));
}

const QString kLostReason = QStringLiteral(" Server bilgisayardaki programın veritabanı ile bağlantısı kopmuş. Server "
                                           "olarak çalışan programı yeniden başlatıp tekrar deneyiniz.");

TEST_F(LoginServerTest, DatabaseErrorIsLoggedAndAnsweredAtOnce)
{
    // Nothing a request causes reaches the application's error handler (which
    // shows a modal box): it goes to the error log, and the client gets the
    // error reply at once; its connection stays for another request.
    int handled = 0;
    zv::setExceptionHandler([&](std::exception_ptr) { ++handled; });
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Hata.Ini"));
    server.setErrorLog(log);
    auto other = client();

    // The connection was dropped after it was lost (not connected any more).
    zv::fb::Attachment detached;
    server.setAttachment(&detached);
    auto c = client();
    QElapsedTimer clock;
    clock.start();
    c->send(request(QStringLiteral("AYSE"), QStringLiteral("şifre1")));
    EXPECT_EQ(c->readLine(), errorReply(kLostReason));
    EXPECT_LT(clock.elapsed(), 2000);

    // The connection was shut down under the service: the engine's error.
    zv::fb::Attachment shutDown(db->params());
    db->execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    server.setAttachment(&shutDown);
    c->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_EQ(c->readLine(), errorReply(kLostReason));

    EXPECT_EQ(handled, 0);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 2);
    // The service and its other clients go on.
    server.setAttachment(&db->attachment());
    other->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_TRUE(other->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
    zv::setExceptionHandler({});
}

TEST_F(LoginServerTest, NulCharactersInUserNameOrPasswordAreRefusedWithoutReachingTheDatabase)
{
    int handled = 0;
    zv::setExceptionHandler([&](std::exception_ptr) { ++handled; });
    const QByteArray nul(1, '\0');
    const QByteArray head = "PROGRAM=ZLV7^MUSERNAME=";
    const QByteArray requests[] = {
        head + "AYSE" + nul + "^MPASSWORD=x\r\n",
        head + nul + "^MPASSWORD=\r\n",
        head + "AYSE" + nul + "' OR 1=1 --^MPASSWORD=x\r\n",
        head + "SYSDBA^MPASSWORD=masterkey" + nul + "\r\n",
        head + "AYSE^MPASSWORD=" + cp1254(QStringLiteral("şifre1")) + nul + "\r\n",
    };
    auto c = client();
    for (int round = 0; round < 20; ++round) {
        for (const QByteArray& line : requests)
            c->send(line);
        for (const QByteArray& line : requests)
            ASSERT_EQ(c->readLine(), refusal()) << round << ": " << line.toStdString();
    }
    EXPECT_EQ(handled, 0);
    c->send(request(QStringLiteral("AYSE"), QStringLiteral("şifre1")));
    EXPECT_TRUE(c->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
    zv::setExceptionHandler({});
}

// A client on a plain blocking socket with threads of its own: it writes
// requests as fast as the service takes them and reads the replies or not.
class Flooder
{
public:
    enum Reading { ReadsReplies, ReadsNothing };

    Flooder(quint16 port, const QByteArray& line, int count, Reading reading)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        if (reading == ReadsNothing)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        QByteArray all;
        for (int i = 0; i < count; ++i)
            all += line;
        m_writer = std::thread([this, all] {
            for (qsizetype sent = 0; sent < all.size();) {
                const ssize_t n = ::send(m_fd, all.constData() + sent, size_t(all.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                sent += n;
            }
        });
        if (reading == ReadsReplies) {
            m_reader = std::thread([this] {
                char buffer[65536];
                while (::recv(m_fd, buffer, sizeof buffer, 0) > 0)
                    ++m_reads;
            });
        }
    }
    ~Flooder()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_writer.join();
        if (m_reader.joinable())
            m_reader.join();
        ::close(m_fd);
    }
    bool connected() const { return m_connected; }
    int reads() const { return m_reads; }

private:
    int m_fd = -1;
    bool m_connected = false;
    std::atomic<int> m_reads{0};
    std::thread m_writer;
    std::thread m_reader;
};

TEST_F(LoginServerTest, AFloodingClientDoesNotHoldUpOtherLogins)
{
    Flooder flood(server.port(), request(QStringLiteral("SYSDBA"), QStringLiteral("x")), 20000, Flooder::ReadsReplies);
    ASSERT_TRUE(flood.connected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return flood.reads() > 10; }, 5000));
    for (int i = 0; i < 3; ++i) {
        auto honest = client();
        QElapsedTimer clock;
        clock.start();
        honest->send(request(QStringLiteral("AYSE"), QStringLiteral("şifre1")));
        EXPECT_TRUE(honest->readLine(1000).startsWith("SERVER_PASSWORD=masterkey^M"));
        EXPECT_LT(clock.elapsed(), 1000);
    }
    // The flood was still being served meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 1; }, 1000));
    EXPECT_GT(flood.reads(), 10);
}

TEST_F(LoginServerTest, AClientThatReadsNoRepliesIsDropped)
{
    Flooder flood(server.port(), request(QStringLiteral("SYSDBA"), QStringLiteral("x")), 20000, Flooder::ReadsNothing);
    ASSERT_TRUE(flood.connected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 0; }, 5000));
}

TEST_F(LoginServerTest, ConnectionsThatCompleteNoLineInTimeAreClosed)
{
    zv::login::LoginServerLimits limits;
    limits.lineTimeout = std::chrono::milliseconds(800);
    server.setLimits(limits);
    auto silent = client();
    auto half = client();
    half->send("PROGRAM=ZLV7^MUSER");
    auto chatty = client();
    auto busy = client();
    // Each answered request gives the connection its time again; lines that
    // are no request do not. The busy one asks every tenth of a second, past
    // twice its time, while the chatty one sends empty lines and the others
    // stay silent.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QElapsedTimer sinceLine;
    sinceLine.start();
    EXPECT_TRUE(zv::test::waitUntil([&] {
        if (sinceLine.elapsed() >= 100) {
            if (chatty->connected())
                chatty->send("\r\n");
            busy->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
            EXPECT_TRUE(busy->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
            sinceLine.restart();
        }
        return !silent->connected() && !half->connected() && !chatty->connected() && sinceStart.elapsed() > 2 * 800;
    })) << "the silent, the half line and the empty lines are closed";
    EXPECT_TRUE(busy->connected());
    busy->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_TRUE(busy->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
    EXPECT_TRUE(busy->waitClosed(2000));
}

TEST_F(LoginServerTest, ConnectionsOverTheCapOfTheirAddressAreRefused)
{
    zv::login::LoginServerLimits limits;
    limits.connectionsPerPeer = 3;
    server.setLimits(limits);
    std::vector<std::unique_ptr<LineClient>> open;
    for (int i = 0; i < 3; ++i)
        open.push_back(client());
    LineClient over(server.port());
    EXPECT_TRUE(over.waitClosed());
    EXPECT_TRUE(over.readLine(100).isEmpty());
    // Another address is not affected.
    auto other = client(QHostAddress(QStringLiteral("127.0.0.2")));
    EXPECT_TRUE(other->connected());
    // A closed connection frees its place.
    open.pop_back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 3; }, 2000));
    auto again = client();
    again->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_TRUE(again->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
    EXPECT_TRUE(open.front()->connected());
}

TEST_F(LoginServerTest, AtTheTotalCapANewcomerTakesThePlaceOfTheOldestConnectionWithoutALine)
{
    zv::login::LoginServerLimits limits;
    limits.connectionsInTotal = 3;
    server.setLimits(limits);
    const auto logIn = [this](LineClient& c) {
        c.send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
        return c.readLine().startsWith("SERVER_PASSWORD=masterkey^M");
    };
    auto working = client();
    ASSERT_TRUE(logIn(*working));
    auto silent = client();
    auto half = client();
    half->send("PROGRAM=ZLV7^MUSER");
    ASSERT_EQ(server.connectionCount(), 3);

    auto first = client();
    EXPECT_TRUE(silent->waitClosed()) << "the oldest without a line goes";
    EXPECT_TRUE(first->connected());
    EXPECT_TRUE(logIn(*first));
    auto second = client();
    EXPECT_TRUE(half->waitClosed()) << "a half-sent line counts as none";
    EXPECT_TRUE(logIn(*second));
    EXPECT_TRUE(working->connected()) << "a connection that completed a line keeps its place";
    EXPECT_EQ(server.connectionCount(), 3);

    // Every place held by a connection that completed a line: the newcomer waits.
    LineClient over(server.port());
    EXPECT_TRUE(over.waitClosed());
    EXPECT_TRUE(over.readLine(100).isEmpty());
    EXPECT_TRUE(working->connected());
    EXPECT_TRUE(first->connected());
}

// Guesses sent all at once on one connection are answered one by one, the
// later ones late, in order; the connection stays for the right password.
TEST_F(LoginServerTest, GuessesSentAtOnceAreRefusedInOrderAndLate)
{
    server.setLimits({});
    auto c = client(QHostAddress(QStringLiteral("127.0.0.6")));
    QByteArray guesses;
    for (int i = 0; i < 5; ++i)
        guesses += request(QStringLiteral("AYSE"), QStringLiteral("tahmin%1").arg(i));
    QElapsedTimer clock;
    clock.start();
    c->send(guesses);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c->readLine(15000), refusal()) << "guess " << i;
    EXPECT_GT(clock.elapsed(), 500) << "the fourth and fifth came late";
    c->send(request(QStringLiteral("AYSE"), QStringLiteral("şifre1")));
    EXPECT_TRUE(c->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
}

// A flood from one computer gives up its own places before a computer with
// one connection loses its place, even an older one.
TEST_F(LoginServerTest, AtTheTotalCapTheBusiestAddressGivesUpItsOldestIdleConnection)
{
    zv::login::LoginServerLimits limits;
    limits.connectionsInTotal = 3;
    server.setLimits(limits);
    auto lone = client(QHostAddress(QStringLiteral("127.0.0.3")));
    auto first = client(QHostAddress(QStringLiteral("127.0.0.2")));
    auto second = client(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_EQ(server.connectionCount(), 3);

    auto newcomer = client(QHostAddress(QStringLiteral("127.0.0.4")));
    EXPECT_TRUE(first->waitClosed()) << "the oldest of the busiest address goes";
    EXPECT_TRUE(lone->connected());
    EXPECT_TRUE(second->connected());
    newcomer->send(request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_TRUE(newcomer->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
}

// Computers on several loopback addresses that keep every place they can get
// with connections that never finish a line (or, given empty lines, send one
// line after another that is no request), and reconnect at once when one is
// closed or refused.
class HalfLineFlood
{
public:
    HalfLineFlood(quint16 port, int addresses, int connectionsEach, QByteArray line = "PROGRAM=ZLV7^MUSER")
        : m_slots(std::size_t(addresses * connectionsEach))
        , m_line(std::move(line))
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            m_slots[i].from = htonl(INADDR_LOOPBACK + 2 + std::uint32_t(i) / std::uint32_t(connectionsEach));
        m_thread = std::thread([this, port] {
            while (!m_stop) {
                for (Slot& slot : m_slots)
                    if (slot.fd < 0)
                        open(slot, port);
                readOrReopen();
                if (m_line.endsWith("\r\n"))
                    repeatLine();
            }
        });
    }
    ~HalfLineFlood()
    {
        m_stop = true;
        m_thread.join();
        for (const Slot& slot : m_slots)
            if (slot.fd >= 0)
                ::close(slot.fd);
    }
    int connects() const { return m_connects; }

private:
    struct Slot
    {
        in_addr_t from = 0;
        int fd = -1;
    };

    void open(Slot& slot, quint16 port)
    {
        slot.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // A connect that waits for a busy service gives up soon, so the flood
        // stops promptly at the end.
        const timeval wait{0, 200000};
        ::setsockopt(slot.fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = slot.from;
        sockaddr_in service{};
        service.sin_family = AF_INET;
        service.sin_port = htons(port);
        service.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::bind(slot.fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0
            && ::connect(slot.fd, reinterpret_cast<sockaddr*>(&service), sizeof service) == 0;
        if (!connected || ::send(slot.fd, m_line.constData(), size_t(m_line.size()), MSG_NOSIGNAL) <= 0) {
            ::close(slot.fd);
            slot.fd = -1;
            return;
        }
        ++m_connects;
    }

    // Reads the banners; a connection the service closed is closed here too.
    void readOrReopen()
    {
        std::vector<pollfd> fds;
        for (const Slot& slot : m_slots)
            fds.push_back({slot.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            return;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[256];
            if (::recv(fds[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
                ::close(m_slots[i].fd);
                m_slots[i].fd = -1;
            }
        }
    }

    // Every open connection sends its line again, every 50 ms.
    void repeatLine()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastRepeat < std::chrono::milliseconds(50))
            return;
        m_lastRepeat = now;
        for (const Slot& slot : m_slots)
            if (slot.fd >= 0)
                (void)::send(slot.fd, m_line.constData(), size_t(m_line.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    std::vector<Slot> m_slots;
    const QByteArray m_line;
    std::chrono::steady_clock::time_point m_lastRepeat;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connects{0};
    std::thread m_thread;
};

TEST_F(LoginServerTest, AnHonestLoginGetsThroughWithinASecondWhileAFloodFillsTheService)
{
    zv::login::LoginServerLimits limits;
    limits.connectionsPerPeer = 15;
    limits.connectionsInTotal = 60;
    server.setLimits(limits);
    // What the same login takes without a flood: on a loaded machine the
    // database check alone may take a good part of the second.
    const qint64 alone = honestLogin("login -1");
    // Eight computers of 15 connections each: twice what the service holds.
    HalfLineFlood flood(server.port(), 8, 15);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 60 && flood.connects() > 120; }, 10000));
    // The flood adds less than a second to a login. Measured as the median of
    // five, so that one login that a loaded machine leaves waiting for the
    // processor does not decide; none may wait more than a few seconds.
    fiveHonestLoginsUnderAFlood(alone);
    EXPECT_LE(server.connectionCount(), 60);
}

// The default limits: 17 computers of 16 connections each, more than the
// service holds, that send an empty line every 50 ms on every connection. Lines
// that are no request keep no place: a newcomer takes the place of the oldest.
TEST_F(LoginServerTest, AnEmptyLineFloodFromSeventeenAddressesLeavesRoomForAnHonestLogin)
{
    server.setLimits({});
    const qint64 alone = honestLogin("login -1");
    const int total = server.limits().connectionsInTotal;
    HalfLineFlood flood(server.port(), 17, 16, "\r\n");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.connectionCount() == total && flood.connects() > total + 16; }, 20000))
        << server.connectionCount() << " open, " << flood.connects() << " connects";
    fiveHonestLoginsUnderAFlood(alone);
    EXPECT_LE(server.connectionCount(), total);
}

// A computer that guesses passwords on several connections at once, each
// sending its next guess when the refusal of the last one arrived.
class Guesser
{
public:
    Guesser(quint16 port, const char* from, int connections, const QByteArray& guess)
    {
        for (int i = 0; i < connections; ++i)
            m_threads.emplace_back([this, port, from, guess] { guessOn(port, from, guess); });
    }
    ~Guesser()
    {
        m_stop = true;
        {
            const std::lock_guard lock(m_mutex);
            for (const int fd : m_fds)
                ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& thread : m_threads)
            thread.join();
    }
    int refusals() const { return m_refusals; }

private:
    void guessOn(quint16 port, const char* from, const QByteArray& guess)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        {
            const std::lock_guard lock(m_mutex);
            m_fds.push_back(fd);
        }
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in service{};
        service.sin_family = AF_INET;
        service.sin_port = htons(port);
        service.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
            || ::connect(fd, reinterpret_cast<sockaddr*>(&service), sizeof service) != 0) {
            ::close(fd);
            return;
        }
        QByteArray received;
        // The end of the reply line, after the banner; -1 while it is incomplete.
        const auto replyEnd = [&received] {
            const qsizetype reply = received.indexOf("SERVER_ERROR");
            return reply < 0 ? -1 : received.indexOf("\r\n", reply);
        };
        while (!m_stop && ::send(fd, guess.constData(), size_t(guess.size()), MSG_NOSIGNAL) > 0) {
            while (!m_stop && replyEnd() < 0) {
                char buffer[4096];
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                received.append(buffer, n);
            }
            const qsizetype end = replyEnd();
            if (end < 0)
                break;
            received.remove(0, end + 2);
            ++m_refusals;
        }
        ::close(fd);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_refusals{0};
    std::mutex m_mutex;
    std::vector<int> m_fds;
    std::vector<std::thread> m_threads;
};

// The default limits: a computer guessing on eight connections at once is
// slowed below ten guesses a second after a few refusals, and the error log
// gets one line for the burst; honest logins, from another computer or from a
// new connection of the guessing one, get through at once.
TEST_F(LoginServerTest, PasswordGuessingFromOneAddressIsSlowedAndLoggedWhileOthersLogIn)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Hata.Ini"));
    server.setErrorLog(log);
    server.setLimits({});
    const qint64 alone = honestLogin("127.0.0.3", QStringLiteral("127.0.0.3"));

    Guesser guesser(server.port(), "127.0.0.2", 8, request(QStringLiteral("AYSE"), QStringLiteral("tahmin")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return guesser.refusals() >= 5; }, 10000));
    QElapsedTimer clock;
    clock.start();
    for (const char* from : {"127.0.0.3", "127.0.0.2"})
        EXPECT_LT(honestLogin(from, QString::fromLatin1(from)), 1000 + 2 * alone)
            << from << ", alone " << alone << " ms";
    ASSERT_TRUE(QTest::qWaitFor([&] { return guesser.refusals() >= 7; }, 15000)) << guesser.refusals();
    // Two more refusals took more than a fifth of a second: under ten a second.
    EXPECT_GT(clock.elapsed(), 200) << guesser.refusals() << " refusals";

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = zv::text::fromCp1254(file.readAll());
    EXPECT_EQ(written.count(QStringLiteral("127.0.0.2")), 1) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("127.0.0.3")));
}

TEST_F(LoginServerTest, BackspaceRemovesTheCharacterBeforeItInTheLineBeingBuilt)
{
    auto c = client();
    // "masterkez" corrected by a backspace, sent in pieces; a backspace at the
    // start of a line leaves the line before it alone.
    QByteArray typed = request(QStringLiteral("SYSDBA"), QStringLiteral("masterkez"));
    const qsizetype z = typed.indexOf("kez") + 2;
    typed.insert(z + 1, "\by");
    c->send(typed.left(z + 2));
    c->send(typed.mid(z + 2));
    EXPECT_TRUE(c->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
    c->send("\b\b" + request(QStringLiteral("SYSDBA"), QStringLiteral("masterkey")));
    EXPECT_TRUE(c->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
}

TEST_F(LoginServerTest, LineLimitCountsOnlyDataWaitingForItsLineEnd)
{
    // A request of well over 80 bytes that arrives whole is answered.
    const QByteArray longRequest = cp1254(QStringLiteral("PROGRAM=ZLV7^MUSERNAME=SYSDBA^MPASSWORD=masterkey"
                                                         "^MEXENAME=zelvanor-surum-iki^MEXEDIRNAME="
                                                         "zelvanor-surum-iki\r\n"));
    ASSERT_GT(longRequest.size(), 100);
    {
        auto c = client();
        c->send(longRequest);
        EXPECT_TRUE(c->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
    }
    // A request in two pieces is joined before it is answered.
    {
        auto c = client();
        c->send(longRequest.left(30));
        EXPECT_TRUE(c->receivedWithin(100).isEmpty());
        c->send(longRequest.mid(30));
        EXPECT_TRUE(c->readLine().startsWith("SERVER_PASSWORD=masterkey^M"));
    }
    // 80 bytes without a line end wait; the 81st closes the connection.
    {
        auto c = client();
        c->send(QByteArray(80, 'x'));
        EXPECT_FALSE(c->waitClosed(300));
        c->send("x");
        EXPECT_TRUE(c->waitClosed());
    }
    {
        auto c = client();
        c->send(QByteArray(81, 'x'));
        EXPECT_TRUE(c->waitClosed());
    }
}

TEST_F(LoginServerTest, ClosingStopsListeningAndDropsClients)
{
    auto c = client();
    const quint16 port = server.port();
    server.close();
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(c->waitClosed());
    LineClient late(port);
    EXPECT_FALSE(late.connected());
}

// The program runs with Qt's Turkish texts, and the error handler knows a taken
// port by these words: they do not depend on the language.
TEST(LoginServerListen, PortInUseIsReportedAsAlreadyInUse)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    LoginServer server;
    QTranslator turkish;
    ASSERT_TRUE(turkish.load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    for (const bool inTurkish : {false, true}) {
        SCOPED_TRACE(inTurkish ? "Turkish" : "English");
        if (inTurkish)
            QCoreApplication::installTranslator(&turkish);
        try {
            server.listen(other.serverPort());
            ADD_FAILURE() << "listening on a taken port succeeded";
        } catch (const zv::login::LoginServerError& e) {
            EXPECT_EQ(e.code(), QAbstractSocket::AddressInUseError);
            EXPECT_NE(std::string(e.what()).find("already in use"), std::string::npos) << e.what();
        }
    }
    QCoreApplication::removeTranslator(&turkish);
}

} // namespace
