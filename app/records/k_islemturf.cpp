/*
 * Runs the card-and-list window over ISLEMTUR, from building its fields to changing the fee of all
 * listed rows at once. The constructor sets up the data set first, then its display formats, its
 * event handlers and finally the controls. Permission and validity checks hang on the data-set
 * events, so the card, the logo buttons and the bulk change meet the same checks. Moving to
 * another row refreshes what depends on it: the enabled fee edits, the two account lists, the
 * installation number editor and the logo. The chooser for the logo file is shared by all windows
 * of this type.
 */
#include "app/records/k_islemturf.h"

#include "app/data/recordhelpers.h"
#include "app/forms/formats.h"
#include "app/forms/formopen.h"
#include "app/forms/listfill.h"
#include "app/forms/messages.h"
#include "app/records/islemmenuresimleri.h"
#include "app/records/recordgrid.h"
#include "app/session/loginstate.h"
#include "app/shell/childwindow.h"

#include "platform/data/dbcombobox.h"

#include "library/general/kvgenel.h"
#include "platform/core/guard.h"
#include "platform/image/jpeg.h"

#include "ui_k_islemturf.h"

#include <QDoubleSpinBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace zv::records {

namespace {

using data::DataSet;
using data::FieldType;

// Returns a reference, so the one function both serves the logo button and lets setDosyaSecici
// replace the chooser. The static is created on the first call and therefore needs no start-up
// order.
TK_IslemTurF::DosyaSecici& dosyaSecici()
{
    // Cancelling the dialog gives an empty string, which KvSpeedButton2Click takes as "nothing
    // chosen".
    static TK_IslemTurF::DosyaSecici secici = [](QWidget* parent, const QString& filtre) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filtre);
    };
    return secici;
}

