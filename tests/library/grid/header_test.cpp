/*
 * Compares what the grid's header shows on the screen with what it should show, pixel for pixel.
 * One test swaps the data set under unchanged columns and counts paint events, to see that the
 * rows are repainted and the header is left alone. The other makes a change on a grid already
 * painted and the same change on a twin not yet shown, then compares the two headers. Both run
 * with and without a frozen column, and both need the event loop to run before a picture is taken
 * or a count is read.
 */
#include "gridfixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using zv::TKVRXDBGrid;
using zv::test::columnOf;
using zv::test::GridTable;

// Counts the paintings of the widgets it watches.
class Paints : public QObject
{
public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        // Returning false passes the event on, so the watched widget still paints itself and the
        // count does not alter what is on the screen.
        return false;
    }
    // A widget that was not painted has no entry, and value() then gives 0 without adding one.
    int of(QWidget* widget) const { return counts.value(widget); }

    QHash<QObject*, int> counts;
};

// The five columns of the fixture and a sixth with a label of its own.
struct WiderTable : GridTable
{
    WiderTable()
    {
        // The base constructor has already opened the table and added three rows, so it is closed
        // while the sixth field is added.
        table.close();
        table.addField(QStringLiteral("ACIKLAMA"), zv::data::FieldType::String, 20)
            .setDisplayLabel(QStringLiteral("Açıklama"));
        table.open();
    }
};

// A grid in a window of its own, shown.
struct Window
{
    QWidget window;
    // A child of `window`, which deletes it; `window` has to be declared first, since its address
    // is used here.
    TKVRXDBGrid* grid = new TKVRXDBGrid(&window);

    explicit Window(zv::data::DataSource& source, bool frozen)
    {
        grid->setDataSource(&source);
        if (frozen)
            grid->setFixedCols(1);
        // The grid covers the whole window from its top left corner, so the header is the top
        // strip of a picture of the window. The tests cut it out by the header's height.
        grid->setGeometry(0, 0, 560, 200);
        window.resize(560, 200);
        window.show();
        // Delivers the first paint events now, so that they are not counted later as the effect of
        // a change.
        QApplication::processEvents();
    }

    // What the window shows on the screen: what its widgets last painted.
    QImage onScreen() const { return window.screen()->grabWindow(window.winId()).toImage(); }
};

TEST(GridHeader, ANewListOfRowsUnderTheSameColumnsLeavesTheHeaderAsItIs)
{
    for (const bool frozen : {false, true}) {
        GridTable first{6};
        GridTable next{3};
        Window w(first.source, frozen);
        // Taken before the data set is swapped; it is the picture the header is held against at
        // the end.
        const QImage before = w.onScreen();
        Paints paints;
        paints.watch(w.grid->horizontalHeader()->viewport());
        paints.watch(w.grid->viewport());

        // Another data set of the same fields: new rows, the same columns.
        first.source.setDataSet(&next.table);
        QApplication::processEvents();
        EXPECT_EQ(paints.of(w.grid->horizontalHeader()->viewport()), 0) << "frozen " << frozen;
        // The rows do have to be painted again. This also shows that the counter works, so the 0
        // for the header means something.
        EXPECT_GE(paints.of(w.grid->viewport()), 1) << "frozen " << frozen;
        EXPECT_EQ(w.grid->model()->rowCount(), 3);
        EXPECT_EQ(w.grid->horizontalHeader()->count(), 5);
        // The header on the screen is the one a whole repaint draws.
        w.grid->horizontalHeader()->viewport()->update();
        // The update() forces the header to paint; without it the picture could show old pixels
        // that happen to be right.
        QApplication::processEvents();
        const QImage after = w.onScreen();
        const int header = w.grid->horizontalHeader()->height();
        EXPECT_TRUE(after.copy(0, 0, after.width(), header) == before.copy(0, 0, before.width(), header))
            << "frozen " << frozen;
    }
}

// A change of what the header shows, made on a shown grid: the header shows
// what a grid that was never painted before the change shows.
struct HeaderChange
{
    const char* name;
    std::function<void(TKVRXDBGrid& grid, zv::data::DataSource& source, zv::data::DataSet& wider)> change;
    // The number of columns after the change: 6 with the wider table, 4 once TARIH is removed, 5
    // otherwise.
    int columns;
};

