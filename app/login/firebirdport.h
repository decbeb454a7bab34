#pragma once

#include <QString>

namespace zv::fb {
class Error;
}

// A client opens the databases through the Firebird server of the server
// computer. When the login service there answered but that server's port
// refuses the connection, the server program holds the files with the
// embedded engine (no Firebird server runs there), and the client can say so.
namespace zv::login {

// Whether an attach to host's Firebird port failed because that computer
// refuses connections to the port: the engine could not connect, and a probe of
// the port is refused too. Other network failures (an unknown host, no answer
// in time, a connection closed or lost) are not.
bool firebirdPortuReddetti(const fb::Error& error, const QString& host, quint16 port);

// What the client is told then: the Firebird server of that computer does not
// answer on its port, and what to do.
QString firebirdSunucusuYokMetni(const QString& host, quint16 port);

} // namespace zv::login
