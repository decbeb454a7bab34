#include "services/backup/dadootoyedekf.h"

#include "ui_dadootoyedekf.h"

#include "services/backup/yarimkalan.h"
#include "services/backup/yedekdosyalari.h"

#include "platform/widgets/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#include <stdexcept>

namespace zv::backup {

TDaDOOtoYedekF::TDaDOOtoYedekF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TDaDOOtoYedekF>())
{
    ui->setupUi(this);
    ui->ImageBASLIK->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(40, 40));
    m_kapanis.setSingleShot(true);
    m_kapanis.setInterval(2000);
    connect(&m_kapanis, &QTimer::timeout, this, &QDialog::accept);
    connect(&m_isci, &WorkerRun::progress, this, &TDaDOOtoYedekF::setDurum);
    connect(&m_isci, &WorkerRun::finished, this, &TDaDOOtoYedekF::yedeklendi);
}

TDaDOOtoYedekF::~TDaDOOtoYedekF() = default;

QString TDaDOOtoYedekF::TarihCevir(const QDate& tarih) const
{
    return backup::TarihCevir(tarih, saat().time());
}

QString TDaDOOtoYedekF::durum() const
{
    return ui->LabelDURUM->text();
}

bool TDaDOOtoYedekF::ilerliyor() const
{
    return ui->AnimateILERLEME->maximum() == 0 && ui->AnimateILERLEME->isVisibleTo(this);
}

void TDaDOOtoYedekF::setDurum(const QString& metin)
{
    ui->LabelDURUM->setText(metin);
}

void TDaDOOtoYedekF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_ilkGosterim)
        return;
    m_ilkGosterim = false;
    kancalar.formuCevir(this);
    // The run starts once the form is on the screen.
    QTimer::singleShot(0, this, [this] { OtoYedekle(); });
}

void TDaDOOtoYedekF::OtoYedekle()
{
    if (m_calisiyor)
        return;
    setEnabled(false);
    m_basarili = false;
    m_calisiyor = true;
    m_klasor.clear();
    QStringList dosyalar;
    try {
        dosyalar = hazirla();
    } catch (const std::exception& hata) {
        if (m_klasordenMi && !m_klasor.isEmpty())
            QDir(m_klasor).removeRecursively();
        olmadi(hata);
    }
    if (dosyalar.isEmpty()) {
        bitir();
        return;
    }
    // The files are backed up away from the interface thread, each through a
    // service connection of its own opened there.
    m_isci.start([dosyalar, klasor = m_klasor, baglanti = baglanti](const WorkerRun::Reporter& satirGeldi) {
        for (const QString& dosya : dosyalar) {
            try {
                veritabaniYedekle(baglanti, dosya, QDir(klasor).filePath(yedekDosyasiAdi(dosya)), satirGeldi);
            } catch (const std::exception& hata) {
                throw YedeklemeHatasi(yedeklemeHatasiMetni(hata, dosya), QString::fromStdString(hata.what()));
            }
        }
    });
}

QStringList TDaDOOtoYedekF::hazirla()
{
    m_tarih = saat().date();
    if (hedefDizin.trimmed().isEmpty())
        throw std::runtime_error("Hedef dizin belirtilmemiş.");
    m_klasordenMi = QFileInfo(kaynakDizin).isDir();
    // A run never writes into the folder of an earlier run.
    m_klasor = m_klasordenMi ? yeniCalismaKlasoru(hedefDizin, TarihCevir(m_tarih)) : hedefDizin;
    if (!QDir().mkpath(m_klasor))
        throw std::runtime_error(QStringLiteral("%1 klasörü oluşturulamadı.").arg(m_klasor).toStdString());
    if (m_klasordenMi)
        calismaBasladi(m_klasor);
    QStringList dosyalar;
    if (m_klasordenMi)
        dosyalar = dosyalariBul(kaynakDizin, QStringLiteral("*.") + DBUzanti);
    else if (QFileInfo(kaynakDizin).isFile())
        dosyalar = dosyalariBul(QFileInfo(kaynakDizin).path(), QFileInfo(kaynakDizin).fileName());
    if (dosyalar.isEmpty()) {
        if (m_klasordenMi)
            QDir(m_klasor).removeRecursively();
        setDurum(kancalar.metin(QStringLiteral("Yedeklenecek dosya bulunamadı...")));
    }
    m_yedekler.clear();
    for (const QString& dosya : std::as_const(dosyalar))
        m_yedekler << QDir(m_klasor).filePath(yedekDosyasiAdi(dosya));
    return dosyalar;
}

