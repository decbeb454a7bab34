// The customer history and the recent transactions of the transaction form.
#include "tests/app/records/islemtestsupport.h"

#include "app/records/customerhistory.h"
#include "library/grid/kvrxdbgrid.h"

#include <QLabel>

namespace zv::records::test {
namespace {

using data::DataSetState;

class MusteriGecmisi : public IslemFixture
{
protected:
    void eski(int kod, const char* ad, const char* tesisat, const char* tarih, int tur = 1)
    {
        db.execute(QStringLiteral("INSERT INTO ISLEM (BLKODU, BLITKODU, ADI_SOYADI, TESISAT_NO, TARIH, MAKBUZ_NO) "
                                  "VALUES (%1, %2, '%3', '%4', '%5', 'E%1')")
                       .arg(kod)
                       .arg(tur)
                       .arg(QString::fromUtf8(ad), QString::fromUtf8(tesisat), QString::fromLatin1(tarih)));
    }

    static QStringList etiketler(TK_IslemF& form)
    {
        QStringList metinler;
        for (QLabel* etiket : form.oncekiIslemEtiketleri())
            metinler << etiket->property("tesisatNo").toString();
        return metinler;
    }

    static void adYazEnter(TK_IslemF& form, const QString& ad)
    {
        yaz(form.EditADISOYADI(), ad);
        QTest::keyClick(form.EditADISOYADI(), Qt::Key_Return);
    }
};

TEST_F(MusteriGecmisi, ASingleEarlierNumberOfTheSameNameFillsItIn)
{
    eski(501, "Ayşe Yılmaz", "T-77", "1.Jan.2024");
    auto form = yeniForm();
    yeniKayit(*form, 1);
    adYazEnter(*form, QStringLiteral("AYŞE YILMAZ "));
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("T-77"));
    EXPECT_EQ(balonMetni(), QStringLiteral("Kişinin önceki işlemlerinin tesisat numarası kullanıldı."));
    EXPECT_EQ(balonKontrolu(), form->DBEditTESISATNO());
    EXPECT_TRUE(etiketler(*form).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditTESISATNO()) << "Enter moves on to the installation number";
}

TEST_F(MusteriGecmisi, PartOfANameShowsALabelAndATypedNumberIsNeverReplaced)
{
    eski(501, "Ayşe Yılmaz", "T-77", "1.Jan.2024");
    auto form = yeniForm();
    yeniKayit(*form, 1);
    adYazEnter(*form, QStringLiteral("ayşe"));
    EXPECT_TRUE(form->Islem_Ds.fieldByName(QStringLiteral("TESISAT_NO")).isNull());
    EXPECT_EQ(etiketler(*form), QStringList{QStringLiteral("T-77")});

    yaz(form->DBEditTESISATNO(), QStringLiteral("KENDİ"));
    ayril(form->DBEditTESISATNO());
    adYazEnter(*form, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("KENDİ"));
    EXPECT_EQ(etiketler(*form), QStringList{QStringLiteral("T-77")});

    // A click on the label takes its number.
    QLabel* etiket = form->oncekiIslemEtiketleri().value(0);
    ASSERT_NE(etiket, nullptr);
    QTest::mouseClick(etiket, Qt::LeftButton);
    EXPECT_EQ(metin(*form, "TESISAT_NO"), QStringLiteral("T-77"));
}

TEST_F(MusteriGecmisi, NumbersOfTheTypeComeNewestFirstOncePerNumber)
{
    eski(501, "MEHMET ÖZ", "A1", "1.Jan.2024");
    eski(502, "MEHMET ÖZ", "B2", "5.Mar.2024");
    eski(503, "MEHMET ÖZ", "A1", "9.Feb.2024");
    eski(504, "MEHMET ÖZ", "C3", "9.Apr.2024", 2);
    auto form = yeniForm();
    yeniKayit(*form, 1);
    adYazEnter(*form, QStringLiteral("mehmet öz"));
    EXPECT_EQ(etiketler(*form), (QStringList{QStringLiteral("B2"), QStringLiteral("A1")}));
    EXPECT_TRUE(form->Islem_Ds.fieldByName(QStringLiteral("TESISAT_NO")).isNull());
    EXPECT_EQ(balonMetni(), QStringLiteral("Tesisat numarasını kullanmak için tıklayın."));
    EXPECT_EQ(form->oncekiIslemEtiketleri().value(0)->text(),
              QStringLiteral("MEHMET ÖZ") + QString(5, QLatin1Char('\t')) + QStringLiteral("B2"));

    // An empty name empties the panel.
    adYazEnter(*form, QString());
    EXPECT_TRUE(etiketler(*form).isEmpty());
}

TEST_F(MusteriGecmisi, TheRecordBeingEditedNeverListsItself)
{
    eski(501, "ZEYNEP", "Z1", "1.Jan.2024");
    session::AcilacakKayitKodu = 501;
    auto form = yeniForm();
    form->WMDefaultAyarYukle(0, 0);
    ASSERT_EQ(alan(*form, "BLKODU"), 501);
    form->OncekiIslemleriGoster();
    EXPECT_TRUE(etiketler(*form).isEmpty());
}

TEST_F(MusteriGecmisi, RecentTransactionsListTheSavesOfTheWindowWithTheirTotals)
{
    auto form = yeniForm();
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("BİR"), QStringLiteral("1"));
    kaydet(*form);
    const double ilk = alan(*form, "BLKODU");
    // Saved again: listed once.
    form->Islem_Ds.edit();
    kaydet(*form);
    yeniKayit(*form, 1);
    doldur(*form, QStringLiteral("İKİ"), QStringLiteral("2"));
    kaydet(*form);

