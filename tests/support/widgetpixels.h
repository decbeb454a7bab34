#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

// Pictures of widgets for pixel tests that hold at any pixels per inch.
//
// logicalShot: a widget's picture with one image pixel per logical pixel. A grab() holds the
// screen's device pixels: at 120 DPI (a scale of 1.25) a point the paint code
// drew at (x, y) lands near (1.25 x, 1.25 y), one-pixel lines blur over two
// pixels and a test of exact colours at fixed points reads the wrong ones. Drawn
// this way, the picture's pixels are the paint code's own coordinates at any
// pixels per inch, as they are at 96. For one-pixel lines and bands.
//
// pixelAt: the colour of a grab() at a point given in the widget's logical
// coordinates, scaled by the grab's device pixel ratio. For points inside a
// filled area (a cell's background), where the screen's own drawing counts.
namespace zv::test {

inline QImage logicalShot(QWidget& widget)
{
    QImage shot(widget.size(), QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(1);
    shot.fill(Qt::transparent);
    widget.render(&shot);
    return shot;
}

inline QColor pixelAt(const QImage& grab, QPointF logical)
{
    return grab.pixelColor((logical * grab.devicePixelRatio()).toPoint());
}

} // namespace zv::test
