#pragma once

#include <QColor>

class QPainter;
class QRegion;
class QTableView;

namespace zv::grid {

// The grid lines of a table view, drawn by the view's owner after the view
// drew its cells with a grid of no pen (the cells keep the room of their
// lines): the same lines in the same places as the view draws them, the line
// under every row and the one beside every column of each painted rectangle.
// On a painter that maps the view's pixels one to one onto the device's, each
// line is filled as a one-pixel rectangle; a line drawn with a pen goes over
// its pixels one scan line at a time, which the raster engine hands over to
// its threads for a line of the view's height. On any other painter the lines
// are drawn with the view's pen.
void drawGridLines(const QTableView& view, QPainter& painter, const QRegion& region, const QColor& colour,
                   bool leftTopWhenHidden);

} // namespace zv::grid
