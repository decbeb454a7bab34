// The custom fields of DATA.FDB in the report service's field list: which
// groups and fields become lines, in which order, and that the lines are
// rebuilt (not added again) at every connection.
#include "app/mainwindow/anaf.h"
#include "app/mainwindow/kvozelalan.h"
#include "app/mainwindow/reportmenus.h"
#include "reports/service/kvrapor.h"

#include "tests/app/data/datamodulefixture.h"

#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

namespace {

using zv::app::test::ConnectedModule;

const QStringList kGrupKodlari = {QStringLiteral("GENEL"), QStringLiteral("GENEL")};
const QStringList kVeriSetleri = {QStringLiteral("KAYITLISTE"), QStringLiteral("ETIKET")};

// One database for the suite; each test starts with empty custom-field tables.
class OzelAlanTest : public ::testing::Test
{
public:
    static void SetUpTestSuite() { modul = std::make_unique<ConnectedModule>(); }
    static void TearDownTestSuite() { modul.reset(); }
    void SetUp() override
    {
        db.execute(QStringLiteral("DELETE FROM OZELALANTANIM"));
        db.execute(QStringLiteral("DELETE FROM OZELALANGRUP"));
    }

    void grup(int kod, const char* aktif, const char* modul, int sira)
    {
        db.execute(QStringLiteral("INSERT INTO OZELALANGRUP (BLKODU, BASLIK, AKTIF, MODUL, SIRALAMA) "
                                  "VALUES (%1, 'G%1', %2, %3, %4)")
                       .arg(kod)
                       .arg(metin(aktif), metin(modul))
                       .arg(sira));
    }
    void alan(int kod, int grupKodu, const char* baslik, const char* aktif, int sira)
    {
        db.execute(QStringLiteral("INSERT INTO OZELALANTANIM (BLKODU, BLGRUPKODU, BASLIK, AKTIF, SIRALAMA) "
                                  "VALUES (%1, %2, '%3', %4, %5)")
                       .arg(kod)
                       .arg(grupKodu)
                       .arg(QString::fromUtf8(baslik), metin(aktif))
                       .arg(sira));
    }
    static QString metin(const char* deger)
    {
        return deger ? QLatin1Char('\'') + QString::fromUtf8(deger) + QLatin1Char('\'') : QStringLiteral("NULL");
    }

    // The list after the step, with the data module's arguments and queries.
    QStringList ekle(QStringList liste)
    {
        for (zv::data::Query* q : {&db.dm().OzelGrup_Q, &db.dm().OzelAlan_Q}) {
            q->close();
            q->open();
        }
        zv::mainwindow::OzelAlanlariEkle(liste, QStringLiteral("ADRES"), kGrupKodlari, kVeriSetleri, db.dm().OzelGrup_Q,
                                         db.dm().OzelAlan_Q);
        return liste;
    }

