#pragma once

#include "library/grid/gridcolumn.h"

#include <QString>

#include <optional>

// The saved column layouts of a data grid.
//
// Layout file (".kgr"): an INI file with a section per column, named after the
// column's field name, holding INDEX, COLOR, VISIBLE, WIDTH, FONT_NAME,
// FONT_COLOR, FONT_SIZE, FONT_BOLD, FONT_ITALIC, FONT_UNDERLINE and
// FONT_STRIKEOUT, and the section SELFGRID with FIXEDCOLS.
//
// Old layout file (".ini"): fixed 492-byte records, one per column in column
// order; only ever read to be converted.
namespace zv::grid {

struct GridLayout
{
    GridColumns columns;
    int fixedCols = 0;
};

// Applies a layout file to layout: sections in file order, each to the column
// whose field name is exactly the section name (others are skipped); INDEX moves
// the column (a position past the end puts it last); SELFGRID, when present,
// gives the fixed columns. A missing file changes nothing; a damaged value ends
// the reading, leaving what was applied so far, and a damaged or unreadable
// file is noted as such (noteDamagedFile). Never throws.
void readLayoutFile(const QString& path, GridLayout& layout) noexcept;

// Writes the layout into the file, keeping the sections of other fields: the
// section of every column with a field name is written anew, then SELFGRID.
// Columns without a font of their own are written with defaultFont. Failures
// are swallowed.
void writeLayoutFile(const QString& path, const GridLayout& layout, const GridFont& defaultFont) noexcept;

// The columns of an old layout file, one per whole record; nothing when the
// file cannot be opened.
std::optional<GridColumns> readOldLayoutFile(const QString& path);

// Size of one record of an old layout file.
inline constexpr int kOldLayoutRecordSize = 492;

// The file name with its extension (the part from the last "." of the file
// name) replaced, or the extension appended when there is none.
QString changeFileExtension(const QString& path, const QString& extension);

} // namespace zv::grid
