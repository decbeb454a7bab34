#include "app/records/recordgrid.h"

#include "library/grid/kvrxdbgrid.h"

namespace zv::records {

KayitGridBoyaci::KayitGridBoyaci(zv::TKVRXDBGrid& grid, const QSet<QString>& ortaliAlanlar)
    : QStyledItemDelegate(&grid), m_grid(grid), m_ortali(ortaliAlanlar)
{
}

void KayitGridBoyaci::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Row 0 holds record number 1.
    option->backgroundBrush = index.row() % 2 == 0 ? kGridTekSatirRengi : QColor(Qt::white);
    const int column = index.column();
    if (column >= 0 && column < m_grid.columns().size() && m_ortali.contains(m_grid.columns()[column].fieldName))
        option->displayAlignment = Qt::AlignCenter;
}

grid::GridColumn gridKolonu(const QString& alan, const QString& baslik, int genislik)
{
    grid::GridColumn kolon;
    kolon.fieldName = alan;
    kolon.titleCaption = baslik;
    kolon.width = genislik;
    return kolon;
}

void KayitGridiHazirla(zv::TKVRXDBGrid& grid, const grid::GridColumns& kolonlar, const QSet<QString>& ortaliAlanlar)
{
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setColumns(kolonlar);
    grid.setItemDelegate(new KayitGridBoyaci(grid, ortaliAlanlar));
}

void ArkaPlanRengi(QWidget* widget, const QColor& renk)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, renk);
    widget->setPalette(palette);
}

} // namespace zv::records
