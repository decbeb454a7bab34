#include "app/settings/k_ozelayarlarf.h"

#include "app/forms/formopen.h"
#include "app/forms/launch.h"
#include "app/forms/messages.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "app/shell/kvjvtabmenu.h"

#include "library/controls/kvformheader.h"
#include "library/controls/kvwinbutton.h"
#include "platform/core/guard.h"

#include "ui_k_ozelayarlarf.h"

#include <QColorDialog>

namespace zv::settings {

namespace {

struct Varsayilan
{
    const char16_t* anahtar;
    const char* deger;
};

// The defaults of "Varsayılan ayarları yükle" (the tab bar's setting stays).
constexpr Varsayilan kVarsayilanlar[] = {
    {u"MESAJ_TIPI", "2"},
    {u"FORMHEADER_FONTCOLOR", "16777215"},
    {u"FORMHEADER_STARTCOLOR", "13538147"},
    {u"FORMHEADER_ENDCOLOR", "16773093"},
    {u"BASLANGIC", "2"},
    {u"OTMKAYIT", "0"},
    {u"OTMMAKBUZ", "False"},
    {u"ISLEMMENUBOYUT", "0"},
    {u"ISLEMMENUSIRALAMA", "0"},
    {u"BUTON_FONTCOLOR", "0"},
    {u"BUTON_OVERCOLOR", "128"},
    {u"BUTON_STARTCOLOR", "16777215"},
    {u"BUTON_ENDCOLOR", "15507575"},
};

std::optional<QColor> renkDiyalogu(const QColor& baslangic, QWidget* parent)
{
    const QColor renk = QColorDialog::getColor(baslangic, parent);
    return renk.isValid() ? std::optional<QColor>(renk) : std::nullopt;
}

template <class Dugme>
int secili(std::initializer_list<Dugme*> dugmeler)
{
    int sira = 0;
    for (Dugme* d : dugmeler) {
        if (d->isChecked())
            return sira;
        ++sira;
    }
    return 0;
}

template <class Dugme>
void sec(std::initializer_list<Dugme*> dugmeler, int sira)
{
    if (sira >= 0 && sira < int(dugmeler.size()))
        dugmeler.begin()[sira]->setChecked(true);
}

} // namespace

TK_OzelAyarlarF::TK_OzelAyarlarF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_OzelAyarlarF>())
{
    ui->setupUi(this);
    if (!renkSec)
        renkSec = renkDiyalogu;
    const auto adim = [this](void (TK_OzelAyarlarF::*f)()) {
        return [this, f] { zv::guarded([this, f] { (this->*f)(); }); };
    };
    connect(ui->ButtonKAYDET, &TKvWinButton::clicked, this, adim(&TK_OzelAyarlarF::Kaydet));
    connect(ui->ButtonKAPAT, &TKvWinButton::clicked, this, adim(&TK_OzelAyarlarF::KaydetmedenKapat));
    connect(ui->ButtonVARSAYILAN, &TKvWinButton::clicked, this, adim(&TK_OzelAyarlarF::VarsayilanlariYukle));
    connect(ui->ButtonORNEK, &TKvWinButton::clicked, this, adim(&TK_OzelAyarlarF::OrnekMesaj));
    connect(ui->ButtonBASLANGICAEKLE, &TKvWinButton::clicked, this, adim(&TK_OzelAyarlarF::BaslangicaEkle));
    for (QRadioButton* r : {ui->RadioOTMKAYIT0, ui->RadioOTMKAYIT1, ui->RadioOTMKAYIT2})
        connect(r, &QRadioButton::toggled, this, [this] { makbuzKutusunuAyarla(); });

    using Okuyucu = QColor (*)(const TK_OzelAyarlarF&);
    const std::tuple<TKvWinButton*, const RenkAyari*, Okuyucu> basliklar[] = {
        {ui->ButtonFHSTARTCOLOR, &ayarlar::FORMHEADER_STARTCOLOR,
         [](const TK_OzelAyarlarF&) { return forms::anaPencere->KVFormHeader1().startColor(); }},
        {ui->ButtonFHENDCOLOR, &ayarlar::FORMHEADER_ENDCOLOR,
         [](const TK_OzelAyarlarF&) { return forms::anaPencere->KVFormHeader1().endColor(); }},
        {ui->ButtonFHFONTCOLOR, &ayarlar::FORMHEADER_FONTCOLOR,
         [](const TK_OzelAyarlarF&) { return forms::anaPencere->KVFormHeader1().titleFontColor(); }},
    };
    for (const auto& [dugme, anahtar, mevcut] : basliklar)
        connect(dugme, &TKvWinButton::clicked, this,
                [this, anahtar, mevcut] { zv::guarded([this, anahtar, mevcut] { baslikRengi(*anahtar, mevcut); }); });
    const std::pair<TKvWinButton*, const RenkAyari*> butonlar[] = {
        {ui->ButtonBSTARTCOLOR, &ayarlar::BUTON_STARTCOLOR},
        {ui->ButtonBENDCOLOR, &ayarlar::BUTON_ENDCOLOR},
        {ui->ButtonBFONTCOLOR, &ayarlar::BUTON_FONTCOLOR},
        {ui->ButtonBOVERCOLOR, &ayarlar::BUTON_OVERCOLOR},
    };
    for (const auto& [dugme, anahtar] : butonlar)
        connect(dugme, &TKvWinButton::clicked, this,
                [this, dugme, anahtar] { zv::guarded([this, dugme, anahtar] { butonRengi(*anahtar, dugme); }); });
}

