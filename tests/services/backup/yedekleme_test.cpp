#include "services/backup/dadootoyedekf.h"
#include "services/backup/kvibotorestoref.h"
#include "services/backup/kvibrestoref.h"
#include "services/backup/kvibyedek.h"
#include "services/backup/kvibyedekf.h"
#include "services/backup/yarimkalan.h"
#include "services/backup/yedekdosyalari.h"
#include "tests/services/backup/veritabanlari.h"
#include "tests/support/fbtestdb.h"
#include "tests/support/messageboxes.h"

#include "platform/core/privatefiles.h"
#include "platform/fb/error.h"
#include "platform/widgets/messagebox.h"

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <sys/stat.h>

using namespace zv::backup;
using zv::test::satirlar;
using zv::test::VeritabaniKlasoru;

namespace {

const QDateTime kSaat(QDate(2011, 3, 1), QTime(9, 5, 7));
const QString kDamga = QStringLiteral("20110301_0905");

using KutuYakalayici = zv::test::MessageBoxRecorder;

void dosyaYaz(const QString& yol, const QByteArray& icerik)
{
    QFile dosya(yol);
    ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
    dosya.write(icerik);
}

QByteArray dosyaOku(const QString& yol)
{
    QFile dosya(yol);
    return dosya.open(QIODevice::ReadOnly) ? dosya.readAll() : QByteArray();
}

// The runs go on on a worker thread: waits until the form's run has ended.
template <typename Form>
bool bitmesiniBekle(const Form& form)
{
    return QTest::qWaitFor([&] { return !form.calisiyor(); }, 120000);
}

// Starts the automatic run and waits until it has ended; its outcome.
bool otoYedekle(TDaDOOtoYedekF& form)
{
    form.OtoYedekle();
    EXPECT_TRUE(bitmesiniBekle(form));
    return form.basarili();
}

void elleYedekle(const VeritabaniKlasoru& v, TKVIBYedekF& form)
{
    form.setKaynakDizin(v.klasor());
    form.setHedefDizin(v.yedekKoku());
    form.setBilgiDizini(v.bilgiKlasoru());
    form.baglanti = zv::test::gomuluServis();
    form.DBUzanti = QStringLiteral("FDB");
    form.saat = [] { return kSaat; };
    form.YedekleClick();
    EXPECT_TRUE(bitmesiniBekle(form));
}

void geriYuklemeFormuHazirla(const VeritabaniKlasoru& v, TKVIBRestoreF& form, int& kapatilan)
{
    form.setBilgiDizini(v.bilgiKlasoru());
    form.baglanti = zv::test::gomuluServis();
    form.DBUzanti = QStringLiteral("FDB");
    form.baglantilar = {[&kapatilan] { ++kapatilan; }, [&kapatilan] { ++kapatilan; }};
}

// Lists the runs of the restore form, which must be one, and starts the
// restore of it.
void tekYedegiGeriYukle(TKVIBRestoreF& form)
{
    form.YedeklemeleriListele();
    ASSERT_EQ(form.yedekListesi()->topLevelItemCount(), 1);
    form.yedekListesi()->setCurrentItem(form.yedekListesi()->topLevelItem(0));
    form.GeriYukleClick();
}

// Files that a restore leaves beside the databases only while it runs.
QStringList artiklar(const VeritabaniKlasoru& v)
{
    return QDir(v.klasor()).entryList({QStringLiteral("*.yeni*"), QStringLiteral("*.eski*")}, QDir::Files);
}

TEST(Yedekleme, ManualBackupThenRestoreFromTheListGivesTheSameRows)
{
    VeritabaniKlasoru v;
    const QStringList data = satirlar(v.yol(QStringLiteral("DATA.FDB")));
    const QStringList dosya = satirlar(v.yol(QStringLiteral("DOSYA.FDB")));
    ASSERT_EQ(data.size(), 20);

    KutuYakalayici kutular;
    {
        TKVIBYedekF form;
        elleYedekle(v, form);
        EXPECT_EQ(form.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    }
    const QString klasor = QDir(v.yedekKoku()).filePath(kDamga);
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files), QStringList({"BACKUP_" + kDamga + ".IBD", "DATA.IBK", "DOSYA.IBK"}));
    const YedekBilgisi bilgi = yedekBilgisiOku(QDir(v.bilgiKlasoru()).filePath("BACKUP_" + kDamga + ".IBD"));
    EXPECT_EQ(bilgi.tur, kManuelYedekleme);
    EXPECT_EQ(bilgi.kaynak, v.klasor());
    EXPECT_EQ(bilgi.hedef, klasor);

    // A second run in the same minute stops unless told to write over it.
    {
        TKVIBYedekF form;
        elleYedekle(v, form);
        EXPECT_EQ(form.durum(), QStringLiteral("Hedef Dizin Mevcut..."));
    }

    // Changes made after the backup are gone after the restore.
    zv::test::calistir(v.yol(QStringLiteral("DATA.FDB")), QStringLiteral("DELETE FROM KAYIT WHERE KODU < 5"));
    zv::test::calistir(v.yol(QStringLiteral("DOSYA.FDB")), QStringLiteral("INSERT INTO KAYIT VALUES (99, 'yeni')"));
    int kapatilan = 0;
    TKVIBRestoreF form;
    geriYuklemeFormuHazirla(v, form, kapatilan);
    form.YedeklemeleriListele();
    QTreeWidget* liste = form.yedekListesi();
    ASSERT_EQ(liste->topLevelItemCount(), 1);
    EXPECT_EQ(liste->topLevelItem(0)->text(0), kManuelYedekleme);
    EXPECT_EQ(liste->topLevelItem(0)->text(4), klasor);
    liste->setCurrentItem(liste->topLevelItem(0));
    form.GeriYukleClick();
    EXPECT_TRUE(bitmesiniBekle(form));
    EXPECT_EQ(kapatilan, 2);
    EXPECT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
    EXPECT_EQ(form.durum(), QStringLiteral("Geri Yükleme işlemi tamamlandı..."));
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DATA.FDB"))), data);
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DOSYA.FDB"))), dosya);
    EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();
}

TEST(Yedekleme, RestoreThatFailsHalfWayLeavesTheLiveDatabasesUntouched)
{
    VeritabaniKlasoru v;
    const QString klasor = QDir(v.yedekKoku()).filePath(kDamga);
    ASSERT_TRUE(QDir().mkpath(klasor));
    veritabaniYedekle(zv::test::gomuluServis(), v.yol(QStringLiteral("DATA.FDB")),
                      QDir(klasor).filePath(QStringLiteral("DATA.IBK")), {});
    // The second backup file is damaged: its restore fails after DATA.FDB's.
    dosyaYaz(QDir(klasor).filePath(QStringLiteral("DOSYA.IBK")), QByteArray(4096, 'x'));
    const QString bilgiDosyasi = QDir(klasor).filePath(QStringLiteral("BACKUP_") + kDamga + QStringLiteral(".IBD"));
    yedekBilgisiYaz(bilgiDosyasi,
                    {kManuelYedekleme, QStringLiteral("01.03.2011"), QStringLiteral("09:05:07"), v.klasor(), klasor});

    zv::test::calistir(v.yol(QStringLiteral("DATA.FDB")), QStringLiteral("INSERT INTO KAYIT VALUES (21, 'sonra')"));
    const QStringList data = satirlar(v.yol(QStringLiteral("DATA.FDB")));
    const QStringList dosya = satirlar(v.yol(QStringLiteral("DOSYA.FDB")));
    ASSERT_EQ(data.size(), 21);

    KutuYakalayici kutular;
    int kapatilan = 0;
    TKVIBRestoreF form;
    geriYuklemeFormuHazirla(v, form, kapatilan);
    form.setBilgiDosyasi(bilgiDosyasi);
    form.BilgiDosyasiGoster();
    EXPECT_EQ(form.gosterilenBilgi().value(3), v.klasor());
    form.ManuelGeriYukleClick();
    EXPECT_TRUE(bitmesiniBekle(form));
    EXPECT_EQ(kapatilan, 2);
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes[0].caption, QStringLiteral("Dikkat"));
    EXPECT_EQ(kutular.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(kutular.boxes[0].text.startsWith(QStringLiteral("Geri Yüklemede bir sorun ile karşılaşıldı...\r\n")));
    EXPECT_TRUE(form.ilerlemeSayfasinda());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("LabelBEKLEYINIZ"))->isVisibleTo(&form));
    // Both live files are the ones from before the restore, and they open.
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DATA.FDB"))), data);
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DOSYA.FDB"))), dosya);
    EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();
}

