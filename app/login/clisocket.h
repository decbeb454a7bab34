#pragma once

#include "app/login/loginprotocol.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QTcpSocket;
class QTimer;

// The client side of the login exchange.
namespace zv::login {

// The reply values the program's own client reads. collate and charset are
// accepted only as plain names (capital letters, digits, "_"); a reply naming
// anything else is refused like a failed check.
struct ServerReply
{
    QString password;
    QString collate;
    QString charset;
    QString dbPath;
    QString kullaniciAdi;
    QString kullaniciSoyadi;
    QString surum;
    QString personelBlKodu;
    QString hata;

    static ServerReply fromLine(const LineValues& values);
};

// The request line of the program's client (PROGRAM, USERNAME, PASSWORD,
// EXENAME, EXEDIRNAME), with its CR LF.
QByteArray loginRequest(const QString& userName, const QString& password, const QString& exeName,
                        const QString& exeDirName);

// Where the exchange connects: the host text up to its first "/" (what follows
// is the Firebird server's port, for the database name only), "127.0.0.1" for an
// empty host.
QString loginAddress(const QString& host);

// One line-mode TCP exchange: connect, send the request when connected, take the
// first line that is not blank after trimming as the reply, close. A refused or
// broken connection, a failure to send, a socket error and the peer's close all
// end the exchange without a reply.
class CliSocket : public QObject
{
    Q_OBJECT

public:
    // How long a connected server may keep the client waiting for its reply.
    static constexpr int kReplyTimeoutMs = 30000;

    explicit CliSocket(QObject* parent = nullptr);
    ~CliSocket() override;

    // The connect step: marks the answer pending, closes an open connection and
    // connects; the request is sent once the connection stands. answerReceived()
    // comes when the exchange has ended: with the reply, or without one when the
    // time limit passed first (the connection is then closed).
    void start(const QString& address, quint16 port, const QByteArray& request, int timeoutMs = kReplyTimeoutMs);

    bool answered() const { return m_answered; }
    // The reply line, when one came during the last exchange.
    const std::optional<ServerReply>& reply() const { return m_reply; }

signals:
    void answerReceived();

private:
    void sendRequest();
    void readReply();
    void finish();

    QTcpSocket* m_socket;
    QTimer* m_limit;
    QByteArray m_request;
    QByteArray m_received;
    std::optional<ServerReply> m_reply;
    bool m_answered = true;
};

} // namespace zv::login
