#pragma once

#include "app/program/caption.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <exception>
#include <stdexcept>

class QTcpServer;
class QTcpSocket;

namespace zv::fb {
class Attachment;
}

// The login service of a server installation: clients ask over TCP whether a
// user name and password are valid and get the database folder, character set,
// collation and administrator password to open the databases themselves.
namespace zv::login {

// What the server's current login tells its clients.
struct LoginServerSettings
{
    QString veritabaniSifresi; // the administrator password of the server's login
    QString collate = QStringLiteral("PXW_TURK");
    QString charset = QStringLiteral("WIN1254");
    QString dbPath;                          // the folder of DATA.FDB and DOSYA.FDB, with its "/"
    QString version = program::kVersionText; // the program's version text
};

// What one client may cost the service. Whatever the network sends, the
// interface thread answers only a few lines of one connection before the others
// get their turn, and no connection holds memory or a slot for ever.
struct LoginServerLimits
{
    int linesPerTurn = 8;           // lines answered per read event of one connection
    qint64 unsentLimit = 64 * 1024; // reply bytes a client may leave unread
    // Time to send a request that the service answers, from the connection's
    // start and again after every answer; other lines (empty ones, or any
    // without "USERNAME") do not give a connection more time.
    std::chrono::milliseconds lineTimeout{30000};
    int connectionsPerPeer = 16; // open connections of one address
    // Open connections of all addresses. When they are reached, a newcomer
    // takes the place of the oldest idle connection of the address that holds
    // the most connections; idle is a connection that has had no
    // request answered yet (a silent or half-sent one, one that sends only
    // lines without a request, one whose refusal is held back); it is refused
    // only when every open connection has had a request answered.
    int connectionsInTotal = 256;
    // Password guessing: after this many refused logins from one address, the
    // address's further refusals are sent late, the wait doubling from the first
    // delay up to the longest; the held-back refusals of one address go out one
    // after another, however many connections it opens. An address whose last
    // refusal is older than the forget time starts afresh. Successful logins
    // are never held back.
    int freeRefusals = 3;
    std::chrono::milliseconds firstRefusalDelay{250};
    std::chrono::milliseconds longestRefusalDelay{4000};
    std::chrono::milliseconds forgetRefusalsAfter{std::chrono::minutes(10)};
};

// The service could not listen; what() carries the socket layer's text (for a
// port taken by another program: "... already in use").
class LoginServerError : public std::runtime_error
{
public:
    LoginServerError(QAbstractSocket::SocketError code, const QString& text);
    QAbstractSocket::SocketError code() const { return m_code; }

private:
    QAbstractSocket::SocketError m_code;
};

// A QTcpServer on all addresses, served by the thread's event loop. Each accepted
// connection gets the banner of three blanks and CR LF; every line it sends
// (ended by CR LF) is answered by answer(); more than 80 bytes waiting for their
// line end discard the data and close that connection. Several connections may
// be open at once; the clients close them. Besides, within the limits above: a
// connection that sends no answered request in time or leaves too many replies
// unread is closed; a newcomer over the cap of its address is closed; one over
// the total cap closes the oldest idle connection of the busiest address
// instead; the refusals of an address that keeps guessing are held back (one
// line in the error log per burst), and its connection answers nothing else
// meanwhile. Nothing here opens a window: an error while answering is written
// to the error log and answered with errorReply().
class LoginServer : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kLineLimit = 80;

    explicit LoginServer(QObject* parent = nullptr);
    ~LoginServer() override;

    // The connection the user check reads PERSONEL and AYAR from (DATA.FDB).
    // The service runs its own transaction on it for each request, so that it
    // never holds a transaction open between requests.
    void setAttachment(fb::Attachment* attachment) { m_attachment = attachment; }
    void setSettings(const LoginServerSettings& settings) { m_settings = settings; }
    const LoginServerSettings& settings() const { return m_settings; }
    // Apply to connections accepted from then on.
    void setLimits(const LoginServerLimits& limits) { m_limits = limits; }
    const LoginServerLimits& limits() const { return m_limits; }
    // The error log (Hata.Ini) that errors while answering are written to.
    void setErrorLog(const QString& fileName) { m_errorLog = fileName; }

    // Closes a listening service and listens on the port; throws LoginServerError.
    void listen(quint16 port);
    // Stops listening and drops every client connection.
    void close();
    bool isListening() const;
    quint16 port() const;

    // The reply line (with CR LF) for one received line (without its line end);
    // empty for a line without "USERNAME", which gets no answer. A user name or
    // password holding a NUL character is refused without asking the database.
    // A database error while checking propagates.
    QByteArray answer(const QString& line);
    // The reply that tells a client the check could not be made: the server's
    // folder, names and version, no password and no person, and the reason as
    // the error text (the client shows it at once instead of retrying).
    QByteArray errorReply(const QString& reason) const;
    // The reason sent for an error raised while checking: the Firebird server
    // that the server's databases were opened through does not answer on its
    // port any more, the server's own database connection is lost, or another
    // database error occurred.
    QString errorReason(std::exception_ptr error) const;

    // Open client connections.
    int connectionCount() const { return m_connectionCount; }

private:
    class Connection;

    // One answer: the reply line (empty for none) and whether it refuses a login.
    struct Reply
    {
        QByteArray line;
        bool refused = false;
    };
    // The refusals of one address.
    struct Refusals
    {
        int count = 0;
        std::chrono::steady_clock::time_point last;       // the latest refusal
        std::chrono::steady_clock::time_point nextLateAt; // when the last held-back one goes out
    };

    Reply respond(const QString& line);
    // How long the refusal to this address waits before it is sent (zero for
    // the first few); counts the refusal.
    std::chrono::milliseconds refusalDelay(const QString& peer);
    void forgetOldRefusals(std::chrono::steady_clock::time_point now);
    void acceptConnections();
    bool admits(const QString& peer);
    bool makeRoom();
    void connectionOpened(Connection& connection);
    void becameIdle(Connection& connection);
    void requestAnswered(Connection& connection);
    void connectionClosed(Connection& connection);
    void logError(const QString& message) const;

    QTcpServer* m_server;
    fb::Attachment* m_attachment = nullptr;
    LoginServerSettings m_settings;
    LoginServerLimits m_limits;
    QString m_errorLog;
    QHash<QString, int> m_connectionsOfPeer;
    QHash<QString, Refusals> m_refusals;
    // The idle open connections, the one idle longest first.
    QList<Connection*> m_idle;
    int m_connectionCount = 0;
};

} // namespace zv::login
