#pragma once

#include "platform/fb/attachment.h"
#include "platform/fb/services.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// Backup and restore of database files through the Firebird services, as the
// backup, restore and maintenance forms run them.
namespace zv::backup {

// Where and as whom the services run. An empty server runs them in the embedded
// engine of this process; "host" or "host/port" through the Firebird server
// there. A file the server has open cannot be opened by the embedded engine at
// the same time, so the host passes the way its own connections use.
struct ServisBaglantisi
{
    QString sunucu;
    QString kullanici = QStringLiteral("SYSDBA");
    QString sifre;

    // The name that attaches a database file along this way.
    QString veritabaniAdi(const QString& dosya) const;
    // The parameters that attach a database file along this way, as this user.
    fb::ConnectParams parametreler(const QString& dosya) const;
};

// The connection from name=value lines ("user_name=SYSDBA", "password=...";
// names without regard to case) and the server.
ServisBaglantisi servisBaglantisi(const QStringList& parametreler, const QString& sunucu);

// The files of the folder (no sub-folders) whose names match the pattern, as
// full paths in ascending order.
QStringList dosyalariBul(const QString& klasor, const QString& desen);

// Backs the database file up into the backup file; each output line of the
// engine goes to satirGeldi as it comes. Throws fb::Error.
void veritabaniYedekle(const ServisBaglantisi& baglanti, const QString& veritabani, const QString& yedek,
                       const fb::LineHandler& satirGeldi, bool ayrintili = true);

// A backup or restore run that failed: what() is the Turkish text the user is
// shown, ayrinti() the engine's own text (with the statement or the service's
// output lines) for the error log; empty when there is none.
class ServisHatasi : public std::runtime_error
{
public:
    ServisHatasi(const QString& mesaj, const QString& ayrinti);
    const QString& ayrinti() const { return m_ayrinti; }

private:
    QString m_ayrinti;
};

// A backup run that failed.
class YedeklemeHatasi : public ServisHatasi
{
public:
    using ServisHatasi::ServisHatasi;
};

// A line of the engine's output as the user is shown it: the line that closes
// the backup file ("going home") becomes the text `kapanis` answers (asked only
// for that line); any other line stays as it is.
QString gorunenServisSatiri(const QString& satir, const std::function<QString()>& kapanis);

// The Turkish reason a database file could not be backed up, for the user:
// a full disk says so; an error of this program's own is its text.
QString yedeklemeHatasiMetni(const std::exception& hata, const QString& veritabani);

// Restores the backup file into a new database file (replacing a file of that
// name). Throws fb::Error.
void veritabaniGeriYukle(const ServisBaglantisi& baglanti, const QString& yedek, const QString& veritabani,
                         const fb::LineHandler& satirGeldi);

// Attaches to the database file and reads from it; throws fb::Error when it
// does not open.
void veritabaniAcilisiniDene(const ServisBaglantisi& baglanti, const QString& veritabani);

// Whether an attachment other than the caller's has the database file open (a
// file that another engine holds counts as open). A file that is missing or
// does not open for another reason, such as damage, is open to nobody.
bool baskaBaglantiVar(const ServisBaglantisi& baglanti, const QString& veritabani);

// Throws std::runtime_error when baskaBaglantiVar: a file others work on must
// not be replaced under them.
void kullanilmadigindanEminOl(const ServisBaglantisi& baglanti, const QString& veritabani);

// A restore that did not put its files in place.
class GeriYuklemeHatasi : public ServisHatasi
{
public:
    using ServisHatasi::ServisHatasi;
};

// The host's check of a restored file before it takes its target's place:
// throws GeriYuklemeHatasi when the file lacks what a whole database of the
// program holds. The file is not in use; it is opened along the connection's
// way, and one that does not open fails the check (the restore then makes no
// trial opening of its own).
using DosyaDenetimi =
    std::function<void(const ServisBaglantisi& baglanti, const QString& yeniDosya, const QString& hedef)>;

// Writes one line to the host's error log.
using HataKaydi = std::function<void(const QString& satir)>;

// One backup file and the database file it is restored to.
struct GeriYuklemeIsi
{
    QString yedek;
    QString hedef;
};

// The backup files a run lacks to put back every database file of the target
// folder (the files with the extension): the names of those that no job
// restores (DATA.IBK for DATA.FDB), or that a job names but the run lacks.
QStringList eksikYedekler(const QList<GeriYuklemeIsi>& isler, const QString& hedefKlasor, const QString& uzanti);

// The name of the new file that a restore writes beside its target.
QString yeniDosyaAdi(const QString& hedef);

// A new file and the file it replaces; for a restore, the backup file the new
// file was restored from.
struct DosyaDegisimi
{
    QString yeni;
    QString hedef;
    QString yedek = {};
};

// Called in a swap after a target was moved aside and before its new file
// takes its name: the moment a power cut leaves no database under the name.
using KenaraAlindi = std::function<void(const DosyaDegisimi&)>;

// Restores every backup file into a new file beside its target, checks each
// new file (the service reported no failure, and it opens, or the host's check
// passes when there is one), marks the run as checked (yarimkalan.h), and only then puts the new
// files in place of the targets. Nothing is replaced while another attachment
// has a target open. A failure on the way removes the new files and leaves
// every target as it was; it throws GeriYuklemeHatasi.
void guvenliGeriYukle(const ServisBaglantisi& baglanti, const QList<GeriYuklemeIsi>& isler,
                      const fb::LineHandler& satirGeldi, const DosyaDenetimi& denetle = {},
                      const KenaraAlindi& kenaraAlindi = {});

// Puts each new file in place of its target: the targets are moved aside, the
// new files take their names, and the moved-aside files are removed last. A
// failure moves every file back where it was and throws std::runtime_error.
void dosyalariYerineKoy(const QList<DosyaDegisimi>& degisimler, const KenaraAlindi& kenaraAlindi = {});

// The name beside a target that a swap moves the target to: the target
// followed by ".eski", or ".eski2", ".eski3", ... when that name is taken.
QString kenarAdi(const QString& hedef);

} // namespace zv::backup
