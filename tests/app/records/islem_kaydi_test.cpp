// The transaction record's rules without a window: a new record's defaults and
// receipt number, the type's defaults and fee, the commission, the checks
// before a save, the recent list and the customer history.
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/records/islemtanimlari.h"
#include "tests/support/fbtestdb.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/records/islemkaydi.h"
#include "app/settings/ayar.h"

#include "platform/data/editabledataset.h"
#include "platform/data/recordtable.h"
#include "platform/fb/attachment.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zv::records::test {
namespace {

using app::test::ConnectedModule;

// A card's data set of ISLEM as the window sets it up: keys from ISLEM_GEN as a
// record starts (through anahtarlar, which lives as long as the data set), every
// save committed in the transaction, opened on no rows.
void islemKartiniKur(data::EditableDataSet& ds, fb::Transaction& tr, std::unique_ptr<data::NewKeys>& anahtarlar)
{
    data::RecordTable(QStringLiteral("ISLEM"), TIslemKaydi::Kolonlar(), QStringLiteral("BLKODU"),
                      QStringLiteral("ISLEM_GEN"))
        .setUp(ds);
    ds.setTransaction(&tr);
    ds.setAutoCommit(true);
    anahtarlar = std::make_unique<data::NewKeys>(tr, QStringLiteral("ISLEM_GEN"));
    ds.onNewRecord = [&anahtarlar](data::DataSet& d) {
        d.fieldByName(QStringLiteral("BLKODU")).setValue(anahtarlar->next());
    };
    app::TabloAc(ds, QStringLiteral("ISLEM"), QStringLiteral("BLKODU<0"), {});
}

// The record on a card's data set of ISLEM set up by islemKartiniKur. Types and
// accounts as the transaction window's tests have them, and type 4 with its own
// defaults.
class IslemKaydiTest : public ::testing::Test
{
protected:
    IslemKaydiTest()
    {
        islemTanimlariniYaz(db);
        db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, "
                                  "TESISAT_NO_MASK, HAZIR_TESISAT_NO, BEDELSIZ, TAHSILAT_TIPI, "
                                  "TAHSILAT_HESABI_BLKODU, ODEME_TIPI, ODEME_HESABI_BLKODU) VALUES (4, 'GSM', 0, 2, "
                                  "'(9999) 999 99 99;1;', '(053 )', 0, 3, 1, 1, 2)"));

        islemKartiniKur(ds, tr, anahtarlar);
        kayit = std::make_unique<TIslemKaydi>(ds, tr, db.dm(), [] { return MakbuzMetinleri{}; });
    }

    data::Field& alan(const char* ad) { return ds.fieldByName(QString::fromLatin1(ad)); }
    QString tekDeger(const QString& sql) { return db.column(sql).value(0); }

    // A new record with its defaults, of the type, for the user AYSE on 10 May 2024.
    void yeniKayit(int tur = 0)
    {
        ds.insert();
        kayit->yeniKayitVarsayilanlari(tur, {QStringLiteral("1"), QStringLiteral("2")}, db.dm().Ayar_Ds,
                                       QStringLiteral("AYSE"), QDate(2024, 5, 10));
    }

    // A record that passes every check.
    void tamKayit(const QString& ad)
    {
        yeniKayit(1);
        alan("ADI_SOYADI").setAsString(ad);
        alan("TESISAT_NO").setAsString(QStringLiteral("T-1"));
        alan("TUTAR_ANA").setAsFloat(100);
        alan("TUTAR_UCRET").setAsFloat(3.5);
    }

    ConnectedModule db;
    fb::Transaction tr{db.dm().Ana_DB.attachment()};
    data::EditableDataSet ds;
    std::unique_ptr<data::NewKeys> anahtarlar;
    std::unique_ptr<TIslemKaydi> kayit;
};

