#include "app/forms/formopen.h"
#include "app/mainwindow/anaf.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/settings/k_kisayolcubuguf.h"
#include "app/settings/speedbar.h"
#include "app/settings/speedbarsetupf.h"
#include "library/controls/imagelist.h"
#include "library/menu/kvanamenu2007.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/forms/formstest.h"
#include "tests/support/filebytes.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zv::settings;

namespace {

QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

// A logged-in SYSDBA with his layout file named, on the real main window.
class ShortcutBarTest : public ::testing::Test
{
protected:
    zv::app::test::TestHome home;
    zv::forms::test::MessageBoxRecorder boxes;
    std::unique_ptr<zv::mainwindow::TAnaF> window;

    void SetUp() override
    {
        zv::session::oturum().SysdbaMi = true;
        zv::session::oturum().KullaniciAdi = "SYSDBA"_q;
        zv::session::oturum().KisayolCubuguDosyasi = zv::program::KisayolDizini() + "Speed_SYSDBA.ini"_q;
        window = std::make_unique<zv::mainwindow::TAnaF>();
        window->show();
    }

    void TearDown() override
    {
        if (K_KisayolCubuguF)
            K_KisayolCubuguF->close();
        zv::forms::test::settle();
        window.reset();
        zv::session::oturum().KisayolCubuguDosyasi.clear();
    }

    TK_KisayolCubuguF* open()
    {
        if (K_KisayolCubuguF) {
            K_KisayolCubuguF->close();
            zv::forms::test::settle();
        }
        TK_KisayolCubuguF* form = zv::forms::MDIFormAc(K_KisayolCubuguF);
        zv::forms::test::settle();
        return form;
    }

    static QStringList shown(const TSpeedBar& bar)
    {
        QStringList result;
        for (const SpeedItem* item : bar.shownItems())
            result << QStringLiteral("%1@%2,%3").arg(item->name).arg(item->button->x()).arg(item->button->y());
        return result;
    }

