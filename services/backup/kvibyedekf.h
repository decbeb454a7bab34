#pragma once

#include "services/backup/ceviri.h"
#include "services/backup/servisislemleri.h"

#include "platform/core/workerrun.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TKVIBYedekF;
}

namespace zv::backup {

// The manual backup form: the source and target folders on its settings page;
// "Yedekle" backs every database file of the source folder up into a new run
// folder of the target and writes the run's information list there and into
// the information folder, telling its progress on the progress page. A run in
// which a file could not be backed up is not recorded: no information list
// names it, its run folder is removed, and the status line says that the
// backup is not complete.
class TKVIBYedekF : public QDialog
{
    Q_OBJECT

public:
    explicit TKVIBYedekF(QWidget* parent = nullptr);
    ~TKVIBYedekF() override;

    // Filled by the backup component before the form shows.
    ServisBaglantisi baglanti;
    QString DBUzanti = QStringLiteral("GDB");
    CeviriKancalari kancalar;
    HataKaydi hataKaydi;
    // The clock of the run (the system's; tests set their own).
    std::function<QDateTime()> saat = [] { return QDateTime::currentDateTime(); };

    QString kaynakDizin() const;
    void setKaynakDizin(const QString& klasor);
    QString hedefDizin() const;
    void setHedefDizin(const QString& klasor);
    QString bilgiDizini() const;
    void setBilgiDizini(const QString& klasor);
    bool uzerineYaz() const;
    void setUzerineYaz(bool yaz);

    // The backup stamp of a date with the clock's hour and minute now.
    QString TarihCevir(const QDate& tarih) const;

    // Starts the run of the button "Yedekle" (not while one is under way);
    // bitti() comes when it has ended and its outcome is shown.
    void YedekleClick();
    bool calisiyor() const { return m_calisiyor; }
    // The status line's text.
    QString durum() const;
    // Whether the progress strip runs.
    bool ilerliyor() const;
    // Esc and the close box: during a run the form closes once the run has ended.
    void reject() override;

signals:
    void bitti();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setDurum(const QString& metin);
    // The files to back up into the run folder; empty when the run ends here.
    QStringList hazirla();
    void sonrakiDosya();
    void dosyaBitti(std::exception_ptr hata);
    // Whether the user goes on after the file that failed.
    bool hataliDosya(const std::exception& hata);
    void listeleriYaz();
    void hataGoster(std::exception_ptr hata);
    void kaydet(const QString& mesaj, const std::exception& hata) const;
    // Removes the run folder of a run that did not end whole.
    void calismayiSil();
    void bitir();

    std::unique_ptr<Ui::TKVIBYedekF> ui;
    bool m_calisiyor = false;
    bool m_kapanacak = false;
    WorkerRun m_isci;
    // The run under way: its folder and date, the files left, the reasons of
    // those that could not be backed up.
    QString m_klasor;
    bool m_basladi = false; // the run has marked its folder
    QDate m_tarih;
    QStringList m_yazilanlar;
    QStringList m_kalan;
    QString m_dosya;
    QStringList m_olmayanlar;
};

} // namespace zv::backup
