#pragma once

#include "library/settings/kvstorage.h"
#include "library/settings/storedoption.h"

#include <QColor>
#include <QString>
#include <QStringView>

// The per-computer settings of the main window's store FSAyar, kept in
// "ayar.ini" of the settings folder, and the conversions their readers use.
namespace zv::settings {

// The main window's store while the main window exists: the forms that edit
// per-computer settings read and write it.
inline TKvStorage* ProgramAyarlari = nullptr;

// The store's file in the given settings folder.
QString ayarFileName(const QString& iniDizini);

// The folders below the user's home that the folder settings default to.
QString varsayilanVeriDizini();
QString varsayilanYedekDizini();

// The settings of the store, each declared once with its name, type and
// default; every reader and writer goes through these.
namespace ayarlar {

inline const StoredOption<QString> ServerClient{u"ServerClient", "True"};
inline const StoredOption<QString> ServerAdi{u"ServerAdi", "192.168.0.1"};
inline const StoredOption<QString> DBYolu{u"DBYolu", "", false, varsayilanVeriDizini};
inline const StoredOption<QString> IletisimPrt{u"IletisimPrt", "TCP/IP"};
inline const StoredOption<bool> OTOYEDEK{u"OTOYEDEK", "True"};
inline const StoredOption<QString> YEDEKDIZIN{u"YEDEKDIZIN", "", false, varsayilanYedekDizini};
inline const StoredOption<QString> USERNAME{u"USERNAME", ""};
inline const StoredOption<QString> USERPWD{u"USERPWD", "", true};
inline const StoredOption<bool> PWDHAT{u"PWDHAT", "False"};
inline const StoredOption<QString> APWD{u"APWD", "", true};
// 0 daily, 1 weekly, 2 monthly.
inline const StoredOption<int> YEDEKTURU{u"YEDEKTURU", "0"};
inline const StoredOption<QString> SMSKULLANICIADI{u"SMSKULLANICIADI", ""};
inline const StoredOption<QString> SMSKULLANICISIFRE{u"SMSKULLANICISIFRE", ""};
inline const StoredOption<QString> PROGDIL{u"PROGDIL", "0"};
inline const StoredOption<QString> DBCHARSET{u"DBCHARSET", ""};
inline const StoredOption<QString> DBCOLLATE{u"DBCOLLATE", ""};
// 1 message box, 2 balloon hint.
inline const StoredOption<int> MESAJ_TIPI{u"MESAJ_TIPI", "2"};
// The colour names select the colours given with them (the main window's own
// header and the plain button).
inline const StoredOption<QColor> FORMHEADER_FONTCOLOR{u"FORMHEADER_FONTCOLOR", "clWhite", QColor(255, 255, 255)};
inline const StoredOption<QColor> FORMHEADER_STARTCOLOR{u"FORMHEADER_STARTCOLOR", "$00CE9363"};
inline const StoredOption<QColor> FORMHEADER_ENDCOLOR{u"FORMHEADER_ENDCOLOR", "$00FFEFE5"};
// 0 nothing, 1 hide to the tray, 2 open the transaction-type menu.
inline const StoredOption<int> BASLANGIC{u"BASLANGIC", "2"};
inline const StoredOption<QString> SESLIUYARI{u"SESLIUYARI", "True"};
inline const StoredOption<QString> SPEAKER{u"SPEAKER", "False"};
inline const StoredOption<QString> PORT{u"PORT", "3066"};
inline const StoredOption<bool> SERVER{u"SERVER", "True"};
inline const StoredOption<bool> TRY{u"TRY", "False"};
inline const StoredOption<QString> SIRALAMA{u"SIRALAMA", "0"};
inline const StoredOption<bool> SEKMEMENU{u"SEKMEMENU", "True"};
inline const StoredOption<QString> YARDIM_UYARI{u"YARDIM_UYARI", "True"};
inline const StoredOption<QColor> BUTON_STARTCOLOR{u"BUTON_STARTCOLOR", "clWhite", QColor(255, 255, 255)};
inline const StoredOption<QColor> BUTON_ENDCOLOR{u"BUTON_ENDCOLOR", "$00ECA077"};
inline const StoredOption<QColor> BUTON_FONTCOLOR{u"BUTON_FONTCOLOR", "clBlack", QColor(0, 0, 0)};
inline const StoredOption<QColor> BUTON_OVERCOLOR{u"BUTON_OVERCOLOR", "clMaroon", QColor(128, 0, 0)};
inline const StoredOption<bool> OTMMAKBUZ{u"OTMMAKBUZ", "False"};
// 0 stay, 1 new record, 2 close.
inline const StoredOption<int> OTMKAYIT{u"OTMKAYIT", "0"};
// 0 small, 1 medium, 2 large.
inline const StoredOption<int> ISLEMMENUBOYUT{u"ISLEMMENUBOYUT", "0"};
// 0 to 4: name, fee, collection type, payment type, bill code.
inline const StoredOption<int> ISLEMMENUSIRALAMA{u"ISLEMMENUSIRALAMA", "4"};

// Not in the store's list: added the first time it is written.
inline const StoredOption<QString> DIL{u"DIL", ""};

} // namespace ayarlar

// Declares the settings of ayarlar with their defaults, in their order, on the store.
void declareAyar(TKvStorage& store);

// A setting read by its name with the reader's own fallback, for the readers
// not yet moved to the declarations of ayar.
// "True" or "False" (any case) or an integer (0 is false); else the fallback.
bool boolSetting(const TKvStorage& store, QStringView key, bool fallback);
// Decimal (or "$"-hexadecimal) integer text; else the fallback.
int intSetting(const TKvStorage& store, QStringView key, int fallback);

} // namespace zv::settings
