#include "app/settings/language.h"

#include "app/forms/helpers.h"
#include "library/settings/kvstorage.h"
#include "library/translation/filesearch.h"
#include "platform/ini/inifile.h"

namespace zv::settings {

void DilDosyasiAyarla(zv::translation::TFileSearch& translator, const TKvStorage& store)
{
    QString language = store.getStoredValue(u"DIL");
    // DIL is not one of the declared settings, so the store does not read it
    // back from its file: a language chosen in an earlier session is read there.
    if (language.isEmpty() && !store.fileName().isEmpty())
        language = zv::ini::IniFile(store.fileName()).readString(TKvStorage::kSection, u"DIL");
    const QString path = zv::forms::DilDosyasi(language);
    if (!path.isEmpty())
        translator.SetFilename(path);
}

} // namespace zv::settings