// A click or a timer that comes while a run goes on starts no second run
// inside it, and the window takes no input until the run has ended. The
// restore's check waits until the timer has fired, so that it certainly fires
// during the restore.
TEST(Yedekleme, AClickOrATimerDuringARunStartsNoSecondRunInsideIt)
{
    VeritabaniKlasoru v;
    const QStringList data = satirlar(v.yol(QStringLiteral("DATA.FDB")));
    KutuYakalayici kutular;
    {
        TKVIBYedekF form;
        elleYedekle(v, form);
        ASSERT_EQ(form.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    }
    zv::test::calistir(v.yol(QStringLiteral("DATA.FDB")), QStringLiteral("DELETE FROM KAYIT"));

    int kapatilan = 0;
    TKVIBRestoreF form;
    geriYuklemeFormuHazirla(v, form, kapatilan);
    form.YedeklemeleriListele();
    ASSERT_EQ(form.yedekListesi()->topLevelItemCount(), 1);
    form.yedekListesi()->setCurrentItem(form.yedekListesi()->topLevelItem(0));
    std::mutex kilit;
    std::condition_variable ates;
    bool atesledi = false;
    form.denetim = [&](const ServisBaglantisi&, const QString&, const QString&) {
        std::unique_lock bekle(kilit);
        ates.wait_for(bekle, std::chrono::seconds(60), [&] { return atesledi; });
    };
    bool pencereKapaliydi = false;
    QTimer araya;
    araya.setInterval(0);
    QObject::connect(&araya, &QTimer::timeout, [&] {
        if (!form.ilerliyor())
            return;
        araya.stop();
        pencereKapaliydi = !form.isEnabled();
        form.GeriYukleClick();
        form.ManuelGeriYukleClick();
        form.SifirlaClick();
        const std::lock_guard bildir(kilit);
        atesledi = true;
        ates.notify_all();
    });
    araya.start();
    form.GeriYukleClick();
    EXPECT_TRUE(bitmesiniBekle(form));
    EXPECT_TRUE(atesledi);
    EXPECT_TRUE(pencereKapaliydi);
    // One restore: the connections were closed once, nothing was asked, the
    // lists are still there.
    EXPECT_EQ(kapatilan, 2);
    EXPECT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
    EXPECT_EQ(form.durum(), QStringLiteral("Geri Yükleme işlemi tamamlandı..."));
    EXPECT_EQ(QDir(v.bilgiKlasoru()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DATA.FDB"))), data);
    EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();

    // A second start of a backup while one runs is refused the same way.
    {
        TKVIBYedekF elle;
        QSignalSpy bitti(&elle, &TKVIBYedekF::bitti);
        elle.setUzerineYaz(true);
        elleYedekle(v, elle);
        ASSERT_EQ(bitti.size(), 1);
        elle.YedekleClick();
        EXPECT_TRUE(elle.calisiyor());
        EXPECT_FALSE(elle.findChild<QWidget*>(QStringLiteral("AyarSayfasi"))->isEnabled());
        elle.YedekleClick();
        EXPECT_TRUE(bitmesiniBekle(elle));
        EXPECT_EQ(bitti.size(), 2);
        EXPECT_EQ(elle.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    }
    TDaDOOtoYedekF oto;
    oto.kaynakDizin = v.klasor();
    oto.hedefDizin = v.yedekKoku();
    oto.baglanti = zv::test::gomuluServis();
    oto.DBUzanti = QStringLiteral("FDB");
    oto.saat = [] { return kSaat; };
    oto.OtoYedekle();
    oto.OtoYedekle();
    EXPECT_TRUE(bitmesiniBekle(oto));
    EXPECT_TRUE(oto.basarili());
    // The manual run's folder and one automatic run's.
    EXPECT_EQ(QDir(v.yedekKoku()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({kDamga, kDamga + QStringLiteral("_2")}));
}

TEST(Yedekleme, RestoreReplacesNoDatabaseThatAnotherConnectionHasOpen)
{
    VeritabaniKlasoru v;
    const QString data = v.yol(QStringLiteral("DATA.FDB"));
    const QString yedek = QDir(v.kok()).filePath(QStringLiteral("DATA.IBK"));
    veritabaniYedekle(zv::test::gomuluServis(), data, yedek, {});
    zv::test::calistir(data, QStringLiteral("INSERT INTO KAYIT VALUES (21, 'sonra')"));
    EXPECT_FALSE(baskaBaglantiVar(zv::test::gomuluServis(), data));
    {
        zv::fb::Attachment acik(zv::test::baglantiParametreleri(data));
        EXPECT_TRUE(baskaBaglantiVar(zv::test::gomuluServis(), data));
        try {
            guvenliGeriYukle(zv::test::gomuluServis(), {{yedek, data}}, {});
            FAIL() << "restored over a database in use";
        } catch (const std::runtime_error& hata) {
            EXPECT_TRUE(QString::fromStdString(hata.what())
                            .contains(QStringLiteral("başka bağlantılar tarafından kullanılıyor.")))
                << hata.what();
        }
    }
    EXPECT_EQ(satirlar(data).size(), 21);
    EXPECT_TRUE(artiklar(v).isEmpty());
    guvenliGeriYukle(zv::test::gomuluServis(), {{yedek, data}}, {});
    EXPECT_EQ(satirlar(data).size(), 20);
}

// A backup made by the program and then cut short (a copy broken off, a disk
// that filled) restores only in part; the engine reports it only in its
// output. The live databases stay, the user is told in Turkish and the
// engine's text goes to the log.
TEST(Yedekleme, RestoreOfACutShortBackupLeavesTheLiveDatabasesAndSaysSoInTurkish)
{
    VeritabaniKlasoru v;
    const QString data = v.yol(QStringLiteral("DATA.FDB"));
    zv::test::calistir(data,
                       QStringLiteral("EXECUTE BLOCK AS DECLARE K INTEGER = 100; BEGIN "
                                      "WHILE (K < 3100) DO BEGIN INSERT INTO KAYIT VALUES (:K, 'Müşteri ' || :K); "
                                      "K = K + 1; END END"));
    KutuYakalayici kutular;
    {
        TKVIBYedekF form;
        elleYedekle(v, form);
        ASSERT_EQ(form.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    }
    const QString yedek = QDir(v.yedekKoku()).filePath(kDamga + QStringLiteral("/DATA.IBK"));
    const QByteArray butun = dosyaOku(yedek);
    zv::test::calistir(data, QStringLiteral("DELETE FROM KAYIT WHERE KODU > 1000"));
    const QStringList canli = satirlar(data);
    const QStringList dosya = satirlar(v.yol(QStringLiteral("DOSYA.FDB")));

    for (const int yuzde : {10, 50, 90, 99}) {
        SCOPED_TRACE(yuzde);
        dosyaYaz(yedek, butun.left(butun.size() * yuzde / 100));
        kutular.boxes.clear();
        QStringList kayitlar;
        int kapatilan = 0;
        TKVIBRestoreF form;
        geriYuklemeFormuHazirla(v, form, kapatilan);
        form.hataKaydi = [&](const QString& satir) { kayitlar << satir; };
        ASSERT_NO_FATAL_FAILURE(tekYedegiGeriYukle(form));
        EXPECT_TRUE(bitmesiniBekle(form));
        EXPECT_EQ(satirlar(data), canli);
        EXPECT_EQ(satirlar(v.yol(QStringLiteral("DOSYA.FDB"))), dosya);
        EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();
        ASSERT_EQ(kutular.boxes.size(), 1);
        EXPECT_EQ(kutular.boxes[0].text,
                  QStringLiteral("Geri Yüklemede bir sorun ile karşılaşıldı...\r\n") + QDir::toNativeSeparators(yedek)
                      + QStringLiteral(" yedek dosyası geri yüklenemedi: dosya eksik ya da bozuk. "
                                       "Veritabanı dosyalarınız değiştirilmedi."));
        EXPECT_EQ(form.durum(), QStringLiteral("Geri Yükleme işlemi yapılamadı..."));
        EXPECT_FALSE(form.ilerliyor());
        EXPECT_FALSE(form.geriYuklendi());
        ASSERT_EQ(kayitlar.size(), 1);
        EXPECT_TRUE(kayitlar[0].contains(QStringLiteral("restore "))) << kayitlar[0].toStdString();
    }

    // The whole file restores; a check of the host that finds it lacking
    // refuses it all the same.
    dosyaYaz(yedek, butun);
    kutular.boxes.clear();
    QStringList denetlenen;
    const auto denetim = [&](const ServisBaglantisi&, const QString& yeni, const QString& hedef) {
        denetlenen << QFileInfo(hedef).fileName();
        EXPECT_EQ(yeni, yeniDosyaAdi(hedef));
        if (satirlar(yeni).size() > 1000)
            throw GeriYuklemeHatasi(QStringLiteral("Eksik."), QStringLiteral("ayrıntı"));
    };
    int kapatilan = 0;
    TKVIBRestoreF form;
    geriYuklemeFormuHazirla(v, form, kapatilan);
    form.denetim = denetim;
    form.YedeklemeleriListele();
    form.yedekListesi()->setCurrentItem(form.yedekListesi()->topLevelItem(0));
    form.GeriYukleClick();
    EXPECT_TRUE(bitmesiniBekle(form));
    EXPECT_EQ(denetlenen, QStringList({QStringLiteral("DATA.FDB")}));
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes[0].text, QStringLiteral("Geri Yüklemede bir sorun ile karşılaşıldı...\r\nEksik."));
    EXPECT_EQ(satirlar(data), canli);
    EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();
}

// A start finds what a swap cut short left (copied here at the moment the
// target had been moved aside and its new file not yet put in its place) and
// puts a database back under the name before anything would create one.
TEST(Yedekleme, AStartPutsBackADatabaseThatASwapCutShortLeftMissing)
{
    VeritabaniKlasoru v;
    const QString yedekKlasoru = QDir(v.kok()).filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(yedekKlasoru));
    QList<GeriYuklemeIsi> isler;
    for (const QString& ad : {QStringLiteral("DATA"), QStringLiteral("DOSYA")}) {
        const QString yedek = QDir(yedekKlasoru).filePath(ad + QStringLiteral(".IBK"));
        veritabaniYedekle(zv::test::gomuluServis(), v.yol(ad + QStringLiteral(".FDB")), yedek, {});
        isler.append({yedek, v.yol(ad + QStringLiteral(".FDB"))});
    }
    const QStringList yedektekiler = satirlar(v.yol(QStringLiteral("DATA.FDB")));
    zv::test::calistir(v.yol(QStringLiteral("DATA.FDB")), QStringLiteral("INSERT INTO KAYIT VALUES (21, 'sonra')"));
    const QStringList canli = satirlar(v.yol(QStringLiteral("DATA.FDB")));

    // What the disk holds at the moment of the kill.
    QTemporaryDir kesilen;
    const auto kopyala = [&](const DosyaDegisimi& degisim) {
        EXPECT_FALSE(QFileInfo::exists(degisim.hedef));
        for (const QString& ad : QDir(v.klasor()).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(QDir(v.klasor()).filePath(ad), kesilen.filePath(ad)));
        throw std::runtime_error("kesildi");
    };
    EXPECT_THROW(guvenliGeriYukle(zv::test::gomuluServis(), isler, {}, {}, kopyala), GeriYuklemeHatasi);
    // In this process the failure moved everything back.
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DATA.FDB"))), canli);
    EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(QDir(v.klasor()).filePath(kDenetlendiIsareti)));
    const QStringList adlar = {QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")};
    ASSERT_FALSE(QFile::exists(kesilen.filePath(QStringLiteral("DATA.FDB"))));
    ASSERT_TRUE(QFile::exists(kesilen.filePath(kDenetlendiIsareti)));

    const QString zaman = yedekZamani(isler[0].yedek);
    ASSERT_FALSE(zaman.isEmpty());
    const auto tamamlandi = [&](const QString& ad) {
        return QStringLiteral("Yarım kalan geri yükleme tamamlandı: %1 veritabanı %2 tarihli yedekten geri yüklenen "
                              "haliyle yerine konuldu. Yerine konduğu dosya silinmedi; bir sonraki başarılı "
                              "yedeklemeye kadar %3 klasöründe saklanıyor.")
            .arg(ad, zaman, QDir::toNativeSeparators(QDir(QStringLiteral("%KLASOR%")).filePath(kGeriYuklemeOncesi)));
    };
    struct Durum
    {
        const char* ne;
        bool isaretli; // the restore had finished its checks
        QStringList beklenen;
        QStringList mesaj;
        QStringList saklanan; // what the kept folder holds
    };
    const Durum durumlar[] = {
        // DATA.FDB had been moved aside, DOSYA.FDB not yet: both swaps are
        // completed, and both files that held the newer work are kept.
        {"checked restore: the swap is completed",
         true,
         yedektekiler,
         {tamamlandi(QStringLiteral("DATA.FDB")), tamamlandi(QStringLiteral("DOSYA.FDB"))},
         adlar},
        {"no mark: the old file goes back",
         false,
         canli,
         {QStringLiteral("DATA.FDB veritabanı dosyası bulunamadı: yarım kalan bir geri yüklemeden önceki dosyası "
                         "yerine konuldu. Geri yükleme yapılmadı; gerekirse yeniden geri yükleyiniz."),
          QStringLiteral("Yarım kalan bir geri yükleme bulundu: DOSYA.FDB veritabanı değiştirilmedi, geri yükleme "
                         "yapılmadı. Gerekirse yeniden geri yükleyiniz.")},
         {}},
    };
    for (const Durum& durum : durumlar) {
        SCOPED_TRACE(durum.ne);
        QTemporaryDir baslangic;
        for (const QString& ad : QDir(kesilen.path()).entryList(QDir::Files))
            if (durum.isaretli || ad != kDenetlendiIsareti)
                ASSERT_TRUE(QFile::copy(kesilen.filePath(ad), baslangic.filePath(ad)));
        const Toparlama sonuc = yarimKalanGeriYuklemeyiToparla(baslangic.path(), adlar);
        EXPECT_EQ(sonuc.mesaj,
                  durum.mesaj.join(QStringLiteral("\r\n"))
                      .replace(QDir::toNativeSeparators(QStringLiteral("%KLASOR%")),
                               QDir::toNativeSeparators(baslangic.path())));
        EXPECT_FALSE(sonuc.kayitlar.isEmpty());
        EXPECT_EQ(satirlar(baslangic.filePath(QStringLiteral("DATA.FDB"))), durum.beklenen);
        EXPECT_EQ(QDir(baslangic.path()).entryList(QDir::Files), adlar);
        const QString saklanan = QDir(baslangic.path()).filePath(kGeriYuklemeOncesi);
        EXPECT_EQ(QDir(saklanan).entryList(QDir::Files), durum.saklanan);
        if (durum.isaretli) {
            // The kept DATA.FDB is the live one with the newer work.
            EXPECT_EQ(satirlar(QDir(saklanan).filePath(QStringLiteral("DATA.FDB"))), canli);
        }
        // Once in order, a second start finds nothing to do and keeps them.
        const Toparlama ikinci = yarimKalanGeriYuklemeyiToparla(baslangic.path(), adlar);
        EXPECT_TRUE(ikinci.mesaj.isEmpty());
        EXPECT_TRUE(ikinci.kayitlar.isEmpty());
        EXPECT_EQ(QDir(saklanan).entryList(QDir::Files), durum.saklanan);
    }
}

TEST(Yedekleme, SwapMovesEveryFileBackWhenOneCannotBePutInPlace)
{
    QTemporaryDir dir;
    const auto yol = [&](const char* ad) { return dir.filePath(QString::fromLatin1(ad)); };
    dosyaYaz(yol("A.FDB"), "eski a");
    dosyaYaz(yol("A.FDB.yeni"), "yeni a");
    dosyaYaz(yol("B.FDB"), "eski b");
    // B's new file is missing: the swap must undo A's.
    EXPECT_THROW(dosyalariYerineKoy({{yol("A.FDB.yeni"), yol("A.FDB")}, {yol("B.FDB.yeni"), yol("B.FDB")}}),
                 std::runtime_error);
    EXPECT_EQ(dosyaOku(yol("A.FDB")), "eski a");
    EXPECT_EQ(dosyaOku(yol("A.FDB.yeni")), "yeni a");
    EXPECT_EQ(dosyaOku(yol("B.FDB")), "eski b");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

    dosyaYaz(yol("B.FDB.yeni"), "yeni b");
    dosyalariYerineKoy({{yol("A.FDB.yeni"), yol("A.FDB")}, {yol("B.FDB.yeni"), yol("B.FDB")}});
    EXPECT_EQ(dosyaOku(yol("A.FDB")), "yeni a");
    EXPECT_EQ(dosyaOku(yol("B.FDB")), "yeni b");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"A.FDB", "B.FDB"}));
}

TEST(Yedekleme, GbakRestoresABackupMadeByTheProgram)
{
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    ASSERT_FALSE(gbak.isEmpty()) << "gbak (firebird3.0-utils) is not installed";
    VeritabaniKlasoru v;
    TKVIBYedekF form;
    KutuYakalayici kutular;
    elleYedekle(v, form);
    const QString yedek = QDir(v.yedekKoku()).filePath(kDamga + QStringLiteral("/DATA.IBK"));
    ASSERT_TRUE(QFile::exists(yedek));
    const QString hedef = QDir(v.kok()).filePath(QStringLiteral("GBAK.FDB"));
    QProcess surec;
    surec.start(gbak,
                {QStringLiteral("-c"), yedek, hedef, QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                 QStringLiteral("-password"), QStringLiteral("masterkey")});
    ASSERT_TRUE(surec.waitForFinished(30000));
    EXPECT_EQ(surec.exitCode(), 0) << surec.readAllStandardError().toStdString();
    EXPECT_EQ(satirlar(hedef), satirlar(v.yol(QStringLiteral("DATA.FDB"))));
}

TEST(Yedekleme, ManualRunAsksOnAFailedFileAndNeverRecordsARunWithoutIt)
{
    VeritabaniKlasoru v;
    dosyaYaz(v.yol(QStringLiteral("BOZUK.FDB")), QByteArray(8192, 'x'));
    for (const auto cevap : {QMessageBox::Yes, QMessageBox::No}) {
        KutuYakalayici kutular(cevap);
        QStringList kayitlar;
        TKVIBYedekF form;
        form.setUzerineYaz(true);
        form.hataKaydi = [&](const QString& satir) { kayitlar << satir; };
        elleYedekle(v, form);
        ASSERT_EQ(kutular.boxes.size(), 1);
        EXPECT_EQ(kutular.boxes[0].caption, QStringLiteral("Hata Oluştu"));
        EXPECT_EQ(kutular.boxes[0].text,
                  QDir::toNativeSeparators(v.yol(QStringLiteral("BOZUK.FDB")))
                      + QStringLiteral(" yedeklenemedi.\r\ndevam etmek istiyormusunuz!"));
        // The engine's own text goes to the log, not to the user.
        ASSERT_EQ(kayitlar.size(), 1);
        const QString gorulen = QStringLiteral("Yedekleme: ") + QDir::toNativeSeparators(v.yol("BOZUK.FDB"))
            + QStringLiteral(" yedeklenemedi.");
        EXPECT_TRUE(kayitlar[0].startsWith(gorulen)) << kayitlar[0].toStdString();
        EXPECT_GT(kayitlar[0].size(), gorulen.size() + 10);
        const QString klasor = QDir(v.yedekKoku()).filePath(kDamga);
        EXPECT_FALSE(QFile::exists(QDir(klasor).filePath("BACKUP_" + kDamga + ".IBD")));
        EXPECT_FALSE(QFile::exists(QDir(v.bilgiKlasoru()).filePath("BACKUP_" + kDamga + ".IBD")));
        EXPECT_FALSE(QFile::exists(QDir(klasor).filePath(QStringLiteral("BOZUK.IBK"))));
        EXPECT_FALSE(form.ilerliyor());
        // Whether the user went on or not, the run is no whole backup: its
        // folder goes with what it wrote, and the page no longer asks to wait.
        EXPECT_FALSE(QFileInfo::exists(klasor));
        EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("LabelBEKLEYINIZ"))->isVisibleTo(&form));
        if (cevap == QMessageBox::Yes) {
            EXPECT_EQ(form.durum(),
                      QStringLiteral("Yedekleme işlemi tamamlanamadı...\n")
                          + QDir::toNativeSeparators(v.yol(QStringLiteral("BOZUK.FDB")))
                          + QStringLiteral(" yedeklenemedi."));
        } else {
            EXPECT_EQ(form.durum(), QStringLiteral("İşlem iptal edildi"));
        }
    }
}

