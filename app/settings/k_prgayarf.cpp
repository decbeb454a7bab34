#include "app/settings/k_prgayarf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/entertab.h"
#include "app/forms/formopen.h"
#include "app/forms/helpers.h"
#include "app/forms/messages.h"
#include "app/forms/receiptnumbers.h"
#include "app/forms/savequestion.h"
#include "app/forms/shortcuts.h"
#include "app/forms/storedfiles.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"

#include "library/controls/datasetaction.h"
#include "library/controls/kvformheader.h"
#include "library/controls/kvwinbutton.h"
#include "platform/core/guard.h"
#include "platform/data/dbcombobox.h"
#include "platform/data/dblineedit.h"
#include "platform/data/dbradiogroup.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/inputbox.h"
#include "platform/widgets/messagebox.h"

#include "ui_k_prgayarf.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QRadioButton>

namespace zv::settings {

namespace {

const QString kLogoKodu = QStringLiteral("FIRMALOGO");
const QString kLogoKosulu = QStringLiteral("BAGKODU='FIRMALOGO'");
constexpr int kIslemlerSayfasi = 3;

app::TD_Genel& dm()
{
    return *app::D_Genel;
}

data::EditableDataSet& ayar()
{
    return dm().Ayar_Ds;
}

// The caption of the main window, which the program's boxes carry.
QString anaBaslik()
{
    if (forms::anaPencere)
        return forms::anaPencere->anaPencereFormu()->windowTitle();
    return widgets::applicationTitle();
}

// A whole number of 0 or more, as the user typed it (blanks around allowed).
std::optional<qlonglong> makbuzNumarasi(const QString& typed)
{
    bool ok = false;
    const qlonglong number = typed.trimmed().toLongLong(&ok);
    if (!ok || number < 0)
        return std::nullopt;
    return number;
}

} // namespace

TK_PrgAyarF::ResimSecici& TK_PrgAyarF::resimSecici()
{
    static ResimSecici secici = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(
            parent, QStringLiteral("Resim Seç"), QString(),
            QStringLiteral("Tüm Resim Dosyaları (*.jpg *.jpeg *.bmp *.gif);;Tüm Dosyalar (*)"));
    };
    return secici;
}

TK_PrgAyarF::TK_PrgAyarF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_PrgAyarF>())
    , m_depo(ProgramAyarlari)
{
    ui->setupUi(this);
    K_PrgAyarF = this;
    m_kayit.emplace(dm().programAyarFormu, static_cast<app::ProgramAyarFormuKancasi*>(this));
    kontrolleriKur();
}

TK_PrgAyarF::~TK_PrgAyarF() = default;

QWidget* TK_PrgAyarF::kontrol(const char* ad) const
{
    return findChild<QWidget*>(QString::fromLatin1(ad));
}

