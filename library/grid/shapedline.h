#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QTextLayout>

namespace zv::grid {

// A cell's text laid out on one line in the cell's width, elided as the style
// elides it when it does not fit.
struct ShapedLine
{
    ShapedLine(const QString& text, const QFont& font);

    // The text drawn: the whole text, or the elided one.
    QTextLayout layout;
    // The size of the whole text's block, which the style centres in the cell
    // also when an elided text is drawn.
    QSize block;
};

// The text laid out on one line in the width with the alignment (left to
// right), elided by the mode when it does not fit; nullptr for a text that
// takes more than one line, or that the style elides otherwise (a text with
// the sign U+009C, which the font's metrics take as a separator of text
// variants). The lines last asked for are kept, shaped once: a list shows the
// same texts again and again (dates, names of kinds and accounts, yes and no)
// and draws its screen again when the selection moves. The answer holds until
// the next call.
const ShapedLine* shapedLine(const QString& text, const QFont& font, int width, Qt::Alignment alignment,
                             Qt::TextElideMode elideMode);

// Forgets the kept lines: the fonts or the style may draw otherwise now.
void forgetShapedLines();

} // namespace zv::grid
