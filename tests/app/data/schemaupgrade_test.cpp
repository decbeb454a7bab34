// The schema upgrade brings a database of an earlier version up to the shipped
// script: unique receipt numbers (rows that already share one kept), the
// customer table with its trigger and contents, the descending key index, the
// indexes that the list's name and receipt-number filters use.
#include "tests/app/data/datamodulefixture.h"

#include "app/data/schemaupgrade.h"

#include "app/lists/analysisstatements.h"
#include "library/filters/kvfiltreedit.h"
#include "platform/fb/error.h"

namespace zv::app::test {
namespace {

class SemaYukseltme : public ::testing::Test
{
protected:
    SemaYukseltme()
    {
        // A database as an earlier version made it.
        for (const char* sql :
             {"DROP TRIGGER ISLEM_MUSTERI_EK_IZLE", "DROP TABLE ISLEM_MUSTERI_EK", "DROP TRIGGER ISLEM_MUSTERI_IZLE",
              "DROP TABLE ISLEM_MUSTERI", "DROP INDEX ISLEM_MAKBUZ_NO_TEKIL", "DROP INDEX ISLEM_BLKODU_AZALAN",
              "DROP INDEX ISLEM_ADI_SOYADI_BUYUK", "DROP INDEX ISLEM_MAKBUZ_NO_BUYUK",
              "DROP INDEX ISLEM_TAHSILAT_HESABI", "DROP INDEX ISLEM_ODEME_HESABI", "DROP TRIGGER ISLEM_ADLAR_IZLE",
              "DROP TABLE ISLEM_ADLAR", "DROP INDEX ISLEM_TARIH_SAAT_AD_AZALAN"})
            db.execute(QString::fromLatin1(sql));
    }

    void ekle(int kod, const QString& makbuz, const QString& ad = QStringLiteral("ALİ"),
              const QString& tesisat = QStringLiteral("T1"), const QString& tarih = QStringLiteral("1.Jan.2024"))
    {
        fb::Transaction tr(db.dm().Ana_DB.attachment());
        fb::Statement sorgu(tr,
                            QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, MAKBUZ_NO, ADI_SOYADI, "
                                           "TESISAT_NO, TARIH) VALUES (:K, 1, :M, :A, :T, :D)"));
        sorgu.setParam(0, kod);
        sorgu.setParam(1, makbuz.isNull() ? QVariant() : QVariant(makbuz));
        sorgu.setParam(2, ad);
        sorgu.setParam(3, tesisat);
        sorgu.setParam(4, tarih);
        sorgu.execute();
        tr.commit();
    }

    bool eklenir(int kod, const QString& makbuz)
    {
        try {
            ekle(kod, makbuz);
            return true;
        } catch (const fb::Error& hata) {
            EXPECT_TRUE(hata.hasCode(isc_no_dup)) << hata.what();
            return false;
        }
    }

    void yukselt()
    {
        fb::Transaction tr(db.dm().Ana_DB.attachment());
        SemaAdimlariniUygula(tr, SemaAdimlari(), QStringLiteral("PXW_TURK"));
        tr.commit();
    }

    QString tek(const QString& sql) { return db.column(sql).value(0); }

    ConnectedModule db;
};

TEST_F(SemaYukseltme, ADatabaseHoldingDuplicateReceiptNumbersOpensAndKeepsThem)
{
    ekle(1, QStringLiteral("A1"));
    ekle(2, QStringLiteral("a1"));
    ekle(3, QStringLiteral("A1 "));
    ekle(4, QStringLiteral("B"));
    ekle(5, QString(), QStringLiteral("VELİ"), QStringLiteral("T2"), QStringLiteral("5.Mar.2024"));
    ekle(6, QStringLiteral(""), QStringLiteral("VELİ"), QStringLiteral("T2"), QStringLiteral("9.Feb.2024"));
    yukselt();

    EXPECT_EQ(tek(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                                 "('ISLEM_MAKBUZ_NO_TEKIL', 'ISLEM_BLKODU_AZALAN', 'ISLEM_MUSTERI_ANAHTAR')")),
              QStringLiteral("3"));
    // The rows stay as they were.
    EXPECT_EQ(tek(QStringLiteral("SELECT COUNT(*) FROM ISLEM WHERE UPPER(MAKBUZ_NO) = 'A1'")), QStringLiteral("3"));
    // Every number stored, the shared one too, is refused for a new row.
    EXPECT_FALSE(eklenir(10, QStringLiteral("a1")));
    EXPECT_FALSE(eklenir(11, QStringLiteral("b")));
    EXPECT_TRUE(eklenir(12, QStringLiteral("C")));
    EXPECT_FALSE(eklenir(13, QStringLiteral("c")));
    EXPECT_TRUE(eklenir(14, QString()));
    EXPECT_TRUE(eklenir(15, QStringLiteral("")));