const HeaderChange kHeaderChanges[] = {
    {"a data set of other fields",
     [](TKVRXDBGrid&, zv::data::DataSource& source, zv::data::DataSet& wider) { source.setDataSet(&wider); }, 6},
    {"a title of its own",
     [](TKVRXDBGrid& grid, zv::data::DataSource&, zv::data::DataSet&) {
         zv::grid::GridColumns columns = grid.columns();
         columns[columnOf(grid, QStringLiteral("ADI"))].titleCaption = QStringLiteral("Müşteri Adı");
         grid.setColumns(columns);
     },
     5},
    {"a title colour and a bold title",
     [](TKVRXDBGrid& grid, zv::data::DataSource&, zv::data::DataSet&) {
         zv::grid::GridColumns columns = grid.columns();
         // A reference into the local copy of the columns; the grid sees the new colour and font
         // once setColumns() is called.
         zv::grid::GridColumn& kod = columns[columnOf(grid, QStringLiteral("KOD"))];
         kod.titleColour = 0x00CAFFFF;
         // Index 0 is KOD in the fixture's order. Starting from the title font in use means that
         // the bold flag is the one difference.
         zv::grid::GridFont bold = grid.columnTitleFont(0);
         bold.style |= zv::grid::StyleBold;
         kod.titleFont = bold;
         grid.setColumns(columns);
     },
     5},
    {"a column fewer",
     [](TKVRXDBGrid& grid, zv::data::DataSource&, zv::data::DataSet&) {
         zv::grid::GridColumns columns = grid.columns();
         columns.removeAt(columnOf(grid, QStringLiteral("TARIH")));
         grid.setColumns(columns);
     },
     4},
    {"the grid's font",
     [](TKVRXDBGrid& grid, zv::data::DataSource&, zv::data::DataSet&) {
         QFont font = grid.font();
         font.setPointSizeF(font.pointSizeF() * 1.5);
         font.setItalic(true);
         grid.setFont(font);
     },
     5},
};

TEST(GridHeader, ShowsEveryChangeOfItsColumnsAsAGridNeverPaintedBefore)
{
    for (const HeaderChange& c : kHeaderChanges) {
        for (const bool frozen : {false, true}) {
            GridTable data{6};
            // Declared before the window, like `data`, so both tables are still there when the
            // grid that may be showing them is destroyed.
            WiderTable wider;
            Window shown(data.source, frozen);
            c.change(*shown.grid, data.source, wider.table);
            QApplication::processEvents();

            GridTable freshData{6};
            WiderTable freshWider;
            QWidget hidden;
            auto* fresh = new TKVRXDBGrid(&hidden);
            fresh->setDataSource(&freshData.source);
            if (frozen)
                fresh->setFixedCols(1);
            fresh->setGeometry(0, 0, 560, 200);
            // The same change as above, but before the first show(), so this grid has no earlier
            // painting that could be left behind. Its size and frozen column match those of
            // `shown`, as the pictures could not be compared otherwise.
            c.change(*fresh, freshData.source, freshWider.table);
            hidden.resize(560, 200);
            hidden.show();
            QApplication::processEvents();
            const QImage expected = hidden.screen()->grabWindow(hidden.winId()).toImage();

            EXPECT_EQ(shown.grid->horizontalHeader()->count(), c.columns) << c.name;
            EXPECT_EQ(shown.grid->model()->columnCount(), c.columns) << c.name;
            const QImage shot = shown.onScreen();
            // Stops here if the sizes differ, because the strips compared below are cut by each
            // picture's own width.
            ASSERT_EQ(shot.size(), expected.size()) << c.name;
            const int header = shown.grid->horizontalHeader()->height();
            EXPECT_EQ(header, fresh->horizontalHeader()->height()) << c.name;
            EXPECT_TRUE(shot.copy(0, 0, shot.width(), header) == expected.copy(0, 0, expected.width(), header))
                << c.name << ", frozen " << frozen;
        }
    }
}

} // namespace
