#include "app/records/k_islemturf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/entertab.h"
#include "app/forms/formats.h"
#include "app/forms/formmessages.h"
#include "app/forms/formopen.h"
#include "app/forms/listfill.h"
#include "app/forms/messages.h"
#include "app/forms/recordchecks.h"
#include "app/forms/savequestion.h"
#include "app/records/islemmenuresimleri.h"
#include "app/records/recordgrid.h"
#include "app/session/loginstate.h"

#include "platform/data/dbcombobox.h"

#include "library/controls/datasetaction.h"
#include "library/general/kvgenel.h"
#include "platform/core/abort.h"
#include "platform/core/guard.h"
#include "platform/data/dataerror.h"
#include "platform/image/jpeg.h"

#include "ui_k_islemturf.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>

#include <algorithm>
#include <stdexcept>

namespace zv::records {

namespace {

using data::DataSet;
using data::FieldType;

TK_IslemTurF::DosyaSecici& dosyaSecici()
{
    static TK_IslemTurF::DosyaSecici secici = [](QWidget* parent, const QString& filtre) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filtre);
    };
    return secici;
}

struct AlanTanimi
{
    const char* ad;
    FieldType tip;
    int boy;
    const char* etiket;
};

// The columns of ISLEMTUR in the order of the refresh statement.
const AlanTanimi kAlanlar[] = {
    {"BLKODU", FieldType::Float, 0, "Bil.Kodu"},
    {"ISLEM_TANIMI", FieldType::String, 50, "İşlem Tanımı"},
    {"UCRET_ORANI", FieldType::Float, 0, "Ücret Oranı"},
    {"UCRET_TUTARI", FieldType::Float, 0, "Ücret Tutarı"},
    {"TESISAT_NO_MASK", FieldType::String, 100, "Tesisat No Maskesi"},
    {"HAZIR_TESISAT_NO", FieldType::String, 50, "Hazır Tesisat No"},
    {"MAKBUZ_ACIKLAMA", FieldType::String, 250, "Makbuz Açıklaması"},
    {"LOGO", FieldType::Blob, 0, "Logo"},
    {"BEDELSIZ", FieldType::SmallInt, 0, "Bedelsiz İşlem Türü"},
    {"TAHSILAT_TIPI", FieldType::SmallInt, 0, "Tahsilat Tipi"},
    {"TAHSILAT_HESABI_BLKODU", FieldType::Float, 0, "Tahsilat Hesabı Bil.Kodu"},
    {"ODEME_TIPI", FieldType::SmallInt, 0, "Ödepe Tipi"},
    {"ODEME_HESABI_BLKODU", FieldType::Float, 0, "Ödeme Hesabı Bil.Kodu"},
};

// The kinds of collection and payment, after an empty item.
const QStringList kTipAdlari = {QString(), QStringLiteral("Nakit"), QStringLiteral("Banka Hesabı"),
                                QStringLiteral("POS"), QStringLiteral("Kredi Kartı")};
