#include "app/records/k_hesapf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/entertab.h"
#include "app/forms/formats.h"
#include "app/forms/formmessages.h"
#include "app/forms/messages.h"
#include "app/forms/recordchecks.h"
#include "app/forms/savequestion.h"
#include "app/records/recordgrid.h"
#include "app/session/loginstate.h"

#include "library/controls/datasetaction.h"
#include "platform/core/abort.h"
#include "platform/core/guard.h"
#include "platform/data/dataerror.h"

#include "ui_k_hesapf.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace zv::records {

namespace {

using data::DataSet;
using data::FieldType;

struct AlanTanimi
{
    const char* ad;
    FieldType tip;
    int boy;
    const char* etiket;
};

// The columns of HESAP in the order of the refresh statement.
const AlanTanimi kAlanlar[] = {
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

QString alan(const char* ad)
{
    return QLatin1String(ad);
}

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
    : QWidget(parent)
    , ui(std::make_unique<Ui::TK_HesapF>())
    , m_tr(std::make_unique<fb::Transaction>(app::D_Genel->Ana_DB.attachment()))
    , m_actions(nullptr)
    , m_baglanti(app::D_Genel->Ana_DB, m_tr.get(), {&m_ds})
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    m_actions = new ActionList(this);
    m_actions->setObjectName(QStringLiteral("ActionKS"));
    m_actions->addAction(ui->Kapat);
    alanlariKur();
    olaylariKur();
    denetimleriKur();
}

TK_HesapF::~TK_HesapF()
{
    // The widgets go before the data source and data set they show.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    if (K_HesapF == this)
        K_HesapF = nullptr;
}

void TK_HesapF::alanlariKur()
{
    m_ds.setObjectName(QStringLiteral("Hesap_Ds"));
    m_source.setObjectName(QStringLiteral("Hesap_Ds_S"));
    m_ds.setTransaction(m_tr.get());
    // The events below commit and roll back, each at its step.
    m_ds.setAutoCommit(false);
    QStringList kolonlar;
    QStringList parametreler;
    QStringList atamalar;
    for (const AlanTanimi& a : kAlanlar) {
        m_ds.addField(alan(a.ad), a.tip, a.boy).setDisplayLabel(QString::fromUtf8(a.etiket));
        kolonlar << alan(a.ad);
        parametreler << QLatin1Char(':') + alan(a.ad);
        atamalar << alan(a.ad) + QStringLiteral(" = :") + alan(a.ad);
    }
    m_ds.addCalculatedField(QStringLiteral("TIP_CSTR"), FieldType::String, 50).setDisplayLabel(QStringLiteral("Tipi"));
    const QString liste = kolonlar.join(QStringLiteral(", "));
    m_ds.setSelectSql(QStringLiteral("SELECT * FROM HESAP"));
    m_ds.setInsertSql(QStringLiteral("INSERT INTO HESAP (%1) VALUES (%2)").arg(liste, parametreler.join(QStringLiteral(", "))));
    m_ds.setModifySql(QStringLiteral("UPDATE HESAP SET %1 WHERE BLKODU = :OLD_BLKODU").arg(atamalar.join(QStringLiteral(", "))));
    m_ds.setDeleteSql(QStringLiteral("DELETE FROM HESAP WHERE BLKODU = :OLD_BLKODU"));
    m_ds.setRefreshSql(QStringLiteral("SELECT %1 FROM HESAP WHERE BLKODU = :BLKODU").arg(liste));
    forms::setFieldFormat(m_ds.fieldByName(QStringLiteral("KOMISYON_ORANI")), QStringLiteral("'% ',0.00"));
    forms::setFieldFormat(m_ds.fieldByName(QStringLiteral("KOMISYON_TUTARI")), forms::ParaFormati);
    m_source.setDataSet(&m_ds);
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
    m_ds.afterPost = [this](DataSet&) { m_tr->commitRetaining(); };
    m_ds.afterDelete = [this](DataSet&) { m_tr->commitRetaining(); };
    m_ds.afterCancel = [this](DataSet&) {
        m_tr->rollbackRetaining();
        Hesap_DsAfterScroll();
    };
    // The key comes from the generator as soon as a new record starts.
    m_ds.onNewRecord = [](DataSet& ds) {
        const int kod = app::GenIdAl(app::D_Genel->NewKodu_Tr, 1, QStringLiteral("HESAP_GEN"));
        if (kod < 0)
            throw data::DataError(QStringLiteral("HESAP_GEN üretecinden yeni kayıt kodu alınamadı."));
        ds.fieldByName(QStringLiteral("BLKODU")).setValue(double(kod));
    };
}

void TK_HesapF::denetimleriKur()
{
    const QList<data::DataAware*> bagli = {ui->DBEdit1,       ui->ComboTIP,          ui->EditWEBURL,
                                            ui->CheckTAHSILAT, ui->CheckODEME,        ui->DBCheckBox1,
                                            ui->DBMemo1,       ui->EditKOMISYONORANI, ui->EditKOMISYONTUTARI};
    for (data::DataAware* denetim : bagli)
        denetim->setDataSource(&m_source);
    ArkaPlanRengi(ui->DBEdit1, kKartAnaAlanRengi);
    ArkaPlanRengi(ui->EditWEBURL, kKartAnaAlanRengi);
    ArkaPlanRengi(ui->ComboTIP, kKartAnaAlanRengi);
    ui->ComboTIP->setItemsValues(hesapTipiAdlari(),
                                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    ui->EditKOMISYONTUTARI->setDecimals(forms::OndalikHane);

    ui->ASRXDBGrid1->setDataSource(&m_source);
    KayitGridiHazirla(*ui->ASRXDBGrid1,
                      {gridKolonu(QStringLiteral("TANIM"), QStringLiteral("Hesap Tanımı"), 175),
                       gridKolonu(QStringLiteral("TIP_CSTR"), QStringLiteral("Tipi"), 100),
                       gridKolonu(QStringLiteral("KOMISYON_ORANI"), QStringLiteral("Komisyon Oranı"), 100),
                       gridKolonu(QStringLiteral("KOMISYON_TUTARI"), QStringLiteral("Komisyon Tutarı"), 100),
                       gridKolonu(QStringLiteral("WEB_URL"), QStringLiteral("Web Adresi"), 175),
                       gridKolonu(QStringLiteral("BLKODU"), QStringLiteral("Bil.Kodu"), 50)},
                      {QStringLiteral("TIP_CSTR")});

    TBiDiDBNavigator* nav = ui->BiDiDBNavigator1;
    nav->setDataSource(&m_source);
    nav->setConfirmDelete(false);
    nav->setButtonVisible(NavigateBtn::First, false);
    nav->setButtonVisible(NavigateBtn::Last, false);
    // The navigator's record actions, with their keyboard shortcuts.
    auto* actionDS = new ActionList(this);
    actionDS->setObjectName(QStringLiteral("ActionDS"));
    nav->setDataSourceAct(&m_source);
    nav->setActionList(actionDS);

    connect(ui->ComboTIP, &data::DBComboBox::userChanged, this, [this] { zv::guarded([this] { ComboTIPChange(); }); });
    connect(ui->DBCheckBox1, &QCheckBox::clicked, this, [this] { zv::guarded([this] { DBCheckBox1Click(); }); });
    // The box follows its field: after its own redisplay, the commission edits follow it.
    connect(&ui->DBCheckBox1->dataLink(), &data::FieldDataLink::dataChanged, this,
            [this] { zv::guarded([this] { DBCheckBox1Click(); }); });
    connect(ui->Kapat, &QAction::triggered, this, [this] { close(); });

    const QList<QWidget*> enterIleGecenler = {ui->DBEdit1,     ui->ComboTIP,          ui->EditWEBURL,
                                              ui->CheckTAHSILAT, ui->CheckODEME,      ui->DBCheckBox1,
                                              ui->EditKOMISYONORANI, ui->EditKOMISYONTUTARI, ui->ASRXDBGrid1};
    for (QWidget* w : enterIleGecenler)
        w->installEventFilter(this);
    ui->DBMemo1->installEventFilter(this);
}

bool TK_HesapF::event(QEvent* event)
{
    if (event->type() == forms::WM_DEFAULTAYARYUKLE) {
        zv::guarded([this] { WMDefaultAyarYukle(); });
        return true;
    }
    return QWidget::event(event);
}

bool TK_HesapF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == ui->DBMemo1) {
        ui->DBMemo1->selectAll();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* tus = static_cast<QKeyEvent*>(event);
    if (tus->key() != Qt::Key_Return && tus->key() != Qt::Key_Enter)
        return false;
    if (watched == ui->ASRXDBGrid1) {
        ui->DBEdit1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    QChar key = QLatin1Char('\r');
    forms::FormEnterTab(static_cast<QWidget*>(watched)->window(), key);
    return key.isNull();
}

void TK_HesapF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    ui->DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TK_HesapF::closeEvent(QCloseEvent* event)
{
    bool kapansin = false;
    zv::guarded([&] { kapansin = forms::KaydetSor(m_ds); });
    if (!kapansin) {
        event->ignore();
        return;
    }
    forms::hideBalloonHint();
    if (K_HesapF == this)
        K_HesapF = nullptr;
    event->accept();
}

void TK_HesapF::WMDefaultAyarYukle()
{
    app::TabloAc(m_ds, QStringLiteral("HESAP"), QString(), QStringLiteral("BLKODU"));
    if (session::AcilacakKayitKodu > 0) {
        m_ds.locate(QStringLiteral("BLKODU"), session::AcilacakKayitKodu);
        session::AcilacakKayitKodu = 0;
    }
    Hesap_DsAfterScroll();
}

// ---- data-set events

void TK_HesapF::Hesap_DsBeforeInsert()
{
    if (!app::YetkiKontrol(app::YetkiRedEkle, QStringLiteral("HESAPEKLE")))
        abortSilently();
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
    if (!app::YetkiKontrol(app::YetkiRedDuzenle, QStringLiteral("HESAPDUZENLE")))
        abortSilently();
}

void TK_HesapF::Hesap_DsBeforePost()
{
    const int mesajTipi = session::MesajTipi;
    data::Field& tanim = m_ds.fieldByName(QStringLiteral("TANIM"));
    forms::BilgiVerDur(tanim.asString().trimmed().isEmpty(), QStringLiteral("Hesap tanımını giriniz."), mesajTipi,
                       ui->DBEdit1);
    forms::BilgiVerDur(forms::AyniDegerSay(tanim) > 0, QStringLiteral("Aynı hesap tanımı daha önce kullanılmış."),
                       mesajTipi, ui->DBEdit1);
    data::Field& oran = m_ds.fieldByName(QStringLiteral("KOMISYON_ORANI"));
    data::Field& tutar = m_ds.fieldByName(QStringLiteral("KOMISYON_TUTARI"));
    const double oranDegeri = oran.isNull() ? 0 : oran.asFloat();
    const double tutarDegeri = tutar.isNull() ? 0 : tutar.asFloat();
    const data::Field& komisyonVar = m_ds.fieldByName(QStringLiteral("KOMISYON_VAR"));
    const bool komisyonlu = !komisyonVar.isNull() && komisyonVar.asInteger() == 1;
    forms::BilgiVerDur(komisyonlu && !(oranDegeri + tutarDegeri > 0),
                       QStringLiteral("Komisyon için oranı veya tutarı girmediniz."), mesajTipi,
                       ui->EditKOMISYONORANI);
    // The amounts are stored as numbers: an empty one as 0.
    oran.setValue(oranDegeri);
    tutar.setValue(tutarDegeri);
}

void TK_HesapF::Hesap_DsBeforeDelete()
{
    if (!app::YetkiKontrol(app::YetkiRedSil, QStringLiteral("HESAPSIL")))
        abortSilently();
    if (forms::SoruSor(forms::DeleteQuestion) != forms::AnswerYes)
        abortSilently();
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
