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
        guvenliGeriYukle(baglanti, {{yedekDosyasi, veritabaniDosyasi}}, [&](const QString& satir) {
            ui->LabelDURUM->setText(satir.contains(QLatin1String("going home")) ? kapaniyor : satir);
            QCoreApplication::processEvents();
        });
    } catch (const std::exception& hata) {
        ui->LabelDURUM->setText(QString::fromStdString(hata.what()));
        ui->AnimateILERLEME->hide();
        return false;
    }
    m_kapanis.start();
    return true;
}

} // namespace zv::backup
