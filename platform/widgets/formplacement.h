#pragma once

#include <QString>

class QWidget;

namespace zv::widgets {

// Keeps a window's position, size and state (normal, minimised, maximised) in a
// section of an INI file: the keys Left, Top, Width, Height and State (0 normal,
// 1 minimised, 2 maximised). A maximised or minimised window keeps the last
// normal position and size stored before.

// Puts the window where the file says, kept inside the room it has now (its
// screen's work area, or its parent for a child window): a place kept on a
// larger screen opens whole on a smaller one. Nothing when the file has no
// section of that name. Throws zv::ini::IniError when the file cannot be read.
void restorePlacement(QWidget& window, const QString& fileName, const QString& section);

// Writes the window's placement. Throws zv::ini::IniError when it cannot be written.
void savePlacement(const QWidget& window, const QString& fileName, const QString& section);

} // namespace zv::widgets