const QStringList kTipDegerleri = {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4")};

QString alan(const char* ad)
{
    return QLatin1String(ad);
}

// The quoted text of a money format (" TL" of ",0.00' TL'"), shown after the amount.
QString formatEki(const QString& bicim)
{
    const QString pozitif = bicim.section(QLatin1Char(';'), 0, 0);
    const int bas = pozitif.indexOf(QLatin1Char('\''));
    const int son = pozitif.lastIndexOf(QLatin1Char('\''));
    return bas >= 0 && son > bas ? pozitif.mid(bas + 1, son - bas - 1) : QString();
}

// The accounts of a kind usable for collection ("TAHSILAT") or payment ("ODEME").
void hesapListesiDoldur(fb::Transaction& tr, data::DBComboBox& combo, const char* kullanim, const data::Field& tip)
{
    forms::ListeSorgusu sorgu;
    sorgu.table = QStringLiteral("HESAP");
    sorgu.column = QStringLiteral("TANIM");
    sorgu.column2 = QStringLiteral("BLKODU");
    sorgu.condition = QLatin1String(kullanim) + QStringLiteral("=1 AND TIP=")
                      + QString::number(tip.isNull() ? 0 : tip.asInteger());
    QStringList adlar;
    QStringList kodlar;
    forms::ListeDoldur(tr, sorgu, &adlar, &kodlar);
    combo.setItemsValues(adlar, kodlar);
}

// Turns the grid's repainting off for as long as it lives.
class BoyamaDurdur
{
public:
    explicit BoyamaDurdur(QWidget* widget) : m_widget(widget) { m_widget->setUpdatesEnabled(false); }
    ~BoyamaDurdur()
    {
        m_widget->setUpdatesEnabled(true);
        m_widget->update();
    }
    BoyamaDurdur(const BoyamaDurdur&) = delete;
    BoyamaDurdur& operator=(const BoyamaDurdur&) = delete;

private:
    QWidget* m_widget;
};

} // namespace

const QString TK_IslemTurF::kLogoFiltresi = QStringLiteral(
    "Tüm Resim Dosyaları (*.jpg, *.jpeg, *.bmp, *.ico, *.gif) (*.jpg *.jpeg *.bmp *.ico *.gif);;"
    "Jpeg Dosyaları (*.jpg, *.jpeg) (*.jpg *.jpeg);;Biteşlem Dosyaları (*.bmp) (*.bmp);;"
    "Simge Dosyaları (*.ico) (*.ico);;Gif Dosyaları (*.gif) (*.gif)");

void TK_IslemTurF::setDosyaSecici(DosyaSecici secici)
{
    dosyaSecici() = std::move(secici);
}

TK_IslemTurF::TK_IslemTurF(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TK_IslemTurF>())
    , m_tr(std::make_unique<fb::Transaction>(app::D_Genel->Ana_DB.attachment()))
    , m_actions(nullptr)
    , m_baglanti(app::D_Genel->Ana_DB, m_tr.get(), {&m_ds})
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    m_actions = new ActionList(this);
    m_actions->setObjectName(QStringLiteral("ActionKS"));
    m_actions->addAction(ui->TopluDegisiklik);
    m_actions->addAction(ui->Kapat);
    alanlariKur();
    olaylariKur();
    denetimleriKur();
}

TK_IslemTurF::~TK_IslemTurF()
{
    // The widgets go before the data source and data set they show.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    if (K_IslemTurF == this)
        K_IslemTurF = nullptr;
}

void TK_IslemTurF::alanlariKur()
{
    m_ds.setObjectName(QStringLiteral("IslemTur_Ds"));
    m_source.setObjectName(QStringLiteral("IslemTur_Ds_S"));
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
    const QString liste = kolonlar.join(QStringLiteral(", "));
    m_ds.setSelectSql(QStringLiteral("SELECT * FROM ISLEMTUR"));
    m_ds.setInsertSql(QStringLiteral("INSERT INTO ISLEMTUR (%1) VALUES (%2)").arg(liste, parametreler.join(QStringLiteral(", "))));
    m_ds.setModifySql(QStringLiteral("UPDATE ISLEMTUR SET %1 WHERE BLKODU = :OLD_BLKODU").arg(atamalar.join(QStringLiteral(", "))));
    m_ds.setDeleteSql(QStringLiteral("DELETE FROM ISLEMTUR WHERE BLKODU = :OLD_BLKODU"));
    m_ds.setRefreshSql(QStringLiteral("SELECT %1 FROM ISLEMTUR WHERE BLKODU = :BLKODU").arg(liste));
    forms::setFieldFormat(m_ds.fieldByName(QStringLiteral("UCRET_ORANI")), QStringLiteral("'% ',0.00"));
    forms::setFieldFormat(m_ds.fieldByName(QStringLiteral("UCRET_TUTARI")), forms::ParaFormati);
    m_source.setDataSet(&m_ds);
}

