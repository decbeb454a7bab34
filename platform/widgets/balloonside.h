#pragma once

namespace zv::widgets {

// The side of its control a balloon hint hangs on when there is room there; without
// room it takes the other side.
enum class BalloonSide { Below, Above };

} // namespace zv::widgets
