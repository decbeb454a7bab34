#include "app/people/k_personelf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/entertab.h"
#include "app/forms/formmessages.h"
#include "app/forms/formopen.h"
#include "app/forms/messages.h"
#include "app/forms/savequestion.h"
#include "app/people/a_personelaramaf.h"
#include "app/people/k_personelyetkif.h"
#include "app/records/recordcard.h"
#include "app/session/loginstate.h"
#include "app/shell/childwindow.h"

#include "library/controls/bididbnavigator.h"
#include "library/controls/datasetaction.h"
#include "library/general/desktopopen.h"
#include "platform/core/guard.h"
#include "platform/desktop/shell.h"
#include "platform/text/turkish.h"

#include "ui_k_personelf.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace zv::people {

namespace {

const QString kPersonel = QStringLiteral("PERSONEL");
const QString kAnahtar = QStringLiteral("BLPERKODU");

app::TD_Genel& dm()
{
    return *app::D_Genel;
}

} // namespace

TK_PersonelF::TK_PersonelF(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TK_PersonelF>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    denetimleriKur();
    m_kayit.emplace(dm().personelKarti, static_cast<app::PersonelKartiKancasi*>(this));
}

TK_PersonelF::~TK_PersonelF()
{
    m_kayit.reset();
    // The bound controls go before the form: nothing they say may reach it.
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
}

void TK_PersonelF::denetimleriKur()
{
    auto* actions = new ActionList(this);
    actions->setObjectName(QStringLiteral("ActionKS"));
    for (QAction* eylem : {ui->KullaniciBul, ui->Yetkilendirme, ui->DataSetPrior1, ui->DataSetNext1, ui->Kapat})
        actions->addAction(eylem);

    data::DataSource* kaynak = &dm().Personel_S;
    for (data::DataAware* denetim : std::initializer_list<data::DataAware*>{
             ui->EditBLPERKODU, ui->EditADI,       ui->EditSOYADI,         ui->EditBABA_ADI, ui->EditSICIL_NO,
             ui->EditDAHILINO,  ui->ComboCINSIYET, ui->EditOZELKODU,       ui->EditTELEFONU, ui->EditDOG_TARIHI,
             ui->EditDOG_YERI,  ui->ComboDURUMU,   ui->CheckARAC_KULLANMA, ui->EditADRES1,   ui->EditADRES2,
             ui->EditCEP_TEL,   ui->EditE_MAIL,    ui->EditBANKA_ADI,      ui->EditBANKA_NO, ui->EditACIKLAMA1,
             ui->EditACIKLAMA2, ui->EditACIKLAMA3, ui->EditUSERNAME,       ui->LabelBandADI, ui->LabelBandSOYADI})
        denetim->setDataSource(kaynak);
    ui->EditBLPERKODU->setDataReadOnly(true);
    ui->LabelBandADI->setDataReadOnly(true);
    ui->LabelBandSOYADI->setDataReadOnly(true);
    ui->ComboCINSIYET->setItemsValues({QStringLiteral("Bay"), QStringLiteral("Bayan")},
                                      {QStringLiteral("0"), QStringLiteral("1")});
    ui->ComboDURUMU->setItemsValues({QStringLiteral("Aktif"), QStringLiteral("Pasif")},
                                    {QStringLiteral("1"), QStringLiteral("0")});
    ui->CheckARAC_KULLANMA->setCheckedValue(QStringLiteral("1"));
    ui->CheckARAC_KULLANMA->setUncheckedValue(QStringLiteral("0"));
    ui->EditE_MAIL->setToolTip(QStringLiteral("Mail yaz"));
    departmanBagla();

    TBiDiDBNavigator* nav = ui->BiDiDBNavigator1;
    nav->setDataSource(kaynak);
    for (NavigateBtn gizli : {NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next, NavigateBtn::Last,
                              NavigateBtn::Edit, NavigateBtn::Refresh})
        nav->setButtonVisible(gizli, false);
    // The data module asks before a delete.
    nav->setConfirmDelete(false);
    // The navigator's record actions, with the record shortcuts (Alt+F2 saves).
    auto* actionDS = new ActionList(this);
    actionDS->setObjectName(QStringLiteral("ActionDS"));
    nav->setDataSourceAct(kaynak);
    nav->setActionList(actionDS);
    // The card steps through its own "Önceki Kayıt" and "Sonraki Kayıt"
    // (following the list it was opened from), not the data set's rows.
    for (DataSetAction* eylem : nav->actions())
        if (eylem->kind() == NavigateBtn::First || eylem->kind() == NavigateBtn::Prior
            || eylem->kind() == NavigateBtn::Next || eylem->kind() == NavigateBtn::Last)
            actionDS->removeAction(eylem);

    // Enter moves on in every data field; the user-name box takes only what a
    // login name may hold.
    for (QWidget* alan : findChildren<QWidget*>()) {
        if (dynamic_cast<data::DataAware*>(alan) == nullptr && alan != ui->EditSIFRE && alan != ui->ComboDEPARTMAN)
            continue;
        alan->installEventFilter(this);
    }
    ui->ComboDEPARTMAN->lineEdit()->installEventFilter(this);

    connect(ui->EditSIFRE, &QLineEdit::textEdited, this, [this] { zv::guarded([this] { sifreDegisti(); }); });
    connect(ui->EditE_MAIL, &TKvDBBtnEdit::btnClick, this, [this] { zv::guarded([this] { MailYaz(); }); });
    connect(ui->KullaniciBul, &QAction::triggered, this, [this] { zv::guarded([this] { KullaniciBulExecute(); }); });
    connect(ui->Yetkilendirme, &QAction::triggered, this, [this] { zv::guarded([this] { YetkilendirmeExecute(); }); });
    for (QAction* gez : {ui->DataSetPrior1, ui->DataSetNext1})
        connect(gez, &QAction::triggered, this, [this, gez] {
            zv::guarded([this, gez] { app::KayitGez(gez, m_liste.data(), dm().Personel_Ds, kPersonel, kAnahtar); });
        });
    connect(ui->Kapat, &QAction::triggered, this, [this] { shell::ChildFormKapat(*this); });
}

