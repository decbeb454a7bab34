#include "app/login/loginprotocol.h"
#include "app/mainwindow/loginserver.h"
#include "app/mainwindow/passwordcipher.h"
#include "platform/core/guard.h"
#include "platform/fb/statement.h"
#include "platform/text/cp1254.h"
#include "tests/app/login/logintestsupport.h"

#include <gtest/gtest.h>

#include <QTcpServer>

namespace {

using zv::mainwindow::LoginServer;
using zv::test::LineClient;

const QString kDbPath = QStringLiteral("/srv/Müşteri/Data/");

QByteArray cp1254(const QString& text)
{
    return zv::text::toCp1254(text);
}

QByteArray request(const QString& user, const QString& password)
{
    return cp1254(QStringLiteral("PROGRAM=ZLV7^MUSERNAME=") + user + QStringLiteral("^MPASSWORD=")
                  + password + QStringLiteral("^MEXENAME=zelvanor^MEXEDIRNAME=zelvanor\r\n"));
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
            {7, "AYSE", zv::mainwindow::SifreEncode(QStringLiteral("şifre1")), QStringLiteral("Ayşe"),
             QStringLiteral("Yılmaz"), QStringLiteral("Tahsilat"), "12", "ayse@ornek.com", 1, 2},
            {8, "MEHMET", zv::mainwindow::SifreEncode(QStringLiteral("gizli")), "Mehmet", "Kaya",
             "", "", "", 0, 1},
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
        server.setAttachment(&db->attachment());
        server.setSettings({QStringLiteral("masterkey"), QStringLiteral("PXW_TURK"),
                            QStringLiteral("WIN1254"), kDbPath, QStringLiteral("s1.02.01")});
        server.listen(0);
    }

    // A connected client past the banner.
    std::unique_ptr<LineClient> client()
    {
        auto c = std::make_unique<LineClient>(server.port());
        EXPECT_EQ(c->readLine(), QByteArray("   \r\n"));
        return c;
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
              cp1254(QStringLiteral("SERVER_PASSWORD=masterkey^MSERVER_COLLATE=PXW_TURK^MSERVER_DBPATH=")
                     + kDbPath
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
                  cp1254(QStringLiteral("SERVER_PASSWORD=masterkey^MSERVER_COLLATE=PXW_TURK^MSERVER_DBPATH=")
                         + kDbPath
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
        {"password compared exactly", "AYSE", "ŞİFRE1"},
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

TEST_F(LoginServerTest, DatabaseErrorGoesToTheErrorHandlerAndTheRequestStaysUnanswered)
{
    std::vector<std::exception_ptr> errors;
    zv::setExceptionHandler([&](std::exception_ptr e) { errors.push_back(e); });
    zv::fb::Attachment detached;
    server.setAttachment(&detached);
    auto c = client();
    c->send(request(QStringLiteral("AYSE"), QStringLiteral("şifre1")));
    EXPECT_TRUE(c->receivedWithin(300).isEmpty());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(c->connected());
    zv::setExceptionHandler({});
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

TEST(LoginServerListen, PortInUseIsReportedAsAlreadyInUse)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    LoginServer server;
    try {
        server.listen(other.serverPort());
        FAIL() << "listening on a taken port succeeded";
    } catch (const zv::mainwindow::LoginServerError& e) {
        EXPECT_EQ(e.code(), QAbstractSocket::AddressInUseError);
        EXPECT_NE(std::string(e.what()).find("already in use"), std::string::npos) << e.what();
    }
}

} // namespace