void TK_IslemTurF::olaylariKur()
{
    auto olay = [this](void (TK_IslemTurF::*adim)()) { return [this, adim](DataSet&) { (this->*adim)(); }; };
    m_ds.beforeInsert = olay(&TK_IslemTurF::IslemTur_DsBeforeInsert);
    m_ds.afterInsert = olay(&TK_IslemTurF::IslemTur_DsAfterInsert);
    m_ds.beforeEdit = olay(&TK_IslemTurF::IslemTur_DsBeforeEdit);
    m_ds.beforePost = olay(&TK_IslemTurF::IslemTur_DsBeforePost);
    m_ds.beforeDelete = olay(&TK_IslemTurF::IslemTur_DsBeforeDelete);
    m_ds.afterScroll = olay(&TK_IslemTurF::IslemTur_DsAfterScroll);
    m_ds.afterPost = [this](DataSet&) { m_tr->commitRetaining(); };
    m_ds.afterDelete = [this](DataSet&) { m_tr->commitRetaining(); };
    m_ds.afterCancel = [this](DataSet&) {
        m_tr->rollbackRetaining();
        IslemTur_DsAfterScroll();
    };
    // The key comes from the generator as soon as a new record starts.
    m_ds.onNewRecord = [](DataSet& ds) {
        const int kod = app::GenIdAl(app::D_Genel->NewKodu_Tr, 1, QStringLiteral("ISLEMTUR_GEN"));
        if (kod < 0)
            throw data::DataError(QStringLiteral("ISLEMTUR_GEN üretecinden yeni kayıt kodu alınamadı."));
        ds.fieldByName(QStringLiteral("BLKODU")).setValue(double(kod));
    };
}