// A full disk: the backup file is one that takes no byte (/dev/full), so the
// engine's write fails as it does when the disk is full.
TEST(Yedekleme, RunsOnAFullDiskAreNeverRecordedAndSayWhyInTurkish)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    VeritabaniKlasoru v;
    const QString klasor = QDir(v.yedekKoku()).filePath(kDamga);
    ASSERT_TRUE(QDir().mkpath(klasor));
    // An earlier run in the same minute whose files this run writes over.
    const QString eskiListe = QDir(klasor).filePath("BACKUP_" + kDamga + ".IBD");
    yedekBilgisiYaz(eskiListe,
                    {kManuelYedekleme, QStringLiteral("01.03.2011"), QStringLiteral("09:05:00"), v.klasor(), klasor});
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), QDir(klasor).filePath(QStringLiteral("DATA.IBK"))));
    const QString dolu = QDir::toNativeSeparators(v.yol(QStringLiteral("DATA.FDB")))
        + QStringLiteral(" yedeklenemedi: yedekleme diskinde yeterli boş alan yok.");
    {
        KutuYakalayici kutular(QMessageBox::Yes);
        QStringList kayitlar;
        TKVIBYedekF form;
        form.setUzerineYaz(true);
        form.hataKaydi = [&](const QString& satir) { kayitlar << satir; };
        elleYedekle(v, form);
        ASSERT_EQ(kutular.boxes.size(), 1);
        EXPECT_EQ(kutular.boxes[0].text.toStdString(),
                  (dolu + QStringLiteral("\r\ndevam etmek istiyormusunuz!")).toStdString());
        EXPECT_EQ(form.durum().toStdString(),
                  (QStringLiteral("Yedekleme işlemi tamamlanamadı...\n") + dolu).toStdString());
        EXPECT_FALSE(QFile::exists(eskiListe));
        EXPECT_TRUE(QDir(v.bilgiKlasoru()).entryList(QDir::Files).isEmpty());
        ASSERT_EQ(kayitlar.size(), 1);
        EXPECT_TRUE(kayitlar[0].startsWith(QStringLiteral("Yedekleme: ") + dolu)) << kayitlar[0].toStdString();
    }

    // The automatic run of one file into the backup folder itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), QDir(v.yedekKoku()).filePath(QStringLiteral("DATA.IBK"))));
    KutuYakalayici kutular;
    QStringList kayitlar;
    TDaDOOtoYedekF form;
    form.kaynakDizin = v.yol(QStringLiteral("DATA.FDB"));
    form.hedefDizin = v.yedekKoku();
    form.bilgiDizini = v.bilgiKlasoru();
    form.baglanti = zv::test::gomuluServis();
    form.DBUzanti = QStringLiteral("FDB");
    form.saat = [] { return kSaat; };
    form.hataKaydi = [&](const QString& satir) { kayitlar << satir; };
    EXPECT_FALSE(otoYedekle(form));
    EXPECT_EQ(form.durum().toStdString(), dolu.toStdString());
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(kutular.boxes[0].text.toStdString(),
              (QStringLiteral("Otomatik yedekleme yapılamadı...\r\n") + dolu).toStdString());
    ASSERT_EQ(kayitlar.size(), 1);
    EXPECT_TRUE(kayitlar[0].startsWith(QStringLiteral("Otomatik Yedekleme: ") + dolu)) << kayitlar[0].toStdString();
    EXPECT_GT(kayitlar[0].size(), (QStringLiteral("Otomatik Yedekleme: ") + dolu).size() + 10);
    EXPECT_TRUE(QDir(v.bilgiKlasoru()).entryList(QDir::Files).isEmpty());
}