    static inline std::unique_ptr<ConnectedModule> modul;
    ConnectedModule& db = *modul;
};

const QStringList kSabit = {
    QStringLiteral("GENEL|Genel|GENEL|Genel Bilgiler|KISAADI|Şirket Kısa Adı|"),
    QStringLiteral("// not a custom field of [ETIKET]"),
    QStringLiteral("GENEL||KAYITLISTE||OZELALANTANIM_99|Eski|[KAYITLISTE]"),
    QStringLiteral("GENEL||CARI||OZELALANTANIM_98|Başka|[CARI]"),
    QStringLiteral("GENEL||ETIKET||OZELALANTANIM_97|Eski|[ETIKET]"),
};

TEST_F(OzelAlanTest, EmptyTablesDropOnlyTheOldCustomLinesOfTheDataSets)
{
    EXPECT_EQ(ekle(kSabit), (QStringList{kSabit[0], kSabit[1], kSabit[3]}));
}

// Active fields of active "ADRES" groups, in the order of the groups and then
// of the fields; all lines of the first data set before those of the second.
TEST_F(OzelAlanTest, ActiveFieldsOfActiveAddressGroupsInOrder)
{
    grup(1, "1", "ADRES", 2);
    grup(2, "1", "ADRES", 1);
    grup(3, "0", "ADRES", 3); // inactive: its active field is not listed
    grup(4, "1", "CARI", 4);  // another module
    grup(5, nullptr, "ADRES", 5);
    alan(12, 1, "Apartman", "1", 1);
    alan(13, 1, "Kapalı", "0", 2);
    alan(14, 2, "Daire No", "1", 3);
    alan(15, 3, "Gizli", "1", 4);
    alan(16, 4, "Cari Alanı", "1", 5);
    alan(17, 5, "Boş Grup", "1", 6);
    alan(18, 1, "Kat", "1", 0);
    const QStringList beklenen = {
        kSabit[0],
        kSabit[1],
        kSabit[3],
        QStringLiteral("GENEL||KAYITLISTE||OZELALANTANIM_14|Daire No|[KAYITLISTE]"),
        QStringLiteral("GENEL||KAYITLISTE||OZELALANTANIM_18|Kat|[KAYITLISTE]"),
        QStringLiteral("GENEL||KAYITLISTE||OZELALANTANIM_12|Apartman|[KAYITLISTE]"),
        QStringLiteral("GENEL||ETIKET||OZELALANTANIM_14|Daire No|[ETIKET]"),
        QStringLiteral("GENEL||ETIKET||OZELALANTANIM_18|Kat|[ETIKET]"),
        QStringLiteral("GENEL||ETIKET||OZELALANTANIM_12|Apartman|[ETIKET]"),
    };
    const QStringList bir = ekle(kSabit);
    EXPECT_EQ(bir, beklenen);
    // Twice gives the same list as once.
    EXPECT_EQ(ekle(bir), beklenen);
}

TEST_F(OzelAlanTest, AFailingQueryLeavesTheListAsItWas)
{
    grup(1, "1", "ADRES", 1);
    alan(12, 1, "Apartman", "1", 1);
    QStringList liste = kSabit;
    zv::data::Query& grupQ = db.dm().OzelGrup_Q;
    const QStringList sql = grupQ.sql();
    grupQ.close();
    grupQ.sql() = {QStringLiteral("SELECT * FROM YOK_BOYLE_TABLO")};
    EXPECT_ANY_THROW(zv::mainwindow::OzelAlanlariEkle(liste, QStringLiteral("ADRES"), kGrupKodlari, kVeriSetleri, grupQ,
                                                      db.dm().OzelAlan_Q));
    EXPECT_EQ(liste, kSabit);
    grupQ.sql() = sql;
    grupQ.open();
}

// The main window's report service gets the lines at every connection of
// DATA.FDB, besides its own list, and they do not pile up.
TEST_F(OzelAlanTest, EveryConnectionRebuildsTheReportFieldList)
{
    grup(1, "1", "ADRES", 1);
    alan(12, 1, "Apartman", "1", 1);
    zv::mainwindow::TAnaF ana;
    zv::mainwindow::RaporBaglantisi* raporlar = zv::mainwindow::RaporBaglantisi::etkin();
    ASSERT_NE(raporlar, nullptr);
    const QStringList sabit = zv::mainwindow::RaporAlanListesi();
    ASSERT_EQ(raporlar->KvRapor().fieldList(), sabit);
    for (int i = 0; i < 2; ++i) {
        db.dm().Ana_DB.close();
        db.dm().Ana_DB.open();
        const QStringList beklenen = sabit
            + QStringList{QStringLiteral("GENEL||KAYITLISTE||OZELALANTANIM_12|Apartman|[KAYITLISTE]"),
                          QStringLiteral("GENEL||ETIKET||OZELALANTANIM_12|Apartman|[ETIKET]")};
        EXPECT_EQ(raporlar->KvRapor().fieldList(), beklenen);
    }
    // A field switched off goes at the next connection.
    db.execute(QStringLiteral("UPDATE OZELALANTANIM SET AKTIF='0'"));
    db.dm().Ana_DB.close();
    db.dm().Ana_DB.open();
    EXPECT_EQ(raporlar->KvRapor().fieldList(), sabit);
}

} // namespace
