/*
 * Tests when an automatic backup is due and runs backup and restore through the main window on
 * real databases. Two tests work on the schedule file alone. The others let the yedekKontrol hook
 * write a run folder under yedekKoku, change the live rows, and then restore from the menu while a
 * timer operates the modal window. Yedek.KVK links the runs: a recent date in it suppresses the
 * next backup, so tests delete it to force one. Results are read from the rows, the connections,
 * the login count, the message boxes and the error log.
 */
#include "app/mainwindow/backupmenus.h"

#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "library/settings/kvstorage.h"
#include "platform/text/cp1254.h"
#include "platform/fb/attachment.h"
#include "services/backup/yedekdosyalari.h"
#include "services/backup/kvibrestoref.h"
#include "services/backup/servisislemleri.h"
#include "services/backup/kvibyedek.h"
#include "tests/app/data/datamodulefixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace zv::mainwindow;

// Both constants name the same day and must be changed together, or the day offsets in the tables
// no longer fit the date passed in.
const QDate kBugun(2011, 3, 15);
constexpr int kBugununGunu = 40617; // 15 March 2011 as a day number from 30 December 1899

// Opening for writing empties the file, so each case replaces the one before. The helper returns
// void because ASSERT_TRUE needs that; a failure leaves this function but not the calling test.
void kvkYaz(const QString& dosya, const QByteArray& icerik)
{
    QFile kvk(dosya);
    ASSERT_TRUE(kvk.open(QIODevice::WriteOnly));
    kvk.write(icerik);
}

TEST(YedekTakvimi, DueByThePeriodOfTheSetting)
{
    QTemporaryDir dir;
    const QString kvk = dir.filePath(QStringLiteral("Yedek.KVK"));
    EXPECT_TRUE(YedekZamaniGeldi(kvk, 1, kBugun)); // no file yet

    struct Durum
    {
        int yedekTuru;
        QByteArray icerik;
        bool zamani;
    };
    // Builds the file as it stands after a backup made that many days before kBugun: gunOnce(6)
    // gives 40617 - 6 = 40611, with 0.5 as the time, which is noon as a fraction of a day.
    const auto gunOnce = [](int gun) {
        return "SonYedekTarihi=" + QByteArray::number(kBugununGunu - gun) + "\r\nSonYedekSaati=0.5\r\n";
    };
    // Each period is tested on the last day before it ends and on the day it is reached. An
    // unknown type such as 7 is treated as daily, and an absent or unreadable date counts as due.
    // The value "40611,75" proves that a decimal comma is read: it lies six days back and is not
    // due, whereas an unreadable date would be.
    const Durum durumlar[] = {
        {1, gunOnce(6), false},
        {1, gunOnce(7), true},
        {0, gunOnce(0), false},
        {0, gunOnce(1), true},
        {2, gunOnce(29), false},
        {2, gunOnce(30), true},
        {7, gunOnce(0), false},
        {7, gunOnce(1), true},
        {1, "SonYedekSaati=0.5\r\n", true},
        {1, "SonYedekTarihi=dun\r\n", true},
        {1, "SonYedekTarihi=40611,75\r\n", false},
        {1, "SonYedekTarihi=40610\r\n", true},
    };
    for (const Durum& durum : durumlar) {
        SCOPED_TRACE(durum.icerik.toStdString() + " YEDEKTURU " + std::to_string(durum.yedekTuru));
        kvkYaz(kvk, durum.icerik);
        EXPECT_EQ(YedekZamaniGeldi(kvk, durum.yedekTuru, kBugun), durum.zamani);
    }
    EXPECT_EQ(YedekPeriyodu(0), 1);
    EXPECT_EQ(YedekPeriyodu(1), 7);
    EXPECT_EQ(YedekPeriyodu(2), 30);
    EXPECT_EQ(YedekPeriyodu(-1), 1);
}