TK_OzelAyarlarF::~TK_OzelAyarlarF() = default;

TKvStorage& TK_OzelAyarlarF::depo() const
{
    return *ProgramAyarlari;
}

void TK_OzelAyarlarF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_acilis.empty())
        return;
    for (const TStoredValue& deger : depo().storedValues())
        m_acilis.emplace_back(deger.name, depo().getStoredValue(deger.name));
    denetimleriYukle();
}

void TK_OzelAyarlarF::denetimleriYukle()
{
    const TKvStorage& d = depo();
    sec({ui->RadioSISTEMMESAJI, ui->RadioOZELMESAJ}, ayarlar::MESAJ_TIPI.get(d) - 1);
    sec({ui->RadioBASLANGIC0, ui->RadioBASLANGIC1, ui->RadioBASLANGIC2}, ayarlar::BASLANGIC.get(d));
    ui->CheckSEKMEMENU->setChecked(ayarlar::SEKMEMENU.get(d));
    ui->CheckOTMMAKBUZ->setChecked(ayarlar::OTMMAKBUZ.get(d));
    sec({ui->RadioOTMKAYIT0, ui->RadioOTMKAYIT1, ui->RadioOTMKAYIT2}, ayarlar::OTMKAYIT.get(d));
    ui->ComboBOYUT->setCurrentIndex(ayarlar::ISLEMMENUBOYUT.get(d));
    ui->ComboSIRALAMA->setCurrentIndex(ayarlar::ISLEMMENUSIRALAMA.get(d));
    makbuzKutusunuAyarla();
}

void TK_OzelAyarlarF::makbuzKutusunuAyarla()
{
    ui->CheckOTMMAKBUZ->setEnabled(ui->RadioOTMKAYIT2->isChecked());
}

void TK_OzelAyarlarF::baslikRengi(const RenkAyari& anahtar, QColor (*mevcut)(const TK_OzelAyarlarF&))
{
    const QColor baslangic = anahtar.stored(depo()).value_or(mevcut(*this));
    const std::optional<QColor> renk = renkSec(baslangic, this);
    if (!renk)
        return;
    anahtar.set(depo(), *renk);
    forms::anaPencere->AssignFormHeader(*ui->KVFormHeader1);
    ui->KVFormHeader1->update();
}

