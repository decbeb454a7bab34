#pragma once

#include "services/tools/araclaritem.h"

#include <QList>
#include <QString>

namespace zv::tools {
class TKvAraclar;
}
namespace zv::calculator {
class TKvCalc;
}
namespace zv::about {
class TKVAbout;
}
namespace zv::news {
class TKvHaber;
}
namespace zv::notes {
class TKvNot;
}
namespace zv::notify {
class TKvNotify;
}
namespace zv::maintenance {
class TKVFBUtil;
}

namespace zv::mainwindow {

class TAnaF;

// The program code the maker's services know this program by.
inline const QString kProgramKodu = QStringLiteral("ZLT7");
// Where the news component asks for news.
inline const QString kHaberServisi = QStringLiteral("http://www.korvedan.com.tr/haber.php");

// The fixed entries of the tools menu, with their programs in the installation
// home's folder "Araclar": 0 the remote support tool, 1 the office messenger,
// 2 the calculator (no program: the window's own), 3 the language file editor
// (started with the current language file).
QList<tools::TAraclarItem> AraclarSabitleri();

// The message of a tool whose program is missing; a fixed entry's message adds
// where the program can be had.
QString AracBulunamadiMesaji(const QString& dosya, bool sabit);

// Puts the add-on components on the window (the tools menu KvAraclar1 under
// "Araçlar", the calculator KvCalc1, the about box KVAbout1, the notes KvNot1,
// the notifications KvNotify1, the whole-file maintenance KVFBUtil1), connects
// and enables the menu items that use them and lets the window's close save
// the notes.
void EklentileriBagla(TAnaF& anaPencere);
// Creation: the tools menu gets its record files in the settings folder and is
// built from them.
void AraclarMenusunuYukle(TAnaF& anaPencere);
// Creation: the news component, with its state file haberayar.ini in the
// program folder; the news item shows only when there is news; then started.
void HaberleriBaslat(TAnaF& anaPencere);

// The components of the window (nullptr before they are made).
tools::TKvAraclar* KvAraclar1(const TAnaF& anaPencere);
calculator::TKvCalc* KvCalc1(const TAnaF& anaPencere);
about::TKVAbout* KVAbout1(const TAnaF& anaPencere);
news::TKvHaber* KvHaber1(const TAnaF& anaPencere);
notes::TKvNot* KvNot1(const TAnaF& anaPencere);
notify::TKvNotify* KvNotify1(const TAnaF& anaPencere);
maintenance::TKVFBUtil* KVFBUtil1(const TAnaF& anaPencere);

// The handlers of the menu items and of the components' events.
void AraclarMenusunuDuzenle1Click(TAnaF& anaPencere);
void KvAraclar1SbtClick(TAnaF& anaPencere, int itemNo);
void KvAraclar1TnmClick(TAnaF& anaPencere, int itemNo);
void Hakknda1Click(TAnaF& anaPencere);
void Programsurumunukontrolet1Click(TAnaF& anaPencere);
void KORVEDANtanHaberler1Click(TAnaF& anaPencere);
// Both end by aborting the running operation silently while the login dialog
// is open, and by logging the user off otherwise.
void KVFBUtil1ODSServer(TAnaF& anaPencere);
void KVFBUtil1ODSClient(TAnaF& anaPencere);

} // namespace zv::mainwindow
