// The transaction list on a seeded database: the filters, the sums below the
// grid, the count in the status bar and the opening of a row.
#include "app/lists/f_islemf.h"
#include "app/lists/listcommon.h"
#include "tests/app/lists/liststestsupport.h"

#include "library/filters/kvfiltreedit.h"
#include "library/filters/kvlangcombobox.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/field.h"

#include <QCheckBox>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QStatusBar>

#include <functional>
#include <memory>

namespace zv::lists::test {
namespace {

class IslemListesiTest : public ListsFixture
{
public:
    IslemListesiTest()
    {
        form = std::make_unique<TF_IslemF>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        form->WMDefaultAyarYukle();
    }
    ~IslemListesiTest() override { form.reset(); }

    template <class T>
    T* kontrol(const char* ad) const
    {
        T* k = form->findChild<T*>(QString::fromLatin1(ad));
        EXPECT_NE(k, nullptr) << ad;
        return k;
    }

    // The listed keys, in the list's order.
    QList<int> anahtarlar()
    {
        QList<int> out;
        for (form->Arama_Q.first(); !form->Arama_Q.eof(); form->Arama_Q.next())
            out << form->Arama_Q.fieldByName(QStringLiteral("BLKODU")).asInteger();
        return out;
    }

    std::unique_ptr<TF_IslemF> form;
};

TEST(IslemListesiSatirlari, TheSumsStatementReplacesTheFirstLineAndDropsTheOrder)
{
    QStringList satirlar = TF_IslemF::temelSatirlar();
    satirlar << QStringLiteral(" AND ISLEM.TARIH>='1.Mar.2024'") << QStringLiteral("ORDER BY ISLEM.TARIH DESC");
    const QStringList toplam = TF_IslemF::toplamSatirlari(satirlar);
    ASSERT_EQ(toplam.size(), 4);
    EXPECT_EQ(toplam[0],
              QStringLiteral("SELECT SUM(ISLEM.TUTAR_ANA) AS FATURA_TUTARI, SUM(ISLEM.TUTAR_UCRET) AS "
                             "ISLEM_UCRETI, SUM(ISLEM.TUTAR_KOMISYON) AS KOMISYON, "
                             "SUM(ISLEM.TUTAR_TOPLAM) AS GENEL_TOPLAM FROM ISLEM"));
    EXPECT_EQ(toplam.mid(1), satirlar.mid(1, 3));
}

// For every filter the sums below the grid are the sums of the listed rows and
// the status bar counts them.
TEST_F(IslemListesiTest, SumsAndCountFollowTheListedRowsForEveryFilter)
{
    struct Durum
    {
        const char* ad;
        std::function<void(IslemListesiTest&)> ayarla;
        QList<int> beklenen;
    };
    const Durum durumlar[] = {
        {"no filter", [](IslemListesiTest&) {}, {1, 2, 3, 4, 5, 6, 7}},
        {"March, both ends",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreDateEdit>("DateTARIH1")->setFilterDate(QDate(2024, 3, 1));
             t.kontrol<TKvFiltreDateEdit>("DateTARIH2")->setFilterDate(QDate(2024, 3, 31));
         },
         {1, 2, 3, 5, 6}},
        {"collected through KASA",
         [](IslemListesiTest& t) {
             auto* c = t.kontrol<TKvFiltreLangCombo>("ComboTAHSILATHESABI");
             c->setCurrentIndex(c->findText(QStringLiteral("KASA")));
         },
         {1, 4, 5}},
        {"paid: yes",
         [](IslemListesiTest& t) { t.kontrol<TKvFiltreRadioGroup>("RadioODENDI")->setItemIndex(0); },
         {1, 3, 4, 5}},
        {"printed: no, type FATURA",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreRadioGroup>("RadioYAZDIRILDI")->setItemIndex(1);
             t.kontrol<TKvFiltreComboBox>("ComboISLEMTURU")->setCurrentText(QStringLiteral("FATURA"));
         },
         {2, 4, 6, 7}},
        {"name, as typed in lower case",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreComboBox>("ComboADISOYADI")->setCurrentText(QStringLiteral("ali veli"));
         },
         {1, 3, 7}},
        {"receipt range and a quote in the invoice",
         [](IslemListesiTest& t) {
             t.kontrol<TKvFiltreEdit>("EditMAKBUZNO1")->setText(QStringLiteral("M002"));
             t.kontrol<TKvFiltreEdit>("EditMAKBUZNO2")->setText(QStringLiteral("M005"));
             t.kontrol<TKvFiltreEdit>("EditFATURANO")->setText(QStringLiteral("F'"));
         },
         {}},
        {"collection kind POS",
         [](IslemListesiTest& t) { t.kontrol<TKvFiltreLangCombo>("ComboTAHSILATTIPI")->setCurrentIndex(3); },
         {2, 3}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        form->Temizle();
        d.ayarla(*this);
        form->Filtrele();
        QList<int> satirlar = anahtarlar();
        std::sort(satirlar.begin(), satirlar.end());
        EXPECT_EQ(satirlar, d.beklenen);
        double ana = 0, ucret = 0, komisyon = 0, toplam = 0;
        for (form->Arama_Q.first(); !form->Arama_Q.eof(); form->Arama_Q.next()) {
            ana += sayiDegeri(form->Arama_Q, QStringLiteral("TUTAR_ANA"));
            ucret += sayiDegeri(form->Arama_Q, QStringLiteral("TUTAR_UCRET"));
            komisyon += sayiDegeri(form->Arama_Q, QStringLiteral("TUTAR_KOMISYON"));
            toplam += sayiDegeri(form->Arama_Q, QStringLiteral("TUTAR_TOPLAM"));
        }
        EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("FATURA_TUTARI")), ana);
        EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("ISLEM_UCRETI")), ucret);
        EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("KOMISYON")), komisyon);
        EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("GENEL_TOPLAM")), toplam);
        EXPECT_EQ(kayitSayisiMetni(*form->StatusBar1()), QString::number(satirlar.size()));
        EXPECT_EQ(kontrol<QLabel>("LabelTOPLAMGENEL")->text(),
                  form->Toplam_Q.fieldByName(QStringLiteral("GENEL_TOPLAM")).displayText());
    }
}

