#include "app/settings/ayar.h"

#include <QDir>

namespace zv::settings {
namespace {

// Folders named after the program, below the user's home (the database folder
// is kept for the file's sake only; the backup folder is the backup target
// until the user chooses one).
QString programFolder(const char* name)
{
    return QDir::homePath() + QStringLiteral("/Zelvanor/") + QLatin1String(name) + u'/';
}

// The store's list, in its order.
const StoredSetting* const kAyar[] = {
    &ayarlar::ServerClient,
    &ayarlar::ServerAdi,
    &ayarlar::DBYolu,
    &ayarlar::IletisimPrt,
    &ayarlar::OTOYEDEK,
    &ayarlar::YEDEKDIZIN,
    &ayarlar::USERNAME,
    &ayarlar::USERPWD,
    &ayarlar::PWDHAT,
    &ayarlar::APWD,
    &ayarlar::YEDEKTURU,
    &ayarlar::SMSKULLANICIADI,
    &ayarlar::SMSKULLANICISIFRE,
    &ayarlar::PROGDIL,
    &ayarlar::DBCHARSET,
    &ayarlar::DBCOLLATE,
    &ayarlar::MESAJ_TIPI,
    &ayarlar::FORMHEADER_FONTCOLOR,
    &ayarlar::FORMHEADER_STARTCOLOR,
    &ayarlar::FORMHEADER_ENDCOLOR,
    &ayarlar::BASLANGIC,
    &ayarlar::SESLIUYARI,
    &ayarlar::SPEAKER,
    &ayarlar::PORT,
    &ayarlar::SERVER,
    &ayarlar::TRY,
    &ayarlar::SIRALAMA,
    &ayarlar::SEKMEMENU,
    &ayarlar::YARDIM_UYARI,
    &ayarlar::BUTON_STARTCOLOR,
    &ayarlar::BUTON_ENDCOLOR,
    &ayarlar::BUTON_FONTCOLOR,
    &ayarlar::BUTON_OVERCOLOR,
    &ayarlar::OTMMAKBUZ,
    &ayarlar::OTMKAYIT,
    &ayarlar::ISLEMMENUBOYUT,
    &ayarlar::ISLEMMENUSIRALAMA,
};

} // namespace

QString varsayilanVeriDizini()
{
    return programFolder("Data");
}

QString varsayilanYedekDizini()
{
    return programFolder("Yedek");
}

QString ayarFileName(const QString& iniDizini)
{
    return QDir(iniDizini).filePath(QStringLiteral("ayar.ini"));
}

void declareAyar(TKvStorage& store)
{
    for (const StoredSetting* setting : kAyar)
        setting->declareOn(store);
}

bool boolSetting(const TKvStorage& store, QStringView key, bool fallback)
{
    return SettingText<bool>::parse(store.getStoredValue(key)).value_or(fallback);
}

int intSetting(const TKvStorage& store, QStringView key, int fallback)
{
    return SettingText<int>::parse(store.getStoredValue(key)).value_or(fallback);
}

} // namespace zv::settings
