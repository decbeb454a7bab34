#include "app/lists/f_islemf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/filterpanel.h"
#include "app/forms/formats.h"
#include "app/forms/formopen.h"
#include "app/forms/gridmenus.h"
#include "app/forms/helpers.h"
#include "app/forms/lazycombo.h"
#include "app/forms/listfill.h"
#include "app/forms/messages.h"
#include "app/forms/sortchoices.h"
#include "app/lists/listcommon.h"
#include "app/records/k_islemf.h"
#include "app/records/recordcard.h"
#include "app/session/loginstate.h"
#include "app/settings/k_kisayolformf.h"

#include "library/controls/datasetaction.h"
#include "library/filters/kvfiltreedit.h"
#include "library/filters/kvlangcombobox.h"
#include "library/general/kvgenel.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"

#include "ui_f_islemf.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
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

void metinFiltresi(TKvFiltreEdit* edit, const char* alan, TFilterType tip, bool tamsayi = false)
{
    edit->setF_FieldName(ad(alan));
    edit->setF_FilterType(tip);
    edit->setF_Customized(true);
    if (tamsayi)
        edit->setF_FieldType(filters::ftInteger);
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
    : QWidget(parent)
    , Arama_Q(app::D_Genel->Ana_Tr, this)
    , Arama_Q_S(&Arama_Q, this)
    , Toplam_Q(app::D_Genel->Ana_Tr, this)
    , Toplam_Q_S(&Toplam_Q, this)
    , m_personel(app::D_Genel->Ana_Tr, this)
    , ui(std::make_unique<Ui::TF_IslemF>())
    , m_metadata(app::D_Genel->Ana_Tr, this)
    , m_baglanti(app::D_Genel->Ana_DB, nullptr, {&Arama_Q, &Toplam_Q, &m_personel, &m_metadata})
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    alanlariKur();
    eylemleriKur();
    editorleriKur();
    gridiKur();
    forms::ChildFormYerlestir(this);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TF_IslemF::~TF_IslemF()
{
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QStringList TF_IslemF::temelSatirlar()
{
    QStringList katilimlar;
    for (const Katilim& k : kKatilimlar)
        katilimlar << ad(k.metin);
    return {QStringLiteral("SELECT ISLEM.*, ISLEMTUR.ISLEM_TANIMI AS ISLEMTURU, OH.TANIM AS ODEMEHESABI, "
                           "TH.TANIM AS TAHSILATHESABI FROM ISLEM"),
            katilimlar.join(QLatin1Char(' ')), QStringLiteral("WHERE ISLEM.BLKODU>0")};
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
    for (const Katilim& k : kKatilimlar) {
        const QRegularExpression anilir(QStringLiteral("(^|[^A-Za-z0-9_$\\.])%1\\.").arg(ad(k.takma)));
        if (kosullar.contains(anilir))
            gerekenler << ad(k.metin);
    }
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
    m_actionKS = new zv::ActionList(this);
    m_actionKS->setObjectName(QStringLiteral("ActionKS"));
    const auto eylem = [this](const char* isim, const QString& metin, Qt::Key tus, void (TF_IslemF::*adim)()) {
        auto* a = new QAction(metin, this);
        a->setObjectName(ad(isim));
        a->setToolTip(metin);
        a->setShortcut(QKeySequence(tus));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        m_actionKS->addAction(a);
        connect(a, &QAction::triggered, this, [this, adim] { zv::guarded([this, adim] { (this->*adim)(); }); });
        return a;
    };
    ui->ButtonFiltrele->setDefaultAction(
        eylem("FiltreleA", QStringLiteral("Filtrele"), Qt::Key_F2, &TF_IslemF::Filtrele));
    ui->ButtonTemizle->setDefaultAction(eylem("TemizleA", QStringLiteral("Temizle"), Qt::Key_F3, &TF_IslemF::Temizle));
    ui->ToolButtonKartiniAc->setDefaultAction(
        eylem("KartiniAc", QStringLiteral("İşlemi Aç"), Qt::Key_F8, &TF_IslemF::KartiniAcExecute));
    ui->ToolButtonYazdir->setDefaultAction(
        eylem("Yazdir", QStringLiteral("Yazdır"), Qt::Key_F4, &TF_IslemF::YazdirExecute));
    ui->ToolButtonKisayollar->setDefaultAction(
        eylem("Kisayollar", QStringLiteral("Kısayollar"), Qt::Key_F12, &TF_IslemF::KisayollarExecute));
    ui->ToolButtonKapat->setDefaultAction(
        eylem("Kapat", QStringLiteral("Kapat"), Qt::Key_Escape, &TF_IslemF::KapatExecute));
    eylem("FiltreDuzenle", QStringLiteral("Filtre Düzenleme"), Qt::Key_F7, &TF_IslemF::FiltreDuzenleExecute);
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
    const QStringList tipler = {QStringLiteral("Nakit"), QStringLiteral("Banka Hesabı"), QStringLiteral("POS"),
                                QStringLiteral("Kredi Kartı")};
    const QStringList kodlar = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    kodListesi(ui->ComboTAHSILATTIPI, "ISLEM.TAHSILAT_TIPI", tipler, kodlar);
    kodListesi(ui->ComboODEMETIPI, "ISLEM.ODEME_TIPI", tipler, kodlar);
    kodListesi(ui->ComboTAHSILATHESABI, "ISLEM.TAHSILAT_HESABI_BLKODU", {}, {});
    kodListesi(ui->ComboODEMEHESABI, "ISLEM.ODEME_HESABI_BLKODU", {}, {});

    // Enter in any filter editor filters the list and is swallowed.
    for (QWidget* editor : ui->PageControl1->findChildren<QWidget*>())
        if (editor->focusPolicy() != Qt::NoFocus)
            editor->installEventFilter(this);
    ayiriciTiklaGizle(*ui->Splitter1);
}

void TF_IslemF::gridiKur()
{
    TKVRXDBGrid& grid = *ui->ASRXDBGrid1;
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setDataSource(&Arama_Q_S);
    grid.setStatusBar(ui->StatusBar1);
    grid::GridColumns kolonlar = {
        // Wide enough for a whole date ("31.12.2024") and time ("23:59:59").
        kolon(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 85),
        kolon(QStringLiteral("SAAT"), QStringLiteral("Saat"), 65),
        kolon(QStringLiteral("ADI_SOYADI"), QStringLiteral("Müşteri Adı Soyadı"), 160),
        kolon(QStringLiteral("ISLEMTURU"), QStringLiteral("İşlem Türü"), 120),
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
        kolon(QStringLiteral("ODEME_TIPI_CSTR"), QStringLiteral("Ödeme Tipi"), 80),
        kolon(QStringLiteral("ODEMEHESABI"), QStringLiteral("Ödeme Hesabı"), 100),
        kolon(QStringLiteral("TAHSIL_EDILDI_CBOOL"), QStringLiteral("Tahsil Edildi"), 70),
        kolon(QStringLiteral("TAHSILAT_TIPI_CSTR"), QStringLiteral("Tahsilat Tipi"), 80),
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
    connect(&grid, &QAbstractItemView::doubleClicked, this, [this] { zv::guarded([this] { KartiniAcExecute(); }); });
    connect(&grid, &TKVRXDBGrid::customized, this,
            [this] { zv::guarded([this] { app::DenetimAlanlariGizle(ui->TabYETKILI, *ui->ASRXDBGrid1); }); });
    grid.installEventFilter(this);
    kayitSayisiYaz(*ui->StatusBar1, QStringLiteral(" Listelenen Kayıt Sayısı"), 0);
}

bool TF_IslemF::event(QEvent* event)
{
    if (records::AyarYuklemeMesaji(event, [this] { WMDefaultAyarYukle(); }))
        return true;
    return QWidget::event(event);
}

bool TF_IslemF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent*>(event)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            if (watched == ui->ASRXDBGrid1)
                zv::guarded([this] { KartiniAcExecute(); });
            else
                zv::guarded([this] { Filtrele(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TF_IslemF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_ilkGosterim) {
        m_ilkGosterim = false;
        zv::guarded([this] { FormShow(); });
    }
}

void TF_IslemF::FormShow()
{
    forms::RaporGridSakla(*ui->ASRXDBGrid1);
    app::DenetimAlanlariGizle(ui->TabYETKILI, *ui->ASRXDBGrid1);
    for (const char* tutar : kTutarlar)
        forms::setFieldFormat(Arama_Q.fieldByName(ad(tutar)), forms::ParaFormati);
    for (const char* toplam : kToplamlar)
        forms::setFieldFormat(Toplam_Q.fieldByName(ad(toplam)), forms::ParaFormati);
    ui->ComboADISOYADI->setFocus();
    listeleriDoldur();
    yazdirmaBagla(*this, *ui->ToolButtonYazdir,
                  {{QStringLiteral("ISLEMLISTESI"), &Arama_Q}, {QStringLiteral("ISLEMLISTESITOPLAM"), &Toplam_Q}});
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
    forms::SiralamaAlanlariDoldur(m_metadata, Arama_Q, QStringLiteral("ISLEM"), false, siraKutulari());
    forms::SiralamaYukle(*this, siraKutulari(), tersKutulari());
    if (session::KullaniciAdi == QLatin1String("SYSDBA"))
        forms::KullaniciComboDoldur({ui->ComboKAYDEDEN, ui->ComboDEGISTIREN}, m_personel);
    forms::FiltreleriTemizle(*this);
}

void TF_IslemF::Filtrele()
{
    {
        const forms::BeklemePaneli bekle(*this, m_actionKS);
        Arama_Q.close();
        Arama_Q.setSql(temelSatirlar());
        forms::FiltreUygula(Arama_Q, *this);
        forms::SiralamaUygula(*this, Arama_Q);
        Arama_Q.open();
        Toplam_Q.close();
        Toplam_Q.setSql(toplamSatirlari(Arama_Q.sql()));
        Toplam_Q.open();
        const QString toplamlar[] = {QStringLiteral("ANA"), QStringLiteral("UCRET"), QStringLiteral("KOMISYON"),
                                     QStringLiteral("GENEL")};
        for (int i = 0; i < 4; ++i)
            findChild<QLabel*>(QStringLiteral("LabelTOPLAM") + toplamlar[i])
                ->setText(Toplam_Q.fieldByName(ad(kToplamlar[i])).displayText());
        kayitSayisiYaz(*ui->StatusBar1, QStringLiteral(" Listelenen Kayıt Sayısı"),
                       int(Toplam_Q.fieldByName(kKayitSayisi).asLargeInt()));
    }
    ui->ASRXDBGrid1->setFocus();
}

void TF_IslemF::Temizle()
{
    forms::FiltreleriTemizle(*this);
}

void TF_IslemF::KartiniAcExecute()
{
    if (!Arama_Q.active() || Arama_Q.isEmpty()) {
        forms::BilgiVer(QStringLiteral("Listelenmiş kayıt bulunamadı..."), session::MesajTipi, ui->ASRXDBGrid1);
        return;
    }
    session::AcilacakKayitKodu = Arama_Q.fieldByName(QStringLiteral("BLKODU")).asFloat();
    if (records::TK_IslemF* pencere = forms::MDIFormAc(records::K_IslemF, false, true, session::AcilacakKayitKodu))
        pencere->ListeDs = &Arama_Q;
}

void TF_IslemF::FiltreDuzenleExecute()
{
    forms::FiltreKriteriDuzenle(focusWidget());
}

void TF_IslemF::YazdirExecute()
{
    forms::ToolButtonMenuAc(ui->ToolButtonYazdir);
}

void TF_IslemF::KisayollarExecute()
{
    settings::KisayolFormAc(*m_actionKS);
}

void TF_IslemF::KapatExecute()
{
    if (auto* pencere = qobject_cast<QWidget*>(parentWidget()); pencere && pencere->inherits("QMdiSubWindow"))
        pencere->close();
    else
        close();
}

void TF_IslemF::closeEvent(QCloseEvent* event)
{
    zv::guarded([this] { forms::SiralamaKaydet(*this, siraKutulari(), tersKutulari()); });
    forms::hideBalloonHint();
    event->accept();
}

TKVRXDBGrid* TF_IslemF::ASRXDBGrid1() const
{
    return ui->ASRXDBGrid1;
}

QStatusBar* TF_IslemF::StatusBar1() const
{
    return ui->StatusBar1;
}

QAction* TF_IslemF::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QList<TKvLangComboBox*> TF_IslemF::siraKutulari() const
{
    return {ui->ComboSIRA1, ui->ComboSIRA2, ui->ComboSIRA3, ui->ComboSIRA4, ui->ComboSIRA5};
}

QList<QCheckBox*> TF_IslemF::tersKutulari() const
{
    return {ui->CheckDESC1, ui->CheckDESC2, ui->CheckDESC3, ui->CheckDESC4, ui->CheckDESC5};
}

} // namespace zv::lists
