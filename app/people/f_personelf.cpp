#include "app/people/f_personelf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/filterpanel.h"
#include "app/forms/formopen.h"
#include "app/forms/gridmenus.h"
#include "app/forms/messages.h"
#include "app/forms/sortchoices.h"
#include "app/lists/listcommon.h"
#include "app/people/a_personelaramaf.h"
#include "app/people/k_personelf.h"
#include "app/people/k_personelyetkif.h"
#include "app/records/recordcard.h"
#include "app/session/loginstate.h"
#include "app/settings/k_kisayolformf.h"

#include "library/controls/datasetaction.h"
#include "library/filters/kvfiltreedit.h"
#include "library/filters/kvlangcombobox.h"
#include "library/general/kvgenel.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"

#include "ui_f_personelf.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStatusBar>

namespace zv::people {

namespace {

using data::FieldType;
using filters::TFilterType;

const QString kPersonel = QStringLiteral("PERSONEL");
const QString kAnahtar = QStringLiteral("BLPERKODU");
const QString kSayiBasligi = QStringLiteral(" Listelenen Kayıt Sayısı");

struct ListeAlani
{
    const char* ad;
    FieldType tip;
    int boy;
};

// The columns of PERSONEL, as "SELECT *" brings them.
const ListeAlani kAlanlar[] = {
    {"BLPERKODU", FieldType::Float, 0},   {"USERNAME", FieldType::String, 20},
    {"USERPWD", FieldType::String, 100},  {"ADI", FieldType::String, 20},
    {"SOYADI", FieldType::String, 20},    {"DEPARTMAN", FieldType::String, 50},
    {"OZELKODU", FieldType::String, 20},  {"BABA_ADI", FieldType::String, 20},
    {"DOG_YERI", FieldType::String, 20},  {"DOG_TARIHI", FieldType::Date, 0},
    {"SICIL_NO", FieldType::String, 20},  {"TELEFONU", FieldType::String, 20},
    {"CEP_TEL", FieldType::String, 20},   {"E_MAIL", FieldType::String, 50},
    {"BANKA_ADI", FieldType::String, 40}, {"BANKA_NO", FieldType::String, 20},
    {"ADRES1", FieldType::String, 50},    {"ADRES2", FieldType::String, 50},
    {"ACIKLAMA1", FieldType::String, 40}, {"ACIKLAMA2", FieldType::String, 40},
    {"ACIKLAMA3", FieldType::String, 40}, {"DAHILINO", FieldType::String, 10},
    {"DURUMU", FieldType::SmallInt, 0},   {"ARAC_KULLANMA", FieldType::SmallInt, 0},
    {"CINSIYET", FieldType::SmallInt, 0},
};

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

// A three-way choice: the first two items narrow the list, "Tümü" does not.
void secimFiltresi(TKvFiltreRadioGroup* grup, const QStringList& secenekler, const char* kolon)
{
    grup->setItems(secenekler + QStringList{QStringLiteral("Tümü")});
    grup->setF_SQLValues({ad(kolon) + QStringLiteral("=1"), ad(kolon) + QStringLiteral("=0"), QString()});
    grup->setF_DefaultIndex(2);
    grup->setItemIndex(2);
}

// A calculated flag: true when the column holds 1, shown with the two texts.
void bayrakAlani(data::Query& q, const char* isim, const QString& evet, const QString& hayir)
{
    data::Field& f = q.addCalculatedField(ad(isim), FieldType::Boolean);
    f.getText = [evet, hayir](const data::Field& alan, bool) {
        return alan.isNull() ? QString() : (alan.asBoolean() ? evet : hayir);
    };
}

} // namespace

TF_PersonelF::TF_PersonelF(QWidget* parent)
    : QWidget(parent)
    , Arama_Q(app::D_Genel->Ana_Tr, this)
    , Arama_Q_S(&Arama_Q, this)
    , ui(std::make_unique<Ui::TF_PersonelF>())
    , m_metadata(app::D_Genel->Ana_Tr, this)
    , m_baglanti(app::D_Genel->Ana_DB, nullptr, {&Arama_Q, &m_metadata})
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

TF_PersonelF::~TF_PersonelF()
{
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QStringList TF_PersonelF::temelSatirlar()
{
    return {QStringLiteral("SELECT * FROM PERSONEL"), QStringLiteral("WHERE BLPERKODU>0")};
}

void TF_PersonelF::alanlariKur()
{
    Arama_Q.setObjectName(QStringLiteral("Arama_Q"));
    Arama_Q_S.setObjectName(QStringLiteral("Arama_Q_S"));
    // The fields exist before the first opening: the sort choices and the
    // stored user filter fields are built from them.
    for (const ListeAlani& a : kAlanlar)
        Arama_Q.addField(ad(a.ad), a.tip, a.boy).setOrigin(kPersonel + QLatin1Char('.') + ad(a.ad));
    bayrakAlani(Arama_Q, "DURUMU_STR", QStringLiteral("Aktif"), QStringLiteral("Pasif"));
    bayrakAlani(Arama_Q, "ARAC_KULLANMA_STR", QStringLiteral("Evet"), QStringLiteral("Hayir"));
    Arama_Q.onCalcFields = [this](data::DataSet&) {
        for (const char* bayrak : {"DURUMU", "ARAC_KULLANMA"}) {
            const data::Field& kaynak = Arama_Q.fieldByName(ad(bayrak));
            Arama_Q.fieldByName(ad(bayrak) + QStringLiteral("_STR"))
                .setValue(!kaynak.isNull() && kaynak.asInteger() == 1);
        }
    };
}

void TF_PersonelF::eylemleriKur()
{
    m_actionKS = new zv::ActionList(this);
    m_actionKS->setObjectName(QStringLiteral("ActionKS"));
    const auto eylem = [this](const char* isim, const QString& metin, QKeySequence tus, void (TF_PersonelF::*adim)()) {
        auto* a = new QAction(metin, this);
        a->setObjectName(ad(isim));
        a->setToolTip(metin);
        a->setShortcut(tus);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        m_actionKS->addAction(a);
        connect(a, &QAction::triggered, this, [this, adim] { zv::guarded([this, adim] { (this->*adim)(); }); });
        return a;
    };
    ui->ButtonFiltrele->setDefaultAction(
        eylem("FiltreleA", QStringLiteral("Filtrele"), QKeySequence(Qt::Key_F2), &TF_PersonelF::Filtrele));
    ui->ButtonTemizle->setDefaultAction(
        eylem("TemizleA", QStringLiteral("Temizle"), QKeySequence(Qt::Key_F3), &TF_PersonelF::Temizle));
    ui->ToolButtonKartiniAc->setDefaultAction(
        eylem("KartiniAc", QStringLiteral("Kartını Aç"), QKeySequence(Qt::Key_F8), &TF_PersonelF::KartiniAcExecute));
    eylem("FiltreDuzenle", QStringLiteral("Filtre Düzenleme"), QKeySequence(Qt::Key_F7),
          &TF_PersonelF::FiltreDuzenleExecute);
    ui->ToolButtonKisayollar->setDefaultAction(
        eylem("Kisayollar", QStringLiteral("Kısayollar"), QKeySequence(), &TF_PersonelF::KisayollarExecute));
    ui->ToolButtonYetkilendirme->setDefaultAction(
        eylem("Yetkilendirme", QStringLiteral("Yetkilendirme"), QKeySequence(), &TF_PersonelF::YetkilendirmeExecute));
    ui->ToolButtonKapat->setDefaultAction(
        eylem("Kapat", QStringLiteral("Kapat"), QKeySequence(Qt::Key_Escape), &TF_PersonelF::KapatExecute));

    // The search button is not one of the list's actions: its key is its own.
    ui->ToolButtonPersonelBul->setText(QStringLiteral("Personel Bul (F5)"));
    ui->ToolButtonPersonelBul->setShortcut(QKeySequence(Qt::Key_F5));
    connect(ui->ToolButtonPersonelBul, &QToolButton::clicked, this, [this] { zv::guarded([this] { PersonelBul(); }); });
    connect(ui->ButtonEKLE, &QPushButton::clicked, this, [this] { zv::guarded([this] { OzelEkle(); }); });
    connect(ui->ButtonSIL, &QPushButton::clicked, this, [this] { zv::guarded([this] { OzelSil(); }); });
}

void TF_PersonelF::editorleriKur()
{
    metinFiltresi(ui->EditADI, "PERSONEL.ADI", filters::ftLike1);
    metinFiltresi(ui->EditSOYADI, "PERSONEL.SOYADI", filters::ftLike1);
    ui->ComboDEPARTMAN->setEditable(true);
    ui->ComboDEPARTMAN->setF_FieldName(QStringLiteral("PERSONEL.DEPARTMAN"));
    ui->ComboDEPARTMAN->setF_FilterType(filters::ftEsit);
    ui->ComboDEPARTMAN->setF_Customized(true);
    metinFiltresi(ui->EditSICIL_NO, "PERSONEL.SICIL_NO", filters::ftEsit);
    metinFiltresi(ui->EditUSERNAME, "PERSONEL.USERNAME", filters::ftEsit);
    metinFiltresi(ui->EditOZELKODU, "PERSONEL.OZELKODU", filters::ftLike1);
    metinFiltresi(ui->EditBABA_ADI, "PERSONEL.BABA_ADI", filters::ftLike1);
    metinFiltresi(ui->EditTELEFONU, "PERSONEL.TELEFONU", filters::ftLike1);
    metinFiltresi(ui->EditCEP_TEL, "PERSONEL.CEP_TEL", filters::ftLike1);
    metinFiltresi(ui->EditDAHILINO, "PERSONEL.DAHILINO", filters::ftLike1);
    metinFiltresi(ui->EditADRES1, "PERSONEL.ADRES1", filters::ftLike1);
    metinFiltresi(ui->EditADRES2, "PERSONEL.ADRES2", filters::ftLike1);
    metinFiltresi(ui->EditBLPERKODU1, "PERSONEL.BLPERKODU", filters::ftBuyukEsit, true);
    metinFiltresi(ui->EditBLPERKODU2, "PERSONEL.BLPERKODU", filters::ftKucukEsit, true);
    secimFiltresi(ui->RadioDURUMU, {QStringLiteral("Aktif"), QStringLiteral("Pasif")}, "DURUMU");
    secimFiltresi(ui->RadioARAC, {QStringLiteral("Kullanabilir"), QStringLiteral("Kullanamaz")}, "ARAC_KULLANMA");

    // Enter in any filter editor filters the list and is swallowed; the user
    // filter fields get the same through their key handler.
    for (QWidget* editor : ui->TabFILTRELEME->findChildren<QWidget*>())
        if (editor->focusPolicy() != Qt::NoFocus)
            editor->installEventFilter(this);
    lists::ayiriciTiklaGizle(*ui->Splitter1);
    // The list takes the room the filter panel does not need.
    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({320, 960});
}

void TF_PersonelF::gridiKur()
{
    TKVRXDBGrid& grid = *ui->ASRXDBGrid1;
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setDataSource(&Arama_Q_S);
    grid.setStatusBar(ui->StatusBar1);
    using lists::kolon;
    grid.setColumns({
        kolon(QStringLiteral("ADI"), QStringLiteral("Adı"), 100),
        kolon(QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 100),
        kolon(QStringLiteral("DEPARTMAN"), QStringLiteral("Çal.Bölüm"), 110),
        kolon(QStringLiteral("SICIL_NO"), QStringLiteral("Sicil No"), 70),
        kolon(QStringLiteral("OZELKODU"), QStringLiteral("Özel Kodu"), 70),
        kolon(QStringLiteral("CEP_TEL"), QStringLiteral("Cep Telefonu"), 90),
        kolon(QStringLiteral("DAHILINO"), QStringLiteral("Dahili No"), 60),
        kolon(QStringLiteral("BABA_ADI"), QStringLiteral("Baba Adı"), 90),
        kolon(QStringLiteral("DOG_YERI"), QStringLiteral("Doğum Yeri"), 90),
        kolon(QStringLiteral("DOG_TARIHI"), QStringLiteral("Doğum Tarihi"), 80),
        kolon(QStringLiteral("TELEFONU"), QStringLiteral("Telefonu"), 90),
        kolon(QStringLiteral("E_MAIL"), QStringLiteral("Email"), 130),
        kolon(QStringLiteral("ADRES1"), QStringLiteral("Adres 1"), 150),
        kolon(QStringLiteral("ADRES2"), QStringLiteral("Adres 2"), 150),
        kolon(QStringLiteral("ACIKLAMA1"), QStringLiteral("Açıklama 1"), 120),
        kolon(QStringLiteral("ACIKLAMA2"), QStringLiteral("Açıklama 2"), 120),
        kolon(QStringLiteral("ACIKLAMA3"), QStringLiteral("Açıklama 3"), 120),
        kolon(QStringLiteral("DURUMU_STR"), QStringLiteral("Durumu"), 60),
        kolon(QStringLiteral("ARAC_KULLANMA_STR"), QStringLiteral("Araç Kullanabilir"), 115),
        kolon(QStringLiteral("BLPERKODU"), QStringLiteral("Bil. Kodu"), 60),
    });
    connect(&grid, &QAbstractItemView::doubleClicked, this, [this] { zv::guarded([this] { KartiniAcExecute(); }); });
    grid.installEventFilter(this);
    lists::kayitSayisiYaz(*ui->StatusBar1, kSayiBasligi, 0);
}

bool TF_PersonelF::event(QEvent* event)
{
    if (records::AyarYuklemeMesaji(event, [this] { WMDefaultAyarYukle(); }))
        return true;
    return QWidget::event(event);
}

bool TF_PersonelF::eventFilter(QObject* watched, QEvent* event)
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

void TF_PersonelF::filtreTusu(QChar& tus)
{
    if (tus != QLatin1Char('\r'))
        return;
    tus = QChar();
    zv::guarded([this] { Filtrele(); });
}

void TF_PersonelF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_ilkGosterim) {
        m_ilkGosterim = false;
        zv::guarded([this] { FormShow(); });
    }
}