    // The customers of the stored rows, one per type, name and number.
    EXPECT_EQ(db.column(QStringLiteral("SELECT ADI_SOYADI || '/' || TESISAT_NO || '/' || SONTARIH FROM "
                                       "ISLEM_MUSTERI ORDER BY ADI_SOYADI")),
              (QStringList{QStringLiteral("ALİ/T1/2024-01-01"), QStringLiteral("VELİ/T2/2024-03-05")}));
    // Kept by the trigger from now on.
    ekle(20, QStringLiteral("D"), QStringLiteral("VELİ"), QStringLiteral("T2"), QStringLiteral("1.Apr.2024"));
    EXPECT_EQ(tek(QStringLiteral("SELECT SONTARIH FROM ISLEM_MUSTERI WHERE ADI_SOYADI = 'VELİ'")),
              QStringLiteral("2024-04-01"));

    // Run again (the next login), nothing changes.
    yukselt();
    EXPECT_EQ(tek(QStringLiteral("SELECT COUNT(*) FROM ISLEM_MUSTERI")), QStringLiteral("2"));
    EXPECT_FALSE(eklenir(21, QStringLiteral("A1")));
}

// The names table of the list's drop-down: filled with the names stored, then
// kept by its trigger; the descending index of the search's order is made.
TEST_F(SemaYukseltme, AnOlderDatabaseGetsTheNamesTableAndTheSearchIndex)
{
    ekle(1, QStringLiteral("A1"), QStringLiteral("VELİ"));
    ekle(2, QStringLiteral("A2"), QStringLiteral("ALİ"));
    ekle(3, QStringLiteral("A3"), QStringLiteral("ALİ"));
    yukselt();
    const QString adlar = QStringLiteral("SELECT ADI_SOYADI FROM ISLEM_ADLAR ORDER BY ADI_SOYADI");
    EXPECT_EQ(db.column(adlar), (QStringList{QStringLiteral("ALİ"), QStringLiteral("VELİ")}));
    ekle(4, QStringLiteral("A4"), QStringLiteral("AYŞE"));
    ekle(5, QStringLiteral("A5"), QStringLiteral("ALİ"));
    EXPECT_EQ(db.column(adlar), (QStringList{QStringLiteral("ALİ"), QStringLiteral("AYŞE"), QStringLiteral("VELİ")}));
    EXPECT_EQ(tek(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                 "'ISLEM_TARIH_SAAT_AD_AZALAN' AND RDB$INDEX_TYPE = 1 AND RDB$SEGMENT_COUNT = 3")),
              QStringLiteral("1"));

    // The next login changes nothing.
    yukselt();
    EXPECT_EQ(db.column(adlar).size(), 3);
}

// The customer names' suffixes of the customer history: the upper-case
// suffixes of three letters or more of each name stored, once per name, then
// kept by the trigger of the customer table.
TEST_F(SemaYukseltme, AnOlderDatabaseGetsTheCustomerNameSuffixes)
{
    ekle(1, QStringLiteral("A1"), QStringLiteral("Ayşe"));
    ekle(2, QStringLiteral("A2"), QStringLiteral("Ayşe"), QStringLiteral("T2"));
    ekle(3, QStringLiteral("A3"), QStringLiteral("Ab"));
    yukselt();
    const QString ekler = QStringLiteral("SELECT ADI_SOYADI || '/' || EK FROM ISLEM_MUSTERI_EK ORDER BY 1");
    EXPECT_EQ(db.column(ekler), (QStringList{QStringLiteral("Ayşe/AYŞE"), QStringLiteral("Ayşe/YŞE")}));
    ekle(4, QStringLiteral("A4"), QStringLiteral("VELİ"));
    ekle(5, QStringLiteral("A5"), QStringLiteral("Ayşe"), QStringLiteral("T3"));
    EXPECT_EQ(db.column(ekler),
              (QStringList{QStringLiteral("Ayşe/AYŞE"), QStringLiteral("Ayşe/YŞE"), QStringLiteral("VELİ/ELİ"),
                           QStringLiteral("VELİ/VELİ")}));

    // The next login changes nothing.
    yukselt();
    EXPECT_EQ(db.column(ekler).size(), 4);
}