// The department is typed or picked in an editable combo that is bound by hand.
void TK_PersonelF::departmanBagla()
{
    m_departman = new data::FieldDataLink(this);
    m_departman->setDataSource(&dm().Personel_S);
    m_departman->setFieldName(QStringLiteral("DEPARTMAN"));
    QComboBox* combo = ui->ComboDEPARTMAN;
    const auto goster = [this, combo] {
        const data::Field* alan = m_departman->field();
        const QSignalBlocker sessiz(combo);
        // No more is typed than the column holds, as in the bound edits.
        combo->lineEdit()->setMaxLength(alan && alan->size() > 0 ? alan->size() : 32767);
        combo->setEditText(alan ? alan->asString() : QString());
        m_departman->setModified(false);
    };
    connect(m_departman, &data::FieldDataLink::dataChanged, this, goster);
    m_departman->onUpdateData = [this, combo] {
        if (data::Field* alan = m_departman->field())
            alan->setValue(combo->currentText());
        m_departman->setModified(false);
    };
    const auto yazildi = [this, goster] {
        zv::guarded([this, goster] {
            if (m_departman->edit())
                m_departman->setModified(true);
            else
                goster();
        });
    };
    connect(combo, &QComboBox::editTextChanged, this, [yazildi](const QString&) { yazildi(); });
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        zv::guarded([this] {
            if (m_departman->isModified())
                m_departman->updateRecord();
        });
    });
    goster();
}

void TK_PersonelF::departmanlariDoldur()
{
    const QString metin = ui->ComboDEPARTMAN->currentText();
    const QSignalBlocker sessiz(ui->ComboDEPARTMAN);
    app::ComboDoldur(dm().Genel_Q, QStringLiteral("PERSONEL_DEPARTMAN"), QStringLiteral("DEPARTMAN"), QString(),
                     {ui->ComboDEPARTMAN}, QStringLiteral("DEPARTMAN"));
    ui->ComboDEPARTMAN->setEditText(metin);
}

void TK_PersonelF::sifreDegisti()
{
    if (ui->EditSIFRE->property("tag").toInt() == 1)
        return;
    // Typed letters go in lower case, by the Turkish rule ("İ" to "i", "I" to
    // "ı"): the general rule makes "İ" two characters, one of them not storable.
    QLineEdit* kutu = ui->EditSIFRE;
    const QString kucuk = text::turkishLower(kutu->text());
    if (kucuk != kutu->text()) {
        const int imlec = kutu->cursorPosition();
        const QSignalBlocker sessiz(kutu);
        kutu->setText(kucuk);
        kutu->setCursorPosition(imlec);
    }
    data::EditableDataSet& ds = dm().Personel_Ds;
    if (ds.active() && !ds.editing())
        ds.edit();
}