TEST(YedekTakvimi, OnlyASuccessfulAutomaticBackupIsRecorded)
{
    QTemporaryDir dir;
    const QString kvk = dir.filePath(QStringLiteral("Yedek.KVK"));
    zv::settings::TKvStorage ayar;
    zv::settings::declareAyar(ayar);
    // Type 1 is the seven-day period, which the last two calls of this test rely on.
    ayar.setStoredValue(u"YEDEKTURU", QStringLiteral("1"));
    const QDateTime simdi(kBugun, QTime(18, 0));
    int calisma = 0;
    bool basarili = false;
    // Takes the place of the backup itself: it counts its calls and returns whatever basarili
    // holds at that moment, so the test switches from failure to success by changing the variable.
    const auto yedekle = [&] {
        ++calisma;
        return basarili;
    };

    // With automatic backup switched off, the backup must not be called even though no schedule
    // file exists and a run would be due.
    ayar.setStoredValue(u"OTOYEDEK", false);
    EXPECT_FALSE(OtomatikYedekKontrol(ayar, kvk, yedekle, simdi));
    EXPECT_EQ(calisma, 0);

    ayar.setStoredValue(u"OTOYEDEK", true);
    // A failed run leaves the schedule as it was, so the next start tries again.
    EXPECT_TRUE(OtomatikYedekKontrol(ayar, kvk, yedekle, simdi));
    EXPECT_FALSE(QFile::exists(kvk));
    // The result tells that a run was attempted, not that it succeeded: both failed runs answer
    // true.
    EXPECT_TRUE(OtomatikYedekKontrol(ayar, kvk, yedekle, simdi));
    EXPECT_EQ(calisma, 2);

    basarili = true;
    EXPECT_TRUE(OtomatikYedekKontrol(ayar, kvk, yedekle, simdi));
    QFile yazilan(kvk);
    ASSERT_TRUE(yazilan.open(QIODevice::ReadOnly));
    // 18:00 is 18/24 of a day, hence 0.75, and the date is the day number of kBugun. The decimal
    // point and the line ends are part of the expected bytes.
    EXPECT_EQ(yazilan.readAll(), "SonYedekTarihi=40617\r\nSonYedekSaati=0.75\r\n");
    // Six days after the recorded date nothing runs; on the seventh day the backup runs again.
    EXPECT_FALSE(OtomatikYedekKontrol(ayar, kvk, yedekle, simdi.addDays(6)));
    EXPECT_TRUE(OtomatikYedekKontrol(ayar, kvk, yedekle, simdi.addDays(7)));
    // Two failed and two successful runs; neither the call with the setting off nor the one after
    // six days added to the count.
    EXPECT_EQ(calisma, 4);
}

// The main window of a server installation over fresh databases.
class YedekMenuleriTest : public ::testing::Test
{
public:
    // D_Genel is set before the window is created. The settings send the backups to a temporary
    // folder and carry the password of the test databases.
    YedekMenuleriTest()
    {
        zv::app::D_Genel = &module.dm();
        pencere = std::make_unique<TAnaF>();
        pencere->FSAyar.setStoredValue(u"YEDEKDIZIN", yedekKoku.path());
        pencere->FSAyar.setStoredValue(u"APWD", QString::fromLatin1(zv::app::test::ConnectedModule::kPassword));
        pencere->FSAyar.setStoredValue(u"OTOYEDEK", true);
        zv::session::oturum().ServerModu = true;
    }
    // The window goes first, while the data module it works on can still be reached through
    // D_Genel.
    ~YedekMenuleriTest() override
    {
        pencere.reset();
        zv::app::D_Genel = nullptr;
    }

    // Returns one string for each row of AYAR, so comparing with a one-element list checks the
    // number of rows as well as the name.
    QStringList ayarAdi() { return module.column(QStringLiteral("SELECT KISAADI FROM AYAR")); }