TEST_F(IslemKaydiTest, ANewRecordTakesItsDefaultsAndTheNextReceiptNumber)
{
    yeniKayit();
    EXPECT_EQ(alan("BLITKODU").asString(), QStringLiteral("1")) << "the first type without a last one";
    EXPECT_EQ(alan("MAKBUZ_NO").asString(), QStringLiteral("00001"));
    EXPECT_EQ(alan("KAYDEDEN").asString(), QStringLiteral("AYSE"));
    EXPECT_EQ(alan("TARIH").asDate(), QDate(2024, 5, 10));
    EXPECT_FALSE(alan("SAAT").isNull());
    for (const char* ad : {"TUTAR_ANA", "TUTAR_UCRET", "TUTAR_KOMISYON", "TUTAR_TOPLAM"})
        EXPECT_EQ(alan(ad).asFloat(), 0) << ad;
    EXPECT_EQ(alan("ODENDI").asInteger(), 1);
    EXPECT_EQ(alan("TAHSIL_EDILDI").asInteger(), 1);
    EXPECT_EQ(alan("YAZDIRILDI").asInteger(), 0);
    ds.cancel();

    // The last type used; a number typed already is kept; no numbering when
    // the settings row says so.
    yeniKayit(2);
    EXPECT_EQ(alan("BLITKODU").asString(), QStringLiteral("2"));
    EXPECT_EQ(alan("MAKBUZ_NO").asString(), QStringLiteral("00002")) << "a record given up keeps its number";
    ds.cancel();
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_OTONO = 0"));
    db.dm().Ayar_Ds.refresh();
    yeniKayit();
    EXPECT_TRUE(alan("MAKBUZ_NO").isNull());
    ds.cancel();
}

// The number is drawn in the record's transaction and the settings row follows
// it in the save's own commit, never backwards: a row carried over ahead of the
// counter is where numbering goes on from.
TEST_F(IslemKaydiTest, TheSettingsRowFollowsTheCounterInTheSavesCommit)
{
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 12, MAKBUZ_BASEK = 'MK', MAKBUZ_SONEK = '/A', "
                              "MAKBUZ_BSMKSAYI = 8"));
    db.dm().Ayar_Ds.refresh();
    tamKayit(QStringLiteral("AHMET"));
    EXPECT_EQ(alan("MAKBUZ_NO").asString(), QStringLiteral("MK0012/A"));
    EXPECT_TRUE(kayit->aynaYazilacak());
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")), QStringLiteral("12"));
    ds.post();
    EXPECT_FALSE(kayit->aynaYazilacak());
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")), QStringLiteral("13"));

    // Given up, the mirror waits for the transaction's end.
    yeniKayit();
    ds.cancel();
    EXPECT_TRUE(kayit->aynaYazilacak());
    kayit->islemiBitir();
    EXPECT_FALSE(tr.active());
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")), QStringLiteral("14"));
}

