#include "app/settings/dilayari.h"

#include "library/settings/kvstorage.h"
#include "platform/ini/inifile.h"

#include <QFile>

namespace zv::settings {

void SeciliDiliOku(TKvStorage& store)
{
    if (store.fileName().isEmpty() || !QFile::exists(store.fileName()))
        return;
    const ini::IniFile file(store.fileName());
    if (file.valueExists(TKvStorage::kSection, u"DIL"))
        store.setStoredValue(u"DIL", file.readString(TKvStorage::kSection, u"DIL"));
}

} // namespace zv::settings
