/*
 * Draws the horizontal and vertical lines of a table view onto a painter, one rectangle of the
 * painted region after another. drawGridLines makes a single LinePainter for the whole region;
 * drawArea cuts a rectangle down to what the sections cover, finds the rows and columns it touches
 * and draws their lines. LinePainter chooses once, when it is made, between filling pixels and
 * drawing with a pen, so the painter's transform must stay as it is while it lives.
 */
#include "library/grid/gridlines.h"

#include <QHeaderView>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QTableView>

namespace zv::grid {
namespace {

// Draws one line of the grid: from (x1, y1) to (x2, y2), both ends included,
// across or down.
class LinePainter
{
public:
    // Filling needs whole device pixels: a translation by 0.5, a scale or a device pixel ratio of
    // 2 makes m_fill false. Only then is the painter's pen replaced, and the destructor puts it
    // back.
    LinePainter(QPainter& painter, const QColor& colour)
        : m_painter(painter)
        , m_colour(colour)
        , m_fill(painter.deviceTransform().type() <= QTransform::TxTranslate
                 && painter.deviceTransform().dx() == int(painter.deviceTransform().dx())
                 && painter.deviceTransform().dy() == int(painter.deviceTransform().dy())
                 && (!painter.device() || painter.device()->devicePixelRatio() == 1))
    {
        if (!m_fill) {
            m_oldPen = painter.pen();
            painter.setPen(QPen(colour, 1, Qt::SolidLine));
        }
    }

    ~LinePainter()
    {
        if (!m_fill)
            m_painter.setPen(m_oldPen);
    }

    LinePainter(const LinePainter&) = delete;
    LinePainter& operator=(const LinePainter&) = delete;

    void line(int x1, int y1, int x2, int y2)
    {
        // Both corners belong to the QRect, so (0, 59) to (249, 59) fills 250 by 1 pixels.
        if (m_fill)
            m_painter.fillRect(
                QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                m_colour);
        else // through the middle of its pixels, as the view draws it
            m_painter.drawLine(QLineF(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5));
    }

private:
    QPainter& m_painter;
    QColor m_colour;
    QPen m_oldPen;
    bool m_fill;
};

// The lines of one painted rectangle of the view.
void drawArea(const QTableView& view, LinePainter& lines, QRect area, bool leftTopWhenHidden)
{
    const QHeaderView& across = *view.horizontalHeader();
    const QHeaderView& down = *view.verticalHeader();
    const bool rightToLeft = view.isRightToLeft();
    // The limits are in viewport pixels. With a length of 300 and an offset of 50, the last pixel
    // from left to right is 249; from right to left the value stays 250, since it is subtracted
    // from the viewport's width: a width of 400 gives a left edge of 150.
    const int lastX = across.length() - across.offset() - (rightToLeft ? 0 : 1);
    const int lastY = down.length() - down.offset() - 1;
    area.setBottom(std::min(area.bottom(), lastY));
    if (rightToLeft)
        area.setLeft(std::max(area.left(), view.viewport()->width() - lastX));
    else
        area.setRight(std::min(area.right(), lastX));
    if (!area.isValid())
        return;
    int left = across.visualIndexAt(area.left());
    int right = across.visualIndexAt(area.right());
    // From right to left the area's left edge lies over the higher visual index; the loop below
    // needs the lower one first.
    if (rightToLeft)
        std::swap(left, right);
    if (left == -1)
        left = 0;
    if (right == -1)
        right = across.count() - 1;
    int bottom = down.visualIndexAt(area.bottom());
    if (bottom == -1)
        bottom = down.count() - 1;
    const int top = down.visualIndexAt(area.top());
    if (top == -1 || top > bottom)
        return;
    while (bottom > 0 && down.isSectionHidden(down.logicalIndex(bottom)))
        --bottom;
    for (int visual = top; visual <= bottom; ++visual) {
        const int row = down.logicalIndex(visual);
        if (down.isSectionHidden(row))
            continue;
        // The line takes the last pixel inside the row: a row at 40 with a height of 20 has it at
        // 59.
        const int y = view.rowViewportPosition(row) + view.rowHeight(row) - 1;
        lines.line(area.left(), y, area.right(), y);
    }
    for (int visual = left; visual <= right; ++visual) {
        const int column = across.logicalIndex(visual);
        if (across.isSectionHidden(column))
            continue;
        const int x = view.columnViewportPosition(column) + (rightToLeft ? 0 : view.columnWidth(column) - 1);
        lines.line(x, area.top(), x, area.bottom());
    }
    if (!leftTopWhenHidden)
        return;
    // The loops above draw only the far edge of a section. The outer near edge is added here, and
    // only when the area begins exactly on it.
    if (across.isHidden()) {
        const int row = down.logicalIndex(top);
        const int y = down.isSectionHidden(row) ? -1 : view.rowViewportPosition(row);
        if (y == area.top())
            lines.line(area.left(), y, area.right(), y);
    }
    if (down.isHidden()) {
        const int column = across.logicalIndex(left);
        if (!across.isSectionHidden(column)) {
            const int x = view.columnViewportPosition(column) + (rightToLeft ? view.columnWidth(column) - 1 : 0);
            if (x == (rightToLeft ? area.right() : area.left()))
                lines.line(x, area.top(), x, area.bottom());
        }
    }
}

} // namespace

void drawGridLines(const QTableView& view, QPainter& painter, const QRegion& region, const QColor& colour,
                   bool leftTopWhenHidden)
{
    // Without sections, the fallbacks in drawArea (0 and count - 1) would name no section.
    if (view.horizontalHeader()->count() == 0 || view.verticalHeader()->count() == 0)
        return;
    LinePainter lines(painter, colour);
    for (const QRect& area : region)
        drawArea(view, lines, area, leftTopWhenHidden);
}

} // namespace zv::grid
