#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zv::session {

// The state of the logged-in session: set by the login, read everywhere in the
// application. One process has one session at a time; a log-off and a new login
// overwrite it.
struct Oturum
{
    QString KullaniciAdi;            // user name as typed at the login (SYSDBA or a personnel user)
    QString KullaniciSifresi;        // the user's password as typed
    QString KullaniciGorunenAdi;     // display name (first name)
    QString KullaniciSoyadi;         // surname
    bool SysdbaMi = false;           // the built-in administrator: every right
    bool ServerModu = true;          // server installation (false: client)
    QStringList KullaniciYetkileri;  // granted rights keys, one per item
    QDateTime SunucuTarihSaati;      // the server's date and time, advanced every second
    QString ServerHost;              // the server computer (client mode)
    int ServerPort = 3066;           // port of the login service
    qint64 ServerPersonelBlKodu = 0; // the personnel key of the logged-in user
    QString ServerCollate;           // collation named by the server's reply
    QString VeritabaniCharset = QStringLiteral("WIN1254");
    QString VeritabaniCollate = QStringLiteral("PXW_TURK");

    // How the forms tell the user things: 1 message boxes; any other value balloon
    // hints on the control concerned (the user setting's default is 2).
    int MesajTipi = 2;

    // Hand-over of records between forms: the key a list form sets before it opens a
    // record form (which opens that record and sets it back to 0), and the key chosen
    // in a search form.
    qint64 AcilacakKayitKodu = 0;
    qint64 AramaSonucKodu = 0;

    // The database folder (or "host:folder" on a client) and the administrator
    // password of the current login; the password is kept only in server mode.
    QString VeritabaniYolu;
    QString VeritabaniSifresi;

    // What the login service of the server computer answered the client (empty in
    // server mode), and the shortcut bar's file of the logged-in user.
    QString ServerPassword;
    QString ServerCharset;
    QString ServerDbPath;
    QString ServerKullaniciAdi;
    QString ServerKullaniciSoyadi;
    QString ServerSurum;
    QString ServerHata;
    QString KisayolCubuguDosyasi;
};

// The session the program runs under. The main window owns it and installs it
// for its lifetime (see OturumSahibi); without a main window (before it is made,
// after it is gone, and in tests of single forms) a session kept here serves.
Oturum& oturum();

// Installs `oturum` as the running session for the owner's lifetime, taking over
// what was set before it (the login may run before the main window exists) and
// handing it back when the owner goes.
class OturumSahibi
{
public:
    OturumSahibi();
    ~OturumSahibi();
    OturumSahibi(const OturumSahibi&) = delete;
    OturumSahibi& operator=(const OturumSahibi&) = delete;

    Oturum& oturum() { return m_oturum; }

private:
    Oturum m_oturum;
    Oturum* m_onceki = nullptr;
};

} // namespace zv::session
