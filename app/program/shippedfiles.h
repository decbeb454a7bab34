#pragma once

#include "app/program/folders.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <exception>

// The files the program ships (schema script, default designs, default shortcut
// files, ...) are installed with it; at start every one of them that is missing in
// the installation home is copied there. A file already in the home is the user's
// and is never overwritten.
namespace zv::program {

// $ZELVANOR_SHARE when set; else the share folder beside the executable (the build
// tree's, or an installation's share/zelvanor); else the installed data folder.
// Empty when there is none.
QString shippedFolder();

// The shipped copy of a file (a path relative to the shipped folder); empty when
// there is none.
QString shippedFile(const QString& relativePath);

// The file of the installation home, or the shipped copy when the home's cannot
// be used: `read` is tried on the home's file first, and when it throws Failure
// (a damaged or unreadable file) on the shipped copy. The home's file is left as
// it is: it is the user's. Without a shipped copy, or when the copy fails too,
// the first error stands.
template <typename Failure, typename Fn>
auto readHomeOrShipped(const QString& relativePath, Fn&& read) -> decltype(read(QString()));

struct ShippedCopy
{
    QStringList copied; // paths relative to the shipped folder
    QStringList failed;
};

// Copies every file under `from` (sub-folders included) that is missing under `to`.
ShippedCopy copyShippedFiles(const QString& from, const QString& to);

// The start-up step: from shippedFolder() into ProgramDizini().
ShippedCopy copyShippedFiles();

template <typename Failure, typename Fn>
auto readHomeOrShipped(const QString& relativePath, Fn&& read) -> decltype(read(QString()))
{
    const QString home = ProgramDizini() + relativePath;
    try {
        return read(home);
    } catch (const Failure&) {
        const std::exception_ptr first = std::current_exception();
        const QString shipped = shippedFile(relativePath);
        if (shipped.isEmpty() || QFileInfo(shipped).canonicalFilePath() == QFileInfo(home).canonicalFilePath())
            throw;
        try {
            return read(shipped);
        } catch (...) {
            std::rethrow_exception(first);
        }
    }
}

} // namespace zv::program
