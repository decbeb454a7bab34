#pragma once

#include "library/grid/gridcolumn.h"

#include <QColor>
#include <QSet>
#include <QString>

class QWidget;

namespace zv {
class TKVRXDBGrid;
}

// The read-only grids of the record cards: their columns, rows coloured in
// turn, and some columns centred.
namespace zv::records {

// The colour of the rows with an odd record number on the type and account cards.
inline const QColor kGridTekSatirRengi{0xFF, 0xFF, 0xCC};
// Main input fields of the record cards.
inline const QColor kKartAnaAlanRengi{0xE3, 0xFF, 0xD7};

// One column: field, title, width.
grid::GridColumn gridKolonu(const QString& alan, const QString& baslik, int genislik);

// Makes the grid read-only with whole-row selection and gives it the columns,
// the named fields centred, and rows with an odd record number on
// kGridTekSatirRengi, the others white.
void KayitGridiHazirla(zv::TKVRXDBGrid& grid, grid::GridColumns kolonlar, const QSet<QString>& ortaliAlanlar);

// The named columns centred.
void KolonlariOrtala(grid::GridColumns& kolonlar, const QSet<QString>& ortaliAlanlar);

// Paints the rows with an odd record number (the first, the third, ...) in
// `tekRenk` and the others in `ciftRenk`; a highlighted cell keeps the grid's
// highlight.
void SatirRenkleri(zv::TKVRXDBGrid& grid, const QColor& tekRenk, const QColor& ciftRenk);

// Paints the widget's input background in the colour.
void ArkaPlanRengi(QWidget* widget, const QColor& renk);

} // namespace zv::records