void TF_PersonelF::FormShow()
{
    // Keeps the layout as designed and applies the one the user saved.
    forms::RaporGridSakla(*ui->ASRXDBGrid1);
    ui->PageControl1->setCurrentWidget(ui->TabFILTRELEME);
    ui->EditBLPERKODU1->setFocus(Qt::OtherFocusReason);
    app::ComboDoldur(app::D_Genel->Genel_Q, QStringLiteral("PERSONEL_DEPARTMAN"), QStringLiteral("DEPARTMAN"),
                     QString(), {ui->ComboDEPARTMAN}, QStringLiteral("DEPARTMAN"));
    ui->ComboDEPARTMAN->setCurrentIndex(0);
}

void TF_PersonelF::WMDefaultAyarYukle()
{
    forms::FiltreleriTemizle(*this);
    forms::FiltreCollateAta(*this);
    forms::SiralamaAlanlariDoldur(m_metadata, Arama_Q, kPersonel, true, siraKutulari());
    forms::SiralamaYukle(*this, siraKutulari(), tersKutulari());
    forms::OzelFiltreYukle(
        *this, *ui->ComboSIRA2, [this](QWidget*, QChar& tus) { filtreTusu(tus); }, Arama_Q);
}

void TF_PersonelF::Filtrele()
{
    {
        const forms::BeklemePaneli bekle(*this, m_actionKS);
        Arama_Q.close();
        Arama_Q.setSql(temelSatirlar());
        forms::FiltreUygula(Arama_Q, *this);
        forms::SiralamaUygula(*this, Arama_Q);
        Arama_Q.open();
        lists::kayitSayisiYaz(*ui->StatusBar1, kSayiBasligi,
                              general::KayitSayisi(Arama_Q, app::D_Genel->NewKodu_Tr, kPersonel, kAnahtar));
    }
    ui->ASRXDBGrid1->setFocus();
}

