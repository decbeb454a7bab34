#include "services/notify/notifyslots.h"

#include <algorithm>
#include <array>

namespace zv::notify {

namespace {

using SlotGrid = std::array<std::array<bool, kSlotGridSize>, kSlotGridSize>;

SlotGrid& grid()
{
    static SlotGrid cells{};
    return cells;
}

bool inGrid(NotifySlot slot)
{
    return slot.row >= 1 && slot.row <= kSlotGridSize && slot.column >= 1 && slot.column <= kSlotGridSize;
}

} // namespace

void clearSlots()
{
    for (auto& row : grid())
        row.fill(false);
}

bool slotTaken(NotifySlot slot)
{
    return inGrid(slot) && grid()[slot.row - 1][slot.column - 1];
}

NotifySlot takeFreeSlot(int usableRows, int usableColumns)
{
    const int rows = std::clamp(usableRows, 0, kSlotGridSize);
    const int columns = std::clamp(usableColumns, 0, kSlotGridSize);
    for (int column = 1; column <= columns; ++column) {
        for (int row = 1; row <= rows; ++row) {
            bool& cell = grid()[row - 1][column - 1];
            if (!cell) {
                cell = true;
                return {row, column};
            }
        }
    }
    return {};
}

void freeSlot(NotifySlot slot)
{
    if (inGrid(slot))
        grid()[slot.row - 1][slot.column - 1] = false;
}

int usableRows(const QRect& workArea, int notifyHeight)
{
    return notifyHeight > 0 ? workArea.height() / notifyHeight : 0;
}

int usableColumns(const QRect& workArea, int notifyWidth)
{
    return notifyWidth > 0 ? workArea.width() / notifyWidth : 0;
}

QPoint slotBottomLeft(const QRect& workArea, int notifyWidth, int notifyHeight, NotifySlot slot)
{
    const NotifySlot place = slot.valid() ? slot : NotifySlot{1, 1};
    const int left = workArea.left() + workArea.width() - notifyWidth * place.column;
    const int bottom = workArea.top() + workArea.height() - notifyHeight * (place.row - 1);
    return {left, bottom};
}

} // namespace zv::notify