TEST_F(IslemKaydiTest, TheTypeGivesItsDefaultsAndTheFeeFollowsTheAmount)
{
    struct Case
    {
        const char* what;
        int tur;
        bool bedelsizden;
        double ucret;
        const char* tesisat; // nullptr: NULL
        int bedelsiz;
        const char* aciklama;
    };
    const Case cases[] = {
        {"fee by rate and amount", 1, false, 3.5, nullptr, 0, "FATURA MAKBUZU"},
        {"free of charge", 2, false, 0, nullptr, 1, ""},
        {"ready number, fixed fee", 4, false, 2, "(053 )", 0, ""},
        {"from the free box: number and flag stay", 4, true, 2, "KENDİ", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        yeniKayit(1);
        alan("TUTAR_ANA").setAsFloat(100);
        alan("TESISAT_NO").setAsString(QStringLiteral("KENDİ"));
        alan("BEDELSIZ").setAsInteger(1);
        QList<TIslemKaydi::HesapListesi> listeler;
        ASSERT_EQ(kayit->turuOku(c.tur, 1), true);
        kayit->turuUygula(c.bedelsizden, false, [&](TIslemKaydi::HesapListesi l) { listeler << l; });
        EXPECT_DOUBLE_EQ(alan("TUTAR_UCRET").asFloat(), c.ucret);
        if (c.tesisat)
            EXPECT_EQ(alan("TESISAT_NO").asString(), QString::fromUtf8(c.tesisat));
        else
            EXPECT_TRUE(alan("TESISAT_NO").isNull());
        EXPECT_EQ(alan("BEDELSIZ").asInteger(), c.bedelsiz);
        EXPECT_EQ(alan("ACIKLAMA_MAKBUZ").asString(), QString::fromUtf8(c.aciklama));
        if (c.tur == 4) {
            EXPECT_EQ(kayit->tesisatMaskesi(), QStringLiteral("(9999) 999 99 99;1;"));
            EXPECT_EQ(alan("TAHSILAT_TIPI").asInteger(), 3);
            EXPECT_EQ(alan("TAHSILAT_HESABI_BLKODU").asInteger(), 1);
            EXPECT_EQ(alan("ODEME_HESABI_BLKODU").asInteger(), 2);
            EXPECT_EQ(listeler,
                      (QList<TIslemKaydi::HesapListesi>{TIslemKaydi::HesapListesi::Tahsilat,
                                                        TIslemKaydi::HesapListesi::Odeme}))
                << "each account's list is made ready before the account is set";
        }
        ds.cancel();
    }
    EXPECT_FALSE(kayit->turuOku(99, 1));
    EXPECT_EQ(kayit->tesisatMaskesi(), QString());
}

TEST_F(IslemKaydiTest, TheAccountGivesTheCommissionAndTheTotalIsTheSum)
{
    yeniKayit(1);
    const struct
    {
        int hesap;
        double komisyon;
    } cases[] = {{1, 1.75}, {2, 0}, {99, 0}};
    for (const auto& c : cases) {
        kayit->komisyonuUygula(c.hesap, 100);
        EXPECT_DOUBLE_EQ(alan("TUTAR_KOMISYON").asFloat(), c.komisyon) << c.hesap;
    }
    kayit->toplamiYaz(100, 3.5, 1.75);
    EXPECT_DOUBLE_EQ(alan("TUTAR_TOPLAM").asFloat(), 105.25);

    // Another kind of collection takes the account and its commission along;
    // collection unticked, the kind too.
    alan("TAHSILAT_TIPI").setAsInteger(3);
    alan("TAHSILAT_HESABI_BLKODU").setAsInteger(1);
    alan("TUTAR_KOMISYON").setAsFloat(1.75);
    kayit->tahsilatTipiDegisti();
    EXPECT_TRUE(alan("TAHSILAT_HESABI_BLKODU").isNull());
    EXPECT_EQ(alan("TUTAR_KOMISYON").asFloat(), 0);
    EXPECT_EQ(alan("TAHSILAT_TIPI").asInteger(), 3);
    kayit->tahsilatKaldirildi();
    EXPECT_TRUE(alan("TAHSILAT_TIPI").isNull());
    alan("ODEME_TIPI").setAsInteger(1);
    alan("ODEME_HESABI_BLKODU").setAsInteger(2);
    kayit->odemeKaldirildi();
    EXPECT_TRUE(alan("ODEME_TIPI").isNull());
    EXPECT_TRUE(alan("ODEME_HESABI_BLKODU").isNull());
    ds.cancel();
}

TEST_F(IslemKaydiTest, TheChecksBeforeASaveStopOnTheFirstMissingFieldInTheirOrder)
{
    using Alan = TIslemKaydi::Alan;
    struct Case
    {
        const char* alan;
        QVariant deger;
        Alan beklenen;
        const char* mesaj;
    };
    const Case cases[] = {
        {"MAKBUZ_NO", QStringLiteral("  "), Alan::MakbuzNo, "Makbuz numarasını boş bırakamazsınız."},
        {"TARIH", QDate(1899, 12, 30), Alan::Tarih, "Tarihi boş bırakamazsınız."},
        {"BLITKODU", 0, Alan::IslemTuru, "İşlem türünü boş bırakamazsınız."},
        {"ADI_SOYADI", QString(), Alan::AdSoyad, "Müşteri adı soyadını boş bırakamazsınız."},
        {"TESISAT_NO", QStringLiteral(" "), Alan::TesisatNo, "Tesisat numarasını boş bırakamazsınız."},
        {"TUTAR_ANA", 0, Alan::TutarAna, "Fatura tutarını boş bırakamazsınız."},
        {"TUTAR_UCRET", 0, Alan::TutarUcret, "İşlem ücretini boş bırakamazsınız."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alan);
        tamKayit(QStringLiteral("AHMET"));
        ASSERT_FALSE(kayit->eksik().has_value());
        alan(c.alan).setValue(c.deger);
        const std::optional<TIslemKaydi::Eksik> eksik = kayit->eksik();
        ASSERT_TRUE(eksik.has_value());
        EXPECT_EQ(eksik->alan, c.beklenen);
        EXPECT_EQ(eksik->mesaj, QString::fromUtf8(c.mesaj));
        ds.cancel();
    }
    // A free-of-charge record needs no fee; the name is checked before the amount.
    tamKayit(QStringLiteral("AHMET"));
    alan("TUTAR_UCRET").setAsFloat(0);
    alan("BEDELSIZ").setAsInteger(1);
    EXPECT_FALSE(kayit->eksik().has_value());
    alan("TUTAR_ANA").setAsFloat(0);
    alan("ADI_SOYADI").clear();
    EXPECT_EQ(kayit->eksik()->alan, Alan::AdSoyad);
    ds.cancel();
}

TEST_F(IslemKaydiTest, ASaveStoresTheAuditFieldsAndTheSumAndJoinsTheRecentList)
{
    tamKayit(QStringLiteral("BİR"));
    alan("TUTAR_TOPLAM").setAsFloat(1);
    kayit->denetimAlanlariniYaz(QStringLiteral("MEHMET"), QDate(2024, 5, 11));
    ds.post();
    kayit->sonIslemEkle();
    const app::KayitKodu ilk = alan("BLKODU").asLargeInt();
    EXPECT_EQ(
        tekDeger(
            QStringLiteral(
                "SELECT CAST(TUTAR_TOPLAM AS NUMERIC(12, 2)) || ' ' || DEGISTIREN || ' ' || DEGISTIRME_TARIHI FROM "
                "ISLEM WHERE BLKODU = %1")
                .arg(ilk)),
        QStringLiteral("103.50 MEHMET 2024-05-11"));

    // Saved again: listed once with its new amounts.
    ds.edit();
    alan("TUTAR_ANA").setAsFloat(200);
    kayit->denetimAlanlariniYaz(QStringLiteral("MEHMET"), QDate(2024, 5, 11));
    ds.post();
    kayit->sonIslemEkle();
    tamKayit(QStringLiteral("İKİ"));
    kayit->denetimAlanlariniYaz(QStringLiteral("MEHMET"), QDate(2024, 5, 11));
    ds.post();
    kayit->sonIslemEkle();
    EXPECT_EQ(kayit->SonIslemler.kodlar().size(), 2);
    EXPECT_DOUBLE_EQ(kayit->SonIslemler.toplamlar().ana, 300);
    EXPECT_DOUBLE_EQ(kayit->SonIslemler.toplamlar().toplam, 307);
    kayit->Sepet_Q.fetchAll();
    EXPECT_EQ(kayit->Sepet_Q.recordCount(), 2);

    EXPECT_TRUE(kayit->sonIslemCikar(ilk));
    EXPECT_FALSE(kayit->sonIslemCikar(ilk));
    EXPECT_EQ(kayit->SonIslemler.kodlar().size(), 1);
    kayit->sonIslemleriTemizle();
    EXPECT_TRUE(kayit->SonIslemler.bos());
    EXPECT_FALSE(kayit->Sepet_Q.active());
}

TEST_F(IslemKaydiTest, TheHistoryIsReadNowOrLookedUpOffTheThread)
{
    db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI, TESISAT_NO, TARIH, MAKBUZ_NO) "
                              "VALUES (501, 1, 'AYŞE YILMAZ', 'T-77', '1.Jan.2024', 'E1')"));
    db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI, TESISAT_NO, TARIH, MAKBUZ_NO) "
                              "VALUES (502, 1, 'AYŞE KAYA', 'T-88', '2.Jan.2024', 'E2')"));
    const QString collate = QStringLiteral("PXW_TURK");
    EXPECT_EQ(kayit->oncekiIslemlerSql(1, QStringLiteral("  "), collate), QString());
    EXPECT_EQ(kayit->oncekiIslemlerSql(QVariant(), QStringLiteral("AYŞE"), collate), QString());
    yeniKayit(1);
    const QString sql = kayit->oncekiIslemlerSql(1, QStringLiteral("ayşe"), collate);
    const QList<OncekiIslem> simdi = kayit->oncekiIslemleriOku(sql);
    ASSERT_EQ(simdi.size(), 2);
    EXPECT_EQ(simdi.at(0).tesisatNo, QStringLiteral("T-88")) << "newest first";
    EXPECT_EQ(simdi.at(1).adSoyad, QStringLiteral("AYŞE YILMAZ"));

    QString aranan;
    QList<OncekiIslem> gelen;
    kayit->oncekiIslemleriAra(sql, [&](const QString& s, const QList<OncekiIslem>& satirlar) {
        aranan = s;
        gelen = satirlar;
    });
    EXPECT_TRUE(kayit->gecmisAraniyor());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !kayit->gecmisAraniyor(); }, 30000));
    EXPECT_EQ(aranan, sql);
    ASSERT_EQ(gelen.size(), 2);
    EXPECT_EQ(gelen.at(0).tesisatNo, QStringLiteral("T-88"));
    ds.cancel();
}

