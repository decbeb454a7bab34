#pragma once

#include "services/backup/servisislemleri.h"

#include "library/general/kvcomponentgenel.h"
#include "platform/core/workerrun.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QListWidget;

namespace Ui {
class TKVFBBacResF;
}

namespace zv::maintenance {

// The maintenance form: a check list of database files; "Bakım İşlemlerine
// Başla" rebuilds every ticked file after two questions, writes the run log and
// tells how it went. Each file is rebuilt on a worker thread while the form,
// disabled, shows the engine's lines.
class TKVFBBacResF : public QDialog
{
    Q_OBJECT

public:
    explicit TKVFBBacResF(QWidget* parent = nullptr);
    ~TKVFBBacResF() override;

    // Filled by the maintenance component before the form shows.
    backup::ServisBaglantisi baglanti;
    QString logDosyasi;
    general::FormCevirHook OnFormCevir;
    general::MesajCevirHook OnMesajCevir;
    general::SoruGosterHook OnSoruGoster;
    // Opens the log file with the desktop's program for it.
    std::function<void(const QString&)> logAc;

    // Offers the files, all ticked.
    void setDosyalar(const QStringList& dosyalar);
    QListWidget* dosyaListesi() const;
    void TumunuSec(bool sec);

    // The run of the button (not while one is under way); bitti() comes when
    // it has ended and its messages were shown.
    void BaslaClick();
    bool calisiyor() const { return m_calisiyor; }
    // Esc and the close box wait for a run under way to end.
    void reject() override;

signals:
    void bitti();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sonrakiDosya();
    void dosyaBitti(std::exception_ptr hata);
    void tamamla();
    void logYaz(const QStringList& log);
    void setDurum(const QString& metin);

    std::unique_ptr<Ui::TKVFBBacResF> ui;
    WorkerRun m_isci;
    bool m_calisiyor = false;
    // The run under way: the entry being rebuilt, what the rebuild of a file
    // wrote into the log and whether it succeeded (filled on the worker,
    // read once it has ended), the run's log and whether a file failed.
    struct DosyaSonucu
    {
        QStringList log;
        bool tamam = false;
    };
    int m_sira = -1;
    std::shared_ptr<DosyaSonucu> m_sonuc;
    QStringList m_log;
    bool m_eksikKaldi = false;
};

} // namespace zv::maintenance
