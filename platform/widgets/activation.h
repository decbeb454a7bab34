#pragma once

class QWidget;

namespace zv::widgets {

// Gives the keyboard back after a modal window closed. Under a window manager
// it hands the activation back itself; without one (a kiosk, a remote session)
// no window would be active afterwards and no key would reach the program. A
// modal window still open is activated again (once the closed window is gone);
// else, when no window is active, the window of `parent` (else the first
// visible main window) is activated.
void restoreActivation(QWidget* parent = nullptr);

} // namespace zv::widgets