// One counter of an office: its own attachment through the Firebird server, its
// transaction and data set of ISLEM as a window sets them up, and its record.
struct Gise
{
    explicit Gise(const fb::ConnectParams& baglanti, app::TD_Genel& dm)
        : ek(baglanti)
        , tr(ek)
    {
        islemKartiniKur(ds, tr, anahtarlar);
        kayit = std::make_unique<TIslemKaydi>(ds, tr, dm, [] { return MakbuzMetinleri{}; });
    }

    // A new record, numbered, filled in and checked, ready to be saved.
    QString yeniKayit(const data::DataSet& ayar, int sira)
    {
        ds.insert();
        kayit->yeniKayitVarsayilanlari(1, {}, ayar, QStringLiteral("GISE"), QDate(2024, 5, 10));
        ds.fieldByName(QStringLiteral("ADI_SOYADI")).setAsString(QStringLiteral("MÜŞTERİ %1").arg(sira));
        ds.fieldByName(QStringLiteral("TESISAT_NO")).setAsString(QStringLiteral("T-%1").arg(sira));
        ds.fieldByName(QStringLiteral("TUTAR_ANA")).setAsFloat(100);
        ds.fieldByName(QStringLiteral("TUTAR_UCRET")).setAsFloat(3);
        EXPECT_FALSE(kayit->eksik().has_value());
        kayit->denetimAlanlariniYaz(QStringLiteral("GISE"), QDate(2024, 5, 10));
        return ds.fieldByName(QStringLiteral("MAKBUZ_NO")).asString();
    }

