#include "app/program/folders.h"
#include "app/program/shippedfiles.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::program;
using zv::forms::test::ScopedEnv;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

namespace {

class FoldersTest : public ::testing::Test
{
protected:
    QTemporaryDir temp;
    QString home = temp.path() + QStringLiteral("/kurulum/ev");
    ScopedEnv env{"ZELVANOR_HOME", home.toUtf8()};
};

struct FolderCase
{
    const char* name;
    QString (*folder)();
    const char* relative;
    bool created;
};

const FolderCase kFolders[] = {
    {"ProgramDizini", ProgramDizini, "", true},
    {"TempDizini", TempDizini, "Temp/", true},
    {"DataDizini", DataDizini, "Data/", false},
    {"IniDizini", IniDizini, "Data/Ini/", true},
    {"RaporDizini", RaporDizini, "Raporlar/", false},
    {"KisayolDizini", KisayolDizini, "Data/Ini/Kisayollar/", true},
    {"DefDizaynDizini", DefDizaynDizini, "DefDizayn/", true},
};

TEST_F(FoldersTest, EachFolderLiesInTheHomeEndsWithSlashAndIsCreatedWhenItShouldBe)
{
    for (const FolderCase& c : kFolders) {
        SCOPED_TRACE(c.name);
        QDir(temp.path()).removeRecursively();
        const QString expected = home + u'/' + QString::fromLatin1(c.relative);
        EXPECT_EQ(c.folder(), expected);
        EXPECT_EQ(QFileInfo(expected).isDir(), c.created);
    }
}

TEST_F(FoldersTest, RemovedTempFolderIsCreatedAgain)
{
    const QString temp = TempDizini();
    ASSERT_TRUE(QDir(temp).removeRecursively());
    EXPECT_EQ(TempDizini(), temp);
    EXPECT_TRUE(QFileInfo(temp).isDir());
}

TEST_F(FoldersTest, HomeDefaultsToTheUsersDataFolder)
{
    const ScopedEnv fakeUserHome("HOME", temp.path().toUtf8());
    const ScopedEnv noHome("ZELVANOR_HOME", QByteArray());
    EXPECT_EQ(ProgramDizini(), temp.path() + QStringLiteral("/.local/share/zelvanor/"));
    EXPECT_TRUE(QFileInfo(ProgramDizini()).isDir());
}

TEST_F(FoldersTest, MissingShippedFilesAreCopiedAndTheUsersFilesAreKept)
{
    const QString shipped = temp.path() + QStringLiteral("/share");
    writeFileBytes(shipped + QStringLiteral("/Data/Ini/Kisayollar/Anamenu.ini"), "F2=Yeni\r\n");
    writeFileBytes(shipped + QStringLiteral("/Raporlar/Makbuz.krd"), "TPF0 gönderilen");
    writeFileBytes(shipped + QStringLiteral("/Data/schema.sql"), "CREATE TABLE");
    // Shipped files may be installed read-only; the user must still be able to change the copy.
    QFile::setPermissions(shipped + QStringLiteral("/Data/schema.sql"), QFile::ReadOwner | QFile::ReadGroup);
    writeFileBytes(home + QStringLiteral("/Raporlar/Makbuz.krd"), "kullanıcının tasarımı");

    const ScopedEnv share("ZELVANOR_SHARE", shipped.toUtf8());
    EXPECT_EQ(shippedFolder(), QDir(shipped).absolutePath());
    const ShippedCopy first = copyShippedFiles();

    EXPECT_EQ(first.copied,
              (QStringList{QStringLiteral("Data/Ini/Kisayollar/Anamenu.ini"), QStringLiteral("Data/schema.sql")}));
    EXPECT_TRUE(first.failed.isEmpty());
    EXPECT_EQ(readFileBytes(home + QStringLiteral("/Data/Ini/Kisayollar/Anamenu.ini")), "F2=Yeni\r\n");
    EXPECT_EQ(readFileBytes(home + QStringLiteral("/Raporlar/Makbuz.krd")), "kullanıcının tasarımı");
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Data/schema.sql")).isWritable());

    // The user changes a copied file; the next start leaves it alone and copies only what is missing again.
    writeFileBytes(home + QStringLiteral("/Data/Ini/Kisayollar/Anamenu.ini"), "F3=Kaydet\r\n");
    QFile::remove(home + QStringLiteral("/Data/schema.sql"));
    const ShippedCopy second = copyShippedFiles();
    EXPECT_EQ(second.copied, QStringList{QStringLiteral("Data/schema.sql")});
    EXPECT_EQ(readFileBytes(home + QStringLiteral("/Data/Ini/Kisayollar/Anamenu.ini")), "F3=Kaydet\r\n");
}

// The shipped folder of this build is what a home receives: the program's files,
// none of the build system's own.
TEST(ShippedFolderTest, TheBuildsShippedFolderHoldsOnlyTheProgramsFiles)
{
    const QString shipped = shippedFolder();
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_TRUE(QFile::exists(shipped + QStringLiteral("/mts.azt")));
    EXPECT_TRUE(QFile::exists(shipped + QStringLiteral("/FIREBIRD2_1KURULUM.TXT")));
    QDirIterator it(shipped, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        EXPECT_FALSE(name == QLatin1String("cmake_install.cmake") || name == QLatin1String("CMakeFiles")
                     || name == QLatin1String("CMakeCache.txt") || name.endsWith(QLatin1String(".ninja"))
                     || name == QLatin1String("Makefile"))
            << path.toStdString();
    }
}

TEST_F(FoldersTest, MissingShippedFolderCopiesNothing)
{
    const ScopedEnv share("ZELVANOR_SHARE", (temp.path() + QStringLiteral("/yok")).toUtf8());
    EXPECT_TRUE(shippedFolder().isEmpty());
    const ShippedCopy result = copyShippedFiles();
    EXPECT_TRUE(result.copied.isEmpty());
    EXPECT_TRUE(result.failed.isEmpty());
}

} // namespace
