/*
 * Gives the list and analysis windows their grid columns, field texts, status bar labels, splitter
 * click and print button connection. The functions keep no state of their own: the labels belong
 * to the status bar and the click filter to the splitter, and both go with their owner. The print
 * connection depends on a hook that has to be set before a form connects its button.
 */
#include "app/lists/listcommon.h"

#include "app/records/k_hesapf.h"

#include "library/grid/kvrxdbgrid.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QLabel>
#include <QStatusBar>

#include <algorithm>

namespace zv::lists {

namespace {

const QString kBaslikPaneli = QStringLiteral("StatusPanel1");
const QString kSayiPaneli = QStringLiteral("StatusPanel2");

// Makes the label on first use and finds it by name afterwards, so repeated counts do not add
// labels.
QLabel* panel(QStatusBar& durum, const QString& ad)
{
    auto* etiket = durum.findChild<QLabel*>(ad);
    if (!etiket) {
        etiket = new QLabel(&durum);
        etiket->setObjectName(ad);
        durum.addWidget(etiket);
    }
    return etiket;
}

} // namespace

grid::GridColumn kolon(const QString& alan, const QString& baslik, int genislik, int baslikRengi, int hucreRengi)
{
    grid::GridColumn k;
    k.fieldName = alan;
    k.titleCaption = baslik;
    k.width = genislik;
    if (baslikRengi >= 0) {
        grid::GridFont font;
        // gridRengi swaps red and blue: 0xEAF0FF becomes 0xFFF0EA.
        font.colour = gridRengi(unsigned(baslikRengi));
        k.titleFont = font;
    }
    if (hucreRengi >= 0)
        k.colour = gridRengi(unsigned(hucreRengi));
    return k;
}

// The result is never below the given width; an empty list of texts returns it unchanged.
int sigenGenislik(const TKVRXDBGrid& grid, int genislik, const QStringList& metinler)
{
    for (const QString& metin : metinler)
        genislik = std::max(genislik, grid.cellWidth(metin, grid.font()));
    return genislik;
}

QString evetHayir(const data::Field& bayrak)
{
    return !bayrak.isNull() && bayrak.asInteger() == 1 ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

QString odemeTipiAdi(const data::Field& tip)
{
    return tip.isNull() ? QString() : records::hesapTipiAdi(tip.asInteger());
}

void kayitSayisiYaz(QStatusBar& durum, const QString& baslik, int sayi)
{
    panel(durum, kBaslikPaneli)->setText(baslik);
    panel(durum, kSayiPaneli)->setText(QString::number(sayi));
}

QString kayitSayisiMetni(const QStatusBar& durum)
{
    // Empty until kayitSayisiYaz has made the label.
    const auto* etiket = durum.findChild<QLabel*>(kSayiPaneli);
    return etiket ? etiket->text() : QString();
}

double sayiDegeri(const data::DataSet& veri, const QString& alan)
{
    return veri.fieldByName(alan).asFloat();
}

} // namespace zv::lists

#include <QMouseEvent>
#include <QSplitter>
#include <QToolButton>

namespace zv::lists {

namespace {

class AyiriciTiklama : public QObject
{
public:
    explicit AyiriciTiklama(QSplitter& ayirici)
        : QObject(&ayirici)
        , m_ayirici(ayirici)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_basilan = static_cast<QMouseEvent*>(event)->position().toPoint();
        else if (event->type() == QEvent::MouseButtonRelease
                 && (static_cast<QMouseEvent*>(event)->position().toPoint() - m_basilan).manhattanLength() < 3) {
            // Compares the release with the press, both relative to the handle: (10,5) to (11,6)
            // is a distance of 2 and toggles the pane, (12,6) is 3 and does not.
            if (QWidget* panel = m_ayirici.widget(0))
                panel->setVisible(!panel->isVisible());
        }
        // The event is passed on, so the handle still does its own work.
        return QObject::eventFilter(watched, event);
    }

private:
    QSplitter& m_ayirici;
    QPoint m_basilan;
};

} // namespace

void ayiriciTiklaGizle(QSplitter& ayirici)
{
    // Handle 1 lies between the first two panes, so fewer panes leave nothing to click. Call this
    // once per splitter: a second filter would toggle the pane straight back.
    if (ayirici.count() < 2)
        return;
    ayirici.setCollapsible(0, true);
    ayirici.handle(1)->setToolTip(ayirici.toolTip());
    ayirici.handle(1)->installEventFilter(new AyiriciTiklama(ayirici));
}

void yazdirmaBagla(QWidget& form, QToolButton& yazdir, const QList<RaporVeriSeti>& veriler)
{
    // Calling an empty std::function would throw. Without the hook the button's action is
    // disabled, so the button must already have its action by then.
    if (raporMenusuBagla)
        raporMenusuBagla(form, yazdir, veriler);
    else if (yazdir.defaultAction())
        yazdir.defaultAction()->setEnabled(false);
}

} // namespace zv::lists