    fb::Attachment ek;
    fb::Transaction tr;
    data::EditableDataSet ds;
    std::unique_ptr<data::NewKeys> anahtarlar;
    std::unique_ptr<TIslemKaydi> kayit;
};

// Two counters through the Firebird server on loopback, their records started
// in turns and saved in turns, one of them while a third attachment holds the
// settings row: every save stores at once (none waits on the row, none fails),
// every number is handed out once, and once both have ended their transactions
// the settings row shows the next number, never having gone back.
TEST(IslemKaydiSunucu, TwoCountersThroughTheServerShareNoNumberAndNeverWaitForTheRow)
{
    const std::optional<zv::test::FbServer> sunucu = zv::test::fbServerFromEnvironment();
    if (!sunucu)
        GTEST_SKIP() << "ZELVANOR_FB_SERVER / ZELVANOR_FB_PASSWORD not set";
    app::test::SessionState durum;
    app::test::TestHome ev;
    session::oturum().VeritabaniYolu = ev.dataFolder();
    session::oturum().VeritabaniSifresi = sunucu->password;
    app::TD_Genel dm;
    dm.ServerModuHazirla(sunucu->port());
    ASSERT_TRUE(dm.Ana_DB.params.database.contains(QLatin1Char(':')));
    dm.Ana_DB.open();
    dm.Ayar_Ds.open();
    dm.Ayar_Ds.insert();
    dm.Ayar_Ds.post();
    dm.Ana_DB.attachment().executeImmediate(QStringLiteral(
        "INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, BEDELSIZ) VALUES (1, 'F', 0, 3, 0)"));

    Gise birinci(dm.Ana_DB.params, dm);
    Gise ikinci(dm.Ana_DB.params, dm);
    fb::Attachment baska(dm.Ana_DB.params);
    constexpr int kTur = 15;
    QSet<QString> numaralar;
    for (int i = 0; i < kTur; ++i) {
        numaralar << birinci.yeniKayit(dm.Ayar_Ds, 2 * i) << ikinci.yeniKayit(dm.Ayar_Ds, 2 * i + 1);
        ASSERT_NO_THROW(ikinci.ds.post());
        fb::Transaction tutan(baska);
        if (i % 2 == 0)
            fb::Statement(tutan, QStringLiteral("UPDATE AYAR SET KISAADI = 'BAŞKA GİŞE'")).execute();
        ASSERT_NO_THROW(birinci.ds.post());
        tutan.rollback();
    }
    EXPECT_EQ(numaralar.size(), 2 * kTur);
    birinci.kayit->islemiBitir();
    ikinci.kayit->islemiBitir();
    fb::Transaction oku(dm.Ana_DB.attachment());
    fb::Statement sorgu(oku,
                        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT MAKBUZ_NO), MAX(CAST(MAKBUZ_NO AS "
                                       "BIGINT)), (SELECT MAKBUZ_NO FROM AYAR) FROM ISLEM"));
    sorgu.execute();
    ASSERT_TRUE(sorgu.fetch());
    EXPECT_EQ(sorgu.value(0).toInt(), 2 * kTur);
    EXPECT_EQ(sorgu.value(1).toInt(), 2 * kTur);
    EXPECT_EQ(sorgu.value(2).toLongLong(), 2 * kTur);
    EXPECT_EQ(sorgu.value(3).toLongLong(), 2 * kTur + 1);
    oku.commit();
}

