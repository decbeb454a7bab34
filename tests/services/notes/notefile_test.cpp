#include "services/notes/eskinot.h"
#include "services/notes/notefile.h"

#include "platform/text/cp1254.h"
#include "tests/support/filebytes.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace zv::notes;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

TEST(NoteFile, WritesCp1254LinesWithCrLfAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("alt/not.INI");
    writeFileBytes(path, "YABANCI=kal" + zv::text::toCp1254("sın") + "\nd_alarm=0\n");
    NoteFile note = NoteFile::load(path);
    note.setValue(kAlarm, "-1"); // found whatever its case, written as named
    note.setValue(kNot, EncodeLineBreak("İlk satır\r\nŞimdi ikinci"));
    note.save(path);

    EXPECT_EQ(readFileBytes(path),
              "YABANCI=kal" + zv::text::toCp1254("sın")
                  + "\r\nD_ALARM=-1\r\nD_NOT=" + zv::text::toCp1254("İlk satır^MŞimdi ikinci") + "\r\n");
    const NoteValues values = readNote(NoteFile::load(path));
    EXPECT_TRUE(values.alarm);
    EXPECT_EQ(values.text, "İlk satır\r\nŞimdi ikinci");
    EXPECT_THROW(NoteFile::load(dir.filePath("yok.INI")), NoteFileError);
}

TEST(NoteFile, MissingValuesTakeTheirDefaults)
{
    const NoteValues values = readNote(NoteFile());
    EXPECT_EQ(values.top, 0);
    EXPECT_EQ(values.left, 0);
    EXPECT_EQ(values.date, 0.0);
    EXPECT_EQ(values.hour, "8");
    EXPECT_EQ(values.minute, "0");
    EXPECT_TRUE(values.alarm);
    EXPECT_TRUE(values.shown);
    EXPECT_TRUE(values.text.isEmpty());
}

TEST(NoteFile, BooleansLineBreaksAndDates)
{
    struct Case
    {
        const char* text;
        bool fallback;
        bool expected;
    };
    for (const Case& c :
         {Case{"-1", false, true}, Case{"0", true, false}, Case{"True", false, true}, Case{"False", true, false},
          Case{"true", false, true}, Case{"1", false, true}, Case{"evet", true, true}, Case{"", false, false}})
        EXPECT_EQ(readBoolean(c.text, c.fallback), c.expected) << c.text;

    EXPECT_EQ(EncodeLineBreak("a\r\nb\rc\nd"), "a^Mb^Mc^Md");
    EXPECT_EQ(DecodeLineBreak("a^Mb^M"), "a\r\nb\r\n");

    EXPECT_EQ(dateValue(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(dateValue(QDate(2024, 3, 5)), 45356.0);
    EXPECT_EQ(dateOfValue(45356.75), QDate(2024, 3, 5));
    EXPECT_EQ(formatDateValue(45356), "45356");
    EXPECT_EQ(formatDateValue(45356.5), "45356,5");
    EXPECT_EQ(parseDateValue("45356,5"), 45356.5);
    EXPECT_EQ(parseDateValue("45356.5"), 45356.5);
    EXPECT_FALSE(parseDateValue("x"));
}

TEST(NoteFile, NamesComeFromTheMoment)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9, 4));
    EXPECT_EQ(NotDosyaAdi(moment, 7), "20240305_07080904_07.INI");
    EXPECT_EQ(NotDosyaAdi(QDateTime(QDate(2024, 11, 25), QTime(23, 59, 58, 123)), 9999), "20241125_235958123_9999.INI");
}

