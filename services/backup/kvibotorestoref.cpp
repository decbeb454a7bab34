#include "services/backup/kvibotorestoref.h"

#include "ui_kvibotorestoref.h"

#include <QCoreApplication>

namespace zv::backup {

TKVIBOtoRestoreF::TKVIBOtoRestoreF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TKVIBOtoRestoreF>())
{
    ui->setupUi(this);
    m_kapanis.setSingleShot(true);
    m_kapanis.setInterval(2000);
    connect(&m_kapanis, &QTimer::timeout, this, &QDialog::accept);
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

bool TKVIBOtoRestoreF::GeriYukle()
{
    const QString kapaniyor = kancalar.metin(QStringLiteral("Yedek dosyası kapatılıyor..."));
    try {
        guvenliGeriYukle(
            baglanti, {{yedekDosyasi, veritabaniDosyasi}},
            [&](const QString& satir) {
                ui->LabelDURUM->setText(satir.contains(QLatin1String("going home")) ? kapaniyor : satir);
                QCoreApplication::processEvents();
            },
            denetim);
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
        return false;
    }
    m_kapanis.start();
    return true;
}

} // namespace zv::backup
