#pragma once

#include <QPoint>
#include <QString>

// The arithmetic of the transaction-type menu: the order of its tiles and where
// each tile and each of its parts goes for a tile size.
namespace zv::records {

// The sizes of one tile size setting (pixels; tiles are square).
struct KutuOlculeri
{
    int bosluk = 0;       // gap between tiles and around the grid
    int kenar = 0;        // tile side
    int cerceve = 0;      // logo frame side
    int logo = 0;         // logo side
    int yaziBoyu = 0;     // label font size (points)
    int logoKaydirma = 0; // how far the logo sits above the tile's bottom edge
    int yaziUst = 0;      // top of the label
};

// The sizes of a tile size setting: 0 small, 1 medium, 2 large. Any other value
// has no sizes of its own and is drawn small, so that it can never leave the
// grid with a zero-wide cell.
KutuOlculeri kutuOlculeri(int boyut);

// The ORDER BY line of the tile order setting (0 to 4); empty for any other value.
QString siralamaSatiri(int siralama);

// The grid of tiles in a box of the given width.
struct KutuIzgarasi
{
    int sutun = 0;    // columns; 0 when nothing can be laid out
    int satir = 0;    // rows
    int kaydirma = 0; // left offset that centres the grid

    // Top left corner of the n-th tile (from 0), filled row by row.
    QPoint konum(int sira, const KutuOlculeri& olcu) const;
};

// Columns := width div (side + gap), at most the number of tiles; rows enough for
// every tile; the offset centres the used width.
KutuIzgarasi kutuIzgarasi(int genislik, int adet, const KutuOlculeri& olcu);

} // namespace zv::records
