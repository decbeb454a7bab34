#pragma once

#include "services/backup/ceviri.h"
#include "services/backup/servisislemleri.h"

#include "platform/core/workerrun.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class TKVIBOtoRestoreF;
}

namespace zv::backup {

// The unattended restore form: on its first showing it restores one backup file
// into one database file (through a new file that takes the database file's
// place only once it is checked) and closes itself two seconds later. A
// failure stays on the form in Turkish; the engine's text goes to the error log.
// The restore runs on a worker thread; the form shows the engine's lines.
class TKVIBOtoRestoreF : public QDialog
{
    Q_OBJECT

public:
    explicit TKVIBOtoRestoreF(QWidget* parent = nullptr);
    ~TKVIBOtoRestoreF() override;

    QString yedekDosyasi;
    QString veritabaniDosyasi;
    ServisBaglantisi baglanti;
    CeviriKancalari kancalar;
    DosyaDenetimi denetim;
    HataKaydi hataKaydi;

    // Starts the restore (a restore under way is not started again); bitti()
    // tells whether the database file was replaced.
    void GeriYukle();
    bool calisiyor() const { return m_isci.running(); }
    // The form closes by itself once the restore has ended.
    void reject() override;
    QString durum() const;
    QTimer& kapanisZamanlayicisi() { return m_kapanis; }

signals:
    void bitti(bool basarili);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TKVIBOtoRestoreF> ui;
    QTimer m_kapanis;
    void geriYuklendi(std::exception_ptr hata);

    bool m_ilkGosterim = true;
    WorkerRun m_isci;
};

// The unattended restore form while one exists.
inline TKVIBOtoRestoreF* KVIBOtoRestoreF = nullptr;

} // namespace zv::backup
