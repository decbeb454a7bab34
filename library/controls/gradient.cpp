#include "library/controls/gradient.h"

#include <QPainter>

#include <algorithm>

namespace zv {
namespace {

int channelAt(int from, int to, int band, int bands)
{
    return bands < 2 ? from : from + (to - from) * band / (bands - 1);
}

QColor bandColour(const QColor& start, const QColor& end, int band, int bands)
{
    return QColor(channelAt(start.red(), end.red(), band, bands), channelAt(start.green(), end.green(), band, bands),
                  channelAt(start.blue(), end.blue(), band, bands));
}

bool isVertical(GradientDirection direction)
{
    return direction == GradientDirection::TopToBottom || direction == GradientDirection::BottomToTop;
}

bool isReversed(GradientDirection direction)
{
    return direction == GradientDirection::BottomToTop || direction == GradientDirection::RightToLeft;
}

// The part of `rect` from `offset` to `offset + length`, measured along the
// direction from its start edge.
QRect slice(const QRect& rect, GradientDirection direction, int offset, int length)
{
    const int extent = isVertical(direction) ? rect.height() : rect.width();
    const int from = isReversed(direction) ? extent - offset - length : offset;
    if (isVertical(direction))
        return QRect(rect.left(), rect.top() + from, rect.width(), length);
    return QRect(rect.left() + from, rect.top(), length, rect.height());
}

} // namespace

void fillGradient(QPainter& painter, const QRect& rect, const QColor& start, const QColor& end,
                  GradientDirection direction, int maxBands)
{
    if (rect.isEmpty())
        return;
    const int extent = isVertical(direction) ? rect.height() : rect.width();
    const int bands = std::max(1, std::min(maxBands, extent));
    const int size = extent / bands;
    for (int band = 0; band < bands; ++band)
        painter.fillRect(slice(rect, direction, band * size, size), bandColour(start, end, band, bands));
    const int leftOver = extent - bands * size;
    if (leftOver > 0)
        painter.fillRect(slice(rect, direction, bands * size, leftOver), end);
}

} // namespace zv
