#pragma once

#include "services/backup/servisislemleri.h"

#include <QString>
#include <QStringList>

#include <functional>

// Rebuilding one database file: a backup through the backup service, a restore
// of it into a new file beside the database, and the new file put in place of
// the old one.
namespace zv::maintenance {

// The backup file of a database file: its extension replaced by ".FBK" for a
// ".fdb" file (in any case), by ".GBK" otherwise.
QString bakimYedekDosyasi(const QString& veritabani);
// The file the backup is restored into: the database file's name followed by "2".
QString bakimGeriYuklemeDosyasi(const QString& veritabani);

// Rebuilds the file and appends its run log lines: the path, then
// "Yedekleniyor : OK..." and "Geri Yukleniyor : OK..." as the steps finish; a
// failed step's line carries the error text in place of "OK..." and ends the
// file's lines. A file that another attachment has open is left alone. The
// database file is replaced only by a restored copy that
// opens, in one step that never leaves it missing; whatever fails, the original
// stays and the backup and the copy are removed. durum receives the restore's
// output lines. True when the file was rebuilt.
bool dosyaBakimi(const backup::ServisBaglantisi& baglanti, const QString& veritabani, QStringList& log,
                 const std::function<void(const QString&)>& durum);

// Removes what a rebuild cut short (a kill, a power cut) left beside each
// database file: its backup and its restored copy. One line for the error log
// per file removed or not removable.
QStringList yarimKalanBakimiTemizle(const QStringList& veritabanlari);

} // namespace zv::maintenance