TEST_F(SemaYukseltme, ADatabaseWithoutDuplicatesGetsThePlainUniqueIndex)
{
    ekle(1, QStringLiteral("A1"));
    yukselt();
    EXPECT_EQ(tek(QStringLiteral("SELECT CAST(RDB$EXPRESSION_SOURCE AS VARCHAR(200)) FROM RDB$INDICES WHERE "
                                 "RDB$INDEX_NAME = 'ISLEM_MAKBUZ_NO_TEKIL'")),
              QStringLiteral("(NULLIF(UPPER(MAKBUZ_NO), ''))"));
    EXPECT_FALSE(eklenir(2, QStringLiteral("a1")));
}

// The list's filters on the customer name (equal) and the receipt numbers (from,
// to) and the payment and collection analysis' account rows read the matching
// rows through an index once the database is upgraded, rather than every row of
// ISLEM.
TEST_F(SemaYukseltme, TheListsNameAndReceiptFiltersUseAnIndexAfterTheUpgrade)
{
    const auto filtre = [](const char* alan, filters::TFilterType tip, const char* metin) {
        TKvFiltreEdit edit;
        edit.setF_FieldName(QString::fromLatin1(alan));
        edit.setF_FilterType(tip);
        edit.setF_Collate(QStringLiteral("PXW_TURK"));
        edit.setText(QString::fromUtf8(metin));
        return edit.GetFilterCode({}, {});
    };
    const QString sorgular[] = {
        QStringLiteral("SELECT COUNT(*) FROM ISLEM WHERE ISLEM.BLKODU>0")
            + filtre("ISLEM.ADI_SOYADI", filters::ftEsit, "ali veli"),
        QStringLiteral("SELECT COUNT(*) FROM ISLEM WHERE ISLEM.BLKODU>0")
            + filtre("ISLEM.MAKBUZ_NO", filters::ftBuyukEsit, "m002")
            + filtre("ISLEM.MAKBUZ_NO", filters::ftKucukEsit, "M005"),
        lists::hesapSatiriSorgusu(QStringLiteral("2"), QString()),
        lists::belirtilmemisSatirSorgusu(3, QString()),
    };
    const char* const indeksler[] = {"ISLEM_ADI_SOYADI_BUYUK", "ISLEM_MAKBUZ_NO_BUYUK", "ISLEM_TAHSILAT_HESABI",
                                     "ISLEM_ODEME_HESABI"};
    const auto plan = [this](const QString& sql) {
        fb::Transaction tr(db.dm().Ana_DB.attachment());
        fb::Statement sorgu(tr, sql, fb::ParamStyle::Positional);
        const QString metin = sorgu.plan();
        tr.commit();
        return metin;
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(plan(sorgular[i]).contains(QLatin1String(indeksler[i]))) << plan(sorgular[i]).toStdString();
    yukselt();
    for (int i = 0; i < 4; ++i) {
        const QString p = plan(sorgular[i]);
        EXPECT_TRUE(p.contains(QLatin1String(indeksler[i]))) << sorgular[i].toStdString() << " " << p.toStdString();
        EXPECT_FALSE(p.contains(QLatin1String("NATURAL"))) << p.toStdString();
    }
    // Each part of the four-part statements: collected ones through the
    // collection account, paid ones through the payment account.
    for (int i = 2; i < 4; ++i)
        EXPECT_TRUE(plan(sorgular[i]).contains(QLatin1String(indeksler[5 - i]))) << plan(sorgular[i]).toStdString();
    // And they find the rows the comparison means: Turkish upper case both sides.
    ekle(1, QStringLiteral("M003"), QStringLiteral("Ali Veli"));
    ekle(2, QStringLiteral("m004"), QStringLiteral("ALİ VELİ"));
    ekle(3, QStringLiteral("M009"), QStringLiteral("ALİ VELİ"));
    EXPECT_EQ(tek(sorgular[0]), QStringLiteral("3"));
    EXPECT_EQ(tek(sorgular[1]), QStringLiteral("2"));
}

} // namespace
} // namespace zv::app::test