TEST(Yedekleme, EscDuringAManualRunClosesTheFormOnceTheRunHasEnded)
{
    VeritabaniKlasoru v;
    dosyaYaz(v.yol(QStringLiteral("BOZUK.FDB")), QByteArray(8192, 'x'));
    TKVIBYedekF form;
    form.show();
    bool acikti = false;
    const auto onceki = zv::widgets::setMessageBoxPresenter([&](const zv::widgets::MessageBoxRequest&) {
        form.reject(); // Esc while the run waits for its answer
        acikti = form.isVisible();
        return QMessageBox::Yes;
    });
    elleYedekle(v, form);
    zv::widgets::setMessageBoxPresenter(onceki);
    EXPECT_TRUE(acikti);
    EXPECT_TRUE(form.durum().startsWith(QStringLiteral("Yedekleme işlemi tamamlanamadı...")));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(Yedekleme, AutomaticRunReportsSuccessOnlyWhenEveryFileIsBackedUp)
{
    VeritabaniKlasoru v;
    KutuYakalayici kutular;
    const auto calistir = [&](const QString& kaynak) {
        TDaDOOtoYedekF form;
        form.kaynakDizin = kaynak;
        form.hedefDizin = v.yedekKoku();
        form.bilgiDizini = v.bilgiKlasoru();
        form.baglanti = zv::test::gomuluServis();
        form.DBUzanti = QStringLiteral("FDB");
        form.saat = [] { return kSaat; };
        const bool basarili = otoYedekle(form);
        EXPECT_FALSE(form.isEnabled());
        EXPECT_TRUE(form.kapanisZamanlayicisi().isActive());
        // Until the form closes the outcome shows under a strip that stands
        // still, no longer asking to wait.
        EXPECT_FALSE(form.ilerliyor());
        EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("LabelBEKLEYINIZ"))->isVisibleTo(&form));
        return std::make_pair(basarili, form.durum());
    };
    EXPECT_EQ(calistir(v.klasor()), std::make_pair(true, QStringLiteral("Yedekleme işlemi tamamlandı...")));
    // The same minute again: a run folder of its own, the first run kept.
    EXPECT_TRUE(calistir(v.klasor()).first);
    EXPECT_EQ(QDir(v.yedekKoku()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({kDamga, kDamga + QStringLiteral("_2")}));
    EXPECT_EQ(QDir(v.bilgiKlasoru()).entryList(QDir::Files),
              QStringList({"BACKUP_" + kDamga + ".IBD", "BACKUP_" + kDamga + "_2.IBD"}));
    EXPECT_EQ(yedekBilgisiOku(QDir(v.bilgiKlasoru()).filePath("BACKUP_" + kDamga + "_2.IBD")).tur, kOtomatikYedekleme);

    QTemporaryDir bos;
    EXPECT_EQ(calistir(bos.path()), std::make_pair(false, QStringLiteral("Yedeklenecek dosya bulunamadı...")));
    {
        // No target folder: nothing is written anywhere.
        TDaDOOtoYedekF form;
        form.kaynakDizin = v.klasor();
        form.baglanti = zv::test::gomuluServis();
        EXPECT_FALSE(otoYedekle(form));
        EXPECT_EQ(form.durum(), QStringLiteral("Hedef dizin belirtilmemiş."));
    }

    dosyaYaz(v.yol(QStringLiteral("BOZUK.FDB")), QByteArray(8192, 'x'));
    QDir(v.bilgiKlasoru()).removeRecursively();
    const auto [basarili, durum] = calistir(v.klasor());
    EXPECT_FALSE(basarili);
    EXPECT_EQ(durum, QDir::toNativeSeparators(v.yol(QStringLiteral("BOZUK.FDB"))) + QStringLiteral(" yedeklenemedi."));
    EXPECT_FALSE(QDir(v.bilgiKlasoru()).exists());
    // The failed run's folder is gone with what it had written, and so is the
    // empty one of the run that found no files.
    EXPECT_EQ(QDir(v.yedekKoku()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({kDamga, kDamga + QStringLiteral("_2")}));
}

TEST(Yedekleme, RestoreListSkipsGoneRunsAndReportsBrokenLists)
{
    VeritabaniKlasoru v;
    ASSERT_TRUE(QDir().mkpath(v.bilgiKlasoru()));
    const QString var = QDir(v.yedekKoku()).filePath(QStringLiteral("20111102_1000"));
    ASSERT_TRUE(QDir().mkpath(var));
    const auto liste = [&](const char* ad, const QString& klasor) {
        yedekBilgisiYaz(
            QDir(v.bilgiKlasoru()).filePath(QString::fromLatin1(ad)),
            {kOtomatikYedekleme, QStringLiteral("02.11.2011"), QStringLiteral("10:00:00"), v.klasor(), klasor});
    };
    liste("BACKUP_20110309_1000.IBD", QDir(v.yedekKoku()).filePath(QStringLiteral("silindi")));
    liste("BACKUP_20111102_1000.IBD", var);

    KutuYakalayici kutular(QMessageBox::Yes);
    int kapatilan = 0;
    TKVIBRestoreF form;
    geriYuklemeFormuHazirla(v, form, kapatilan);
    form.YedeklemeleriListele();
    ASSERT_EQ(form.yedekListesi()->topLevelItemCount(), 1);
    EXPECT_EQ(form.yedekListesi()->topLevelItem(0)->text(4), var);
    form.GeriYukleClick();
    EXPECT_TRUE(bitmesiniBekle(form));
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes[0].text, QStringLiteral("Geri Yükleme için yedeklemelerden birini seçmelisiniz..."));
    EXPECT_EQ(kapatilan, 2);

    // The run folder holds no backup files.
    form.yedekListesi()->setCurrentItem(form.yedekListesi()->topLevelItem(0));
    form.GeriYukleClick();
    EXPECT_TRUE(bitmesiniBekle(form));
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_EQ(kutular.boxes[1].text, QStringLiteral("Geri Yüklenecek dosya bulunamadı..."));
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DATA.FDB"))).size(), 20);

    dosyaYaz(QDir(v.bilgiKlasoru()).filePath(QStringLiteral("BACKUP_2.IBD")), "Otomatik Yedekleme\r\nx\r\n");
    form.YedeklemeleriListele();
    ASSERT_EQ(kutular.boxes.size(), 3);
    EXPECT_EQ(kutular.boxes[2].caption, QStringLiteral("Dikkat"));
    EXPECT_TRUE(kutular.boxes[2].text.startsWith(
        QStringLiteral("Yedekleme dosyaları incelenirken hatayla karşılaşıldı...\r\n")));

    // Resetting the history removes the lists of the information folder only.
    form.SifirlaClick();
    EXPECT_EQ(kutular.boxes[3].caption, QStringLiteral("Soru"));
    EXPECT_TRUE(QDir(v.bilgiKlasoru()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(form.yedekListesi()->topLevelItemCount(), 0);
    EXPECT_TRUE(QDir(var).exists());
    form.GeriYukleClick();
    EXPECT_TRUE(bitmesiniBekle(form));
    EXPECT_EQ(kutular.boxes.last().text, QStringLiteral("Geri Yüklenecek Yedekleme bulunamadı..."));
}

// The kind, date and time of every run read whole, and so do their headers,
// whatever the font.
TEST(Yedekleme, RestoreListShowsKindsDatesAndHeadersWhole)
{
    VeritabaniKlasoru v;
    ASSERT_TRUE(QDir().mkpath(v.bilgiKlasoru()));
    int numara = 0;
    for (const QString& tur : {kManuelYedekleme, kOtomatikYedekleme}) {
        const QString klasor = QDir(v.yedekKoku()).filePath(QString::number(++numara));
        ASSERT_TRUE(QDir().mkpath(klasor));
        yedekBilgisiYaz(QDir(v.bilgiKlasoru()).filePath(QStringLiteral("BACKUP_%1.IBD").arg(numara)),
                        {tur, QStringLiteral("13.12.2026"), QStringLiteral("09:05:07"), v.klasor(), klasor});
    }
    int kapatilan = 0;
    TKVIBRestoreF form;
    geriYuklemeFormuHazirla(v, form, kapatilan);
    form.YedeklemeleriListele();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidget* liste = form.yedekListesi();
    ASSERT_EQ(liste->topLevelItemCount(), 2);
    const QFontMetrics olcu(liste->font());
    for (int sutun = 0; sutun < 3; ++sutun) {
        QStringList metinler{liste->headerItem()->text(sutun)};
        for (int satir = 0; satir < liste->topLevelItemCount(); ++satir)
            metinler << liste->topLevelItem(satir)->text(sutun);
        for (const QString& metin : metinler)
            EXPECT_GT(liste->header()->sectionSize(sutun), olcu.horizontalAdvance(metin)) << metin.toStdString();
    }
}

} // namespace

namespace {

TEST(Yedekleme, ComponentHandsItsSettingsAndHooksToTheAutomaticForm)
{
    VeritabaniKlasoru v;
    TKVIBYedek yedek;
    yedek.KaynakDizin = v.klasor();
    yedek.HedefDizin = v.yedekKoku();
    yedek.YedekBilgiDizini = v.bilgiKlasoru();
    yedek.Caption = QStringLiteral("KORVEDAN Zelvanor");
    yedek.Params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
    yedek.DBUzanti = QStringLiteral("FDB");
    QString bekleyinizSatiri;
    QString baslik;
    yedek.OnFormCevir = [&](QWidget* form) {
        baslik = form->windowTitle();
        bekleyinizSatiri = form->findChild<QLabel*>(QStringLiteral("LabelBEKLEYINIZ"))->text();
    };
    QStringList anahtarlar;
    yedek.OnMesajCevir = [&](const QString& anahtar) {
        anahtarlar << anahtar;
        return QStringLiteral("[") + anahtar + QStringLiteral("]");
    };
    EXPECT_TRUE(yedek.OtoYedek());
    EXPECT_EQ(baslik, QStringLiteral("KORVEDAN Zelvanor"));
    EXPECT_EQ(bekleyinizSatiri, QStringLiteral("Yedekleme yapiliyor. Lutfen bekleyiniz..."));
    EXPECT_EQ(anahtarlar, QStringList({QStringLiteral("Yedekleme islemi tamamlandi...")}));
    const QStringList listeler = QDir(v.bilgiKlasoru()).entryList(QDir::Files);
    ASSERT_EQ(listeler.size(), 1);
    // The kind of run is never translated.
    EXPECT_EQ(yedekBilgisiOku(QDir(v.bilgiKlasoru()).filePath(listeler[0])).tur, kOtomatikYedekleme);
}

// The unattended restore runs by itself once its window shows, closes itself
// after a restore that put the file in place, and stays with the Turkish
// reason after one that did not, leaving the database as it was.
TEST(Yedekleme, UnattendedRestoreReplacesTheFileOrSaysWhyNot)
{
    VeritabaniKlasoru v;
    const QString data = v.yol(QStringLiteral("DATA.FDB"));
    const QStringList once = satirlar(data);
    ASSERT_TRUE(QDir().mkpath(v.yedekKoku()));
    const QString yedek = QDir(v.yedekKoku()).filePath(QStringLiteral("DATA.IBK"));
    veritabaniYedekle(zv::test::gomuluServis(), data, yedek, {});
    zv::test::calistir(data, QStringLiteral("DELETE FROM KAYIT"));

    TKVIBYedek bilesen;
    bilesen.Params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
    EXPECT_TRUE(bilesen.OtoGeriYukle(yedek, data));
    EXPECT_EQ(satirlar(data), once);
    EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();

    const QString bozuk = QDir(v.yedekKoku()).filePath(QStringLiteral("BOZUK.IBK"));
    dosyaYaz(bozuk, QByteArray(4096, 'x'));
    QStringList kayitlar;
    TKVIBOtoRestoreF form;
    form.yedekDosyasi = bozuk;
    form.veritabaniDosyasi = data;
    form.baglanti = zv::test::gomuluServis();
    form.hataKaydi = [&](const QString& satir) { kayitlar << satir; };
    QSignalSpy bitti(&form, &TKVIBOtoRestoreF::bitti);
    form.GeriYukle();
    EXPECT_TRUE(bitmesiniBekle(form));
    ASSERT_EQ(bitti.size(), 1);
    EXPECT_FALSE(bitti[0][0].toBool());
    EXPECT_EQ(form.durum(),
              QDir::toNativeSeparators(bozuk)
                  + QStringLiteral(" yedek dosyası geri yüklenemedi: dosya eksik ya da bozuk. "
                                   "Veritabanı dosyalarınız değiştirilmedi."));
    EXPECT_FALSE(form.kapanisZamanlayicisi().isActive());
    ASSERT_EQ(kayitlar.size(), 1);
    EXPECT_TRUE(kayitlar[0].startsWith(QStringLiteral("Otomatik Geri Yükleme: "))) << kayitlar[0].toStdString();
    EXPECT_EQ(satirlar(data), once);
    EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();
}

// The same through the Firebird server, which then opens the files itself.
TEST(Yedekleme, ServerRouteBacksUpAndRestoresFilesTheServerOpens)
{
    const auto sunucu = zv::test::fbServerFromEnvironment();
    if (!sunucu)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER and ZELVANOR_FB_PASSWORD are not set";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    zv::test::openFolderToServer(dir.path());
    const ServisBaglantisi baglanti = servisBaglantisi(
        {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + sunucu->password}, sunucu->server);
    const QString data = dir.filePath(QStringLiteral("DATA.FDB"));
    zv::fb::ConnectParams parametreler;
    parametreler.database = baglanti.veritabaniAdi(data);
    parametreler.password = sunucu->password;
    const auto sorgu = [&](const QString& sql) {
        zv::fb::Attachment baglanma(parametreler);
        zv::fb::Transaction islem(baglanma);
        zv::fb::Statement komut(islem, sql);
        komut.execute();
        QStringList sonuc;
        while (sql.startsWith(QLatin1String("SELECT")) && komut.fetch())
            sonuc << komut.value(0).toString();
        islem.commit();
        return sonuc;
    };
    {
        zv::fb::Attachment baglanma;
        baglanma.create(parametreler);
        baglanma.executeImmediate(QStringLiteral("CREATE TABLE KAYIT (ADI VARCHAR(20))"));
    }
    sorgu(QStringLiteral("INSERT INTO KAYIT VALUES ('önce')"));
    const QString yedek = dir.filePath(QStringLiteral("DATA.IBK"));
    QStringList satirlar;
    veritabaniYedekle(baglanti, data, yedek, [&](const QString& satir) { satirlar << satir; });
    EXPECT_FALSE(satirlar.isEmpty());
    sorgu(QStringLiteral("INSERT INTO KAYIT VALUES ('sonra')"));

    {
        zv::fb::Attachment acik(parametreler);
        EXPECT_TRUE(baskaBaglantiVar(baglanti, data));
        EXPECT_THROW(guvenliGeriYukle(baglanti, {{yedek, data}}, {}), std::runtime_error);
    }
    EXPECT_EQ(sorgu(QStringLiteral("SELECT ADI FROM KAYIT ORDER BY ADI")),
              QStringList({QStringLiteral("sonra"), QStringLiteral("önce")}));
    guvenliGeriYukle(baglanti, {{yedek, data}}, {});
    EXPECT_EQ(sorgu(QStringLiteral("SELECT ADI FROM KAYIT")), QStringList({QStringLiteral("önce")}));
    zv::fb::Attachment(parametreler).dropDatabase();
}

} // namespace

// The start removes a run folder only when a run of this program marked it as
// under way and never finished; a whole backup copied back from elsewhere
// (backup files only, its lists kept apart) stays, start after start.
TEST(Yedekleme, AStartRemovesOnlyRunsThisProgramLeftUnderWay)
{
    VeritabaniKlasoru v;
    KutuYakalayici kutular;
    {
        TKVIBYedekF form;
        form.setKaynakDizin(v.klasor());
        form.setHedefDizin(v.yedekKoku());
        form.setBilgiDizini(v.bilgiKlasoru());
        form.baglanti = zv::test::gomuluServis();
        form.DBUzanti = QStringLiteral("FDB");
        form.saat = [] { return kSaat; };
        form.YedekleClick();
        // While the run is under way its folder carries the mark.
        EXPECT_TRUE(calismaSuruyor(QDir(v.yedekKoku()).filePath(kDamga)));
        ASSERT_TRUE(bitmesiniBekle(form));
        EXPECT_EQ(form.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    }
    const QString tamam = QDir(v.yedekKoku()).filePath(kDamga);
    EXPECT_FALSE(calismaSuruyor(tamam));
    // A whole run copied back from a stick: its backup files alone.
    const QString kopya = QDir(v.yedekKoku()).filePath(QStringLiteral("20110201_0800"));
    ASSERT_TRUE(QDir().mkpath(kopya));
    for (const QString& ad : {QStringLiteral("DATA.IBK"), QStringLiteral("DOSYA.IBK")})
        ASSERT_TRUE(QFile::copy(QDir(tamam).filePath(ad), QDir(kopya).filePath(ad)));
    // A run that a kill ended: the mark, half a backup file, and a list
    // of an earlier run written into the same folder.
    const QString kesilen = QDir(v.yedekKoku()).filePath(QStringLiteral("20110302_1000"));
    ASSERT_TRUE(QDir().mkpath(kesilen));
    calismaBasladi(kesilen);
    dosyaYaz(QDir(kesilen).filePath(QStringLiteral("DATA.IBK")), QByteArray(100, 'y'));
    const QString kesilenListesi = QDir(v.bilgiKlasoru()).filePath(QStringLiteral("BACKUP_20110302_1000.IBD"));
    yedekBilgisiYaz(kesilenListesi,
                    {kManuelYedekleme, QStringLiteral("02.03.2011"), QStringLiteral("10:00:00"), v.klasor(), kesilen});

    for (int baslangic = 1; baslangic <= 2; ++baslangic) {
        SCOPED_TRACE(baslangic);
        const QStringList silinen = yarimYedekKlasorleriniSil(v.yedekKoku(), v.bilgiKlasoru());
        EXPECT_EQ(silinen, baslangic == 1 ? QStringList{kesilen} : QStringList{});
        EXPECT_EQ(QDir(v.yedekKoku()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("20110201_0800"), kDamga}));
        EXPECT_EQ(QDir(kopya).entryList(QDir::Files), QStringList({"DATA.IBK", "DOSYA.IBK"}));
        EXPECT_FALSE(QFile::exists(kesilenListesi));
    }
}

// A run folder that lacks a database's backup file would put back the other
// database alone, out of step with it: it is refused, both files untouched.
TEST(Yedekleme, ARunWithoutADatabasesBackupFileIsRefusedAsIncomplete)
{
    VeritabaniKlasoru v;
    KutuYakalayici kutular;
    {
        TKVIBYedekF form;
        elleYedekle(v, form);
        ASSERT_EQ(form.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    }
    const QString klasor = QDir(v.yedekKoku()).filePath(kDamga);
    ASSERT_TRUE(QFile::remove(QDir(klasor).filePath(QStringLiteral("DATA.IBK"))));
    zv::test::calistir(v.yol(QStringLiteral("DATA.FDB")), QStringLiteral("INSERT INTO KAYIT VALUES (21, 'sonra')"));
    zv::test::calistir(v.yol(QStringLiteral("DOSYA.FDB")), QStringLiteral("INSERT INTO KAYIT VALUES (21, 'sonra')"));
    const QStringList data = satirlar(v.yol(QStringLiteral("DATA.FDB")));
    const QStringList dosya = satirlar(v.yol(QStringLiteral("DOSYA.FDB")));

    int kapatilan = 0;
    TKVIBRestoreF form;
    geriYuklemeFormuHazirla(v, form, kapatilan);
    ASSERT_NO_FATAL_FAILURE(tekYedegiGeriYukle(form));
    EXPECT_TRUE(bitmesiniBekle(form));
    EXPECT_FALSE(form.geriYuklendi());
    EXPECT_EQ(form.durum(), QStringLiteral("Geri Yükleme işlemi yapılamadı..."));
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("LabelBEKLEYINIZ"))->isVisibleTo(&form));
    // The form can be left.
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("ButtonKAPAT"))->isEnabled());
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes[0].text,
              QStringLiteral("Geri Yüklemede bir sorun ile karşılaşıldı...\r\nYedekleme eksik: DATA.IBK yedek dosyası "
                             "%1 klasöründe yok. Veritabanı dosyalarınız değiştirilmedi.")
                  .arg(QDir::toNativeSeparators(klasor)));
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DATA.FDB"))), data);
    EXPECT_EQ(satirlar(v.yol(QStringLiteral("DOSYA.FDB"))), dosya);
    EXPECT_TRUE(artiklar(v).isEmpty()) << artiklar(v).join(' ').toStdString();
}

