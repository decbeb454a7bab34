#include "app/records/k_islemf.h"
#include "app/records/recordgrid.h"

#include "ui_k_islemf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/formats.h"
#include "app/forms/formmessages.h"
#include "app/forms/formopen.h"
#include "app/forms/listfill.h"
#include "app/forms/messages.h"
#include "app/forms/receiptnumbers.h"
#include "app/forms/recordchecks.h"
#include "app/forms/savequestion.h"
#include "app/forms/windowmessage.h"
#include "app/records/dbmaskedit.h"
#include "app/records/fees.h"
#include "app/records/k_islemmenuf.h"
#include "app/records/recordcard.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "app/settings/k_kisayolformf.h"
#include "app/shell/childwindow.h"

#include "library/controls/bididbnavigator.h"
#include "library/controls/datasetaction.h"
#include "library/controls/kvformheader.h"
#include "library/grid/kvrxdbgrid.h"

#include "platform/core/abort.h"
#include "platform/core/guard.h"
#include "platform/data/dataaware.h"
#include "platform/data/dbcheckbox.h"
#include "platform/data/dbcombobox.h"
#include "platform/data/dblineedit.h"
#include "platform/data/dbnumberedit.h"
#include "platform/fb/error.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTextOption>
#include <QTime>
#include <QTimer>

#include <array>
#include <utility>

namespace zv::records {

namespace {

using data::DataSet;
using data::Field;
using data::FieldType;

const QString kTablo = QStringLiteral("ISLEM");

const QColor kOncekiRenk(0x55, 0x55, 0x55);
const QColor kOncekiUzerinde(0x00, 0x6C, 0xD9);

// One earlier installation number of the customer history panel.
class GecmisEtiketi : public QLabel
{
public:
    GecmisEtiketi(const QString& metin, const QString& tesisatNo, QWidget* parent)
        : QLabel(metin, parent)
    {
        setProperty("tesisatNo", tesisatNo);
        renklendir(false);
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The text is the name, five tabs and the installation number: the tabs
    // stop every four blanks, so that the number stays inside the panel.
    void paintEvent(QPaintEvent*) override
    {
        QPainter boyaci(this);
        boyaci.setFont(font());
        boyaci.setPen(palette().color(QPalette::WindowText));
        QTextOption secenek(alignment());
        secenek.setWrapMode(QTextOption::NoWrap);
        secenek.setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
        boyaci.drawText(QRectF(contentsRect()), text(), secenek);
    }

    void renklendir(bool uzerinde)
    {
        QFont yazi = font();
        yazi.setBold(true);
        yazi.setUnderline(uzerinde);
        setFont(yazi);
        QPalette renkler = palette();
        renkler.setColor(QPalette::WindowText, uzerinde ? kOncekiUzerinde : kOncekiRenk);
        setPalette(renkler);
    }
};

bool bosMu(const Field& alan)
{
    return alan.asString().trimmed().isEmpty();
}

} // namespace

// ---------------------------------------------------------------- creation

TK_IslemF::TK_IslemF(QWidget* parent)
    : TKayitKarti(kTablo, parent)
    , Islem_Ds(m_ds)
    , Islem_Ds_S(m_source)
    , Kayit(
          Islem_Ds, *m_tr, *app::D_Genel, [this] { return makbuzMetinleri(); }, this)
    , Sepet_Q_S(&Kayit.Sepet_Q, this)
    , ui(new Ui::TK_IslemF)
    , m_baglanti(app::D_Genel->Ana_DB, nullptr, {&Kayit.IslemTuru_Q, &Kayit.Hesap_Q, &Kayit.Onceki_Q})
{
    // Whoever opens a transaction window decides whether closing deletes it
    // (the form opener does).
    setAttribute(Qt::WA_DeleteOnClose, false);
    ui->setupUi(this);
    setObjectName(QStringLiteral("K_IslemF"));
    eylemleriKur();
    veriKumeleriniKur();
    kontrolleriBagla();
    // FormCreate: no type preset and no recent transactions yet.
    SonIslemTuru = 0;
    Kayit.SonIslemler.temizle();

    // Saves and deletes commit retaining, which keeps the transaction itself
    // alive; the engine's garbage collection waits for it. While the window sits
    // idle its transaction ends now and then, and starts again with the next
    // statement.
    auto* bosluk = new QTimer(this);
    bosluk->setInterval(kBoslukSuresiMs);
    connect(bosluk, &QTimer::timeout, this, [this] { zv::guarded([this] { Kayit.islemiBitir(); }); });
    bosluk->start();
}

TK_IslemF::~TK_IslemF()
{
    // The data sources go before the widgets that show them: what the widgets
    // say while they let go of their fields must not reach the form's handlers.
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
}

void TK_IslemF::veriKumeleriniKur()
{
    // The card's data set and source are found by their names in the window.
    Islem_Ds.setParent(this);
    Islem_Ds_S.setParent(this);
    Islem_Ds.setObjectName(QStringLiteral("Islem_Ds"));
    Islem_Ds_S.setObjectName(QStringLiteral("Islem_Ds_S"));

    Islem_Ds.beforeInsert = [this](DataSet&) { Islem_DsBeforeInsert(); };
    // A new record whose key cannot be drawn is given up: the controls show the
    // record they showed before.
    Islem_Ds.onNewRecord = [this, anahtar = std::move(Islem_Ds.onNewRecord)](DataSet& ds) {
        try {
            if (anahtar)
                anahtar(ds);
        } catch (...) {
            yeniKaydiGoster();
            throw;
        }
    };
    Islem_Ds.afterInsert = [this](DataSet&) { Islem_DsAfterInsert(); };
    Islem_Ds.beforeEdit = [this](DataSet&) { Islem_DsBeforeEdit(); };
    Islem_Ds.beforePost = [this](DataSet&) { Islem_DsBeforePost(); };
    Islem_Ds.afterPost = [this](DataSet&) { Islem_DsAfterPost(); };
    Islem_Ds.afterCancel = [this](DataSet&) { Islem_DsAfterCancel(); };
    Islem_Ds.beforeDelete = [this](DataSet&) { Islem_DsBeforeDelete(); };
    Islem_Ds.afterDelete = [this](DataSet&) { Islem_DsAfterDelete(); };
    Islem_Ds.afterScroll = [this](DataSet&) { Islem_DsAfterScroll(); };
}

void TK_IslemF::eylemleriKur()
{
    const auto eylem = [this](const char* ad, const QString& metin, const QKeySequence& tus) {
        auto* a = new QAction(metin, this);
        a->setObjectName(QString::fromLatin1(ad));
        a->setToolTip(metin);
        a->setShortcut(tus);
        return a;
    };
    QAction* ara = eylem("IslemAra", QStringLiteral("İşlem Ara"), QKeySequence(Qt::Key_F5));
    QAction* makbuz = eylem("MakbuzYazdir", QStringLiteral("Makbuz"), QKeySequence(Qt::Key_F4));
    makbuz->setToolTip(QStringLiteral("Makbuzu yazdır..."));
    QAction* kisayol = eylem("Kisayollar", QStringLiteral("Kısayollar"), QKeySequence(Qt::Key_F12));
    QAction* kapat = eylem("Kapat", QStringLiteral("Kapat"), QKeySequence(Qt::Key_Escape));
    kartiKur(TIslemKaydi::Kolonlar(), {ara, makbuz, kisayol, kapat});
    QAction* onceki = eylem("DsPrior", QStringLiteral("Önceki Kayıt"), QKeySequence(Qt::Key_PageUp));
    QAction* sonraki = eylem("DsNext", QStringLiteral("Sonraki Kayıt"), QKeySequence(Qt::Key_PageDown));
    ActionDS().addAction(onceki);
    ActionDS().addAction(sonraki);

    connect(ara, &QAction::triggered, this, [this] { zv::guarded([this] { IslemAraExecute(); }); });
    connect(makbuz, &QAction::triggered, this, [this] { zv::guarded([this] { MakbuzYazdirExecute(); }); });
    connect(kisayol, &QAction::triggered, this, [this] { zv::guarded([this] { KisayollarExecute(); }); });
    connect(kapat, &QAction::triggered, this, [this] { KapatExecute(); });
    connect(onceki, &QAction::triggered, this, [this, onceki] { zv::guarded([&] { DsPriorExecute(onceki); }); });
    connect(sonraki, &QAction::triggered, this, [this, sonraki] { zv::guarded([&] { DsPriorExecute(sonraki); }); });

    ara->setEnabled(false);

    ui->ToolButtonIslemAra->setDefaultAction(ara);
    ui->ToolButtonMakbuzYazdir->setDefaultAction(makbuz);
    ui->ToolButtonKisayollar->setDefaultAction(kisayol);
    ui->ToolButtonKapat->setDefaultAction(kapat);
    ui->SpeedDsPrior->setDefaultAction(onceki);
    ui->SpeedDsNext->setDefaultAction(sonraki);
}

void TK_IslemF::kontrolleriBagla()
{
    // Every bound control shows Islem_Ds; the list under the card shows the
    // transactions saved in the window, and Enter moves on in the form's own
    // order (below).
    KartDenetimleri kart;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* bagli = dynamic_cast<data::DataAware*>(w); bagli && w != ui->ASRXDBGrid1 && w != ui->BiDiDBNavigator1)
            kart.bagli << bagli;
    }
    kart.ilkAlan = ui->EditADISOYADI;
    kart.navigator = ui->BiDiDBNavigator1;
    kart.gizliDugmeler = {zv::NavigateBtn::Prior, zv::NavigateBtn::Next};
    denetimleriBagla(kart);
    ui->CalcTUTARTOPLAM->setFocusPolicy(Qt::NoFocus);

