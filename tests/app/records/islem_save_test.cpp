// What a save of the transaction form leaves in the database: receipt numbers
// the database itself keeps unique, and a save reported only once committed.
#include "tests/app/records/islemtestsupport.h"

#include "platform/fb/attachment.h"
#include "platform/fb/error.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include <QTimer>

#include <algorithm>

namespace zv::records::test {
namespace {

using data::DataSetState;

class IslemKaydi : public IslemFixture
{
protected:
    void makbuzYaz(TK_IslemF& form, const QString& makbuzNo)
    {
        yaz(EditMAKBUZNO(form), makbuzNo);
        ayril(EditMAKBUZNO(form));
    }

    int satirSayisi(const QString& kosul)
    {
        return tekDeger(QStringLiteral("SELECT COUNT(*) FROM ISLEM WHERE ") + kosul).toInt();
    }

    // Stores a row through an attachment of its own, in a transaction left open.
    static void baskaKasaEkler(fb::Transaction& tr, int kod, const QString& makbuzNo)
    {
        fb::Statement ekle(tr,
                           QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, MAKBUZ_NO, ADI_SOYADI, TESISAT_NO, "
                                          "TUTAR_ANA) VALUES (:K, 1, :M, 'ÖTEKİ KASA', '9', 10)"));
        ekle.setParam(0, kod);
        ekle.setParam(1, makbuzNo);
        ekle.execute();
    }
};

// Two counters type the same number at the same moment: both duplicate checks
// count before either row is committed. The database refuses the second row,
// with the check's own message on the receipt box, in whatever letter case it
// was typed.
TEST_F(IslemKaydi, ASecondAttachmentsReceiptNumberInAnotherCaseIsRefused)
{
    fb::Attachment oteki(db.dm().Ana_DB.params);
    fb::Transaction otekiTr(oteki);
    baskaKasaEkler(otekiTr, 900001, QStringLiteral("mk-i7"));

    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form);
    makbuzYaz(*form, QStringLiteral("MK-İ7"));
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_EQ(balonMetni(), QStringLiteral("Aynı makbuz numarası daha önce kullanılmış."));
    EXPECT_EQ(balonKontrolu(), EditMAKBUZNO(*form));
    EXPECT_EQ(metin(*form, "ADI_SOYADI"), QStringLiteral("AHMET KAYA"));

    otekiTr.commit();
    EXPECT_EQ(satirSayisi(QStringLiteral("UPPER(MAKBUZ_NO) = 'MK-İ7'")), 1);

    // Once the other row is committed the check itself answers the same.
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_EQ(balonMetni(), QStringLiteral("Aynı makbuz numarası daha önce kullanılmış."));

    // Another number saves; "MK-I7" is another number in Turkish upper case.
    makbuzYaz(*form, QStringLiteral("mk-ı7"));
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_EQ(satirSayisi(QStringLiteral("MAKBUZ_NO STARTING WITH 'mk-'")), 2);
}

TEST_F(IslemKaydi, RowsWithoutAReceiptNumberAreNotUniqueButNumbersAreInEveryCase)
{
    fb::Transaction tr(db.dm().Ana_DB.attachment());
    const struct
    {
        int kod;
        const char* makbuz; // nullptr: NULL
        bool kabul;
    } satirlar[] = {
        {1, nullptr, true}, {2, nullptr, true}, {3, "", true},   {4, "", true},   {5, "abc", true},
        {6, "ABC", false},  {7, "Abc ", false}, {8, "mi", true}, {9, "MI", true}, {10, "Mİ", false},
    };
    for (const auto& s : satirlar) {
        bool kabul = true;
        try {
            fb::Statement ekle(tr, QStringLiteral("INSERT INTO ISLEM (BLKODU, MAKBUZ_NO) VALUES (:K, :M)"));
            ekle.setParam(0, s.kod);
            ekle.setParam(1, s.makbuz ? QVariant(QString::fromUtf8(s.makbuz)) : QVariant());
            ekle.execute();
        } catch (const fb::Error& hata) {
            kabul = false;
            EXPECT_TRUE(hata.hasCode(isc_no_dup)) << hata.what();
        }
        EXPECT_EQ(kabul, s.kabul) << s.kod;
    }
    tr.commit();
}

