#pragma once

#include <QString>
#include <QStringList>

class QUrl;

// Handing files and addresses to the desktop: the program that the desktop
// associates with a file's type or an address's scheme, or a given program.
// The answers say whether something was there to open it, so that the caller
// can tell the user when nothing was: a program counts only when it can start
// and show something (it is installed; a terminal program has a terminal).
namespace zv::desktop {

// How a hand-over to the desktop went.
enum class OpenResult {
    Opened,        // handed to the program the desktop has for it
    NoApplication, // the desktop has no program for the type or scheme
    NotStarted,    // the opener or the program did not start
};

// The desktop entry (such as "libreoffice-calc.desktop") of the application
// the desktop has for a MIME type, asked of xdg-mime; empty when it has none
// whose entry is there, or when the desktop's tools are missing.
QString applicationFor(const QString& mimeType);

// The MIME type the desktop opens a local file or folder as.
QString mimeTypeOf(const QString& path);

// Opens a local file or folder with the desktop's program for its type.
OpenResult openDocument(const QString& path);

// Opens a tab-separated table (whatever its file's extension) with the
// desktop's spreadsheet program: the application registered for
// tab-separated values, else for a spreadsheet type; with the desktop's
// program for the file's own type when there is none.
OpenResult openSpreadsheet(const QString& path);

// Opens an address (a web page, a mailto: address) with the desktop's program
// for its scheme.
OpenResult openAddress(const QUrl& address);

// The desktop entry of the viewer that the desktop associates with a local
// file's type; empty when none is set for the type or the desktop's tools are
// missing.
QString viewerFor(const QString& path);

// Opens a local file with that viewer through xdg-open. False when the type has
// no viewer or xdg-open did not start.
bool openWithViewer(const QString& path);

// Starts a program detached with the arguments.
bool startProgram(const QString& program, const QStringList& arguments);

} // namespace zv::desktop
