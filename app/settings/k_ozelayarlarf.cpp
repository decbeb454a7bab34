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
#include "platform/desktop/wincolor.h"
#include "platform/text/integer.h"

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
    {u"MESAJ_TIPI", "2"},           {u"FORMHEADER_FONTCOLOR", "16777215"}, {u"FORMHEADER_STARTCOLOR", "13538147"},
    {u"FORMHEADER_ENDCOLOR", "16773093"}, {u"BASLANGIC", "2"},              {u"OTMKAYIT", "0"},
    {u"OTMMAKBUZ", "False"},        {u"ISLEMMENUBOYUT", "0"},              {u"ISLEMMENUSIRALAMA", "0"},
    {u"BUTON_FONTCOLOR", "0"},      {u"BUTON_OVERCOLOR", "128"},           {u"BUTON_STARTCOLOR", "16777215"},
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

TK_OzelAyarlarF::TK_OzelAyarlarF(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TK_OzelAyarlarF>())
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
    const std::tuple<TKvWinButton*, const char16_t*, Okuyucu> basliklar[] = {
        {ui->ButtonFHSTARTCOLOR, u"FORMHEADER_STARTCOLOR",
         [](const TK_OzelAyarlarF&) { return forms::anaPencere->KVFormHeader1().startColor(); }},
        {ui->ButtonFHENDCOLOR, u"FORMHEADER_ENDCOLOR",
         [](const TK_OzelAyarlarF&) { return forms::anaPencere->KVFormHeader1().endColor(); }},
        {ui->ButtonFHFONTCOLOR, u"FORMHEADER_FONTCOLOR",
         [](const TK_OzelAyarlarF&) { return forms::anaPencere->KVFormHeader1().titleFontColor(); }},
    };
    for (const auto& [dugme, anahtar, mevcut] : basliklar)
        connect(dugme, &TKvWinButton::clicked, this, [this, anahtar, mevcut] {
            zv::guarded([this, anahtar, mevcut] { baslikRengi(anahtar, mevcut); });
        });
    const std::pair<TKvWinButton*, const char16_t*> butonlar[] = {
        {ui->ButtonBSTARTCOLOR, u"BUTON_STARTCOLOR"},
        {ui->ButtonBENDCOLOR, u"BUTON_ENDCOLOR"},
        {ui->ButtonBFONTCOLOR, u"BUTON_FONTCOLOR"},
        {ui->ButtonBOVERCOLOR, u"BUTON_OVERCOLOR"},
    };
    for (const auto& [dugme, anahtar] : butonlar)
        connect(dugme, &TKvWinButton::clicked, this, [this, dugme, anahtar] {
            zv::guarded([this, dugme, anahtar] { butonRengi(anahtar, dugme); });
        });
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
    sec({ui->RadioSISTEMMESAJI, ui->RadioOZELMESAJ}, intSetting(d, u"MESAJ_TIPI", 2) - 1);
    sec({ui->RadioBASLANGIC0, ui->RadioBASLANGIC1, ui->RadioBASLANGIC2}, intSetting(d, u"BASLANGIC", 2));
    ui->CheckSEKMEMENU->setChecked(boolSetting(d, u"SEKMEMENU", true));
    ui->CheckOTMMAKBUZ->setChecked(boolSetting(d, u"OTMMAKBUZ", false));
    sec({ui->RadioOTMKAYIT0, ui->RadioOTMKAYIT1, ui->RadioOTMKAYIT2}, intSetting(d, u"OTMKAYIT", 0));
    ui->ComboBOYUT->setCurrentIndex(intSetting(d, u"ISLEMMENUBOYUT", 0));
    ui->ComboSIRALAMA->setCurrentIndex(intSetting(d, u"ISLEMMENUSIRALAMA", 0));
    makbuzKutusunuAyarla();
}

void TK_OzelAyarlarF::makbuzKutusunuAyarla()
{
    ui->CheckOTMMAKBUZ->setEnabled(ui->RadioOTMKAYIT2->isChecked());
}

void TK_OzelAyarlarF::baslikRengi(const char16_t* anahtar, QColor (*mevcut)(const TK_OzelAyarlarF&))
{
    const auto sayi = text::parseInteger(depo().getStoredValue(anahtar));
    const QColor baslangic = sayi ? desktop::fromWinColor(*sayi) : mevcut(*this);
    const std::optional<QColor> renk = renkSec(baslangic, this);
    if (!renk)
        return;
    setColorSetting(depo(), anahtar, *renk);
    forms::anaPencere->AssignFormHeader(*ui->KVFormHeader1);
    ui->KVFormHeader1->update();
}

void TK_OzelAyarlarF::butonRengi(const char16_t* anahtar, TKvWinButton* dugme)
{
    const auto sayi = text::parseInteger(depo().getStoredValue(anahtar));
    const QColor baslangic = sayi ? desktop::fromWinColor(*sayi) : dugme->gradStartCl();
    const std::optional<QColor> renk = renkSec(baslangic, this);
    if (!renk)
        return;
    setColorSetting(depo(), anahtar, *renk);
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
        ana.KvJVTabMENU()->SetActive(boolSetting(depo(), u"SEKMEMENU", true));
}

void TK_OzelAyarlarF::Kaydet()
{
    TKvStorage& d = depo();
    const int mesajTipi = secili({ui->RadioSISTEMMESAJI, ui->RadioOZELMESAJ}) + 1;
    d.setStoredValue(u"MESAJ_TIPI", mesajTipi);
    d.setStoredValue(u"BASLANGIC", secili({ui->RadioBASLANGIC0, ui->RadioBASLANGIC1, ui->RadioBASLANGIC2}));
    d.setStoredValue(u"SEKMEMENU", ui->CheckSEKMEMENU->isChecked());
    d.setStoredValue(u"OTMKAYIT", secili({ui->RadioOTMKAYIT0, ui->RadioOTMKAYIT1, ui->RadioOTMKAYIT2}));
    d.setStoredValue(u"OTMMAKBUZ", ui->CheckOTMMAKBUZ->isChecked());
    d.setStoredValue(u"ISLEMMENUSIRALAMA", ui->ComboSIRALAMA->currentIndex());
    d.setStoredValue(u"ISLEMMENUBOYUT", ui->ComboBOYUT->currentIndex());
    if (m_dil)
        d.setStoredValue(u"DIL", *m_dil);
    session::MesajTipi = mesajTipi;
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
