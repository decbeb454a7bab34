#pragma once

#include "services/backup/servisislemleri.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a restore or a backup cut short (a kill, a power cut) leaves behind, and
// how the next start puts it in order before it creates any database.
namespace zv::backup {

// The file beside the targets that says a restore's new files have passed
// their checks: it lists the names of the targets of that folder, one a line.
inline const QString kDenetlendiIsareti = QStringLiteral("GERIYUKLEME.DENETLENDI");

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
// new file takes its name. A target without a mark gets back the file the swap
// had moved aside. New files that are not put in place and moved-aside files
// that are no longer needed are removed; so is the mark.
Toparlama yarimKalanGeriYuklemeyiToparla(const QString& klasor, const QStringList& hedefAdlari);

// Removes the run folders below the backup root that no run finished: a
// folder named by a backup stamp that holds backup files but no information
// list. A folder holding anything else is left alone. Answers the removed
// folders.
QStringList yarimYedekKlasorleriniSil(const QString& hedefDizin);

} // namespace zv::backup