void TK_PrgAyarF::kontrolleriKur()
{
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* bagli = dynamic_cast<data::DataAware*>(w))
            bagli->setDataSource(&dm().Ayar_S);

    ui->RadioPARAHAS->setValues({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5")});
    ui->RadioPARAHAS->setItems({QStringLiteral("Yok"), QStringLiteral("1 Basamak"), QStringLiteral("2 Basamak"),
                                QStringLiteral("3 Basamak"), QStringLiteral("4 Basamak"), QStringLiteral("5 Basamak")});
    ui->RadioPARAHAS->setColumns(2);
    ui->RadioPARAORAN->setValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    ui->RadioPARAORAN->setItems(
        {QStringLiteral("1/10"), QStringLiteral("1/100"), QStringLiteral("1/1000"), QStringLiteral("1/10000")});
    QStringList basamaklar;
    QStringList degerler;
    for (int n = 3; n <= 10; ++n) {
        basamaklar << QStringLiteral("%1 Basamağa tamamla").arg(n);
        degerler << QString::number(n);
    }
    ui->ComboMAKBUZBSMKSAYI->setItemsValues(basamaklar, degerler);
    // The symbols show beside their boxes as well.
    const auto simgeler = [this] {
        ui->LabelPARASIMGE->setText(ui->EditPARASIMGE->text());
        ui->LabelPARAKUCUKSIMGE->setText(ui->EditPARAKUCUKSIMGE->text());
    };
    connect(ui->EditPARASIMGE, &QLineEdit::textChanged, this, simgeler);
    connect(ui->EditPARAKUCUKSIMGE, &QLineEdit::textChanged, this, simgeler);

    // The record commands: "Kaydet" and "Vazgeç" work only while the row is
    // being edited, and take the record shortcuts of Veritabani.ini.
    m_actions = new ActionList(this);
    m_actions->setObjectName(QStringLiteral("ActionList1"));
    m_kaydet = new DataSetAction(NavigateBtn::Post, this);
    m_kaydet->setObjectName(QStringLiteral("DsPost"));
    m_kaydet->setText(QStringLiteral("Kaydet"));
    m_vazgec = new DataSetAction(NavigateBtn::Cancel, this);
    m_vazgec->setObjectName(QStringLiteral("DsCancel"));
    m_vazgec->setText(QStringLiteral("Vazgeç"));
    auto* kapat = new QAction(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("Kapat"));
    kapat->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* action : {static_cast<QAction*>(m_kaydet), static_cast<QAction*>(m_vazgec), kapat})
        m_actions->addAction(action);
    m_kaydet->setShortcut(QKeySequence(QStringLiteral("Alt+F2")));
    m_vazgec->setShortcut(QKeySequence(Qt::Key_F3));
    m_kaydet->setDataSource(&dm().Ayar_S);
    m_vazgec->setDataSource(&dm().Ayar_S);
    ui->BtnKaydet->setAction(m_kaydet);
    ui->BtnVazgec->setAction(m_vazgec);
    ui->BtnKapat->setAction(kapat);
    connect(kapat, &QAction::triggered, this, [this] { reject(); });
    // A number set with the button and then given up: the row shows the
    // generator's number again, which is what the receipts take.
    connect(m_vazgec, &QAction::triggered, this, [] {
        zv::guarded([] {
            if (!ayar().editing())
                forms::MakbuzNoAyaraYaz(dm());
        });
    });

    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, [this](int sira) { sayfaSec(sira); });
    connect(ui->BtnMAKBUZNO, &QToolButton::clicked, this, [this] { zv::guarded([this] { MakbuzNoDegistir(); }); });
    connect(ui->BtnYedekKaydet, &TKvWinButton::clicked, this, [this] { zv::guarded([this] { YedekAyarKaydet(); }); });
    connect(ui->BtnYedekIptal, &TKvWinButton::clicked, this, [this] { zv::guarded([this] { YedekAyarIptal(); }); });
    connect(ui->BtnResimEkle, &TKvWinButton::clicked, this, [this] { zv::guarded([this] { ResimEkle(); }); });
    connect(ui->BtnResimSil, &TKvWinButton::clicked, this, [this] { zv::guarded([this] { ResimSil(); }); });
    connect(ui->BtnTamEkran, &TKvWinButton::clicked, this, [this] { zv::guarded([this] { TamEkran(); }); });
    connect(ui->BtnYEDEKDIZIN, &QToolButton::clicked, this, [this] {
        const QString dizin =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Yedekleme Dizini"), ui->EditYEDEKDIZIN->text());
        if (!dizin.isEmpty())
            ui->EditYEDEKDIZIN->setText(dizin);
    });

    connect(ui->EditYEDEKDIZIN, &QLineEdit::textChanged, this, [this] { yedekDegisti(); });
    connect(ui->CheckOTOYEDEK, &QCheckBox::toggled, this, [this] { yedekDegisti(); });
    for (QRadioButton* r : {ui->RadioGUNLUK, ui->RadioHAFTALIK, ui->RadioAYLIK})
        connect(r, &QRadioButton::toggled, this, [this] { yedekDegisti(); });

    // Enter moves on in every box but the memo, where it starts a new line.
    for (QWidget* w : findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            && w != ui->MemoADRES)
            w->installEventFilter(this);
}