void TF_PersonelF::Temizle()
{
    forms::FiltreleriTemizle(*this);
}

void TF_PersonelF::PersonelBul()
{
    PersonelAra();
    if (session::AramaSonucKodu == 0)
        return;
    const QString kod = app::anahtarMetni(session::AramaSonucKodu);
    ui->EditBLPERKODU1->setText(kod);
    ui->EditBLPERKODU2->setText(kod);
    Filtrele();
}

double TF_PersonelF::seciliKod()
{
    if (!Arama_Q.active() || Arama_Q.isEmpty()) {
        forms::BilgiVer(QStringLiteral("Listelenmiş kayıt bulunamadı..."), session::MesajTipi, ui->ASRXDBGrid1);
        return 0;
    }
    return Arama_Q.fieldByName(kAnahtar).asFloat();
}

void TF_PersonelF::KartiniAcExecute()
{
    const double kod = seciliKod();
    if (kod == 0)
        return;
    session::AcilacakKayitKodu = kod;
    if (TK_PersonelF* kart = forms::MDIFormAc(K_PersonelF))
        kart->setListeVeriSeti(&Arama_Q);
}

void TF_PersonelF::YetkilendirmeExecute()
{
    const double kod = seciliKod();
    if (kod != 0)
        KisiYetkileriniAc(kod);
}

