#pragma once

#include "services/backup/servisislemleri.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a restore or a backup cut short (a kill, a power cut) leaves behind, and
// how the next start puts it in order before it creates any database.
namespace zv::backup {

// The file beside the targets that says a restore's new files have passed
// their checks: it lists the targets of that folder, one a line, each name
// followed by a tab and the date and time of the backup it is restored from.
inline const QString kDenetlendiIsareti = QStringLiteral("GERIYUKLEME.DENETLENDI");

// The folder beside the targets where a start keeps the files that a restore
// it completed replaced: they held work newer than the backup. The next
// backup that succeeds removes it.
inline const QString kGeriYuklemeOncesi = QStringLiteral("GERIYUKLEME_ONCESI");

// The date and time of a backup file as the user is told it ("01.03.2011
// 09:05"): its run folder's stamp, else the time the file was written.
QString yedekZamani(const QString& yedek);

// Removes the kept files of the database folder after a backup that
// succeeded; the folder removed, or empty when there was none.
QString geriYuklemeOncesiniSil(const QString& veritabaniKlasoru);
// geriYuklemeOncesiniSil with a line in the error log when it removed them.
void saklananlariSil(const QString& veritabaniKlasoru, const HataKaydi& hataKaydi);

// Writes the mark into the folder of each target (through a temporary file, so
// that a mark is whole or missing). Throws std::runtime_error.
void denetlendiIsaretiYaz(const QList<DosyaDegisimi>& degisimler);
// Removes the marks of the swap.
void denetlendiIsaretiniSil(const QList<DosyaDegisimi>& degisimler);

// What the start did with the leftovers of a restore.
struct Toparlama
{
    QString mesaj;        // for the user: a database was missing and what was put back; empty otherwise
    QStringList kayitlar; // one line of the error log per file put back or removed
};

// Puts in order the named database files of the folder (DATA.FDB, ...) as a
// swap cut short left them. A target that has a mark completes the swap: its
// new file takes its name, the files it replaces are kept in
// kGeriYuklemeOncesi, and the user is told what was put back and from when. A
// target without a mark gets back the file the swap had moved aside, and the
// user is told that the restore was not done. New files that are not put in
// place are removed; so is the mark.
Toparlama yarimKalanGeriYuklemeyiToparla(const QString& klasor, const QStringList& hedefAdlari);

// Removes the run folders below the backup root that a run of this program
// marked as under way and never finished (yedekdosyalari.h), with their
// information lists in the information folder. Any other folder, such as a
// whole backup copied back from elsewhere, is left alone. Answers the removed
// folders.
QStringList yarimYedekKlasorleriniSil(const QString& hedefDizin, const QString& bilgiDizini = {});

// Takes from the run folders below the backup root (the folders named by a
// backup stamp) and from their backup files and lists every right of others
// that an earlier version gave.
void yedekIzinleriniDuzelt(const QString& hedefDizin);

} // namespace zv::backup
