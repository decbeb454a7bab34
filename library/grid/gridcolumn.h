#pragma once

#include "library/grid/colourtext.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace zv::grid {

// Style bits of a grid font, as the layout files store them.
enum FontStyle : int { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// A font as the layout files describe it: face name, size in points, style bits
// and a colour kept as a Windows colour integer (so that a system colour such as
// clWindowText is written back by its name).
struct GridFont
{
    QString name = QStringLiteral("MS Sans Serif");
    int size = 8;
    int style = 0;
    qint32 colour = kClWindowText;

    QFont toQFont() const;
    // The text colour; a value that names no colour gives the window text colour.
    QColor textColour() const;
    static GridFont fromQFont(const QFont& font, qint32 colour = kClWindowText);
    friend bool operator==(const GridFont&, const GridFont&) = default;
};

enum class ButtonStyle { Auto = 0, Ellipsis = 1, None = 2 };

// One column of a data grid: the field it shows and how it looks. A font left
// unset follows the grid's font; an empty title shows the field's display label.
struct GridColumn
{
    QString fieldName;
    QString titleCaption;
    std::optional<GridFont> titleFont;
    qint32 titleColour = kClBtnFace;
    std::optional<GridFont> font;
    qint32 colour = kClWindow;
    int width = 64;
    bool visible = true;
    bool readOnly = false;
    ButtonStyle buttonStyle = ButtonStyle::Auto;
    // The cells' alignment; unset: numbers to the right, the rest to the left.
    // A form sets it; the layout files do not carry it.
    std::optional<Qt::Alignment> alignment;

    friend bool operator==(const GridColumn&, const GridColumn&) = default;
};

using GridColumns = QList<GridColumn>;

// The colour of a Windows colour integer; one that names no colour gives the
// fallback.
QColor colourOf(qint32 colour, const QColor& fallback);

} // namespace zv::grid
