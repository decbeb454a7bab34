#pragma once

#include "platform/fb/attachment.h"
#include "tests/support/fbtestdb.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>
#include <QtTest/QTest>

#include <memory>
#include <ostream>

// Readable failure output for Qt strings and bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

namespace zv::test {

// A raw TCP client on loopback that runs the event loop while it waits, so a
// server in the same thread can answer.
class LineClient
{
public:
    // `from`: the loopback address the client connects from (127.0.0.x), so
    // that one test plays several computers.
    explicit LineClient(quint16 port, const QHostAddress& from = {})
    {
        if (!from.isNull())
            m_socket.bind(from);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        (void)QTest::qWaitFor(
            [this] {
                return m_socket.state() == QAbstractSocket::ConnectedState
                    || m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            5000);
    }

    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // One line with its line end; empty when none came in time.
    QByteArray readLine(int timeoutMs = 10000)
    {
        (void)QTest::qWaitFor([this] { return m_socket.canReadLine(); }, timeoutMs);
        return m_socket.canReadLine() ? m_socket.readLine() : QByteArray();
    }
    // Waits the time and answers whatever arrived meanwhile.
    QByteArray receivedWithin(int ms)
    {
        QTest::qWait(ms);
        return m_socket.readAll();
    }
    bool waitClosed(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }

private:
    QTcpSocket m_socket;
};

// A fresh DATA.FDB made from the shipped schema script, with an AYAR row (a
// copy of the one the test program made at its first need).
std::unique_ptr<TestDatabase> schemaDatabase();

} // namespace zv::test
