#include "services/maintenance/dosyabakimi.h"
#include "services/maintenance/kvfbbacresf.h"
#include "services/maintenance/kvfbutil.h"
#include "tests/services/backup/veritabanlari.h"

#include "platform/text/cp1254.h"
#include "platform/widgets/messagebox.h"
#include "tests/support/messageboxes.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

#include <QTest>

#include <gtest/gtest.h>

using namespace zv::maintenance;
using zv::test::satirlar;
using zv::test::VeritabaniKlasoru;

namespace {

using Kutular = zv::test::MessageBoxRecorder;

QStringList logSatirlari(const QString& dosya)
{
    QFile log(dosya);
    if (!log.open(QIODevice::ReadOnly))
        return {QStringLiteral("<yok>")};
    const QByteArray icerik = log.readAll();
    if (icerik.isEmpty())
        return {};
    EXPECT_TRUE(icerik.endsWith("\r\n"));
    return zv::text::fromCp1254(icerik.chopped(2)).split(QStringLiteral("\r\n"));
}

TEST(Bakim, BackupAndRestoreFileNames)
{
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"/v/DATA.FDB", "/v/DATA.FBK", "/v/DATA.FDB2"},
        {"/v/kucuk.fdb", "/v/kucuk.FBK", "/v/kucuk.fdb2"},
        {"/v/OLD.GDB", "/v/OLD.GBK", "/v/OLD.GDB2"},
    };
    for (const auto& [veritabani, yedek, kopya] : cases) {
        EXPECT_EQ(bakimYedekDosyasi(QString::fromLatin1(veritabani)), QString::fromLatin1(yedek));
        EXPECT_EQ(bakimGeriYuklemeDosyasi(QString::fromLatin1(veritabani)), QString::fromLatin1(kopya));
    }
}

TEST(Bakim, FailedRestoreKeepsTheOriginalAndTheEntryTicked)
{
    VeritabaniKlasoru v;
    const QString data = v.yol(QStringLiteral("DATA.FDB"));
    const QString dosya = v.yol(QStringLiteral("DOSYA.FDB"));
    const QStringList dataSatirlari = satirlar(data);
    const QStringList dosyaSatirlari = satirlar(dosya);
    // A folder where DOSYA.FDB's restored copy should go makes its restore fail.
    ASSERT_TRUE(QDir().mkpath(dosya + u'2'));

    Kutular kutular;
    TKVFBBacResF form;
    form.baglanti = zv::test::gomuluServis();
    form.logDosyasi = v.yol(QStringLiteral("DBRepair.Log"));
    QStringList sorular;
    form.OnSoruGoster = [&](const QString& soru, const QString& baslik, int) {
        sorular << baslik + u'|' + soru;
        return QMessageBox::Yes;
    };
    QStringList acilanlar;
    form.logAc = [&](const QString& log) { acilanlar << log; };
    form.setDosyalar(TKVFBUtil::sunulacakDosyalar(v.klasor(), {dosya, data}));
    form.BaslaClick();
    // The files are rebuilt on a worker thread; the form takes no input meanwhile.
    EXPECT_FALSE(form.isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.calisiyor(); }, 120000));
    EXPECT_TRUE(form.isEnabled());

    ASSERT_EQ(sorular.size(), 2);
    EXPECT_EQ(sorular[0], QStringLiteral("Soru|Veritabanı bakımına başlanılacaktır.\r\nDevam etmek istiyor musunuz?"));
    EXPECT_TRUE(sorular[1].contains(QStringLiteral("emin olun!..\r\nAksi takdirde")));
    const QStringList log = logSatirlari(form.logDosyasi);
    ASSERT_EQ(log.size(), 6) << log.join('\n').toStdString();
    EXPECT_EQ(log.mid(0, 5),
              QStringList({data, "Yedekleniyor : OK...", "Geri Yukleniyor : OK...", dosya, "Yedekleniyor : OK..."}));
    EXPECT_TRUE(log[5].startsWith(QStringLiteral("Geri Yukleniyor : ")));
    EXPECT_FALSE(log[5].endsWith(QStringLiteral("OK...")));
    EXPECT_EQ(form.dosyaListesi()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.dosyaListesi()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(acilanlar, QStringList({form.logDosyasi}));
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_EQ(kutular.boxes[0].text,
              QStringLiteral("Dikkat : Bazı veritabanlarının bakımı tamamlanamadı.\r\n"
                             "Lütfen yetkili satıcınızla irtibat kurunuz."));
    EXPECT_EQ(kutular.boxes[1].text,
              QStringLiteral("Veritabanı bakımı işlemi tamamlandı.\r\nBakım log dosyası \"") + form.logDosyasi
                  + QStringLiteral("\" olarak kaydedildi."));

    // Both databases open with their rows; no backup or copy is left behind.
    EXPECT_EQ(satirlar(data), dataSatirlari);
    EXPECT_EQ(satirlar(dosya), dosyaSatirlari);
    EXPECT_EQ(QDir(v.klasor()).entryList({QStringLiteral("*.FBK"), QStringLiteral("DATA.FDB2")}, QDir::Files),
              QStringList());
}

TEST(Bakim, FailedBackupEndsTheFilesLinesAndNothingTickedWritesAnEmptyLog)
{
    VeritabaniKlasoru v;
    const QString bozuk = v.yol(QStringLiteral("BOZUK.GDB"));
    {
        QFile dosya(bozuk);
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
        dosya.write(QByteArray(8192, 'x'));
    }
    QStringList log;
    EXPECT_FALSE(dosyaBakimi(zv::test::gomuluServis(), bozuk, log, {}));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], bozuk);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("Yedekleniyor : ")));
    EXPECT_TRUE(QFile::exists(bozuk));
    EXPECT_FALSE(QFile::exists(v.yol(QStringLiteral("BOZUK.GBK"))));

    Kutular kutular;
    TKVFBBacResF form;
    form.baglanti = zv::test::gomuluServis();
    form.logDosyasi = v.yol(QStringLiteral("DBRepair.Log"));
    form.OnSoruGoster = [](const QString&, const QString&, int) { return QMessageBox::Yes; };
    form.logAc = [](const QString&) { FAIL() << "the log opens only after a failure"; };
    form.setDosyalar(TKVFBUtil::sunulacakDosyalar(v.kok(), {}));
    EXPECT_EQ(form.dosyaListesi()->count(), 3); // BOZUK.GDB first, then the two FDB files
    form.TumunuSec(false);
    form.BaslaClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.calisiyor(); }, 120000));
    EXPECT_TRUE(logSatirlari(form.logDosyasi).isEmpty());
    EXPECT_EQ(kutular.boxes.size(), 1);
}

TEST(Bakim, NoToEitherQuestionStopsBeforeAnything)
{
    VeritabaniKlasoru v;
    for (int hayir = 0; hayir < 2; ++hayir) {
        TKVFBBacResF form;
        form.baglanti = zv::test::gomuluServis();
        form.logDosyasi = v.yol(QStringLiteral("DBRepair.Log"));
        int soru = 0;
        form.OnSoruGoster = [&](const QString&, const QString&, int) {
            return soru++ == hayir ? QMessageBox::No : QMessageBox::Yes;
        };
        form.setDosyalar({v.yol(QStringLiteral("DATA.FDB"))});
        form.BaslaClick();
        EXPECT_EQ(soru, hayir + 1);
        EXPECT_FALSE(QFile::exists(form.logDosyasi));
    }
}

} // namespace
