#pragma once

#include "services/backup/ceviri.h"
#include "services/backup/servisislemleri.h"

#include "platform/core/workerrun.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace Ui {
class TDaDOOtoYedekF;
}

namespace zv::backup {

// The automatic backup form: on its first showing it backs the database files
// of the source up into a new run folder of the target by itself, writes the
// run's information list, and closes itself two seconds after the run. It is
// disabled for its whole life. A failed run is not recorded: its run folder is
// removed, the Turkish reason shows in the status line and in a message, and
// the engine's text goes to the error log. The files are backed up on a worker
// thread; the form shows the engine's lines as they come.
class TDaDOOtoYedekF : public QDialog
{
    Q_OBJECT

public:
    explicit TDaDOOtoYedekF(QWidget* parent = nullptr);
    ~TDaDOOtoYedekF() override;

    // Filled by the backup component before the form shows.
    QString kaynakDizin;
    QString hedefDizin;
    QString bilgiDizini;
    ServisBaglantisi baglanti;
    QString DBUzanti = QStringLiteral("GDB");
    CeviriKancalari kancalar;
    HataKaydi hataKaydi;
    // The clock of the run (the system's; tests set their own).
    std::function<QDateTime()> saat = [] { return QDateTime::currentDateTime(); };

    // The backup stamp of a date with the clock's hour and minute now.
    QString TarihCevir(const QDate& tarih) const;

    // Starts the run (once; a run under way is not started again). When it has
    // ended, bitti() tells whether every file was backed up and the lists
    // written; the closing timer starts in every case.
    void OtoYedekle();
    bool calisiyor() const { return m_calisiyor; }
    bool basarili() const { return m_basarili; }
    void reject() override;
    QString durum() const;
    QTimer& kapanisZamanlayicisi() { return m_kapanis; }
    // Whether the progress strip moves (it stands still once the run has ended).
    bool ilerliyor() const;

signals:
    void bitti(bool basarili);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setDurum(const QString& metin);
    // The files to back up into the run folder; empty when the run ends here.
    QStringList hazirla();
    void yedeklendi(std::exception_ptr hata);
    void listeleriYaz();
    void olmadi(const std::exception& hata);
    void bitir();

    std::unique_ptr<Ui::TDaDOOtoYedekF> ui;
    QTimer m_kapanis;
    bool m_ilkGosterim = true;
    bool m_basarili = false;
    bool m_calisiyor = false;
    WorkerRun m_isci;
    // The run under way: its folder, whether it backs up a folder, its date.
    QString m_klasor;
    bool m_klasordenMi = false;
    QDate m_tarih;
    QStringList m_yedekler; // the backup files the run writes
};

} // namespace zv::backup
