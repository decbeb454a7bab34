#pragma once

#include "services/backup/servisislemleri.h"

#include "library/general/kvcomponentgenel.h"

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
// tells how it went.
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

    // The run of the button.
    void BaslaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bakim();
    void logYaz(const QStringList& log);
    void setDurum(const QString& metin);

    std::unique_ptr<Ui::TKVFBBacResF> ui;
};

} // namespace zv::maintenance
