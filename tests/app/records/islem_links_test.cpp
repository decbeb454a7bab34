// What a transaction window asks of the program around it goes to the links it
// was given, and only to them: without links it has no search, report menu or
// receipt print.
#include "app/records/islempenceresibaglantilari.h"
#include "app/records/k_islemf.h"
#include "tests/app/records/islemtestsupport.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

namespace zv::records::test {
namespace {

using data::DataSetState;

// Links that note what the window asked of them. The search "chooses" the key
// of secilecek; the print answers yazdirildi.
class KayitliBaglantilar final : public IslemPenceresiBaglantilari
{
public:
    void islemAra(QWidget& pencere) override
    {
        aramalar << &pencere;
        session::oturum().AramaSonucKodu = secilecek;
    }
    void raporMenusuAc(QToolButton& buton) override { menuler << &buton; }
    bool makbuzYazdir(TK_IslemF& form) override
    {
        baskilar << &form;
        return yazdirildi;
    }

    QList<QWidget*> aramalar;
    QList<QToolButton*> menuler;
    QList<TK_IslemF*> baskilar;
    app::KayitKodu secilecek = 0;
    bool yazdirildi = true;
};

class IslemBaglantilari : public IslemFixture
{
protected:
    ~IslemBaglantilari() override { session::oturum().AramaSonucKodu = 0; }

    // A saved transaction of type 1 in a shown window.
    std::unique_ptr<TK_IslemF> kayitliForm(const QString& ad = QStringLiteral("AHMET KAYA"))
    {
        auto form = yeniForm();
        yeniKayit(*form, 1);
        doldur(*form, ad);
        kaydet(*form);
        EXPECT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
        return form;
    }

    KayitliBaglantilar kayit;
};

TEST_F(IslemBaglantilari, WithoutLinksTheSearchIsOffAndTheReceiptCommandDoesNothing)
{
    auto form = kayitliForm();
    EXPECT_FALSE(eylem(*form, QStringLiteral("IslemAra"))->isEnabled());
    eylem(*form, QStringLiteral("MakbuzYazdir"))->trigger();
    EXPECT_TRUE(kayit.menuler.isEmpty());

    // Given, the search is on; taken back, it is off again.
    form->setBaglantilar(&kayit);
    EXPECT_TRUE(eylem(*form, QStringLiteral("IslemAra"))->isEnabled());
    form->setBaglantilar(nullptr);
    EXPECT_FALSE(eylem(*form, QStringLiteral("IslemAra"))->isEnabled());
    eylem(*form, QStringLiteral("IslemAra"))->trigger();
    EXPECT_TRUE(kayit.aramalar.isEmpty());
}

TEST_F(IslemBaglantilari, TheSearchAsksTheLinksAndOpensTheChosenRecord)
{
    auto once = kayitliForm(QStringLiteral("AYŞE DEMİR"));
    const auto aranan = app::KayitKodu(alan(*once, "BLKODU"));
    once.reset();
    baglantilar = &kayit;
    auto form = kayitliForm();
    ASSERT_NE(app::KayitKodu(alan(*form, "BLKODU")), aranan);
    kayit.secilecek = aranan;
    eylem(*form, QStringLiteral("IslemAra"))->trigger();
    ASSERT_EQ(kayit.aramalar.size(), 1);
    EXPECT_EQ(kayit.aramalar.first(), form.get());
    EXPECT_EQ(app::KayitKodu(alan(*form, "BLKODU")), aranan);
    EXPECT_EQ(metin(*form, "ADI_SOYADI"), QStringLiteral("AYŞE DEMİR"));
}

TEST_F(IslemBaglantilari, TheReceiptCommandDropsTheLinksMenuUnderTheWindowsPrintButton)
{
    baglantilar = &kayit;
    auto form = yeniForm();
    form->WMDefaultAyarYukle(0, 0);
    // No row: no menu.
    eylem(*form, QStringLiteral("MakbuzYazdir"))->trigger();
    EXPECT_TRUE(kayit.menuler.isEmpty());

    yeniKayit(*form, 1);
    doldur(*form);
    kaydet(*form);
    ASSERT_EQ(form->Islem_Ds.state(), DataSetState::Browse) << balonMetni().toStdString();
    eylem(*form, QStringLiteral("MakbuzYazdir"))->trigger();
    ASSERT_EQ(kayit.menuler.size(), 1);
    EXPECT_EQ(kayit.menuler.first(), ToolButtonMakbuzYazdir(*form));
    EXPECT_TRUE(kayit.baskilar.isEmpty());
}

// A save that closes the window prints its receipt through the links, for
// that window, and marks the row only when it printed.
TEST_F(IslemBaglantilari, ASaveThatClosesPrintsTheReceiptThroughTheLinks)
{
    ayarlar.setStoredValue(u"OTMKAYIT", QStringLiteral("2"));
    ayarlar.setStoredValue(u"OTMMAKBUZ", QStringLiteral("True"));
    baglantilar = &kayit;
    for (const bool yazdirildi : {false, true}) {
        kayit.baskilar.clear();
        kayit.yazdirildi = yazdirildi;
        auto form = yeniForm();
        yeniKayit(*form, 1);
        doldur(*form);
        kaydet(*form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 30000)) << "the window closes after the save";
        ASSERT_EQ(kayit.baskilar.size(), 1);
        EXPECT_EQ(kayit.baskilar.first(), form.get());
        EXPECT_EQ(satir(QStringLiteral("YAZDIRILDI"), alan(*form, "BLKODU")).value(0).toInt(), yazdirildi ? 1 : 0);
    }
}

} // namespace
} // namespace zv::records::test
