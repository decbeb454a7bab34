#pragma once

#include "app/lists/analysisread.h"
#include "app/lists/listform.h"
#include "app/lists/stoppablerun.h"

#include "library/grid/gridcolumn.h"
#include "platform/data/datasource.h"
#include "platform/data/memtable.h"
#include "platform/fb/attachment.h"

#include <QStringList>

#include <exception>
#include <memory>
#include <vector>

class QCheckBox;

namespace zv {
class TKvFiltreDateEdit;
class TKvFiltreTimeEdit;
} // namespace zv
namespace zv::forms {
class BeklemePaneli;
}

// What the transaction analysis and the payment and collection analysis share:
// the date-and-time range of " İşlem Zamanı ", the box "Sıfır değerleri
// gösterme" and the rows table MemAnaliz with its totals line MemAnalizTop; the
// commands and the window come from the list windows' base. A form built on it
// lays out the widgets its .ui names (the same names in both forms) and fills
// the rows.
namespace zv::lists {

// The background of the totals line's cells.
inline constexpr int kAnalizToplamRengi = 0xDFE9FF;

// Adds a count column: whole numbers shown as "12 Adet".
data::Field& adetAlani(data::MemTable& tablo, const QString& ad, const QString& baslik);

class TAnalizFormu : public TListeFormu
{
    Q_OBJECT

public:
    ~TAnalizFormu() override;

    data::MemTable MemAnaliz;
    data::DataSource MemAnaliz_S;
    data::MemTable MemAnalizTop;
    data::DataSource MemAnalizTop_S;

    // WM_DEFAULTAYARYUKLE: the login's collation, then Temizle.
    void WMDefaultAyarYukle() override;
    // Reads the range's grouped statements on a worker through the window's
    // own attachment (made by the first run, kept for the next ones), the wait
    // panel shown and the window's events served meanwhile; the rows, the
    // totals and the count follow when it has ended (a failure goes to the
    // error handler then). Refused while a run is under way.
    void Filtrele() override;
    // A run started by Filtrele has not ended yet.
    bool analizSuruyor() const { return m_is.suruyor(); }
    // Empties the date and time boxes and ticks "Sıfır değerleri gösterme".
    void Temizle() override;
    void CheckSIFIRClick();
    // The totals line over the shown rows that count; the status bar shows how
    // many were added up.
    void ToplamHesapla();
    // Whether the row filter shows the row: every row while the box is not
    // ticked, else each row with an amount other than 0 (a negative one too);
    // the counts are not looked at.
    bool MemAnalizFilterRecord(const data::DataSet& satir) const;

    // The filter codes of the form's editors: the date range, with the time
    // of day when one is given.
    QString filtreKodu() const;

    zv::TKVRXDBGrid* ASRXDBGrid2() const;
    QCheckBox* CheckSIFIR() const;
    zv::TKvFiltreDateEdit* DateTARIH1() const;
    zv::TKvFiltreDateEdit* DateTARIH2() const;
    zv::TKvFiltreTimeEdit* TimeSAAT1() const;
    zv::TKvFiltreTimeEdit* TimeSAAT2() const;

protected:
    explicit TAnalizFormu(QWidget* parent = nullptr);

    // After the .ui was laid out: the editors, the actions, the tables and the
    // two grids (their columns given).
    void analiziKur(const grid::GridColumns& satirKolonlari, const grid::GridColumns& toplamKolonlari);

    // The grouped statements over the range that the worker reads.
    virtual QStringList analizSorgulari(const QString& filtre) const = 0;
    // Fills MemAnaliz (display frozen, filter off, emptied beforehand) from
    // what the statements gave, in their order.
    virtual void satirlariDoldur(const std::vector<SonucTablosu>& sonuclar) = 0;
    // The amount columns the row filter looks at: a row in which every one is
    // 0 or empty is hidden while "Sıfır değerleri gösterme" is ticked.
    virtual QStringList gizlemeAlanlari() const = 0;
    // The columns added up into the totals line.
    virtual QStringList toplamAlanlari() const = 0;
    // Whether a shown row is added up.
    virtual bool toplamaGirer(const data::DataSet&) const { return true; }
    // The data set names of the report.
    virtual QString raporAdi() const = 0;

    // Copies the value to the column unless it is empty (negative sums too).
    static void degerKopyala(data::DataSet& hedef, const QString& alan, const QVariant& deger);

    // The amounts in money format and the print button's report menu.
    void FormShow() override;

private:
    void analizBitti(std::exception_ptr hata);
    // DATA.FDB's connection closes: the window's own attachment goes at once;
    // a run that uses it is stopped and abandoned, and the attachment goes
    // when the run has ended.
    void baglantiyiBirak();

    // What the running work reads into; shared with it, so that a window
    // closed meanwhile leaves it nothing freed to write to.
    std::shared_ptr<std::vector<SonucTablosu>> m_sonuclar;
    std::unique_ptr<forms::BeklemePaneli> m_bekle;
    // The attachment the runs read through (see DurdurulabilirIs). It goes
    // with the window and when DATA.FDB's connection closes (a restore, a
    // maintenance, the end of the session), so that it never keeps the
    // database in use.
    fb::Attachment m_baglanti;
    bool m_baglantiGidecek = false;
    // Last: destroyed first, it stops a running work and waits for it.
    DurdurulabilirIs m_is;
};

} // namespace zv::lists
