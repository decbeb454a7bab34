/*
 * Runs the common life of a list window: setting up actions and grid, filtering, opening a row,
 * first showing and closing. A derived form calls setupUi first, because the controls are found by
 * object name, and supplies the virtual steps. Actions, Enter and double clicks lead through
 * guarded calls to Filtrele, satiriAc and the other steps. bekleyerekFiltrele wraps a filtering
 * step, and listeyiAc rebuilds and opens a query from its base lines. Closing stores the sort
 * choices and frees the window.
 */
#include "app/lists/listform.h"

#include "app/forms/filterpanel.h"
#include "app/forms/formopen.h"
#include "app/forms/gridmenus.h"
#include "app/forms/helpers.h"
#include "app/forms/messages.h"
#include "app/forms/sortchoices.h"
#include "app/records/recordcard.h"
#include "app/session/loginstate.h"
#include "app/settings/k_kisayolformf.h"
#include "app/shell/childwindow.h"

#include "library/controls/datasetaction.h"
#include "library/filters/kvfiltreedit.h"
#include "library/filters/kvlangcombobox.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"
#include "platform/data/query.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

namespace zv::lists {

namespace {

const QString kSayiBasligi = QStringLiteral(" Listelenen Kayıt Sayısı");
constexpr int kSiraSayisi = 5;

struct OrtakEylem
{
    const char* ad;
    const char* metin;
    Qt::Key tus;
    // A call through this pointer is still virtual, so Filtrele and Temizle reach the derived
    // form's version.
    void (TListeFormu::*adim)();
    const char* dugme;
};

// The controls of the five sort levels that the form has: name1 .. name5.
template <class T>
QList<T*> siraDenetimleri(const QWidget& form, const char* ad)
{
    // Missing numbers are skipped, not kept as null: a form with only ComboSIRA1 and ComboSIRA3
    // gets two entries, at positions 0 and 1.
    QList<T*> denetimler;
    for (int i = 1; i <= kSiraSayisi; ++i)
        if (auto* denetim = form.findChild<T*>(QString::fromLatin1(ad) + QString::number(i)))
            denetimler << denetim;
    return denetimler;
}

} // namespace

TListeFormu::TListeFormu(QWidget* parent)
    : QWidget(parent)
{
    // Closing deletes the form, so it has to be created with new, and a plain pointer to it must
    // not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // The form fills its own background, as its window would under it: a
    // control that repaints (a count, a sum, a button) is painted from the
    // form down, without its window's frame and title drawn again.
    setAutoFillBackground(true);
    // Made here so that it exists before a derived constructor adds its first action.
    m_actionKS = new zv::ActionList(this);
    m_actionKS->setObjectName(QStringLiteral("ActionKS"));
}

TListeFormu::~TListeFormu() = default;

void TListeFormu::denetimleriBirak()
{
    // Blocked first, so that controls going away do not set off slots that read data or controls
    // already gone.
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
    // Only direct children are deleted; each takes its own children with it, so nothing is deleted
    // twice.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QAction* TListeFormu::eylem(const char* ad, const QString& metin, const QKeySequence& tus, std::function<void()> adim,
                            const char* dugme)
{
    auto* a = new QAction(metin, this);
    a->setObjectName(QString::fromLatin1(ad));
    a->setToolTip(metin);
    a->setShortcut(tus);
    // This context works only for actions added to the widget itself, hence addAction on the form
    // as well as on ActionKS.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    m_actionKS->addAction(a);
    connect(a, &QAction::triggered, this, [adim = std::move(adim)] { zv::guarded(adim); });
    // The button is looked up now, so setupUi must have run; when the form has no such button, the
    // action works by its key alone.
    if (auto* d = dugme ? kontrol<QToolButton>(dugme) : nullptr)
        d->setDefaultAction(a);
    return a;
}

QAction* TListeFormu::eylem(Eylem tur)
{
    // Indexed by the value of Eylem, so the rows must keep the enum's order: Eylem::Yazdir is 2
    // and picks "Yazdir" with F4.
    static const OrtakEylem kOrtak[] = {
        {"FiltreleA", "Filtrele", Qt::Key_F2, &TListeFormu::Filtrele, "ButtonFiltrele"},
        {"TemizleA", "Temizle", Qt::Key_F3, &TListeFormu::Temizle, "ButtonTemizle"},
        {"Yazdir", "Yazdır", Qt::Key_F4, &TListeFormu::YazdirExecute, "ToolButtonYazdir"},
        {"Kisayollar", "Kısayollar", Qt::Key_F12, &TListeFormu::KisayollarExecute, "ToolButtonKisayollar"},
        {"Kapat", "Kapat", Qt::Key_Escape, &TListeFormu::KapatExecute, "ToolButtonKapat"},
        {"FiltreDuzenle", "Filtre Düzenleme", Qt::Key_F7, &TListeFormu::FiltreDuzenleExecute, nullptr},
    };
    const OrtakEylem& e = kOrtak[int(tur)];
    return eylem(
        e.ad, QString::fromUtf8(e.metin), QKeySequence(e.tus), [this, adim = e.adim] { (this->*adim)(); }, e.dugme);
}

void TListeFormu::eylemler(std::initializer_list<Eylem> turler)
{
    for (const Eylem tur : turler)
        eylem(tur);
}

void TListeFormu::pencereyiYerlestir()
{
    forms::ChildFormYerlestir(this);
    // Adds the maximised flag and keeps the other window states.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TListeFormu::metinFiltresi(TKvFiltreEdit* edit, const char* alan, filters::TFilterType tip, bool tamsayi)
{
    edit->setF_FieldName(QString::fromUtf8(alan));
    edit->setF_FilterType(tip);
    edit->setF_Customized(true);
    // Without `tamsayi` the edit keeps the field type it already has.
    if (tamsayi)
        edit->setF_FieldType(filters::ftInteger);
}

// The steps are virtual, so this is called from the derived constructor; from this base's
// constructor the empty versions would run.
void TListeFormu::listeyiKur()
{
    alanlariKur();
    eylemleriKur();
    editorleriKur();
    gridiKur();
    pencereyiYerlestir();
}

void TListeFormu::enterIleFiltrele(const QList<QWidget*>& editorler)
{
    // The filter set here is the form's own eventFilter, which takes any watched object other than
    // the grid for a filter editor.
    for (QWidget* editor : editorler)
        editor->installEventFilter(this);
}

QList<QWidget*> TListeFormu::odaklananlar(const QWidget& panel)
{
    QList<QWidget*> editorler;
    // Searches nested widgets too, so editors inside group boxes or frames are found.
    for (QWidget* editor : panel.findChildren<QWidget*>())
        if (editor->focusPolicy() != Qt::NoFocus)
            editorler << editor;
    return editorler;
}

void TListeFormu::paneliGizlenebilirYap()
{
    if (auto* ayirici = kontrol<QSplitter>("Splitter1"))
        ayiriciTiklaGizle(*ayirici);
}

void TListeFormu::gridHazirla(TKVRXDBGrid& grid, data::DataSource& kaynak)
{
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setDataSource(&kaynak);
}

void TListeFormu::listeGridiKur(data::DataSource& kaynak)
{
    // The grid and the status bar are used without a null check, so the form must have both.
    TKVRXDBGrid& grid = *ASRXDBGrid1();
    gridHazirla(grid, kaynak);
    grid.setStatusBar(StatusBar1());
    connect(&grid, &QAbstractItemView::doubleClicked, this, [this] { zv::guarded([this] { satiriAc(); }); });
    grid.installEventFilter(this);
    kayitSayisiniYaz(0);
}

void TListeFormu::kayitSayisiniYaz(int sayi)
{
    kayitSayisiYaz(*StatusBar1(), kSayiBasligi, sayi);
}

void TListeFormu::yazdirmayiBagla(const QList<RaporVeriSeti>& veriler)
{
    if (auto* yazdir = kontrol<QToolButton>("ToolButtonYazdir"))
        yazdirmaBagla(*this, *yazdir, veriler);
}

void TListeFormu::bekleyerekFiltrele(const std::function<void()>& adim)
{
    {
        // The inner block ends the wait panel before the grid takes the focus. If the step throws,
        // the panel still goes, but the focus is not moved.
        const forms::BeklemePaneli bekle(*this, m_actionKS);
        adim();
    }
    ASRXDBGrid1()->setFocus();
}

void TListeFormu::listeyiAc(data::Query& liste, const QStringList& temelSatirlar)
{
    // The grid hears of the new rows once, when the first screen of them is
    // there (also when opening fails): it is laid out and painted once, and
    // does not pass through an empty list.
    forms::FiltreDegerleriniDenetle(*this, liste);
    // The filter values are checked above while the old list is still open, so an exception from
    // the check ends the method before anything is closed.
    liste.disableControls();
    const auto bildir = qScopeGuard([&liste] { liste.enableControls(); });
    liste.close();
    // Sets the text back to the base lines, so conditions of an earlier filtering do not pile up.
    // The filter and the order therefore come after it, and both before open().
    liste.setSql(temelSatirlar);
    forms::FiltreUygula(liste, *this);
    forms::SiralamaUygula(*this, liste);
    liste.open();
    // Runs while the controls are still disabled; the scope guard enables them on return.
    ASRXDBGrid1()->fetchVisibleRows();
}

void TListeFormu::siralamaSecenekleriniYukle(data::Query& metadata, data::Query& liste, const QString& tablo,
                                             bool kullanilmaz)
{
    // The boxes are filled before the saved choices are loaded, as a choice needs its entry in the
    // box.
    forms::SiralamaAlanlariDoldur(metadata, liste, tablo, kullanilmaz, siraKutulari());
    forms::SiralamaYukle(*this, siraKutulari(), tersKutulari());
}

bool TListeFormu::listeDolu(const data::DataSet& liste) const
{
    // A list not opened yet counts as empty and brings the same message.
    if (liste.active() && !liste.isEmpty())
        return true;
    forms::BilgiVer(QStringLiteral("Listelenmiş kayıt bulunamadı..."), session::oturum().MesajTipi, ASRXDBGrid1());
    return false;
}

bool TListeFormu::event(QEvent* event)
{
    if (records::AyarYuklemeMesaji(event, [this] { WMDefaultAyarYukle(); }))
        return true;
    return QWidget::event(event);
}

bool TListeFormu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent*>(event)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            // The grid's Enter opens the row; Enter in any other watched control filters.
            if (watched == ASRXDBGrid1())
                zv::guarded([this] { satiriAc(); });
            else
                zv::guarded([this] { Filtrele(); });
            // Swallowed whatever the step did, so neither the editor nor the grid also handles the
            // key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TListeFormu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown again, but the layout and FormShow
    // belong to the first one only.
    if (!m_ilkGosterim)
        return;
    // Cleared before the work starts, so a failure in it or a nested show event does not run it
    // twice.
    m_ilkGosterim = false;
    zv::guarded([this] {
        forms::RaporGridSakla(*ASRXDBGrid1());
        FormShow();
    });
}

void TListeFormu::closeEvent(QCloseEvent* event)
{
    // Forms without sort boxes store no choices. Storing them and kapanirken run in separate
    // guarded calls.
    if (!siraKutulari().isEmpty())
        zv::guarded([this] { forms::SiralamaKaydet(*this, siraKutulari(), tersKutulari()); });
    zv::guarded([this] { kapanirken(); });
    forms::hideBalloonHint();
    // Accepted without conditions, so kapanirken cannot keep the window open.
    event->accept();
}

void TListeFormu::Temizle()
{
    forms::FiltreleriTemizle(*this);
}

void TListeFormu::FiltreDuzenleExecute()
{
    // Works on the control that has the focus, which is why the key F7 has no button: clicking one
    // could move the focus away.
    forms::FiltreKriteriDuzenle(focusWidget());
}

void TListeFormu::YazdirExecute()
{
    forms::ToolButtonMenuAc(kontrol<QToolButton>("ToolButtonYazdir"));
}

void TListeFormu::KisayollarExecute()
{
    settings::KisayolFormAc(*m_actionKS);
}

void TListeFormu::KapatExecute()
{
    shell::ChildFormKapat(*this);
}

// Looked up by name on each call; null before setupUi or on a form without that grid.
TKVRXDBGrid* TListeFormu::ASRXDBGrid1() const
{
    return kontrol<TKVRXDBGrid>("ASRXDBGrid1");
}

QStatusBar* TListeFormu::StatusBar1() const
{
    return kontrol<QStatusBar>("StatusBar1");
}

// Finds an action by the name given to eylem, such as "FiltreleA"; null when the form did not add
// it.
QAction* TListeFormu::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QList<TKvLangComboBox*> TListeFormu::siraKutulari() const
{
    return siraDenetimleri<TKvLangComboBox>(*this, "ComboSIRA");
}

QList<QCheckBox*> TListeFormu::tersKutulari() const
{
    return siraDenetimleri<QCheckBox>(*this, "CheckDESC");
}

} // namespace zv::lists
