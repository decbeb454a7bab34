#include "services/backup/kvibrestoref.h"

#include "ui_kvibrestoref.h"

#include "services/backup/yedekdosyalari.h"

#include "platform/core/guard.h"
#include "platform/widgets/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace zv::backup {

namespace {

// The kind, date and time columns are as wide as their headers and texts; the
// two folders start at this share of a line of text and can be widened.
constexpr int kYaziliSutunlar = 3;
constexpr int kKlasorSutunuHarf = 24;

} // namespace

TKVIBRestoreF::TKVIBRestoreF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TKVIBRestoreF>())
{
    ui->setupUi(this);
    ui->ImageBASLIK->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(40, 40));
    ui->BitBtnSIFIRLA->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    QHeaderView* baslik = ui->ListViewYEDEKLER->header();
    for (int sutun = 0; sutun < kYaziliSutunlar; ++sutun)
        baslik->setSectionResizeMode(sutun, QHeaderView::ResizeToContents);
    for (int sutun = kYaziliSutunlar; sutun < ui->ListViewYEDEKLER->columnCount(); ++sutun)
        ui->ListViewYEDEKLER->setColumnWidth(sutun, fontMetrics().averageCharWidth() * kKlasorSutunuHarf);
    ui->FilenameEditBILGI->Filter = QStringLiteral("InterBase Bilgi Dosyaları (*.IBD *.ibd)");
    connect(ui->ButtonGERIYUKLE, &QPushButton::clicked, this, &TKVIBRestoreF::GeriYukleClick);
    connect(ui->ButtonGERIYUKLE2, &QPushButton::clicked, this, &TKVIBRestoreF::ManuelGeriYukleClick);
    connect(ui->BitBtnSIFIRLA, &QPushButton::clicked, this, &TKVIBRestoreF::SifirlaClick);
    connect(ui->ButtonKAPAT, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_isci, &WorkerRun::progress, this, [this](const QString& satir) {
        setDurum(gorunenServisSatiri(
            satir, [this] { return kancalar.metin(QStringLiteral("Yedek dosyası kapatılıyor...")); }));
    });
    connect(&m_isci, &WorkerRun::finished, this, &TKVIBRestoreF::geriYuklemeBitti);
    // A list of fewer than five lines reaches the program's error handler.
    const auto goster = [this] { guarded([this] { BilgiDosyasiGoster(); }); };
    connect(ui->FilenameEditBILGI, &QLineEdit::editingFinished, this, goster);
    connect(ui->FilenameEditBILGI, &TFilenameEdit::AfterDialog, this, goster);
}

TKVIBRestoreF::~TKVIBRestoreF() = default;

void TKVIBRestoreF::setBilgiDizini(const QString& klasor)
{
    ui->DirEditBILGI->setText(klasor);
}
QString TKVIBRestoreF::bilgiDizini() const
{
    return ui->DirEditBILGI->text();
}
void TKVIBRestoreF::setDosyaBaslangicDizini(const QString& klasor)
{
    ui->FilenameEditBILGI->InitialDir = klasor;
}
QTreeWidget* TKVIBRestoreF::yedekListesi() const
{
    return ui->ListViewYEDEKLER;
}
void TKVIBRestoreF::setBilgiDosyasi(const QString& dosya)
{
    ui->FilenameEditBILGI->setText(dosya);
}
QString TKVIBRestoreF::durum() const
{
    return ui->LabelDURUM->text();
}
bool TKVIBRestoreF::ilerlemeSayfasinda() const
{
    return ui->Sayfalar->currentWidget() == ui->IlerlemeSayfasi;
}
bool TKVIBRestoreF::ilerliyor() const
{
    return ui->AnimateILERLEME->isVisibleTo(this);
}

QStringList TKVIBRestoreF::gosterilenBilgi() const
{
    return {ui->LabelTIPDEGER->text(), ui->LabelTARIHDEGER->text(), ui->LabelSAATDEGER->text(),
            ui->LabelKAYNAKDEGER->text(), ui->LabelHEDEFDEGER->text()};
}

void TKVIBRestoreF::setDurum(const QString& metin)
{
    ui->LabelDURUM->setText(metin);
}

void TKVIBRestoreF::bilgiKutusu(const QString& metin, QMessageBox::Icon simge, const QString& baslik)
{
    widgets::MessageBoxRequest istek;
    istek.icon = simge;
    istek.caption = kancalar.metin(baslik);
    istek.text = metin;
    istek.parent = this;
    widgets::showMessageBox(istek);
}

