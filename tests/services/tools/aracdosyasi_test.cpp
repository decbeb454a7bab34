/*
 * Checks the files that keep the tools menu's entries, from the bytes of one record up to loading
 * and saving both lists through TKvAraclar. The helpers build the expected bytes independently of
 * the code under test, so a change of layout on either side shows up. Fixed entries are defined in
 * code and take just a shortcut and a path from their file, while user entries come wholly from
 * theirs. The later tests cover cut, damaged, oversized and unopenable files, which must stay on
 * disk and still yield the sound records at their front.
 */
#include "services/tools/aracdosyasi.h"
#include "services/tools/kvaraclar.h"
#include "tests/support/filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

using namespace zv::tools;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

namespace {

// A short string field as the record holds it: length byte, text, zeros.
QByteArray field(const QByteArray& text, int size)
{
    QByteArray bytes(size + 1, '\0');
    bytes[0] = char(text.size());
    bytes.replace(1, text.size(), text);
    return bytes;
}

// Builds one record of 380 bytes: caption at 0, hint at 101, two zero bytes at 202, the image
// number at 204, shortcut at 208 and file at 229. Each text takes one byte more than its size for
// the length, so 101 + 101 + 2 + 4 + 21 + 151 = 380. Texts are passed as the bytes of the file's
// single-byte Turkish encoding, not as UTF-8.
QByteArray record(const QByteArray& caption, const QByteArray& hint, qint32 image, const QByteArray& shortcut,
                  const QByteArray& file)
{
    QByteArray bytes = field(caption, 100) + field(hint, 100) + QByteArray(2, '\0');
    char number[4];
    // The number is stored low byte first whatever the machine's own byte order is.
    qToLittleEndian(image, number);
    bytes += QByteArray(number, 4) + field(shortcut, 20) + field(file, 150);
    return bytes;
}

TAraclarItem entry(const QString& caption, const QString& shortcut, const QString& file, int image = -1)
{
    TAraclarItem item;
    item.Caption = caption;
    item.ShortCut = shortcut;
    item.FileName = file;
    item.ImageIndex = image;
    return item;
}

class ToolsFiles : public ::testing::Test
{
protected:
    QString sbt() const { return dir.filePath(QStringLiteral("AraclarSabit.Ini")); }
    QString tnm() const { return dir.filePath(QStringLiteral("AraclarTanim.Ini")); }

    // A component with four fixed entries, as the main window defines them.
    void setUpComponent(TKvAraclar& araclar) const
    {
        araclar.SbtFileName = sbt();
        araclar.TnmFileName = tnm();
        // Entry 2 has a shortcut of its own and entries 0 and 3 a path, so the tests can tell a
        // value kept from the definition from one read out of a file.
        araclar.Sabitler.Add() = entry(QStringLiteral("Yedekleme Aracı"), {}, QStringLiteral("/opt/a"), 3);
        araclar.Sabitler.Add() = entry(QStringLiteral("Kur Bilgisi"), {}, {}, 4);
        araclar.Sabitler.Add() = entry(QStringLiteral("Hesap Makinesi"), QStringLiteral("Ctrl+F10"), {}, 5);
        araclar.Sabitler.Add() = entry(QStringLiteral("Dil Düzenleyici"), {}, QStringLiteral("/opt/d"), 6);
    }

    QTemporaryDir dir;
};

} // namespace

