#include "app/settings/dilayari.h"

#include "app/settings/ayar.h"
#include "platform/ini/inifile.h"

#include <QFile>

namespace zv::settings {

void SeciliDiliOku(TKvStorage& store)
{
    if (store.fileName().isEmpty() || !QFile::exists(store.fileName()))
        return;
    const ini::IniFile file(store.fileName());
    if (file.valueExists(TKvStorage::kSection, ayarlar::DIL.name()))
        ayarlar::DIL.set(store, file.readString(TKvStorage::kSection, ayarlar::DIL.name()));
}

} // namespace zv::settings