void TKVIBRestoreF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_ilkGosterim)
        return;
    m_ilkGosterim = false;
    kancalar.formuCevir(this);
    ui->Sayfalar->setCurrentWidget(ui->PageControl1);
    ui->PageControl1->setCurrentIndex(0);
    YedeklemeleriListele();
}

void TKVIBRestoreF::DataBaseKapat()
{
    for (const BaglantiKapatici& kapat : baglantilar)
        if (kapat)
            kapat();
}

void TKVIBRestoreF::YedeklemeleriListele()
{
    ui->ListViewYEDEKLER->clear();
    try {
        for (const QString& dosya : dosyalariBul(bilgiDizini(), QStringLiteral("*.IBD"))) {
            if (!QFileInfo::exists(dosya))
                continue;
            const YedekBilgisi bilgi = yedekBilgisiOku(dosya);
            // A run whose folder is gone cannot be restored: it is left out.
            if (!QFileInfo(bilgi.hedef).isDir())
                continue;
            auto* satir = new QTreeWidgetItem(ui->ListViewYEDEKLER,
                                              {bilgi.tur, bilgi.tarih, bilgi.saat, bilgi.kaynak, bilgi.hedef});
            satir->setData(0, Qt::UserRole, dosya);
        }
    } catch (const std::exception& hata) {
        bilgiKutusu(kancalar.metin(QStringLiteral("Yedekleme dosyaları incelenirken hatayla karşılaşıldı..."))
                        + QStringLiteral("\r\n") + QString::fromStdString(hata.what()),
                    QMessageBox::Information, QStringLiteral("Dikkat"));
    }
}

void TKVIBRestoreF::GeriYukleClick()
{
    if (m_calisiyor)
        return;
    DataBaseKapat();
    if (ui->ListViewYEDEKLER->topLevelItemCount() == 0) {
        bilgiKutusu(kancalar.metin(QStringLiteral("Geri Yüklenecek Yedekleme bulunamadı...")), QMessageBox::Information,
                    QStringLiteral("Bilgi"));
        return;
    }
    const QTreeWidgetItem* secili = ui->ListViewYEDEKLER->currentItem();
    if (!secili || !secili->isSelected()) {
        bilgiKutusu(kancalar.metin(QStringLiteral("Geri Yükleme için yedeklemelerden birini seçmelisiniz...")),
                    QMessageBox::Information, QStringLiteral("Bilgi"));
        return;
    }
    geriYukle(secili->text(4), secili->text(3));
}

void TKVIBRestoreF::BilgiDosyasiGoster()
{
    const QString dosya = ui->FilenameEditBILGI->text();
    YedekBilgisi bilgi;
    if (QFileInfo::exists(dosya))
        bilgi = yedekBilgisiOku(dosya);
    ui->LabelTIPDEGER->setText(bilgi.tur);
    ui->LabelTARIHDEGER->setText(bilgi.tarih);
    ui->LabelSAATDEGER->setText(bilgi.saat);
    ui->LabelKAYNAKDEGER->setText(bilgi.kaynak);
    ui->LabelHEDEFDEGER->setText(bilgi.hedef);
}

void TKVIBRestoreF::ManuelGeriYukleClick()
{
    if (m_calisiyor)
        return;
    DataBaseKapat();
    const QString dosya = ui->FilenameEditBILGI->text();
    if (dosya.isEmpty() || !QFileInfo::exists(dosya)) {
        bilgiKutusu(kancalar.metin(QStringLiteral("Geri Yükleme için Hedef bilgi dosyası bulunamadı...")),
                    QMessageBox::Information, QStringLiteral("Bilgi"));
        return;
    }
    geriYukle(QFileInfo(dosya).path(), ui->LabelKAYNAKDEGER->text());
}

