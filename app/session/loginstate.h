#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The state of the logged-in session: set by the login, read everywhere in the
// application. One process has one session at a time; a log-off and a new login
// overwrite it.
namespace zv::session {

inline QString KullaniciAdi;            // user name as typed at the login (SYSDBA or a personnel user)
inline QString KullaniciSifresi;        // the user's password as typed
inline QString KullaniciGorunenAdi;     // display name (first name)
inline QString KullaniciSoyadi;         // surname
inline bool SysdbaMi = false;           // the built-in administrator: every right
inline bool ServerModu = true;          // server installation (false: client)
inline QStringList KullaniciYetkileri;  // granted rights keys, one per item
inline QDateTime SunucuTarihSaati;      // the server's date and time, advanced every second
inline QString ServerHost;              // the server computer (client mode)
inline int ServerPort = 3066;           // port of the login service
inline qint64 ServerPersonelBlKodu = 0; // the personnel key of the logged-in user
inline QString ServerCollate;           // collation named by the server's reply
inline QString VeritabaniCharset = QStringLiteral("WIN1254");
inline QString VeritabaniCollate = QStringLiteral("PXW_TURK");

// How the forms tell the user things: 1 message boxes; any other value balloon
// hints on the control concerned (the user setting's default is 2).
inline int MesajTipi = 2;

// Hand-over of records between forms: the key a list form sets before it opens a
// record form (which opens that record and sets it back to 0), and the key chosen
// in a search form.
inline qint64 AcilacakKayitKodu = 0;
inline qint64 AramaSonucKodu = 0;

} // namespace zv::session

namespace zv::session {

// The database folder (or "host:folder" on a client) and the administrator
// password of the current login; the password is kept only in server mode.
inline QString VeritabaniYolu;
inline QString VeritabaniSifresi;

} // namespace zv::session

namespace zv::session {

// What the login service of the server computer answered the client (empty in
// server mode), and the shortcut bar's file of the logged-in user.
inline QString ServerPassword;
inline QString ServerCharset;
inline QString ServerDbPath;
inline QString ServerKullaniciAdi;
inline QString ServerKullaniciSoyadi;
inline QString ServerSurum;
inline QString ServerHata;
inline QString KisayolCubuguDosyasi;

} // namespace zv::session
