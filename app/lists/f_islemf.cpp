#include "app/lists/f_islemf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/defaulttypes.h"
#include "app/forms/filterpanel.h"
#include "app/forms/formats.h"
#include "app/forms/formopen.h"
#include "app/forms/helpers.h"
#include "app/forms/lazycombo.h"
#include "app/forms/listfill.h"
#include "app/forms/messages.h"
#include "app/lists/listcommon.h"
#include "app/records/k_hesapf.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"

#include "library/filters/kvfiltreedit.h"
#include "library/filters/kvlangcombobox.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"

#include "ui_f_islemf.h"

#include <QRegularExpression>
#include <QStatusBar>

#include <iterator>
#include <vector>

namespace zv::lists {

namespace {

using data::FieldType;
using filters::TDateFilterType;
using filters::TFilterType;

struct ListeAlani
{
    const char* ad;
    FieldType tip;
    int boy;
    const char* baslik;
};

const ListeAlani kAlanlar[] = {
    {"BLKODU", FieldType::Float, 0, "Bil.Kodu"},
    {"BLITKODU", FieldType::Float, 0, "İ.T.Bil.Kodu"},
    {"TARIH", FieldType::Date, 0, "Tarih"},
    {"SAAT", FieldType::Time, 0, "Saat"},
    {"MAKBUZ_NO", FieldType::String, 20, "Makbuz No"},
    {"ADI_SOYADI", FieldType::String, 100, "Müşteri Adı Soyadı"},
    {"TESISAT_NO", FieldType::String, 50, "Tesisat No"},
    {"FATURA_NO", FieldType::String, 50, "Fatura No"},
    {"TUTAR_ANA", FieldType::Float, 0, "İşlem Tutarı"},
    {"TUTAR_UCRET", FieldType::Float, 0, "İşlem Ücreti"},
    {"TUTAR_KOMISYON", FieldType::Float, 0, "Komisyon"},
    {"TUTAR_TOPLAM", FieldType::Float, 0, "Toplam Tutar"},
    {"ACIKLAMA", FieldType::String, 250, "Açıklama"},
    {"ACIKLAMA_MAKBUZ", FieldType::String, 250, "Makbuz Açıklaması"},
    {"KAYDEDEN", FieldType::String, 50, "Kaydeden"},
    {"DEGISTIREN", FieldType::String, 50, "Değiştiren"},
    {"DEGISTIRME_TARIHI", FieldType::Date, 0, "Değiştirme Tarihi"},
    {"ISLEMTURU", FieldType::String, 50, "İşlem Türü"},
    {"ODEMEHESABI", FieldType::String, 50, "Ödeme Hesabı"},
    {"TAHSILATHESABI", FieldType::String, 50, "Tahsilat Hesabı"},
};

// The calculated columns: Booleans from the flags, kind names from the codes.
const ListeAlani kHesaplananlar[] = {
    {"BEDELSIZ_CBOOL", FieldType::String, 5, "Bedelsiz"},
    {"YAZDIRILDI_CBOOL", FieldType::String, 5, "Yazdırıldı"},
    {"ODENDI_CBOOL", FieldType::String, 5, "Ödendi"},
    {"TAHSIL_EDILDI_CBOOL", FieldType::String, 5, "Tahsil Edildi"},
    {"ODEME_TIPI_CSTR", FieldType::String, 50, "Ödeme Tipi"},
    {"TAHSILAT_TIPI_CSTR", FieldType::String, 50, "Tahsilat Tipi"},
};

const char* const kTutarlar[] = {"TUTAR_ANA", "TUTAR_UCRET", "TUTAR_KOMISYON", "TUTAR_TOPLAM"};
const char* const kToplamlar[] = {"FATURA_TUTARI", "ISLEM_UCRETI", "KOMISYON", "GENEL_TOPLAM"};

// The sums and the number of listed rows, in one statement.
const QString kToplamIlkSatir =
    QStringLiteral("SELECT SUM(ISLEM.TUTAR_ANA) AS FATURA_TUTARI, SUM(ISLEM.TUTAR_UCRET) AS ISLEM_UCRETI, "
                   "SUM(ISLEM.TUTAR_KOMISYON) AS KOMISYON, SUM(ISLEM.TUTAR_TOPLAM) AS GENEL_TOPLAM, "
                   "COUNT(ISLEM.BLKODU) AS KAYIT_SAYISI FROM ISLEM");
const QString kKayitSayisi = QStringLiteral("KAYIT_SAYISI");

// Every transaction with a key. "+0" keeps the primary key's index out of the
// plan: the condition holds for nearly every row, and an index on it would be
// walked whole and ANDed with the one that narrows the list.
const QString kTemelKosul = QStringLiteral("WHERE ISLEM.BLKODU+0>0");

// The type drop-down's filter group: its condition on the type's name is not
// collected with the others but turned into the keys of the types it names.
const QString kTurGrubu = QStringLiteral("ISLEMTURU");

// The list's joins, each with the alias by which a condition names its table.
// Each joins a key, so that it never adds or drops a row: the sums and the count
// need it only when a condition names its table.
struct Katilim
{
    const char* takma;
    const char* metin;
};
const Katilim kKatilimlar[] = {
    {"ISLEMTUR", "LEFT JOIN ISLEMTUR ON (ISLEMTUR.BLKODU=ISLEM.BLITKODU)"},
    {"OH", "LEFT JOIN HESAP OH ON (OH.BLKODU=ISLEM.ODEME_HESABI_BLKODU)"},
    {"TH", "LEFT JOIN HESAP TH ON (TH.BLKODU=ISLEM.TAHSILAT_HESABI_BLKODU)"},
};

// How a condition names the table of the i-th join: its alias before a dot,
// not as the end of a longer name. Made once: filtering asks every time.
const QRegularExpression& anilma(std::size_t i)
{
    static const auto ifadeler = [] {
        std::vector<QRegularExpression> hepsi;
        for (const Katilim& k : kKatilimlar)
            hepsi.emplace_back(QStringLiteral("(^|[^A-Za-z0-9_$\\.])%1\\.").arg(QString::fromUtf8(k.takma)));
        return hepsi;
    }();
    return ifadeler.at(i);
}

// A calculated column: the kind name of a code or "Evet"/"Hayır" of a flag.
struct HesapAlani
{
    data::Field* hedef;
    const data::Field* kaynak;
    bool tipAdi;
};

void hesapla(const std::vector<HesapAlani>& hesaplar)
{
    for (const HesapAlani& h : hesaplar)
        h.hedef->setValue(h.tipAdi ? odemeTipiAdi(*h.kaynak) : evetHayir(*h.kaynak));
}

constexpr unsigned kYazdirilmisRenk = 0xFFFFDF;
constexpr unsigned kYazdirilmamisRenk = 0xD2E3FF;
constexpr int kKirmizi = 0xFF0000;

QString ad(const char* metin)
{
    return QString::fromUtf8(metin);
}

void comboFiltresi(TKvFiltreComboBox* combo, const char* alan, TFilterType tip, bool degisebilir)
{
    combo->setEditable(true);
    combo->setF_FieldName(ad(alan));
    combo->setF_FilterType(tip);
    combo->setF_Customized(degisebilir);
}

void tarihFiltresi(TKvFiltreDateEdit* tarih, const char* alan, TDateFilterType tip)
{
    tarih->setF_FieldName(ad(alan));
    tarih->setF_FilterType(tip);
}

void evetHayirFiltresi(TKvFiltreRadioGroup* grup, const char* alan)
{
    const QString kolon = QStringLiteral("COALESCE(ISLEM.%1,0)").arg(ad(alan));
    grup->setItems({QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("Hepsi")});
    grup->setF_SQLValues({kolon + QStringLiteral("=1"), kolon + QStringLiteral("=0"), QString()});
    grup->setF_DefaultIndex(2);
    grup->setItemIndex(2);
}

void kodListesi(TKvFiltreLangCombo* combo, const char* alan, const QStringList& adlar, const QStringList& kodlar)
{
    combo->setF_FieldName(ad(alan));
    combo->setF_FilterType(filters::dftEsit);
    combo->clear();
    combo->addItem(QStringLiteral("Hepsi"));
    combo->addItems(adlar);
    combo->setValues(QStringList{QString()} + kodlar);
    combo->setCurrentIndex(0);
}

} // namespace

TF_IslemF::TF_IslemF(QWidget* parent)
    : TListeFormu(parent)
    , Arama_Q(app::D_Genel->Ana_Tr, this)
    , Arama_Q_S(&Arama_Q, this)
    , Toplam_Q(app::D_Genel->Ana_Tr, this)
    , Toplam_Q_S(&Toplam_Q, this)
    , m_personel(app::D_Genel->Ana_Tr, this)
    , ui(std::make_unique<Ui::TF_IslemF>())
    , m_metadata(app::D_Genel->Ana_Tr, this)
    , m_baglanti(app::D_Genel->Ana_DB, nullptr, {&Arama_Q, &Toplam_Q, &m_personel, &m_metadata})
{
    ui->setupUi(this);
    listeyiKur();
}

TF_IslemF::~TF_IslemF()
{
    denetimleriBirak();
}

QStringList TF_IslemF::temelSatirlar()
{
    QStringList katilimlar;
    for (const Katilim& k : kKatilimlar)
        katilimlar << ad(k.metin);
    return {QStringLiteral("SELECT ISLEM.*, ISLEMTUR.ISLEM_TANIMI AS ISLEMTURU, OH.TANIM AS ODEMEHESABI, "
                           "TH.TANIM AS TAHSILATHESABI FROM ISLEM"),
            katilimlar.join(QLatin1Char(' ')), kTemelKosul};
}

QStringList TF_IslemF::toplamSatirlari(const QStringList& listeSatirlari)
{
    QStringList satirlar = listeSatirlari;
    if (satirlar.isEmpty())
        return satirlar;
    satirlar[0] = kToplamIlkSatir;
    for (qsizetype i = 0; i < satirlar.size(); ++i)
        if (satirlar.at(i).contains(QLatin1String("ORDER BY"))) {
            satirlar.removeAt(i);
            break;
        }
    if (satirlar.size() < 2 || satirlar.at(1) != temelSatirlar().at(1))
        return satirlar;
    // The conditions: every line after the joins. A mention inside a typed text
    // keeps a join it does not need, which changes nothing but the time.
    const QString kosullar = satirlar.mid(2).join(QLatin1Char(' '));
    QStringList gerekenler;
    for (std::size_t i = 0; i < std::size(kKatilimlar); ++i)
        if (kosullar.contains(anilma(i)))
            gerekenler << ad(kKatilimlar[i].metin);
    if (gerekenler.isEmpty())
        satirlar.removeAt(1);
    else
        satirlar[1] = gerekenler.join(QLatin1Char(' '));
    return satirlar;
}

void TF_IslemF::alanlariKur()
{
    Arama_Q.setObjectName(QStringLiteral("Arama_Q"));
    Arama_Q_S.setObjectName(QStringLiteral("Arama_Q_S"));
    Toplam_Q.setObjectName(QStringLiteral("Toplam_Q"));
    Toplam_Q_S.setObjectName(QStringLiteral("Toplam_Q_S"));
    for (const ListeAlani& a : kAlanlar) {
        data::Field& f = Arama_Q.addField(ad(a.ad), a.tip, a.boy);
        f.setDisplayLabel(ad(a.baslik));
        if (QByteArray(a.ad).startsWith("ISLEMTURU"))
            f.setOrigin(QStringLiteral("ISLEMTUR.ISLEM_TANIMI"));
        else if (QByteArray(a.ad) != "ODEMEHESABI" && QByteArray(a.ad) != "TAHSILATHESABI")
            f.setOrigin(QStringLiteral("ISLEM.") + ad(a.ad));
    }
    for (const char* bayrak : {"BEDELSIZ", "YAZDIRILDI", "ODENDI", "TAHSIL_EDILDI", "ODEME_TIPI", "TAHSILAT_TIPI"})
        Arama_Q.addField(ad(bayrak), FieldType::SmallInt).setOrigin(QStringLiteral("ISLEM.") + ad(bayrak));
    for (const char* hesap : {"ODEME_HESABI_BLKODU", "TAHSILAT_HESABI_BLKODU"})
        Arama_Q.addField(ad(hesap), FieldType::Float).setOrigin(QStringLiteral("ISLEM.") + ad(hesap));
    for (const ListeAlani& a : kHesaplananlar)
        Arama_Q.addCalculatedField(ad(a.ad), a.tip, a.boy).setDisplayLabel(ad(a.baslik));
    for (const char* toplam : kToplamlar)
        Toplam_Q.addField(ad(toplam), FieldType::Float);
    Toplam_Q.addField(kKayitSayisi, FieldType::LargeInt);
    // Run for every fetched row (a million at Ctrl+End): the fields, defined
    // here and kept across openings, are looked up once.
    const auto alan = [this](const char* isim) { return &Arama_Q.fieldByName(ad(isim)); };
    const HesapAlani hesaplar[] = {
        {alan("ODEME_TIPI_CSTR"), alan("ODEME_TIPI"), true},
        {alan("TAHSILAT_TIPI_CSTR"), alan("TAHSILAT_TIPI"), true},
        {alan("BEDELSIZ_CBOOL"), alan("BEDELSIZ"), false},
        {alan("YAZDIRILDI_CBOOL"), alan("YAZDIRILDI"), false},
        {alan("ODENDI_CBOOL"), alan("ODENDI"), false},
        {alan("TAHSIL_EDILDI_CBOOL"), alan("TAHSIL_EDILDI"), false},
    };
    Arama_Q.onCalcFields = [liste = std::vector<HesapAlani>(std::begin(hesaplar), std::end(hesaplar))](data::DataSet&) {
        hesapla(liste);
    };
}

void TF_IslemF::eylemleriKur()
{
    eylemler({Eylem::Filtrele, Eylem::Temizle});
    eylem(
        "KartiniAc", QStringLiteral("İşlemi Aç"), Qt::Key_F8, [this] { KartiniAcExecute(); }, "ToolButtonKartiniAc");
    eylemler({Eylem::Yazdir, Eylem::Kisayollar, Eylem::Kapat, Eylem::FiltreDuzenle});
}

void TF_IslemF::editorleriKur()
{
    metinFiltresi(ui->EditMAKBUZNO1, "ISLEM.MAKBUZ_NO", filters::ftBuyukEsit);
    metinFiltresi(ui->EditMAKBUZNO2, "ISLEM.MAKBUZ_NO", filters::ftKucukEsit);
    metinFiltresi(ui->EditBLKODU1, "ISLEM.BLKODU", filters::ftBuyukEsit, true);
    metinFiltresi(ui->EditBLKODU2, "ISLEM.BLKODU", filters::ftKucukEsit, true);
    metinFiltresi(ui->EditFATURANO, "ISLEM.FATURA_NO", filters::ftLike2);
    metinFiltresi(ui->EditTESISATNO, "ISLEM.TESISAT_NO", filters::ftLike2);
    comboFiltresi(ui->ComboADISOYADI, "ISLEM.ADI_SOYADI", filters::ftEsit, false);
    comboFiltresi(ui->ComboISLEMTURU, "ISLEMTUR.ISLEM_TANIMI", filters::ftEsit, false);
    ui->ComboISLEMTURU->setF_FiltreGrubu(kTurGrubu);
    comboFiltresi(ui->ComboKAYDEDEN, "ISLEM.KAYDEDEN", filters::ftLike1, true);
    comboFiltresi(ui->ComboDEGISTIREN, "ISLEM.DEGISTIREN", filters::ftLike1, true);
    tarihFiltresi(ui->DateTARIH1, "ISLEM.TARIH", filters::dftBuyukEsit);
    tarihFiltresi(ui->DateTARIH2, "ISLEM.TARIH", filters::dftKucukEsit);
    tarihFiltresi(ui->DateDEGISTIRME1, "ISLEM.DEGISTIRME_TARIHI", filters::dftBuyukEsit);
    tarihFiltresi(ui->DateDEGISTIRME2, "ISLEM.DEGISTIRME_TARIHI", filters::dftKucukEsit);
    evetHayirFiltresi(ui->RadioBEDELSIZ, "BEDELSIZ");
    evetHayirFiltresi(ui->RadioYAZDIRILDI, "YAZDIRILDI");
    evetHayirFiltresi(ui->RadioODENDI, "ODENDI");
    evetHayirFiltresi(ui->RadioTAHSILEDILDI, "TAHSIL_EDILDI");
    const QStringList& tipler = records::hesapTipiAdlari();
    const QStringList kodlar = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    kodListesi(ui->ComboTAHSILATTIPI, "ISLEM.TAHSILAT_TIPI", tipler, kodlar);
    kodListesi(ui->ComboODEMETIPI, "ISLEM.ODEME_TIPI", tipler, kodlar);
    kodListesi(ui->ComboTAHSILATHESABI, "ISLEM.TAHSILAT_HESABI_BLKODU", {}, {});
    kodListesi(ui->ComboODEMEHESABI, "ISLEM.ODEME_HESABI_BLKODU", {}, {});

    // Enter in any filter editor filters the list and is swallowed.
    enterIleFiltrele(odaklananlar(*ui->PageControl1));
    paneliGizlenebilirYap();
}

void TF_IslemF::gridiKur()
{
    TKVRXDBGrid& grid = *ui->ASRXDBGrid1;
    listeGridiKur(Arama_Q_S);
    // The shipped type names and the kinds' names show whole.
    QStringList turler;
    for (const forms::VarsayilanIslemTuru& tur : forms::VarsayilanIslemTurleri())
        turler << tur.tanim;
    const QStringList& tipler = records::hesapTipiAdlari();
    grid::GridColumns kolonlar = {
        // Wide enough for a whole date ("31.12.2024") and time ("23:59:59").
        kolon(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 85),
        kolon(QStringLiteral("SAAT"), QStringLiteral("Saat"), 65),
        kolon(QStringLiteral("ADI_SOYADI"), QStringLiteral("Müşteri Adı Soyadı"), 160),
        kolon(QStringLiteral("ISLEMTURU"), QStringLiteral("İşlem Türü"), sigenGenislik(grid, 120, turler)),
        kolon(QStringLiteral("MAKBUZ_NO"), QStringLiteral("Makbuz No"), 75),
        kolon(QStringLiteral("TESISAT_NO"), QStringLiteral("Tesisat No"), 100),
        kolon(QStringLiteral("FATURA_NO"), QStringLiteral("Fatura No"), 75),
        kolon(QStringLiteral("BEDELSIZ_CBOOL"), QStringLiteral("Bedelsiz"), 55),
        kolon(QStringLiteral("TUTAR_ANA"), QStringLiteral("İşlem Tutarı"), 90),
        kolon(QStringLiteral("TUTAR_UCRET"), QStringLiteral("İşlem Ücreti"), 90),
        kolon(QStringLiteral("TUTAR_KOMISYON"), QStringLiteral("Komisyon"), 80),
        kolon(QStringLiteral("TUTAR_TOPLAM"), QStringLiteral("Toplam Tutar"), 90),
        kolon(QStringLiteral("YAZDIRILDI_CBOOL"), QStringLiteral("Yazdırıldı"), 60),
        kolon(QStringLiteral("ODENDI_CBOOL"), QStringLiteral("Ödendi"), 50),
        kolon(QStringLiteral("ODEME_TIPI_CSTR"), QStringLiteral("Ödeme Tipi"), sigenGenislik(grid, 80, tipler)),
        kolon(QStringLiteral("ODEMEHESABI"), QStringLiteral("Ödeme Hesabı"), 100),
        kolon(QStringLiteral("TAHSIL_EDILDI_CBOOL"), QStringLiteral("Tahsil Edildi"), 70),
        kolon(QStringLiteral("TAHSILAT_TIPI_CSTR"), QStringLiteral("Tahsilat Tipi"), sigenGenislik(grid, 80, tipler)),
        kolon(QStringLiteral("TAHSILATHESABI"), QStringLiteral("Tahsilat Hesabı"), 100),
        kolon(QStringLiteral("BLKODU"), QStringLiteral("Bil.Kodu"), 50, kKirmizi),
        kolon(QStringLiteral("KAYDEDEN"), QStringLiteral("Kaydeden"), 70, kKirmizi),
        kolon(QStringLiteral("DEGISTIREN"), QStringLiteral("Değiştiren"), 70, kKirmizi),
        kolon(QStringLiteral("DEGISTIRME_TARIHI"), QStringLiteral("Değiştirme Tarihi"), 90, kKirmizi),
    };
    grid.setColumns(kolonlar);
    grid.setOnGetCellParams([&grid](GridCellParams& hucre) {
        if (hucre.highlight)
            return;
        const QVariant yazdirildi = grid.valueAt(hucre.row, QStringLiteral("YAZDIRILDI"));
        hucre.background =
            QColor::fromRgb(yazdirildi.isValid() && yazdirildi.toInt() == 1 ? kYazdirilmisRenk : kYazdirilmamisRenk);
    });
    connect(&grid, &TKVRXDBGrid::customized, this,
            [this] { zv::guarded([this] { app::DenetimAlanlariGizle(ui->TabYETKILI, *ui->ASRXDBGrid1); }); });
}

void TF_IslemF::FormShow()
{
    app::DenetimAlanlariGizle(ui->TabYETKILI, *ui->ASRXDBGrid1);
    for (const char* tutar : kTutarlar)
        forms::setFieldFormat(Arama_Q.fieldByName(ad(tutar)), forms::ParaFormati);
    for (const char* toplam : kToplamlar)
        forms::setFieldFormat(Toplam_Q.fieldByName(ad(toplam)), forms::ParaFormati);
    ui->ComboADISOYADI->setFocus();
    listeleriDoldur();
    yazdirmayiBagla({{QStringLiteral("ISLEMLISTESI"), &Arama_Q}, {QStringLiteral("ISLEMLISTESITOPLAM"), &Toplam_Q}});
}

forms::ListeSorgusu TF_IslemF::adListesi()
{
    // The trigger-kept names table holds every name of the transactions; a name
    // whose transactions may all have gone is marked and listed only when some
    // transaction still holds it. As a GROUP BY over ISLEM would list them,
    // without reading every transaction.
    return {QStringLiteral("ISLEM_ADLAR A"),
            QStringLiteral("ADI_SOYADI"),
            {},
            QStringLiteral("(A.SUPHELI IS NULL OR EXISTS(SELECT 1 FROM ISLEM I WHERE I.ADI_SOYADI IS NOT DISTINCT "
                           "FROM A.ADI_SOYADI))"),
            QStringLiteral("ADI_SOYADI"),
            QStringLiteral("ADI_SOYADI")};
}

void TF_IslemF::listeleriDoldur()
{
    fb::Transaction& tr = app::D_Genel->Ana_Tr;
    const auto combo = [&tr](QComboBox* kutu, const forms::ListeSorgusu& sorgu) {
        QStringList adlar;
        forms::ListeDoldur(tr, sorgu, &adlar);
        kutu->clear();
        kutu->addItem(QStringLiteral(" "));
        kutu->addItems(adlar);
    };
    // The names are many: read when the drop-down is first used.
    forms::IlkKullanimdaDoldur(*ui->ComboADISOYADI, QStringLiteral(" "), [&tr] {
        QStringList adlar;
        forms::ListeDoldur(tr, adListesi(), &adlar);
        return adlar;
    });
    combo(ui->ComboISLEMTURU,
          {QStringLiteral("ISLEMTUR"), QStringLiteral("ISLEM_TANIMI"), {}, {}, {}, QStringLiteral("ISLEM_TANIMI")});
    QStringList hesaplar, kodlar;
    forms::ListeDoldur(
        tr,
        {QStringLiteral("HESAP"), QStringLiteral("TANIM"), QStringLiteral("BLKODU"), {}, {}, QStringLiteral("TANIM")},
        &hesaplar, &kodlar);
    for (QString& kod : kodlar)
        kod = app::anahtarMetni(app::kayitKodu(kod));
    kodListesi(ui->ComboTAHSILATHESABI, "ISLEM.TAHSILAT_HESABI_BLKODU", hesaplar, kodlar);
    kodListesi(ui->ComboODEMEHESABI, "ISLEM.ODEME_HESABI_BLKODU", hesaplar, kodlar);
    forms::FiltreKutulariniBosalt(*this);
}

void TF_IslemF::WMDefaultAyarYukle()
{
    forms::FiltreCollateAta(*this);
    siralamaSecenekleriniYukle(m_metadata, Arama_Q, QStringLiteral("ISLEM"), false);
    if (session::oturum().KullaniciAdi == QLatin1String("SYSDBA"))
        forms::KullaniciComboDoldur({ui->ComboKAYDEDEN, ui->ComboDEGISTIREN}, m_personel);
    forms::FiltreleriTemizle(*this);
}

QString TF_IslemF::turKosulu(fb::Transaction& tr, const QString& adKosulu)
{
    if (adKosulu.isEmpty())
        return {};
    QStringList kodlar;
    forms::ListeDoldur(tr,
                       {QStringLiteral("ISLEMTUR"),
                        QStringLiteral("BLKODU"),
                        {},
                        QStringLiteral("1=1") + adKosulu,
                        {},
                        QStringLiteral("BLKODU")},
                       &kodlar);
    for (QString& kod : kodlar)
        kod = app::anahtarMetni(app::kayitKodu(kod));
    // No type of that name: no transaction either.
    if (kodlar.isEmpty())
        return QStringLiteral(" AND 1=0");
    if (kodlar.size() == 1)
        return QStringLiteral(" AND ISLEM.BLITKODU = ") + kodlar.front();
    return QStringLiteral(" AND ISLEM.BLITKODU IN (%1)").arg(kodlar.join(QLatin1Char(',')));
}

void TF_IslemF::Filtrele()
{
    bekleyerekFiltrele([this] {
        // The type as the account drop-downs filter theirs: by its key on ISLEM,
        // so that the list needs no join for it and the type's index serves it.
        // The types are those whose name the typed text matches, as before.
        QStringList temel = temelSatirlar();
        temel.last() += turKosulu(app::D_Genel->Ana_Tr, ui->ComboISLEMTURU->GetFilterCode({}, kTurGrubu));
        listeyiAc(Arama_Q, temel);
        Toplam_Q.close();
        Toplam_Q.setSql(toplamSatirlari(Arama_Q.sql()));
        Toplam_Q.open();
        // Its one row read to the end: the sums hold no cursor open, so that
        // only the list's rows left to fetch keep the transaction from the
        // idle commit.
        Toplam_Q.fetchAll();
        const QString toplamlar[] = {QStringLiteral("ANA"), QStringLiteral("UCRET"), QStringLiteral("KOMISYON"),
                                     QStringLiteral("GENEL")};
        for (int i = 0; i < 4; ++i)
            findChild<QLabel*>(QStringLiteral("LabelTOPLAM") + toplamlar[i])
                ->setText(Toplam_Q.fieldByName(ad(kToplamlar[i])).displayText());
        kayitSayisiniYaz(int(Toplam_Q.fieldByName(kKayitSayisi).asLargeInt()));
    });
}

void TF_IslemF::KartiniAcExecute()
{
    if (!listeDolu(Arama_Q))
        return;
    session::oturum().AcilacakKayitKodu = Arama_Q.fieldByName(QStringLiteral("BLKODU")).asFloat();
    if (records::TK_IslemF* pencere =
            forms::MDIFormAc(records::K_IslemF, false, true, session::oturum().AcilacakKayitKodu))
        pencere->ListeDs = &Arama_Q;
}

} // namespace zv::lists