// The files a completed cut-short restore replaced stay until a backup
// succeeds: a failed one keeps them.
TEST(Yedekleme, FilesKeptFromACompletedRestoreGoWithTheNextSuccessfulBackup)
{
    VeritabaniKlasoru v;
    KutuYakalayici kutular(QMessageBox::No);
    const QString saklanan = QDir(v.klasor()).filePath(kGeriYuklemeOncesi);
    ASSERT_TRUE(QDir().mkpath(saklanan));
    ASSERT_TRUE(QFile::copy(v.yol(QStringLiteral("DATA.FDB")), QDir(saklanan).filePath(QStringLiteral("DATA.FDB"))));
    dosyaYaz(v.yol(QStringLiteral("BOZUK.FDB")), QByteArray(8192, 'x'));
    {
        TKVIBYedekF form;
        elleYedekle(v, form);
        EXPECT_EQ(form.durum(), QStringLiteral("İşlem iptal edildi"));
    }
    EXPECT_TRUE(QFile::exists(QDir(saklanan).filePath(QStringLiteral("DATA.FDB"))));
    ASSERT_TRUE(QFile::remove(v.yol(QStringLiteral("BOZUK.FDB"))));
    QStringList kayitlar;
    {
        TKVIBYedekF form;
        form.hataKaydi = [&](const QString& satir) { kayitlar << satir; };
        elleYedekle(v, form);
        EXPECT_EQ(form.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    }
    EXPECT_FALSE(QFileInfo::exists(saklanan));
    EXPECT_EQ(kayitlar,
              QStringList(QStringLiteral("Yedekleme tamamlandı; geri yüklemeden önce saklanan dosyalar "
                                         "silindi: %1")
                              .arg(QDir::toNativeSeparators(saklanan))));
}

// Nothing records a run before its backup files and their folder are on the
// disk, and each list is on the disk with its folder.
TEST(Yedekleme, ABackupRunIsOnTheDiskBeforeItsListsRecordIt)
{
    VeritabaniKlasoru v;
    KutuYakalayici kutular;
    const QString klasor = QDir(v.yedekKoku()).filePath(kDamga);
    const QString liste = QDir(klasor).filePath("BACKUP_" + kDamga + ".IBD");
    const QString bilgi = QDir(v.bilgiKlasoru()).filePath("BACKUP_" + kDamga + ".IBD");
    QStringList yazilan;
    QStringList listedenOnce;
    zv::files::setSyncObserver([&](const QString& yol) {
        yazilan << yol;
        if (!QFile::exists(liste) && !QFile::exists(bilgi))
            listedenOnce << yol;
    });
    {
        TKVIBYedekF form;
        elleYedekle(v, form);
        EXPECT_EQ(form.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
    }
    zv::files::setSyncObserver({});
    for (const QString& yol : {QDir(klasor).filePath(QStringLiteral("DATA.IBK")),
                               QDir(klasor).filePath(QStringLiteral("DOSYA.IBK")), klasor})
        EXPECT_TRUE(listedenOnce.contains(yol)) << yol.toStdString();
    for (const QString& yol : {liste, bilgi, v.bilgiKlasoru()})
        EXPECT_TRUE(yazilan.contains(yol)) << yol.toStdString();
}

// Backup files, their lists and restored databases are for the program's user
// alone, whatever the process's file-creation mask; in a folder shared with
// its group through the set-group-ID bit (the office set-up), also for the
// group. Others never.
TEST(Yedekleme, BackupsListsAndRestoredDatabasesAreTheUsersAlone)
{
    const mode_t eskiMaske = ::umask(022);
    const auto mod = [](const QString& yol) {
        struct stat bilgi
        {};
        EXPECT_EQ(::stat(QFile::encodeName(yol).constData(), &bilgi), 0) << yol.toStdString();
        return bilgi.st_mode & 07777;
    };
    for (const bool paylasimli : {false, true}) {
        SCOPED_TRACE(paylasimli ? "set-group-ID folders" : "plain folders");
        VeritabaniKlasoru v;
        KutuYakalayici kutular;
        ASSERT_TRUE(QDir().mkpath(v.yedekKoku()));
        if (paylasimli)
            for (const QString& klasor : {v.yedekKoku(), v.klasor()})
                ASSERT_EQ(::chmod(QFile::encodeName(klasor).constData(), 02770), 0);
        const mode_t dosyaModu = paylasimli ? 0660 : 0600;
        {
            TKVIBYedekF form;
            elleYedekle(v, form);
            ASSERT_EQ(form.durum(), QStringLiteral("Yedekleme işlemi tamamlandı..."));
        }
        const QString klasor = QDir(v.yedekKoku()).filePath(kDamga);
        EXPECT_EQ(mod(klasor), paylasimli ? 02770u : 0700u);
        for (const QString& ad : {QStringLiteral("DATA.IBK"), QStringLiteral("DOSYA.IBK"), "BACKUP_" + kDamga + ".IBD"})
            EXPECT_EQ(mod(QDir(klasor).filePath(ad)), dosyaModu) << ad.toStdString();
        EXPECT_EQ(mod(QDir(v.bilgiKlasoru()).filePath("BACKUP_" + kDamga + ".IBD")), dosyaModu);

        int kapatilan = 0;
        TKVIBRestoreF form;
        geriYuklemeFormuHazirla(v, form, kapatilan);
        ASSERT_NO_FATAL_FAILURE(tekYedegiGeriYukle(form));
        ASSERT_TRUE(bitmesiniBekle(form));
        ASSERT_TRUE(form.geriYuklendi());
        for (const QString& ad : {QStringLiteral("DATA.FDB"), QStringLiteral("DOSYA.FDB")})
            EXPECT_EQ(mod(v.yol(ad)), dosyaModu) << ad.toStdString();
    }
    ::umask(eskiMaske);
}
