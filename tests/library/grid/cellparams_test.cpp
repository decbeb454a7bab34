/*
 * Checks the colours a grid's cells are painted in and how its selection keeps step with the data
 * set's record. A handler set on the grid receives the parameters of a cell being drawn and may
 * alter them; the result is read back as pixels from a grabbed picture. The selection tests move
 * or delete records, or click with the mouse, then compare the selected rows. Grid rows count from
 * 0 and record numbers from 1.
 */
#include "gridfixture.h"

#include "platform/core/guard.h"
#include "tests/support/widgetpixels.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zv::GridCellParams;
using zv::TKVRXDBGrid;
using zv::test::columnOf;
using zv::test::GridTable;

// Equal but for the rounding of the style's shading.
bool near(const QColor& a, const QColor& b)
{
    // The channels are judged separately: a red of 200 matches 203 but not 204.
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
        && std::abs(a.blue() - b.blue()) <= 3;
}

struct ShownGrid
{
    // Declared before the grid so that it outlives it.
    GridTable data{6};
    TKVRXDBGrid grid;

    ShownGrid()
    {
        grid.setDataSource(&data.source);
        grid.resize(500, 250);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        QApplication::processEvents();
    }

    // Samples three pixels inside the cell's right edge at mid height, clear of text that starts
    // at the left. In a cell 100 wide starting at 0, the centre is 49 and the sample falls at 96.
    // Grabbing paints the grid, so a cell handler runs during this call.
    QColor pixelIn(int row, int column)
    {
        const QImage shot = grid.grab().toImage();
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        // The picture covers the whole grid, headers included, so the viewport position is mapped
        // to it first.
        return zv::test::pixelAt(shot, grid.viewport()->mapTo(&grid, cell.center() + QPoint(cell.width() / 2 - 3, 0)));
    }
};

TEST(GridCellParams, RowsAreColouredByTheirOwnValuesAndTheSelectedCellKeepsItsHighlight)
{
    ShownGrid g;
    const QColor odd(0xD2, 0xE3, 0xFF);
    const QColor even(0xFF, 0xFF, 0xCA);
    QList<std::pair<int, QString>> highlighted;
    g.grid.setOnGetCellParams([&](GridCellParams& p) {
        // Highlighted cells are only noted, not coloured, so the selection's own look can be
        // checked below.
        if (p.highlight) {
            highlighted.append({p.row, p.field ? p.field->name() : QString()});
            return;
        }
        // The value read is the drawn row's, not the current record's.
        p.background = g.grid.valueAt(p.row, QStringLiteral("kod")).toInt() % 2 ? odd : even;
        // The field may be null, so it is tested before its name is read.
        if (p.field && p.field->name() == QLatin1String("TUTAR"))
            p.textColour = Qt::red;
    });
    // Row 3 is record 4; moving the current cell moves the data set along.
    g.grid.setCurrentIndex(g.grid.model()->index(3, columnOf(g.grid, QStringLiteral("ADI"))));
    QApplication::processEvents();
    ASSERT_EQ(g.data.table.recNo(), 4);

    EXPECT_EQ(g.pixelIn(0, 1), odd);
    EXPECT_EQ(g.pixelIn(1, 1), even);
    EXPECT_EQ(g.pixelIn(2, 2), odd);
    // Same row as the current cell but another column: it keeps the row's colour, as only the
    // current cell is highlighted.
    EXPECT_EQ(g.pixelIn(3, 0), even);
    EXPECT_TRUE(near(g.pixelIn(3, 1), g.grid.palette().color(QPalette::Active, QPalette::Highlight)));
    EXPECT_TRUE(highlighted.contains(std::pair(3, QStringLiteral("ADI"))));
    for (const auto& [row, field] : highlighted)
        EXPECT_EQ(row, 3) << field.toStdString();

    // A row past the end and an unknown field both give an invalid value instead of failing.
    EXPECT_EQ(g.grid.valueAt(99, QStringLiteral("KOD")), QVariant());
    EXPECT_EQ(g.grid.valueAt(0, QStringLiteral("YOK")), QVariant());
}