TEST_F(IslemListesiTest, TheChosenSortOrdersTheListAndTheSumsIgnoreIt)
{
    auto* sira = kontrol<TKvLangComboBox>("ComboSIRA1");
    const int tarih = sira->indexOfCode(QStringLiteral("ISLEM.TARIH"));
    ASSERT_GE(tarih, 0);
    sira->setCurrentIndex(tarih);
    kontrol<QCheckBox>("CheckDESC1")->setChecked(true);
    form->Filtrele();
    EXPECT_EQ(anahtarlar(), (QList<int>{4, 3, 6, 2, 5, 1, 7}));
    EXPECT_FALSE(form->Toplam_Q.sql().join(QLatin1Char(' ')).contains(QLatin1String("ORDER BY")));
    EXPECT_DOUBLE_EQ(sayiDegeri(form->Toplam_Q, QStringLiteral("GENEL_TOPLAM")), 102 + 204 + 50 + 304 - 40 + 10 + 21);
}

TEST_F(IslemListesiTest, CalculatedColumnsNameTheKindsAndFlags)
{
    kontrol<TKvFiltreEdit>("EditBLKODU1")->setText(QStringLiteral("1"));
    kontrol<TKvFiltreEdit>("EditBLKODU2")->setText(QStringLiteral("1"));
    form->Filtrele();
    ASSERT_EQ(anahtarlar(), QList<int>{1});
    form->Arama_Q.first();
    const auto metin = [this](const char* alan) {
        return form->Arama_Q.fieldByName(QString::fromLatin1(alan)).asString();
    };
    EXPECT_EQ(metin("TAHSILAT_TIPI_CSTR"), QStringLiteral("Nakit"));
    EXPECT_EQ(metin("ODEME_TIPI_CSTR"), QStringLiteral("Banka Hesabı"));
    EXPECT_EQ(metin("YAZDIRILDI_CBOOL"), QStringLiteral("Evet"));
    EXPECT_EQ(metin("BEDELSIZ_CBOOL"), QStringLiteral("Hayır"));
    EXPECT_EQ(metin("ISLEMTURU"), QStringLiteral("FATURA"));
    EXPECT_EQ(metin("TAHSILATHESABI"), QStringLiteral("KASA"));
    EXPECT_EQ(metin("ODEMEHESABI"), QStringLiteral("BANKA A"));
}