    // The main input fields are light green.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->EditADISOYADI, ui->DBEditTESISATNO, ui->JvDBMaskEdit1,
                                                      ui->EditFATURANO, ui->CalcTUTARANA, ui->CalcTUTARUCRET})
        ArkaPlanRengi(w, kKartAnaAlanRengi);
    ui->JvDBMaskEdit1->hide();

    ui->ComboTAHSILATHESABI->setMinimumWidth(160);
    ui->ComboODEMEHESABI->setMinimumWidth(160);
    ui->ComboTAHSILATTIPI->setItemsValues(kTipAdlari, kTipDegerleri);
    ui->ComboODEMETIPI->setItemsValues(kTipAdlari, kTipDegerleri);

    connect(ui->ComboISLEMTURU, &data::DBComboBox::entered, this,
            [this] { zv::guarded([this] { ComboISLEMTURUEnter(); }); });
    connect(ui->ComboISLEMTURU, &data::DBComboBox::userChanged, this,
            [this] { zv::guarded([this] { ComboISLEMTURUChange(); }); });
    connect(ui->ComboTAHSILATTIPI, &data::DBComboBox::userChanged, this,
            [this] { zv::guarded([this] { ComboTAHSILATTIPIChange(); }); });
    connect(ui->ComboTAHSILATHESABI, &data::DBComboBox::entered, this,
            [this] { zv::guarded([this] { ComboTAHSILATHESABIEnter(); }); });
    connect(ui->ComboTAHSILATHESABI, &data::DBComboBox::userChanged, this,
            [this] { zv::guarded([this] { ComboTAHSILATHESABIChange(); }); });
    connect(ui->ComboODEMETIPI, &data::DBComboBox::userChanged, this,
            [this] { zv::guarded([this] { ComboODEMETIPIChange(); }); });
    connect(ui->ComboODEMEHESABI, &data::DBComboBox::entered, this,
            [this] { zv::guarded([this] { ComboODEMEHESABIEnter(); }); });

    // The check boxes answer every change of their state, typed or shown.
    connect(ui->CheckTAHSILEDILDI, &QCheckBox::toggled, this,
            [this] { zv::guarded([this] { CheckTAHSILEDILDIClick(); }); });
    connect(ui->CheckODENDI, &QCheckBox::toggled, this, [this] { zv::guarded([this] { CheckODENDIClick(); }); });
    connect(ui->DBCheckBox1, &QCheckBox::toggled, this, [this] { zv::guarded([this] { DBCheckBox1Click(); }); });

    for (data::DBNumberEdit* tutar : {ui->CalcTUTARANA, ui->CalcTUTARUCRET, ui->CalcTUTARKOMISYON})
        connect(tutar, &data::DBNumberEdit::changed, this, [this] { zv::guarded([this] { JvDBCalcEdit2Change(); }); });

    connect(ui->SpeedSONISLEMAC, &QToolButton::clicked, this,
            [this] { zv::guarded([this] { SpeedSONISLEMACClick(); }); });
    connect(ui->SpeedSONISLESIL, &QToolButton::clicked, this,
            [this] { zv::guarded([this] { SpeedSONISLESILClick(); }); });
    connect(ui->SpeedSONISLETEMIZLE, &QToolButton::clicked, this,
            [this] { zv::guarded([this] { SpeedSONISLETEMIZLEClick(); }); });
    connect(ui->ASRXDBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { zv::guarded([this] { SpeedSONISLEMACClick(); }); });

    // Enter moves on; leaving an installation-number box undoes its highlight.
    for (QWidget* w : ui->PanelKART->findChildren<QWidget*>())
        if (dynamic_cast<data::DataAware*>(w) || w == ui->DateEditTARIH || w == ui->TimeEditSAAT)
            w->installEventFilter(this);
    ui->DateEditTARIH->setDataSource(&Islem_Ds_S);
    ui->TimeEditSAAT->setDataSource(&Islem_Ds_S);

    // The audit strip follows the record.
    connect(&Islem_Ds_S, &data::DataSource::recordChanged, this, [this](data::Field* alan) {
        if (!alan || alan->name() == u"KAYDEDEN" || alan->name() == u"DEGISTIREN"
            || alan->name() == u"DEGISTIRME_TARIHI")
            denetimSeridiGoster();
    });
    connect(&Islem_Ds_S, &data::DataSource::reset, this, [this] { denetimSeridiGoster(); });

    ui->ASRXDBGrid1->setDataSource(&Sepet_Q_S);
    ui->ASRXDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Odd rows light blue, even ones light yellow; date, time, installation
    // number and key centred.
    SatirRenkleri(*ui->ASRXDBGrid1, QColor(0xD2, 0xE3, 0xFF), QColor(0xFF, 0xFF, 0xCA));
    // The date and time columns are as wide as their texts in this platform's
    // font ("13.12.2026", "00:09:55"), so that neither is cut short. The total
    // follows the time, so that the list shows it without scrolling sideways.
    grid::GridColumns kolonlar = {
        gridKolonu(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 85),
        gridKolonu(QStringLiteral("SAAT"), QStringLiteral("Saat"), 65),
        gridKolonu(QStringLiteral("TUTAR_TOPLAM"), QStringLiteral("Genel Toplam"), 90),
        gridKolonu(QStringLiteral("ADI_SOYADI"), QStringLiteral("Müşteri Adı Soyadı"), 200),
        gridKolonu(QStringLiteral("TESISAT_NO"), QStringLiteral("Tesisat no"), 150),
        gridKolonu(QStringLiteral("BLKODU"), QStringLiteral("Bil.Kodu"), 64),
    };
    for (grid::GridColumn& kolon : kolonlar)
        kolon.readOnly = true;
    KolonlariOrtala(
        kolonlar,
        {QStringLiteral("TARIH"), QStringLiteral("SAAT"), QStringLiteral("TESISAT_NO"), QStringLiteral("BLKODU")});
    ui->ASRXDBGrid1->setColumns(kolonlar);
}