void TK_IslemTurF::denetimleriKur()
{
    const QList<data::DataAware*> bagli = {ui->DBEdit1, ui->EditUCRETORANI, ui->EditUCRETTUTARI, ui->EditTESISATNO,
                                            ui->EditHAZIRTESISATNO, ui->MaskEditHAZIRTESISATNO, ui->ComboTAHSILATTIPI,
                                            ui->ComboTAHSILATHESABI, ui->ComboODEMETIPI, ui->ComboODEMEHESABI,
                                            ui->DBCheckBox1, ui->DBMemo1};
    for (data::DataAware* denetim : bagli)
        denetim->setDataSource(&m_source);
    ArkaPlanRengi(ui->DBEdit1, kKartAnaAlanRengi);
    ArkaPlanRengi(ui->EditTESISATNO, QColor(0xDF, 0xEE, 0xFF));
    ui->ComboTAHSILATTIPI->setItemsValues(kTipAdlari, kTipDegerleri);
    ui->ComboODEMETIPI->setItemsValues(kTipAdlari, kTipDegerleri);
    ui->EditUCRETTUTARI->setDecimals(forms::OndalikHane);

    ui->ASRXDBGrid1->setDataSource(&m_source);
    KayitGridiHazirla(*ui->ASRXDBGrid1,
                      {gridKolonu(QStringLiteral("ISLEM_TANIMI"), QStringLiteral("İşlem Tanımı"), 450),
                       gridKolonu(QStringLiteral("UCRET_ORANI"), QStringLiteral("Ücret Oranı"), 75),
                       gridKolonu(QStringLiteral("UCRET_TUTARI"), QStringLiteral("Ücret Tutarı"), 75),
                       gridKolonu(QStringLiteral("BLKODU"), QStringLiteral("Bil.Kodu"), 75)},
                      {QStringLiteral("UCRET_ORANI"), QStringLiteral("UCRET_TUTARI"), QStringLiteral("BLKODU")});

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

    // The bulk change panel.
    ui->CalcTOPLUORAN->setDecimals(2);
    ui->CalcTOPLUORAN->setGroupSeparatorShown(true);
    ui->CalcTOPLUTUTAR->setGroupSeparatorShown(true);
    ui->CalcTOPLUORAN->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    ui->CalcTOPLUTUTAR->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    ui->CalcTOPLUTUTAR->setDecimals(std::max<int>(forms::OndalikHane, 0));
    ui->CalcTOPLUTUTAR->setSuffix(formatEki(forms::ParaFormati));
    ui->BtnTopluDegistir->setAction(ui->TopluDegistir);
    ui->BtnTopluVazgec->setAction(ui->TopluVazgec);

    auto korumali = [](auto adim) { return [adim] { zv::guarded(adim); }; };
    connect(ui->DBCheckBox1, &QCheckBox::clicked, this, korumali([this] { DBCheckBox1Click(); }));
    connect(ui->ComboTAHSILATTIPI, &data::DBComboBox::userChanged, this, korumali([this] { ComboTAHSILATTIPIChange(); }));
    connect(ui->ComboODEMETIPI, &data::DBComboBox::userChanged, this, korumali([this] { ComboODEMETIPIChange(); }));
    connect(ui->ComboTAHSILATHESABI, &data::DBComboBox::entered, this, korumali([this] { tahsilatHesaplariniDoldur(); }));
    connect(ui->ComboODEMEHESABI, &data::DBComboBox::entered, this, korumali([this] { odemeHesaplariniDoldur(); }));
    connect(ui->EditTESISATNO, &QLineEdit::textChanged, this, [this] { EditTESISATNOChange(); });
    connect(ui->KvSpeedButton2, &QToolButton::clicked, this, korumali([this] { KvSpeedButton2Click(); }));
    connect(ui->KvSpeedButton4, &QToolButton::clicked, this, korumali([this] { KvSpeedButton4Click(); }));
    connect(ui->TopluDegisiklik, &QAction::triggered, this, korumali([this] { TopluDegisiklikExecute(); }));
    connect(ui->TopluDegistir, &QAction::triggered, this, korumali([this] { TopluDegistirExecute(); }));
    connect(ui->TopluVazgec, &QAction::triggered, this, [this] { TopluVazgecExecute(); });
    connect(ui->CheckTOPLUBEDELSIZ, &QCheckBox::clicked, this, [this] { CheckTOPLUBEDELSIZClick(); });
    connect(ui->Kapat, &QAction::triggered, this, [this] { KapatExecute(); });
    connect(&m_source, &data::DataSource::recordChanged, this, [this](data::Field* f) {
        if (!f || f->name() == QLatin1String("LOGO"))
            logoGoster();
    });

    // Enter moves on from the card's edits; in the grid it goes to the name.
    const QList<QWidget*> enterIleGecenler = {ui->DBEdit1, ui->EditUCRETORANI, ui->EditUCRETTUTARI,
                                              ui->EditTESISATNO, ui->EditHAZIRTESISATNO, ui->MaskEditHAZIRTESISATNO,
                                              ui->ComboTAHSILATTIPI, ui->ComboTAHSILATHESABI, ui->ComboODEMETIPI,
                                              ui->ComboODEMEHESABI, ui->DBCheckBox1, ui->CalcTOPLUORAN,
                                              ui->CalcTOPLUTUTAR, ui->CheckTOPLUBEDELSIZ, ui->ASRXDBGrid1};
    for (QWidget* w : enterIleGecenler)
        w->installEventFilter(this);
    ui->DBMemo1->installEventFilter(this);
}

bool TK_IslemTurF::event(QEvent* event)
{
    if (event->type() == forms::WM_DEFAULTAYARYUKLE) {
        zv::guarded([this] { WMDefaultAyarYukle(); });
        return true;
    }
    return QWidget::event(event);
}

bool TK_IslemTurF::eventFilter(QObject* watched, QEvent* event)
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

void TK_IslemTurF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    ui->DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TK_IslemTurF::closeEvent(QCloseEvent* event)
{
    bool kapansin = false;
    zv::guarded([&] { kapansin = forms::KaydetSor(m_ds); });
    if (!kapansin) {
        event->ignore();
        return;
    }
    forms::hideBalloonHint();
    if (K_IslemTurF == this)
        K_IslemTurF = nullptr;
    event->accept();
}

