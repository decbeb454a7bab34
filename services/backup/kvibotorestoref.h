#pragma once

#include "services/backup/ceviri.h"
#include "services/backup/servisislemleri.h"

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

    // The restore; true when the database file was replaced.
    bool GeriYukle();
    QString durum() const;
    QTimer& kapanisZamanlayicisi() { return m_kapanis; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TKVIBOtoRestoreF> ui;
    QTimer m_kapanis;
    bool m_ilkGosterim = true;
};

// The unattended restore form while one exists.
inline TKVIBOtoRestoreF* KVIBOtoRestoreF = nullptr;

} // namespace zv::backup
