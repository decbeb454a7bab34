#pragma once

#include "app/data/dbconnection.h"
#include "app/data/recordhelpers.h"
#include "app/records/historypanel.h"
#include "app/records/islempenceresibaglantilari.h"
#include "app/records/islemkaydi.h"
#include "app/records/receipt.h"
#include "app/records/recordcard.h"

#include "platform/data/datasource.h"
#include "platform/data/editabledataset.h"
#include "platform/data/memtable.h"
#include "platform/data/query.h"
#include "platform/fb/transaction.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TK_IslemF;
}

namespace zv::data {
class DBCheckBox;
}
namespace zv::reports {
class TKvRapor;
}

namespace zv::records {

// Values shared by every transaction window.
// The date a new transaction takes: the working date of the transaction-type
// menu while it is open and holds a date, else the server's date.
inline QDate CalismaTarihi;

// The rights keys of the transaction records.
inline const QString kIslemEkle = QStringLiteral("ISLEMEKLE");
inline const QString kIslemDuzenle = QStringLiteral("ISLEMDUZENLE");
inline const QString kIslemSil = QStringLiteral("ISLEMSIL");

// The transaction record form: one collection transaction of ISLEM on a
// record card. Several can be open at once as child windows; each works on its
// own data set Islem_Ds in its own transaction Islem_Tr. It fills in the defaults of a new
// transaction (key, receipt number, user, date, time, flags), computes the fee
// from the transaction type, the commission from the collection account and
// the total, checks and saves the row, and then stays, starts the next
// transaction or closes as the setting OTMKAYIT says. Beside and under the card
// its panels (Gecmis) show the customer's earlier installation numbers for the
// type and the transactions saved in the window.
class TK_IslemF : public TKayitKarti
{
    Q_OBJECT

public:
    explicit TK_IslemF(QWidget* parent = nullptr);
    ~TK_IslemF() override;

    // ---- data (the card's own data set; the transaction is the record's)
    data::EditableDataSet& Islem_Ds;
    // The transaction record on the card's data set and transaction: its rules,
    // its after-save settings, receipt, history and recent transactions
    // (Kayit.SonIslemler, listed in Kayit.Sepet_Q). The window binds, takes
    // keys and shows.
    TIslemKaydi Kayit;
    // The customer history beside the card and the recent transactions under
    // it, shown from the record.
    TGecmisPaneli Gecmis;

    // ---- state
    // The type a new record takes: set by the new-record message and, after
    // every save, to the saved row's type.
    int SonIslemTuru = 0;
    // The form closes after a save and prints the receipt first.
    bool MakbuzBasilacak = false;
    // The transaction list's data set when the form was opened from it.
    QPointer<data::DataSet> ListeDs;

    // ---- messages and steps
    // WM_DEFAULTAYARYUKLE: opens the record handed over in AcilacakKayitKodu
    // (or none), starts a new record when wParam is 1 (with the type lParam when
    // above 0) and shows the recent transactions.
    void WMDefaultAyarYukle(qint64 wParam, qint64 lParam);
    // Everything that depends on the current row: the lists, the type, the
    // check boxes, the customer history and the working date.
    void KontrolleriYenile();
    // The working date a new record takes now.
    void CalismaTarihiOku();

    // ---- control events
    void ComboISLEMTURUEnter();
    // Applies the selected type (its defaults and fee while editing).
    void ComboISLEMTURUChange(bool bedelsizdenCagrildi = false);
    void ComboTAHSILATTIPIChange();
    void ComboTAHSILATHESABIEnter();
    // The commission of the picked collection account.
    void ComboTAHSILATHESABIChange();
    void ComboODEMETIPIChange();
    void ComboODEMEHESABIEnter();
    void CheckTAHSILEDILDIClick();
    void CheckODENDIClick();
    void DBCheckBox1Click();
    // The total, on every change of the amount, fee or commission edit.
    void JvDBCalcEdit2Change();
    void IslemAraExecute();
    // "Makbuz" (F4): with a row, the report menu drops down under the button.
    void MakbuzYazdirExecute();
    // The report menu's print command on the receipt (TMakbuz::menudenYazdir):
    // the mark is saved with the form's ordinary save but without its
    // follow-up of a new record or closing, so the receipt shows this row.
    bool MakbuzuYazdir(const std::function<bool()>& yazdir);
    void KisayollarExecute();
    void KapatExecute();
    void DsPriorExecute(QObject* trigger);

