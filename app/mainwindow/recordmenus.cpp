#include "app/mainwindow/recordmenus.h"

#include "app/forms/formopen.h"
#include "app/lists/f_islemanalizif.h"
#include "app/lists/f_islemf.h"
#include "app/lists/f_odmtahanalizif.h"
#include "app/mainwindow/anaf.h"
#include "app/people/f_personelf.h"
#include "app/people/k_personelf.h"
#include "app/people/k_personelgrupf.h"
#include "app/people/k_personelyetkif.h"
#include "app/people/k_sifredegf.h"
#include "app/records/k_hesapf.h"
#include "app/records/k_islemf.h"
#include "app/records/k_islemmenuf.h"
#include "app/records/k_islemturf.h"
#include "app/settings/k_ozelayarlarf.h"
#include "app/settings/k_prgayarf.h"
#include "platform/core/guard.h"

#include <QAction>

#include <functional>
#include <utility>

namespace zv::mainwindow {

namespace {

using Acici = std::function<void()>;

const std::pair<const char*, Acici> kKayitMenuleri[] = {
    {"IslemMenusu", [] { forms::MDIFormAc(records::K_IslemMenuF); }},
    {"YeniIslem", [] { records::YeniIslemFormuAc(); }},
    {"IslemTurleri", [] { forms::MDIFormAc(records::K_IslemTurF); }},
    {"Hesaplar1", [] { forms::MDIFormAc(records::K_HesapF); }},
    {"PersonelKayit1", [] { forms::MDIFormAc(people::K_PersonelF); }},
    {"PersonelListesi1", [] { forms::MDIFormAc(people::F_PersonelF); }},
    {"PersonelYetkileri1", [] { people::YetkiFormuAc(); }},
    {"KullaniciGruplari1", [] { forms::MDIFormAc(people::K_PersonelGrupF); }},
    {"KullaniciyaOzelTanimlar1", [] { forms::DialogFormAc(settings::K_OzelAyarlarF, true); }},
    {"IslemListesi", [] { forms::MDIFormAc(lists::F_IslemF); }},
    {"IslemAnalizi", [] { forms::MDIFormAc(lists::F_IslemAnaliziF); }},
    {"OdmTahAnalizi", [] { forms::MDIFormAc(lists::F_OdmTahAnaliziF); }},
    {"GenelAyarlar1", [] { forms::DialogFormAc(settings::K_PrgAyarF, true); }},
};

} // namespace

void KayitMenuleriniBagla(TAnaF& anaPencere)
{
    for (const auto& [ad, acici] : kKayitMenuleri) {
        QAction* oge = anaPencere.menuItem(QString::fromLatin1(ad));
        if (!oge)
            continue;
        QObject::connect(oge, &QAction::triggered, &anaPencere, [acici] { zv::guarded(acici); });
    }
    records::IslemFormuAc = [] { return records::YeniIslemFormuAc(); };
    if (!anaPencere.kancalar().sifreDegistir)
        anaPencere.kancalar().sifreDegistir = [] { return people::SifreDegistir(); };
}

} // namespace zv::mainwindow
