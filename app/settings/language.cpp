#include "app/settings/language.h"

#include "app/forms/helpers.h"
#include "app/settings/ayar.h"
#include "library/translation/filesearch.h"
#include "platform/ini/inifile.h"

namespace zv::settings {

void DilDosyasiAyarla(zv::translation::TFileSearch& translator, const TKvStorage& store)
{
    QString language = ayarlar::DIL.get(store);
    // DIL is not one of the declared settings, so the store does not read it
    // back from its file: a language chosen in an earlier session is read there.
    if (language.isEmpty() && !store.fileName().isEmpty())
        language = zv::ini::IniFile(store.fileName()).readString(TKvStorage::kSection, ayarlar::DIL.name());
    const QString path = zv::forms::DilDosyasi(language);
    if (!path.isEmpty())
        translator.SetFilename(path);
}

} // namespace zv::settings
