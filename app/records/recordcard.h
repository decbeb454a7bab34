#pragma once

#include "app/data/dbconnection.h"
#include "library/controls/datasetaction.h"
#include "platform/data/datasource.h"
#include "platform/data/editabledataset.h"
#include "platform/data/recordtable.h"
#include "platform/fb/transaction.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>

class QAction;
class QCloseEvent;
class QPlainTextEdit;

namespace zv {
class ActionList;
class TBiDiDBNavigator;
class TKVRXDBGrid;
} // namespace zv
namespace zv::data {
class DataAware;
}

// What the record windows share: the answer to WM_DEFAULTAYARYUKLE, the save
// question on closing, and the record cards built on TKayitKarti.
namespace zv::records {

// Runs the window's step for WM_DEFAULTAYARYUKLE (guarded) when the event is that
// message; answers whether it was.
bool AyarYuklemeMesaji(QEvent* event, const std::function<void()>& adim);

// Closing a window that edits the data set: an edited record is offered for
// saving first, and Cancel keeps the window open (the event is ignored);
// otherwise the balloon hints go and the event is accepted. Answers whether the
// window closes.
bool KaydetSorupKapat(data::DataSet& dataSet, QCloseEvent* event);

// One column of a record card's table: name, type, size (strings) and the
// label the list shows.
using KartAlani = data::TableColumn;

// How many saves and deletes of the table's records the program's record
// cards have stored since it started: the drop-down lists over a table refill
// only when this moved on.
quint64 KayitSurumu(const QString& tablo);

// The controls a record card works with.
struct KartDenetimleri
{
    // The controls that show the card's fields.
    QList<data::DataAware*> bagli;
    // The card's first edit: focused when the window first shows, after Enter in
    // the grid and as a new record starts.
    QWidget* ilkAlan = nullptr;
    // The list of the card's rows under it (none when the window lists
    // something else there); Enter in it goes to the first edit.
    TKVRXDBGrid* grid = nullptr;
    // The record navigator: no delete confirmation of its own (the card asks),
    // no first and last buttons, its record actions on the list "ActionDS".
    TBiDiDBNavigator* navigator = nullptr;
    // The navigator's buttons beyond first and last that the card hides: the
    // form carries its own commands for them, with their keys.
    QList<NavigateBtn> gizliDugmeler;
    // The memo, if any: its text is selected when it takes the focus.
    QPlainTextEdit* memo = nullptr;
    // Enter in these moves on to the next control, as Tab does.
    QList<QWidget*> enterIleGecenler;
};

// A record card: card and list in one child window over one table whose key is
// BLKODU, in the window's own transaction. The form built on it lays out its
// controls (its own .ui) and adds the steps of its table. The card
//  - takes the key of a new record from the generator <TABLE>_GEN as soon as
//    the record starts;
//  - stores every save and delete committed (the data set commits retaining
//    after a post or delete and rolls back retaining after a cancel), then
//    runs the data set's after-scroll step again after a cancel; a commit
//    that fails leaves the record in edit with its values and says so;
//  - on WM_DEFAULTAYARYUKLE opens every row ordered by key, moves to
//    AcilacakKayitKodu when it is above 0 (and sets it back to 0), and runs the
//    after-scroll step;
//  - moves on with Enter, goes from the grid to the first edit with Enter,
//    selects the memo's text on entry and focuses the first edit when it first
//    shows;
//  - asks to save an edited record on closing, frees itself when closed and
//    sets its global reference to null from the closing on.
class TKayitKarti : public QWidget
{
    Q_OBJECT

public:
    ~TKayitKarti() override;

    ActionList& ActionKS() const { return *m_actions; }
    // The navigator's record actions (and the form's own record steps).
    ActionList& ActionDS() const { return *m_actionDS; }

    // Opens every row ordered by key and moves to AcilacakKayitKodu when set.
    void WMDefaultAyarYukle();

protected:
    // A card over the table (its name also names the generator).
    TKayitKarti(const QString& tablo, QWidget* parent);

    // After setupUi: the data set's fields and statements from the columns (in
    // the order of the refresh statement), the card's own data-set steps, and
    // the lists "ActionKS" with the actions and "ActionDS" (filled by the
    // navigator when the controls are bound).
    void kartiKur(std::span<const KartAlani> alanlar, const QList<QAction*>& eylemler);
    // Links the data source and binds the controls; after the form's own fields.
    void denetimleriBagla(const KartDenetimleri& denetimler);

    // The form's global reference: null from the closing on.
    template <class Form>
    void kureselReferans(QPointer<Form>& referans)
    {
        m_referansiBirak = [&referans, this] {
            if (referans.data() == this)
                referans = nullptr;
        };
    }

    // The right check of a before-insert or before-edit step: without the right
    // the refusal points at the record navigator and the step aborts silently.
    void YetkiGerekli(int tur, const QString& yetki) const;
    // The before-delete step: the right, then the delete question; a missing
    // right or No aborts silently.
    void SilmeyiOnayla(const QString& yetki) const;
    // The before-post checks of the record's name: given, and not used by another
    // record (Turkish case folded). A failing check shows its message on the
    // control and aborts silently.
    static void TanimDenetle(data::Field& tanim, const QString& bosMesaji, const QString& ayniMesaji, QWidget* denetim);
    // The before-post check of a rate and an amount: where `gerekli`, one of them
    // must be above 0 (else the message on the control and a silent abort). The
    // amounts are stored as numbers: an empty one as 0.
    static void OranTutarDenetle(data::Field& oran, data::Field& tutar, bool gerekli, const QString& mesaj,
                                 QWidget* denetim);

    // A save or delete the database refused, or whose commit failed (then
    // rolled back): raised on as it came, except that a failed commit says that
    // the record was not saved (or deleted) on the navigator and aborts
    // silently. Forms with messages of their own override it.
    virtual void kayitHatasi(const std::exception& hata, bool onayHatasi);
    TBiDiDBNavigator* navigator() const { return m_denetimler.navigator; }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    std::unique_ptr<fb::Transaction> m_tr;
    data::EditableDataSet m_ds;
    data::DataSource m_source;

private:
    // The data set's after-scroll step, when the form set one.
    void kayitAdimi();

    QString m_tablo;
    ActionList* m_actions = nullptr;
    ActionList* m_actionDS = nullptr;
    // The keys of new records, from the table's generator.
    std::unique_ptr<data::NewKeys> m_anahtarlar;
    KartDenetimleri m_denetimler;
    std::function<void()> m_referansiBirak;
    bool m_gosterildi = false;
    // Closing the connection ends this window's own transaction and data set too.
    app::ConnectionUse m_baglanti;
};

} // namespace zv::records
