#include "services/backup/kvibyedekf.h"

#include "ui_kvibyedekf.h"

#include "services/backup/yedekdosyalari.h"

#include "platform/widgets/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#include <stdexcept>

namespace zv::backup {

namespace {

// The user said No to going on after a failed file.
class IptalEdildi : public std::runtime_error
{
public:
    IptalEdildi()
        : std::runtime_error("İşlem iptal edildi")
    {}
};

} // namespace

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
    ui->Sayfalar->setCurrentWidget(ui->IlerlemeSayfasi);
    ui->AnimateILERLEME->show();
    ui->ButtonGERI->setEnabled(false);
    ui->ButtonKAPAT->setEnabled(false);
    m_calisiyor = true;
    try {
        calis();
    } catch (const IptalEdildi& hata) {
        setDurum(QString::fromStdString(hata.what()));
    } catch (const std::exception& hata) {
        const QString mesaj = yedeklemeHatasiMetni(hata, {});
        kaydet(mesaj, hata);
        setDurum(mesaj);
    }
    bitir();
}

void TKVIBYedekF::calis()
{
    const QDate tarih = saat().date();
    if (hedefDizin().trimmed().isEmpty())
        throw std::runtime_error("Hedef dizin belirtilmemiş.");
    const QString klasor = calismaKlasoru(hedefDizin(), TarihCevir(tarih));
    if (QFileInfo::exists(klasor) && !uzerineYaz()) {
        setDurum(kancalar.metin(QStringLiteral("Hedef Dizin Mevcut...")));
        return;
    }
    if (!QDir().mkpath(klasor))
        throw std::runtime_error(QStringLiteral("%1 klasörü oluşturulamadı.").arg(klasor).toStdString());
    const QStringList dosyalar = dosyalariBul(kaynakDizin(), QStringLiteral("*.") + DBUzanti);
    if (dosyalar.isEmpty()) {
        setDurum(kancalar.metin(QStringLiteral("Yedeklenecek dosya bulunamadı...")));
        return;
    }
    const QStringList olmayanlar = dosyalariYedekle(dosyalar, klasor);
    if (!olmayanlar.isEmpty()) {
        setDurum(kancalar.metin(QStringLiteral("Yedekleme işlemi tamamlanamadı...")) + u'\n' + olmayanlar.join(u'\n'));
        return;
    }

    YedekBilgisi bilgi{kManuelYedekleme, tarihMetni(tarih), saatMetni(saat().time()), kaynakDizin(), klasor};
    yedekBilgisiYaz(QDir(klasor).filePath(bilgiDosyasiAdi(QFileInfo(klasor).fileName())), bilgi);
    if (!bilgiDizini().isEmpty()) {
        if (!QFileInfo(bilgiDizini()).isDir() && !QDir().mkdir(bilgiDizini()))
            throw std::runtime_error(QStringLiteral("%1 klasörü oluşturulamadı.").arg(bilgiDizini()).toStdString());
        bilgi.saat = saatMetni(saat().time());
        yedekBilgisiYaz(QDir(bilgiDizini()).filePath(bilgiDosyasiAdi(QFileInfo(klasor).fileName())), bilgi);
    }
    setDurum(kancalar.metin(QStringLiteral("Yedekleme işlemi tamamlandı...")));
}

QStringList TKVIBYedekF::dosyalariYedekle(const QStringList& dosyalar, const QString& klasor)
{
    const auto satirGeldi = [this](const QString& satir) {
        setDurum(satir);
        QCoreApplication::processEvents();
    };
    QStringList olmayanlar;
    for (const QString& dosya : dosyalar) {
        const QString yedek = QDir(klasor).filePath(yedekDosyasiAdi(dosya));
        try {
            veritabaniYedekle(baglanti, dosya, yedek, satirGeldi);
        } catch (const std::exception& hata) {
            const QString mesaj = yedeklemeHatasiMetni(hata, dosya);
            kaydet(mesaj, hata);
            olmayanlar << mesaj;
            // A half-written backup file is no backup; an earlier run written
            // into this folder no longer has all its files, so its lists go too.
            QFile::remove(yedek);
            calismaListeleriniSil(klasor, bilgiDizini());
            widgets::MessageBoxRequest soru;
            soru.icon = QMessageBox::Question;
            soru.caption = QStringLiteral("Hata Oluştu");
            soru.text = mesaj + QStringLiteral("\r\ndevam etmek istiyormusunuz!");
            soru.buttons = QMessageBox::Yes | QMessageBox::No;
            soru.parent = this;
            if (widgets::showMessageBox(soru) != QMessageBox::Yes)
                throw IptalEdildi();
        }
    }
    return olmayanlar;
}

void TKVIBYedekF::kaydet(const QString& mesaj, const std::exception& hata) const
{
    if (hataKaydi)
        hataKaydi(QStringLiteral("Yedekleme: ") + mesaj + u' ' + QString::fromStdString(hata.what()));
}

void TKVIBYedekF::bitir()
{
    // Whatever the outcome, the strip stops: the status line tells the outcome.
    ui->AnimateILERLEME->hide();
    m_calisiyor = false;
    ui->ButtonGERI->setEnabled(true);
    ui->ButtonKAPAT->setEnabled(true);
    if (m_kapanacak)
        QDialog::reject();
}

} // namespace zv::backup
