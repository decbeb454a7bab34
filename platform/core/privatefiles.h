#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

// Files that hold the program's data (settings with the administrator's
// password, databases, backups) are for the program's user alone. In a folder
// whose set-group-ID bit is on, the office set-up shares the files with the
// folder's group (the Firebird server's), so those files are also the group's.
// Others never get a right.
namespace zv::files {

// The mode the rule gives a file (or, with `folder`, a folder) in `parent`:
// owner read and write (and enter), plus the same for the group when `parent`
// has its set-group-ID bit.
QFile::Permissions privateMode(const QString& parent, bool folder);

// Gives the file or folder the rule's mode. A file owned by another user (the
// Firebird server's) cannot be changed and is left as it is; false then, or
// when the path is missing.
bool makePrivate(const QString& path);

// Takes every right of others from a file or folder an earlier version made;
// with `group` also the group's, unless its folder has the set-group-ID bit.
// Rights the file does not have are not given. Files of another user are left
// as they are; false then.
bool closeToOthers(const QString& path, bool group);

// closeToOthers for the folder (its group keeps its rights) and for every file
// of it (not its sub-folders) whose name matches one of the patterns ("*.IBK").
void mendFolder(const QString& folder, const QStringList& patterns, bool group);

// Writes what the system holds of the file or folder to the disk (fsync), so
// that a power cut afterwards finds it whole. False when it cannot be opened
// or synced.
bool syncToDisk(const QString& path);

// Tests watch the order of the syncs through this; empty in the program.
void setSyncObserver(std::function<void(const QString& path)> observer);

} // namespace zv::files
