#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace zv {

// Direction of a banded gradient: the start colour lies at the edge named first.
enum class GradientDirection { TopToBottom, BottomToTop, LeftToRight, RightToLeft };

// Fills `rect` with a banded gradient: the extent along the direction is cut into
// min(maxBands, extent) bands of equal size; band i is filled with the colour that
// runs linearly per RGB channel from `start` (first band) to `end` (last band).
// Pixels left over at the far end because the extent does not divide evenly take
// the end colour. Buttons and form headers draw their backgrounds with it.
void fillGradient(QPainter& painter, const QRect& rect, const QColor& start, const QColor& end,
                  GradientDirection direction, int maxBands = 50);

} // namespace zv