    // The automatic backup of the start-up: the one run folder it made.
    QString otomatikYedekle()
    {
        const QString kvk = zv::program::IniDizini() + QStringLiteral("Yedek.KVK");
        // Without the schedule file a backup is due whatever the date, so the hook runs one at
        // once.
        QFile::remove(kvk);
        pencere->kancalar().yedekKontrol();
        const QStringList calismalar = QDir(yedekKoku.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Gives an empty string unless exactly one folder is found, so it can be used only while
        // the backup folder holds no other run.
        return calismalar.size() == 1 ? yedekKoku.filePath(calismalar[0]) : QString();
    }

    // "Geri Yükleme" from the menu: the first run of the list is restored and
    // the window is left through "Kapat" once the restore has ended. Answers
    // the window's status line. The window is modal: a timer of the test looks
    // at it from inside its event loop and acts on what it finds.
    QString menudenGeriYukle()
    {
        QString durum;
        // The two flags carry the state from one timer tick to the next: first wait for the list,
        // then start the restore, then wait until it ends and leave the window.
        bool basladi = false;
        bool bitti = false;
        QElapsedTimer sure;
        sure.start();
        QTimer bekleyici;
        bekleyici.setInterval(20);
        QObject::connect(&bekleyici, &QTimer::timeout, [&] {
            auto* form = pencere->findChild<zv::backup::TKVIBRestoreF*>();
            // After 240 seconds the window is rejected, because otherwise trigger() below would
            // never return and the whole test program would hang.
            if (sure.elapsed() > 240000) {
                bekleyici.stop();
                ADD_FAILURE() << "the restore did not end; its status: "
                              << (form ? form->durum().toStdString() : std::string("no window"));
                if (form)
                    form->reject();
                return;
            }
            // The window may exist before it is visible or before its list is filled. Such ticks
            // do nothing and the next one looks again.
            if (!form || !form->isVisible() || form->yedekListesi()->topLevelItemCount() == 0)
                return;
            if (!basladi) {
                // Set before the click, so a tick that arrives while GeriYukleClick is still
                // running cannot start a second restore.
                basladi = true;
                form->yedekListesi()->setCurrentItem(form->yedekListesi()->topLevelItem(0));
                form->GeriYukleClick();
                return;
            }
            if (form->calisiyor())
                return;
            bekleyici.stop();
            bitti = true;
            // The status is copied before the window is closed, since the form may be gone by the
            // time trigger() returns.
            durum = form->durum();
            auto* dugme = form->findChild<QPushButton*>(QStringLiteral("ButtonKAPAT"));
            // Clicking a disabled button does nothing and would leave the modal loop running, so
            // that case is reported and the form is rejected instead.
            if (dugme->isEnabled() && dugme->isVisible()) {
                dugme->click();
            } else {
                ADD_FAILURE() << "the window cannot be closed; its status: " << durum.toStdString();
                form->reject();
            }
        });
        bekleyici.start();
        pencere->menuItem(QStringLiteral("GeriYukleme1"))->trigger();
        // Stays false if no window ever came or the time ran out, so an empty status is not
        // mistaken for a result.
        EXPECT_TRUE(bitti);
        return durum;
    }

    // The lines of the error log.
    static QString hataGunlugu()
    {
        // The log is decoded as cp1254, without which the Turkish letters in the searched lines
        // would not match. A log that does not exist reads as empty text.
        QFile kayit(zv::program::IniDizini() + QStringLiteral("Hata.Ini"));
        return kayit.open(QIODevice::ReadOnly) ? zv::text::fromCp1254(kayit.readAll()) : QString();
    }

    zv::app::test::ConnectedModule module;
    zv::app::test::MessageBoxRecorder kutular;
    QTemporaryDir yedekKoku;
    std::unique_ptr<TAnaF> pencere;
};

TEST_F(YedekMenuleriTest, TheWindowFillsItsComponentFromTheLoginAndTheSettings)
{
    for (const char* oge : {"Yedekleme1", "GeriYukleme1"})
        EXPECT_TRUE(pencere->menuItem(QString::fromLatin1(oge))->isEnabled()) << oge;
    EXPECT_TRUE(pencere->kancalar().geriYukle);
    EXPECT_TRUE(pencere->kancalar().yedekKontrol);
    zv::backup::TKVIBYedek* yedek = DADOYedek1(*pencere);
    ASSERT_NE(yedek, nullptr);
    EXPECT_EQ(yedek->DBUzanti, QStringLiteral("FDB"));

    pencere->setWindowTitle(QStringLiteral("KORVEDAN Zelvanor s1.02.01"));
    // The password passed in differs from the one stored under APWD, so finding "gizli" in Params
    // shows that the argument was used.
    YedekBileseniniDoldur(*pencere, *yedek, QStringLiteral("gizli"));
    EXPECT_EQ(yedek->KaynakDizin, zv::session::oturum().VeritabaniYolu);
    EXPECT_EQ(yedek->HedefDizin, yedekKoku.path());
    EXPECT_EQ(yedek->Caption, QStringLiteral("KORVEDAN Zelvanor s1.02.01"));
    EXPECT_EQ(yedek->YedekBilgiDizini,
              QDir(zv::session::oturum().VeritabaniYolu).filePath(QStringLiteral("BACKUPINF")));
    EXPECT_EQ(yedek->Params, QStringList({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=gizli")}));
    EXPECT_TRUE(yedek->Sunucu.isEmpty()); // the databases are open with the embedded engine
}

TEST_F(YedekMenuleriTest, AutomaticBackupThenRestoreFromTheMenuGivesBackTheRowsAndANewLogin)
{
    module.execute(QStringLiteral("UPDATE OR INSERT INTO AYAR (BLKODU, KISAADI) VALUES (1, 'ONCE') MATCHING (BLKODU)"));
    const QString kvk = zv::program::IniDizini() + QStringLiteral("Yedek.KVK");
    const QString calisma = otomatikYedekle();
    ASSERT_FALSE(calisma.isEmpty());
    ASSERT_TRUE(QFile::exists(kvk));
    // entryList sorts by name unless told otherwise, so DATA.IBK comes before DOSYA.IBK whatever
    // order they were written in.
    EXPECT_EQ(QDir(calisma).entryList({QStringLiteral("*.IBK")}, QDir::Files),
              QStringList({QStringLiteral("DATA.IBK"), QStringLiteral("DOSYA.IBK")}));
    EXPECT_EQ(QDir(QDir(zv::session::oturum().VeritabaniYolu).filePath(QStringLiteral("BACKUPINF")))
                  .entryList({QStringLiteral("*.IBD")}, QDir::Files)
                  .size(),
              1);

    // Changes the row after the backup, so the name can only return to "ONCE" if the restore
    // really replaced the live data.
    module.execute(QStringLiteral("UPDATE AYAR SET KISAADI='SONRA'"));
    int girisler = 0;
    // This login opens both databases itself, as the checks after the restore read through them.
    pencere->kancalar().girisYap = [&] {
        ++girisler;
        module.dm().Ana_DB.open();
        module.dm().Dosya_DB.open();
        return true;
    };
    EXPECT_EQ(menudenGeriYukle(), QStringLiteral("Geri Yükleme işlemi tamamlandı..."));
    // Exactly one login is expected: none would leave the user on replaced databases without a
    // session, and two would ask twice.
    EXPECT_EQ(girisler, 1);
    EXPECT_TRUE(module.dm().Ana_DB.connected());
    EXPECT_TRUE(module.dm().Ayar_Ds.active());
    EXPECT_EQ(ayarAdi(), QStringList({QStringLiteral("ONCE")}));
    EXPECT_TRUE(kutular.boxes.isEmpty()) << kutular.boxes.value(0).text.toStdString();
}

// A backup made by the program, cut short (a copy broken off, a disk that
// filled), or lacking a table: the restore refuses it, the live rows stay, the
// user is told in Turkish, the engine's text is logged, and "Kapat" leaves the
// administrator logged in with the databases open again.
TEST_F(YedekMenuleriTest, RestoreOfABackupThatIsNotWholeKeepsTheLiveRowsAndTheLogin)
{
    module.execute(QStringLiteral("UPDATE OR INSERT INTO AYAR (BLKODU, KISAADI) VALUES (1, 'ONCE') MATCHING (BLKODU)"));
    // The 3000 rows are reduced to 2000 after the backup, so the live count and the count in the
    // backup differ and a table replaced by mistake would show.
    module.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE K INTEGER = 1; BEGIN WHILE (K <= 3000) DO BEGIN "
                                  "INSERT INTO ISLEM (BLKODU, ADI_SOYADI, MAKBUZ_NO) VALUES (:K, 'Müşteri ' || :K, "
                                  "'M' || :K); K = K + 1; END END"));
    const QString calisma = otomatikYedekle();
    ASSERT_FALSE(calisma.isEmpty());
    const QString yedek = QDir(calisma).filePath(QStringLiteral("DATA.IBK"));
    QFile okunan(yedek);
    ASSERT_TRUE(okunan.open(QIODevice::ReadOnly));
    // The whole backup is kept in memory, because every later case is cut from it or starts from
    // it again.
    const QByteArray butun = okunan.readAll();
    okunan.close();
    module.execute(QStringLiteral("UPDATE AYAR SET KISAADI='SONRA'"));
    module.execute(QStringLiteral("DELETE FROM ISLEM WHERE BLKODU > 2000"));
    const QStringList islemler = module.column(QStringLiteral("SELECT COUNT(*) FROM ISLEM"));

    int girisler = 0;
    pencere->kancalar().girisYap = [&] {
        ++girisler;
        return true;
    };
    // Overwrites DATA.IBK inside the run folder, so the list in the restore window still offers
    // the same run with different contents.
    const auto yaz = [&](const QByteArray& icerik) {
        QFile dosya(yedek);
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dosya.write(icerik);
    };
    // Runs one restore that must be refused; sebep is the text expected after the general first
    // sentence of the message. The boxes are cleared first, so the single box counted below
    // belongs to this attempt. No login may have happened, and the live rows must still read
    // "SONRA" with the count taken before.
    const auto reddedildi = [&](const QString& sebep) {
        kutular.boxes.clear();
        EXPECT_EQ(menudenGeriYukle(), QStringLiteral("Geri Yükleme işlemi yapılamadı..."));
        EXPECT_EQ(girisler, 0);
        EXPECT_TRUE(module.dm().Ana_DB.connected());
        EXPECT_TRUE(module.dm().Ayar_Ds.active());
        EXPECT_EQ(ayarAdi(), QStringList({QStringLiteral("SONRA")}));
        EXPECT_EQ(module.column(QStringLiteral("SELECT COUNT(*) FROM ISLEM")), islemler);
        ASSERT_EQ(kutular.boxes.size(), 1);
        EXPECT_EQ(kutular.boxes[0].caption, QStringLiteral("Dikkat"));
        EXPECT_TRUE(kutular.boxes[0].text.startsWith(QStringLiteral("Geri Yüklemede bir sorun ile karşılaşıldı...\r\n")
                                                     + sebep))
            << kutular.boxes[0].text.toStdString();
        // Neither the name of the engine's tool nor its English wording may reach the message
        // shown to the user.
        EXPECT_FALSE(kutular.boxes[0].text.contains(QLatin1String("gbak")));
        EXPECT_FALSE(kutular.boxes[0].text.contains(QLatin1String("restore")));
        // A refused restore must also tidy up: no database under a temporary or set-aside name may
        // remain in the data folder.
        const QStringList artik =
            QDir(zv::session::oturum().VeritabaniYolu).entryList({QStringLiteral("*.yeni"), QStringLiteral("*.eski*")});
        EXPECT_TRUE(artik.isEmpty()) << artik.join(' ').toStdString();
    };
    for (const int yuzde : {10, 50, 90, 99}) {
        SCOPED_TRACE(yuzde);
        // The product is formed before the division, since yuzde / 100 alone would be 0 in whole
        // numbers. A backup of 1000 bytes at 90 keeps the first 900.
        yaz(butun.left(butun.size() * yuzde / 100));
        reddedildi(QDir::toNativeSeparators(yedek) + QStringLiteral(" yedek dosyası geri yüklenemedi"));
    }
    // One log line for each of the four cuts, which also shows that the log is added to and not
    // rewritten.
    EXPECT_EQ(hataGunlugu().count(QStringLiteral("Geri Yükleme: ")), 4);

    // A whole backup of a database that lacks a table of the schema.
    const zv::backup::ServisBaglantisi baglanti = zv::backup::servisBaglantisi(
        {QStringLiteral("user_name=SYSDBA"),
         QStringLiteral("password=") + QString::fromLatin1(zv::app::test::ConnectedModule::kPassword)},
        {});
    // The last round left the file cut at 99 percent, so the complete backup has to be put back
    // before it can be restored as a base.
    yaz(butun);
    const QString eksik = yedekKoku.filePath(QStringLiteral("EKSIK.FDB"));
    zv::backup::veritabaniGeriYukle(baglanti, yedek, eksik, {});
    {
        // The inner scope ends the connection, and with it the table change, before the database
        // is backed up again over DATA.IBK.
        zv::fb::ConnectParams parametreler;
        parametreler.database = eksik;
        parametreler.password = QString::fromLatin1(zv::app::test::ConnectedModule::kPassword);
        zv::fb::Attachment baglanma(parametreler);
        baglanma.executeImmediate(QStringLiteral("DROP TABLE OZELALANTANIM"));
    }
    zv::backup::veritabaniYedekle(baglanti, eksik, yedek, {});
    // The engine can read this backup without trouble, so the refusal has to come from comparing
    // the restored tables with the schema. The message names the live file DATA.FDB and not
    // EKSIK.FDB, from which the backup was made.
    reddedildi(QStringLiteral("Geri yüklenen DATA.FDB veritabanı eksik (OZELALANTANIM tablosu yok)"));
}

// What a run cut short left in the backup folder (marked as under way) is
// removed at the start, with a line in the error log; finished runs, runs
// copied back from elsewhere and other folders stay.
TEST_F(YedekMenuleriTest, TheStartRemovesRunFoldersThatNoRunFinished)
{
    // Has to come before the other folders are made, because the helper accepts exactly one folder
    // under yedekKoku.
    const QString calisma = otomatikYedekle();
    ASSERT_FALSE(calisma.isEmpty());
    // The first two names have the form of a run folder, the third does not. All three get the
    // same useless DATA.IBK, so neither a name nor a broken file alone may lead to removal.
    const QString yarim = yedekKoku.filePath(QStringLiteral("20110301_0905"));
    const QString kopya = yedekKoku.filePath(QStringLiteral("20110201_0800"));
    const QString baska = yedekKoku.filePath(QStringLiteral("Belgeler"));
    for (const QString& klasor : {yarim, kopya, baska}) {
        ASSERT_TRUE(QDir().mkpath(klasor));
        QFile dosya(QDir(klasor).filePath(QStringLiteral("DATA.IBK")));
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
        dosya.write("yarım");
    }
    // Only this folder gets the mark of a run under way, and that mark is the one thing that sets
    // it apart from kopya.
    zv::backup::calismaBasladi(yarim);
    // A new start with a backup due.
    QFile::remove(zv::program::IniDizini() + QStringLiteral("Yedek.KVK"));
    pencere->kancalar().yedekKontrol();
    EXPECT_FALSE(QFileInfo::exists(yarim));
    EXPECT_TRUE(QFileInfo::exists(kopya));
    EXPECT_TRUE(QFileInfo::exists(baska));
    EXPECT_TRUE(QFileInfo::exists(calisma));
    // Four folders remain: the first run, the copy, the unrelated folder and the run just made.
    // The new run therefore needs a folder of its own even when it follows the first within
    // moments.
    EXPECT_EQ(QDir(yedekKoku.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 4);
    EXPECT_TRUE(hataGunlugu().contains(QStringLiteral("Tamamlanmamış yedekleme klasörü silindi: ")
                                       + QDir::toNativeSeparators(yarim)));
}

} // namespace
