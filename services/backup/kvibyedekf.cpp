#include "services/backup/kvibyedekf.h"

#include "ui_kvibyedekf.h"

#include "services/backup/yarimkalan.h"
#include "services/backup/yedekdosyalari.h"

#include "platform/widgets/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#include <stdexcept>

namespace zv::backup {

TKVIBYedekF::TKVIBYedekF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TKVIBYedekF>())
{
    ui->setupUi(this);
    ui->ImageBASLIK->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(40, 40));
    ui->Sayfalar->setCurrentWidget(ui->AyarSayfasi);
    connect(ui->ButtonYEDEKLE, &QPushButton::clicked, this, &TKVIBYedekF::YedekleClick);
    connect(ui->ButtonGERI, &QPushButton::clicked, this, [this] { ui->Sayfalar->setCurrentWidget(ui->AyarSayfasi); });
    connect(ui->ButtonKAPAT, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_isci, &WorkerRun::progress, this, &TKVIBYedekF::setDurum);
    connect(&m_isci, &WorkerRun::finished, this, &TKVIBYedekF::dosyaBitti);
}

TKVIBYedekF::~TKVIBYedekF() = default;

QString TKVIBYedekF::kaynakDizin() const
{
    return ui->DirEditKAYNAK->text();
}
void TKVIBYedekF::setKaynakDizin(const QString& klasor)
{
    ui->DirEditKAYNAK->setText(klasor);
}
QString TKVIBYedekF::hedefDizin() const
{
    return ui->DirEditHEDEF->text();
}
void TKVIBYedekF::setHedefDizin(const QString& klasor)
{
    ui->DirEditHEDEF->setText(klasor);
}
QString TKVIBYedekF::bilgiDizini() const
{
    return ui->DirEditBILGI->text();
}
void TKVIBYedekF::setBilgiDizini(const QString& klasor)
{
    ui->DirEditBILGI->setText(klasor);
}
bool TKVIBYedekF::uzerineYaz() const
{
    return ui->CheckBoxUZERINEYAZ->isChecked();
}
void TKVIBYedekF::setUzerineYaz(bool yaz)
{
    ui->CheckBoxUZERINEYAZ->setChecked(yaz);
}

QString TKVIBYedekF::TarihCevir(const QDate& tarih) const
{
    return backup::TarihCevir(tarih, saat().time());
}

QString TKVIBYedekF::durum() const
{
    return ui->LabelDURUM->text();
}
bool TKVIBYedekF::ilerliyor() const
{
    return ui->AnimateILERLEME->isVisibleTo(this);
}

void TKVIBYedekF::setDurum(const QString& metin)
{
    ui->LabelDURUM->setText(metin);
}

void TKVIBYedekF::showEvent(QShowEvent* event)
{
    kancalar.formuCevir(this);
    QDialog::showEvent(event);
}

void TKVIBYedekF::reject()
{
    // Esc during a run closes the form once the run has ended.
    if (m_calisiyor) {
        m_kapanacak = true;
        return;
    }
    QDialog::reject();
}

void TKVIBYedekF::YedekleClick()
{
    if (m_calisiyor)
        return;
    ui->Sayfalar->setCurrentWidget(ui->IlerlemeSayfasi);
    ui->LabelBEKLEYINIZ->show();
    ui->AnimateILERLEME->show();
    ui->AyarSayfasi->setEnabled(false);
    ui->ButtonGERI->setEnabled(false);
    ui->ButtonKAPAT->setEnabled(false);
    m_calisiyor = true;
    m_olmayanlar.clear();
    m_klasor.clear();
    m_basladi = false;
    try {
        m_kalan = hazirla();
    } catch (...) {
        hataGoster(std::current_exception());
        return;
    }
    if (m_kalan.isEmpty()) {
        // Nothing was written: an earlier run's folder stays as it was, a new
        // one goes.
        if (m_basladi) {
            calismaBitti(m_klasor);
            QDir().rmdir(m_klasor);
            m_basladi = false;
        }
        bitir();
        return;
    }
    sonrakiDosya();
}

QStringList TKVIBYedekF::hazirla()
{
    m_tarih = saat().date();
    if (hedefDizin().trimmed().isEmpty())
        throw std::runtime_error("Hedef dizin belirtilmemiş.");
    m_klasor = calismaKlasoru(hedefDizin(), TarihCevir(m_tarih));
    if (QFileInfo::exists(m_klasor) && !uzerineYaz()) {
        setDurum(kancalar.metin(QStringLiteral("Hedef Dizin Mevcut...")));
        return {};
    }
    if (!QDir().mkpath(m_klasor))
        throw std::runtime_error(QStringLiteral("%1 klasörü oluşturulamadı.").arg(m_klasor).toStdString());
    m_basladi = true;
    calismaBasladi(m_klasor);
    const QStringList dosyalar = dosyalariBul(kaynakDizin(), QStringLiteral("*.") + DBUzanti);
    if (dosyalar.isEmpty())
        setDurum(kancalar.metin(QStringLiteral("Yedeklenecek dosya bulunamadı...")));
    m_yazilanlar.clear();
    return dosyalar;
}

