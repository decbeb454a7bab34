#include "library/general/kvfindfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zv::TKvFindFile;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class FindFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString at(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TKvFindFile finder;
};

TEST_F(FindFileTest, MissingFolderOrAFileGivesNothing)
{
    writeFile(at(QStringLiteral("DATA.FDB")), "x");
    finder.FoundFiles << QStringLiteral("left over");
    for (const QString& folder : {at(QStringLiteral("YOK")), at(QStringLiteral("DATA.FDB"))}) {
        finder.CurDirectory = folder;
        finder.ScanFiles(false, true);
        EXPECT_TRUE(finder.FoundFiles.isEmpty()) << folder.toStdString();
        finder.ScanDirectories(false, true);
        EXPECT_TRUE(finder.FoundFiles.isEmpty()) << folder.toStdString();
    }
}

TEST_F(FindFileTest, PatternGivesSortedFullPathsOrNames)
{
    writeFile(at(QStringLiteral("DOSYA.FDB")), "x");
    writeFile(at(QStringLiteral("DATA.FDB")), "x");
    writeFile(at(QStringLiteral("DATA.FDB.yeni")), "x");
    writeFile(at(QStringLiteral("NOT.TXT")), "x");
    writeFile(at(QStringLiteral("ALT/ALT.FDB")), "x");
    finder.CurDirectory = dir.path();
    finder.FileName = QStringLiteral("*.FDB");
    finder.ScanFiles(false, true);
    EXPECT_EQ(finder.FoundFiles, QStringList({at(QStringLiteral("DATA.FDB")), at(QStringLiteral("DOSYA.FDB"))}));
    finder.ScanFiles(true, true);
    EXPECT_EQ(finder.FoundFiles, QStringList({QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")}));

    // Sub-folders too; a mask without the folder attribute stays in the top folder.
    finder.SubFiles = true;
    finder.ScanFiles(false, true);
    EXPECT_EQ(finder.FoundFiles,
              QStringList({at(QStringLiteral("ALT/ALT.FDB")), at(QStringLiteral("DATA.FDB")),
                           at(QStringLiteral("DOSYA.FDB"))}));
    finder.FileOptions = TKvFindFile::foReadOnly | TKvFindFile::foArchive;
    finder.ScanFiles(false, true);
    EXPECT_EQ(finder.FoundFiles.size(), 2);

    // "*.*" takes names without a dot as well.
    finder.FileOptions = TKvFindFile::foAnyFile;
    finder.SubFiles = false;
    writeFile(at(QStringLiteral("NOKTASIZ")), "x");
    finder.FileName = QStringLiteral("*.*");
    finder.ScanFiles(true, true);
    EXPECT_TRUE(finder.FoundFiles.contains(QStringLiteral("NOKTASIZ")));
}

TEST_F(FindFileTest, AttributeMaskDropsWhatItDoesNotAllow)
{
    writeFile(at(QStringLiteral("YAZILIR.TXT")), "x");
    writeFile(at(QStringLiteral("SALTOKUNUR.TXT")), "x");
    writeFile(at(QStringLiteral(".gizli.TXT")), "x");
    QFile::setPermissions(at(QStringLiteral("SALTOKUNUR.TXT")), QFileDevice::ReadOwner);
    finder.CurDirectory = dir.path();
    finder.FileName = QStringLiteral("*.TXT");
    const std::vector<std::pair<int, QStringList>> cases = {
        {TKvFindFile::foAnyFile, {".gizli.TXT", "SALTOKUNUR.TXT", "YAZILIR.TXT"}},
        {TKvFindFile::foArchive, {"YAZILIR.TXT"}},
        {TKvFindFile::foReadOnly, {"SALTOKUNUR.TXT", "YAZILIR.TXT"}},
        {TKvFindFile::foHidden, {".gizli.TXT", "YAZILIR.TXT"}},
    };
    for (const auto& [mask, expected] : cases) {
        finder.FileOptions = mask;
        finder.ScanFiles(true, true);
        EXPECT_EQ(finder.FoundFiles, expected) << mask;
    }
}

TEST_F(FindFileTest, SizeDateAndContentConditions)
{
    writeFile(at(QStringLiteral("ON.BIN")), QByteArray(10240, 'a'));
    writeFile(at(QStringLiteral("AZ.BIN")), QByteArray(10239, 'a'));
    writeFile(at(QStringLiteral("COK.BIN")), QByteArray(10241, 'a'));
    finder.CurDirectory = dir.path();
    finder.FileSize = 10;
    const std::vector<std::pair<TKvFindFile::TFileSt, QStringList>> sizes = {
        {TKvFindFile::fsMax, {"COK.BIN", "ON.BIN"}},
        {TKvFindFile::fsMin, {"AZ.BIN", "ON.BIN"}},
        {TKvFindFile::fsEqual, {"ON.BIN"}},
    };
    for (const auto& [state, expected] : sizes) {
        finder.FileState = state;
        finder.ScanFiles(true, true);
        EXPECT_EQ(finder.FoundFiles, expected) << state;
    }

    finder.FileSize = 0;
    QFile old(at(QStringLiteral("AZ.BIN")));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2011, 3, 1), QTime(9, 5)), QFileDevice::FileModificationTime));
    old.close();
    finder.FileDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    finder.FileState = TKvFindFile::fsMin;
    finder.ScanFiles(true, true);
    EXPECT_EQ(finder.FoundFiles, QStringList({"AZ.BIN"}));
    finder.FileState = TKvFindFile::fsMax;
    finder.ScanFiles(true, true);
    EXPECT_EQ(finder.FoundFiles, QStringList({"COK.BIN", "ON.BIN"}));

    finder.FileDate = {};
    writeFile(at(QStringLiteral("METIN.TXT")), "ilk satir\r\nxABCy\r\n");
    writeFile(at(QStringLiteral("BASKA.TXT")), "ab\r\nc\r\n");
    finder.FileName = QStringLiteral("*.TXT");
    finder.FileContents = QStringLiteral("abc");
    finder.ScanFiles(true, true);
    EXPECT_EQ(finder.FoundFiles, QStringList({"METIN.TXT"}));
}

TEST_F(FindFileTest, DirectoriesListEveryFolderBelowAndNeverFollowLinks)
{
    for (const char* folder : {"B", "A/A2", "A/A1/A11", ".gizli"})
        ASSERT_TRUE(QDir().mkpath(at(QString::fromLatin1(folder))));
    writeFile(at(QStringLiteral("A/A1/A11/DATA.FDB")), "x");
    // A link back to the top folder: following it would go round for ever.
    ASSERT_TRUE(QFile::link(dir.path(), at(QStringLiteral("A/A1/DONGU"))));

    finder.CurDirectory = dir.path();
    finder.SubFiles = true;
    finder.ScanDirectories(false, false);
    EXPECT_EQ(finder.FoundFiles,
              QStringList({at("A"), at("A/A1"), at("A/A1/A11"), at("A/A1/DONGU"), at("A/A2"), at("B")}));
    finder.SubFiles = false;
    finder.ScanDirectories(true, true);
    EXPECT_EQ(finder.FoundFiles, QStringList({"A", "B"}));

    finder.SubFiles = true;
    finder.FileName = QStringLiteral("*.FDB");
    finder.ScanFiles(false, true);
    EXPECT_EQ(finder.FoundFiles, QStringList({at("A/A1/A11/DATA.FDB")}));
}

} // namespace
