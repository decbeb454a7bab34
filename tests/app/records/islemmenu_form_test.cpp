/*
 * Runs the menu of transaction types against a real database table and reads the result back from
 * its tiles: order, size, pictures, focus and the messages sent on opening. Test rows go into
 * ISLEMTUR through a transaction of their own, and the menu picks them up when it is built,
 * refreshed or resized. The fixture replaces the surroundings: a settings store in memory, a clock
 * that the tests move by hand, and an opener that returns a recording widget instead of a
 * transaction window. One database connection serves the whole suite, so each test starts by
 * emptying the table. Posted messages take effect only once the event loop has run, which is why
 * settle() stands between an action and its checks.
 */
#include "app/forms/formmessages.h"
#include "app/forms/windowmessage.h"
#include "app/program/folders.h"
#include "app/records/islemmenuresimleri.h"
#include "app/records/k_islemmenuf.h"
#include "app/settings/ayar.h"

#include "library/settings/kvstorage.h"

#include "platform/image/jpeg.h"
#include "platform/ini/inifile.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include "tests/app/data/datamodulefixture.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace zv::records {
namespace {

using app::test::ConnectedModule;
using forms::test::settle;

// Stands in for the transaction window: keeps every WM_DEFAULTAYARYUKLE it gets.
class IslemFormuYerine : public QWidget
{
public:
    // The wParam and lParam of each message, in order of arrival.
    QList<std::pair<qint64, qint64>> mesajlar;

protected:
    // Returning true ends the handling of the recorded message here. Everything else must reach
    // QWidget, or the widget would lose its normal behaviour.
    bool event(QEvent* e) override
    {
        if (e->type() == forms::WM_DEFAULTAYARYUKLE) {
            mesajlar.append({forms::mesajWParam(e), forms::mesajLParam(e)});
            return true;
        }
        return QWidget::event(e);
    }
};

QImage renkliResim(const QColor& renk, int genislik, int yukseklik)
{
    QImage resim(genislik, yukseklik, QImage::Format_RGB32);
    // A QImage built from a size has undefined pixels until it is filled.
    resim.fill(renk);
    return resim;
}

// The menu is made anew for each test while the connection is shared. TearDown deletes the menu
// before the members it points to, the settings and the clock, go away.
class IslemMenuForm : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { modul = std::make_unique<ConnectedModule>(); }
    static void TearDownTestSuite() { modul.reset(); }

    void SetUp() override
    {
        modul->execute(QStringLiteral("DELETE FROM ISLEMTUR"));
        settings::declareAyar(ayar);
        session::oturum().KullaniciAdi = QStringLiteral("SYSDBA");
        // A fixed server date, so that the working date the menu starts with can be compared with
        // a literal.
        session::oturum().SunucuTarihSaati = QDateTime(QDate(2026, 3, 14), QTime(10, 30));
        // Each call is counted, and the same widget comes back each time, so its message list
        // grows over the whole test.
        IslemFormuAc = [this]() -> QWidget* {
            ++acilma;
            return &islemFormu;
        };
        menu = new TK_IslemMenuF;
        menu->setAyarDeposu(&ayar);
        // The lambda reads the member at each call, so adding to saat moves the menu's time
        // without waiting.
        menu->setSaat([this] { return saat; });
    }

    void TearDown() override
    {
        // A menu that closed and freed itself has left the QPointer null, and deleting null does
        // nothing.
        delete menu.data();
        settle();
        // The opener captured this fixture and must not outlive it.
        IslemFormuAc = nullptr;
    }

