#include "services/news/haberayar.h"
#include "services/news/haberistek.h"

#include "tests/support/filebytes.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace zv::news;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

QString md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

TEST(HaberAyar, TheFileIsADigestOverTheBase64OfTheLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("haberayar.ini");
    HaberAyar ayar(HaberAyar::varsayilan());
    ayar.ata("HABERLINK", "http://ornek.com.tr/haber?ş=1");
    ASSERT_TRUE(ayar.kaydet(path));

    const QList<QByteArray> lines = readFileBytes(path).split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines, each ended by CR LF
    EXPECT_TRUE(lines[2].isEmpty());
    const QByteArray body = lines[1].chopped(1);
    EXPECT_EQ(lines[0], md5(body + "\r\n").toLatin1() + "\r");
    const QByteArray text = QByteArray::fromBase64(body);
    EXPECT_TRUE(text.startsWith("KORVEDANHABERAYAR\r\nKONTROLYIL=-1\r\n"));
    EXPECT_TRUE(
        text.endsWith("HABERLINK=http://ornek.com.tr/haber?\xFE=1\r\nHABERGENISLIK=650\r\nHABERYUKSEKLIK=400\r\n"));

    EXPECT_EQ(HaberAyar::yukle(path).lines(), ayar.lines());
}

TEST(HaberAyar, ADamagedFileGivesTheDefaultState)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("haberayar.ini");
    HaberAyar ayar(HaberAyar::varsayilan());
    ayar.ata("HABERSURUM", "9");
    const QByteArray good = HaberAyar::dosyaIcerigi(ayar.lines());
    const QByteArray body = good.split('\n')[1].chopped(1);
    auto signedBody = [](const QByteArray& line) { return md5(line + "\r\n").toLatin1() + "\r\n" + line + "\r\n"; };

    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"second line edited", good.left(good.size() - 6) + "AAAA\r\n"},
        {"digest edited", "0" + good.mid(1)},
        {"one line only", body + "\r\n"},
        {"three lines", good + "X\r\n"},
        {"foreign header", signedBody(QByteArray("BASKA\r\nHABERSURUM=9\r\n").toBase64())},
        {"not Base64", signedBody("!!!not base64!!!")},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        writeFileBytes(path, c.bytes);
        EXPECT_EQ(HaberAyar::yukle(path).lines(), HaberAyar::varsayilan()) << c.what;
    }
    writeFileBytes(path, good);
    EXPECT_EQ(HaberAyar::yukle(path).deger("HABERSURUM"), "9");
    EXPECT_EQ(HaberAyar::yukle(dir.filePath("yok.ini")).lines(), HaberAyar::varsayilan());
}

TEST(HaberAyar, DerivedDatesAndTimes)
{
    const QDate today(2024, 3, 5);
    const QDateTime now(today, QTime(12, 0));
    HaberAyar ayar(HaberAyar::varsayilan());
    EXPECT_EQ(ayar.sonKontrolTarihi(today), today.addDays(-100));
    EXPECT_EQ(ayar.kontrolAraligi(), 3);
    EXPECT_EQ(ayar.gosterZamani(now), now.addSecs(-3600));

    ayar.ata("KONTROLYIL", "2024");
    ayar.ata("KONTROLAY", "2");
    ayar.ata("KONTROLGUN", "30");
    EXPECT_EQ(ayar.sonKontrolTarihi(today), today.addDays(-100)); // no such date
    ayar.ata("KONTROLGUN", "28");
    EXPECT_EQ(ayar.sonKontrolTarihi(today), QDate(2024, 2, 28));

    for (const auto& [text, days] : {std::pair{"0", 1}, {"x", 3}, {"7", 7}, {"", 3}}) {
        ayar.ata("KONTROLARALIK", text);
        EXPECT_EQ(ayar.kontrolAraligi(), days) << text;
    }

    struct Case
    {
        QDateTime moment;
        QDateTime expected;
    };
    const Case cases[] = {
        {now.addSecs(90 * 60), now.addSecs(90 * 60)},
        {now.addSecs(-5 * 3600), now.addSecs(-5 * 3600)},
        {now.addSecs(24 * 3600 + 30 * 60), now.addSecs(24 * 3600 + 30 * 60)}, // 24 whole hours
        {now.addSecs(25 * 3600), now.addSecs(-3600)},
        {now.addDays(2), now.addSecs(-3600)},
        {now.addDays(-2), now.addSecs(-3600)},
    };
    for (const Case& c : cases) {
        ayar.zamanAta("BAGLANTI", c.moment);
        EXPECT_EQ(ayar.baglantiZamani(now), c.expected) << c.moment.toString().toStdString();
    }
    ayar.ata("BAGLANTIAY", "13");
    EXPECT_EQ(ayar.baglantiZamani(now), now.addSecs(-3600));
    ayar.ata("BAGLANTIAY", "abc");
    EXPECT_EQ(ayar.baglantiZamani(now), now.addSecs(-3600));
}

TEST(HaberIstek, FieldsAndReplies)
{
    HaberAyar ayar(HaberAyar::varsayilan());
    ayar.ata("HABERLINK", "http://ornek.com.tr/h");
    ayar.ata("HABERSURUM", "12");
    const FormAlanlari fields = haberIstekAlanlari(ayar, "ZLT7", "s1.02.01");
    EXPECT_EQ(fields,
              (FormAlanlari{{"komut", "HABER"},
                            {"programkodu", "ZLT7"},
                            {"programsurumu", "s1.02.01"},
                            {"haberlink", md5("http://ornek.com.tr/h")},
                            {"habersurum", "12"},
                            {"dataversiyon", "1"}}));
    EXPECT_EQ(haberIstekAlanlari(HaberAyar(HaberAyar::varsayilan()), "", "")[3].second,
              "D41D8CD98F00B204E9800998ECF8427E"); // MD5 of the empty link

    EXPECT_EQ(cevapSatirlari("DURUM=OK<br>GOSTER=1<br><br>HABERLINK=http://a/b\r\n"),
              (QStringList{"DURUM=OK", "GOSTER=1", "HABERLINK=http://a/b"}));
    struct Case
    {
        const char* reply;
        bool counts;
    };
    for (const Case& c : {Case{"DURUM=OK", true}, Case{"GOSTER=0<br>DURUM=OK<br>", true}, Case{"ERROR DURUM=OK", false},
                          Case{"DURUM=HATA", false}, Case{"", false}, Case{"GOSTER=1", false}, Case{"DURUM=ok", false}})
        EXPECT_EQ(cevapGecerli(c.reply), c.counts) << c.reply;
}

TEST(HaberIstek, OnlyHttpAndHttpsAddressesOpen)
{
    struct Case
    {
        const char* address;
        bool opens;
    };
    for (const Case& c :
         {Case{"http://ornek.com.tr/haber", true}, Case{"HTTPS://ornek.com.tr/h?a=1", true},
          Case{" https://ornek.com.tr ", true}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"ftp://ornek.com.tr/x", false}, Case{"http://", false}, Case{"ornek.com.tr/haber", false},
          Case{"C:\\Windows\\notepad.exe", false}, Case{"", false}})
        EXPECT_EQ(haberAdresiAcilabilir(c.address), c.opens) << c.address;
}

} // namespace