// ---------------------------------------------------------------- controls

QWidget* TK_IslemF::tesisatKutusu() const
{
    return ui->JvDBMaskEdit1->isVisibleTo(const_cast<TK_IslemF*>(this)) ? static_cast<QWidget*>(ui->JvDBMaskEdit1)
                                                                        : static_cast<QWidget*>(ui->DBEditTESISATNO);
}

// ---------------------------------------------------------------- messages

bool TK_IslemF::event(QEvent* event)
{
    if (AyarYuklemeMesaji(event, [&] { WMDefaultAyarYukle(forms::mesajWParam(event), forms::mesajLParam(event)); }))
        return true;
    if (event->type() == forms::WM_DATASETLOCATE) {
        // The opener brought this window forward for the record handed over:
        // that hand-over is used up, so the next window does not open it again.
        session::oturum().AcilacakKayitKodu = 0;
        return true;
    }
    return TKayitKarti::event(event);
}

void TK_IslemF::WMDefaultAyarYukle(qint64 wParam, qint64 lParam)
{
    if (session::oturum().AcilacakKayitKodu != 0) {
        const app::KayitKodu kod = session::oturum().AcilacakKayitKodu;
        session::oturum().AcilacakKayitKodu = 0;
        Kayit.kayitAc(kod);
    } else {
        Kayit.kayitAc(std::nullopt);
    }
    if (wParam == 1) {
        if (lParam > 0)
            SonIslemTuru = int(lParam);
        Islem_Ds.insert();
    }
    SonIslemleriGoster();
}

// ---------------------------------------------------------------- showing

void TK_IslemF::showEvent(QShowEvent* event)
{
    TKayitKarti::showEvent(event);
    if (m_ilkGosterim) {
        m_ilkGosterim = false;
        zv::guarded([this] { FormShow(); });
    }
}

void TK_IslemF::FormShow()
{
    for (data::DBNumberEdit* tutar : {ui->CalcTUTARANA, ui->CalcTUTARUCRET, ui->CalcTUTARKOMISYON, ui->CalcTUTARTOPLAM})
        tutar->setDecimals(forms::OndalikHane);
    for (const char* ad : kTutarlar)
        forms::setFieldFormat(Islem_Ds.fieldByName(QString::fromLatin1(ad)), forms::ParaFormati);
    forms::setFieldFormat(Kayit.Sepet_Q.fieldByName(QStringLiteral("TUTAR_TOPLAM")), forms::ParaFormati);
    KontrolleriYenile();
    ui->EditADISOYADI->setFocus();
    Islem_DsAfterScroll();
}

