#include "services/backup/yedekdosyalari.h"

#include "platform/data/field.h"
#include "platform/text/cp1254.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::backup;

namespace {

TEST(YedekDosyalari, StampKeepsLeadingZerosSoDifferentMomentsNeverShareAFolder)
{
    EXPECT_EQ(TarihCevir(QDate(2011, 3, 1), QTime(9, 5)), QStringLiteral("20110301_0905"));
    EXPECT_EQ(TarihCevir(QDate(2011, 11, 2), QTime(23, 59)), QStringLiteral("20111102_2359"));
    // Without the zeros each pair gave one stamp ("2011111_115").
    EXPECT_NE(TarihCevir(QDate(2011, 1, 11), QTime(1, 15)), TarihCevir(QDate(2011, 11, 1), QTime(11, 5)));
    // Runs in time order list in that order.
    EXPECT_LT(TarihCevir(QDate(2011, 3, 9), QTime(0, 0)), TarihCevir(QDate(2011, 11, 2), QTime(0, 0)));
}

TEST(YedekDosyalari, NewRunFolderNeverReusesAnEarlierOne)
{
    QTemporaryDir dir;
    const QString damga = QStringLiteral("20110301_0905");
    EXPECT_EQ(yeniCalismaKlasoru(dir.path(), damga), dir.filePath(damga));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(damga)));
    EXPECT_EQ(yeniCalismaKlasoru(dir.path(), damga), dir.filePath(damga + QStringLiteral("_2")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(damga + QStringLiteral("_2"))));
    EXPECT_EQ(yeniCalismaKlasoru(dir.path() + u'/', damga), dir.filePath(damga + QStringLiteral("_3")));
}

TEST(YedekDosyalari, BackupFileNamesMapBackToTheDatabaseFiles)
{
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"/veri/DATA.FDB", "DATA.IBK", "FDB"},
        {"/veri/DOSYA.FDB", "DOSYA.IBK", "FDB"},
        {"/veri/A.DB", ".IBK", "DB"},
        {"/veri/OLD.GDB", "OLD.IBK", "GDB"},
    };
    for (const auto& [veritabani, yedek, uzanti] : cases) {
        EXPECT_EQ(yedekDosyasiAdi(veritabani), yedek);
        if (yedek != QLatin1String(".IBK")) {
            EXPECT_EQ(geriYuklemeHedefi(QStringLiteral("/veri"), QStringLiteral("/yedek/x/") + yedek, uzanti),
                      veritabani);
        }
    }
    EXPECT_EQ(bilgiDosyasiAdi(QStringLiteral("20110301_0905")), QStringLiteral("BACKUP_20110301_0905.IBD"));
}

// The list shows its dates and times as the rest of the program does, whatever
// the computer's own locale (the C locale wrote "13 Dec 2026").
TEST(YedekDosyalari, DateAndTimeTextsAreThoseOfTheProgram)
{
    const zv::data::DisplayFormats onceki = zv::data::displayFormats();
    zv::data::setDisplayFormats(
        {QStringLiteral("dd.MM.yyyy"), QStringLiteral("hh:mm:ss"), QStringLiteral("dd.MM.yyyy hh:mm:ss"), u',', u'.'});
    EXPECT_EQ(tarihMetni(QDate(2026, 12, 13)), QStringLiteral("13.12.2026"));
    EXPECT_EQ(tarihMetni(QDate(2011, 3, 1)), QStringLiteral("01.03.2011"));
    EXPECT_EQ(saatMetni(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    zv::data::setDisplayFormats(onceki);
}

TEST(YedekDosyalari, InformationListIsFiveCp1254LinesWithCrLf)
{
    QTemporaryDir dir;
    const QString dosya = dir.filePath(QStringLiteral("BACKUP_1.IBD"));
    const YedekBilgisi bilgi{kManuelYedekleme, QStringLiteral("01.03.2011"), QStringLiteral("09:05:07"),
                             QStringLiteral("/veri/Şirket"), QStringLiteral("/yedek/20110301_0905")};
    yedekBilgisiYaz(dosya, bilgi);
    QFile okunan(dosya);
    ASSERT_TRUE(okunan.open(QIODevice::ReadOnly));
    EXPECT_EQ(okunan.readAll(),
              zv::text::toCp1254(QStringLiteral("Manuel Yedekleme\r\n01.03.2011\r\n09:05:07\r\n"
                                                "/veri/Şirket\r\n/yedek/20110301_0905\r\n")));
    const YedekBilgisi geri = yedekBilgisiOku(dosya);
    EXPECT_EQ(QStringList({geri.tur, geri.tarih, geri.saat, geri.kaynak, geri.hedef}),
              QStringList({bilgi.tur, bilgi.tarih, bilgi.saat, bilgi.kaynak, bilgi.hedef}));

    QFile kisa(dir.filePath(QStringLiteral("KISA.IBD")));
    ASSERT_TRUE(kisa.open(QIODevice::WriteOnly));
    kisa.write("Manuel Yedekleme\r\n01.03.2011\r\n09:05:07\r\n/veri\r\n");
    kisa.close();
    EXPECT_THROW(yedekBilgisiOku(kisa.fileName()), std::runtime_error);
    EXPECT_THROW(yedekBilgisiOku(dir.filePath(QStringLiteral("YOK.IBD"))), std::runtime_error);
}

} // namespace
