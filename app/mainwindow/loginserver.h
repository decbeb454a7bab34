#pragma once

#include "app/mainwindow/caption.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <stdexcept>

class QTcpServer;
class QTcpSocket;

namespace zv::fb {
class Attachment;
}

// The login service of a server installation: clients ask over TCP whether a
// user name and password are valid and get the database folder, character set,
// collation and administrator password to open the databases themselves.
namespace zv::mainwindow {

// What the server's current login tells its clients.
struct LoginServerSettings
{
    QString veritabaniSifresi;  // the administrator password of the server's login
    QString collate = QStringLiteral("PXW_TURK");
    QString charset = QStringLiteral("WIN1254");
    QString dbPath;             // the folder of DATA.FDB and DOSYA.FDB, with its "/"
    QString version = kVersionText;  // the program's version text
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
// be open at once; the clients close them.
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

    // Closes a listening service and listens on the port; throws LoginServerError.
    void listen(quint16 port);
    // Stops listening and drops every client connection.
    void close();
    bool isListening() const;
    quint16 port() const;

    // The reply line (with CR LF) for one received line (without its line end);
    // empty for a line without "USERNAME", which gets no answer. A database
    // error while checking propagates.
    QByteArray answer(const QString& line);

private:
    void acceptConnections();
    void readFrom(QTcpSocket* client);
    void answerLine(QTcpSocket* client, const QByteArray& line);

    QTcpServer* m_server;
    fb::Attachment* m_attachment = nullptr;
    LoginServerSettings m_settings;
};

} // namespace zv::mainwindow
