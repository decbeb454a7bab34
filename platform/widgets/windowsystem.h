#pragma once

#include <optional>

namespace zv::widgets {

// What the X display the program shows on runs besides it, asked of the
// display itself; no answer (nullopt) on another window system or when it
// cannot be asked.
//
// Whether a window manager runs: without one no window is ever activated.
std::optional<bool> windowManagerRuns();
// Whether a compositor runs: without one a window's opacity shows nothing, so a
// fade is only a wait.
std::optional<bool> compositorRuns();

} // namespace zv::widgets
