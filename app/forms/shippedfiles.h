#pragma once

#include <QString>
#include <QStringList>

// The files the program ships (schema script, default designs, default shortcut
// files, ...) are installed with it; at start every one of them that is missing in
// the installation home is copied there. A file already in the home is the user's
// and is never overwritten.
namespace zv::forms {

// $ZELVANOR_SHARE when set; else the share folder beside the executable (the build
// tree's, or an installation's share/zelvanor); else the installed data folder.
// Empty when there is none.
QString shippedFolder();

struct ShippedCopy {
    QStringList copied; // paths relative to the shipped folder
    QStringList failed;
};

// Copies every file under `from` (sub-folders included) that is missing under `to`.
ShippedCopy copyShippedFiles(const QString& from, const QString& to);

// The start-up step: from shippedFolder() into ProgramDizini().
ShippedCopy copyShippedFiles();

} // namespace zv::forms
