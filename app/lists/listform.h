#pragma once

#include "app/lists/listcommon.h"

#include "library/filters/filtrekodu.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QStatusBar;
class QToolButton;

namespace zv {
class ActionList;
class TKvFiltreEdit;
class TKvLangComboBox;
class TKVRXDBGrid;
} // namespace zv
namespace zv::data {
class DataSet;
class DataSource;
class Query;
} // namespace zv::data

namespace zv::lists {

// What the list windows share (the transaction list, the personnel list and the
// analyses): a child window over a filter panel and a grid, with the controls
// the forms' .ui files name alike ("ASRXDBGrid1", "StatusBar1", "Splitter1",
// "ButtonFiltrele", "ButtonTemizle", "ToolButtonYazdir", "ToolButtonKisayollar",
// "ToolButtonKapat", the sort choices "ComboSIRA1".."ComboSIRA5" with
// "CheckDESC1".."CheckDESC5"). The window
//  - keeps its actions on the list "ActionKS" (the shortcut file's list), each
//    with its key for the window and its children and its step guarded;
//  - answers WM_DEFAULTAYARYUKLE with WMDefaultAyarYukle;
//  - filters with Enter in a filter editor, and opens the listed row with Enter
//    or a double click in the grid;
//  - keeps the grid's designed layout and applies the saved one on its first
//    showing, then runs FormShow;
//  - stores its sort choices (when it has them) on closing, drops the balloon
//    hints and frees itself when closed;
//  - shows the number of listed rows in the status bar.
class TListeFormu : public QWidget
{
    Q_OBJECT

public:
    ~TListeFormu() override;

    // WM_DEFAULTAYARYUKLE.
    virtual void WMDefaultAyarYukle() = 0;
    virtual void Filtrele() = 0;
    // Empties the filter editors.
    virtual void Temizle();
    void FiltreDuzenleExecute();
    // Drops the print button's report menu down.
    void YazdirExecute();
    void KisayollarExecute();
    // Closes the child window.
    void KapatExecute();

    zv::TKVRXDBGrid* ASRXDBGrid1() const;
    QStatusBar* StatusBar1() const;
    zv::ActionList& ActionKS() const { return *m_actionKS; }
    QAction* action(const QString& name) const;
    // The sort choices and their descending boxes; empty lists for a window
    // without them.
    QList<TKvLangComboBox*> siraKutulari() const;
    QList<QCheckBox*> tersKutulari() const;

protected:
    explicit TListeFormu(QWidget* parent = nullptr);

    // The actions every list window has: "FiltreleA" (F2), "TemizleA" (F3),
    // "Yazdir" (F4), "Kisayollar" (F12), "Kapat" (Esc) and "FiltreDuzenle" (F7).
    enum class Eylem { Filtrele, Temizle, Yazdir, Kisayollar, Kapat, FiltreDuzenle };

    // Adds an action to "ActionKS": its text also its hint; the button of that
    // name (if any) takes it.
    QAction* eylem(const char* ad, const QString& metin, const QKeySequence& tus, std::function<void()> adim,
                   const char* dugme = nullptr);
    // Adds the shared action with its text, key and button.
    QAction* eylem(Eylem tur);
    // Adds the shared actions in the order given.
    void eylemler(std::initializer_list<Eylem> turler);

    // Frees the controls with their signals blocked: a form whose data sets are
    // its own members calls it from its destructor, so that no control outlives
    // the data it shows (this base's destructor would come after the members).
    void denetimleriBirak();
    // After setupUi: the window fills the main window's area, maximised.
    void pencereyiYerlestir();
    // After setupUi of a list over a query: its fields, actions, filter editors
    // and grid, in this order, then the window's place.
    void listeyiKur();
    virtual void alanlariKur() {}
    virtual void eylemleriKur() {}
    virtual void editorleriKur() {}
    virtual void gridiKur() {}
    // A filter edit over the column (the user may change its filter), whole
    // numbers only with `tamsayi`.
    static void metinFiltresi(TKvFiltreEdit* edit, const char* alan, filters::TFilterType tip, bool tamsayi = false);
    // Enter in each of the editors filters the list and is swallowed.
    void enterIleFiltrele(const QList<QWidget*>& editorler);
    // The editors of the panel that take the focus.
    static QList<QWidget*> odaklananlar(const QWidget& panel);
    // A click on the splitter's handle hides the filter panel, the next shows it.
    void paneliGizlenebilirYap();
    // A read-only grid of whole rows over the source.
    static void gridHazirla(TKVRXDBGrid& grid, data::DataSource& kaynak);
    // The list's grid over the source: the status bar shows its count (0 rows
    // yet), Enter or a double click opens the row.
    void listeGridiKur(data::DataSource& kaynak);
    // The count in the status bar.
    void kayitSayisiniYaz(int sayi);
    // Gives the print button the report menu over the data sets.
    void yazdirmayiBagla(const QList<RaporVeriSeti>& veriler);

    // Behind the wait panel (the actions off) runs the step, then puts the
    // focus on the grid.
    void bekleyerekFiltrele(const std::function<void()>& adim);
    // Opens the list on its base lines with the filter codes and the order; the
    // list's grid hears of it once, with the rows it shows at once fetched.
    void listeyiAc(data::Query& liste, const QStringList& temelSatirlar);
    // The columns of the table as sort choices, then the saved choices.
    void siralamaSecenekleriniYukle(data::Query& metadata, data::Query& liste, const QString& tablo, bool kullanilmaz);
    // Whether the list holds a row; if not, says "Listelenmiş kayıt
    // bulunamadı..." on the grid.
    bool listeDolu(const data::DataSet& liste) const;

    // The first showing, after the grid's layout was kept and applied.
    virtual void FormShow() {}
    // What Enter and a double click on a listed row do.
    virtual void satiriAc() {}
    // Closing: what the window stores besides its sort choices.
    virtual void kapanirken() {}

    template <class T>
    T* kontrol(const char* ad) const
    {
        return findChild<T*>(QString::fromLatin1(ad));
    }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    zv::ActionList* m_actionKS = nullptr;
    bool m_ilkGosterim = true;
};

} // namespace zv::lists