// The columns of ISLEMTUR in the order of the refresh statement.
const KartAlani kAlanlar[] = {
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
// Runs parallel to kTipAdlari: position 2 pairs the name "Banka Hesabı" with the stored code "2".
// Both lists must keep the same length and order, or the combos would store the code of another
// type.
const QStringList kTipDegerleri = {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4")};

QString alan(const char* ad)
{
    return QLatin1String(ad);
}

// The quoted text of a money format (" TL" of ",0.00' TL'"), shown after the amount.
QString formatEki(const QString& bicim)
{
    // A format may hold further sections after ";"; the text is taken from the first one alone.
    const QString pozitif = bicim.section(QLatin1Char(';'), 0, 0);
    const int bas = pozitif.indexOf(QLatin1Char('\''));
    const int son = pozitif.lastIndexOf(QLatin1Char('\''));
    // For ",0.00' TL'" the quotes stand at 5 and 9, so mid(6, 3) gives " TL". Without quotes both
    // positions are -1, and with a single quote they are equal; either way the result is empty.
    return bas >= 0 && son > bas ? pozitif.mid(bas + 1, son - bas - 1) : QString();
}

// The accounts of a kind usable for collection ("TAHSILAT") or payment ("ODEME").
void hesapListesiDoldur(fb::Transaction& tr, data::DBComboBox& combo, const char* kullanim, const data::Field& tip)
{
    // The names come from TANIM and the codes from BLKODU, so the combo shows the account's name
    // while its value is the account's key.
    forms::ListeSorgusu sorgu;
    sorgu.table = QStringLiteral("HESAP");
    sorgu.column = QStringLiteral("TANIM");
    sorgu.column2 = QStringLiteral("BLKODU");
    // kullanim goes into the condition as a column name, so callers must pass a fixed column of
    // HESAP. "TAHSILAT" with type 2 gives "TAHSILAT=1 AND TIP=2"; a null type is asked for as
    // TIP=0.
    sorgu.condition =
        QLatin1String(kullanim) + QStringLiteral("=1 AND TIP=") + QString::number(tip.isNull() ? 0 : tip.asInteger());
    QStringList adlar;
    QStringList kodlar;
    forms::ListeDoldur(tr, sorgu, &adlar, &kodlar);
    combo.setItemsValues(adlar, kodlar);
}

// Turns the grid's repainting off for as long as it lives.
class BoyamaDurdur
{
public:
    // Keeps a bare pointer, so the widget must outlive this object.
    explicit BoyamaDurdur(QWidget* widget)
        : m_widget(widget)
    {
        m_widget->setUpdatesEnabled(false);
    }
    // Runs on an exception too, so a row that fails in the bulk loop doesn't leave the grid
    // frozen. Updates are switched on regardless of their earlier state, so nested use would end
    // the pause at the inner object.
    ~BoyamaDurdur()
    {
        m_widget->setUpdatesEnabled(true);
        m_widget->update();
    }
    // A copy would switch repainting on again when the first of the two is destroyed.
    BoyamaDurdur(const BoyamaDurdur&) = delete;
    BoyamaDurdur& operator=(const BoyamaDurdur&) = delete;

private:
    QWidget* m_widget;
};

} // namespace

// Filters are separated by ";;". Qt takes the patterns from the last parentheses of each,
// separated by spaces; the parentheses before them are only text for the user.
const QString TK_IslemTurF::kLogoFiltresi =
    QStringLiteral("Tüm Resim Dosyaları (*.jpg, *.jpeg, *.bmp, *.ico, *.gif) (*.jpg *.jpeg *.bmp *.ico *.gif);;"
                   "Jpeg Dosyaları (*.jpg, *.jpeg) (*.jpg *.jpeg);;Biteşlem Dosyaları (*.bmp) (*.bmp);;"
                   "Simge Dosyaları (*.ico) (*.ico);;Gif Dosyaları (*.gif) (*.gif)");

// Takes effect at the next click in every window of this type. The function must be callable,
// since it is called without a check.
void TK_IslemTurF::setDosyaSecici(DosyaSecici secici)
{
    dosyaSecici() = std::move(secici);
}

// The order matters: setupUi creates the widgets and actions used by all later steps, and kartiKur
// receives the field list before alanlariKur looks fields up by name.
TK_IslemTurF::TK_IslemTurF(QWidget* parent)
    : TKayitKarti(QStringLiteral("ISLEMTUR"), parent)
    , ui(std::make_unique<Ui::TK_IslemTurF>())
{
    ui->setupUi(this);
    kartiKur(kAlanlar, {ui->TopluDegisiklik, ui->Kapat});
    kureselReferans(K_IslemTurF);
    alanlariKur();
    olaylariKur();
    denetimleriKur();
}

// Defined here because the header only forward-declares Ui::TK_IslemTurF, and unique_ptr needs the
// complete type to delete it.
TK_IslemTurF::~TK_IslemTurF() = default;

void TK_IslemTurF::alanlariKur()
{
    m_ds.setObjectName(QStringLiteral("IslemTur_Ds"));
    m_source.setObjectName(QStringLiteral("IslemTur_Ds_S"));
    // The quoted part is literal text, so the percent sign is printed in front of the rate.
    forms::setFieldFormat(m_ds.fieldByName(QStringLiteral("UCRET_ORANI")), QStringLiteral("'% ',0.00"));
    forms::setFieldFormat(m_ds.fieldByName(QStringLiteral("UCRET_TUTARI")), forms::ParaFormati);
}

void TK_IslemTurF::olaylariKur()
{
    // Wraps a member function without arguments as a data-set callback and drops the DataSet
    // argument, as the handlers work on m_ds directly.
    auto olay = [this](void (TK_IslemTurF::*adim)()) { return [this, adim](DataSet&) { (this->*adim)(); }; };
    m_ds.beforeInsert = olay(&TK_IslemTurF::IslemTur_DsBeforeInsert);
    m_ds.afterInsert = olay(&TK_IslemTurF::IslemTur_DsAfterInsert);
    m_ds.beforeEdit = olay(&TK_IslemTurF::IslemTur_DsBeforeEdit);
    m_ds.beforePost = olay(&TK_IslemTurF::IslemTur_DsBeforePost);
    m_ds.beforeDelete = olay(&TK_IslemTurF::IslemTur_DsBeforeDelete);
    m_ds.afterScroll = olay(&TK_IslemTurF::IslemTur_DsAfterScroll);
}

void TK_IslemTurF::denetimleriKur()
{
    KartDenetimleri kart;
    // DBMemo1 is bound to the record but missing from enterIleGecenler below, so Enter isn't
    // claimed there for moving on. The three bulk panel controls are the opposite case: Enter
    // moves on from them, but they aren't bound to a record.
    kart.bagli = {ui->DBEdit1,           ui->EditUCRETORANI,      ui->EditUCRETTUTARI,
                  ui->EditTESISATNO,     ui->EditHAZIRTESISATNO,  ui->MaskEditHAZIRTESISATNO,
                  ui->ComboTAHSILATTIPI, ui->ComboTAHSILATHESABI, ui->ComboODEMETIPI,
                  ui->ComboODEMEHESABI,  ui->DBCheckBox1,         ui->DBMemo1};
    kart.ilkAlan = ui->DBEdit1;
    kart.grid = ui->ASRXDBGrid1;
    kart.navigator = ui->BiDiDBNavigator1;
    kart.memo = ui->DBMemo1;
    // Enter moves on from the card's edits and the bulk change panel's.
    kart.enterIleGecenler = {ui->DBEdit1,           ui->EditUCRETORANI,      ui->EditUCRETTUTARI,
                             ui->EditTESISATNO,     ui->EditHAZIRTESISATNO,  ui->MaskEditHAZIRTESISATNO,
                             ui->ComboTAHSILATTIPI, ui->ComboTAHSILATHESABI, ui->ComboODEMETIPI,
                             ui->ComboODEMEHESABI,  ui->DBCheckBox1,         ui->CalcTOPLUORAN,
                             ui->CalcTOPLUTUTAR,    ui->CheckTOPLUBEDELSIZ};
    denetimleriBagla(kart);

    ArkaPlanRengi(ui->DBEdit1, kKartAnaAlanRengi);
    ArkaPlanRengi(ui->EditTESISATNO, QColor(0xDF, 0xEE, 0xFF));
    ui->ComboTAHSILATTIPI->setItemsValues(kTipAdlari, kTipDegerleri);
    ui->ComboODEMETIPI->setItemsValues(kTipAdlari, kTipDegerleri);
    ui->EditUCRETTUTARI->setDecimals(forms::OndalikHane);

    KayitGridiHazirla(*ui->ASRXDBGrid1,
                      {gridKolonu(QStringLiteral("ISLEM_TANIMI"), QStringLiteral("İşlem Tanımı"), 450),
                       gridKolonu(QStringLiteral("UCRET_ORANI"), QStringLiteral("Ücret Oranı"), 75),
                       gridKolonu(QStringLiteral("UCRET_TUTARI"), QStringLiteral("Ücret Tutarı"), 75),
                       gridKolonu(QStringLiteral("BLKODU"), QStringLiteral("Bil.Kodu"), 75)},
                      {QStringLiteral("UCRET_ORANI"), QStringLiteral("UCRET_TUTARI"), QStringLiteral("BLKODU")});

    // The bulk change panel.
    ui->CalcTOPLUORAN->setDecimals(2);
    ui->CalcTOPLUORAN->setGroupSeparatorShown(true);
    ui->CalcTOPLUTUTAR->setGroupSeparatorShown(true);
    ui->CalcTOPLUORAN->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    ui->CalcTOPLUTUTAR->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // A negative OndalikHane counts as no decimals here.
    ui->CalcTOPLUTUTAR->setDecimals(std::max<int>(forms::OndalikHane, 0));
    // Gives the spin box the same currency text that the money format puts after UCRET_TUTARI.
    ui->CalcTOPLUTUTAR->setSuffix(formatEki(forms::ParaFormati));
    // The buttons work through their actions, so the connections below are made to the actions and
    // not to the buttons.
    ui->BtnTopluDegistir->setAction(ui->TopluDegistir);
    ui->BtnTopluVazgec->setAction(ui->TopluVazgec);

    // Qt doesn't support exceptions leaving a slot, so handlers that reach the database, files or
    // messages that stop the work run inside guarded.
    auto korumali = [](auto adim) { return [adim] { zv::guarded(adim); }; };
    // clicked comes from the user alone, unlike toggled. Showing another record changes the check
    // box too, and must not set that record's fees to zero.
    connect(ui->DBCheckBox1, &QCheckBox::clicked, this, korumali([this] { DBCheckBox1Click(); }));
    connect(ui->ComboTAHSILATTIPI, &data::DBComboBox::userChanged, this,
            korumali([this] { ComboTAHSILATTIPIChange(); }));
    connect(ui->ComboODEMETIPI, &data::DBComboBox::userChanged, this, korumali([this] { ComboODEMETIPIChange(); }));
    // The list is read again on entering the combo, so accounts changed since the last scroll are
    // picked up.
    connect(ui->ComboTAHSILATHESABI, &data::DBComboBox::entered, this,
            korumali([this] { tahsilatHesaplariniDoldur(); }));
    connect(ui->ComboODEMEHESABI, &data::DBComboBox::entered, this, korumali([this] { odemeHesaplariniDoldur(); }));
    // textChanged also fires when the text is set by code, so the editor follows the mask of a
    // newly shown record as well as typing.
    connect(ui->EditTESISATNO, &QLineEdit::textChanged, this, [this] { EditTESISATNOChange(); });
    connect(ui->KvSpeedButton2, &QToolButton::clicked, this, korumali([this] { KvSpeedButton2Click(); }));
    connect(ui->KvSpeedButton4, &QToolButton::clicked, this, korumali([this] { KvSpeedButton4Click(); }));
    connect(ui->TopluDegisiklik, &QAction::triggered, this, korumali([this] { TopluDegisiklikExecute(); }));
    connect(ui->TopluDegistir, &QAction::triggered, this, korumali([this] { TopluDegistirExecute(); }));
    connect(ui->TopluVazgec, &QAction::triggered, this, [this] { TopluVazgecExecute(); });
    connect(ui->CheckTOPLUBEDELSIZ, &QCheckBox::clicked, this, [this] { CheckTOPLUBEDELSIZClick(); });
    connect(ui->Kapat, &QAction::triggered, this, [this] { KapatExecute(); });
    // A null field is treated as a change of the whole record. Changes to fields other than LOGO
    // are skipped, which saves decoding the picture again while the user types.
    connect(&m_source, &data::DataSource::recordChanged, this, [this](data::Field* f) {
        if (!f || f->name() == QLatin1String("LOGO"))
            logoGoster();
    });
}

void TK_IslemTurF::KapatExecute()
{
    // Esc inside the bulk change panel closes the panel only.
    if (QDialog* cerceve = qobject_cast<QDialog*>(ui->PanelTOPLU->window()); cerceve && cerceve != window()) {
        // The panel's top-level window is a separate dialog only while the bulk change is open.
        // The comparison with window() keeps the card from being rejected when it stands in a
        // dialog itself.
        cerceve->reject();
        return;
    }
    shell::ChildFormKapat(*this);
}

// ---- data-set events

void TK_IslemTurF::IslemTur_DsBeforeInsert()
{
    YetkiGerekli(app::YetkiRedEkle, QStringLiteral("ISLEMTUREKLE"));
}

void TK_IslemTurF::IslemTur_DsAfterInsert()
{
    // Shortens the field lookups below; a field name missing from kAlanlar can't be found this
    // way.
    auto f = [this](const char* ad) -> data::Field& { return m_ds.fieldByName(alan(ad)); };
    f("UCRET_ORANI").setValue(0.0);
    f("UCRET_TUTARI").setValue(0.0);
    f("TESISAT_NO_MASK").setValue(QString());
    f("BEDELSIZ").setValue(0);
    // Code 1 is "Nakit" in kTipDegerleri, so a new type starts with cash for both collection and
    // payment, and with account key 0.
    f("TAHSILAT_TIPI").setValue(1);
    f("TAHSILAT_HESABI_BLKODU").setValue(0.0);
    f("ODEME_TIPI").setValue(1);
    f("ODEME_HESABI_BLKODU").setValue(0.0);
    ui->DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TK_IslemTurF::IslemTur_DsBeforeEdit()
{
    YetkiGerekli(app::YetkiRedDuzenle, QStringLiteral("ISLEMTURDUZENLE"));
}

void TK_IslemTurF::IslemTur_DsBeforePost()
{
    TanimDenetle(m_ds.fieldByName(QStringLiteral("ISLEM_TANIMI")), QStringLiteral("İşlem tanımını giriniz."),
                 QStringLiteral("Aynı işlem tanımı daha önce kullanılmış."), ui->DBEdit1);
    const data::Field& bedelsiz = m_ds.fieldByName(QStringLiteral("BEDELSIZ"));
    // A null BEDELSIZ counts as "with a fee", so such a row still needs a rate or an amount.
    const bool ucretli = bedelsiz.isNull() || bedelsiz.asInteger() == 0;
    OranTutarDenetle(m_ds.fieldByName(QStringLiteral("UCRET_ORANI")), m_ds.fieldByName(QStringLiteral("UCRET_TUTARI")),
                     ucretli, QStringLiteral("İşlem türü için ücret oranı veya tutarı girmediniz."),
                     ui->EditUCRETTUTARI);
}

void TK_IslemTurF::IslemTur_DsBeforeDelete()
{
    SilmeyiOnayla(QStringLiteral("ISLEMTURSIL"));
}

void TK_IslemTurF::IslemTur_DsAfterScroll()
{
    // The steps below only adjust controls and lists and leave the record's values alone. They run
    // for each row the cursor lands on, the rows of the bulk loop included, so work added here is
    // repeated that often.
    bedelsizUygula();
    odemeHesaplariniDoldur();
    tahsilatHesaplariniDoldur();
    EditTESISATNOChange();
    logoGoster();
}

// ---- controls

void TK_IslemTurF::bedelsizUygula()
{
    // Reads the check box and not BEDELSIZ, so it also fits a click that isn't saved yet. The
    // values stay untouched, which lets scrolling call it.
    const bool ucretli = !ui->DBCheckBox1->isChecked();
    ui->EditUCRETORANI->setEnabled(ucretli);
    ui->EditUCRETTUTARI->setEnabled(ucretli);
}

void TK_IslemTurF::DBCheckBox1Click()
{
    bedelsizUygula();
    // Values may be set only while the row is being edited or inserted. Unchecking the box doesn't
    // bring the old fee back: it stays 0 until one is typed, and IslemTur_DsBeforePost checks for
    // it.
    if (app::DuzenlemedeMi(m_ds) && ui->DBCheckBox1->isChecked()) {
        m_ds.fieldByName(QStringLiteral("UCRET_ORANI")).setValue(0.0);
        m_ds.fieldByName(QStringLiteral("UCRET_TUTARI")).setValue(0.0);
    }
}

void TK_IslemTurF::tahsilatHesaplariniDoldur()
{
    // Without an open data set there is no current type to filter the accounts by.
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
    // The filling reads TAHSILAT_TIPI from the record, so a change from 2 to 3 has to be in the
    // field by now to list the accounts with TIP=3.
    tahsilatHesaplariniDoldur();
    // The stored account belongs to the former type. Clearing it prevents saving, say, a bank
    // account under "POS".
    if (app::DuzenlemedeMi(m_ds))
        m_ds.fieldByName(QStringLiteral("TAHSILAT_HESABI_BLKODU")).clear();
}

void TK_IslemTurF::ComboODEMETIPIChange()
{
    odemeHesaplariniDoldur();
    // As with collection, the old account wouldn't match the new payment type.
    if (app::DuzenlemedeMi(m_ds))
        m_ds.fieldByName(QStringLiteral("ODEME_HESABI_BLKODU")).clear();
}

void TK_IslemTurF::EditTESISATNOChange()
{
    const QString maske = ui->EditTESISATNO->text();
    DBMaskEdit* maskeli = ui->MaskEditHAZIRTESISATNO;
    data::DBLineEdit* duz = ui->EditHAZIRTESISATNO;
    // Just one of the two editors stays visible. With a mask, it is set before the masked editor
    // appears; without one, that editor is hidden first and its mask removed afterwards.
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
    // Starts as a null image. With no row, or when decoding throws inside guarded, it stays null
    // and the "(Logo Yok)" text is shown.
    QImage resim;
    if (m_ds.active() && !m_ds.isEmpty())
        zv::guarded([&] { resim = islemTuruLogosu(m_ds.fieldByName(QStringLiteral("LOGO")).value().toByteArray()); });
    if (resim.isNull()) {
        ui->DBImage1->setPixmap(QPixmap());
        ui->DBImage1->setText(QStringLiteral("(Logo Yok)"));
        return;
    }
    // Pictures are only made smaller, never enlarged. In a 100x50 area a 200x200 logo becomes
    // 50x50, while a 40x40 one keeps its size.
    const QSize alan = ui->DBImage1->size();
    ui->DBImage1->setPixmap(QPixmap::fromImage(resim.width() > alan.width() || resim.height() > alan.height()
                                                   ? resim.scaled(alan, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                                   : resim));
}

void TK_IslemTurF::KvSpeedButton2Click()
{
    // An empty table is accepted while its first record is being inserted, because that record can
    // already take a logo.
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
        // The exception reaches the caller; on the button's path guarded catches it.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("%1 okunamadı: %2").arg(dosya, file.errorString()).toStdString());
        veri = file.readAll();
    } else {
        // The picture is converted to JPEG in memory: no file is written.
        image::JpegImage jpeg;
        general::ResimYukle(dosya, jpeg);
        // With no picture loaded, the method returns before edit() and leaves the record as it
        // was.
        if (jpeg.isEmpty())
            return;
        veri = jpeg.data();
    }
    // Editing starts only after the file has been read, so a failed load doesn't open an edit. The
    // row is left in edit state, and the logo is stored when it is posted.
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
    // Removing the logo is an ordinary field change, so cancelling the edit takes it back.
    m_ds.fieldByName(QStringLiteral("LOGO")).clear();
}

// ---- bulk fee change

void TK_IslemTurF::TopluDegisiklikExecute()
{
    // setChecked doesn't emit clicked, so CheckTOPLUBEDELSIZClick won't run and the two spin boxes
    // have to be enabled here.
    ui->CheckTOPLUBEDELSIZ->setChecked(false);
    ui->CalcTOPLUORAN->setEnabled(true);
    ui->CalcTOPLUTUTAR->setEnabled(true);
    ui->CalcTOPLUORAN->setValue(0);
    // The start values 0 and 1 add up to more than zero, so they pass the check in
    // TopluDegistirExecute as they stand.
    ui->CalcTOPLUTUTAR->setValue(1);
    forms::PanelFormdaGoster(ui->PanelTOPLU, QStringLiteral("Toplu Fiyat Değişikliği"), &ActionKS());
}

void TK_IslemTurF::CheckTOPLUBEDELSIZClick()
{
    // The typed numbers stay in the disabled boxes; TopluDegistirExecute replaces them with zero
    // when the box is checked.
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
        // Either value is enough: rate 0 with amount 5 passes, 0 with 0 ends here. The focus is
        // set first because the next call doesn't come back.
        ui->CalcTOPLUTUTAR->setFocus(Qt::OtherFocusReason);
        // This branch has no return of its own; it relies on the call leaving by exception when
        // its first argument is true.
        forms::BilgiVerDur(true, QStringLiteral("Bedelsiz olmayan işlemler için lütfen ücret tanımı yapın."),
                           session::oturum().MesajTipi, ui->CalcTOPLUTUTAR);
    }
    if (forms::SoruSor(forms::PlainQuestion, QStringLiteral("Bu işlemi geri alamazsınız! Devam etmek istiyor musunuz?"))
        != forms::AnswerYes)
        return;
    // An open edit of the card is dropped, and only after the user has agreed. Otherwise the
    // unsaved values would still be pending when the cursor moves to the first row.
    if (app::DuzenlemedeMi(m_ds))
        m_ds.cancel();
    {
        // The inner block ends the pause in repainting before the panel is closed.
        const BoyamaDurdur boyama(ui->ASRXDBGrid1);
        m_ds.first();
        while (!m_ds.eof()) {
            // Each row goes through edit and post, so the permission check and the checks before
            // posting apply to it. An exception ends the loop at that row, with the rows before it
            // already posted.
            m_ds.edit();
            m_ds.fieldByName(QStringLiteral("UCRET_ORANI")).setValue(oran);
            m_ds.fieldByName(QStringLiteral("UCRET_TUTARI")).setValue(tutar);
            m_ds.fieldByName(QStringLiteral("BEDELSIZ")).setValue(bedelsiz ? 1 : 0);
            m_ds.post();
            m_ds.next();
        }
    }
    // Reached only after the whole loop, so the panel stays open when a row fails.
    if (QDialog* cerceve = qobject_cast<QDialog*>(ui->PanelTOPLU->window()); cerceve && cerceve != window())
        cerceve->accept();
}

void TK_IslemTurF::TopluVazgecExecute()
{
    // Closes the panel's dialog without touching the data set; nothing happens if the panel isn't
    // in a dialog of its own.
    if (QDialog* cerceve = qobject_cast<QDialog*>(ui->PanelTOPLU->window()); cerceve && cerceve != window())
        cerceve->reject();
}

} // namespace zv::records