    // Adds one type, with the remaining columns derived from its code. Only the table changes: a
    // menu already built keeps its tiles until its next build.
    static void turEkle(int kod, const QString& ad, double ucretOrani = 0, const QByteArray& logo = {})
    {
        fb::Transaction islem(modul->dm().Ana_DB.attachment());
        fb::Statement ekle(islem,
                           QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, "
                                          "TAHSILAT_TIPI, ODEME_TIPI, LOGO) VALUES (?, ?, ?, 0, ?, ?, ?)"));
        ekle.setParam(0, double(kod));
        ekle.setParam(1, ad);
        ekle.setParam(2, ucretOrani);
        // Falls as the code rises: codes 1 to 4 get 9 to 6, so sorting on this column reverses the
        // order of the codes.
        ekle.setParam(3, 10 - kod);
        ekle.setParam(4, kod % 2);
        // No logo is stored as NULL, not as an empty blob.
        ekle.setParam(5, logo.isEmpty() ? QVariant() : QVariant(logo));
        ekle.execute();
        // Other transactions see the row only after the commit.
        islem.commit();
    }

    // Opens the menu the way the opener does: shown, then WM_DEFAULTAYARYUKLE.
    void menuAc(int boyut, int siralama, QSize olcu = {800, 600})
    {
        // Settings and size are in place before the message, so the build it starts uses them. A
        // test may call this again on the same menu to build it with other values.
        ayar.setStoredValue(u"ISLEMMENUBOYUT", boyut);
        ayar.setStoredValue(u"ISLEMMENUSIRALAMA", siralama);
        menu->resize(olcu);
        menu->show();
        menu->activateWindow();
        // Qt reports a focus widget only in the active window; without this wait the focus checks
        // would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
        forms::MesajGonder(menu, forms::WM_DEFAULTAYARYUKLE);
        settle();
    }

    QStringList kutuAdlari() const
    {
        QStringList adlar;
        for (const TItemPanel* kutu : menu->kutular())
            adlar << kutu->objectName();
        return adlar;
    }
    QStringList kutuYazilari() const
    {
        QStringList yazilar;
        for (const TItemPanel* kutu : menu->kutular())
            yazilar << kutu->etiket()->text();
        return yazilar;
    }
    QString odaktaki() const
    {
        const QWidget* odak = QApplication::focusWidget();
        return odak ? odak->objectName() : QString();
    }
    // The key goes to whatever has the focus, as a real one would, so some widget must have it.
    // The clock stands still meanwhile.
    void tus(int tus)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tus));
        settle();
    }
    // A negative yon turns the wheel down, a positive one up; 120 is one notch. sendEvent delivers
    // at once, so the callers need no settle().
    void tekerlek(QWidget* hedef, int yon)
    {
        const QPointF yer(5, 5);
        QWheelEvent olay(yer, hedef->mapToGlobal(yer), QPoint(), QPoint(0, yon), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(hedef, &olay);
    }

    static std::unique_ptr<ConnectedModule> modul;
    settings::TKvStorage ayar;
    IslemFormuYerine islemFormu;
    // Counts calls of the opener, including those that return no window.
    int acilma = 0;
    // The menu's time in milliseconds; it stands still unless a test adds to it.
    qint64 saat = 1000;
    QPointer<TK_IslemMenuF> menu;
};

std::unique_ptr<ConnectedModule> IslemMenuForm::modul;

