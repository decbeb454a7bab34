#pragma once

namespace zv {

// Esc belongs to an open pop-up (a drop-down list, a calendar, a menu) before
// any window shortcut: it closes the pop-up only, and the next Esc reaches the
// window. Without this a window's Esc shortcut that works anywhere inside the
// window (a shortcut with Qt::WidgetWithChildrenShortcut) also fires from the
// pop-up of one of its controls and closes the whole window. Installed once for
// the application; calling it again does nothing.
void popupsTakeEscape();

} // namespace zv
