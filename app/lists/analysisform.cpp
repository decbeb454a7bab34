/*
 * Reads a date range's figures on a worker thread, shows them as grid rows and adds up the visible
 * ones into a one-line totals table. Filtrele starts the run and analizBitti takes over at its
 * end: it refills MemAnaliz through the derived form, switches the row filter back on and calls
 * ToplamHesapla. CheckSIFIRClick repeats just the filter and the totals, with no new read. A
 * derived form calls analiziKur before any of this, since it ties the editors, the grids and the
 * row filter together.
 */
#include "app/lists/analysisform.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/filterpanel.h"
#include "app/forms/formats.h"
#include "app/forms/helpers.h"
#include "app/forms/messages.h"
#include "app/lists/listcommon.h"

#include "library/filters/kvfiltreedit.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"
#include "platform/data/field.h"
#include "platform/data/rowkeeper.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QStatusBar>

#include <map>
#include <utility>

namespace zv::lists {

namespace {

// QColor::fromRgb reads this as red 255, green 255, blue 223, a pale yellow.
constexpr unsigned kGridZemini = 0xFFFFDF;

} // namespace

data::Field& adetAlani(data::MemTable& tablo, const QString& ad, const QString& baslik)
{
    data::Field& f = tablo.addField(ad, data::FieldType::Integer);
    f.setDisplayLabel(baslik);
    forms::setFieldFormat(f, QStringLiteral("#,##0' Adet'"));
    return f;
}

TAnalizFormu::TAnalizFormu(QWidget* parent)
    : TListeFormu(parent)
    , MemAnaliz(this)
    , MemAnaliz_S(&MemAnaliz, this)
    , MemAnalizTop(this)
    , MemAnalizTop_S(&MemAnalizTop, this)
    , m_is(m_baglanti)
{
    MemAnaliz.setObjectName(QStringLiteral("MemAnaliz"));
    MemAnalizTop.setObjectName(QStringLiteral("MemAnalizTop"));
    // analizBitti rethrows the error of a failed run; guarded catches it here, because an
    // exception must not travel through Qt's signal delivery.
    connect(&m_is, &DurdurulabilirIs::bitti, this,
            [this](std::exception_ptr hata) { zv::guarded([this, hata] { analizBitti(hata); }); });
    // The window's attachment is separate from Ana_DB, so closing that one would not release it
    // without this link.
    if (app::D_Genel)
        connect(&app::D_Genel->Ana_DB, &app::DbConnection::closing, this, [this] { baglantiyiBirak(); });
}

TAnalizFormu::~TAnalizFormu()
{
    // The wait panel goes with the controls; a run under way is stopped (the
    // run's object, destroyed first, waits for it) and writes only to what it
    // shares.
    m_bekle.reset();
    denetimleriBirak();
}

void TAnalizFormu::analiziKur(const grid::GridColumns& satirKolonlari, const grid::GridColumns& toplamKolonlari)
{
    // The time of day narrows the dates: each date box compares date and time
    // together once its time box holds a time.
    DateTARIH1()->setF_FieldName(QStringLiteral("ISLEM.TARIH"));
    // Both limits are inclusive, so a row exactly on the first or the last date is kept.
    DateTARIH1()->setF_FilterType(filters::dftBuyukEsit);
    DateTARIH2()->setF_FieldName(QStringLiteral("ISLEM.TARIH"));
    DateTARIH2()->setF_FilterType(filters::dftKucukEsit);
    TimeSAAT1()->setF_FieldName(QStringLiteral("ISLEM.SAAT"));
    TimeSAAT1()->setF_FilterType(filters::dftBuyukEsit);
    TimeSAAT2()->setF_FieldName(QStringLiteral("ISLEM.SAAT"));
    TimeSAAT2()->setF_FilterType(filters::dftKucukEsit);
    DateTARIH1()->setF_KvFltTimeEdit(TimeSAAT1());
    TimeSAAT1()->setF_KvFltDateEdit(DateTARIH1());
    DateTARIH2()->setF_KvFltTimeEdit(TimeSAAT2());
    TimeSAAT2()->setF_KvFltDateEdit(DateTARIH2());
    enterIleFiltrele({DateTARIH1(), DateTARIH2(), TimeSAAT1(), TimeSAAT2()});
    CheckSIFIR()->setChecked(true);
    // clicked comes from the user alone, not from setChecked, so ticking the box here or in
    // Temizle does not recount anything.
    connect(CheckSIFIR(), &QCheckBox::clicked, this, [this] { zv::guarded([this] { CheckSIFIRClick(); }); });
    paneliGizlenebilirYap();
    eylemler({Eylem::Filtrele, Eylem::Temizle, Eylem::Yazdir, Eylem::Kisayollar, Eylem::Kapat});

    const auto tabloKur = [](data::MemTable& tablo) {
        tablo.beforePost = [](data::DataSet& ds) { forms::SifirAlanlariBosalt(ds); };
    };
    tabloKur(MemAnaliz);
    tabloKur(MemAnalizTop);
    // This just installs the test; analizBitti turns filtering on once the rows are in.
    MemAnaliz.setFilter([this](const data::DataSet& satir) { return MemAnalizFilterRecord(satir); });

    // The column lists go in as pointers, so that building the tuples does not copy them.
    for (auto [grid, kaynak, kolonlar] : {std::tuple{ASRXDBGrid1(), &MemAnaliz_S, &satirKolonlari},
                                          std::tuple{ASRXDBGrid2(), &MemAnalizTop_S, &toplamKolonlari}}) {
        gridHazirla(*grid, *kaynak);
        grid->setColumns(*kolonlar);
    }
    QPalette renkler = ASRXDBGrid1()->palette();
    renkler.setColor(QPalette::Base, QColor::fromRgb(kGridZemini));
    ASRXDBGrid1()->setPalette(renkler);
    kayitSayisiniYaz(0);
    pencereyiYerlestir();
}

void TAnalizFormu::FormShow()
{
    // The format goes to Float fields only, so the count columns, which are Integer, keep the one
    // adetAlani gave them.
    for (data::MemTable* tablo : {&MemAnaliz, &MemAnalizTop})
        for (int i = 0; i < tablo->fieldCount(); ++i)
            if (tablo->field(i).dataType() == data::FieldType::Float)
                forms::setFieldFormat(tablo->field(i), forms::ParaFormati);
    yazdirmayiBagla({{raporAdi(), &MemAnaliz}, {raporAdi() + QStringLiteral("TOPLAM"), &MemAnalizTop}});
}

void TAnalizFormu::WMDefaultAyarYukle()
{
    forms::FiltreCollateAta(*this);
    Temizle();
}

void TAnalizFormu::Temizle()
{
    forms::FiltreleriTemizle(*this);
    // The editor's own value for no time, so that the date boxes compare dates alone again.
    TimeSAAT1()->setTime(TKvTimeEdit::emptyTime);
    TimeSAAT2()->setTime(TKvTimeEdit::emptyTime);
    CheckSIFIR()->setChecked(true);
}

QString TAnalizFormu::filtreKodu() const
{
    return forms::FiltreKoduTopla(*this);
}

void TAnalizFormu::Filtrele()
{
    // One run at a time: a second would share the attachment with the first and replace m_sonuclar
    // before its rows were shown.
    if (m_is.suruyor())
        return;
    const QStringList sorgular = analizSorgulari(filtreKodu());
    auto sonuclar = std::make_shared<std::vector<SonucTablosu>>();
    m_bekle = std::make_unique<forms::BeklemePaneli>(*this, &ActionKS());
    m_sonuclar = sonuclar;
    // The panel and m_sonuclar are in place before the start, so analizBitti finds them however
    // soon the run ends. The work holds the result vector by shared pointer but m_baglanti by
    // reference, which relies on m_is being destroyed before the attachment.
    m_is.baslat(app::D_Genel->Ana_DB.params,
                [sonuclar, sorgular, &db = m_baglanti] { *sonuclar = analizOku(db, sorgular); });
}

void TAnalizFormu::baglantiyiBirak()
{
    if (!m_is.suruyor()) {
        m_is.baglantiyiBirak();
        return;
    }
    // The run would keep the database in use until it ended (seconds over a
    // large table), and its rows could not be shown on a closed connection.
    m_baglantiGidecek = true;
    // The flag is set before the stop is asked for, so that analizBitti sees it and drops the
    // result.
    m_is.durdur();
}

void TAnalizFormu::analizBitti(std::exception_ptr hata)
{
    // The panel goes first, so that it is gone on the early return and on the rethrow too.
    m_bekle.reset();
    const bool birakildi = std::exchange(m_baglantiGidecek, false);
    // A run that failed may have lost its attachment (a server restarted, an
    // administrator): the next one attaches anew.
    if (birakildi || hata)
        m_is.baglantiyiBirak();
    // Taken out of the member, so the rows are freed when this method is left, whichever way.
    const std::shared_ptr<std::vector<SonucTablosu>> sonuclar = std::exchange(m_sonuclar, nullptr);
    // Stopped because DATA.FDB's connection closed (a restore, a maintenance):
    // abandoned, the window keeps the rows it showed and reports nothing.
    if (birakildi)
        return;
    // Thrown before the table is touched: after a failed run the earlier rows and totals stay on
    // display.
    if (hata)
        std::rethrow_exception(hata);
    if (!MemAnaliz.active())
        MemAnaliz.open();
    {
        MemAnaliz.disableControls();
        // Runs when the block is left, also if satirlariDoldur throws. The filter comes on before
        // the display does, so the grid does not show rows that are about to be hidden.
        const auto serbest = qScopeGuard([this] {
            MemAnaliz.setFiltered(true);
            MemAnaliz.enableControls();
        });
        // With the filter on, a row whose amounts are not filled in yet would count as a zero row
        // and drop out of sight.
        MemAnaliz.setFiltered(false);
        MemAnaliz.emptyTable();
        satirlariDoldur(*sonuclar);
    }
    // Called after the block, because the filter must be on again for the totals to cover the
    // visible rows only.
    ToplamHesapla();
    MemAnaliz.first();
    ASRXDBGrid1()->setFocus();
}

bool TAnalizFormu::MemAnalizFilterRecord(const data::DataSet& satir) const
{
    if (!CheckSIFIR()->isChecked())
        return true;
    // Each column is tested by itself, not their sum: amounts of 50 and -50 keep the row visible.
    for (const QString& alan : gizlemeAlanlari())
        if (sayiDegeri(satir, alan) != 0)
            return true;
    return false;
}

void TAnalizFormu::CheckSIFIRClick()
{
    if (!MemAnaliz.active())
        return;
    // The refresh applies the row filter anew; the totals must follow, as they depend on which
    // rows are visible.
    MemAnaliz.refresh();
    ToplamHesapla();
}

void TAnalizFormu::ToplamHesapla()
{
    if (!MemAnalizTop.active())
        MemAnalizTop.open();
    // Emptied each time, so the table holds exactly one line afterwards.
    MemAnalizTop.emptyTable();
    std::map<QString, double> toplamlar;
    int sayi = 0;
    if (MemAnaliz.active()) {
        // The loop below moves the cursor that the grid shares; the keeper holds on to the user's
        // current row.
        const data::RowKeeper yer(MemAnaliz);
        for (MemAnaliz.first(); !MemAnaliz.eof(); MemAnaliz.next()) {
            if (!toplamaGirer(MemAnaliz))
                continue;
            // Rows that toplamaGirer turns down are left out of the sums and of the count in the
            // status bar alike.
            ++sayi;
            for (const QString& alan : toplamAlanlari())
                toplamlar[alan] += sayiDegeri(MemAnaliz, alan);
        }
    }
    // Appended even when nothing was added up: reading a missing key of the map gives 0, so the
    // line then holds zeros.
    MemAnalizTop.append();
    for (const QString& alan : toplamAlanlari()) {
        data::Field& f = MemAnalizTop.fieldByName(alan);
        // Sums are kept as doubles; whole-number columns are rounded, so 2.9999 becomes 3 and not
        // 2.
        if (f.dataType() == data::FieldType::Float)
            f.setValue(toplamlar[alan]);
        else
            f.setValue(qRound(toplamlar[alan]));
    }
    MemAnalizTop.post();
    kayitSayisiniYaz(sayi);
}

void TAnalizFormu::degerKopyala(data::DataSet& hedef, const QString& alan, const QVariant& deger)
{
    // SUM over no rows gives NULL; skipping it leaves the column untouched instead of writing an
    // empty value.
    if (deger.isValid() && !deger.isNull())
        hedef.fieldByName(alan).setValue(deger);
}

TKVRXDBGrid* TAnalizFormu::ASRXDBGrid2() const
{
    // This and the lookups below go by the widget's object name, so renaming one in the .ui shows
    // up at run time, not when compiling.
    return kontrol<TKVRXDBGrid>("ASRXDBGrid2");
}
QCheckBox* TAnalizFormu::CheckSIFIR() const
{
    return kontrol<QCheckBox>("CheckSIFIR");
}
TKvFiltreDateEdit* TAnalizFormu::DateTARIH1() const
{
    return kontrol<TKvFiltreDateEdit>("DateTARIH1");
}
TKvFiltreDateEdit* TAnalizFormu::DateTARIH2() const
{
    return kontrol<TKvFiltreDateEdit>("DateTARIH2");
}
TKvFiltreTimeEdit* TAnalizFormu::TimeSAAT1() const
{
    return kontrol<TKvFiltreTimeEdit>("TimeSAAT1");
}
TKvFiltreTimeEdit* TAnalizFormu::TimeSAAT2() const
{
    return kontrol<TKvFiltreTimeEdit>("TimeSAAT2");
}

} // namespace zv::lists