void TF_PersonelF::FiltreDuzenleExecute()
{
    forms::FiltreKriteriDuzenle(focusWidget());
}

void TF_PersonelF::KisayollarExecute()
{
    settings::KisayolFormAc(*m_actionKS);
}

void TF_PersonelF::OzelEkle()
{
    forms::OzelFiltreEkleAc(
        Arama_Q, ui->SCRL_OZEL, ui->ComboSIRA2, [this](QWidget*, QChar& tus) { filtreTusu(tus); }, this);
}

void TF_PersonelF::OzelSil()
{
    forms::OzelFiltreSilAc(ui->SCRL_OZEL);
}

void TF_PersonelF::KapatExecute()
{
    if (auto* pencere = qobject_cast<QWidget*>(parentWidget()); pencere && pencere->inherits("QMdiSubWindow"))
        pencere->close();
    else
        close();
}

void TF_PersonelF::closeEvent(QCloseEvent* event)
{
    zv::guarded([this] { forms::SiralamaKaydet(*this, siraKutulari(), tersKutulari()); });
    zv::guarded([this] { forms::OzelFiltreKaydet(*this); });
    forms::hideBalloonHint();
    event->accept();
}

TKVRXDBGrid* TF_PersonelF::ASRXDBGrid1() const
{
    return ui->ASRXDBGrid1;
}

QStatusBar* TF_PersonelF::StatusBar1() const
{
    return ui->StatusBar1;
}

QScrollArea* TF_PersonelF::SCRL_OZEL() const
{
    return ui->SCRL_OZEL;
}

QAction* TF_PersonelF::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QList<TKvLangComboBox*> TF_PersonelF::siraKutulari() const
{
    return {ui->ComboSIRA1, ui->ComboSIRA2, ui->ComboSIRA3, ui->ComboSIRA4, ui->ComboSIRA5};
}

QList<QCheckBox*> TF_PersonelF::tersKutulari() const
{
    return {ui->CheckDESC1, ui->CheckDESC2, ui->CheckDESC3, ui->CheckDESC4, ui->CheckDESC5};
}

} // namespace zv::people
