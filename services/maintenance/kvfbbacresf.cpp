#include "services/maintenance/kvfbbacresf.h"

#include "ui_kvfbbacresf.h"

#include "services/maintenance/dosyabakimi.h"

#include "platform/text/cp1254.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QSaveFile>
#include <QUrl>

namespace zv::maintenance {

TKVFBBacResF::TKVFBBacResF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TKVFBBacResF>())
{
    ui->setupUi(this);
    logAc = [](const QString& dosya) { QDesktopServices::openUrl(QUrl::fromLocalFile(dosya)); };
    if (parent && !parent->window()->windowTitle().isEmpty())
        setWindowTitle(parent->window()->windowTitle());
    connect(ui->ButtonBASLA, &QPushButton::clicked, this, &TKVFBBacResF::BaslaClick);
    connect(ui->TumunuSec1, &QAction::triggered, this, [this] { TumunuSec(true); });
    connect(ui->TumunuKaldir1, &QAction::triggered, this, [this] { TumunuSec(false); });
    connect(ui->CheckListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& yer) {
        QMenu menu(this);
        menu.addAction(ui->TumunuSec1);
        menu.addAction(ui->TumunuKaldir1);
        menu.exec(ui->CheckListBox1->viewport()->mapToGlobal(yer));
    });
}

TKVFBBacResF::~TKVFBBacResF() = default;

QListWidget* TKVFBBacResF::dosyaListesi() const
{
    return ui->CheckListBox1;
}

void TKVFBBacResF::setDosyalar(const QStringList& dosyalar)
{
    ui->CheckListBox1->clear();
    for (const QString& dosya : dosyalar) {
        auto* oge = new QListWidgetItem(dosya, ui->CheckListBox1);
        oge->setFlags(oge->flags() | Qt::ItemIsUserCheckable);
        oge->setCheckState(Qt::Checked);
    }
}

void TKVFBBacResF::TumunuSec(bool sec)
{
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        ui->CheckListBox1->item(i)->setCheckState(sec ? Qt::Checked : Qt::Unchecked);
}

void TKVFBBacResF::showEvent(QShowEvent* event)
{
    if (OnFormCevir) {
        general::FormKarakterCevir(this);
        OnFormCevir(this);
    }
    QDialog::showEvent(event);
}

void TKVFBBacResF::setDurum(const QString& metin)
{
    ui->LabelDURUM->setText(metin);
}

void TKVFBBacResF::BaslaClick()
{
    const QString devam =
        QStringLiteral("\r\n") + general::MesajCevir(QStringLiteral("Devam etmek istiyor musunuz?"), OnMesajCevir);
    const QString soru = general::MesajCevir(QStringLiteral("Soru"), OnMesajCevir);
    if (general::SoruGoster(general::MesajCevir(QStringLiteral("Veritabanı bakımına başlanılacaktır."), OnMesajCevir)
                                + devam,
                            soru, 1, OnSoruGoster)
        != QMessageBox::Yes)
        return;
    if (general::SoruGoster(
            general::MesajCevir(QStringLiteral("Bu işlemi yapmadan önce diğer kullanıcıların bağlı olmadıklarından "
                                               "emin olun!..^MAksi takdirde problemle karşılaşabilirsiniz."),
                                OnMesajCevir)
                + devam,
            soru, 1, OnSoruGoster)
        != QMessageBox::Yes)
        return;
    bakim();
}

void TKVFBBacResF::bakim()
{
    setEnabled(false);
    QStringList log;
    const QString kapaniyor = general::MesajCevir(QStringLiteral("Yedek dosyasi kapatiliyor..."), OnMesajCevir);
    const auto durum = [&](const QString& satir) {
        setDurum(satir.contains(QLatin1String("going home")) ? kapaniyor : satir);
        QCoreApplication::processEvents();
    };
    bool eksikKaldi = false;
    for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
        QListWidgetItem* oge = ui->CheckListBox1->item(i);
        ui->LabelVERITABANI->setText(oge->text());
        QCoreApplication::processEvents();
        if (oge->checkState() != Qt::Checked)
            continue;
        if (dosyaBakimi(baglanti, oge->text(), log, durum))
            oge->setCheckState(Qt::Unchecked);
        else
            eksikKaldi = true;
    }
    logYaz(log);
    setEnabled(true);
    if (eksikKaldi) {
        general::BilgiGoster(
            general::MesajCevir(QStringLiteral("Dikkat : Bazı veritabanlarının bakımı tamamlanamadı."), OnMesajCevir)
            + QStringLiteral("\r\n")
            + general::MesajCevir(QStringLiteral("Lütfen yetkili satıcınızla irtibat kurunuz."), OnMesajCevir));
        if (logAc)
            logAc(logDosyasi);
    }
    general::BilgiGoster(
        general::MesajCevir(QStringLiteral("Veritabanı bakımı işlemi tamamlandı."), OnMesajCevir)
        + QStringLiteral("\r\n")
        + general::MesajCevir(QStringLiteral("Bakım log dosyası \"%s\" olarak kaydedildi."), OnMesajCevir)
              .replace(QStringLiteral("%s"), logDosyasi));
    accept();
}

void TKVFBBacResF::logYaz(const QStringList& log)
{
    QSaveFile dosya(logDosyasi);
    if (!dosya.open(QIODevice::WriteOnly)) {
        setDurum(QStringLiteral("%1 dosyası yazılamadı.").arg(logDosyasi));
        return;
    }
    for (const QString& satir : log)
        dosya.write(text::toCp1254(satir) + "\r\n");
    if (!dosya.commit())
        setDurum(QStringLiteral("%1 dosyası yazılamadı.").arg(logDosyasi));
}

} // namespace zv::maintenance
