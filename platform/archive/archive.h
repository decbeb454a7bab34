#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// A small multi-file archive whose members are zlib streams. Layout, all integers
// little-endian:
//   "ZVA1"                         magic
//   u32 count                      number of members
//   per member:
//     u16 name length, name bytes  UTF-8 file name, no folders
//     u32 original size, u32 packed size, packed bytes (one zlib stream)
// Nothing may follow the last member.
namespace zv::archive {

// Any archive that cannot be read or written: bad magic, a cut or damaged
// member, a name with folders in it, a file that cannot be opened.
class ArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct Member
{
    QString name;
    QByteArray data;
};

QByteArray pack(const std::vector<Member>& members);
std::vector<Member> unpack(const QByteArray& archive);

void writeArchive(const QString& archivePath, const std::vector<Member>& members);
std::vector<Member> readArchive(const QString& archivePath);

// Unpacks every member into the folder, replacing files of the same name, and
// answers the paths written.
QStringList extractArchive(const QString& archivePath, const QString& folder);

} // namespace zv::archive