    QString layoutHeader() const
    {
        return QStringLiteral(
                   "[TK_KisayolCubuguFSpeedBar1]\r\nPosition=1\r\nWidth=63\r\nVersion=0\r\nPixelsPerInch=%1\r\n"
                   "BtnWidth=60\r\nBtnHeight=55\r\n")
            .arg(TSpeedBar::screenPixelsPerInch());
    }
};

TEST_F(ShortcutBarTest, AFirstOpeningWritesTheDefaultLayoutOfTheTenButtons)
{
    ASSERT_EQ(TSpeedBar::screenPixelsPerInch(), 96);
    TK_KisayolCubuguF* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(zv::test::readFileBytes(zv::program::KisayolDizini() + "Speed_SYSDBA.ini"_q),
              QByteArray("[TK_KisayolCubuguFSpeedBar1]\r\n"
                         "Position=1\r\n"
                         "Width=63\r\n"
                         "Version=0\r\n"
                         "PixelsPerInch=96\r\n"
                         "BtnWidth=60\r\n"
                         "BtnHeight=55\r\n"
                         "Button1=IslemMenusu_SP,4,4\r\n"
                         "Button2=YeniIslem_SP,64,4\r\n"
                         "Button3=IslemListesi_SP,184,4\r\n"
                         "Button4=IslemAnalizi_SP,244,4\r\n"
                         "Button5=OdmTahAnalizi_SP,304,4\r\n"
                         "Button6=IslemTurleri_SP,424,4\r\n"
                         "Button7=Hesaplar1_SP,484,4\r\n"
                         "Button8=Hakknda1_SP,844,4\r\n"
                         "Button9=Gizle_SP,904,4\r\n"
                         "Button10=Kapat1_SP,964,4\r\n"
                         "Count=10\r\n"));
    const SpeedItem* islemMenusu = form->SpeedBar1().item("IslemMenusu_SP"_q);
    ASSERT_NE(islemMenusu, nullptr);
    EXPECT_EQ(islemMenusu->button->text(), "İşl.Men."_q) << "the button shows the menu item's hint";
    EXPECT_EQ(islemMenusu->caption, "İşlem Menüsü"_q);
    EXPECT_EQ(form->SpeedBar1().item("KisayolCubugu1_SP"_q)->button->toolTip(), "Kısayol Çubuğu (Ctrl+Space)"_q);
    EXPECT_EQ(form->SpeedBar1().sections().first(), "Tahsilat"_q);
}

TEST_F(ShortcutBarTest, EntriesTaggedMinusOneAndSeparatorsNeverBecomeButtons)
{
    TK_KisayolCubuguF* form = open();
    QStringList names;
    for (const SpeedItem* item : form->SpeedBar1().items())
        names << item->name;
    EXPECT_FALSE(names.contains("OturumuKapat1_SP"_q));
    EXPECT_FALSE(names.contains("SifreDegistirme1_SP"_q));
    EXPECT_FALSE(names.contains("_SP"_q));
    EXPECT_TRUE(names.contains("Kisayollar1_SP"_q));
    EXPECT_TRUE(names.contains("Yedekleme1_SP"_q)) << "a command two levels down";
    EXPECT_FALSE(names.contains("KORVEDANtanHaberler1_SP"_q)) << "an invisible entry";
}

TEST_F(ShortcutBarTest, TheUsersLayoutFileDecidesWhatShowsWhere)
{
    const QString file = zv::program::KisayolDizini() + "Speed_SYSDBA.ini"_q;
    window->menuItem("IslemListesi"_q)->setVisible(false); // as for a user without the right
    const QString layout = layoutHeader()
        + "Button1=Hesaplar1_SP,100,2\r\nButton2=IslemListesi_SP,200,4\r\nButton3=\r\n"
          "Button4=Bilinmeyen_SP,300,4\r\nButton5=Gizle_SP,400,4\r\nCount=5\r\n"_q;
    zv::test::writeFileBytes(file, layout.toLatin1());
    TK_KisayolCubuguF* form = open();
    EXPECT_EQ(shown(form->SpeedBar1()), QStringList({"Hesaplar1_SP@100,4"_q, "Gizle_SP@400,4"_q}));
    EXPECT_EQ(form->SpeedBar1().item("IslemListesi_SP"_q), nullptr);
    EXPECT_EQ(zv::test::readFileBytes(file), layout.toLatin1()) << "reading writes nothing";

    // Written at another pixels per inch, the layout is not read.
    QString other = layout;
    other.replace(QStringLiteral("PixelsPerInch=%1").arg(TSpeedBar::screenPixelsPerInch()), "PixelsPerInch=120"_q);
    zv::test::writeFileBytes(file, other.toLatin1());
    form = open();
    EXPECT_TRUE(shown(form->SpeedBar1()).isEmpty());

    // Nor is one of an older version than the bar's.
    QString older = layout;
    older.replace("Version=0"_q, "Version=-1"_q);
    zv::test::writeFileBytes(file, older.toLatin1());
    form = open();
    EXPECT_TRUE(shown(form->SpeedBar1()).isEmpty());
}

TEST_F(ShortcutBarTest, TheLockIsKeptAndBarsEditing)
{
    TK_KisayolCubuguF* form = open();
    EXPECT_FALSE(form->kilitli());
    QAction* duzenle = form->findChild<QAction*>("Duzenle1"_q);
    EXPECT_TRUE(duzenle->isEnabled());
    form->findChild<QAction*>("Kilitle1"_q)->trigger();
    EXPECT_TRUE(form->kilitli());
    EXPECT_FALSE(duzenle->isEnabled());
    QTest::mouseDClick(&form->SpeedBar1(), Qt::LeftButton);
    EXPECT_EQ(form->findChild<TSpeedbarSetupF*>(), nullptr) << "locked: no setup dialog";
    EXPECT_TRUE(zv::test::readFileBytes(TK_KisayolCubuguF::yerlesimDosyasi()).contains("Kilitle=1\r\n"));
    EXPECT_TRUE(TK_KisayolCubuguF::yerlesimDosyasi().endsWith("Ini/K_KisayolCubuguF_Setting_SYSDBA.ini"_q));

    form = open();
    EXPECT_TRUE(form->kilitli()) << "the lock holds at the next opening";
    EXPECT_FALSE(form->findChild<QAction*>("Duzenle1"_q)->isEnabled());
}

TEST_F(ShortcutBarTest, TheSetupDialogAddsAndRemovesButtonsAndTheLayoutIsWritten)
{
    const QString file = zv::program::KisayolDizini() + "Speed_SYSDBA.ini"_q;
    TK_KisayolCubuguF* form = open();
    QTest::mouseDClick(&form->SpeedBar1(), Qt::LeftButton);
    auto* setup = form->findChild<TSpeedbarSetupF*>();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->windowTitle(), "Kısayol Çubuğu Ayarları"_q);
    EXPECT_TRUE(form->SpeedBar1().customising());
    EXPECT_EQ(setup->butonlar().first(), "IslemMenusu_SP"_q) << "the first section's buttons";