// ---- hand-over messages

void TK_PersonelF::WMDefaultAyarYukle()
{
    data::EditableDataSet& ds = dm().Personel_Ds;
    if (session::oturum().AcilacakKayitKodu != 0) {
        app::TabloAcBul(ds, kPersonel, kAnahtar, session::oturum().AcilacakKayitKodu);
        session::oturum().AcilacakKayitKodu = 0;
    } else {
        app::TabloAc(ds, kPersonel, QString(), QString());
    }
}

void TK_PersonelF::WMDataSetLocate()
{
    if (session::oturum().AcilacakKayitKodu > 0 && forms::KaydetSor(dm().Personel_Ds)) {
        app::TabloAcBul(dm().Personel_Ds, kPersonel, kAnahtar, session::oturum().AcilacakKayitKodu);
        session::oturum().AcilacakKayitKodu = 0;
    }
}

bool TK_PersonelF::event(QEvent* event)
{
    if (records::AyarYuklemeMesaji(event, [this] { WMDefaultAyarYukle(); }))
        return true;
    if (event->type() == forms::WM_DATASETLOCATE) {
        zv::guarded([this] { WMDataSetLocate(); });
        return true;
    }
    return QWidget::event(event);
}

// ---- the hook of the data module

void TK_PersonelF::ilkSekmeyiGoster()
{
    ui->PageControl1->setCurrentWidget(ui->TabGenel);
}

QWidget* TK_PersonelF::adiEdit()
{
    return ui->EditADI;
}

QWidget* TK_PersonelF::soyadiEdit()
{
    return ui->EditSOYADI;
}

QWidget* TK_PersonelF::kullaniciAdiEdit()
{
    return ui->EditUSERNAME;
}

QLineEdit* TK_PersonelF::sifreEdit()
{
    return ui->EditSIFRE;
}

// ---- actions

void TK_PersonelF::KullaniciBulExecute()
{
    PersonelAra();
    if (session::oturum().AramaSonucKodu != 0)
        dm().Personel_Ds.locate(kAnahtar, session::oturum().AramaSonucKodu);
}

void TK_PersonelF::YetkilendirmeExecute()
{
    const data::Field& kod = dm().Personel_Ds.fieldByName(kAnahtar);
    if (!dm().Personel_Ds.active() || kod.isNull() || kod.asFloat() <= 0) {
        forms::BilgiVer(QStringLiteral("Öncelikle kayıt giriniz."), session::oturum().MesajTipi, ui->BiDiDBNavigator1);
        return;
    }
    KisiYetkileriniAc(kod.asFloat());
}

void TK_PersonelF::MailYaz()
{
    const QString adres = ui->EditE_MAIL->text();
    if (adres.isEmpty()) {
        forms::BilgiVer(QStringLiteral("Mail adresi boş olduğu için E-mail atılamaz."), session::oturum().MesajTipi,
                        ui->EditE_MAIL);
        return;
    }
    general::AcildiMi(desktop::MailGonder(adres), QStringLiteral("mailto:") + adres, this);
}

// ---- keys, showing and closing

bool TK_PersonelF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* tus = static_cast<QKeyEvent*>(event);
    if (tus->key() == Qt::Key_Return || tus->key() == Qt::Key_Enter) {
        QChar key = QLatin1Char('\r');
        forms::FormEnterTab(this, key);
        return key.isNull();
    }
    if (watched != ui->EditUSERNAME || tus->text().isEmpty() || tus->key() == Qt::Key_Backspace)
        return false;
    const QChar yazilan = tus->text().at(0);
    if (yazilan.category() == QChar::Other_Control)
        return false;
    const QChar harf = app::AsciiBuyukHarf(yazilan);
    if (harf.isNull())
        return true;
    if (harf == yazilan)
        return false;
    QKeyEvent yerine(QEvent::KeyPress, 0, tus->modifiers() & ~Qt::ShiftModifier, QString(harf));
    QCoreApplication::sendEvent(watched, &yerine);
    return true;
}

void TK_PersonelF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    ilkSekmeyiGoster();
    ui->EditADI->setFocus(Qt::OtherFocusReason);
    zv::guarded([this] { departmanlariDoldur(); });
}

void TK_PersonelF::closeEvent(QCloseEvent* event)
{
    if (records::KaydetSorupKapat(dm().Personel_Ds, event))
        m_kayit.reset();
}

} // namespace zv::people