// ---- what the data module asks of the form

void TK_PrgAyarF::firmaSekmesiniGoster()
{
    ui->ListBox1->setCurrentRow(0);
    ui->PageControlSirket->setCurrentWidget(ui->TabSirketBilgileri);
}

QWidget* TK_PrgAyarF::kisaAdiEdit()
{
    return ui->EditKISAADI;
}

QWidget* TK_PrgAyarF::ticariUnvaniEdit()
{
    return ui->EditTICARIUNVANI;
}

void TK_PrgAyarF::AssignFormHeader()
{
    if (forms::anaPencere)
        forms::anaPencere->AssignFormHeader(*ui->KVFormHeader1);
}

// ---- opening and closing

void TK_PrgAyarF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    zv::guarded([this] { FormShow(); });
}

void TK_PrgAyarF::FormShow()
{
    firmaSekmesiniGoster();
    ui->EditKISAADI->setFocus(Qt::OtherFocusReason);

    YedekAyarIptal();
    if (m_depo) {
        const QSignalBlocker engel(this);
        m_yedekDolduruluyor = true;
        ui->CheckOTOYEDEK->setChecked(ayarlar::OTOYEDEK.get(*m_depo));
        const int tur = ayarlar::YEDEKTURU.get(*m_depo);
        QRadioButton* radyolar[] = {ui->RadioGUNLUK, ui->RadioHAFTALIK, ui->RadioAYLIK};
        if (tur >= 0 && tur < 3)
            radyolar[tur]->setChecked(true);
        ui->EditYEDEKDIZIN->setText(ayarlar::YEDEKDIZIN.get(*m_depo));
        m_yedekDolduruluyor = false;
    }
    ui->GroupYEDEKTURU->setEnabled(ui->CheckOTOYEDEK->isChecked());
    ui->BtnYedekKaydet->setEnabled(false);
    ui->BtnYedekIptal->setEnabled(false);

    forms::VeritabaniKisayolYukle(*m_actions);
    // The settings may be changed only through their controls here; a row that
    // the first start has not made yet is made now, with its defaults.
    if (!ayar().active())
        ayar().open();
    if (ayar().isEmpty() && !ayar().editing())
        ayar().insert();

    // The receipt-number page is the server's: a client never reaches it.
    if (!session::oturum().ServerModu && ui->ListBox1->count() > kIslemlerSayfasi)
        delete ui->ListBox1->takeItem(kIslemlerSayfasi);

    logoGoster();
}

void TK_PrgAyarF::reject()
{
    // Esc, "Kapat" and the window's close button all ask the closing question.
    if (kapanabilir())
        QDialog::reject();
}

void TK_PrgAyarF::closeEvent(QCloseEvent* event)
{
    if (!kapanabilir()) {
        event->ignore();
        return;
    }
    QDialog::reject();
    event->accept();
}

bool TK_PrgAyarF::kapanabilir()
{
    bool kapanabilir = false;
    zv::guarded([&] {
        const bool duzenleniyordu = ayar().editing();
        if (!forms::KaydetSor(ayar()))
            return;
        if (ayar().isEmpty() || ayar().fieldByName(QStringLiteral("BLKODU")).isNull()) {
            widgets::MessageBoxRequest kutu;
            kutu.caption = anaBaslik();
            kutu.text = QStringLiteral("Program Ayarlarını kaydetmeden programı kullanmaya devam edemezsiniz.");
            kutu.parent = this;
            widgets::showMessageBox(kutu);
            return;
        }
        // After "No" to the save question the row shows the generator's number
        // again, as after "Vazgeç".
        if (duzenleniyordu)
            forms::MakbuzNoAyaraYaz(dm());
        kapanabilir = true;
    });
    return kapanabilir;
}

