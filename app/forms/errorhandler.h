#pragma once

#include "platform/data/dataerror.h"

#include <QString>

#include <exception>
#include <functional>
#include <vector>

class QWidget;

namespace zv::fb {
class Attachment;
}

// The application's handler of every exception that no code handled: it logs
// the error to Hata.Ini and tells the user in Turkish what went wrong and what
// to do, closing the connection and the main window when it was lost.
namespace zv::forms {

// What the handler makes of an error, in the order it tests for them.
enum class HataTuru {
    SunucuyaUlasilamadi, // network request to the server failed
    GirisDegerHatasi,    // a value conversion failed inside the login dialog
    InternetYok,         // no internet connection
    Kilitlenme,          // deadlock or update conflict on a record
    GecersizKullanici,   // wrong database user name or password
    BaglantiKoptu,       // connection to the database lost
    BaglantiYok,         // a statement on a connection let go after it was lost
    DosyaHatasi,         // the database file cannot be opened
    KullaniciAdiVar,     // duplicate personnel user name
    EklemeYetkisiYok,
    DuzenlemeYetkisiYok,
    SilmeYetkisiYok,
    OkumaYetkisiYok,
    TekilAnahtar,    // unique or primary key violated
    ZatenKullanimda, // a second server on this computer
    GecersizDeger,   // a value of the wrong type typed into a field
    Diger,
};

// An error as the handler sees it: its message and, for an error of the
// database engine, the engine's codes (empty otherwise); an error of the data
// layer brings its own code.
struct HataBilgisi
{
    QString mesaj;
    std::vector<long> kodlar;
    // For an error of the data layer, its code.
    data::DataErrorCode veriKodu = data::DataErrorCode::Other;
    // For an error of a database statement, what the statement does
    // ("INSERT INTO HESAP"); the log names it, the user is not shown it.
    QString komut = {};

    // The error log's text: the message, and the statement when there is one.
    QString kayitMetni() const;
};

// The message and codes of an exception.
HataBilgisi hataBilgisi(std::exception_ptr error);

// The kind of an error. An error that carries engine codes is classified by
// them, since the engine's wording differs between versions, and one of the data
// layer with a code of its own by that code; an error without codes by its text. `girisAcik`: the login dialog is open.
HataTuru hataTuruBul(const HataBilgisi& hata, bool girisAcik);

// Whether the error says a database file is damaged: no database at all
// (overwritten), corrupt, or cut short. Its message then points to the
// restore mode.
bool bozukVeritabani(const HataBilgisi& hata);

// The problem-and-solution text for a known error message, else empty.
QString HataMesajBul(const QString& mesaj);

// The text for a violated unique or primary key, naming the table and field
// found through the system tables of `anaDb` when it is connected.
QString UNIQUEMesajBul(const QString& mesaj, fb::Attachment* anaDb);

// The caption of a field for the unique-key text; empty for most fields.
QString AlanBasligiBul(const QString& alanAdi);

// The file name inside the message of a file I/O error.
QString dosyaAdiBul(const QString& mesaj);

// Appends one line to the error log, first dropping the oldest lines so that
// the file keeps at most 751 lines and at most kHataKaydiEnCokBayt bytes. The
// file is code page 1254 text with CR LF; line breaks inside the line become
// blanks and a line longer than kHataSatiriEnCokKarakter is cut there. Only the
// end of a larger file is read: the part before its first whole line is
// dropped. Throws std::runtime_error when the file cannot be read or written.
void hataKaydet(const QString& dosyaAdi, const QString& satir);

inline constexpr int kHataKaydiEnCokSatir = 751;
inline constexpr qint64 kHataKaydiEnCokBayt = 512 * 1024;
inline constexpr int kHataSatiriEnCokKarakter = 8 * 1024;

// Logs the message with the current date and time to the error log; a log that
// cannot be written is reported on the console only. Shows nothing, so that
// socket, timer and signal handlers can use it.
void hataGunlugeYaz(const QString& dosyaAdi, const QString& mesaj) noexcept;

// The program's error log: Hata.Ini of the settings folder.
QString programHataKaydi();

// hataGunlugeYaz into the program's error log.
void hataGunlugeYaz(const QString& mesaj) noexcept;

// One line in the program's error log for a stored file of the program that
// is damaged and passed over (or a part of it): the file and what was passed
// over. A file is named once while the program runs, however often it is read.
void bozukDosyaGunlugeYaz(const QString& dosya, const QString& ne) noexcept;
// The damaged files the lower layers' readers pass over (grid layouts,
// language files, report designs) go to bozukDosyaGunlugeYaz from now on.
void bozukDosyaGunlugunuKur();

// What the handler needs from the program around it. Unset hooks do nothing.
struct HataIsleyiciBaglami
{
    QString kayitDosyasi;                   // the error log, Hata.Ini of the settings folder
    std::function<QWidget*()> girisDialogu; // the login dialog while it is open, else nullptr
    std::function<fb::Attachment*()> anaDb; // DATA.FDB's connection, for the unique-key lookup
    std::function<void()> anaDbBaglantiKes; // disconnects DATA.FDB
    std::function<void()> anaDbZorlaKapat;  // drops DATA.FDB without waiting for the server
    std::function<void()> anaPencereKapat;  // closes the main window (with its question)
    // Why the database connection was lost and what to do, when the program
    // knows more than the engine says (its Firebird server stopped); else empty.
    std::function<QString()> baglantiKoptuNedeni;
    std::function<int()> mesajTipi; // the current message type (login state when unset)
};

// The handler: resets the cursor, logs the error, then shows the message of
// its kind and takes the follow-up action. A silent abort is ignored. A log
// that cannot be written does not stop the message.
void AppEvents1Exception(std::exception_ptr error, const HataIsleyiciBaglami& baglam);

} // namespace zv::forms
