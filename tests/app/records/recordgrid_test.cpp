#include "app/records/recordgrid.h"
#include "library/grid/kvrxdbgrid.h"
#include "tests/library/grid/gridfixture.h"
#include "tests/support/widgetpixels.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using zv::test::GridTable;

// Equal but for the rounding of the style's shading.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
        && std::abs(a.blue() - b.blue()) <= 3;
}

// A pixel of the cell away from its text: near the right edge of a column
// aligned to the left, in the middle of one aligned to the right.
QColor pixelIn(zv::TKVRXDBGrid& grid, int row, int column)
{
    const QImage shot = grid.grab().toImage();
    const QModelIndex index = grid.model()->index(row, column);
    const QRect cell = grid.visualRect(index);
    const bool right = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()).testFlag(Qt::AlignRight);
    const QPoint at = right ? cell.center() : cell.center() + QPoint(cell.width() / 2 - 3, 0);
    return zv::test::pixelAt(shot, grid.viewport()->mapTo(&grid, at));
}

// A record card's grid: rows in turn on light yellow and white, the named
// columns centred, others aligned by their type; a frozen column is painted
// alike, since the colours go through the grid's own cell hook.
TEST(RecordGrid, RowsTakeTheirColoursInTurnAndNamedColumnsAreCentred)
{
    GridTable data{4};
    zv::TKVRXDBGrid grid;
    grid.setDataSource(&data.source);
    zv::records::KayitGridiHazirla(grid,
                                   {zv::records::gridKolonu(QStringLiteral("ADI"), QStringLiteral("Adı"), 150),
                                    zv::records::gridKolonu(QStringLiteral("KOD"), QStringLiteral("Kod"), 60),
                                    zv::records::gridKolonu(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 80)},
                                   {QStringLiteral("KOD")});
    grid.setFixedCols(1);
    grid.resize(400, 200);
    grid.show();
    QApplication::processEvents();
    grid.clearSelection();
    grid.setCurrentIndex({});
    QApplication::processEvents();

    // Row 0 holds record 1: rows 0 and 2 are odd records, rows 1 and 3 even.
    for (int column : {0, 2}) {
        EXPECT_TRUE(near(pixelIn(grid, 1, column), Qt::white)) << column;
        EXPECT_TRUE(near(pixelIn(grid, 2, column), zv::records::kGridTekSatirRengi)) << column;
        EXPECT_TRUE(near(pixelIn(grid, 3, column), Qt::white)) << column;
    }
    const auto alignment = [&](int column) {
        return Qt::Alignment(grid.model()->index(0, column).data(Qt::TextAlignmentRole).toInt());
    };
    EXPECT_EQ(alignment(1), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(alignment(0), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(alignment(2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

} // namespace