void TK_IslemF::KontrolleriYenile()
{
    turListesiDoldur(false);
    ComboISLEMTURUChange();
    hesapListesiDoldur(TIslemKaydi::HesapListesi::Odeme, false);
    hesapListesiDoldur(TIslemKaydi::HesapListesi::Tahsilat, false);
    CheckODENDIClick();
    CheckTAHSILEDILDIClick();
    DBCheckBox1Click();
    OncekiIslemleriGoster();
    CalismaTarihiOku();
}

void TK_IslemF::CalismaTarihiOku()
{
    const QDate menuTarihi = MenuCalismaTarihi();
    CalismaTarihi = menuTarihi.isValid() ? menuTarihi : Kayit.sunucuTarihi();
}

// ---------------------------------------------------------------- lists and type

void TK_IslemF::ComboISLEMTURUEnter()
{
    // Entering the box reads the types afresh: another computer may have
    // changed them.
    Kayit.turuUnut();
    turListesiDoldur(true);
}

void TK_IslemF::turListesiDoldur(bool zorla)
{
    if (const auto liste = Kayit.turListesi(zorla, KayitSurumu(QStringLiteral("ISLEMTUR"))))
        ui->ComboISLEMTURU->setItemsValues(liste->adlar, liste->kodlar);
}

void TK_IslemF::hesapListesiDoldur(TIslemKaydi::HesapListesi liste, bool zorla)
{
    data::DBComboBox* combo =
        liste == TIslemKaydi::HesapListesi::Tahsilat ? ui->ComboTAHSILATHESABI : ui->ComboODEMEHESABI;
    if (const auto hesaplar = Kayit.hesapListesi(liste, zorla, KayitSurumu(QStringLiteral("HESAP"))))
        combo->setItemsValues(hesaplar->adlar, hesaplar->kodlar);
}

void TK_IslemF::ComboTAHSILATHESABIEnter()
{
    hesapListesiDoldur(TIslemKaydi::HesapListesi::Tahsilat, true);
}

void TK_IslemF::ComboODEMEHESABIEnter()
{
    hesapListesiDoldur(TIslemKaydi::HesapListesi::Odeme, true);
}

void TK_IslemF::ComboISLEMTURUChange(bool bedelsizdenCagrildi)
{
    data::DBComboBox* combo = ui->ComboISLEMTURU;
    if (combo->count() == 0 || combo->currentIndex() < 0)
        return;
    // The type's row is read again when another type is picked or a type card
    // stored types since.
    Kayit.turuOku(combo->selectedValue(), KayitSurumu(QStringLiteral("ISLEMTUR")));

    // The installation number shows through the type's mask, or plainly.
    const QString maske = Kayit.tesisatMaskesi();
    if (!maske.trimmed().isEmpty()) {
        ui->DBEditTESISATNO->hide();
        ui->JvDBMaskEdit1->setEditMask(maske);
        ui->JvDBMaskEdit1->show();
    } else {
        ui->JvDBMaskEdit1->hide();
        ui->JvDBMaskEdit1->setEditMask(QString());
        ui->DBEditTESISATNO->show();
    }

    if (!Islem_Ds.editing())
        return;
    // The fee is reckoned on the amount shown, typed input included.
    Islem_Ds_S.updateRecord();
    Kayit.turuUygula(bedelsizdenCagrildi, ui->DBCheckBox1->hasFocus(),
                     [this](TIslemKaydi::HesapListesi liste) { hesapListesiDoldur(liste, false); });
    OncekiIslemleriGoster();
}

void TK_IslemF::ComboTAHSILATHESABIChange()
{
    if (!Islem_Ds.editing() || ui->ComboTAHSILATHESABI->currentIndex() < 0)
        return;
    Kayit.komisyonuUygula(ui->ComboTAHSILATHESABI->selectedValue(), ui->CalcTUTARANA->value());
}

void TK_IslemF::JvDBCalcEdit2Change()
{
    Kayit.toplamiYaz(ui->CalcTUTARANA->value(), ui->CalcTUTARUCRET->value(), ui->CalcTUTARKOMISYON->value());
}

void TK_IslemF::ComboTAHSILATTIPIChange()
{
    if (!Islem_Ds.editing())
        return;
    // An account of the former kind must not stay in the record either.
    ui->ComboTAHSILATHESABI->clearItems();
    Kayit.hesapListesiBosaldi(TIslemKaydi::HesapListesi::Tahsilat);
    Kayit.tahsilatTipiDegisti();
    ComboTAHSILATHESABIChange();
}

void TK_IslemF::ComboODEMETIPIChange()
{
    if (!Islem_Ds.editing())
        return;
    ui->ComboODEMEHESABI->clearItems();
    Kayit.hesapListesiBosaldi(TIslemKaydi::HesapListesi::Odeme);
    Kayit.odemeTipiDegisti();
}

// ---------------------------------------------------------------- check boxes

bool TK_IslemF::yeniKayitKuruluyor(const data::DBCheckBox& kutu) const
{
    // A new record starts blank and takes its defaults at once after-insert:
    // until then its boxes stand empty for a moment only.
    const Field* alan = kutu.field();
    return m_yeniKayitBasliyor && !kutu.isChecked() && alan && alan->isNull()
        && Islem_Ds.state() == data::DataSetState::Insert;
}

void TK_IslemF::kutuyuYaz(data::DBCheckBox& kutu)
{
    // A box the user ticks writes its field at once, so that the steps below
    // and the checks of a save see the new state.
    Field* alan = kutu.field();
    if (!alan || !Islem_Ds.editing())
        return;
    const int deger = kutu.isChecked() ? 1 : 0;
    if (alan->isNull() || alan->asInteger() != deger)
        alan->setAsInteger(deger);
}

