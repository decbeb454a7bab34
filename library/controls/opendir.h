#pragma once

#include <QPixmap>

namespace zv {

// The "open folder" picture of the edit buttons' default glyph, made once on first
// use and shared by every button.
const QPixmap& openDirGlyph();

} // namespace zv
