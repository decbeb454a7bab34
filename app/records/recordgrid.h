#pragma once

#include "library/grid/gridcolumn.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QStyledItemDelegate>

namespace zv {
class TKVRXDBGrid;
}

// The read-only grid under a record card: its columns, rows with an odd record
// number on light yellow and the others white, and some columns centred.
namespace zv::records {

// The colour of the rows with an odd record number.
inline const QColor kGridTekSatirRengi{0xFF, 0xFF, 0xCC};
// Main input fields of the record cards.
inline const QColor kKartAnaAlanRengi{0xE3, 0xFF, 0xD7};

// Paints the cells of a record grid: odd record numbers (the first row, the
// third, ...) on kGridTekSatirRengi, the others white; the named fields centred.
class KayitGridBoyaci : public QStyledItemDelegate
{
    Q_OBJECT

public:
    KayitGridBoyaci(zv::TKVRXDBGrid& grid, const QSet<QString>& ortaliAlanlar);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    zv::TKVRXDBGrid& m_grid;
    QSet<QString> m_ortali;
};

// One column: field, title, width.
grid::GridColumn gridKolonu(const QString& alan, const QString& baslik, int genislik);

// Makes the grid read-only, gives it the columns and its painter.
void KayitGridiHazirla(zv::TKVRXDBGrid& grid, const grid::GridColumns& kolonlar, const QSet<QString>& ortaliAlanlar);

// Paints the widget's input background in the colour.
void ArkaPlanRengi(QWidget* widget, const QColor& renk);

} // namespace zv::records
