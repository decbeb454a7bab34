#pragma once

#include <QString>

// The folders of the installation home. Every path ends with "/" and is computed
// anew on each call; the folders marked "created" are made, with any missing
// parents, when they do not exist (a failure shows when the path is used).
namespace zv::program {

// $ZELVANOR_HOME when set, else ~/.local/share/zelvanor (created).
QString ProgramDizini();
QString TempDizini();      // Temp/ (created)
QString DataDizini();      // Data/
QString IniDizini();       // Data/Ini/ (created)
QString RaporDizini();     // Raporlar/
QString KisayolDizini();   // Data/Ini/Kisayollar/ (created)
QString DefDizaynDizini(); // DefDizayn/ (created)

// Gives the files of the home that hold settings, databases and backup lists
// (Data/Ini, the database files of Data/, its backup information folder and
// the files kept from a restore) and their folders the modes of
// platform/core/privatefiles.h, mending those an earlier version made
// readable by others.
void ozelDosyalariDuzelt();

} // namespace zv::program