bool TK_PrgAyarF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* tus = static_cast<QKeyEvent*>(event);
        if ((tus->key() == Qt::Key_Return || tus->key() == Qt::Key_Enter) && tus->modifiers() == Qt::NoModifier) {
            QChar key = QLatin1Char('\r');
            forms::FormEnterTab(this, key);
            return key.isNull();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TK_PrgAyarF::sayfaSec(int sira)
{
    if (sira < 0)
        return;
    ui->PageControl1->setCurrentIndex(sira);
    ui->KVFormHeader1->setTitle(ui->ListBox1->item(sira)->text());
}

// ---- receipt number

void TK_PrgAyarF::MakbuzNoDegistir()
{
    const data::Field& alan = ayar().fieldByName(QStringLiteral("MAKBUZ_NO"));
    const qlonglong simdiki = alan.isNull() ? 0 : qRound64(alan.asFloat());
    widgets::InputBoxRequest soru;
    soru.caption = anaBaslik();
    soru.prompt = QStringLiteral("Yeni makbuz numarasını giriniz");
    soru.text = QString::number(simdiki);
    soru.parent = this;
    while (true) {
        const std::optional<QString> cevap = widgets::showInputBox(soru);
        if (!cevap)
            return;
        const std::optional<qlonglong> sayi = makbuzNumarasi(*cevap);
        if (!sayi) {
            // Only a whole number of 0 or more reaches the generator.
            widgets::MessageBoxRequest kutu;
            kutu.icon = QMessageBox::Warning;
            kutu.caption = anaBaslik();
            kutu.text = QStringLiteral("Yanlış değer girdiniz !\nRakamsal değer giriniz...");
            kutu.parent = this;
            widgets::showMessageBox(kutu);
            soru.text = *cevap;
            continue;
        }
        if (*sayi == simdiki)
            return;
        if (!ayar().editing())
            ayar().edit();
        ayar().fieldByName(QStringLiteral("MAKBUZ_NO")).setValue(double(*sayi));
        forms::MakbuzUreteciniAyarla(dm(), *sayi);
        return;
    }
}

// ---- backup settings

void TK_PrgAyarF::yedekDegisti()
{
    if (m_yedekDolduruluyor)
        return;
    ui->BtnYedekKaydet->setEnabled(true);
    ui->BtnYedekIptal->setEnabled(true);
    ui->GroupYEDEKTURU->setEnabled(ui->CheckOTOYEDEK->isChecked());
}

void TK_PrgAyarF::YedekAyarKaydet()
{
    if (!m_depo)
        return;
    int tur = 0;
    if (ui->RadioHAFTALIK->isChecked())
        tur = 1;
    else if (ui->RadioAYLIK->isChecked())
        tur = 2;
    ayarlar::OTOYEDEK.set(*m_depo, ui->CheckOTOYEDEK->isChecked());
    ayarlar::YEDEKDIZIN.set(*m_depo, ui->EditYEDEKDIZIN->text());
    ayarlar::YEDEKTURU.set(*m_depo, tur);
    m_depo->saveValues();
    ui->BtnYedekKaydet->setEnabled(false);
    ui->BtnYedekIptal->setEnabled(false);
}

void TK_PrgAyarF::YedekAyarIptal()
{
    if (m_depo) {
        m_yedekDolduruluyor = true;
        const auto kayitli = [this](const StoredSetting& ayar) {
            return !m_depo->getStoredValue(ayar.name()).trimmed().isEmpty();
        };
        if (kayitli(ayarlar::OTOYEDEK))
            ui->CheckOTOYEDEK->setChecked(ayarlar::OTOYEDEK.get(*m_depo));
        if (kayitli(ayarlar::YEDEKDIZIN))
            ui->EditYEDEKDIZIN->setText(ayarlar::YEDEKDIZIN.get(*m_depo));
        if (kayitli(ayarlar::YEDEKTURU)) {
            const int tur = ayarlar::YEDEKTURU.get(*m_depo);
            QRadioButton* radyolar[] = {ui->RadioGUNLUK, ui->RadioHAFTALIK, ui->RadioAYLIK};
            if (tur >= 0 && tur < 3)
                radyolar[tur]->setChecked(true);
        }
        m_yedekDolduruluyor = false;
    }
    ui->GroupYEDEKTURU->setEnabled(ui->CheckOTOYEDEK->isChecked());
    ui->BtnYedekKaydet->setEnabled(false);
    ui->BtnYedekIptal->setEnabled(false);
}

// ---- logo

bool TK_PrgAyarF::logoSatirlariniAc()
{
    return app::TabloAc(dm().DosyaKayit_Ds, QStringLiteral("DOSYA"), kLogoKosulu, {});
}

void TK_PrgAyarF::logoGoster()
{
    ui->ImageLOGO->clear();
    if (!dm().Dosya_DB.connected())
        return;
    data::EditableDataSet& dosya = dm().DosyaKayit_Ds;
    if (logoSatirlariniAc()) {
        // A damaged stored logo leaves the picture empty, as a missing one does.
        try {
            forms::DosyaCikar(dosya.fieldByName(QStringLiteral("DOSYAADI")).asString(), ui->ImageLOGO,
                              dosya.fieldByName(QStringLiteral("FILEDATA")));
        } catch (const std::runtime_error&) {
            ui->ImageLOGO->clear();
        }
    }
    const QPixmap resim = ui->ImageLOGO->pixmap();
    if (!resim.isNull())
        ui->ImageLOGO->setPixmap(resim.scaled(ui->ImageLOGO->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TK_PrgAyarF::ResimEkle()
{
    const QString dosya = resimSecici()(this);
    if (dosya.isEmpty() || !QFile::exists(dosya))
        return;
    data::EditableDataSet& kayit = dm().DosyaKayit_Ds;
    // The new logo is stored first; only then do the old rows go, so that a
    // failure keeps the logo there was.
    logoSatirlariniAc();
    QList<double> eskiler;
    for (kayit.first(); !kayit.eof(); kayit.next())
        eskiler << kayit.fieldByName(QStringLiteral("BLKODU")).asFloat();
    try {
        forms::DosyaSakla(dosya, kLogoKodu, kayit.fieldByName(QStringLiteral("FILEDATA")), true);
    } catch (...) {
        if (kayit.editing())
            kayit.cancel();
        kayit.close();
        throw;
    }
    if (!eskiler.isEmpty()) {
        fb::Transaction& tr = dm().Dosya_Tr;
        tr.ensureStarted();
        for (const double blkodu : std::as_const(eskiler)) {
            fb::Statement sil(tr, QStringLiteral("DELETE FROM DOSYA WHERE BLKODU=") + QString::number(blkodu, 'f', 0));
            sil.execute();
        }
        fb::commitRetainingOrRollback(tr);
    }
    logoSatirlariniAc();
    const bool tek = kayit.recordCount() == 1;
    kayit.close();
    if (tek)
        logoGoster();
    else
        ui->ImageLOGO->clear();
    if (FirmaLogosuDegisti)
        FirmaLogosuDegisti();
}

void TK_PrgAyarF::logoyuSil()
{
    fb::Transaction& tr = dm().Dosya_Tr;
    tr.ensureStarted();
    fb::Statement sil(tr, QStringLiteral("DELETE FROM DOSYA WHERE ") + kLogoKosulu);
    sil.execute();
    fb::commitRetainingOrRollback(tr);
    ui->ImageLOGO->clear();
    if (FirmaLogosuDegisti)
        FirmaLogosuDegisti();
}

void TK_PrgAyarF::ResimSil()
{
    if (forms::SoruMesaji(QStringLiteral("Resmi kaldırmak istediğinizden emin misiniz."), forms::DefaultButtonNo)
        != forms::AnswerYes)
        return;
    logoyuSil();
}

void TK_PrgAyarF::TamEkran()
{
    forms::ResimGoster(ui->ImageLOGO->pixmap(), this);
}

} // namespace zv::settings
