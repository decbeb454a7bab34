#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace zv::settings {
class TKvStorage;
}
namespace zv::backup {
class TKVIBYedek;
}

namespace zv::mainwindow {

class TAnaF;

// The days between automatic backups by the setting YEDEKTURU: 0 one day, 1
// seven days, 2 thirty days; any other value one day.
int YedekPeriyodu(int yedekTuru);

// The schedule file Yedek.KVK: "SonYedekTarihi" and "SonYedekSaati", the day
// number and the fraction of the day of the last automatic backup that
// succeeded. A missing file, or one without a readable day, makes the backup
// due; otherwise it is due when today is at least the period after that day.
bool YedekZamaniGeldi(const QString& kvkDosyasi, int yedekTuru, const QDate& bugun);
void YedekKaydiYaz(const QString& kvkDosyasi, const QDateTime& simdi);

// The automatic backup of the start-up: nothing unless the setting OTOYEDEK is
// on and the backup is due; then yedekle runs it, and the schedule file is
// written only when it answers that the run succeeded, so that a failed run is
// tried again at the next start. True when the backup ran.
bool OtomatikYedekKontrol(const settings::TKvStorage& ayar, const QString& kvkDosyasi,
                          const std::function<bool()>& yedekle, const QDateTime& simdi);

// The main window's backup component DADOYedek1 and its menu items
// "Yedekleme" and "Geri Yükleme", the restore of restore mode and the automatic
// backup of the start-up. The component is filled before every call with the
// database folder of the login, the backup folder of the settings, the
// information folder BACKUPINF in the database folder, the administrator's name
// with a password and the way the databases are opened, the check of restored
// databases against the schema script and the error log.
void YedekMenuleriniBagla(TAnaF& anaPencere);

// The backup component of the window (after YedekMenuleriniBagla).
backup::TKVIBYedek* DADOYedek1(const TAnaF& anaPencere);

// The three operations, as the menu and the start-up run them. The start-up's
// check first removes the run folders that no run finished (with a line in the
// error log).
void Yedekleme1Click(TAnaF& anaPencere);
void GeriYukleme1Click(TAnaF& anaPencere);
void YedekKontrol(TAnaF& anaPencere);

// Fills the component as every operation does, with the given password.
void YedekBileseniniDoldur(TAnaF& anaPencere, backup::TKVIBYedek& yedek, const QString& sifre);

} // namespace zv::mainwindow