void TK_IslemF::CheckTAHSILEDILDIClick()
{
    data::DBCheckBox* kutu = ui->CheckTAHSILEDILDI;
    // The group keeps its place while a new record is set up, so that the card
    // is not laid out and drawn twice for it.
    if (yeniKayitKuruluyor(*kutu))
        return;
    kutuyuYaz(*kutu);
    ui->GroupTAHSILAT->setVisible(kutu->isChecked());
    if (!kutu->isChecked())
        Kayit.tahsilatKaldirildi();
}

void TK_IslemF::CheckODENDIClick()
{
    data::DBCheckBox* kutu = ui->CheckODENDI;
    if (yeniKayitKuruluyor(*kutu))
        return;
    kutuyuYaz(*kutu);
    ui->GroupODEME->setVisible(kutu->isChecked());
    if (!kutu->isChecked())
        Kayit.odemeKaldirildi();
}

void TK_IslemF::DBCheckBox1Click()
{
    data::DBCheckBox* kutu = ui->DBCheckBox1;
    kutuyuYaz(*kutu);
    ui->CalcTUTARUCRET->setEnabled(!kutu->isChecked());
    if (!Islem_Ds.editing() || m_bedelsizIsleniyor)
        return;
    const QScopedValueRollback<bool> isleniyor(m_bedelsizIsleniyor, true);
    if (kutu->isChecked())
        Islem_Ds.fieldByName(QStringLiteral("TUTAR_UCRET")).setAsFloat(0);
    else
        ComboISLEMTURUChange(true);
}

// ---------------------------------------------------------------- keys and focus

