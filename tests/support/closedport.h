#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace zv::test {

// A loopback port where nothing listens: the local-server probe finds no server
// there, so the databases open with the embedded engine.
inline quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace zv::test
