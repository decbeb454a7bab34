#pragma once

namespace zv {
class TKVRXDBGrid;
}

namespace zv::grid {

// Shows the grid's data in a borderless modal window that covers the screen: a
// read-only grid on the same data source with a copy of the grid's columns and
// its cell colouring, the titles clickable. Esc closes the window; the call
// returns then. Moving in the full-screen grid moves the same record pointer.
void TamEkranGoster(zv::TKVRXDBGrid& grid);

} // namespace zv::grid