void TK_IslemTurF::KapatExecute()
{
    // Esc inside the bulk change panel closes the panel only.
    if (QDialog* cerceve = qobject_cast<QDialog*>(ui->PanelTOPLU->window()); cerceve && cerceve != window()) {
        cerceve->reject();
        return;
    }
    close();
}

void TK_IslemTurF::WMDefaultAyarYukle()
{
    app::TabloAc(m_ds, QStringLiteral("ISLEMTUR"), QString(), QStringLiteral("BLKODU"));
    if (session::AcilacakKayitKodu > 0) {
        m_ds.locate(QStringLiteral("BLKODU"), session::AcilacakKayitKodu);
        session::AcilacakKayitKodu = 0;
    }
    IslemTur_DsAfterScroll();
}

// ---- data-set events

void TK_IslemTurF::IslemTur_DsBeforeInsert()
{
    if (!app::YetkiKontrol(app::YetkiRedEkle, QStringLiteral("ISLEMTUREKLE")))
        abortSilently();
}

void TK_IslemTurF::IslemTur_DsAfterInsert()
{
    auto f = [this](const char* ad) -> data::Field& { return m_ds.fieldByName(alan(ad)); };
    f("UCRET_ORANI").setValue(0.0);
    f("UCRET_TUTARI").setValue(0.0);
    f("TESISAT_NO_MASK").setValue(QString());
    f("BEDELSIZ").setValue(0);
    f("TAHSILAT_TIPI").setValue(1);
    f("TAHSILAT_HESABI_BLKODU").setValue(0.0);
    f("ODEME_TIPI").setValue(1);
    f("ODEME_HESABI_BLKODU").setValue(0.0);
    ui->DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TK_IslemTurF::IslemTur_DsBeforeEdit()
{
    if (!app::YetkiKontrol(app::YetkiRedDuzenle, QStringLiteral("ISLEMTURDUZENLE")))
        abortSilently();
}

void TK_IslemTurF::IslemTur_DsBeforePost()
{
    const int mesajTipi = session::MesajTipi;
    data::Field& tanim = m_ds.fieldByName(QStringLiteral("ISLEM_TANIMI"));
    forms::BilgiVerDur(tanim.asString().trimmed().isEmpty(), QStringLiteral("İşlem tanımını giriniz."), mesajTipi,
                       ui->DBEdit1);
    forms::BilgiVerDur(forms::AyniDegerSay(tanim) > 0, QStringLiteral("Aynı işlem tanımı daha önce kullanılmış."),
                       mesajTipi, ui->DBEdit1);
    data::Field& oran = m_ds.fieldByName(QStringLiteral("UCRET_ORANI"));
    data::Field& tutar = m_ds.fieldByName(QStringLiteral("UCRET_TUTARI"));
    const double oranDegeri = oran.isNull() ? 0 : oran.asFloat();
    const double tutarDegeri = tutar.isNull() ? 0 : tutar.asFloat();
    const data::Field& bedelsiz = m_ds.fieldByName(QStringLiteral("BEDELSIZ"));
    const bool ucretli = bedelsiz.isNull() || bedelsiz.asInteger() == 0;
    forms::BilgiVerDur(ucretli && !(oranDegeri + tutarDegeri > 0),
                       QStringLiteral("İşlem türü için ücret oranı veya tutarı girmediniz."), mesajTipi,
                       ui->EditUCRETTUTARI);
    // The amounts are stored as numbers: an empty one as 0.
    oran.setValue(oranDegeri);
    tutar.setValue(tutarDegeri);
}

void TK_IslemTurF::IslemTur_DsBeforeDelete()
{
    if (!app::YetkiKontrol(app::YetkiRedSil, QStringLiteral("ISLEMTURSIL")))
        abortSilently();
    if (forms::SoruSor(forms::DeleteQuestion) != forms::AnswerYes)
        abortSilently();
}

void TK_IslemTurF::IslemTur_DsAfterScroll()
{
    bedelsizUygula();
    odemeHesaplariniDoldur();
    tahsilatHesaplariniDoldur();
    EditTESISATNOChange();
    logoGoster();
}

// ---- controls

void TK_IslemTurF::bedelsizUygula()
{
    const bool ucretli = !ui->DBCheckBox1->isChecked();
    ui->EditUCRETORANI->setEnabled(ucretli);
    ui->EditUCRETTUTARI->setEnabled(ucretli);
}

void TK_IslemTurF::DBCheckBox1Click()
{
    bedelsizUygula();
    if (app::DuzenlemedeMi(m_ds) && ui->DBCheckBox1->isChecked()) {
        m_ds.fieldByName(QStringLiteral("UCRET_ORANI")).setValue(0.0);
        m_ds.fieldByName(QStringLiteral("UCRET_TUTARI")).setValue(0.0);
    }
}

void TK_IslemTurF::tahsilatHesaplariniDoldur()
{
    if (!m_ds.active())
        return;
    hesapListesiDoldur(*m_tr, *ui->ComboTAHSILATHESABI, "TAHSILAT", m_ds.fieldByName(QStringLiteral("TAHSILAT_TIPI")));
}

void TK_IslemTurF::odemeHesaplariniDoldur()
{
    if (!m_ds.active())
        return;
    hesapListesiDoldur(*m_tr, *ui->ComboODEMEHESABI, "ODEME", m_ds.fieldByName(QStringLiteral("ODEME_TIPI")));
}

void TK_IslemTurF::ComboTAHSILATTIPIChange()
{
    tahsilatHesaplariniDoldur();
    if (app::DuzenlemedeMi(m_ds))
        m_ds.fieldByName(QStringLiteral("TAHSILAT_HESABI_BLKODU")).clear();
}

void TK_IslemTurF::ComboODEMETIPIChange()
{
    odemeHesaplariniDoldur();
    if (app::DuzenlemedeMi(m_ds))
        m_ds.fieldByName(QStringLiteral("ODEME_HESABI_BLKODU")).clear();
}

void TK_IslemTurF::EditTESISATNOChange()
{
    const QString maske = ui->EditTESISATNO->text();
    DBMaskEdit* maskeli = ui->MaskEditHAZIRTESISATNO;
    data::DBLineEdit* duz = ui->EditHAZIRTESISATNO;
    if (!maske.isEmpty()) {
        maskeli->setEditMask(maske);
        duz->hide();
        maskeli->show();
    } else {
        maskeli->hide();
        maskeli->setEditMask(QString());
        duz->show();
    }
}

void TK_IslemTurF::logoGoster()
{
    QImage resim;
    if (m_ds.active() && !m_ds.isEmpty())
        zv::guarded([&] { resim = islemTuruLogosu(m_ds.fieldByName(QStringLiteral("LOGO")).value().toByteArray()); });
    if (resim.isNull()) {
        ui->DBImage1->setPixmap(QPixmap());
        ui->DBImage1->setText(QStringLiteral("(Logo Yok)"));
        return;
    }
    const QSize alan = ui->DBImage1->size();
    ui->DBImage1->setPixmap(QPixmap::fromImage(resim.width() > alan.width() || resim.height() > alan.height()
                                                   ? resim.scaled(alan, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                                   : resim));
}

void TK_IslemTurF::KvSpeedButton2Click()
{
    if (!m_ds.active() || (m_ds.isEmpty() && m_ds.state() != data::DataSetState::Insert))
        return;
    const QString dosya = dosyaSecici()(this, kLogoFiltresi);
    if (!dosya.isEmpty())
        logoDosyasiYukle(dosya);
}

void TK_IslemTurF::logoDosyasiYukle(const QString& dosya)
{
    QByteArray veri;
    // Only ".ico" written in small letters is kept as it is.
    if (QFileInfo(dosya).suffix() == QLatin1String("ico")) {
        QFile file(dosya);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("%1 okunamadı: %2").arg(dosya, file.errorString()).toStdString());
        veri = file.readAll();
    } else {
        // The picture is converted to JPEG in memory: no file is written.
        image::JpegImage jpeg;
        ResimYukle(dosya, jpeg);
        if (jpeg.isEmpty())
            return;
        veri = jpeg.data();
    }
    if (!app::DuzenlemedeMi(m_ds))
        m_ds.edit();
    m_ds.fieldByName(QStringLiteral("LOGO")).setValue(veri);
}

void TK_IslemTurF::KvSpeedButton4Click()
{
    if (!m_ds.active() || (m_ds.isEmpty() && m_ds.state() != data::DataSetState::Insert))
        return;
    if (!app::DuzenlemedeMi(m_ds))
        m_ds.edit();
    m_ds.fieldByName(QStringLiteral("LOGO")).clear();
}

// ---- bulk fee change

void TK_IslemTurF::TopluDegisiklikExecute()
{
    ui->CheckTOPLUBEDELSIZ->setChecked(false);
    ui->CalcTOPLUORAN->setEnabled(true);
    ui->CalcTOPLUTUTAR->setEnabled(true);
    ui->CalcTOPLUORAN->setValue(0);
    ui->CalcTOPLUTUTAR->setValue(1);
    forms::PanelFormdaGoster(ui->PanelTOPLU, QStringLiteral("Toplu Fiyat Değişikliği"), m_actions);
}

void TK_IslemTurF::CheckTOPLUBEDELSIZClick()
{
    const bool ucretli = !ui->CheckTOPLUBEDELSIZ->isChecked();
    ui->CalcTOPLUORAN->setEnabled(ucretli);
    ui->CalcTOPLUTUTAR->setEnabled(ucretli);
}

void TK_IslemTurF::TopluDegistirExecute()
{
    const bool bedelsiz = ui->CheckTOPLUBEDELSIZ->isChecked();
    double oran = ui->CalcTOPLUORAN->value();
    double tutar = ui->CalcTOPLUTUTAR->value();
    if (bedelsiz) {
        oran = 0;
        tutar = 0;
    } else if (!(oran + tutar > 0)) {
        ui->CalcTOPLUTUTAR->setFocus(Qt::OtherFocusReason);
        forms::BilgiVerDur(true, QStringLiteral("Bedelsiz olmayan işlemler için lütfen ücret tanımı yapın."),
                           session::MesajTipi, ui->CalcTOPLUTUTAR);
    }
    if (forms::SoruSor(forms::PlainQuestion, QStringLiteral("Bu işlemi geri alamazsınız! Devam etmek istiyor musunuz?"))
        != forms::AnswerYes)
        return;
    if (app::DuzenlemedeMi(m_ds))
        m_ds.cancel();
    {
        const BoyamaDurdur boyama(ui->ASRXDBGrid1);
        m_ds.first();
        while (!m_ds.eof()) {
            m_ds.edit();
            m_ds.fieldByName(QStringLiteral("UCRET_ORANI")).setValue(oran);
            m_ds.fieldByName(QStringLiteral("UCRET_TUTARI")).setValue(tutar);
            m_ds.fieldByName(QStringLiteral("BEDELSIZ")).setValue(bedelsiz ? 1 : 0);
            m_ds.post();
            m_ds.next();
        }
    }
    if (QDialog* cerceve = qobject_cast<QDialog*>(ui->PanelTOPLU->window()); cerceve && cerceve != window())
        cerceve->accept();
}

void TK_IslemTurF::TopluVazgecExecute()
{
    if (QDialog* cerceve = qobject_cast<QDialog*>(ui->PanelTOPLU->window()); cerceve && cerceve != window())
        cerceve->reject();
}

} // namespace zv::records