// A drop-down list is read again only when it must be: asked to (entering the
// box), another stored version of its table, or (for the accounts) another
// kind of account on the row or a list emptied.
TEST_F(IslemKaydiTest, TheListsAreReadAgainOnlyWhenTheyMustBe)
{
    const auto turler = kayit->turListesi(false, 1);
    ASSERT_TRUE(turler);
    EXPECT_EQ(turler->adlar, QStringList({QStringLiteral("FATURA"), QStringLiteral("BAĞIŞ"), QStringLiteral("GSM")}));
    EXPECT_EQ(turler->kodlar, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_FALSE(kayit->turListesi(false, 1)) << "the list shown holds them";
    EXPECT_TRUE(kayit->turListesi(true, 1)) << "asked to";
    EXPECT_TRUE(kayit->turListesi(false, 2)) << "a type card stored types since";

    using Liste = TIslemKaydi::HesapListesi;
    yeniKayit(1);
    alan("TAHSILAT_TIPI").setAsInteger(3);
    alan("ODEME_TIPI").setAsInteger(1);
    const auto pos = kayit->hesapListesi(Liste::Tahsilat, false, 1);
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->adlar, QStringList({QStringLiteral("POS A")}));
    const auto kasa = kayit->hesapListesi(Liste::Odeme, false, 1);
    ASSERT_TRUE(kasa);
    EXPECT_EQ(kasa->kodlar, QStringList({QStringLiteral("2")}));
    EXPECT_FALSE(kayit->hesapListesi(Liste::Tahsilat, false, 1));
    EXPECT_FALSE(kayit->hesapListesi(Liste::Odeme, false, 1));

    alan("TAHSILAT_TIPI").setAsInteger(1);
    const auto nakit = kayit->hesapListesi(Liste::Tahsilat, false, 1);
    ASSERT_TRUE(nakit) << "another kind of account";
    EXPECT_EQ(nakit->adlar, QStringList({QStringLiteral("KASA")}));
    EXPECT_FALSE(kayit->hesapListesi(Liste::Odeme, false, 1)) << "the other list stays";
    EXPECT_TRUE(kayit->hesapListesi(Liste::Odeme, false, 2)) << "an account card stored accounts since";
    kayit->hesapListesiBosaldi(Liste::Odeme);
    EXPECT_TRUE(kayit->hesapListesi(Liste::Odeme, false, 2)) << "the list shown was emptied";
    EXPECT_TRUE(kayit->hesapListesi(Liste::Odeme, true, 2)) << "asked to";
    ds.cancel();
}