void TK_OzelAyarlarF::butonRengi(const RenkAyari& anahtar, TKvWinButton* dugme)
{
    const QColor baslangic = anahtar.stored(depo()).value_or(dugme->gradStartCl());
    const std::optional<QColor> renk = renkSec(baslangic, this);
    if (!renk)
        return;
    anahtar.set(depo(), *renk);
    butonlariBoya();
}

void TK_OzelAyarlarF::butonlariBoya()
{
    for (TKvWinButton* dugme : findChildren<TKvWinButton*>())
        forms::anaPencere->AssignKvWinButton(*dugme);
}

void TK_OzelAyarlarF::OrnekMesaj()
{
    if (ui->RadioSISTEMMESAJI->isChecked())
        forms::BilgiVer(QStringLiteral("Mesaj tipi sistem mesajı seçildiğinde^Mprogramın akışını durdurur ve mesaji "
                                       "gösterir."),
                        1);
    else
        forms::BilgiVer(QStringLiteral("Mesaj tipi özel mesaj seçildiğinde^Mprogramın akışını durdurmadan mesajı "
                                       "gösterir."),
                        2, ui->ButtonORNEK);
}

void TK_OzelAyarlarF::VarsayilanlariYukle()
{
    for (const Varsayilan& v : kVarsayilanlar)
        depo().setStoredValue(v.anahtar, QString::fromLatin1(v.deger));
    // The language is not among the declared settings: setting it would add it
    // to the store for good, so it reaches the store only with a save.
    m_dil = QStringLiteral("turkish");
    forms::FormAcmaKancasi& ana = *forms::anaPencere;
    ana.AssignFormHeader();
    ana.AssignFormHeader(*ui->KVFormHeader1);
    butonlariBoya();
    denetimleriYukle();
    if (ana.KvJVTabMENU())
        ana.KvJVTabMENU()->SetActive(ayarlar::SEKMEMENU.get(depo()));
}

void TK_OzelAyarlarF::Kaydet()
{
    TKvStorage& d = depo();
    const int mesajTipi = secili({ui->RadioSISTEMMESAJI, ui->RadioOZELMESAJ}) + 1;
    ayarlar::MESAJ_TIPI.set(d, mesajTipi);
    ayarlar::BASLANGIC.set(d, secili({ui->RadioBASLANGIC0, ui->RadioBASLANGIC1, ui->RadioBASLANGIC2}));
    ayarlar::SEKMEMENU.set(d, ui->CheckSEKMEMENU->isChecked());
    ayarlar::OTMKAYIT.set(d, secili({ui->RadioOTMKAYIT0, ui->RadioOTMKAYIT1, ui->RadioOTMKAYIT2}));
    ayarlar::OTMMAKBUZ.set(d, ui->CheckOTMMAKBUZ->isChecked());
    ayarlar::ISLEMMENUSIRALAMA.set(d, ui->ComboSIRALAMA->currentIndex());
    ayarlar::ISLEMMENUBOYUT.set(d, ui->ComboBOYUT->currentIndex());
    if (m_dil)
        ayarlar::DIL.set(d, *m_dil);
    session::oturum().MesajTipi = mesajTipi;
    d.saveValues();
    m_kaydedildi = true;
    accept();
}

void TK_OzelAyarlarF::KaydetmedenKapat()
{
    QDialog::reject();
}

void TK_OzelAyarlarF::done(int result)
{
    if (!m_kaydedildi && !m_acilis.empty()) {
        // Every value goes back to what it was when the form opened, the ones
        // the file lacks too.
        TKvStorage& d = depo();
        zv::guarded([&d] {
            if (d.isOpen())
                d.restoreValues();
        });
        for (const auto& [ad, deger] : m_acilis)
            d.setStoredValue(ad, deger);
    }
    forms::hideBalloonHint();
    QDialog::done(result);
}

void TK_OzelAyarlarF::BaslangicaEkle()
{
    forms::ProgramiBaslangicaEkle(ui->ButtonBASLANGICAEKLE);
}

} // namespace zv::settings
