// What a transaction window asks of the program around it goes to the links it
// was given, and only to them: without links it has no search or report menu.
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
// of secilecek.
class KayitliBaglantilar final : public IslemPenceresiBaglantilari
{
public:
    void islemAra(QWidget& pencere) override
    {
        aramalar << &pencere;
        session::oturum().AramaSonucKodu = secilecek;
    }
    void raporMenusuAc(QToolButton& buton, const QList<forms::RaporVeriKaynagi>& veriler) override
    {
        menuler << &buton;
        menuVerileri = veriler;
    }

    QList<QWidget*> aramalar;
    QList<QToolButton*> menuler;
    QList<forms::RaporVeriKaynagi> menuVerileri;
    app::KayitKodu secilecek = 0;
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

// The menu's reports read the window's receipt row, built afresh for each.
TEST_F(IslemBaglantilari, TheReceiptCommandDropsTheLinksMenuWithTheReceiptsRow)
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
    ASSERT_EQ(kayit.menuVerileri.size(), 1);
    const forms::RaporVeriKaynagi& makbuz = kayit.menuVerileri.first();
    EXPECT_EQ(makbuz.ad, QStringLiteral("ISLEMMAKBUZU"));
    const int kurulum = form->Kayit.makbuz().kurulumSayisi();
    ASSERT_EQ(makbuz.veri(), &form->Kayit.makbuz().satir());
    EXPECT_EQ(form->Kayit.makbuz().kurulumSayisi(), kurulum + 1);
    EXPECT_EQ(form->Kayit.makbuz().satir().fieldByName(QStringLiteral("ADI_SOYADI")).asString(),
              QStringLiteral("AHMET KAYA"));
}

} // namespace
} // namespace zv::records::test
