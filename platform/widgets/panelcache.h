#pragma once

#include <QProxyStyle>
#include <QStyleOption>

#include <functional>

// The panels of line edits and the frames of group boxes drawn once for each
// look and then copied. The style's panel of an edit (its fill and its
// rounded, smoothed frame) costs far more to draw than the text in it, about
// a tenth of a millisecond for a wide one, and an edit is painted again
// whenever the focus comes or goes or its text changes: on a form keyed in
// field by field that was most of the painting. A group box's frame is a
// picture the style looks up by its file name each time, and the box is
// painted again under every see-through edit in it that changes.
namespace zv::widgets {

// The style it wraps, with the panels of line edits (PE_PanelLineEdit) and
// the frames of group boxes (of CC_GroupBox; the title and check box are
// drawn over them as ever) drawn into a picture once for each size, state,
// frame, direction, set of colours, painter hints and pixel ratio, kept in
// the pixmap cache and copied from there. The copy is the same, pixel for
// pixel, as the panel drawn directly. Where a copy could differ, the panel is
// drawn directly: an edit inside a spin box or a combo box (whose panel that
// style leaves to them), a painter that scales, rotates or shifts by part of
// a pixel, that is not fully opaque or does not paint over (source over), a
// pixel ratio that is not whole, colours that are not plain, a panel of more
// than a megabyte (the pixmap cache holds ten, shared with the style's own
// pictures), and any thread but the interface's.
class CachedPanelsStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    // Puts down the copy of the panel the key names, drawn first by `draw`
    // when the cache does not hold it.
    void drawCopy(const QStyleOptionFrame& frame, QPainter& painter, int ratio, const QString& key,
                  const std::function<void(const QStyleOptionFrame&, QPainter&)>& draw) const;
};

// Wraps the application's style in CachedPanelsStyle, once; call before the
// first window is made.
void installCachedPanels();

} // namespace zv::widgets
