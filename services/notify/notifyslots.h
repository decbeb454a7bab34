#pragma once

#include <QPoint>
#include <QRect>

// The grid of screen places that notification pop-ups stack in: 64 by 64 cells,
// row by column, shared by the whole program. Column 1 is the rightmost place of
// the work area, row 1 the lowest.
namespace zv::notify {

constexpr int kSlotGridSize = 64;

// A cell of the grid; row and column count from 1. {0, 0} is no cell.
struct NotifySlot
{
    int row = 0;
    int column = 0;
    bool valid() const { return row > 0 && column > 0; }
    friend bool operator==(const NotifySlot&, const NotifySlot&) = default;
};

// Frees every cell.
void clearSlots();
bool slotTaken(NotifySlot slot);
// The first free cell among the usable rows and columns, looking through the
// columns from 1 and, within a column, through the rows from 1; it is taken.
// Counts beyond the grid are cut to it. No cell when all are taken.
NotifySlot takeFreeSlot(int usableRows, int usableColumns);
// Frees the cell; a cell outside the grid is ignored.
void freeSlot(NotifySlot slot);

// How many pop-ups of the size fit on top of each other and side by side.
int usableRows(const QRect& workArea, int notifyHeight);
int usableColumns(const QRect& workArea, int notifyWidth);

// Left edge and bottom (the y just below the pop-up) of a cell's place. A cell
// that is not valid stands for the place of cell {1, 1}.
QPoint slotBottomLeft(const QRect& workArea, int notifyWidth, int notifyHeight, NotifySlot slot);

} // namespace zv::notify
