#include "services/backup/kvibotorestoref.h"

#include "ui_kvibotorestoref.h"

namespace zv::backup {

TKVIBOtoRestoreF::TKVIBOtoRestoreF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TKVIBOtoRestoreF>())
{
    ui->setupUi(this);
    m_kapanis.setSingleShot(true);
    m_kapanis.setInterval(2000);
    connect(&m_kapanis, &QTimer::timeout, this, &QDialog::accept);
    connect(&m_isci, &WorkerRun::progress, this, [this](const QString& satir) {
        ui->LabelDURUM->setText(gorunenServisSatiri(
            satir, [this] { return kancalar.metin(QStringLiteral("Yedek dosyası kapatılıyor...")); }));
    });
    connect(&m_isci, &WorkerRun::finished, this, &TKVIBOtoRestoreF::geriYuklendi);
    KVIBOtoRestoreF = this;
}

TKVIBOtoRestoreF::~TKVIBOtoRestoreF()
{
    if (KVIBOtoRestoreF == this)
        KVIBOtoRestoreF = nullptr;
}

QString TKVIBOtoRestoreF::durum() const
{
    return ui->LabelDURUM->text();
}

void TKVIBOtoRestoreF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_ilkGosterim)
        return;
    m_ilkGosterim = false;
    QTimer::singleShot(0, this, [this] { GeriYukle(); });
}

void TKVIBOtoRestoreF::GeriYukle()
{
    // The restore and the host's check run away from the interface thread,
    // through connections of their own opened there.
    m_isci.start([baglanti = baglanti, isler = QList<GeriYuklemeIsi>{{yedekDosyasi, veritabaniDosyasi}},
                  denetim = denetim](const WorkerRun::Reporter& satirGeldi) {
        guvenliGeriYukle(baglanti, isler, satirGeldi, denetim);
    });
}

void TKVIBOtoRestoreF::reject()
{
    if (!m_isci.running())
        QDialog::reject();
}

void TKVIBOtoRestoreF::geriYuklendi(std::exception_ptr hata)
{
    try {
        if (hata)
            std::rethrow_exception(hata);
    } catch (const std::exception& hata) {
        const auto* geriYukleme = dynamic_cast<const GeriYuklemeHatasi*>(&hata);
        const QString mesaj = geriYukleme
            ? QString::fromStdString(hata.what())
            : QStringLiteral("Beklenmeyen bir hata oluştu. Veritabanı dosyanız değiştirilmedi.");
        ui->LabelDURUM->setText(mesaj);
        ui->AnimateILERLEME->hide();
        if (hataKaydi)
            hataKaydi(QStringLiteral("Otomatik Geri Yükleme: ") + mesaj + u' '
                      + (geriYukleme ? geriYukleme->ayrinti() : QString::fromStdString(hata.what())));
        emit bitti(false);
        return;
    }
    m_kapanis.start();
    emit bitti(true);
}

} // namespace zv::backup
