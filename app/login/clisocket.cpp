/*
 * Carries out one login exchange over TCP and turns the line that comes back into a ServerReply.
 * start() forgets the previous exchange and connects; the connected signal sends the request, and
 * arriving bytes are gathered until a line that is not blank is complete. That line, the time
 * limit, a socket error and a disconnect all lead to finish(), which m_answered lets through once
 * per exchange. Whoever hears answerReceived() must look at reply(), which is empty when no line
 * came.
 */
#include "app/login/clisocket.h"

#include "platform/text/cp1254.h"

#include <QTcpSocket>
#include <QTimer>

namespace zv::login {

ServerReply ServerReply::fromLine(const LineValues& values)
{
    // Filled by position: the values must stand in the order in which ServerReply declares its
    // fields.
    ServerReply reply{values.value(u"SERVER_PASSWORD"),     values.value(u"SERVER_COLLATE"),
                      values.value(u"SERVER_CHARSET"),      values.value(u"SERVER_DBPATH"),
                      values.value(u"SERVER_KULLANICIADI"), values.value(u"SERVER_KULLANICISOYADI"),
                      values.value(u"SERVER_SURUM"),        values.value(u"SERVER_PERSONELBLKODU"),
                      values.value(u"SERVER_ERROR")};
    // The names go into SQL and connection parameters: refuse anything but plain names.
    if (!isPlainDatabaseName(reply.collate) || !isPlainDatabaseName(reply.charset)) {
        reply.hata = kLoginFailedText;
        reply.password.clear();
        reply.collate.clear();
        reply.charset.clear();
    }
    return reply;
}

QByteArray loginRequest(const QString& userName, const QString& password, const QString& exeName,
                        const QString& exeDirName)
{
    return buildLine({{QStringLiteral("PROGRAM"), kProgramCode},
                      {QStringLiteral("USERNAME"), userName},
                      {QStringLiteral("PASSWORD"), password},
                      {QStringLiteral("EXENAME"), exeName},
                      {QStringLiteral("EXEDIRNAME"), exeDirName}});
}

QString loginAddress(const QString& host)
{
    // "SUNUCU/3051" gives "SUNUCU"; "/3051" leaves nothing, so the local address is taken.
    const QString address = host.section(QLatin1Char('/'), 0, 0);
    return address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
}

CliSocket::CliSocket(QObject* parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
    , m_limit(new QTimer(this))
{
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, [this] {
        m_reply.reset();
        finish();
    });
    connect(m_socket, &QTcpSocket::connected, this, &CliSocket::sendRequest);
    connect(m_socket, &QTcpSocket::readyRead, this, &CliSocket::readReply);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &CliSocket::finish);
    connect(m_socket, &QTcpSocket::disconnected, this, &CliSocket::finish);
}

CliSocket::~CliSocket() = default;

void CliSocket::start(const QString& address, quint16 port, const QByteArray& request, int timeoutMs)
{
    m_answered = false;
    m_reply.reset();
    m_received.clear();
    m_request = request;
    m_socket->abort();
    // Started before connecting, so the limit covers the connection attempt as well as the wait
    // for the reply.
    m_limit->start(timeoutMs);
    m_socket->connectToHost(address, port);
}

void CliSocket::sendRequest()
{
    if (m_socket->write(m_request) != m_request.size())
        finish();
}

void CliSocket::readReply()
{
    // TCP may deliver a line in pieces; an unfinished one stays in m_received until its line feed
    // comes.
    m_received += m_socket->readAll();
    for (qsizetype end = m_received.indexOf('\n'); end >= 0 && !m_answered; end = m_received.indexOf('\n')) {
        const QString line = withoutLineEnd(text::fromCp1254(m_received.left(end + 1)));
        m_received.remove(0, end + 1);
        if (line.trimmed().isEmpty())
            continue;
        m_reply = ServerReply::fromLine(LineValues(line));
        finish();
    }
}

void CliSocket::finish()
{
    if (m_answered)
        return;
    // Set before abort(), which can emit disconnected and so enter finish() again; that second
    // call returns at once.
    m_answered = true;
    m_limit->stop();
    m_socket->abort();
    emit answerReceived();
}

} // namespace zv::login