TEST(NoteFile, ANewNoteNeverTakesTheNameOfAnExistingOne)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/notlar/";
    writeFileBytes(folder + "A.INI", "D_NOT=eski\r\n");
    QStringList names{"A.INI", "A.INI", "B.INI"};
    const QString path = yeniNotDosyasi(folder, [&] { return names.takeFirst(); });
    EXPECT_EQ(path, folder + "B.INI");
    EXPECT_EQ(readFileBytes(folder + "A.INI"), "D_NOT=eski\r\n");

    // Names drawn from the clock in a quick row still give one file each.
    QStringList made;
    for (int i = 0; i < 50; ++i)
        made << yeniNotDosyasi(folder);
    made.removeDuplicates();
    EXPECT_EQ(made.size(), 50);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 52);
}

TEST(NoteFile, ANotesFolderWithoutDelimiterPutsTheFilesBesideIt)
{
    QTemporaryDir dir;
    const QString path = yeniNotDosyasi(dir.path() + "/notlar");
    EXPECT_EQ(QFileInfo(path).absolutePath(), dir.path());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("notlar20"));
}

class OldNotes : public ::testing::Test
{
protected:
    QString oldFile() const { return dir.filePath("NOTLAR.DAT"); }
    QString folder() const { return dir.path() + "/Notlar/"; }
    QStringList noteFiles() const { return QDir(folder()).entryList({"*.INI"}, QDir::Files); }

    static QByteArray twoRecords()
    {
        EskiNot first{120, 340, 45356, 0.5 + 30.0 / 1440, true, "Fatura son gün"};
        EskiNot second{5, 6, 45357.25, 45357 + 8.0 / 24 + 5.0 / 1440, false, "Şubeyi ara"};
        return eskiNotKaydi(first) + eskiNotKaydi(second);
    }

    QTemporaryDir dir;
};

TEST_F(OldNotes, TwoRecordsGiveTwoNoteFilesAndTheOldFileGoes)
{
    writeFileBytes(oldFile(), twoRecords());
    ASSERT_TRUE(EskiNotlariCevir(oldFile(), folder()));
    EXPECT_FALSE(QFileInfo::exists(oldFile()));
    const QStringList files = noteFiles();
    ASSERT_EQ(files.size(), 2);

    QStringList seen;
    for (const QString& name : files) {
        const NoteFile note = NoteFile::load(folder() + name);
        EXPECT_FALSE(note.value(kGoster));
        seen << note.lines().join("|");
    }
    seen.sort();
    EXPECT_EQ(seen,
              (QStringList{
                  "D_UST=120|D_SOL=340|D_TARIH=45356|D_SAAT1=12|D_SAAT2=30|D_ALARM=-1|D_NOT=Fatura son gün",
                  "D_UST=5|D_SOL=6|D_TARIH=45357,25|D_SAAT1=08|D_SAAT2=05|D_ALARM=0|D_NOT=Şubeyi ara",
              }));
}

TEST_F(OldNotes, ARecordThatCannotBeReadKeepsTheOldFileAndWritesNothing)
{
    const QByteArray bytes = twoRecords() + QByteArray(100, 'x');
    writeFileBytes(oldFile(), bytes);
    EXPECT_FALSE(EskiNotlariCevir(oldFile(), folder()));
    EXPECT_EQ(readFileBytes(oldFile()), bytes);
    EXPECT_TRUE(noteFiles().isEmpty());
}

TEST_F(OldNotes, NotesThatCannotBeWrittenKeepTheOldFile)
{
    writeFileBytes(oldFile(), twoRecords());
    // A file stands where the notes folder should be made.
    writeFileBytes(dir.filePath("Notlar"), "engel");
    EXPECT_FALSE(EskiNotlariCevir(oldFile(), folder()));
    EXPECT_EQ(readFileBytes(oldFile()), twoRecords());
}

TEST_F(OldNotes, AnOldFileThatCannotBeOpenedIsAnErrorAndStays)
{
    EXPECT_FALSE(EskiNotlariCevir(oldFile(), folder())); // missing: nothing to do
    QDir().mkpath(oldFile());                            // exists, but no file to open
    EXPECT_THROW(EskiNotlariCevir(oldFile(), folder()), NoteFileError);
    EXPECT_TRUE(QFileInfo::exists(oldFile()));
}

} // namespace
