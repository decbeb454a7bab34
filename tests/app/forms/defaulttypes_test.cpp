#include "tests/app/data/datamodulefixture.h"

#include "app/forms/defaulttypes.h"

namespace {

using zv::app::test::ConnectedModule;
using zv::forms::VarsayilanIslemTurleri;
using zv::forms::VarsayilanIslemTurleriEkle;

QString types(ConnectedModule& db)
{
    return db.column(QStringLiteral("SELECT COUNT(*) FROM ISLEMTUR")).value(0);
}

TEST(DefaultTypes, SeventeenRowsIntoAnEmptyTableOnce)
{
    ConnectedModule db;
    ASSERT_EQ(VarsayilanIslemTurleri().size(), 17u);
    EXPECT_TRUE(VarsayilanIslemTurleriEkle());
    EXPECT_EQ(types(db), QStringLiteral("17"));

    const QString columns = QStringLiteral(
        "ISLEM_TANIMI || '|' || COALESCE(TESISAT_NO_MASK, 'NULL') || '|' || COALESCE(HAZIR_TESISAT_NO, 'NULL') || '|' "
        "|| MAKBUZ_ACIKLAMA || '|' || CAST(UCRET_ORANI AS INTEGER) || '|' || CAST(UCRET_TUTARI AS INTEGER) || '|' "
        "|| IIF(LOGO IS NULL, 'NULL', 'LOGO') || '|' || BEDELSIZ || TAHSILAT_TIPI "
        "|| CAST(TAHSILAT_HESABI_BLKODU AS INTEGER) || ODEME_TIPI || CAST(ODEME_HESABI_BLKODU AS INTEGER)");
    const QStringList rows = db.column(QStringLiteral("SELECT %1 FROM ISLEMTUR ORDER BY BLKODU").arg(columns));
    ASSERT_EQ(rows.size(), 17);
    EXPECT_EQ(rows.first(),
              QStringLiteral("TELEFON FATURASI (TT)|(9999) 999 99 99;1;|(0   )|TÜRK TELEKOM TELEFON "
                             "FATURASI|0|0|NULL|11010"));
    EXPECT_EQ(rows[1],
              QStringLiteral("ADSL FATURASI (TTNET)|9999999999;1;|18|TÜRK TELEKOM ADSL FATURASI|0|0|NULL|11010"));
    EXPECT_EQ(rows[7], QStringLiteral("DOĞALGAZ FATURASI|NULL|NULL|DOĞALGAZ FATURASI|0|0|NULL|11010"));
    EXPECT_EQ(rows[15],
              QStringLiteral("TRAFİK M.T.V. ÖDEMESİ|NULL|NULL|MOTORLU TAŞITLAR VERGİSİ ÖDEMESİ|0|0|NULL|11010"));
    EXPECT_EQ(rows.last(), QStringLiteral("VERGİ ÖDEMESİ|999 999 9999;1;|NULL|VERGİ ÖDEMESİ|0|0|NULL|11010"));
    EXPECT_EQ(
        db.column(QStringLiteral("SELECT CAST(MIN(BLKODU) AS INTEGER) || '-' || CAST(MAX(BLKODU) AS INTEGER) || '-' "
                                 "|| GEN_ID(ISLEMTUR_GEN, 0) "
                                 "FROM ISLEMTUR")),
        QStringList{QStringLiteral("1-17-17")});

    EXPECT_FALSE(VarsayilanIslemTurleriEkle());
    EXPECT_EQ(types(db), QStringLiteral("17"));
}

TEST(DefaultTypes, NothingIntoATableWithARow)
{
    ConnectedModule db;
    db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI) VALUES (40, 'KENDİ TÜRÜM')"));
    EXPECT_FALSE(VarsayilanIslemTurleriEkle());
    EXPECT_EQ(types(db), QStringLiteral("1"));
}

// A row that fails takes the rows before it back with it, even when the main
// transaction commits afterwards; the next start inserts the whole set.
TEST(DefaultTypes, AFailingRowRollsTheWholeSetBack)
{
    ConnectedModule db;
    db.execute(QStringLiteral("ALTER TABLE ISLEMTUR ADD CONSTRAINT SU_YOK CHECK (ISLEM_TANIMI <> 'SU FATURASI')"));
    EXPECT_FALSE(VarsayilanIslemTurleriEkle());
    db.dm().Ana_Tr.ensureStarted();
    db.dm().Ana_Tr.commit();
    EXPECT_EQ(types(db), QStringLiteral("0"));

    db.execute(QStringLiteral("ALTER TABLE ISLEMTUR DROP CONSTRAINT SU_YOK"));
    EXPECT_TRUE(VarsayilanIslemTurleriEkle());
    EXPECT_EQ(types(db), QStringLiteral("17"));
}

TEST(DefaultTypes, NoDataModuleOrConnectionAnswersFalse)
{
    ASSERT_EQ(zv::app::D_Genel, nullptr);
    EXPECT_FALSE(VarsayilanIslemTurleriEkle());
    zv::app::test::SessionState state;
    zv::app::TD_Genel unconnected;
    EXPECT_FALSE(VarsayilanIslemTurleriEkle());
}

} // namespace
