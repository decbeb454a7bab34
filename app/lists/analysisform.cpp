#include "app/lists/analysisform.h"

#include "app/data/recordhelpers.h"
#include "app/forms/filterpanel.h"
#include "app/forms/formats.h"
#include "app/forms/formopen.h"
#include "app/forms/gridmenus.h"
#include "app/forms/helpers.h"
#include "app/forms/messages.h"
#include "app/lists/listcommon.h"
#include "app/records/recordcard.h"
#include "app/settings/k_kisayolformf.h"

#include "library/controls/datasetaction.h"
#include "library/filters/kvfiltreedit.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"
#include "platform/data/field.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

#include <map>

namespace zv::lists {

namespace {

const QString kSayiBasligi = QStringLiteral(" Listelenen Kayıt Sayısı");
constexpr unsigned kGridZemini = 0xFFFFDF;

} // namespace

TAnalizFormu::TAnalizFormu(QWidget* parent)
    : QWidget(parent)
    , MemAnaliz(this)
    , MemAnaliz_S(&MemAnaliz, this)
    , MemAnalizTop(this)
    , MemAnalizTop_S(&MemAnalizTop, this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    MemAnaliz.setObjectName(QStringLiteral("MemAnaliz"));
    MemAnalizTop.setObjectName(QStringLiteral("MemAnalizTop"));
}

TAnalizFormu::~TAnalizFormu()
{
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

template <class T>
T* TAnalizFormu::kontrol(const char* ad) const
{
    return findChild<T*>(QString::fromLatin1(ad));
}

void TAnalizFormu::analiziKur(const grid::GridColumns& satirKolonlari, const grid::GridColumns& toplamKolonlari)
{
    // The time of day narrows the dates: each date box compares date and time
    // together once its time box holds a time.
    DateTARIH1()->setF_FieldName(QStringLiteral("ISLEM.TARIH"));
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
    for (QWidget* kutu : {static_cast<QWidget*>(DateTARIH1()), static_cast<QWidget*>(DateTARIH2()),
                          static_cast<QWidget*>(TimeSAAT1()), static_cast<QWidget*>(TimeSAAT2())})
        kutu->installEventFilter(this);
    CheckSIFIR()->setChecked(true);
    connect(CheckSIFIR(), &QCheckBox::clicked, this, [this] { zv::guarded([this] { CheckSIFIRClick(); }); });
    if (auto* ayirici = kontrol<QSplitter>("Splitter1"))
        ayiriciTiklaGizle(*ayirici);

    m_actionKS = new zv::ActionList(this);
    m_actionKS->setObjectName(QStringLiteral("ActionKS"));
    const auto eylem = [this](const char* isim, const QString& metin, Qt::Key tus, void (TAnalizFormu::*adim)(),
                              const char* dugme) {
        auto* a = new QAction(metin, this);
        a->setObjectName(QString::fromLatin1(isim));
        a->setToolTip(metin);
        a->setShortcut(QKeySequence(tus));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        m_actionKS->addAction(a);
        connect(a, &QAction::triggered, this, [this, adim] { zv::guarded([this, adim] { (this->*adim)(); }); });
        if (auto* d = kontrol<QToolButton>(dugme))
            d->setDefaultAction(a);
    };
    eylem("FiltreleA", QStringLiteral("Filtrele"), Qt::Key_F2, &TAnalizFormu::Filtrele, "ButtonFiltrele");
    eylem("TemizleA", QStringLiteral("Temizle"), Qt::Key_F3, &TAnalizFormu::Temizle, "ButtonTemizle");
    eylem("Yazdir", QStringLiteral("Yazdır"), Qt::Key_F4, &TAnalizFormu::YazdirExecute, "ToolButtonYazdir");
    eylem("Kisayollar", QStringLiteral("Kısayollar"), Qt::Key_F12, &TAnalizFormu::KisayollarExecute,
          "ToolButtonKisayollar");
    eylem("Kapat", QStringLiteral("Kapat"), Qt::Key_Escape, &TAnalizFormu::KapatExecute, "ToolButtonKapat");

    const auto tabloKur = [](data::MemTable& tablo) {
        tablo.beforePost = [](data::DataSet& ds) { forms::SifirAlanlariBosalt(ds); };
    };
    tabloKur(MemAnaliz);
    tabloKur(MemAnalizTop);
    MemAnaliz.setFilter([this](const data::DataSet& satir) { return MemAnalizFilterRecord(satir); });

    for (auto [grid, kaynak, kolonlar] : {std::tuple{ASRXDBGrid1(), &MemAnaliz_S, &satirKolonlari},
                                          std::tuple{ASRXDBGrid2(), &MemAnalizTop_S, &toplamKolonlari}}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setDataSource(kaynak);
        grid->setColumns(*kolonlar);
    }
    QPalette renkler = ASRXDBGrid1()->palette();
    renkler.setColor(QPalette::Base, QColor::fromRgb(kGridZemini));
    ASRXDBGrid1()->setPalette(renkler);
    kayitSayisiYaz(*StatusBar1(), kSayiBasligi, 0);
    forms::ChildFormYerlestir(this);
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool TAnalizFormu::event(QEvent* event)
{
    if (records::AyarYuklemeMesaji(event, [this] { WMDefaultAyarYukle(); }))
        return true;
    return QWidget::event(event);
}

bool TAnalizFormu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent*>(event)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            zv::guarded([this] { Filtrele(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TAnalizFormu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_ilkGosterim)
        return;
    m_ilkGosterim = false;
    zv::guarded([this] {
        forms::RaporGridSakla(*ASRXDBGrid1());
        for (data::MemTable* tablo : {&MemAnaliz, &MemAnalizTop})
            for (int i = 0; i < tablo->fieldCount(); ++i)
                if (tablo->field(i).dataType() == data::FieldType::Float)
                    forms::setFieldFormat(tablo->field(i), forms::ParaFormati);
        if (auto* yazdir = kontrol<QToolButton>("ToolButtonYazdir"))
            yazdirmaBagla(*this, *yazdir,
                          {{raporAdi(), &MemAnaliz}, {raporAdi() + QStringLiteral("TOPLAM"), &MemAnalizTop}});
    });
}

void TAnalizFormu::closeEvent(QCloseEvent* event)
{
    forms::hideBalloonHint();
    event->accept();
}

void TAnalizFormu::WMDefaultAyarYukle()
{
    forms::FiltreCollateAta(*this);
    Temizle();
}

void TAnalizFormu::Temizle()
{
    forms::FiltreleriTemizle(*this);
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
    if (!MemAnaliz.active())
        MemAnaliz.open();
    {
        MemAnaliz.disableControls();
        const auto serbest = qScopeGuard([this] {
            MemAnaliz.setFiltered(true);
            MemAnaliz.enableControls();
        });
        MemAnaliz.setFiltered(false);
        MemAnaliz.emptyTable();
        satirlariDoldur();
    }
    ToplamHesapla();
    MemAnaliz.first();
    ASRXDBGrid1()->setFocus();
}

bool TAnalizFormu::MemAnalizFilterRecord(const data::DataSet& satir) const
{
    if (!CheckSIFIR()->isChecked())
        return true;
    for (const QString& alan : gizlemeAlanlari())
        if (sayiDegeri(satir, alan) != 0)
            return true;
    return false;
}

void TAnalizFormu::CheckSIFIRClick()
{
    if (!MemAnaliz.active())
        return;
    MemAnaliz.refresh();
    ToplamHesapla();
}

void TAnalizFormu::ToplamHesapla()
{
    if (!MemAnalizTop.active())
        MemAnalizTop.open();
    MemAnalizTop.emptyTable();
    std::map<QString, double> toplamlar;
    int sayi = 0;
    if (MemAnaliz.active()) {
        const data::Bookmark yer = MemAnaliz.bookmark();
        MemAnaliz.disableControls();
        const auto serbest = qScopeGuard([&] {
            if (MemAnaliz.bookmarkValid(yer))
                MemAnaliz.gotoBookmark(yer);
            MemAnaliz.enableControls();
        });
        for (MemAnaliz.first(); !MemAnaliz.eof(); MemAnaliz.next()) {
            if (!toplamaGirer(MemAnaliz))
                continue;
            ++sayi;
            for (const QString& alan : toplamAlanlari())
                toplamlar[alan] += sayiDegeri(MemAnaliz, alan);
        }
    }
    MemAnalizTop.append();
    for (const QString& alan : toplamAlanlari()) {
        data::Field& f = MemAnalizTop.fieldByName(alan);
        if (f.dataType() == data::FieldType::Float)
            f.setValue(toplamlar[alan]);
        else
            f.setValue(qRound(toplamlar[alan]));
    }
    MemAnalizTop.post();
    kayitSayisiYaz(*StatusBar1(), kSayiBasligi, sayi);
}

void TAnalizFormu::degerKopyala(data::DataSet& hedef, const QString& alan, const QVariant& deger)
{
    if (deger.isValid() && !deger.isNull())
        hedef.fieldByName(alan).setValue(deger);
}

void TAnalizFormu::YazdirExecute()
{
    forms::ToolButtonMenuAc(kontrol<QToolButton>("ToolButtonYazdir"));
}

void TAnalizFormu::KisayollarExecute()
{
    settings::KisayolFormAc(*m_actionKS);
}

void TAnalizFormu::KapatExecute()
{
    if (auto* pencere = qobject_cast<QMdiSubWindow*>(parentWidget()))
        pencere->close();
    else
        close();
}

TKVRXDBGrid* TAnalizFormu::ASRXDBGrid1() const
{
    return kontrol<TKVRXDBGrid>("ASRXDBGrid1");
}
TKVRXDBGrid* TAnalizFormu::ASRXDBGrid2() const
{
    return kontrol<TKVRXDBGrid>("ASRXDBGrid2");
}
QStatusBar* TAnalizFormu::StatusBar1() const
{
    return kontrol<QStatusBar>("StatusBar1");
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
