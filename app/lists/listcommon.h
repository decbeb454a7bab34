#pragma once

#include "library/grid/gridcolumn.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QStatusBar;
class QWidget;

namespace zv {
class TKVRXDBGrid;
}

namespace zv::data {
class DataSet;
class Field;
} // namespace zv::data

// What the transaction list, the search and the analyses share: grid columns
// and colours, the status bar's count and the texts of the flag and kind codes.
namespace zv::lists {

// A colour written 0xRRGGBB as the grids keep colours (0x00BBGGRR).
constexpr qint32 gridRengi(unsigned rgb)
{
    return qint32(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// One grid column: field, title, width, and optionally the title's text colour
// and the cells' background (0xRRGGBB; negative: the grid's own).
grid::GridColumn kolon(const QString& alan, const QString& baslik, int genislik, int baslikRengi = -1,
                       int hucreRengi = -1);

// The width a column is given: `genislik`, or more when one of the texts would
// not show whole in a cell of the grid's font (the cell's margins and line
// counted), at any font and pixels per inch.
int sigenGenislik(const TKVRXDBGrid& grid, int genislik, const QStringList& metinler);

// "Evet" when the field holds 1, else "Hayır".
QString evetHayir(const data::Field& bayrak);

// The name of a collection or payment kind code (1 "Nakit" ... 4 "Kredi
// Kartı"); empty for an empty field or any other code.
QString odemeTipiAdi(const data::Field& tip);

// The status bar's two panels: the caption and the count.
void kayitSayisiYaz(QStatusBar& durum, const QString& baslik, int sayi);
// The count shown in the status bar's second panel.
QString kayitSayisiMetni(const QStatusBar& durum);

// A number field's value, empty counting as 0.
double sayiDegeri(const data::DataSet& veri, const QString& alan);

} // namespace zv::lists

class QSplitter;
class QToolButton;

namespace zv::lists {

// One data set a report of a list form reads, by the name the report knows it.
struct RaporVeriSeti
{
    QString ad;
    data::DataSet* veri = nullptr;
};

// The printing hook of the list and analysis forms. The report wiring sets it:
// it gives the form's print button the report menu of the slot
// (form name + "_ToolButtonYazdir") over the data sets. "Yazdır" then drops
// that menu down. While unset the print button stays disabled.
inline std::function<void(QWidget& form, QToolButton& yazdir, const QList<RaporVeriSeti>& veriler)> raporMenusuBagla;

// A click on the splitter's handle (without dragging it) hides the first pane,
// the next click shows it again.
void ayiriciTiklaGizle(QSplitter& ayirici);

// Connects the print button through the hook, or disables it without one.
void yazdirmaBagla(QWidget& form, QToolButton& yazdir, const QList<RaporVeriSeti>& veriler);

} // namespace zv::lists
