#pragma once

#include <QString>

namespace zv::fb {
class Transaction;
}

// The server installation's way to its own database files, and the check of the
// administrator password where no server checks it.
namespace zv::app {

// Firebird's own port.
inline constexpr quint16 kFirebirdPort = 3050;
// How long the probe waits for the local server to answer.
inline constexpr int kSunucuYoklamaMs = 300;

// True when something accepts a TCP connection on this computer's port.
bool yerelSunucuCevapVeriyor(quint16 port = kFirebirdPort, int timeoutMs = kSunucuYoklamaMs);

// The name to open a database file of this computer with: through the Firebird
// server on this computer ("localhost/<port>:<path>") when one answers there,
// else the path alone (the embedded engine).
QString ServerModuVeritabaniAdi(const QString& path, quint16 port = kFirebirdPort, int timeoutMs = kSunucuYoklamaMs);

// The file path inside a database name: what follows "host[/port]:", or the name.
QString veritabaniDosyasi(const QString& databaseName);

// The Firebird port of a database name ("host/port:path"); kFirebirdPort for
// "host:path" and for a path alone.
quint16 sunucuPortu(const QString& databaseName);

// True when the name opens the file with the embedded engine (no server part).
bool gomuluMotor(const QString& databaseName);

// What the server installation's main window says about the way it opened its
// databases: through the Firebird server (other computers can connect) or with
// the embedded engine (this computer only). Empty for a client or when no
// database name is set.
QString veritabaniYoluMetni(bool serverModu, const QString& databaseName);

// Whether the databases were opened through this computer's Firebird server
// and its port answers no more: the server stopped under the program.
bool firebirdSunucusuDurdu(bool serverModu, const QString& databaseName);

// What the server installation's user is told when its database connection was
// lost because this computer's Firebird server stopped: what happened and what
// to do (message lines joined by "^M").
QString firebirdSunucusuDurduMetni(quint16 port);

// What the server installation's main window says about its databases after
// the connection was lost (a client shows nothing).
QString baglantiYokMetni(bool serverModu, bool firebirdDurdu);

// The embedded engine checks no password. A database made by this program keeps
// a salted PBKDF2 verifier of its administrator password in ZV_YONETICI, and the
// login checks the typed password against it.
enum class YoneticiSifresi { Dogru, Yanlis, DogrulayiciYok };

// Stores (or replaces) the verifier of password, in the transaction.
void yoneticiDogrulayiciYaz(fb::Transaction& transaction, const QString& password);

// Checks a password against the stored verifier; DogrulayiciYok for a database
// without one (made before the verifier existed).
YoneticiSifresi yoneticiSifresiKontrol(fb::Transaction& transaction, const QString& password);

// True when the database has the verifier's table.
bool dogrulayiciTablosuVar(fb::Transaction& transaction);

} // namespace zv::app
