#pragma once

#include <QString>

// Starting a program with the desktop session: an entry in the autostart
// folder of the user's configuration.
namespace zv::desktop {

// $XDG_CONFIG_HOME/autostart/, else ~/.config/autostart/ (with its "/").
QString autostartFolder();

// Writes the desktop entry `path` that runs the command under the given name,
// replacing an earlier one; with `once` the entry removes itself before it
// starts the command. Throws zv::ini::IniError when it cannot be written.
void writeAutostartEntry(const QString& path, const QString& name, const QString& command, bool once);

} // namespace zv::desktop