TEST(ToolsRecord, ByteLayoutTurkishTextAndCuts)
{
    TAraclarItem item = entry(QStringLiteral("Araç Çizelgesi"), QStringLiteral("Ctrl+Shift+F5"),
                              QStringLiteral("/usr/bin/gnome-calculator"), -1);
    item.Hint = QStringLiteral("İpucu");
    const QByteArray bytes = aracKaydiYaz(item);
    ASSERT_EQ(bytes.size(), 380);
    // Turkish letters take one byte each, such as E7 for ç and DD for İ, so a text's length byte
    // equals its number of characters.
    EXPECT_EQ(bytes, record("Ara\xE7 \xC7izelgesi", "\xDDpucu", -1, "Ctrl+Shift+F5", "/usr/bin/gnome-calculator"));
    EXPECT_EQ(aracKaydiOku(bytes), item);

    // Texts longer than their field are cut: 120 characters keep their first 100.
    const QString longCaption = QString(100, u'a') + QString(20, u'b');
    // The shortcut has 23 characters and loses its last three, "F12"; the path goes from 160 to
    // 150. 70000 does not fit into 16 bits, so it shows that all four bytes of the number are
    // used.
    const TAraclarItem cut = entry(longCaption, QStringLiteral("Ctrl+Alt+Shift+Meta+F12"), QString(160, u'/'), 70000);
    const QByteArray cutBytes = aracKaydiYaz(cut);
    EXPECT_EQ(cutBytes, record(QByteArray(100, 'a'), "", 70000, "Ctrl+Alt+Shift+Meta+", QByteArray(150, '/')));
    EXPECT_EQ(aracKaydiOku(cutBytes).Caption, QString(100, u'a'));
}

// Decoding a single record limits the length byte to the field's size. Reading a file is stricter
// and takes such a byte as damage, as a later test shows.
TEST(ToolsRecord, OverlongLengthByteReadsTheWholeField)
{
    QByteArray bytes = record("abc", "", 0, "", "");
    bytes[0] = char(255);
    // Fills the field behind "abc" up to its end: 3 + 97 = 100 characters. Were 255 believed, the
    // text would run on into the hint and the fields after it.
    bytes.replace(1 + 3, 97, QByteArray(97, 'x'));
    EXPECT_EQ(aracKaydiOku(bytes).Caption, QStringLiteral("abc") + QString(97, u'x'));
}