TEST(GridCellParams, AFailingHandlerLeavesTheCellsAsTheyAre)
{
    ShownGrid g;
    // The background is changed before the throw, so this also shows that a half-finished change
    // is discarded.
    g.grid.setOnGetCellParams([](GridCellParams& p) {
        p.background = Qt::black;
        throw std::runtime_error("boyama");
    });
    int errors = 0;
    zv::setExceptionHandler([&](std::exception_ptr) { ++errors; });
    const QColor drawn = g.pixelIn(1, 1);
    // The exception handler is global and refers to a local counter, so it is taken off before the
    // test ends.
    zv::setExceptionHandler({});
    EXPECT_GT(errors, 0);
    // With the handler's colour dropped, the cell shows the background the model itself supplies.
    EXPECT_EQ(drawn, g.grid.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>());
}

// A delegate a form gives the grid, painting every cell green.
class GreenCells : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class goes first because it fills in the background from the model and would
        // overwrite the green.
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QColor(Qt::green);
    }
};

TEST(GridFrozenColumns, DrawWithTheDelegateTheFormGaveTheGrid)
{
    ShownGrid g;
    g.grid.setFixedCols(1);
    g.grid.setItemDelegate(new GreenCells(&g.grid));
    // Scrolled fully to the right, so the first column is seen at the left edge only because it is
    // frozen.
    g.grid.horizontalScrollBar()->setValue(g.grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const QImage shot = g.grid.grab().toImage();
    const QPoint topLeft = g.grid.viewport()->mapTo(&g.grid, QPoint(0, 0));
    EXPECT_EQ(zv::test::pixelAt(shot, topLeft + QPoint(4, g.grid.rowViewportPosition(2) + 4)), QColor(Qt::green));
}

// ---- selection and the data set's record -------------------------------

TEST(GridSelection, WholeRowsFollowTheRecordAndSeveralSelectedRowsStay)
{
    ShownGrid g;
    g.grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    g.grid.setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Record 3 is row 2. The move comes from the data set, not from the grid.
    g.data.table.setRecNo(3);
    QApplication::processEvents();
    EXPECT_EQ(g.grid.currentIndex().row(), 2);
    EXPECT_TRUE(g.grid.selectionModel()->isRowSelected(2, {})) << "a record moved elsewhere selects its whole row";

    const auto rowCentre = [&](int row) { return g.grid.visualRect(g.grid.model()->index(row, 1)).center(); };
    // Ctrl adds row 4 to the selection while making it record 5; that record change must not cut
    // the selection back to a single row.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(4));
    EXPECT_EQ(g.data.table.recNo(), 5);
    EXPECT_EQ(g.grid.selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(g.grid.selectionModel()->isRowSelected(2, {}));
    EXPECT_TRUE(g.grid.selectionModel()->isRowSelected(4, {}));
}

TEST(GridSelection, ADeletedRecordLeavesTheNextOneSelected)
{
    ShownGrid g;
    g.grid.setCurrentIndex(g.grid.model()->index(2, 1));
    g.data.table.remove();
    QApplication::processEvents();
    // The row is asked of the data set after the removal, so the test doesn't assume which
    // neighbour becomes current.
    const int row = g.data.table.currentRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(g.grid.currentIndex().row(), row);
    EXPECT_EQ(g.grid.currentIndex().column(), 1);
    EXPECT_TRUE(g.grid.selectionModel()->isSelected(g.grid.currentIndex()));
    // Compares contents as well as row numbers, so a grid still showing the deleted record would
    // fail.
    EXPECT_EQ(g.grid.model()->index(row, 0).data().toString(),
              g.data.table.fieldByName(QStringLiteral("KOD")).asString());
}

} // namespace
