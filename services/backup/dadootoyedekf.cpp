#include "services/backup/dadootoyedekf.h"

#include "ui_dadootoyedekf.h"

#include "services/backup/yedekdosyalari.h"

#include "platform/widgets/messagebox.h"

#include <QCoreApplication>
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

bool TDaDOOtoYedekF::OtoYedekle()
{
    setEnabled(false);
    m_basarili = false;
    try {
        calis();
    } catch (const std::exception& hata) {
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
    m_kapanis.start();
    return m_basarili;
}

void TDaDOOtoYedekF::calis()
{
    const QDate tarih = saat().date();
    if (hedefDizin.trimmed().isEmpty())
        throw std::runtime_error("Hedef dizin belirtilmemiş.");
    const bool klasordenMi = QFileInfo(kaynakDizin).isDir();
    // A run never writes into the folder of an earlier run.
    const QString damga = TarihCevir(tarih);
    const QString klasor = klasordenMi ? yeniCalismaKlasoru(hedefDizin, damga) : hedefDizin;
    const QString bilgiAdi = bilgiDosyasiAdi(klasordenMi ? QFileInfo(klasor).fileName() : damga);
    if (!QDir().mkpath(klasor))
        throw std::runtime_error(QStringLiteral("%1 klasörü oluşturulamadı.").arg(klasor).toStdString());
    QStringList dosyalar;
    if (klasordenMi)
        dosyalar = dosyalariBul(kaynakDizin, QStringLiteral("*.") + DBUzanti);
    else if (QFileInfo(kaynakDizin).isFile())
        dosyalar = dosyalariBul(QFileInfo(kaynakDizin).path(), QFileInfo(kaynakDizin).fileName());
    if (dosyalar.isEmpty()) {
        setDurum(kancalar.metin(QStringLiteral("Yedeklenecek dosya bulunamadı...")));
        return;
    }
    const auto satirGeldi = [this](const QString& satir) {
        setDurum(satir);
        QCoreApplication::processEvents();
    };
    for (const QString& dosya : dosyalar) {
        const QString yedek = QDir(klasor).filePath(yedekDosyasiAdi(dosya));
        try {
            veritabaniYedekle(baglanti, dosya, yedek, satirGeldi);
        } catch (const std::exception& hata) {
            // The run is not recorded: what it wrote is no backup.
            if (klasordenMi)
                QDir(klasor).removeRecursively();
            else
                QFile::remove(yedek);
            throw YedeklemeHatasi(yedeklemeHatasiMetni(hata, dosya), QString::fromStdString(hata.what()));
        }
    }

    YedekBilgisi bilgi{kOtomatikYedekleme, tarihMetni(tarih), saatMetni(saat().time()), kaynakDizin, klasor};
    if (klasordenMi)
        yedekBilgisiYaz(QDir(klasor).filePath(bilgiAdi), bilgi);
    if (!bilgiDizini.isEmpty()) {
        if (!QFileInfo(bilgiDizini).isDir() && !QDir().mkdir(bilgiDizini))
            throw std::runtime_error(QStringLiteral("%1 klasörü oluşturulamadı.").arg(bilgiDizini).toStdString());
        bilgi.saat = saatMetni(saat().time());
        yedekBilgisiYaz(QDir(bilgiDizini).filePath(bilgiAdi), bilgi);
    }
    setDurum(kancalar.metin(QStringLiteral("Yedekleme işlemi tamamlandı...")));
    m_basarili = true;
}

} // namespace zv::backup
