#pragma once

class QMdiSubWindow;

// How a child window of the main window follows the focus.
namespace zv::shell {

// A sub-window hears of every focus change in the program and, for one inside
// it, activates itself and repaints its frame and title bar, even when it is
// the active window already and nothing in them changes: with every Enter from
// box to box. After this only the changes that concern it reach it: the focus
// coming into it while it is not active, or coming to the sub-window itself.
// Activation, its frame and title look and behave as before.
void OdakTakibiniSadelestir(QMdiSubWindow& pencere);

} // namespace zv::shell
