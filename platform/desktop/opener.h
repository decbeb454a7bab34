#pragma once

#include <QString>
#include <QStringList>

// Handing files to the desktop: the program that the desktop associates with a
// file's type, or a given program. Failures are the desktop's to report; the
// answers only tell whether the start was accepted.
namespace zv::desktop {

// Opens a local file with the desktop's program for its type.
bool openDocument(const QString& path);

// The desktop entry of the viewer that the desktop associates with a local
// file's type (asked of xdg-mime); empty when none is set for the type or the
// desktop's tools are missing.
QString viewerFor(const QString& path);

// Opens a local file with that viewer through xdg-open. False when the type has
// no viewer or xdg-open did not start.
bool openWithViewer(const QString& path);

// Starts a program detached with the arguments.
bool startProgram(const QString& program, const QStringList& arguments);

} // namespace zv::desktop