TEST_F(IslemListesiTest, OpeningWithoutRowsSaysSo)
{
    MessageBoxRecorder kutular;
    form->KartiniAcExecute();
    kontrol<TKvFiltreEdit>("EditTESISATNO")->setText(QStringLiteral("YOK"));
    form->Filtrele();
    form->KartiniAcExecute();
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_EQ(kutular.boxes[1].text, QStringLiteral("Listelenmiş kayıt bulunamadı..."));
}

TEST_F(IslemListesiTest, ClearingEmptiesTheEditorsAndKeepsTheList)
{
    kontrol<TKvFiltreEdit>("EditTESISATNO")->setText(QStringLiteral("T1"));
    kontrol<TKvFiltreRadioGroup>("RadioODENDI")->setItemIndex(0);
    form->Filtrele();
    const QList<int> liste = anahtarlar();
    form->Temizle();
    EXPECT_TRUE(kontrol<TKvFiltreEdit>("EditTESISATNO")->text().isEmpty());
    EXPECT_EQ(kontrol<TKvFiltreRadioGroup>("RadioODENDI")->ItemIndex(), 2);
    EXPECT_EQ(anahtarlar(), liste);
}

} // namespace
} // namespace zv::lists::test

namespace zv::lists::test {
namespace {

// "ile" stands between the "from" and the "to" edit of a range.
TEST_F(IslemListesiTest, IleStandsBetweenTheTwoEditsOfARange)
{
    const std::tuple<const char*, const char*, const char*> araliklar[] = {
        {"EditMAKBUZNO1", "LabelILE1", "EditMAKBUZNO2"},
        {"EditBLKODU1", "LabelILE2", "EditBLKODU2"},
    };
    for (const auto& [bas, ile, son] : araliklar) {
        SCOPED_TRACE(ile);
        auto* etiket = kontrol<QLabel>(ile);
        QWidget* ilk = kontrol<QWidget>(bas);
        QWidget* ikinci = kontrol<QWidget>(son);
        ASSERT_TRUE(etiket && ilk && ikinci);
        EXPECT_EQ(etiket->text(), QStringLiteral("ile"));
        EXPECT_TRUE(etiket->isVisibleTo(form.get()));
        EXPECT_GE(etiket->geometry().left(), ilk->geometry().right());
        EXPECT_LE(etiket->geometry().right(), ikinci->geometry().left());
        EXPECT_LT(etiket->geometry().top(), ilk->geometry().bottom());
        EXPECT_GT(etiket->geometry().bottom(), ilk->geometry().top());
    }
}

TEST_F(IslemListesiTest, AClickOnTheSplitterHidesAndShowsTheFilterPanel)
{
    auto* ayirici = kontrol<QSplitter>("Splitter1");
    QWidget* panel = ayirici->widget(0);
    ASSERT_TRUE(panel->isVisible());
    QTest::mouseClick(ayirici->handle(1), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(ayirici->handle(1), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
}

} // namespace
} // namespace zv::lists::test

namespace zv::lists::test {
namespace {

TEST_F(IslemListesiTest, TheSortChoicesAreKeptWhenTheWindowCloses)
{
    auto* sira = kontrol<TKvLangComboBox>("ComboSIRA2");
    sira->setCurrentIndex(sira->indexOfCode(QStringLiteral("ISLEM.MAKBUZ_NO")));
    ASSERT_GE(sira->currentIndex(), 1);
    kontrol<QCheckBox>("CheckDESC2")->setChecked(true);
    form->close();
    form = std::make_unique<TF_IslemF>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    form->WMDefaultAyarYukle();
    EXPECT_EQ(SeciliKod(*kontrol<TKvLangComboBox>("ComboSIRA2")), QStringLiteral("ISLEM.MAKBUZ_NO"));
    EXPECT_TRUE(kontrol<QCheckBox>("CheckDESC2")->isChecked());
}

} // namespace
} // namespace zv::lists::test