TEST_F(IslemMenuForm, TilesFollowTheStoredOrderWithTheirNames)
{
    // Inserted as 3, 1, 4, 2, which is none of the orders expected below, so rows left in order of
    // insertion fail every case.
    turEkle(3, QStringLiteral("Su"), 1.5);
    turEkle(1, QStringLiteral("Elektrik"), 3);
    turEkle(4, QStringLiteral("Çağrı Merkezi"), 2);
    turEkle(2, QStringLiteral("Doğalgaz"), 0.5);

    struct Durum
    {
        int siralama;
        QStringList adlar;
    };
    // Order 1 follows the rising fee rate: 0.5, 1.5, 2, 3 belong to codes 2, 3, 4, 1. Order 2
    // agrees with rising TAHSILAT_TIPI, 6 to 9 for codes 4 to 1.
    const Durum durumlar[] = {
        {4, {"ITEMPANEL1", "ITEMPANEL2", "ITEMPANEL3", "ITEMPANEL4"}},
        // Turkish collation: Ç comes after C and before D.
        {0, {"ITEMPANEL4", "ITEMPANEL2", "ITEMPANEL1", "ITEMPANEL3"}},
        {1, {"ITEMPANEL2", "ITEMPANEL3", "ITEMPANEL4", "ITEMPANEL1"}},
        {2, {"ITEMPANEL4", "ITEMPANEL3", "ITEMPANEL2", "ITEMPANEL1"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.siralama);
        menuAc(0, d.siralama);
        EXPECT_EQ(menu->siralama(), d.siralama);
        EXPECT_EQ(kutuAdlari(), d.adlar);
        // The first tile has the focus and the selected look.
        EXPECT_EQ(odaktaki(), d.adlar.first());
        EXPECT_TRUE(menu->kutular().first()->seciliGorunum());
        EXPECT_FALSE(menu->kutular().last()->seciliGorunum());
    }
    // The menu still stands in the last case's order, so the labels read 4, 3, 2, 1.
    EXPECT_EQ(kutuYazilari(), (QStringList{"Çağrı Merkezi", "Su", "Doğalgaz", "Elektrik"}));
    // Reading down a row: reading order is tab order.
    const auto& kutular = menu->kutular();
    EXPECT_LT(kutular[0]->x(), kutular[1]->x());
    EXPECT_EQ(kutular[0]->y(), kutular[3]->y());
}

TEST_F(IslemMenuForm, AMenuRebuiltBehindAnotherChildWindowStaysBehind)
{
    turEkle(1, QStringLiteral("ELEKTRİK"));
    QMdiArea alan;
    alan.resize(1000, 700);
    QMdiSubWindow* menuPenceresi = alan.addSubWindow(menu.data());
    auto* digerForm = new QLineEdit;
    QMdiSubWindow* digerPencere = alan.addSubWindow(digerForm);
    alan.show();
    alan.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&alan));
    // The menu is active first and then loses its place, so it is a window that really could come
    // forward again.
    alan.setActiveSubWindow(menuPenceresi);
    alan.setActiveSubWindow(digerPencere);
    digerForm->setFocus();
    settle();
    ASSERT_EQ(alan.activeSubWindow(), digerPencere);

    forms::MesajGonder(menu, forms::WM_DEFAULTAYARYUKLE); // as after the default types are added
    settle();
    EXPECT_EQ(menu->kutular().size(), 1);
    EXPECT_EQ(alan.activeSubWindow(), digerPencere) << "the rebuilt menu came forward";

    alan.setActiveSubWindow(menuPenceresi);
    forms::MesajGonder(menu, forms::WM_DEFAULTAYARYUKLE);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), menu->kutular().first()) << "in front, the first tile takes the focus";
    menu->setParent(nullptr); // the fixture deletes it
}

TEST_F(IslemMenuForm, SizeSettingSetsTileAndLabelSizes)
{
    turEkle(1, QStringLiteral("Elektrik"));
    turEkle(2, QStringLiteral("Su"));
    struct Durum
    {
        // The stored setting, then the expected tile side, label point size and gap between tiles.
        int ayar, kenar, yazi, bosluk;
    };
    // 7 is no size of the menu: it is drawn small rather than dividing by zero.
    for (const Durum& d : {Durum{0, 140, 8, 10}, Durum{1, 180, 10, 16}, Durum{2, 256, 12, 20}, Durum{7, 140, 8, 10}}) {
        SCOPED_TRACE(d.ayar);
        menuAc(d.ayar, 4, {1200, 700});
        ASSERT_EQ(menu->kutular().size(), 2);
        const TItemPanel* ilk = menu->kutular().first();
        EXPECT_EQ(ilk->size(), QSize(d.kenar, d.kenar));
        EXPECT_EQ(ilk->etiket()->font().pointSize(), d.yazi);
        EXPECT_TRUE(ilk->etiket()->font().bold());
        // The label is inset 20 on both sides: a 140 tile has one 100 wide, a 256 tile one of 216.
        EXPECT_EQ(ilk->etiket()->geometry(), QRect(20, kutuOlculeri(d.ayar).yaziUst, d.kenar - 40, 50));
        EXPECT_EQ(menu->kutular()[1]->x() - ilk->x(), d.kenar + d.bosluk);
        EXPECT_EQ(ilk->y(), d.bosluk);
    }
}

TEST_F(IslemMenuForm, FiveLargeTilesInA600PixelBoxMakeTwoCentredColumns)
{
    for (int kod = 1; kod <= 5; ++kod)
        turEkle(kod, QStringLiteral("Tür %1").arg(kod));
    // Two tiles and a gap take 256 + 20 + 256 = 532, and a third would need 808. The 68 left over
    // are halved, so the columns start at 34 and 34 + 276 = 310. Rows are 276 apart from 20 on;
    // the last ends at 828, within the height of 1000.
    menuAc(2, 4, {600, 1000});
    ASSERT_EQ(menu->ScrollBox1()->width(), 600);
    ASSERT_EQ(menu->kutular().size(), 5);
    QList<QPoint> yerler;
    for (const TItemPanel* kutu : menu->kutular())
        yerler << kutu->pos();
    EXPECT_EQ(yerler, (QList<QPoint>{{34, 20}, {310, 20}, {34, 296}, {310, 296}, {34, 572}}));
}

