#pragma once

#include <QString>

namespace zv::fb {
class ClientLibrary;
}

namespace zv::general {

// The name of the setup note shipped beside the program; it is opened when the
// database client library is missing or of a version the program cannot use.
inline constexpr char kFirebirdSetupNote[] = "FIREBIRD2_1KURULUM.TXT";

// True when the client library's version text names a version the program
// works with: 2.1.3, 2.5 or 3.0, found anywhere in the text ("2.1.3", "2.5.",
// "3.0." or the 3.0 client's own "Firebird 3.0").
bool firebirdClientAcceptable(const QString& version);

// The message shown for an unusable client library; an empty version means the
// library was not found.
QString firebirdClientMessage(const QString& version);

// Opens a file the way the desktop opens it (a text file in the text viewer and
// so on); with parameters, the file is run as a program with them. True when the
// desktop or the program start reports success.
bool DosyaAc(const QString& file, const QString& parameters = {});

// The folder of the program file, with a trailing "/".
QString ExeDizini();

// Decides on the given version text. When it is unusable, tells the user in a
// message box captioned "Bilgi" and opens the setup note in noteFolder; answers
// whether the program may go on. Never throws.
bool checkFirebirdClient(const QString& version, const QString& noteFolder);

// The check run at start-up on the client library the program is going to load
// (the standard one unless another is given): its version as the library
// answers it, empty when the library cannot be opened.
bool FirebirdSurumKontrol(const QString& noteFolder);
bool FirebirdSurumKontrol(const QString& noteFolder, zv::fb::ClientLibrary& library);

} // namespace zv::general
