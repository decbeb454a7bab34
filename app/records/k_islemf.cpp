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

#include "reports/service/kvrapor.h"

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
#include <QMainWindow>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTime>
#include <QTimer>

#include <utility>

namespace zv::records {

namespace {

using data::DataSet;
using data::Field;
using data::FieldType;

const QString kTablo = QStringLiteral("ISLEM");

// The text a list box shows, when its list is not empty.
QString kutuMetni(const data::DBComboBox& kutu)
{
    return kutu.count() > 0 ? kutu.currentText() : QString();
}

// The lists' texts of the current row, for the receipt.
MakbuzMetinleri makbuzMetinleri(const data::DataSet& islem, const Ui::TK_IslemF& ui)
{
    const QString tur = islem.fieldByName(QStringLiteral("BLITKODU")).asString().trimmed();
    const int turSirasi = int(ui.ComboISLEMTURU->values().indexOf(tur));
    return {turSirasi < 0 ? QString() : ui.ComboISLEMTURU->itemText(turSirasi), kutuMetni(*ui.ComboTAHSILATHESABI),
            kutuMetni(*ui.ComboODEMEHESABI)};
}

} // namespace

// ---------------------------------------------------------------- creation

TK_IslemF::TK_IslemF(QWidget* parent)
    : TKayitKarti(kTablo, parent)
    , Islem_Ds(m_ds)
    , Kayit(
          Islem_Ds, *m_tr, *app::D_Genel, [this] { return makbuzMetinleri(Islem_Ds, *ui); }, this)
    , Gecmis(Kayit, this)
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
    m_source.setParent(this);
    Islem_Ds.setObjectName(QStringLiteral("Islem_Ds"));
    m_source.setObjectName(QStringLiteral("Islem_Ds_S"));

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

    // Enter moves on; leaving an installation-number box undoes its highlight.
    for (QWidget* w : ui->PanelKART->findChildren<QWidget*>())
        if (dynamic_cast<data::DataAware*>(w) || w == ui->DateEditTARIH || w == ui->TimeEditSAAT)
            w->installEventFilter(this);
    ui->DateEditTARIH->setDataSource(&m_source);
    ui->TimeEditSAAT->setDataSource(&m_source);

    // The audit strip follows the record.
    connect(&m_source, &data::DataSource::recordChanged, this, [this](data::Field* alan) {
        if (!alan || alan->name() == u"KAYDEDEN" || alan->name() == u"DEGISTIREN"
            || alan->name() == u"DEGISTIRME_TARIHI")
            denetimSeridiGoster();
    });
    connect(&m_source, &data::DataSource::reset, this, [this] { denetimSeridiGoster(); });

    // The panels beside and under the card.
    Gecmis.bagla(*ui, [this] { return tesisatKutusu(); });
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
    Gecmis.SonIslemleriGoster();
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
    Gecmis.OncekiIslemleriGoster();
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
    m_source.updateRecord();
    Kayit.turuUygula(bedelsizdenCagrildi, ui->DBCheckBox1->hasFocus(),
                     [this](TIslemKaydi::HesapListesi liste) { hesapListesiDoldur(liste, false); });
    Gecmis.OncekiIslemleriGoster();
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

namespace {

// A box the user ticks writes its field at once while the record is edited
// (islem), so that the steps below and the checks of a save see the new state.
void kutuyuYaz(data::DBCheckBox& kutu, const DataSet& islem)
{
    Field* alan = kutu.field();
    if (!alan || !islem.editing())
        return;
    const int deger = kutu.isChecked() ? 1 : 0;
    if (alan->isNull() || alan->asInteger() != deger)
        alan->setAsInteger(deger);
}

} // namespace

void TK_IslemF::CheckTAHSILEDILDIClick()
{
    data::DBCheckBox* kutu = ui->CheckTAHSILEDILDI;
    // The group keeps its place while a new record is set up, so that the card
    // is not laid out and drawn twice for it.
    if (yeniKayitKuruluyor(*kutu))
        return;
    kutuyuYaz(*kutu, Islem_Ds);
    ui->GroupTAHSILAT->setVisible(kutu->isChecked());
    if (!kutu->isChecked())
        Kayit.tahsilatKaldirildi();
}

void TK_IslemF::CheckODENDIClick()
{
    data::DBCheckBox* kutu = ui->CheckODENDI;
    if (yeniKayitKuruluyor(*kutu))
        return;
    kutuyuYaz(*kutu, Islem_Ds);
    ui->GroupODEME->setVisible(kutu->isChecked());
    if (!kutu->isChecked())
        Kayit.odemeKaldirildi();
}

void TK_IslemF::DBCheckBox1Click()
{
    data::DBCheckBox* kutu = ui->DBCheckBox1;
    kutuyuYaz(*kutu, Islem_Ds);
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
        Gecmis.tesisatGorunumunuGeriAl();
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
        Gecmis.oncekiIslemleriAra();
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
    Gecmis.SonIslemleriGoster();
    Gecmis.tesisatGorunumunuGeriAl();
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
    Gecmis.tesisatGorunumunuGeriAl();
}

void TK_IslemF::Islem_DsBeforeDelete()
{
    SilmeyiOnayla(kIslemSil);
    Gecmis.SonIslemCikar(app::anahtarMetni(Islem_Ds.fieldByName(QStringLiteral("BLKODU")).asLargeInt()));
}

void TK_IslemF::Islem_DsAfterDelete()
{
    Gecmis.tesisatGorunumunuGeriAl();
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
    Gecmis.tesisatGorunumunuGeriAl();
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

void TK_IslemF::setBaglantilar(IslemPenceresiBaglantilari* baglantilar, reports::TKvRapor* raporServisi)
{
    m_baglantilar = baglantilar;
    m_raporServisi = raporServisi;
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
    // The menu's reports read the receipt's row, built afresh for each run.
    if (m_baglantilar)
        m_baglantilar->raporMenusuAc(*ui->ToolButtonMakbuzYazdir,
                                     {{QStringLiteral("ISLEMMAKBUZU"), [this] { return &Kayit.makbuz().rapor(); }}});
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
        this, [this] { kapanisiTamamla(m_raporServisi); }, Qt::QueuedConnection);
}

void TK_IslemF::kapanisiTamamla(reports::TKvRapor* servis)
{
    // The receipt of a save that closes the window prints first. Marked
    // printed and reported only when it did print.
    bool gonderildi = false;
    if (std::exchange(MakbuzBasilacak, false) && servis) {
        bool isaretlendi = true;
        gonderildi = Kayit.makbuz().basVeIsaretle(*servis, this, isaretlendi);
        if (!isaretlendi)
            return;
    }
    const bool kapandi = shell::ChildFormKapat(*this);
    // Said after the close has put away the window's own balloons.
    if (gonderildi)
        makbuzGonderildiDe(kapandi);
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

// ---------------------------------------------------------------- opening

QWidget* YeniIslemFormuAc()
{
    return forms::MDIFormAc(K_IslemF, true, true, 0);
}

// ---------------------------------------------------------------- receipt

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