bool TK_IslemF::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* etiket = dynamic_cast<GecmisEtiketi*>(watched)) {
        switch (event->type()) {
        case QEvent::Enter:
            etiket->renklendir(true);
            break;
        case QEvent::Leave:
            etiket->renklendir(false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                zv::guarded([&] { TesisatNoSec(etiket); });
                return true;
            }
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    auto* kontrol = qobject_cast<QWidget*>(watched);
    if (kontrol && event->type() == QEvent::KeyPress) {
        const auto* tus = static_cast<QKeyEvent*>(event);
        const bool enter = tus->key() == Qt::Key_Return || tus->key() == Qt::Key_Enter;
        const auto* combo = qobject_cast<QComboBox*>(kontrol);
        if (enter && !(tus->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && !(combo && combo->view()->isVisible())) {
            zv::guarded([&] { enterTusu(kontrol); });
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && (watched == ui->DBEditTESISATNO || watched == ui->JvDBMaskEdit1))
        tesisatGorunumunuGeriAl();
    return QWidget::eventFilter(watched, event);
}

void TK_IslemF::enterTusu(QWidget* kaynak)
{
    QWidget* hedef = ui->EditADISOYADI;
    if (kaynak == ui->ComboISLEMTURU) {
        hedef = ui->EditADISOYADI;
    } else if (kaynak == ui->EditADISOYADI) {
        // Enter in the name box first shows the customer's earlier numbers,
        // looked up while the user goes on.
        ui->EditADISOYADI->dataLink().updateRecord();
        oncekiIslemleriAra();
        hedef = tesisatKutusu();
    } else if (kaynak == ui->DBEditTESISATNO || kaynak == ui->JvDBMaskEdit1) {
        hedef = ui->EditFATURANO;
    } else if (kaynak == ui->EditFATURANO) {
        hedef = ui->CalcTUTARANA;
    } else if (kaynak == ui->CalcTUTARANA) {
        hedef = ui->CalcTUTARUCRET->isEnabled() ? static_cast<QWidget*>(ui->CalcTUTARUCRET)
                                                : static_cast<QWidget*>(ui->EditADISOYADI);
    }
    hedef->setFocus(Qt::TabFocusReason);
}

void TK_IslemF::JvDBMaskEdit1Exit()
{
    for (QWidget* kutu : std::initializer_list<QWidget*>{ui->DBEditTESISATNO, ui->JvDBMaskEdit1}) {
        kutu->setFont(font());
        QPalette renkler = kutu->palette();
        renkler.setColor(QPalette::Base, kKartAnaAlanRengi);
        renkler.setColor(QPalette::Text, palette().color(QPalette::Text));
        kutu->setPalette(renkler);
    }
}

void TK_IslemF::tesisatGorunumunuGeriAl()
{
    // Only a box a history label highlighted has anything to undo: the boxes
    // are not restyled and repainted after every save.
    if (std::exchange(m_tesisatVurgulu, false))
        JvDBMaskEdit1Exit();
}

// ---------------------------------------------------------------- data-set events

void TK_IslemF::Islem_DsBeforeInsert()
{
    YetkiGerekli(app::YetkiRedEkle, kIslemEkle);
    // The controls show the new record once its defaults are set (after-insert),
    // not first blank and then field by field: one refresh and one repaint of
    // what changed.
    m_yeniKayitBasliyor = true;
    Islem_Ds.disableControls();
}

void TK_IslemF::yeniKaydiGoster()
{
    if (std::exchange(m_yeniKayitBasliyor, false))
        Islem_Ds.enableControls();
}

void TK_IslemF::Islem_DsAfterInsert()
{
    {
        // Shown also when a default cannot be set.
        const auto goster = qScopeGuard([this] { yeniKaydiGoster(); });
        data::EditableDataSet& ayar = app::D_Genel->Ayar_Ds;
        if (!ayar.active())
            ayar.open();
        // The date shown in the working-date box now, not the one read earlier.
        CalismaTarihiOku();
        Kayit.yeniKayitVarsayilanlari(SonIslemTuru, ui->ComboISLEMTURU->values(), ayar, session::oturum().KullaniciAdi,
                                      CalismaTarihi);
    }
    ui->EditADISOYADI->setFocus();
}

void TK_IslemF::Islem_DsBeforeEdit()
{
    YetkiGerekli(app::YetkiRedDuzenle, kIslemDuzenle);
}

void TK_IslemF::Islem_DsBeforePost()
{
    if (const std::optional<TIslemKaydi::Eksik> eksik = Kayit.eksik()) {
        QWidget* kontrol = eksikKontrolu(eksik->alan);
        if (!kontrol->isVisible())
            kontrol->show();
        forms::BilgiVerDur(true, eksik->mesaj, session::oturum().MesajTipi, kontrol);
    }
    // A receipt number another row holds already is refused by the database's
    // unique index on its Turkish upper case, in the same round trip as the
    // store: kayitHatasi answers it with its message on the receipt box.
    Kayit.denetimAlanlariniYaz(session::oturum().KullaniciAdi, Kayit.sunucuTarihi());
}

QWidget* TK_IslemF::eksikKontrolu(TIslemKaydi::Alan alan) const
{
    switch (alan) {
    case TIslemKaydi::Alan::MakbuzNo:
        return ui->EditMAKBUZNO;
    case TIslemKaydi::Alan::Tarih:
        return ui->DateEditTARIH;
    case TIslemKaydi::Alan::IslemTuru:
        return ui->ComboISLEMTURU;
    case TIslemKaydi::Alan::AdSoyad:
        return ui->EditADISOYADI;
    case TIslemKaydi::Alan::TesisatNo:
        return tesisatKutusu();
    case TIslemKaydi::Alan::TutarAna:
        return ui->CalcTUTARANA;
    case TIslemKaydi::Alan::TutarUcret:
        return ui->CalcTUTARUCRET;
    }
    return ui->EditADISOYADI;
}

void TK_IslemF::Islem_DsAfterPost()
{
    SonIslemTuru = int(Kayit.alanSayisi("BLITKODU"));
    Kayit.sonIslemEkle();
    SonIslemleriGoster();
    tesisatGorunumunuGeriAl();
    const int sonra = m_takipsizKayit ? 0 : Kayit.kayitSonrasi();
    if (m_takipsizKayit) {
        // The print command's own save: the receipt of this row comes next.
    } else if (sonra == 2) {
        MakbuzBasilacak = Kayit.otomatikMakbuz();
        pencereyiKapat();
    } else if (sonra == 1) {
        if (zv::guarded([this] { Islem_Ds.insert(); }))
            forms::BilgiVer(QStringLiteral("Yeni işlem bilgilerini giriniz."), session::oturum().MesajTipi,
                            ui->EditADISOYADI);
    }
}

void TK_IslemF::Islem_DsAfterCancel()
{
    Islem_DsAfterScroll();
    tesisatGorunumunuGeriAl();
}

void TK_IslemF::Islem_DsBeforeDelete()
{
    SilmeyiOnayla(kIslemSil);
    SonIslemCikar(app::anahtarMetni(Islem_Ds.fieldByName(QStringLiteral("BLKODU")).asLargeInt()));
}

void TK_IslemF::Islem_DsAfterDelete()
{
    tesisatGorunumunuGeriAl();
}

void TK_IslemF::kayitHatasi(const std::exception& hata, bool onayHatasi)
{
    // The database refuses a second row with a receipt number already stored
    // (in Turkish upper case, the unique index ISLEM_MAKBUZ_NO_TEKIL): the one
    // duplicate-receipt check.
    const auto* veritabaniHatasi = dynamic_cast<const fb::Error*>(&hata);
    if (!onayHatasi && veritabaniHatasi && veritabaniHatasi->hasCode(isc_no_dup))
        forms::BilgiVerDur(true, QStringLiteral("Aynı makbuz numarası daha önce kullanılmış."),
                           session::oturum().MesajTipi, ui->EditMAKBUZNO);
    if (!onayHatasi)
        return;
    // The commit failed and was rolled back: nothing of this save or delete is
    // in the database. A record being saved stays in edit with its values.
    const QString mesaj = Islem_Ds.editing()
        ? QStringLiteral("İşlem kaydedilemedi: veritabanı kaydı onaylamadı. Bilgiler formda "
                         "duruyor; yeniden kaydedebilirsiniz.")
        : QStringLiteral("İşlem silinemedi: veritabanı silmeyi onaylamadı.");
    forms::BilgiVerDur(true, mesaj, session::oturum().MesajTipi, ui->BiDiDBNavigator1);
}

void TK_IslemF::Islem_DsAfterScroll()
{
    if (m_yenileniyor)
        return;
    const QScopedValueRollback<bool> yenileniyor(m_yenileniyor, true);
    KontrolleriYenile();
    tesisatGorunumunuGeriAl();
    const QString ad = Islem_Ds.active() && !Islem_Ds.isEmpty()
        ? Islem_Ds.fieldByName(QStringLiteral("ADI_SOYADI")).asString().trimmed()
        : QString();
    ui->KVFormHeader1->setTitle(ad.isEmpty() ? QStringLiteral("Yeni İşlem")
                                             : QStringLiteral("İşlem Kayıt [") + ad + QLatin1Char(']'));
    denetimSeridiGoster();
}

void TK_IslemF::denetimSeridiGoster()
{
    QString kaydeden;
    QString degistiren;
    QString tarih;
    if (Islem_Ds.active() && !Islem_Ds.isEmpty()) {
        kaydeden = Islem_Ds.fieldByName(QStringLiteral("KAYDEDEN")).asString();
        degistiren = Islem_Ds.fieldByName(QStringLiteral("DEGISTIREN")).asString();
        const Field& degistirme = Islem_Ds.fieldByName(QStringLiteral("DEGISTIRME_TARIHI"));
        if (!degistirme.isNull())
            tarih = degistirme.asDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    ui->LabelKAYDEDEN->setText(QStringLiteral("Kaydeden : ") + kaydeden);
    ui->LabelDEGISTIREN->setText(QStringLiteral("Değiştiren : ") + degistiren + QStringLiteral(" - ") + tarih);
}

// ---------------------------------------------------------------- commands

void TK_IslemF::setBaglantilar(IslemPenceresiBaglantilari* baglantilar)
{
    m_baglantilar = baglantilar;
    if (QAction* ara = findChild<QAction*>(QStringLiteral("IslemAra")))
        ara->setEnabled(m_baglantilar != nullptr);
}

void TK_IslemF::IslemAraExecute()
{
    if (!m_baglantilar || !forms::KaydetSor(Islem_Ds))
        return;
    m_baglantilar->islemAra(*this);
    if (session::oturum().AramaSonucKodu > 0) {
        Kayit.kayitAc(session::oturum().AramaSonucKodu);
        KontrolleriYenile();
    }
}

void TK_IslemF::MakbuzYazdirExecute()
{
    if (!Islem_Ds.active() || Islem_Ds.isEmpty())
        return;
    MakbuzBasilacak = false;
    if (m_baglantilar)
        m_baglantilar->raporMenusuAc(*ui->ToolButtonMakbuzYazdir);
}

void TK_IslemF::KisayollarExecute()
{
    settings::KisayolFormAc(ActionKS());
}

void TK_IslemF::KapatExecute()
{
    pencereyiKapat();
}

void TK_IslemF::pencereyiKapat()
{
    // Closed once the current event is done: the data set that asked for it may
    // still be on the way out of its post.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The receipt of a save that closes the window prints first. Marked
            // printed and reported only when it did print; when the mark
            // cannot be stored the window stays.
            bool gonderildi = false;
            if (std::exchange(MakbuzBasilacak, false)) {
                bool isaretlendi = true;
                gonderildi = Kayit.makbuz().basVeIsaretle(
                    [this] { return m_baglantilar && m_baglantilar->makbuzYazdir(*this); }, isaretlendi);
                if (!isaretlendi)
                    return;
            }
            const bool kapandi = shell::ChildFormKapat(*this);
            // Said after the close has put away the window's own balloons.
            if (gonderildi)
                makbuzGonderildiDe(kapandi);
        },
        Qt::QueuedConnection);
}

void TK_IslemF::DsPriorExecute(QObject* trigger)
{
    app::KayitGez(trigger, ListeDs.data(), Islem_Ds, kTablo, QStringLiteral("BLKODU"));
}

void TK_IslemF::closeEvent(QCloseEvent* event)
{
    TKayitKarti::closeEvent(event);
    if (!event->isAccepted())
        return;
    Kayit.SonIslemler.temizle();
    // The settings row's mirror of the counter still owed goes with the
    // window's last commit.
    if (Kayit.aynaYazilacak())
        zv::guarded([this] { Kayit.islemiBitir(); });
}

// ---------------------------------------------------------------- customer history

QList<QLabel*> TK_IslemF::oncekiIslemEtiketleri() const
{
    return ui->ScrollONCEKIIcerik->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

QString TK_IslemF::oncekiIslemlerSql() const
{
    const QVariant tur =
        ui->ComboISLEMTURU->currentIndex() < 0 ? QVariant() : QVariant(ui->ComboISLEMTURU->selectedValue());
    return Kayit.oncekiIslemlerSql(tur, ui->EditADISOYADI->text(), session::oturum().VeritabaniCollate);
}

void TK_IslemF::OncekiIslemleriGoster()
{
    const QString ad = ui->EditADISOYADI->text().trimmed();
    if (ad.isEmpty()) {
        qDeleteAll(oncekiIslemEtiketleri());
        m_gosterilenGecmis.clear();
        return;
    }
    if (ui->ComboISLEMTURU->currentIndex() < 0)
        return;

    const QString sql = oncekiIslemlerSql();
    oncekiIslemleriYerlestir(sql, Kayit.oncekiIslemleriOku(sql), false);
}

void TK_IslemF::oncekiIslemleriAra()
{
    // The panel shows the history of this name, type and record already: no
    // lookup. Otherwise it is looked up while the user goes on typing.
    const QString sql = oncekiIslemlerSql();
    if (sql.isEmpty()) {
        OncekiIslemleriGoster();
        return;
    }
    if (sql == m_gosterilenGecmis)
        return;
    Kayit.oncekiIslemleriAra(sql, [this](const QString& aranan, const QList<OncekiIslem>& satirlar) {
        // An answer for another name, type or record than the one shown now, or
        // for a record saved or given up meanwhile, comes too late: the user has
        // moved on.
        if (Islem_Ds.editing() && aranan == oncekiIslemlerSql())
            oncekiIslemleriYerlestir(aranan, satirlar, true);
    });
}

void TK_IslemF::oncekiIslemleriYerlestir(const QString& sql, const QList<OncekiIslem>& satirlar, bool sonradanGeldi)
{
    const QString ad = ui->EditADISOYADI->text().trimmed();
    qDeleteAll(oncekiIslemEtiketleri());
    m_gosterilenGecmis = sql;

    QWidget* panel = ui->ScrollONCEKIIcerik;
    const auto etiketEkle = [&](int sira, const OncekiIslem& satir) {
        auto* etiket = new GecmisEtiketi(OncekiIslemEtiketi(satir.adSoyad, satir.tesisatNo), satir.tesisatNo, panel);
        etiket->setGeometry(5, 5 + 15 * sira, std::max(ui->ScrollONCEKI->width() - 25, 50), 13);
        etiket->installEventFilter(this);
        etiket->show();
    };
    if (satirlar.size() >= 2) {
        int sira = 0;
        for (const OncekiIslem& satir : satirlar)
            etiketEkle(sira++, satir);
        panel->resize(std::max(ui->ScrollONCEKI->width() - 5, 50), 10 + 15 * sira);
        if (Islem_Ds.editing())
            forms::BilgiVer(QStringLiteral("Tesisat numarasını kullanmak için tıklayın."), session::oturum().MesajTipi,
                            ui->ScrollONCEKI);
    } else if (satirlar.size() == 1) {
        const OncekiIslem& satir = satirlar.first();
        Field* tesisatAlani = Islem_Ds.active() ? Islem_Ds.findField(QStringLiteral("TESISAT_NO")) : nullptr;
        // An answer that comes later never takes the place of a number the user
        // has begun to type meanwhile.
        const auto* kutu = dynamic_cast<const data::DataAware*>(tesisatKutusu());
        const bool yaziliyor = sonradanGeldi && kutu && kutu->dataLink().isModified();
        if (Islem_Ds.editing() && tesisatAlani && bosMu(*tesisatAlani) && !yaziliyor
            && !satir.tesisatNo.trimmed().isEmpty() && AyniMusteri(ad, satir.adSoyad)) {
            tesisatAlani->setAsString(satir.tesisatNo);
            forms::BilgiVer(QStringLiteral("Kişinin önceki işlemlerinin tesisat numarası kullanıldı."),
                            session::oturum().MesajTipi, tesisatKutusu());
        } else if (!satir.tesisatNo.trimmed().isEmpty()) {
            etiketEkle(0, satir);
        }
    }
}

void TK_IslemF::TesisatNoSec(QLabel* etiket)
{
    if (!Islem_Ds.active())
        return;
    if (!Islem_Ds.editing())
        Islem_Ds.edit();
    Islem_Ds.fieldByName(QStringLiteral("TESISAT_NO")).setAsString(etiket->property("tesisatNo").toString());
    QWidget* kutu = tesisatKutusu();
    m_tesisatVurgulu = true;
    QFont yazi = kutu->font();
    yazi.setBold(true);
    yazi.setPointSize(11);
    kutu->setFont(yazi);
    QPalette renkler = kutu->palette();
    renkler.setColor(QPalette::Base, palette().color(QPalette::Window));
    renkler.setColor(QPalette::Text, Qt::red);
    kutu->setPalette(renkler);
    kutu->setFocus();
    if (auto* satir = qobject_cast<QLineEdit*>(kutu))
        satir->selectAll();
}

// ---------------------------------------------------------------- recent transactions

void TK_IslemF::SonIslemCikar(const QString& kod)
{
    if (Kayit.sonIslemCikar(kod.toLongLong()))
        SonIslemleriGoster();
}

void TK_IslemF::SonIslemleriGoster()
{
    const std::array<QLabel*, 4> etiketler{ui->LabelTOPLAMANA, ui->LabelTOPLAMUCRET, ui->LabelTOPLAMKOMISYON,
                                           ui->LabelTOPLAMGENEL};
    if (Kayit.SonIslemler.bos()) {
        // An empty list shows neither rows nor totals.
        Kayit.Sepet_Q.close();
        for (QLabel* etiket : etiketler)
            etiket->clear();
        return;
    }
    const SonIslemTutarlari& toplam = Kayit.SonIslemler.toplamlar();
    const double degerler[] = {toplam.ana, toplam.ucret, toplam.komisyon, toplam.toplam};
    for (std::size_t i = 0; i < etiketler.size(); ++i)
        etiketler[i]->setText(forms::formatFloat(forms::ParaFormati, degerler[i]));
}

void TK_IslemF::SpeedSONISLEMACClick()
{
    if (!Kayit.Sepet_Q.active() || Kayit.Sepet_Q.isEmpty())
        return;
    // The record shown may hold unsaved work: ask before replacing it.
    if (!forms::KaydetSor(Islem_Ds))
        return;
    Kayit.kayitAc(Kayit.Sepet_Q.fieldByName(QStringLiteral("BLKODU")).asLargeInt());
}

void TK_IslemF::SpeedSONISLESILClick()
{
    if (!Kayit.Sepet_Q.active() || Kayit.Sepet_Q.isEmpty())
        return;
    SonIslemCikar(app::anahtarMetni(Kayit.Sepet_Q.fieldByName(QStringLiteral("BLKODU")).asLargeInt()));
    SonIslemleriGoster();
}

void TK_IslemF::SpeedSONISLETEMIZLEClick()
{
    if (Kayit.SonIslemler.bos())
        return;
    if (forms::SoruSor(forms::PlainQuestion, QStringLiteral("Son işlem listesi temizlensin mi ?")) != forms::AnswerYes)
        return;
    Kayit.SonIslemler.temizle();
    SonIslemleriGoster();
}

// ---------------------------------------------------------------- opening

QWidget* YeniIslemFormuAc()
{
    return forms::MDIFormAc(K_IslemF, true, true, 0);
}

} // namespace zv::records

// ---------------------------------------------------------------- receipt

namespace zv::records {

namespace {

// The text a list box shows, when its list is not empty.
QString kutuMetni(const data::DBComboBox& kutu)
{
    return kutu.count() > 0 ? kutu.currentText() : QString();
}

} // namespace

MakbuzMetinleri TK_IslemF::makbuzMetinleri() const
{
    const QString tur = Islem_Ds.fieldByName(QStringLiteral("BLITKODU")).asString().trimmed();
    const int turSirasi = int(ui->ComboISLEMTURU->values().indexOf(tur));
    return {turSirasi < 0 ? QString() : ui->ComboISLEMTURU->itemText(turSirasi), kutuMetni(*ui->ComboTAHSILATHESABI),
            kutuMetni(*ui->ComboODEMEHESABI)};
}

bool TK_IslemF::MakbuzuYazdir(const std::function<bool()>& yazdir)
{
    return Kayit.makbuz().menudenYazdir(
        yazdir,
        [this] {
            const QScopedValueRollback<bool> takipsiz(m_takipsizKayit, true);
            Islem_Ds.post();
        },
        ui->BiDiDBNavigator1);
}

void TK_IslemF::makbuzGonderildiDe(bool kapandi)
{
    // A balloon on the closing window's own button would go with the window
    // before anyone read it: it hangs from the main window's menu bar instead,
    // which stays and leaves room below it.
    QWidget* yer = ui->ToolButtonMakbuzYazdir;
    if (kapandi)
        if (auto* ana = qobject_cast<QMainWindow*>(window()); ana && ana->menuWidget())
            yer = ana->menuWidget();
    forms::BilgiVer(QStringLiteral("Makbuz yazıcıya gönderildi."), session::oturum().MesajTipi, yer);
}

} // namespace zv::records
