#pragma once

#include "app/data/formhooks.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TK_PrgAyarF;
}

namespace zv {
class ActionList;
class DataSetAction;
} // namespace zv

namespace zv::settings {

class TKvStorage;

// The program settings ("Genel Ayarlar"): the installation's one settings row
// AYAR (company, currency, receipt numbering) through the data module's Ayar_Ds,
// the company logo stored in DOSYA.FDB, and the three backup settings of this
// computer's store. A modal dialog, opened through DialogFormAc from the main
// menu and by the start-up when the company names are missing. The data module
// checks the company names before the row is stored while this form is open.
class TK_PrgAyarF
    : public QDialog
    , public app::ProgramAyarFormuKancasi
{
    Q_OBJECT

public:
    explicit TK_PrgAyarF(QWidget* parent = nullptr);
    ~TK_PrgAyarF() override;

    // The store of the backup settings: the main window's (ProgramAyarlari)
    // unless a test gives another.
    void setAyarDeposu(TKvStorage* depo) { m_depo = depo; }

    // ---- what the data module asks of the form
    void firmaSekmesiniGoster() override;
    QWidget* kisaAdiEdit() override;
    QWidget* ticariUnvaniEdit() override;
    void AssignFormHeader() override;

    // ---- the form's commands
    // Asks for the next automatic receipt number and sets the generator to it.
    void MakbuzNoDegistir();
    // "Yedekleme Ayarlanı Kaydet" and "Değişiklikleri İptal Et".
    void YedekAyarKaydet();
    void YedekAyarIptal();
    // "Resim ekle", "Resmi sil", "Tam Ekran".
    void ResimEkle();
    void ResimSil();
    void TamEkran();

    // The picture-open dialog: the chosen file, empty when none was chosen.
    using ResimSecici = std::function<QString(QWidget* parent)>;
    static ResimSecici& resimSecici();

    QWidget* kontrol(const char* ad) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kontrolleriKur();
    void FormShow();
    void sayfaSec(int sira);
    // The closing rule: the save question, and no closing without a stored row.
    bool kapanabilir();
    void yedekDegisti();
    void logoGoster();
    bool logoSatirlariniAc();
    void logoyuSil();

    std::unique_ptr<Ui::TK_PrgAyarF> ui;
    TKvStorage* m_depo = nullptr;
    ActionList* m_actions = nullptr;
    DataSetAction* m_kaydet = nullptr;
    DataSetAction* m_vazgec = nullptr;
    bool m_gosterildi = false;
    bool m_yedekDolduruluyor = false;
    std::optional<app::FormKaydi<app::ProgramAyarFormuKancasi>> m_kayit;
};

// The form while it is open.
inline QPointer<TK_PrgAyarF> K_PrgAyarF;

// Told when the stored company logo changed (the main window shows it anew).
inline std::function<void()> FirmaLogosuDegisti;

} // namespace zv::settings
