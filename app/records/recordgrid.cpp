#include "app/records/recordgrid.h"

#include "library/grid/kvrxdbgrid.h"

#include <QWidget>

namespace zv::records {

grid::GridColumn gridKolonu(const QString& alan, const QString& baslik, int genislik)
{
    grid::GridColumn kolon;
    kolon.fieldName = alan;
    kolon.titleCaption = baslik;
    kolon.width = genislik;
    return kolon;
}

void KayitGridiHazirla(zv::TKVRXDBGrid& grid, grid::GridColumns kolonlar, const QSet<QString>& ortaliAlanlar)
{
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    KolonlariOrtala(kolonlar, ortaliAlanlar);
    grid.setColumns(kolonlar);
    SatirRenkleri(grid, kGridTekSatirRengi, Qt::white);
}

void KolonlariOrtala(grid::GridColumns& kolonlar, const QSet<QString>& ortaliAlanlar)
{
    for (grid::GridColumn& kolon : kolonlar)
        if (ortaliAlanlar.contains(kolon.fieldName))
            kolon.alignment = Qt::AlignHCenter;
}

void SatirRenkleri(zv::TKVRXDBGrid& grid, const QColor& tekRenk, const QColor& ciftRenk)
{
    grid.setOnGetCellParams([tekRenk, ciftRenk](GridCellParams& hucre) {
        if (!hucre.highlight)
            hucre.background = hucre.row % 2 == 0 ? tekRenk : ciftRenk; // row 0 holds record 1
    });
}

void ArkaPlanRengi(QWidget* widget, const QColor& renk)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, renk);
    widget->setPalette(palette);
}

} // namespace zv::records
