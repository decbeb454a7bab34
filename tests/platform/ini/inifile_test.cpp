#include "platform/ini/inifile.h"

#include "tests/support/filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using zv::ini::IniError;
using zv::ini::IniFile;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

// A file in the classic form: LF and CR LF line ends mixed, a comment, blank
// lines, a line before the first section, padded names and values, a repeated
// key and a repeated section.
const QByteArray kClassic = "stray=before any section\n"
                            "; comment\r\n"
                            "[Main]\r\n"
                            "  Name  =  value with blanks \t\r\n"
                            "Empty=\r\n"
                            "Quoted=\"  kept blanks  \"\r\n"
                            "Single='x'\r\n"
                            "Half=\"open\r\n"
                            "name=second Name\r\n"
                            "Num=$1F\r\n"
                            "\r\n"
                            "[ Other ]\n"
                            "Key=other\n"
                            "[MAIN]\r\n"
                            "Late=in the repeated section\r\n";

class IniFileTest : public ::testing::Test
{
protected:
    QString path(const char* name = "test.ini") const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(IniFileTest, ReadsTheClassicFormWithoutRegardToCaseFirstMatchWinning)
{
    writeFileBytes(path(), kClassic);
    const IniFile ini(path());
    EXPECT_EQ(ini.sections(), QStringList({"Main", "Other"}));
    EXPECT_EQ(ini.keys(u"main"), QStringList({"Name", "Empty", "Quoted", "Single", "Half", "Num"}));

    const struct
    {
        const char16_t* section;
        const char16_t* key;
        const char* value;
    } rows[] = {
        {u"main", u"NAME", "value with blanks"},
        {u"Main", u"Empty", ""},
        {u"Main", u"Quoted", "  kept blanks  "},
        {u"Main", u"Single", "x"},
        {u"Main", u"Half", "\"open"},
        {u"OTHER", u"key", "other"},
        {u"Main", u"Late", "<missing>"},
        {u"Main", u"stray", "<missing>"},
        {u"Nowhere", u"Key", "<missing>"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ini.readBytes(row.section, row.key, "<missing>"), QByteArray(row.value))
            << QString::fromUtf16(row.key).toStdString();
    }
    EXPECT_TRUE(ini.valueExists(u"MAIN", u"empty"));
    EXPECT_FALSE(ini.valueExists(u"Main", u"Late"));
    EXPECT_TRUE(ini.sectionExists(u"other"));
    EXPECT_EQ(ini.rawBytes(u"Main", u"Name"), QByteArray("  value with blanks \t"));
}

TEST_F(IniFileTest, TypedValuesAndTheirFallbacks)
{
    writeFileBytes(path(),
                   "[S]\r\nDec=-12\r\nHex=$1F\r\nName=clWhite\r\nOne=1\r\nZero=0\r\n"
                   "True=True\r\nDot=2.5\r\nComma=40543,25\r\nText=abc\r\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger(u"S", u"Dec", 7), -12);
    EXPECT_EQ(ini.readInteger(u"S", u"Hex", 7), 31);
    EXPECT_EQ(ini.readInteger(u"S", u"Name", 7), 7);
    EXPECT_EQ(ini.readInteger(u"S", u"Missing", 7), 7);
    EXPECT_TRUE(ini.readBool(u"S", u"One", false));
    EXPECT_FALSE(ini.readBool(u"S", u"Zero", true));
    EXPECT_TRUE(ini.readBool(u"S", u"True", true));
    EXPECT_FALSE(ini.readBool(u"S", u"True", false));
    EXPECT_DOUBLE_EQ(ini.readFloat(u"S", u"Dot", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.readFloat(u"S", u"Comma", 0), 40543.25);
    EXPECT_DOUBLE_EQ(ini.readFloat(u"S", u"Text", -1), -1);
}

TEST_F(IniFileTest, SavingKeepsEveryOtherLineInItsOrderWithCrLf)
{
    writeFileBytes(path(), kClassic);
    IniFile ini(path());
    ini.writeString(u"main", u"NUM", QStringLiteral("42")); // changed in place
    ini.writeInteger(u"Main", u"Added", 5);                 // before the blank line
    ini.writeBool(u"New", u"Flag", true);                   // new section at the end
    ini.writeFloat(u"New", u"Ratio", 0.25);
    ini.deleteKey(u"MAIN", u"name"); // both lines of the name
    ini.eraseSection(u"other");
    ini.save();
    EXPECT_EQ(readFileBytes(path()),
              QByteArray("stray=before any section\r\n"
                         "; comment\r\n"
                         "[Main]\r\n"
                         "Empty=\r\n"
                         "Quoted=\"  kept blanks  \"\r\n"
                         "Single='x'\r\n"
                         "Half=\"open\r\n"
                         "Num=42\r\n"
                         "Added=5\r\n"
                         "\r\n"
                         "[MAIN]\r\n"
                         "Late=in the repeated section\r\n"
                         "[New]\r\n"
                         "Flag=1\r\n"
                         "Ratio=0.25\r\n"));
    ini.eraseSection(u"main");
    EXPECT_EQ(ini.sections(), QStringList({"New"})) << "every section of the name goes";
}

TEST_F(IniFileTest, CodePageBytesAndArbitraryBytesSurvive)
{
    QByteArray bytes = "<";
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            bytes.append(static_cast<char>(byte));
    }
    bytes += '>';
    {
        IniFile ini(path());
        ini.writeBytes(u"Bytes", u"All", bytes);
        ini.writeString(u"Bölüm", u"Şehir", QStringLiteral("İzmir ğüşıöç"));
        ini.save();
    }
    EXPECT_TRUE(readFileBytes(path()).contains("[B\xF6l\xFCm]\r\n\xDE"
                                               "ehir=\xDDzmir \xF0\xFC\xFE\xFD\xF6\xE7\r\n"));
    const IniFile reread(path());
    EXPECT_EQ(reread.readBytes(u"bytes", u"all"), bytes);
    EXPECT_EQ(reread.readString(u"BÖLÜM", u"şehir"), QStringLiteral("İzmir ğüşıöç"));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndTheFirstSaveCreatesIt)
{
    IniFile ini(path("new.ini"));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString(u"A", u"B", QStringLiteral("default")), QStringLiteral("default"));
    ini.writeString(u"A", u"B", QStringLiteral("c"));
    ini.save();
    EXPECT_EQ(readFileBytes(path("new.ini")), QByteArray("[A]\r\nB=c\r\n"));
}

// Settings hold the administrator's password: a saved file is the program
// user's alone whatever the process's file-creation mask, and an earlier
// file readable by others is closed to them at the next save; in a folder
// shared through its set-group-ID bit also the group's.
TEST_F(IniFileTest, ASavedFileIsTheUsersAlone)
{
    const mode_t oldMask = ::umask(022);
    const auto mode = [](const QString& file) {
        struct stat info
        {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        return info.st_mode & 07777;
    };
    const QString shared = m_dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    const struct
    {
        QString file;
        bool existed;
        mode_t expected;
    } cases[] = {
        {path("ayar.ini"), false, 0600},
        {path("old.ini"), true, 0600},
        {shared + QStringLiteral("/ayar.ini"), false, 0660},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        if (c.existed) {
            writeFileBytes(c.file, "[A]\r\n");
            ASSERT_EQ(::chmod(QFile::encodeName(c.file).constData(), 0644), 0);
        }
        IniFile ini(c.file);
        ini.writeString(u"Ayar", u"APWD", QStringLiteral("gizli"));
        ini.save();
        EXPECT_EQ(mode(c.file), c.expected);
    }
    ::umask(oldMask);
}

TEST_F(IniFileTest, RefusesWhatALineCannotCarry)
{
    IniFile ini(path());
    EXPECT_THROW(ini.writeString(u"S", u"K", QStringLiteral("two\r\nlines")), IniError);
    EXPECT_THROW(ini.writeString(u"S", u"K=", QStringLiteral("v")), IniError);
    EXPECT_THROW(ini.writeString(u"S]", u"K", QStringLiteral("v")), IniError);
    EXPECT_THROW(ini.writeString(u"S", u"", QStringLiteral("v")), IniError);
    EXPECT_TRUE(ini.sections().isEmpty());
}

TEST_F(IniFileTest, UnreadableFileRaises)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.ini")));
    EXPECT_THROW(IniFile ini(path("folder.ini")), IniError);
}

TEST_F(IniFileTest, SaveReplacesTheFileWhole)
{
    writeFileBytes(path(), QByteArray("[Long]\r\n") + QByteArray(4000, 'x') + "=1\r\n");
    struct stat before
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &before), 0);
    IniFile ini(path());
    ini.eraseSection(u"Long");
    ini.writeString(u"Short", u"K", QStringLiteral("v"));
    ini.save();
    struct stat after
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &after), 0);
    EXPECT_EQ(readFileBytes(path()), QByteArray("[Short]\r\nK=v\r\n"));
    EXPECT_NE(before.st_ino, after.st_ino) << "written in place instead of replaced";
}

TEST_F(IniFileTest, FailedSaveLeavesTheOldFile)
{
    const QByteArray old = "[Keep]\r\nK=old\r\n";
    writeFileBytes(path(), old);
    IniFile ini(path());
    ini.writeBytes(u"Big", u"Value", QByteArray(64 * 1024, 'b'));

    // Files of this process may not grow past 1 KiB: the write fails half-way.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(ini.save(), IniError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(readFileBytes(path()), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"test.ini"})) << "a temporary file was left";
}

} // namespace