// Two counters save the same customer at the same moment: the customer table
// kept beside ISLEM never fails either save.
TEST_F(IslemKaydi, TwoSavesOfOneCustomerAtOnceBothStore)
{
    db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI, TESISAT_NO, TARIH, MAKBUZ_NO) "
                              "VALUES (1, 1, 'AYNI KİŞİ', 'T1', '1.Jan.2024', 'E1')"));
    fb::Attachment birinci(db.dm().Ana_DB.params);
    fb::Attachment ikinci(db.dm().Ana_DB.params);
    fb::Transaction tr1(birinci);
    fb::Transaction tr2(ikinci);
    const auto ekle = [](fb::Transaction& tr, int kod, const char* tarih, const char* tesisat) {
        fb::Statement sorgu(tr,
                            QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI, TESISAT_NO, TARIH, "
                                           "MAKBUZ_NO) VALUES (:K, 1, 'AYNI KİŞİ', :T, :D, :M)"));
        sorgu.setParam(0, kod);
        sorgu.setParam(1, QString::fromLatin1(tesisat));
        sorgu.setParam(2, QString::fromLatin1(tarih));
        sorgu.setParam(3, QStringLiteral("E%1").arg(kod));
        sorgu.execute();
    };
    // A later date for a known customer, and a new number, from both at once.
    ASSERT_NO_THROW(ekle(tr1, 2, "5.Mar.2024", "T1"));
    ASSERT_NO_THROW(ekle(tr2, 3, "9.Mar.2024", "T1"));
    ASSERT_NO_THROW(ekle(tr1, 4, "5.Mar.2024", "T2"));
    ASSERT_NO_THROW(ekle(tr2, 5, "6.Mar.2024", "T2"));
    tr1.commit();
    tr2.commit();
    EXPECT_EQ(satirSayisi(QStringLiteral("ADI_SOYADI = 'AYNI KİŞİ'")), 5);
    // Both numbers are listed for the customer.
    EXPECT_EQ(db.column(QStringLiteral("SELECT DISTINCT TESISAT_NO FROM ISLEM_MUSTERI WHERE ADI_SOYADI = 'AYNI "
                                       "KİŞİ' ORDER BY 1")),
              (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
}

// The commit after the INSERT fails (here the database's own commit trigger
// refuses it): the form does not report the save, stays in insert with the
// typed values and says the record was not saved; nothing is left behind in
// the transaction, so the next save stores the row once.
TEST_F(IslemKaydi, AFailedCommitLeavesTheRecordInEditWithItsValues)
{
    db.execute(QStringLiteral("CREATE EXCEPTION ONAY_YOK 'commit refused'"));
    db.execute(QStringLiteral("CREATE TRIGGER ONAY_DENETIMI ON TRANSACTION COMMIT AS BEGIN "
                              "IF (EXISTS(SELECT 1 FROM ISLEM WHERE FATURA_NO = 'RED')) THEN EXCEPTION ONAY_YOK; END"));
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("VELİ DEMİR"), QStringLiteral("T-5"));
    yaz(EditFATURANO(*form), QStringLiteral("RED"));
    ayril(EditFATURANO(*form));
    const double kod = alan(*form, "BLKODU");
    kaydet(*form);

    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_EQ(metin(*form, "ADI_SOYADI"), QStringLiteral("VELİ DEMİR"));
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("T-5"));
    EXPECT_EQ(alan(*form, "TUTAR_ANA"), 100);
    EXPECT_EQ(alan(*form, "BLKODU"), kod);
    EXPECT_EQ(balonMetni(),
              QStringLiteral("İşlem kaydedilemedi: veritabanı kaydı onaylamadı. Bilgiler formda "
                             "duruyor; yeniden kaydedebilirsiniz."));
    EXPECT_TRUE(form->Kayit.SonIslemler.bos()) << "a save that did not happen is no recent transaction";
    EXPECT_EQ(satirSayisi(QStringLiteral("BLKODU > 0")), 0);

    yaz(EditFATURANO(*form), QStringLiteral("F-1"));
    ayril(EditFATURANO(*form));
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    form.reset();
    EXPECT_EQ(satirSayisi(QStringLiteral("BLKODU = ") + QString::number(kod, 'f', 0)), 1);
    EXPECT_EQ(satirSayisi(QStringLiteral("BLKODU > 0")), 1);
}

