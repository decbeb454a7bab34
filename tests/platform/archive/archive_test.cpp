#include "platform/archive/archive.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using zv::archive::ArchiveError;
using zv::archive::Member;

QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

std::vector<Member> sampleMembers()
{
    return {
        {QStringLiteral("mts"), QByteArray("CREATE TABLE A (B INTEGER);\r\n").repeated(200)},
        {QStringLiteral("bos"), QByteArray()},
        {QStringLiteral("ikili.bin"), everyByte()},
        {QStringLiteral("Çalışma Şablonu.txt"), QByteArray("\xDE\xFD\xF0", 3)},
    };
}

void expectSame(const std::vector<Member>& actual, const std::vector<Member>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].data, expected[i].data) << expected[i].name.toStdString();
    }
}

TEST(Archive, RoundTripThroughAFileAndExtractsOverExistingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("test.azt"));
    const auto members = sampleMembers();
    zv::archive::writeArchive(path, members);
    expectSame(zv::archive::readArchive(path), members);

    // The packed script is much smaller than the text: the members are compressed.
    EXPECT_LT(QFile(path).size(), members[0].data.size() / 4);

    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    QFile stale(QDir(out).filePath(QStringLiteral("mts")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(10000, 'x'));
    stale.close();

    const QStringList written = zv::archive::extractArchive(path, out);
    ASSERT_EQ(written.size(), qsizetype(members.size()));
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(written[qsizetype(i)], QDir(out).filePath(members[i].name));
        EXPECT_EQ(zv::test::readFileBytes(written[qsizetype(i)]), members[i].data);
    }
}

TEST(Archive, EmptyArchiveRoundTrips)
{
    EXPECT_TRUE(zv::archive::unpack(zv::archive::pack({})).empty());
}

TEST(Archive, RefusesNamesThatAreNotPlainFileNames)
{
    for (const char* name : {"", "alt/mts", "..\\mts", "..", "."}) {
        const std::vector<Member> members = {{QString::fromUtf8(name), QByteArray("x")}};
        EXPECT_THROW(zv::archive::pack(members), ArchiveError) << name;
    }
}

// Offsets inside the packed form of one member named "mts".
constexpr int kCountAt = 4;
constexpr int kNameLengthAt = 8;
constexpr int kNameAt = 10;
constexpr int kOriginalSizeAt = 13;
constexpr int kStreamAt = 21;

void putLe32(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct Damage
{
    const char* what;
    std::function<void(QByteArray&)> apply;
};

TEST(Archive, DamagedArchivesRaise)
{
    const QByteArray good = zv::archive::pack({{QStringLiteral("mts"), QByteArray("abc").repeated(50)}});
    ASSERT_EQ(good.mid(kNameAt, 3), QByteArray("mts"));

    const std::vector<Damage> damages = {
        {"empty file", [](QByteArray& b) { b.clear(); }},
        {"wrong magic", [](QByteArray& b) { b[0] = 'P'; }},
        {"cut inside the header", [](QByteArray& b) { b.truncate(kNameAt + 1); }},
        {"cut inside the stream", [](QByteArray& b) { b.chop(3); }},
        {"one member more than stored", [](QByteArray& b) { putLe32(b, kCountAt, 2); }},
        {"trailing bytes", [](QByteArray& b) { b.append("junk"); }},
        {"name with a folder", [](QByteArray& b) { b[kNameAt + 1] = '/'; }},
        {"name length past the end", [](QByteArray& b) { b[kNameLengthAt + 1] = char(0x7F); }},
        {"original size too small", [](QByteArray& b) { putLe32(b, kOriginalSizeAt, 10); }},
        {"original size too large", [](QByteArray& b) { putLe32(b, kOriginalSizeAt, 151); }},
        {"absurd original size", [](QByteArray& b) { putLe32(b, kOriginalSizeAt, 0xFFFFFFF0u); }},
        {"damaged stream", [](QByteArray& b) { b[kStreamAt + 4] = char(b[kStreamAt + 4] ^ 0x55); }},
    };
    for (const Damage& damage : damages) {
        QByteArray bytes = good;
        damage.apply(bytes);
        EXPECT_THROW(zv::archive::unpack(bytes), ArchiveError) << damage.what;
    }
}

TEST(Archive, MissingOrUnwritableFilesRaise)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_THROW(zv::archive::readArchive(dir.filePath(QStringLiteral("yok.azt"))), ArchiveError);
    EXPECT_THROW(zv::archive::writeArchive(dir.filePath(QStringLiteral("yok/a.azt")), sampleMembers()), ArchiveError);
}

} // namespace
