#pragma once

#include "app/data/formhooks.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TK_PersonelF;
}

namespace zv::data {
class DataSet;
class FieldDataLink;
} // namespace zv::data

namespace zv::people {

// The personnel card ("Kullanıcı Kayıt"): one person of PERSONEL at a time, on
// the data module's shared Personel_Ds. The data module's rules of that data set
// (defaults, checks, the password box, the rights tree) reach the card through
// PersonelKartiKancasi while it is open. The password box is not bound: the
// data module fills it with the deciphered USERPWD after every move and
// enciphers its text into USERPWD at every save.
class TK_PersonelF
    : public QWidget
    , public app::PersonelKartiKancasi
{
    Q_OBJECT

public:
    explicit TK_PersonelF(QWidget* parent = nullptr);
    ~TK_PersonelF() override;

    // WM_DEFAULTAYARYUKLE: the record handed over in AcilacakKayitKodu, else
    // every person in key order.
    void WMDefaultAyarYukle();
    // WM_DATASETLOCATE (the card was open already): the handed-over record,
    // after the current one was offered for saving.
    void WMDataSetLocate();

    // The list the card follows with "Önceki Kayıt" and "Sonraki Kayıt" (the
    // personnel list's query; none: key order of the table).
    void setListeVeriSeti(data::DataSet* liste) { m_liste = liste; }

    // ---- PersonelKartiKancasi
    void ilkSekmeyiGoster() override;
    QWidget* adiEdit() override;
    QWidget* soyadiEdit() override;
    QWidget* kullaniciAdiEdit() override;
    QLineEdit* sifreEdit() override;

    // The department combo's items, from PERSONEL_DEPARTMAN.
    void departmanlariDoldur();

    // The actions.
    void KullaniciBulExecute();
    void YetkilendirmeExecute();
    void MailYaz();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void denetimleriKur();
    void departmanBagla();
    void sifreDegisti();

    std::unique_ptr<Ui::TK_PersonelF> ui;
    QPointer<data::DataSet> m_liste;
    data::FieldDataLink* m_departman = nullptr;
    bool m_gosterildi = false;
    std::optional<app::FormKaydi<app::PersonelKartiKancasi>> m_kayit;
};

// The one personnel card while it is open.
inline QPointer<TK_PersonelF> K_PersonelF;

} // namespace zv::people