TEST_F(ToolsFiles, SavedFilesHoldOneRecordPerEntryInOrder)
{
    TKvAraclar araclar;
    setUpComponent(araclar);
    araclar.Tanimlar.Add() =
        entry(QStringLiteral("Not Defteri"), QStringLiteral("Ctrl+N"), QStringLiteral("/usr/bin/gedit"));
    araclar.Tanimlar.Add() = entry(QString(120, u'Ş'), {}, QStringLiteral("/x"));
    araclar.AraclarKaydet();

    EXPECT_EQ(readFileBytes(sbt()),
              record("Yedekleme Arac\xFD", "", 3, "", "/opt/a") + record("Kur Bilgisi", "", 4, "", "")
                  + record("Hesap Makinesi", "", 5, "Ctrl+F10", "")
                  + record("Dil D\xFCzenleyici", "", 6, "", "/opt/d"));
    EXPECT_EQ(readFileBytes(tnm()),
              record("Not Defteri", "", -1, "Ctrl+N", "/usr/bin/gedit")
                  + record(QByteArray(100, '\xDE'), "", -1, "", "/x"));

    // Without a file name nothing is written.
    TKvAraclar unnamed;
    unnamed.SbtFileName = QStringLiteral("  ");
    unnamed.Tanimlar.Add() = entry(QStringLiteral("x"), {}, {});
    unnamed.AraclarKaydet();
    // The two files counted are the ones the first component saved.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// Records are matched to fixed entries by position, not by caption. The file has five records for
// four entries, so the last one has nowhere to go and must not add an entry.
TEST_F(ToolsFiles, FixedEntriesTakeOnlyShortcutAndPathAndIgnoreSurplusRecords)
{
    writeFileBytes(sbt(),
                   record("Other", "Hint", 9, "Ctrl+1", "/bin/one") + record("", "", 0, "", "")
                       + record("X", "", 0, "F4", "/bin/three") + record("", "", 0, "", "/bin/four")
                       + record("Surplus", "", 0, "F9", "/bin/five"));
    TKvAraclar araclar;
    setUpComponent(araclar);
    araclar.AraclarOku();
    ASSERT_EQ(araclar.Sabitler.Count(), 4);
    EXPECT_EQ(araclar.Sabitler.Items(0),
              entry(QStringLiteral("Yedekleme Aracı"), QStringLiteral("Ctrl+1"), QStringLiteral("/bin/one"), 3));
    // An empty path in the record is taken over too; it does not mean "keep the old one".
    EXPECT_EQ(araclar.Sabitler.Items(1).FileName, QString());
    EXPECT_EQ(araclar.Sabitler.Items(2),
              entry(QStringLiteral("Hesap Makinesi"), QStringLiteral("F4"), QStringLiteral("/bin/three"), 5));
    // This record has no caption, which is no damage in the fixed entries' file, because its
    // captions are not used.
    EXPECT_EQ(araclar.Sabitler.Items(3).FileName, QStringLiteral("/bin/four"));
    EXPECT_TRUE(araclar.Tanimlar.isEmpty());
}

TEST_F(ToolsFiles, FixedShortcutSurvivesARestart)
{
    {
        TKvAraclar araclar;
        setUpComponent(araclar);
        araclar.Sabitler.Items(1).ShortCut = QStringLiteral("Ctrl+K");
        araclar.Sabitler.Items(1).Caption = QStringLiteral("Changed");
        araclar.AraclarKaydet();
    }
    TKvAraclar restarted;
    setUpComponent(restarted);
    restarted.AraclarOku();
    EXPECT_EQ(restarted.Sabitler.Items(1).ShortCut, QStringLiteral("Ctrl+K"));
    // The changed caption was saved, but loading ignores it and the caption set in code stands.
    EXPECT_EQ(restarted.Sabitler.Items(1).Caption, QStringLiteral("Kur Bilgisi"));
}

TEST_F(ToolsFiles, UserEntriesReplaceTheListWithAllFields)
{
    writeFileBytes(tnm(),
                   record("Bir", "ipucu", 2, "Ctrl+B", "/b")
                       + record("\xDD"
                                "ki",
                                "", -1, "", "/i"));
    TKvAraclar araclar;
    setUpComponent(araclar);
    // This entry must vanish on loading: the records replace the list and are not appended to it.
    araclar.Tanimlar.Add() = entry(QStringLiteral("old"), {}, {});
    araclar.AraclarOku();
    ASSERT_EQ(araclar.Tanimlar.Count(), 2);
    TAraclarItem first = entry(QStringLiteral("Bir"), QStringLiteral("Ctrl+B"), QStringLiteral("/b"), 2);
    first.Hint = QStringLiteral("ipucu");
    EXPECT_EQ(araclar.Tanimlar.Items(0), first);
    EXPECT_EQ(araclar.Tanimlar.Items(1).Caption, QStringLiteral("İki"));

    // Missing files leave the lists as they stand.
    QFile::remove(tnm());
    araclar.AraclarOku();
    EXPECT_EQ(araclar.Tanimlar.Count(), 2);
}

// A file cut off inside a record (an interrupted copy, a full disk) is kept, and
// the entries before the damage are used: deleting it would lose every entry.
TEST_F(ToolsFiles, DamagedFilesAreKeptAndTheirWholeRecordsUsed)
{
    // Two whole records and 100 stray bytes make 860 bytes, so two entries can be read. The fixed
    // file has one whole record and 17 stray bytes.
    const QByteArray users = record("Bir", "", -1, "", "/b") + record("Iki", "", -1, "", "/i") + QByteArray(100, 'z');
    const QByteArray fixed = record("", "", 0, "Ctrl+7", "/s") + QByteArray(17, 'q');
    writeFileBytes(tnm(), users);
    writeFileBytes(sbt(), fixed);
    TKvAraclar araclar;
    setUpComponent(araclar);
    araclar.AraclarOku();

    ASSERT_EQ(araclar.Tanimlar.Count(), 2);
    EXPECT_EQ(araclar.Tanimlar.Items(1).Caption, QStringLiteral("Iki"));
    EXPECT_EQ(araclar.Sabitler.Items(0).ShortCut, QStringLiteral("Ctrl+7"));
    // Loading must not rewrite or shorten the files, even though it used just a part of them.
    EXPECT_EQ(readFileBytes(tnm()), users);
    EXPECT_EQ(readFileBytes(sbt()), fixed);

    const AracDosyasiOkuma read = aracDosyasiOku(tnm());
    // tamam is false as soon as some of the file could not be used, even when entries were read;
    // callers must look at both.
    EXPECT_FALSE(read.tamam);
    EXPECT_EQ(read.items.size(), 2);
}

// A damaged user file (a foreign or zero-filled file of many megabytes) is read
// only up to its first damaged record, a sound one only up to the most entries
// a file is read for; each such file leaves one line for the error log.
TEST_F(ToolsFiles, ReadingStopsAtTheFirstDamagedRecordOrAtTheMostEntries)
{
    QByteArray badLength = record("Bozuk", "", -1, "", "/z");
    // Offset 208 is the shortcut's length byte, and 21 is one more than the 20 characters it has
    // room for.
    badLength[208] = char(21); // a shortcut longer than its field
    QByteArray manyEntries;
    // Three entries more than the limit, so stopping at the limit differs from reading to the end.
    for (int i = 0; i < kAracEnCokKayit + 3; ++i)
        manyEntries += record("Araç " + QByteArray::number(i), "", -1, "", "/a");
    const struct
    {
        // Each case gives the bytes at the front, the number of zero bytes behind them, the
        // entries expected and the end of the log line, or null when nothing may be logged.
        const char* name;
        QByteArray front;
        qint64 zerosAfter;
        int entries;
        const char* logged;
    } cases[] = {
        {"zeros after two entries", record("Bir", "", -1, "", "/b") + record("Iki", "", -1, "", "/i"), 38 << 20, 2,
         "3. kayıt bozuk (program adı boş)"},
        {"a length byte beyond its field",
         record("Bir", "", -1, "", "/b") + badLength + record("Son", "", -1, "", "/s"), 0, 1, "2. kayıt bozuk"},
        {"more entries than are read", manyEntries, 0, kAracEnCokKayit, "ilk 256 kayıttan sonrası okunmadı"},
        {"a sound file", record("Bir", "", -1, "", "/b"), 0, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(tnm(), c.front);
        if (c.zerosAfter > 0) {
            QFile file(tnm());
            // Growing a file with resize fills the new part with zeros, so the large block need
            // not be built in memory.
            ASSERT_TRUE(file.resize(c.front.size() + c.zerosAfter));
        }
        TKvAraclar araclar;
        setUpComponent(araclar);
        QStringList log;
        araclar.hataKaydet = [&log](const QString& line) { log << line; };
        araclar.AraclarOku();
        EXPECT_EQ(araclar.Tanimlar.Count(), c.entries);
        if (c.logged) {
            // One line for the whole file, not one per bad record. The fixed entries' file does
            // not exist here, and that alone logs nothing.
            ASSERT_EQ(log.size(), 1);
            EXPECT_TRUE(log.front().startsWith(QStringLiteral("Araçlar menüsü dosyası kısmen okundu: ") + tnm()));
            EXPECT_TRUE(log.front().endsWith(QString::fromUtf8(c.logged))) << log.front().toStdString();
        } else {
            EXPECT_TRUE(log.isEmpty());
        }
        EXPECT_EQ(QFileInfo(tnm()).size(), c.front.size() + c.zerosAfter) << "the file is kept";
    }
}

// A name that cannot be opened as a file (here a folder of that name) leaves
// the list as it was and the name alone.
TEST_F(ToolsFiles, AnUnreadableFileLeavesTheUserEntries)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("AraclarTanim.Ini")));
    TKvAraclar araclar;
    setUpComponent(araclar);
    araclar.Tanimlar.Add() = entry(QStringLiteral("held"), {}, {});
    araclar.AraclarOku();
    ASSERT_EQ(araclar.Tanimlar.Count(), 1);
    EXPECT_EQ(araclar.Tanimlar.Items(0).Caption, QStringLiteral("held"));
    EXPECT_TRUE(QFileInfo(tnm()).isDir());
    EXPECT_FALSE(aracDosyasiOku(tnm()).tamam);
}

TEST_F(ToolsFiles, WriteFailureRaises)
{
    TKvAraclar araclar;
    araclar.TnmFileName = dir.filePath(QStringLiteral("missing/folder/AraclarTanim.Ini"));
    // No fixed file name is set, so the user entries' file is the one that fails. Its missing
    // folders are not created; the failure reaches the caller as an exception.
    EXPECT_THROW(araclar.AraclarKaydet(), std::runtime_error);
}