TEST_F(IslemMenuForm, LogosShowStoredPictureOrTheNoLogoPicture)
{
    turEkle(1, QStringLiteral("Elektrik"), 0, image::encodeJpeg(renkliResim(Qt::red, 60, 60)));
    turEkle(2, QStringLiteral("Su"));
    turEkle(3, QStringLiteral("Geniş"), 0, image::encodeJpeg(renkliResim(Qt::green, 300, 150)));
    turEkle(4, QStringLiteral("Bozuk"), 0, QByteArray("not a picture"));
    menuAc(0, 4);

    const QImage kirmizi = menu->kutu(1)->logo()->pixmap().toImage();
    // A picture smaller than the 75 pixel logo square keeps its size.
    EXPECT_EQ(kirmizi.size(), QSize(60, 60));
    // JPEG is lossy, so the red is checked against a threshold and not for equality.
    EXPECT_GT(qRed(kirmizi.pixel(30, 30)), 200);
    // Larger than the logo square: shrunk, keeping its proportions.
    EXPECT_EQ(menu->kutu(3)->logo()->pixmap().size(), QSize(75, 37));

    // Scaled in the same way as the tile's picture is expected to be, so that the two can be
    // compared pixel by pixel.
    const QImage logosuz = logosuzResim().scaled(75, 75, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    EXPECT_EQ(menu->kutu(2)->logo()->pixmap().toImage(), logosuz);
    EXPECT_EQ(menu->kutu(4)->logo()->pixmap().toImage(), logosuz);
    EXPECT_EQ(menu->kutu(2)->logo()->geometry(), QRect(32, 45, 75, 75));
    EXPECT_EQ(menu->kutu(2)->cerceve()->geometry(), QRect(20, 25, 100, 100));
}

TEST_F(IslemMenuForm, ArrowKeysMoveWithinColumnsAtMostOncePer100Ms)
{
    for (int kod = 1; kod <= 5; ++kod)
        turEkle(kod, QStringLiteral("Tür %1").arg(kod));
    menuAc(0, 4, {480, 600}); // three columns: 1 2 3 / 4 5
    ASSERT_EQ(odaktaki(), QStringLiteral("ITEMPANEL1"));

    tus(Qt::Key_Down);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL4"));
    EXPECT_TRUE(menu->kutu(4)->seciliGorunum());
    EXPECT_FALSE(menu->kutu(1)->seciliGorunum());
    EXPECT_EQ(menu->kutu(4)->etiket()->palette().color(QPalette::WindowText), QColor(0x00, 0x73, 0xE6));
    EXPECT_TRUE(menu->kutu(4)->etiket()->font().underline());
    EXPECT_EQ(menu->kutu(1)->etiket()->palette().color(QPalette::WindowText), QColor(0x77, 0x77, 0x77));

    saat += 99; // too soon: swallowed
    tus(Qt::Key_Up);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL4"));
    // Exactly 100 ms after the last move is enough. The swallowed key at 99 ms did not start the
    // wait again.
    saat += 1;
    tus(Qt::Key_Up);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL1"));

    saat += 100;
    tus(Qt::Key_Right);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL2"));
    saat += 100;
    tus(Qt::Key_Down);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL5"));
    saat += 100;
    tus(Qt::Key_Down); // bottom of the column
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL5"));
    saat += 100;
    tus(Qt::Key_Left);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL4"));
    saat += 100;
    tus(Qt::Key_Up);
    saat += 100;
    tus(Qt::Key_Right);
    saat += 100;
    tus(Qt::Key_Right);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL3"));
    saat += 100;
    tus(Qt::Key_Down); // nothing below the third column
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL3"));

    // Holding Down for a second, a key every 30 ms, moves ten times at most.
    modul->execute(QStringLiteral("DELETE FROM ISLEMTUR"));
    for (int kod = 1; kod <= 40; ++kod)
        turEkle(kod, QStringLiteral("Tür %1").arg(kod));
    // The deleted and added rows show only after a rebuild, which also puts the focus back on the
    // first tile.
    menu->YenileAction()->trigger();
    settle();
    ASSERT_EQ(odaktaki(), QStringLiteral("ITEMPANEL1"));
    saat += 1000;
    // The 34 presses fall at 0 to 990 ms. In steps of 30 the first one past the 100 ms wait comes
    // at 120, so nine of them move, and the focus ends at y = 10 + 9 * 150 = 1360.
    for (int adim = 0; adim < 34; ++adim) {
        tus(Qt::Key_Down);
        saat += 30;
    }
    const int satir = (menu->kutu(1)->width() + 10);
    EXPECT_EQ(QApplication::focusWidget()->y(), 10 + 9 * satir); // moved on 0, 120, ..., 960 ms
}

TEST_F(IslemMenuForm, EnterSpaceAndClickOpenTransactionOfTheTilesType)
{
    turEkle(7, QStringLiteral("Elektrik"));
    turEkle(9, QStringLiteral("Su"));
    menuAc(1, 4);
    ASSERT_EQ(odaktaki(), QStringLiteral("ITEMPANEL7"));

    tus(Qt::Key_Return);
    // The second number is the code of the tile's type.
    ASSERT_EQ(islemFormu.mesajlar, (QList<std::pair<qint64, qint64>>{{1, 7}}));
    saat += 50; // a second Enter so soon is swallowed
    tus(Qt::Key_Return);
    EXPECT_EQ(acilma, 1);

    saat += 100;
    tus(Qt::Key_Right);
    // The clock has not moved since the arrow key, so a move does not hold back the opening that
    // follows it.
    tus(Qt::Key_Space);
    EXPECT_EQ(islemFormu.mesajlar.last(), (std::pair<qint64, qint64>{1, 9}));

    // A click on any part of a tile opens that tile's type.
    QTest::mouseClick(menu->kutu(7)->logo(), Qt::LeftButton);
    settle();
    EXPECT_EQ(islemFormu.mesajlar.last(), (std::pair<qint64, qint64>{1, 7}));
    QTest::mouseClick(menu->kutu(9)->etiket(), Qt::LeftButton);
    settle();
    EXPECT_EQ(islemFormu.mesajlar.last(), (std::pair<qint64, qint64>{1, 9}));
    // Enter, Space and two clicks; the swallowed Enter never reached the opener.
    EXPECT_EQ(acilma, 4);

    // When no window comes back nothing is posted.
    IslemFormuAc = [this]() -> QWidget* {
        ++acilma;
        return nullptr;
    };
    // Called with an inner part of the tile, which has to lead to the tile's type just as the tile
    // itself would.
    menu->PanelITEMSClick(menu->kutu(7)->arkaplan());
    settle();
    EXPECT_EQ(acilma, 5);
    EXPECT_EQ(islemFormu.mesajlar.size(), 4);
}

TEST_F(IslemMenuForm, MouseOverTileSelectsItAndWheelMovesLikeArrows)
{
    for (int kod = 1; kod <= 6; ++kod)
        turEkle(kod, QStringLiteral("Tür %1").arg(kod));
    menuAc(0, 4, {480, 600}); // 1 2 3 / 4 5 6

    QWidget* etiket = menu->kutu(3)->etiket();
    // A move with no button held, sent straight to the label, so the real pointer's position plays
    // no part.
    QMouseEvent hareket(QEvent::MouseMove, QPointF(5, 5), etiket->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(etiket, &hareket);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL3"));

    tekerlek(menu->kutu(3)->arkaplan(), -120);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL6"));
    // The wheel waits 50 ms where the arrow keys wait 100: 49 is too soon, one more is enough.
    saat += 49;
    tekerlek(menu->ScrollBox1()->viewport(), 120); // too soon
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL6"));
    saat += 1;
    tekerlek(menu->ScrollBox1()->viewport(), 120);
    EXPECT_EQ(odaktaki(), QStringLiteral("ITEMPANEL3"));

    // Only while a tile has the focus.
    menu->DateEditCALISMATARIHI()->setFocus();
    // The wait is well over, so only the focus in the date box can be what stops the wheel.
    saat += 100;
    tekerlek(menu->ScrollBox1()->viewport(), -120);
    EXPECT_EQ(QApplication::focusWidget(), menu->DateEditCALISMATARIHI());
}

TEST_F(IslemMenuForm, WorkingDateStartsAtServerDateAndCanBeEmptied)
{
    turEkle(1, QStringLiteral("Elektrik"));
    EXPECT_FALSE(MenuCalismaTarihi().isValid()) << "not shown yet";
    menuAc(0, 4);
    EXPECT_EQ(menu->calismaTarihi(), QDate(2026, 3, 14));
    EXPECT_EQ(MenuCalismaTarihi(), QDate(2026, 3, 14));

    menu->DateEditCALISMATARIHI()->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(MenuCalismaTarihi(), QDate(2026, 3, 10));

    menu->DateEditCALISMATARIHI()->setFocus();
    QTest::keyClick(menu->DateEditCALISMATARIHI(), Qt::Key_Delete);
    EXPECT_FALSE(menu->calismaTarihi().isValid());
    EXPECT_FALSE(MenuCalismaTarihi().isValid());
    EXPECT_EQ(menu->DateEditCALISMATARIHI()->text().trimmed(), QString());

    menu->setCalismaTarihi(QDate(2026, 3, 12));
    EXPECT_EQ(MenuCalismaTarihi(), QDate(2026, 3, 12));
    menu->KapatAction()->trigger();
    // Checked before settle(): the date is gone as soon as the menu closes, while the object
    // itself is freed later, in the event loop.
    EXPECT_FALSE(MenuCalismaTarihi().isValid()) << "closed menu";
    settle();
    EXPECT_TRUE(menu.isNull()) << "the menu frees itself when closed";
}

TEST_F(IslemMenuForm, NewTypeShowsAfterRefreshOrResizeAndFocusOutsideTilesStays)
{
    turEkle(1, QStringLiteral("Elektrik"));
    turEkle(2, QStringLiteral("Su"));
    menuAc(0, 4, {480, 600});
    turEkle(3, QStringLiteral("Doğalgaz"));
    settle();
    // Adding a row does not by itself change a menu that is open.
    EXPECT_EQ(menu->kutular().size(), 2);

    menu->DateEditCALISMATARIHI()->setFocus();
    menu->YenileAction()->trigger();
    settle();
    EXPECT_EQ(kutuAdlari(), (QStringList{"ITEMPANEL1", "ITEMPANEL2", "ITEMPANEL3"}));
    EXPECT_EQ(QApplication::focusWidget(), menu->DateEditCALISMATARIHI());

    turEkle(4, QStringLiteral("Telefon"));
    // Four small tiles with their gaps take 4 * 140 + 3 * 10 = 590, which fits 640 but not 480.
    // The resize also reads the table again, hence the fourth tile.
    menu->resize(640, 600); // four columns now
    settle();
    ASSERT_EQ(menu->kutular().size(), 4);
    EXPECT_EQ(menu->kutu(4)->y(), menu->kutu(1)->y());

    // An empty table: no tiles and nothing shown; they come with the next build.
    modul->execute(QStringLiteral("DELETE FROM ISLEMTUR"));
    menu->YenileAction()->trigger();
    // No settle() before this: the tiles must be gone by the time trigger() returns.
    EXPECT_TRUE(menu->kutular().isEmpty());
    EXPECT_FALSE(menu->findChild<QWidget*>(QStringLiteral("ScrollBoxIcerik"))->isVisible());
}

TEST_F(IslemMenuForm, WindowPlacementIsKeptPerUser)
{
    turEkle(1, QStringLiteral("Elektrik"));
    // Set after the menu was constructed but before it is shown; the file name below carries this
    // user.
    session::oturum().KullaniciAdi = QStringLiteral("AYSE");
    menuAc(0, 4, {500, 400});
    menu->setGeometry(40, 50, 610, 420);
    // Closing writes the placement, and also frees this menu, so the pointer can take a new one
    // below.
    menu->close();
    settle();
    const QString dosya = program::IniDizini() + QStringLiteral("K_IslemMenuF_Setting_AYSE.ini");
    ASSERT_TRUE(QFile::exists(dosya));
    // The default of 0 makes a missing key fail the check.
    EXPECT_EQ(ini::IniFile(dosya).readInteger(u"K_IslemMenuF", u"Width", 0), 610);

    menu = new TK_IslemMenuF;
    menu->setAyarDeposu(&ayar);
    // Showing alone brings the placement back; WM_DEFAULTAYARYUKLE is not sent here.
    menu->show();
    settle();
    EXPECT_EQ(menu->geometry(), QRect(40, 50, 610, 420));
}

} // namespace
} // namespace zv::records
