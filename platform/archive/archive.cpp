#include "platform/archive/archive.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace zv::archive {

namespace {

constexpr char kMagic[] = {'Z', 'V', 'A', '1'};
constexpr qsizetype kMagicSize = sizeof(kMagic);
// zlib cannot expand data by more than about 1032 times; a header claiming more
// is damaged, and trusting it would allocate whatever it says.
constexpr quint64 kMaxRatio = 1032;

void appendLe(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool validName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QByteArray compress(const QByteArray& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int rc =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        throw ArchiveError("archive: compression failed");
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QByteArray inflate(const char* packed, quint32 packedSize, quint32 originalSize, const QString& name)
{
    const auto fail = [&name](const char* what) {
        return ArchiveError(QStringLiteral("archive: member \"%1\": %2").arg(name, QLatin1String(what)).toStdString());
    };
    if (originalSize > quint64(packedSize) * kMaxRatio + 64)
        throw fail("size out of range");
    QByteArray out(static_cast<qsizetype>(originalSize), Qt::Uninitialized);
    uLongf size = originalSize;
    const int rc =
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed), packedSize);
    if (rc != Z_OK || size != originalSize)
        throw fail("damaged data");
    return out;
}

// Reads the archive's fields in order and refuses to step past its end.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : bytes_(bytes)
    {}

    bool atEnd() const { return pos_ == bytes_.size(); }

    const char* take(qsizetype count)
    {
        if (count < 0 || count > bytes_.size() - pos_)
            throw ArchiveError("archive: unexpected end of data");
        const char* at = bytes_.constData() + pos_;
        pos_ += count;
        return at;
    }

    std::uint64_t number(int bytes)
    {
        const auto* at = reinterpret_cast<const unsigned char*>(take(bytes));
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t(at[i]) << (8 * i);
        return value;
    }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

Member readMember(Reader& in)
{
    const auto nameSize = static_cast<qsizetype>(in.number(2));
    const char* nameBytes = in.take(nameSize);
    Member member;
    member.name = QString::fromUtf8(nameBytes, nameSize);
    if (!validName(member.name))
        throw ArchiveError("archive: invalid member name");
    const auto originalSize = static_cast<quint32>(in.number(4));
    const auto packedSize = static_cast<quint32>(in.number(4));
    const char* packed = in.take(static_cast<qsizetype>(packedSize));
    member.data = inflate(packed, packedSize, originalSize, member.name);
    return member;
}

void saveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ArchiveError(QStringLiteral("archive: cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

} // namespace

QByteArray pack(const std::vector<Member>& members)
{
    QByteArray out(kMagic, kMagicSize);
    appendLe(out, members.size(), 4);
    for (const Member& member : members) {
        if (!validName(member.name))
            throw ArchiveError(QStringLiteral("archive: invalid member name \"%1\"").arg(member.name).toStdString());
        const QByteArray name = member.name.toUtf8();
        if (name.size() > std::numeric_limits<quint16>::max()
            || member.data.size() > std::numeric_limits<quint32>::max())
            throw ArchiveError("archive: member too large");
        const QByteArray packed = compress(member.data);
        appendLe(out, name.size(), 2);
        out.append(name);
        appendLe(out, member.data.size(), 4);
        appendLe(out, packed.size(), 4);
        out.append(packed);
    }
    return out;
}

std::vector<Member> unpack(const QByteArray& archive)
{
    if (!archive.startsWith(QByteArray::fromRawData(kMagic, kMagicSize)))
        throw ArchiveError("archive: not an archive (bad magic)");
    Reader in(archive);
    in.take(kMagicSize);
    const auto count = in.number(4);
    std::vector<Member> members;
    for (std::uint64_t i = 0; i < count; ++i)
        members.push_back(readMember(in));
    if (!in.atEnd())
        throw ArchiveError("archive: trailing data after the last member");
    return members;
}

void writeArchive(const QString& archivePath, const std::vector<Member>& members)
{
    saveBytes(archivePath, pack(members));
}

std::vector<Member> readArchive(const QString& archivePath)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        throw ArchiveError(
            QStringLiteral("archive: cannot open %1: %2").arg(archivePath, file.errorString()).toStdString());
    return unpack(file.readAll());
}

QStringList extractArchive(const QString& archivePath, const QString& folder)
{
    const QDir dir(folder);
    QStringList written;
    for (const Member& member : readArchive(archivePath)) {
        const QString path = dir.filePath(member.name);
        saveBytes(path, member.data);
        written.append(path);
    }
    return written;
}

} // namespace zv::archive
