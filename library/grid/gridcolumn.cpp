#include "library/grid/gridcolumn.h"

#include "platform/desktop/wincolor.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace zv::grid {

QColor colourOf(qint32 colour, const QColor& fallback)
{
    const QColor result = desktop::fromWinColor(colour);
    return result.isValid() ? result : fallback;
}

QFont GridFont::toQFont() const
{
    QFont font(name);
    font.setPointSize(size > 0 ? size : 8);
    font.setBold((style & StyleBold) != 0);
    font.setItalic((style & StyleItalic) != 0);
    font.setUnderline((style & StyleUnderline) != 0);
    font.setStrikeOut((style & StyleStrikeOut) != 0);
    return font;
}

QColor GridFont::textColour() const
{
    return colourOf(colour, QGuiApplication::palette().color(QPalette::Text));
}

GridFont GridFont::fromQFont(const QFont& font, qint32 colour)
{
    GridFont result;
    result.name = font.family();
    if (font.pointSize() > 0)
        result.size = font.pointSize();
    else if (font.pixelSize() > 0)
        result.size = int(std::lround(font.pixelSize() * 72.0 / 96.0));
    result.style = (font.bold() ? StyleBold : 0) | (font.italic() ? StyleItalic : 0)
        | (font.underline() ? StyleUnderline : 0) | (font.strikeOut() ? StyleStrikeOut : 0);
    result.colour = colour;
    return result;
}

} // namespace zv::grid
