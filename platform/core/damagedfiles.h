#pragma once

#include <QString>

#include <functional>

namespace zv {

// Stored files that a reader of a lower layer (a grid layout, a language file,
// a report design) passes over because they are damaged: the reader names the
// file and what it passed over, and the program writes it to its error log.
// Without a log installed the note goes to the debug output.
using DamagedFileLog = std::function<void(const QString& path, const QString& what)>;

// Installs the log (empty: none); answers the one installed before.
DamagedFileLog setDamagedFileLog(DamagedFileLog log);
void noteDamagedFile(const QString& path, const QString& what) noexcept;

} // namespace zv
