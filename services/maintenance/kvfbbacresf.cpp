#include "services/maintenance/kvfbbacresf.h"

#include "ui_kvfbbacresf.h"

#include "services/maintenance/dosyabakimi.h"

#include "platform/text/cp1254.h"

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
    connect(&m_isci, &WorkerRun::progress, this, [this](const QString& satir) {
        setDurum(backup::gorunenServisSatiri(satir, [this] {
            return general::MesajCevir(QStringLiteral("Yedek dosyasi kapatiliyor..."), OnMesajCevir);
        }));
    });
    connect(&m_isci, &WorkerRun::finished, this, &TKVFBBacResF::dosyaBitti);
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
    if (m_calisiyor)
        return;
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
    setEnabled(false);
    m_calisiyor = true;
    m_log.clear();
    m_eksikKaldi = false;
    m_sira = -1;
    sonrakiDosya();
}

void TKVFBBacResF::sonrakiDosya()
{
    for (++m_sira; m_sira < ui->CheckListBox1->count(); ++m_sira) {
        const QListWidgetItem* oge = ui->CheckListBox1->item(m_sira);
        ui->LabelVERITABANI->setText(oge->text());
        if (oge->checkState() != Qt::Checked)
            continue;
        m_sonuc = std::make_shared<DosyaSonucu>();
        // The rebuild runs away from the interface thread, through service
        // connections and attachments of its own opened there.
        m_isci.start([baglanti = baglanti, dosya = oge->text(), sonuc = m_sonuc](const WorkerRun::Reporter& durum) {
            sonuc->tamam = dosyaBakimi(baglanti, dosya, sonuc->log, durum);
        });
        return;
    }
    tamamla();
}

void TKVFBBacResF::dosyaBitti(std::exception_ptr hata)
{
    m_log << m_sonuc->log;
    if (hata) {
        // Not expected (a failed step is in the log): the log keeps its text.
        try {
            std::rethrow_exception(hata);
        } catch (const std::exception& hata) {
            m_log << QString::fromStdString(hata.what());
        } catch (...) {
        }
    }
    if (!hata && m_sonuc->tamam)
        ui->CheckListBox1->item(m_sira)->setCheckState(Qt::Unchecked);
    else
        m_eksikKaldi = true;
    m_sonuc.reset();
    sonrakiDosya();
}

void TKVFBBacResF::tamamla()
{
    logYaz(m_log);
    setEnabled(true);
    if (m_eksikKaldi) {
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
    m_calisiyor = false;
    emit bitti();
    accept();
}

void TKVFBBacResF::reject()
{
    if (!m_calisiyor)
        QDialog::reject();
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