void TKVIBYedekF::sonrakiDosya()
{
    if (m_kalan.isEmpty()) {
        try {
            listeleriYaz();
        } catch (...) {
            hataGoster(std::current_exception());
            return;
        }
        bitir();
        return;
    }
    m_dosya = m_kalan.takeFirst();
    m_yazilanlar << QDir(m_klasor).filePath(yedekDosyasiAdi(m_dosya));
    // The file is backed up away from the interface thread, through a service
    // connection of its own opened there.
    m_isci.start([baglanti = baglanti, dosya = m_dosya, yedek = m_yazilanlar.last()](
                     const WorkerRun::Reporter& satirGeldi) { veritabaniYedekle(baglanti, dosya, yedek, satirGeldi); });
}

void TKVIBYedekF::dosyaBitti(std::exception_ptr hata)
{
    if (hata) {
        try {
            std::rethrow_exception(hata);
        } catch (const std::exception& hata) {
            if (!hataliDosya(hata)) {
                calismayiSil();
                setDurum(QStringLiteral("İşlem iptal edildi"));
                bitir();
                return;
            }
        } catch (...) {
            hataGoster(std::current_exception());
            return;
        }
    }
    sonrakiDosya();
}

bool TKVIBYedekF::hataliDosya(const std::exception& hata)
{
    const QString mesaj = yedeklemeHatasiMetni(hata, m_dosya);
    kaydet(mesaj, hata);
    m_olmayanlar << mesaj;
    // A half-written backup file is no backup; an earlier run written into
    // this folder no longer has all its files, so its lists go too.
    QFile::remove(QDir(m_klasor).filePath(yedekDosyasiAdi(m_dosya)));
    calismaListeleriniSil(m_klasor, bilgiDizini());
    widgets::MessageBoxRequest soru;
    soru.icon = QMessageBox::Question;
    soru.caption = QStringLiteral("Hata Oluştu");
    soru.text = mesaj + QStringLiteral("\r\ndevam etmek istiyormusunuz!");
    soru.buttons = QMessageBox::Yes | QMessageBox::No;
    soru.parent = this;
    return widgets::showMessageBox(soru) == QMessageBox::Yes;
}

void TKVIBYedekF::listeleriYaz()
{
    if (!m_olmayanlar.isEmpty()) {
        calismayiSil();
        setDurum(kancalar.metin(QStringLiteral("Yedekleme işlemi tamamlanamadı...")) + u'\n'
                 + m_olmayanlar.join(u'\n'));
        return;
    }
    // Nothing records the run before its files are on the disk.
    yedekleriDiskeYaz(m_klasor, m_yazilanlar);
    YedekBilgisi bilgi{kManuelYedekleme, tarihMetni(m_tarih), saatMetni(saat().time()), kaynakDizin(), m_klasor};
    yedekBilgisiYaz(QDir(m_klasor).filePath(bilgiDosyasiAdi(QFileInfo(m_klasor).fileName())), bilgi);
    if (!bilgiDizini().isEmpty()) {
        if (!QFileInfo(bilgiDizini()).isDir() && !QDir().mkdir(bilgiDizini()))
            throw std::runtime_error(QStringLiteral("%1 klasörü oluşturulamadı.").arg(bilgiDizini()).toStdString());
        bilgi.saat = saatMetni(saat().time());
        yedekBilgisiYaz(QDir(bilgiDizini()).filePath(bilgiDosyasiAdi(QFileInfo(m_klasor).fileName())), bilgi);
    }
    calismaBitti(m_klasor);
    m_basladi = false;
    saklananlariSil(kaynakDizin(), hataKaydi);
    setDurum(kancalar.metin(QStringLiteral("Yedekleme işlemi tamamlandı...")));
}

void TKVIBYedekF::hataGoster(std::exception_ptr hata)
{
    try {
        std::rethrow_exception(hata);
    } catch (const std::exception& hata) {
        const QString mesaj = yedeklemeHatasiMetni(hata, {});
        kaydet(mesaj, hata);
        calismayiSil();
        setDurum(mesaj);
    }
    bitir();
}

void TKVIBYedekF::calismayiSil()
{
    if (!m_basladi)
        return;
    m_basladi = false;
    // A run that is not whole is no backup: its lists go, and so does its
    // folder; a folder of an earlier run that it wrote into no longer holds
    // that run whole either.
    calismaListeleriniSil(m_klasor, bilgiDizini());
    QDir(m_klasor).removeRecursively();
}

void TKVIBYedekF::kaydet(const QString& mesaj, const std::exception& hata) const
{
    if (hataKaydi)
        hataKaydi(QStringLiteral("Yedekleme: ") + mesaj + u' ' + QString::fromStdString(hata.what()));
}

void TKVIBYedekF::bitir()
{
    // Whatever the outcome, the strip stops and the page no longer asks to
    // wait: the status line tells the outcome.
    ui->LabelBEKLEYINIZ->hide();
    ui->AnimateILERLEME->hide();
    m_calisiyor = false;
    ui->AyarSayfasi->setEnabled(true);
    ui->ButtonGERI->setEnabled(true);
    ui->ButtonKAPAT->setEnabled(true);
    emit bitti();
    if (m_kapanacak)
        QDialog::reject();
}

} // namespace zv::backup
