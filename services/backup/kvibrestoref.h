#pragma once

#include "services/backup/ceviri.h"
#include "services/backup/servisislemleri.h"

#include "platform/core/workerrun.h"

#include <QDialog>

#include <functional>
#include <memory>

class QTreeWidget;

namespace Ui {
class TKVIBRestoreF;
}

namespace zv::backup {

// Closes one database connection of the host.
using BaglantiKapatici = std::function<void()>;

// The restore form: lists the backup runs of the information folder, or shows
// an information list the user picks, and puts the run's database files back.
// The new files are restored beside the database files and take their place
// only when every file restored without a failure, opens and passes the host's
// check, so a failed restore leaves the databases as they were. A refused or
// failed restore says so in the status line and in a Turkish message; the
// engine's text goes to the error log. The restore runs on a worker thread
// while the form, disabled, shows the engine's lines; a click or a call that
// comes meanwhile starts nothing.
class TKVIBRestoreF : public QDialog
{
    Q_OBJECT

public:
    explicit TKVIBRestoreF(QWidget* parent = nullptr);
    ~TKVIBRestoreF() override;

    // Filled by the backup component before the form shows.
    ServisBaglantisi baglanti;
    QString DBUzanti = QStringLiteral("GDB");
    CeviriKancalari kancalar;
    QList<BaglantiKapatici> baglantilar;
    DosyaDenetimi denetim;
    HataKaydi hataKaydi;

    void setBilgiDizini(const QString& klasor);
    QString bilgiDizini() const;
    // The folder the file box's dialog starts in.
    void setDosyaBaslangicDizini(const QString& klasor);

    // Closes every connection handed over.
    void DataBaseKapat();
    // Fills the list of runs from the information folder.
    void YedeklemeleriListele();
    // "Geri Yükle" of the list page and of the page of a chosen list.
    void GeriYukleClick();
    void ManuelGeriYukleClick();
    // Shows the five lines of the named information list (empty when missing).
    void BilgiDosyasiGoster();
    // "Tüm Yedekleme Bilgilerini Sıfırla".
    void SifirlaClick();

    QTreeWidget* yedekListesi() const;
    void setBilgiDosyasi(const QString& dosya);
    QString durum() const;
    QStringList gosterilenBilgi() const;
    bool ilerlemeSayfasinda() const;
    // Whether a restore put its files in place (only then has the host new databases).
    bool geriYuklendi() const { return m_geriYuklendi; }
    // Whether the progress strip runs.
    bool ilerliyor() const;
    // Whether a restore is under way.
    bool calisiyor() const { return m_calisiyor; }
    // Esc and the close box wait for a restore under way to end.
    void reject() override;

signals:
    // A restore that was started has ended (its outcome is shown).
    void bitti();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void geriYukle(const QString& yedekKlasoru, const QString& hedefKlasor);
    void setDurum(const QString& metin);
    void bilgiKutusu(const QString& metin, QMessageBox::Icon simge, const QString& baslik);
    void olmadi(const QString& mesaj, const QString& ayrinti);
    void geriYuklemeBitti(std::exception_ptr hata);
    void birak();

    std::unique_ptr<Ui::TKVIBRestoreF> ui;
    bool m_ilkGosterim = true;
    bool m_geriYuklendi = false;
    // From the start of a restore until its outcome has been shown.
    bool m_calisiyor = false;
    WorkerRun m_isci;
};

} // namespace zv::backup
