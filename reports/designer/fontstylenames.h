#pragma once

#include <QString>

class QFontDialog;

// The font dialog in Turkish: the style names the fonts bring with them
// ("Regular", "Bold Italic") are shown in Turkish words, in its list and in
// the box above it; what the dialog chooses stays the font's own style.
namespace zv::reports::designer {

// A font's style name in Turkish words; words it does not know stay as they are.
QString turkishStyleName(const QString& style);

// Shows the dialog's style names in Turkish. The dialog must be Qt's own (not
// the desktop's), which this also asks for.
void showTurkishStyleNames(QFontDialog& dialog);

} // namespace zv::reports::designer
