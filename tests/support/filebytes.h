#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

// Whole files as bytes, for tests that check what a writer left on disk.
namespace zv::test {

inline QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// Creates the file's folder first when it is missing.
inline void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

// A database file's bytes with one system page (page 3, the first pointer
// page of the catalogue) turned into random bytes, as a disk fault leaves it.
// The page's flags byte says "encrypted" or not: the engine then answers
// "Missing crypt plugin, but page appears encrypted" or "wrong page type".
inline QByteArray withRandomSystemPage(QByteArray database, bool looksEncrypted)
{
    // The header page holds the page size at byte 16, low byte first.
    const int pageSize = static_cast<unsigned char>(database.at(16)) | static_cast<unsigned char>(database.at(17)) << 8;
    constexpr int kPage = 3;
    QRandomGenerator random(38);
    for (int i = 0; i < pageSize; ++i)
        database[kPage * pageSize + i] = static_cast<char>(random.bounded(256));
    char& flags = database[kPage * pageSize + 1];
    flags = looksEncrypted ? char(flags | 0x80) : char(flags & ~0x80);
    return database;
}

} // namespace zv::test