    TSpeedBar& bar = form->SpeedBar1();
    bar.dropItem("Kisayollar1_SP"_q, QPoint(544, 2));
    bar.hideItem(*bar.item("Gizle_SP"_q));
    bar.setChanged(true);
    setup->accept();
    zv::forms::test::settle();
    EXPECT_FALSE(bar.customising());
    const QByteArray written = zv::test::readFileBytes(file);
    EXPECT_TRUE(written.contains("Button8=Kisayollar1_SP,544,4\r\nButton9=Hakknda1_SP,844,4\r\n"
                                 "Button10=Kapat1_SP,964,4\r\nCount=10\r\n"))
        << written.toStdString();
    EXPECT_FALSE(written.contains("Gizle_SP"));
}

TEST_F(ShortcutBarTest, ButtonsRunTheirCommandAndTheTreeBuildsThePage)
{
    QAction* islemMenusu = window->menuItem("IslemMenusu"_q);
    QObject::disconnect(islemMenusu, &QAction::triggered, nullptr, nullptr);
    int clicks = 0;
    QObject::connect(islemMenusu, &QAction::triggered, [&clicks] { ++clicks; });
    TK_KisayolCubuguF* form = open();
    form->SpeedBar1().item("IslemMenusu_SP"_q)->button->click();
    EXPECT_EQ(clicks, 1);

    auto* tree = form->findChild<QTreeWidget*>("TreeView1"_q);
    ASSERT_GT(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Tahsilat"_q);
    const auto& entries = form->KVAnaMenu20071().entries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first()->text(), "01- İşlem Menüsü"_q);
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(form->KVAnaMenu20071().entries().first()->text(), "01- Özel Tanımlar"_q);
}

TEST_F(ShortcutBarTest, ButtonsAndPageEntriesShowTheirPicturesOverThePagesBackground)
{
    TK_KisayolCubuguF* form = open();
    const zv::ImageList& images = window->ImageLIST32();
    ASSERT_FALSE(form->SpeedBar1().items().isEmpty());
    for (const SpeedItem* item : form->SpeedBar1().items())
        EXPECT_FALSE(item->button->icon().isNull()) << item->name.toStdString();
    const zv::TKVAnaMenu2007& page = form->KVAnaMenu20071();
    ASSERT_FALSE(page.entries().isEmpty());
    for (const zv::TKVAnaMenu2007Item* entry : page.entries()) {
        const int number = entry->MenuItem()->property("ImageIndex").toInt();
        EXPECT_FALSE(images.pixmap(number).isNull()) << entry->text().toStdString();
    }
    EXPECT_FALSE(page.MenuImage().isNull()) << "the page has its background picture";

    // "-sp" in any case leaves the page without it.
    window->setArguments({"zelvanor"_q, "-SP"_q});
    EXPECT_TRUE(open()->KVAnaMenu20071().MenuImage().isNull());
}

} // namespace