    // The idle timer ends the window's transaction (Kayit.islemiBitir, a hard
    // commit) every kBoslukSuresiMs, so that it does not hold back the
    // engine's garbage collection. Saves and deletes have committed already;
    // the record and lists shown stay as they are.
    static constexpr int kBoslukSuresiMs = 30000;

    // ---- controls
    // The installation-number box that shows now.
    QWidget* tesisatKutusu() const;

    // What the window asks of the program around it (the search and the
    // report menu) and the report service the receipt prints through after a
    // save that closes the window, given by whoever opens it: the main window
    // for the windows it opens. While no links are given the search command is
    // disabled and there is no report menu; without a service no receipt
    // prints. The links must outlive the window, or be taken back first
    // (nullptr).
    void setBaglantilar(IslemPenceresiBaglantilari* baglantilar, reports::TKvRapor* raporServisi = nullptr);

protected:
    // A receipt number the database refuses as a second one gets the duplicate
    // check's message; a failed commit says the transaction was not saved.
    void kayitHatasi(const std::exception& hata, bool onayHatasi) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void veriKumeleriniKur();
    void kontrolleriBagla();
    void eylemleriKur();
    void FormShow();
    void enterTusu(QWidget* kaynak);

    // Data-set events.
    void Islem_DsBeforeInsert();
    void Islem_DsAfterInsert();
    void Islem_DsBeforeEdit();
    void Islem_DsBeforePost();
    void Islem_DsAfterPost();
    void Islem_DsAfterCancel();
    void Islem_DsBeforeDelete();
    void Islem_DsAfterDelete();
    void Islem_DsAfterScroll();

    // The drop-down lists keep their items: they refill when the user enters
    // them, when the window loads, and when a record card of the program stored
    // types or accounts since they were filled (zorla: always).
    void turListesiDoldur(bool zorla);
    void hesapListesiDoldur(TIslemKaydi::HesapListesi liste, bool zorla);
    void denetimSeridiGoster();
    // The box's field is the blank of a new record whose defaults come next.
    bool yeniKayitKuruluyor(const data::DBCheckBox& kutu) const;
    // Closes the window once the current event is done; after a save that
    // closes it, the receipt is printed first.
    void pencereyiKapat();
    // Closes the window now; after a save that closes it, the receipt prints
    // first through the service (TMakbuz::basVeIsaretle). When its printed
    // mark cannot be stored the window stays.
    void kapanisiTamamla(reports::TKvRapor* servis);
    // Says that the receipt went to the printer, where it can be read whether
    // the window closed or stayed.
    void makbuzGonderildiDe(bool kapandi);
    // The control a check before a save stops on.
    QWidget* eksikKontrolu(TIslemKaydi::Alan alan) const;

    std::unique_ptr<Ui::TK_IslemF> ui;
    bool m_yenileniyor = false;
    bool m_bedelsizIsleniyor = false;
    // From before-insert until after-insert has set the new record's defaults:
    // the controls wait (disabled) and show the record once, by yeniKaydiGoster.
    bool m_yeniKayitBasliyor = false;
    void yeniKaydiGoster();
    bool m_ilkGosterim = true;
    // A save of the print command: no new record and no closing after it.
    bool m_takipsizKayit = false;
    IslemPenceresiBaglantilari* m_baglantilar = nullptr;
    QPointer<reports::TKvRapor> m_raporServisi;
    // Closing the connection ends the window's queries too (the card its own
    // transaction and data set).
    app::ConnectionUse m_baglanti;
};

// The transaction windows' global reference (the last one opened).
inline QPointer<TK_IslemF> K_IslemF;

// Opens a transaction window for a new record through the form opener: an open
// one that shows no record, else a new child window.
QWidget* YeniIslemFormuAc();

} // namespace zv::records
