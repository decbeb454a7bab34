#pragma once

#include "platform/fb/services.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// One backup file and the database file it is restored to.
struct GeriYuklemeIsi
{
    QString yedek;
    QString hedef;
};

// The name of the new file that a restore writes beside its target.
QString yeniDosyaAdi(const QString& hedef);

// Restores every backup file into a new file beside its target, checks that
// each new file opens, and only then puts the new files in place of the
// targets. Nothing is replaced while another attachment has a target open. A
// failure on the way removes the new files and leaves every target as it was. Throws fb::Error or std::runtime_error.
void guvenliGeriYukle(const ServisBaglantisi& baglanti, const QList<GeriYuklemeIsi>& isler,
                      const fb::LineHandler& satirGeldi);

// A new file and the file it replaces.
struct DosyaDegisimi
{
    QString yeni;
    QString hedef;
};

// Puts each new file in place of its target: the targets are moved aside, the
// new files take their names, and the moved-aside files are removed last. A
// failure moves every file back where it was and throws std::runtime_error.
void dosyalariYerineKoy(const QList<DosyaDegisimi>& degisimler);

} // namespace zv::backup