    ASSERT_EQ(form->SonIslemler.kodlar().size(), 2);
    // The list is shown once control is back in the event loop.
    zv::forms::test::settle();
    EXPECT_EQ(form->Sepet_Q.recordCount() + (form->Sepet_Q.allFetched() ? 0 : 1), 2);
    EXPECT_EQ(form->LabelTOPLAMANA()->text(), QStringLiteral("200,00 TL"));
    EXPECT_EQ(form->LabelTOPLAMUCRET()->text(), QStringLiteral("7,00 TL"));
    EXPECT_EQ(form->LabelTOPLAMKOMISYON()->text(), QStringLiteral("0,00 TL"));
    EXPECT_EQ(form->LabelTOPLAMGENEL()->text(), QStringLiteral("207,00 TL"));

    // Opening one of them asks about the unsaved change first; Cancel keeps it.
    yaz(form->EditADISOYADI(), QStringLiteral("DEĞİŞTİ"));
    ASSERT_TRUE(form->Sepet_Q.locate(QStringLiteral("BLKODU"), ilk));
    {
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::Cancel);
        form->SpeedSONISLEMACClick();
        EXPECT_EQ(kutular.boxes.size(), 1);
    }
    EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Edit);
    EXPECT_EQ(form->EditADISOYADI()->text(), QStringLiteral("DEĞİŞTİ"));
    {
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::No);
        form->SpeedSONISLEMACClick();
    }
    EXPECT_EQ(alan(*form, "BLKODU"), ilk);
    EXPECT_EQ(metin(*form, "ADI_SOYADI"), QStringLiteral("BİR"));

    // Removing one and clearing the rest.
    ASSERT_TRUE(form->Sepet_Q.locate(QStringLiteral("BLKODU"), ilk));
    form->SpeedSONISLESILClick();
    EXPECT_EQ(form->SonIslemler.kodlar().size(), 1);
    EXPECT_EQ(form->LabelTOPLAMGENEL()->text(), QStringLiteral("103,50 TL"));
    {
        MessageBoxRecorder kutular;
        kutular.answers.push_back(QMessageBox::Yes);
        form->SpeedSONISLETEMIZLEClick();
        ASSERT_EQ(kutular.boxes.size(), 1);
        EXPECT_EQ(kutular.boxes[0].text, QStringLiteral("Son işlem listesi temizlensin mi ?"));
    }
    EXPECT_TRUE(form->SonIslemler.bos());
    EXPECT_FALSE(form->Sepet_Q.active());
    EXPECT_TRUE(form->LabelTOPLAMGENEL()->text().isEmpty());
}

TEST_F(MusteriGecmisi, MoreRecentTransactionsThanOneInListHoldsAreStillShown)
{
    db.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3200) DO BEGIN "
                              "INSERT INTO ISLEM (BLKODU, TUTAR_ANA, TUTAR_TOPLAM) VALUES (:I, 1, 2); "
                              "I = I + 1; END END"));
    auto form = yeniForm();
    form->WMDefaultAyarYukle(0, 0);
    for (int kod = 1; kod <= 3200; ++kod)
        form->SonIslemler.ekle(QString::number(kod));
    form->SonIslemleriGoster();
    EXPECT_EQ(form->LabelTOPLAMANA()->text(), QStringLiteral("3.200,00 TL"));
    EXPECT_EQ(form->LabelTOPLAMGENEL()->text(), QStringLiteral("6.400,00 TL"));
    form->Sepet_Q.fetchAll();
    EXPECT_EQ(form->Sepet_Q.recordCount(), 3200);
}

TEST(SonIslemListesi, KeysOnceInOrderAndTheirStatements)
{
    SonIslemListesi liste;
    EXPECT_TRUE(liste.ekle(QStringLiteral("5")));
    EXPECT_TRUE(liste.ekle(QStringLiteral("12")));
    EXPECT_FALSE(liste.ekle(QStringLiteral("5")));
    EXPECT_EQ(liste.anahtarListesi(), QStringLiteral("0,5,12"));
    EXPECT_EQ(liste.sepetSql(), QStringLiteral("SELECT * FROM ISLEM WHERE BLKODU>0 AND BLKODU IN(0,5,12)"));
    EXPECT_TRUE(liste.cikar(QStringLiteral("5")));
    EXPECT_FALSE(liste.cikar(QStringLiteral("5")));
    EXPECT_EQ(liste.kodlar(), QStringList{QStringLiteral("12")});
}

TEST(OncekiIslemlerSql, QuotesTheNameAndLeavesOutAnEmptyCollation)
{
    EXPECT_EQ(OncekiIslemlerSql(QStringLiteral("3"), QStringLiteral(" o'neil "), 0, QStringLiteral("PXW_TURK")),
              QStringLiteral("SELECT MIN(ISLEM.ADI_SOYADI) AS ADI_SOYADI, ISLEM.TESISAT_NO, MAX(ISLEM.TARIH) AS "
                             "SONTARIH FROM ISLEM WHERE ISLEM.BLITKODU=3AND UPPER(ISLEM.ADI_SOYADI) LIKE "
                             "'%O''NEİL%' COLLATE PXW_TURK AND BLKODU<> 0 GROUP BY ISLEM.TESISAT_NO ORDER BY "
                             "SONTARIH DESC"));
    EXPECT_FALSE(OncekiIslemlerSql(QStringLiteral("3"), QStringLiteral("A"), 7, QString()).contains(u"COLLATE"));
}

} // namespace
} // namespace zv::records::test