// Saves commit retaining, which keeps the window's transaction alive and the
// engine's garbage collection waiting for it. While the window is idle its
// transaction ends; the window carries on as before.
TEST_F(IslemKaydi, AnIdleWindowEndsItsTransactionAndCarriesOn)
{
    session::oturum().KullaniciYetkileri << QStringLiteral("ISLEMDUZENLE");
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("İLK"), QStringLiteral("1"));
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    ASSERT_TRUE(form->Kayit.Islem_Tr.active());
    QString pencereIslemi;
    {
        fb::Statement sorgu(form->Kayit.Islem_Tr, QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"));
        sorgu.execute();
        ASSERT_TRUE(sorgu.fetch());
        pencereIslemi = sorgu.value(0).toString();
    }
    const QString canliMi =
        QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = ") + pencereIslemi;
    EXPECT_EQ(tekDeger(canliMi), QStringLiteral("1"));

    const auto zamanlayicilar = form->findChildren<QTimer*>();
    EXPECT_TRUE(std::any_of(zamanlayicilar.begin(), zamanlayicilar.end(),
                            [](QTimer* t) { return t->isActive() && t->interval() == TK_IslemF::kBoslukSuresiMs; }));
    form->Kayit.islemiBitir();
    EXPECT_FALSE(form->Kayit.Islem_Tr.active());
    EXPECT_EQ(metin(*form, "ADI_SOYADI"), QStringLiteral("İLK"));
    EXPECT_EQ(tekDeger(canliMi), QStringLiteral("0"));

    // The record is changed and saved again, and a new one follows.
    form->Islem_Ds.edit();
    yaz(EditFATURANO(*form), QStringLiteral("F-9"));
    ayril(EditFATURANO(*form));
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    form->Kayit.islemiBitir();
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("İKİNCİ"), QStringLiteral("2"));
    form->Kayit.islemiBitir();
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert) << "typing goes on";
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_EQ(db.column(QStringLiteral("SELECT ADI_SOYADI || '/' || COALESCE(FATURA_NO, '') FROM ISLEM ORDER BY "
                                       "BLKODU")),
              (QStringList{QStringLiteral("İLK/F-9"), QStringLiteral("İKİNCİ/")}));
}

// The data module's Ana_Tr (types, accounts, settings, lists) commits
// retaining too. After saves of one window and the idle steps of the window
// and of the data module, the oldest active transaction of the database has
// moved past the one Ana_Tr was at the start: garbage collection goes on.
TEST_F(IslemKaydi, AfterSavesAndTheIdleStepsTheOldestActiveTransactionMovesOn)
{
    app::TD_Genel& dm = db.dm();
    auto form = yeniForm();
    yeniKayit(*form, 1);
    ASSERT_TRUE(dm.Ana_Tr.active()) << "the lists and the type were read through Ana_Tr";
    const auto numara = [](fb::Transaction& islem, const QString& sql) {
        fb::Statement sorgu(islem, sql);
        sorgu.execute();
        const qint64 deger = sorgu.fetch() ? sorgu.value(0).toLongLong() : -1;
        sorgu.close();
        return deger;
    };
    const qint64 baslangic = numara(dm.Ana_Tr, QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"));
    const auto enEskiEtkin = [&] {
        fb::Transaction izle(dm.Ana_DB.attachment());
        const qint64 deger = numara(izle, QStringLiteral("SELECT MON$OLDEST_ACTIVE FROM MON$DATABASE"));
        izle.commit();
        return deger;
    };
    EXPECT_LE(enEskiEtkin(), baslangic);

    for (int i = 1; i <= 2; ++i) {
        doldur(*form, QStringLiteral("MÜŞTERİ %1").arg(i), QString::number(i));
        kaydet(*form);
        ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
        yeniKayit(*form, 1);
    }
    // Something edited on Ana_Tr holds it.
    if (!dm.Ayar_Ds.active())
        dm.Ayar_Ds.open();
    dm.Ayar_Ds.edit();
    form->Kayit.islemiBitir();
    dm.BoslukAdimi();
    EXPECT_TRUE(dm.Ana_Tr.active());
    EXPECT_LE(enEskiEtkin(), baslangic);
    dm.Ayar_Ds.cancel();

    form->Kayit.islemiBitir();
    EXPECT_GE(dm.BoslukAdimi(), 1);
    EXPECT_FALSE(dm.Ana_Tr.active());
    EXPECT_GT(enEskiEtkin(), baslangic);
    // What the window shows and does goes on as before.
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Insert);
    EXPECT_GT(ComboISLEMTURU(*form)->count(), 0);
    doldur(*form, QStringLiteral("SONRAKİ"), QStringLiteral("9"));
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT COUNT(*) FROM ISLEM")), QStringLiteral("3"));
}

