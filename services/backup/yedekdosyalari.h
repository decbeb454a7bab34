#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

// The files a backup run leaves: the run folder named by the backup stamp, one
// backup file per database file and the five-line information list that the
// restore lists and reads.
namespace zv::backup {

inline const QString kManuelYedekleme = QStringLiteral("Manuel Yedekleme");
inline const QString kOtomatikYedekleme = QStringLiteral("Otomatik Yedekleme");
inline const QString kYedekUzantisi = QStringLiteral(".IBK");

// The backup stamp of a run: year, month and day, "_", hour and minute, each
// with its leading zeros (1 March 2011 at 09:05 gives 20110301_0905). Without
// the zeros different moments gave one stamp (11 January and 1 November, 1:15
// and 11:05) and a later run wrote into an earlier run's folder.
QString TarihCevir(const QDate& tarih, const QTime& saat);

// A run folder below the target that no earlier run has used: the stamp, or
// the stamp followed by "_2", "_3", ... when that folder exists already.
QString yeniCalismaKlasoru(const QString& hedefDizin, const QString& damga);

// The run folder of a stamp (the target, a path delimiter and the stamp).
QString calismaKlasoru(const QString& hedefDizin, const QString& damga);

// The backup file of a database file: its name without folders less its last
// four characters, followed by ".IBK" (DATA.FDB gives DATA.IBK).
QString yedekDosyasiAdi(const QString& veritabaniDosyasi);

// The database file a backup file is restored to: the folder, the backup
// file's name less its last four characters, "." and the extension.
QString geriYuklemeHedefi(const QString& klasor, const QString& yedekDosyasi, const QString& uzanti);

// The information list's name: "BACKUP_", the stamp and ".IBD". A run names it
// by its run folder's name, so that two runs never share one list.
QString bilgiDosyasiAdi(const QString& damga);

// Removes the information lists of the run folder: its own and its copy in
// the information folder (a run that is not whole is never listed).
void calismaListeleriniSil(const QString& calismaKlasoru, const QString& bilgiDizini);

// The mark of a run under way: written into the run folder when the run
// starts and removed when it has ended, whatever the outcome. A folder that
// still holds it at a start belongs to a run that a kill or a power cut ended.
inline const QString kSurenCalismaIsareti = QStringLiteral("YEDEKLEME.SURUYOR");

// Makes the run folder the program user's own and writes the mark into it.
// Throws std::runtime_error.
void calismaBasladi(const QString& calismaKlasoru);
// Removes the mark: the run has ended.
void calismaBitti(const QString& calismaKlasoru);
// Whether the folder holds the mark of a run that did not end.
bool calismaSuruyor(const QString& calismaKlasoru);

// The backup files of a run, written by the engine: made the program user's
// own and written to the disk with their folder, before any list records the
// run. Throws std::runtime_error when a file cannot be written to the disk.
void yedekleriDiskeYaz(const QString& klasor, const QStringList& yedekler);

// The backup information list: kind of run, date, time, source and run folder.
struct YedekBilgisi
{
    QString tur;
    QString tarih;
    QString saat;
    QString kaynak;
    QString hedef;
};

// The date and time texts of the list, in the program's date and time formats
// (the Turkish "13.12.2026" and "09:05:07").
QString tarihMetni(const QDate& tarih);
QString saatMetni(const QTime& saat);

// Writes the list as five code page 1254 lines ended by CR LF, through a
// temporary file so that a failure leaves no half-written list; the list is
// the program user's own and on the disk, with its folder, when this returns. Throws
// std::runtime_error with the system's reason.
void yedekBilgisiYaz(const QString& dosya, const YedekBilgisi& bilgi);

// Reads a list. Throws std::runtime_error when it cannot be read or holds
// fewer than five lines.
YedekBilgisi yedekBilgisiOku(const QString& dosya);

} // namespace zv::backup
