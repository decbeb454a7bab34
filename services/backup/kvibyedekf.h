#pragma once

#include "services/backup/ceviri.h"
#include "services/backup/servisislemleri.h"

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
// names it and the status line says that the backup is not complete.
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

    // The run of the button "Yedekle".
    void YedekleClick();
    // The status line's text.
    QString durum() const;
    // Whether the progress strip runs.
    bool ilerliyor() const;
    // Esc and the close box: during a run the form closes once the run has ended.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setDurum(const QString& metin);
    void calis();
    // The reasons of the files that could not be backed up; empty when every file was.
    QStringList dosyalariYedekle(const QStringList& dosyalar, const QString& klasor);
    void kaydet(const QString& mesaj, const std::exception& hata) const;
    void bitir();

    std::unique_ptr<Ui::TKVIBYedekF> ui;
    bool m_calisiyor = false;
    bool m_kapanacak = false;
};

} // namespace zv::backup