// The after-save choices come from the store given, read at each call; without
// one from the program's settings, and without those the defaults.
TEST_F(IslemKaydiTest, TheAfterSaveChoicesComeFromTheStoreGiven)
{
    settings::TKvStorage* const program = settings::ProgramAyarlari;
    settings::ProgramAyarlari = nullptr;
    EXPECT_EQ(kayit->kayitSonrasi(), settings::ayarlar::OTMKAYIT.defaultValue());
    EXPECT_EQ(kayit->otomatikMakbuz(), settings::ayarlar::OTMMAKBUZ.defaultValue());

    settings::TKvStorage programAyarlari;
    settings::declareAyar(programAyarlari);
    programAyarlari.setStoredValue(u"OTMKAYIT", QStringLiteral("1"));
    settings::ProgramAyarlari = &programAyarlari;
    EXPECT_EQ(kayit->kayitSonrasi(), 1);

    settings::TKvStorage ayarlar;
    settings::declareAyar(ayarlar);
    kayit->setAyarDeposu(&ayarlar);
    for (const auto& [kayitSonrasi, otomatik] :
         {std::pair{"0", "False"}, std::pair{"2", "True"}, std::pair{"1", "False"}}) {
        ayarlar.setStoredValue(u"OTMKAYIT", QString::fromLatin1(kayitSonrasi));
        ayarlar.setStoredValue(u"OTMMAKBUZ", QString::fromLatin1(otomatik));
        EXPECT_EQ(kayit->kayitSonrasi(), QString::fromLatin1(kayitSonrasi).toInt());
        EXPECT_EQ(kayit->otomatikMakbuz(), QString::fromLatin1(otomatik) == u"True");
    }
    settings::ProgramAyarlari = program;
}

// A key opens its row; no key an empty set that a new record is appended to.
TEST_F(IslemKaydiTest, OpeningByKeyShowsTheRowOrNone)
{
    tamKayit(QStringLiteral("AHMET KAYA"));
    ds.post();
    const auto kod = app::KayitKodu(alan("BLKODU").asFloat());
    kayit->kayitAc(std::nullopt);
    EXPECT_TRUE(ds.active());
    EXPECT_TRUE(ds.isEmpty());
    kayit->kayitAc(kod);
    ASSERT_FALSE(ds.isEmpty());
    EXPECT_EQ(alan("ADI_SOYADI").asString(), QStringLiteral("AHMET KAYA"));
}

} // namespace
} // namespace zv::records::test
