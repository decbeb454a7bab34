#include "app/records/k_hesapf.h"

#include "app/data/recordhelpers.h"
#include "app/forms/formats.h"
#include "app/records/recordgrid.h"
#include "app/shell/childwindow.h"

#include "platform/core/guard.h"

#include "ui_k_hesapf.h"

namespace zv::records {

namespace {

using data::DataSet;
using data::FieldType;

// The columns of HESAP in the order of the refresh statement.
const KartAlani kAlanlar[] = {
    {"BLKODU", FieldType::Float, 0, "Bil.Kodu"},
    {"TIP", FieldType::SmallInt, 0, "Hesap Tipi"},
    {"TANIM", FieldType::String, 50, "Hesap Tanımı"},
    {"ODEME", FieldType::SmallInt, 0, "Ödemede Kullan"},
    {"TAHSILAT", FieldType::SmallInt, 0, "Tahsilatta Kullan"},
    {"ACIKLAMA", FieldType::String, 250, "Açıklama"},
    {"KOMISYON_VAR", FieldType::SmallInt, 0, "Komisyon Var"},
    {"KOMISYON_ORANI", FieldType::Float, 0, "Komisyon Oranı"},
    {"KOMISYON_TUTARI", FieldType::Float, 0, "Komisyon Tutarı"},
    {"WEB_URL", FieldType::String, 250, "Web Adresi"},
};

// What picking a kind sets: ODEME, TAHSILAT, KOMISYON_VAR.
struct TipVarsayilani
{
    int odeme;
    int tahsilat;
    int komisyonVar;
};
constexpr TipVarsayilani kTipVarsayilanlari[] = {{1, 1, 0}, {1, 0, 0}, {0, 1, 1}, {1, 0, 1}};

} // namespace

const QStringList& hesapTipiAdlari()
{
    static const QStringList adlar = {QStringLiteral("Nakit"), QStringLiteral("Banka Hesabı"), QStringLiteral("POS"),
                                      QStringLiteral("Kredi Kartı")};
    return adlar;
}

QString hesapTipiAdi(int tip)
{
    return tip >= 1 && tip <= hesapTipiAdlari().size() ? hesapTipiAdlari()[tip - 1] : QString();
}

TK_HesapF::TK_HesapF(QWidget* parent)
    : TKayitKarti(QStringLiteral("HESAP"), parent)
    , ui(std::make_unique<Ui::TK_HesapF>())
{
    ui->setupUi(this);
    kartiKur(kAlanlar, {ui->Kapat});
    kureselReferans(K_HesapF);
    alanlariKur();
    olaylariKur();
    denetimleriKur();
}

TK_HesapF::~TK_HesapF() = default;

void TK_HesapF::alanlariKur()
{
    m_ds.setObjectName(QStringLiteral("Hesap_Ds"));
    m_source.setObjectName(QStringLiteral("Hesap_Ds_S"));
    m_ds.addCalculatedField(QStringLiteral("TIP_CSTR"), FieldType::String, 50).setDisplayLabel(QStringLiteral("Tipi"));
    forms::setFieldFormat(m_ds.fieldByName(QStringLiteral("KOMISYON_ORANI")), QStringLiteral("'% ',0.00"));
    forms::setFieldFormat(m_ds.fieldByName(QStringLiteral("KOMISYON_TUTARI")), forms::ParaFormati);
}

void TK_HesapF::olaylariKur()
{
    auto olay = [this](void (TK_HesapF::*adim)()) { return [this, adim](DataSet&) { (this->*adim)(); }; };
    m_ds.beforeInsert = olay(&TK_HesapF::Hesap_DsBeforeInsert);
    m_ds.afterInsert = olay(&TK_HesapF::Hesap_DsAfterInsert);
    m_ds.beforeEdit = olay(&TK_HesapF::Hesap_DsBeforeEdit);
    m_ds.beforePost = olay(&TK_HesapF::Hesap_DsBeforePost);
    m_ds.beforeDelete = olay(&TK_HesapF::Hesap_DsBeforeDelete);
    m_ds.afterScroll = olay(&TK_HesapF::Hesap_DsAfterScroll);
    m_ds.onCalcFields = olay(&TK_HesapF::Hesap_DsCalcFields);
}

void TK_HesapF::denetimleriKur()
{
    KartDenetimleri kart;
    kart.bagli = {ui->DBEdit1,     ui->ComboTIP,          ui->EditWEBURL,         ui->CheckTAHSILAT, ui->CheckODEME,
                  ui->DBCheckBox1, ui->EditKOMISYONORANI, ui->EditKOMISYONTUTARI, ui->DBMemo1};
    kart.ilkAlan = ui->DBEdit1;
    kart.grid = ui->ASRXDBGrid1;
    kart.navigator = ui->BiDiDBNavigator1;
    kart.memo = ui->DBMemo1;
    kart.enterIleGecenler = {ui->DBEdit1,    ui->ComboTIP,    ui->EditWEBURL,        ui->CheckTAHSILAT,
                             ui->CheckODEME, ui->DBCheckBox1, ui->EditKOMISYONORANI, ui->EditKOMISYONTUTARI};
    denetimleriBagla(kart);

    ArkaPlanRengi(ui->DBEdit1, kKartAnaAlanRengi);
    ArkaPlanRengi(ui->EditWEBURL, kKartAnaAlanRengi);
    ArkaPlanRengi(ui->ComboTIP, kKartAnaAlanRengi);
    ui->ComboTIP->setItemsValues(hesapTipiAdlari(),
                                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    ui->EditKOMISYONTUTARI->setDecimals(forms::OndalikHane);

    KayitGridiHazirla(*ui->ASRXDBGrid1,
                      {gridKolonu(QStringLiteral("TANIM"), QStringLiteral("Hesap Tanımı"), 175),
                       gridKolonu(QStringLiteral("TIP_CSTR"), QStringLiteral("Tipi"), 100),
                       gridKolonu(QStringLiteral("KOMISYON_ORANI"), QStringLiteral("Komisyon Oranı"), 100),
                       gridKolonu(QStringLiteral("KOMISYON_TUTARI"), QStringLiteral("Komisyon Tutarı"), 100),
                       gridKolonu(QStringLiteral("WEB_URL"), QStringLiteral("Web Adresi"), 175),
                       gridKolonu(QStringLiteral("BLKODU"), QStringLiteral("Bil.Kodu"), 50)},
                      {QStringLiteral("TIP_CSTR")});

    connect(ui->ComboTIP, &data::DBComboBox::userChanged, this, [this] { zv::guarded([this] { ComboTIPChange(); }); });
    connect(ui->DBCheckBox1, &QCheckBox::clicked, this, [this] { zv::guarded([this] { DBCheckBox1Click(); }); });
    // The box follows its field: after its own redisplay, the commission edits follow it.
    connect(&ui->DBCheckBox1->dataLink(), &data::FieldDataLink::dataChanged, this,
            [this] { zv::guarded([this] { DBCheckBox1Click(); }); });
    connect(ui->Kapat, &QAction::triggered, this, [this] { shell::ChildFormKapat(*this); });
}

// ---- data-set events

void TK_HesapF::Hesap_DsBeforeInsert()
{
    YetkiGerekli(app::YetkiRedEkle, QStringLiteral("HESAPEKLE"));
}

void TK_HesapF::Hesap_DsAfterInsert()
{
    m_ds.fieldByName(QStringLiteral("TIP")).setValue(1);
    m_ds.fieldByName(QStringLiteral("ODEME")).setValue(1);
    m_ds.fieldByName(QStringLiteral("TAHSILAT")).setValue(1);
    m_ds.fieldByName(QStringLiteral("KOMISYON_VAR")).setValue(0);
    m_ds.fieldByName(QStringLiteral("KOMISYON_ORANI")).setValue(0.0);
    m_ds.fieldByName(QStringLiteral("KOMISYON_TUTARI")).setValue(0.0);
    ui->DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TK_HesapF::Hesap_DsBeforeEdit()
{
    YetkiGerekli(app::YetkiRedDuzenle, QStringLiteral("HESAPDUZENLE"));
}

void TK_HesapF::Hesap_DsBeforePost()
{
    TanimDenetle(m_ds.fieldByName(QStringLiteral("TANIM")), QStringLiteral("Hesap tanımını giriniz."),
                 QStringLiteral("Aynı hesap tanımı daha önce kullanılmış."), ui->DBEdit1);
    const data::Field& komisyonVar = m_ds.fieldByName(QStringLiteral("KOMISYON_VAR"));
    const bool komisyonlu = !komisyonVar.isNull() && komisyonVar.asInteger() == 1;
    OranTutarDenetle(m_ds.fieldByName(QStringLiteral("KOMISYON_ORANI")),
                     m_ds.fieldByName(QStringLiteral("KOMISYON_TUTARI")), komisyonlu,
                     QStringLiteral("Komisyon için oranı veya tutarı girmediniz."), ui->EditKOMISYONORANI);
}

void TK_HesapF::Hesap_DsBeforeDelete()
{
    SilmeyiOnayla(QStringLiteral("HESAPSIL"));
}

void TK_HesapF::Hesap_DsAfterScroll()
{
    DBCheckBox1Click();
}

void TK_HesapF::Hesap_DsCalcFields()
{
    const data::Field& tip = m_ds.fieldByName(QStringLiteral("TIP"));
    m_ds.fieldByName(QStringLiteral("TIP_CSTR")).setValue(hesapTipiAdi(tip.isNull() ? 0 : tip.asInteger()));
}

// ---- controls

void TK_HesapF::ComboTIPChange()
{
    const int secili = ui->ComboTIP->currentIndex();
    if (secili < 0 || secili >= int(std::size(kTipVarsayilanlari)))
        return;
    const TipVarsayilani& v = kTipVarsayilanlari[secili];
    m_ds.fieldByName(QStringLiteral("ODEME")).setValue(v.odeme);
    m_ds.fieldByName(QStringLiteral("TAHSILAT")).setValue(v.tahsilat);
    m_ds.fieldByName(QStringLiteral("KOMISYON_VAR")).setValue(v.komisyonVar);
}

void TK_HesapF::DBCheckBox1Click()
{
    const bool komisyonlu = ui->DBCheckBox1->isChecked();
    if (app::DuzenlemedeMi(m_ds) && !komisyonlu) {
        data::Field& oran = m_ds.fieldByName(QStringLiteral("KOMISYON_ORANI"));
        data::Field& tutar = m_ds.fieldByName(QStringLiteral("KOMISYON_TUTARI"));
        if (oran.isNull() || oran.asFloat() != 0)
            oran.setValue(0.0);
        if (tutar.isNull() || tutar.asFloat() != 0)
            tutar.setValue(0.0);
    }
    ui->EditKOMISYONORANI->setEnabled(komisyonlu);
    ui->EditKOMISYONTUTARI->setEnabled(komisyonlu);
}

} // namespace zv::records