void TKVIBRestoreF::geriYukle(const QString& yedekKlasoru, const QString& hedefKlasor)
{
    ui->Sayfalar->setCurrentWidget(ui->IlerlemeSayfasi);
    ui->LabelBEKLEYINIZ->show();
    const QStringList yedekler = dosyalariBul(yedekKlasoru, QStringLiteral("*") + kYedekUzantisi);
    if (yedekler.isEmpty()) {
        birak();
        setDurum(kancalar.metin(QStringLiteral("Geri Yükleme işlemi yapılamadı...")));
        bilgiKutusu(kancalar.metin(QStringLiteral("Geri Yüklenecek dosya bulunamadı...")), QMessageBox::Information,
                    QStringLiteral("Bilgi"));
        return;
    }
    QList<GeriYuklemeIsi> isler;
    for (const QString& yedek : yedekler)
        isler.append({yedek, geriYuklemeHedefi(hedefKlasor, yedek, DBUzanti)});
    // A run that lacks the backup of a database would put back the others
    // alone, out of step with it.
    if (const QStringList eksik = eksikYedekler(isler, hedefKlasor, DBUzanti); !eksik.isEmpty()) {
        birak();
        olmadi(QStringLiteral("Yedekleme eksik: %1 yedek dosyası %2 klasöründe yok. Veritabanı dosyalarınız "
                              "değiştirilmedi.")
                   .arg(eksik.join(QStringLiteral(", ")), QDir::toNativeSeparators(yedekKlasoru)),
               {});
        return;
    }
    ui->AnimateILERLEME->show();
    setEnabled(false);
    ui->ButtonKAPAT->setEnabled(false);
    m_calisiyor = true;
    // The restore and the host's check run away from the interface thread,
    // through connections of their own opened there.
    m_isci.start([baglanti = baglanti, isler, denetim = denetim](const WorkerRun::Reporter& satirGeldi) {
        guvenliGeriYukle(baglanti, isler, satirGeldi, denetim);
    });
}

void TKVIBRestoreF::geriYuklemeBitti(std::exception_ptr hata)
{
    birak();
    try {
        if (hata)
            std::rethrow_exception(hata);
        m_geriYuklendi = true;
        setDurum(kancalar.metin(QStringLiteral("Geri Yükleme işlemi tamamlandı...")));
    } catch (const GeriYuklemeHatasi& hata) {
        olmadi(QString::fromStdString(hata.what()), hata.ayrinti());
    } catch (const std::exception& hata) {
        olmadi(QStringLiteral("Beklenmeyen bir hata oluştu. Veritabanı dosyalarınız değiştirilmedi."),
               QString::fromStdString(hata.what()));
    }
    m_calisiyor = false;
    emit bitti();
}

void TKVIBRestoreF::birak()
{
    setEnabled(true);
    ui->ButtonKAPAT->setEnabled(true);
    ui->AnimateILERLEME->hide();
    ui->LabelBEKLEYINIZ->hide();
}

void TKVIBRestoreF::reject()
{
    if (!m_calisiyor)
        QDialog::reject();
}

void TKVIBRestoreF::olmadi(const QString& mesaj, const QString& ayrinti)
{
    ui->AnimateILERLEME->hide();
    ui->LabelBEKLEYINIZ->hide();
    setDurum(kancalar.metin(QStringLiteral("Geri Yükleme işlemi yapılamadı...")));
    if (hataKaydi)
        hataKaydi(QStringLiteral("Geri Yükleme: ") + mesaj + (ayrinti.isEmpty() ? QString() : u' ' + ayrinti));
    bilgiKutusu(kancalar.metin(QStringLiteral("Geri Yüklemede bir sorun ile karşılaşıldı...")) + QStringLiteral("\r\n")
                    + mesaj,
                QMessageBox::Warning, QStringLiteral("Dikkat"));
}

void TKVIBRestoreF::SifirlaClick()
{
    if (m_calisiyor)
        return;
    widgets::MessageBoxRequest soru;
    soru.icon = QMessageBox::Question;
    soru.caption = kancalar.metin(QStringLiteral("Soru"));
    soru.text = kancalar.OnMesajCevir
        ? kancalar.OnMesajCevir(QStringLiteral("Tum Yedekleme bilgilerini silmek istediginizden emin misiniz?"))
        : QStringLiteral("Tüm Yedekleme bilgilerini silmek istediğinizden eminmisiniz?");
    soru.buttons = QMessageBox::Yes | QMessageBox::No;
    soru.parent = this;
    if (widgets::showMessageBox(soru) != QMessageBox::Yes)
        return;
    for (const QString& dosya : dosyalariBul(bilgiDizini(), QStringLiteral("*.IBD")))
        QFile::remove(dosya);
    ui->ListViewYEDEKLER->clear();
}

} // namespace zv::backup