// The receipt number of a new record is drawn in the window's own transaction
// and the settings row follows the counter in the save's own commit: a new
// record and its save start no transaction besides the window's, and the save
// commits once. The row's number is where numbering goes on from (a database
// carried over), and a record given up keeps its number unused.
TEST_F(IslemKaydi, TheReceiptNumberAndTheSettingsRowGoWithTheSavesOneCommit)
{
    db.execute(QStringLiteral("UPDATE AYAR SET MAKBUZ_NO = 12, MAKBUZ_BASEK = 'MK', MAKBUZ_SONEK = '/A', "
                              "MAKBUZ_BSMKSAYI = 8"));
    db.dm().Ayar_Ds.refresh();
    auto form = yeniForm();
    form->WMDefaultAyarYukle(0, 0);
    const auto sonrakiIslem = [this] {
        return tekDeger(QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE")).toLongLong();
    };
    const qlonglong once = sonrakiIslem();
    yeniKayit(*form, 1);
    EXPECT_EQ(metin(*form, "MAKBUZ_NO"), QStringLiteral("MK0012/A"));
    doldur(*form);
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    // The reads of the count take one each; the save's commit retaining one.
    EXPECT_EQ(sonrakiIslem() - once, 2);
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")), QStringLiteral("13"));
    EXPECT_EQ(satirSayisi(QStringLiteral("MAKBUZ_NO = 'MK0012/A'")), 1);

    // Given up, the number stays used; the row catches up with the next commit.
    yeniKayit(*form, 1);
    EXPECT_EQ(metin(*form, "MAKBUZ_NO"), QStringLiteral("MK0013/A"));
    form->Islem_Ds.cancel();
    yeniKayit(*form, 1);
    EXPECT_EQ(metin(*form, "MAKBUZ_NO"), QStringLiteral("MK0014/A"));
    doldur(*form, QStringLiteral("İKİNCİ"));
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")), QStringLiteral("15"));
}

// Another counter holding the settings row (its own save between the row and
// its commit) neither stops nor delays a save: the row is left to it and
// written by this window's next commit, only upward.
TEST_F(IslemKaydi, ASettingsRowHeldByAnotherCounterNeitherStopsNorDelaysTheSave)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    EXPECT_EQ(metin(*form, "MAKBUZ_NO"), QStringLiteral("00001"));
    doldur(*form);
    fb::Attachment baska(db.dm().Ana_DB.params);
    fb::Transaction tutan(baska);
    fb::Statement(tutan, QStringLiteral("UPDATE AYAR SET KISAADI = 'BAŞKA GİŞE'")).execute();
    kaydet(*form);
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    EXPECT_EQ(satirSayisi(QStringLiteral("MAKBUZ_NO = '00001'")), 1);
    tutan.rollback();
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")), QStringLiteral("1"));

    form->Islem_Ds.edit();
    kaydet(*form);
    EXPECT_EQ(tekDeger(QStringLiteral("SELECT MAKBUZ_NO FROM AYAR")), QStringLiteral("2"));
}

} // namespace
} // namespace zv::records::test