void TDaDOOtoYedekF::yedeklendi(std::exception_ptr hata)
{
    try {
        if (hata) {
            // The run is not recorded: what it wrote is no backup.
            if (m_klasordenMi)
                QDir(m_klasor).removeRecursively();
            else
                QFile::remove(QDir(m_klasor).filePath(yedekDosyasiAdi(kaynakDizin)));
            std::rethrow_exception(hata);
        }
        listeleriYaz();
    } catch (const std::exception& hata) {
        if (m_klasordenMi && !m_basarili)
            QDir(m_klasor).removeRecursively();
        olmadi(hata);
    }
    bitir();
}

void TDaDOOtoYedekF::reject()
{
    // The form closes by itself once the run has ended.
    if (!m_calisiyor)
        QDialog::reject();
}

void TDaDOOtoYedekF::listeleriYaz()
{
    const QString bilgiAdi = bilgiDosyasiAdi(m_klasordenMi ? QFileInfo(m_klasor).fileName() : TarihCevir(m_tarih));
    // Nothing records the run before its files are on the disk.
    yedekleriDiskeYaz(m_klasor, m_yedekler);
    YedekBilgisi bilgi{kOtomatikYedekleme, tarihMetni(m_tarih), saatMetni(saat().time()), kaynakDizin, m_klasor};
    if (m_klasordenMi)
        yedekBilgisiYaz(QDir(m_klasor).filePath(bilgiAdi), bilgi);
    if (!bilgiDizini.isEmpty()) {
        if (!QFileInfo(bilgiDizini).isDir() && !QDir().mkdir(bilgiDizini))
            throw std::runtime_error(QStringLiteral("%1 klasörü oluşturulamadı.").arg(bilgiDizini).toStdString());
        bilgi.saat = saatMetni(saat().time());
        yedekBilgisiYaz(QDir(bilgiDizini).filePath(bilgiAdi), bilgi);
    }
    if (m_klasordenMi) {
        calismaBitti(m_klasor);
        saklananlariSil(kaynakDizin, hataKaydi);
    }
    setDurum(kancalar.metin(QStringLiteral("Yedekleme işlemi tamamlandı...")));
    m_basarili = true;
}

void TDaDOOtoYedekF::olmadi(const std::exception& hata)
{
    const auto* yedekleme = dynamic_cast<const YedeklemeHatasi*>(&hata);
    const QString mesaj = QString::fromStdString(hata.what());
    setDurum(mesaj);
    if (hataKaydi)
        hataKaydi(QStringLiteral("Otomatik Yedekleme: ") + mesaj
                  + (yedekleme ? u' ' + yedekleme->ayrinti() : QString()));
    widgets::MessageBoxRequest kutu;
    kutu.icon = QMessageBox::Warning;
    kutu.caption = kancalar.metin(QStringLiteral("Dikkat"));
    kutu.text = kancalar.metin(QStringLiteral("Otomatik yedekleme yapılamadı...")) + QStringLiteral("\r\n") + mesaj;
    kutu.parent = this;
    widgets::showMessageBox(kutu);
}

void TDaDOOtoYedekF::bitir()
{
    // The page no longer asks to wait, and the strip stands still while the
    // outcome shows until the form closes.
    ui->LabelBEKLEYINIZ->hide();
    ui->AnimateILERLEME->setRange(0, 1);
    ui->AnimateILERLEME->setValue(m_basarili ? 1 : 0);
    m_calisiyor = false;
    m_kapanis.start();
    emit bitti(m_basarili);
}

} // namespace zv::backup
