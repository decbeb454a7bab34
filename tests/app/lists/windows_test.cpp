// The lists as the program opens them: from the main menu, inside the real main
// window; a listed row opens in the transaction window, whose previous and next
// buttons then walk through the list, and whose "İşlem Ara" opens the search.
#include "app/lists/f_islemanalizif.h"
#include "app/lists/f_islemf.h"
#include "app/lists/f_odmtahanalizif.h"
#include "app/mainwindow/anaf.h"
#include "app/records/k_islemf.h"
#include "tests/app/lists/liststestsupport.h"
#include "tests/support/children.h"

#include "library/grid/kvrxdbgrid.h"
#include "platform/data/field.h"
#include "tests/support/mainwindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QStatusBar>

#include <memory>

namespace zv::lists::test {
namespace {

using forms::test::settle;

class ListePencereTest : public ListsFixture
{
public:
    ListePencereTest()
    {
        data::EditableDataSet& ayar = db.dm().Ayar_Ds;
        ayar.open();
        ayar.insert();
        ayar.post();
        window = zv::test::showMainWindow();
    }
    ~ListePencereTest() override { zv::test::closeChildWindows(*window); }

    std::unique_ptr<mainwindow::TAnaF> window;
};

TEST_F(ListePencereTest, TheMenuItemsOpenTheirWindows)
{
    for (const char* oge : {"IslemListesi", "IslemAnalizi", "OdmTahAnalizi"}) {
        QAction* a = window->menuItem(QString::fromLatin1(oge));
        ASSERT_NE(a, nullptr) << oge;
        EXPECT_TRUE(a->isEnabled()) << oge;
        a->trigger();
        settle();
    }
    EXPECT_NE(F_IslemF.data(), nullptr);
    EXPECT_NE(F_IslemAnaliziF.data(), nullptr);
    EXPECT_NE(F_OdmTahAnaliziF.data(), nullptr);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 3);
}

TEST_F(ListePencereTest, ARowOpensInTheTransactionWindowWhichWalksTheList)
{
    window->menuItem(QStringLiteral("IslemListesi"))->trigger();
    settle();
    ASSERT_TRUE(F_IslemF);
    F_IslemF->Filtrele();
    F_IslemF->Arama_Q.first();
    const int ilk = F_IslemF->Arama_Q.fieldByName(QStringLiteral("BLKODU")).asInteger();
    F_IslemF->Arama_Q.next();
    const int ikinci = F_IslemF->Arama_Q.fieldByName(QStringLiteral("BLKODU")).asInteger();
    F_IslemF->Arama_Q.first();
    F_IslemF->action(QStringLiteral("KartiniAc"))->trigger();
    settle();
    records::TK_IslemF* islem = records::K_IslemF;
    ASSERT_NE(islem, nullptr);
    EXPECT_EQ(islem->ListeDs.data(), &F_IslemF->Arama_Q);
    EXPECT_EQ(islem->Islem_Ds.fieldByName(QStringLiteral("BLKODU")).asInteger(), ilk);
    zv::test::child<QAction>(*islem, QStringLiteral("DsNext"))->trigger();
    settle();
    EXPECT_EQ(islem->Islem_Ds.fieldByName(QStringLiteral("BLKODU")).asInteger(), ikinci);
    // "İşlem Ara" is live: the main window gave the window its search.
    EXPECT_TRUE(zv::test::child<QAction>(*islem, QStringLiteral("IslemAra"))->isEnabled());
}

// Each list window fills its child window: the grid and the panels take the
// height, the status bar keeps its own at the bottom.
TEST_F(ListePencereTest, TheListWindowsFillTheirChildWindows)
{
    for (const char* oge : {"IslemListesi", "IslemAnalizi", "OdmTahAnalizi", "PersonelListesi1"}) {
        window->menuItem(QString::fromLatin1(oge))->trigger();
        settle();
        QMdiSubWindow* pencere = window->mdiArea()->activeSubWindow();
        ASSERT_NE(pencere, nullptr) << oge;
        QWidget* form = pencere->widget();
        auto* durum = form->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
        auto* ayirici = form->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        ASSERT_TRUE(durum && ayirici) << oge;
        const QRect icerik = pencere->contentsRect();
        EXPECT_GE(form->height(), icerik.height() - 2) << oge;
        EXPECT_LE(durum->height(), durum->sizeHint().height() + 4) << oge;
        EXPECT_GE(durum->geometry().bottom(), form->height() - 4) << oge;
        EXPECT_GE(ayirici->geometry().bottom(), durum->geometry().top() - 12) << oge;
    }
    // The list's date and time show whole.
    ASSERT_TRUE(F_IslemF);
    F_IslemF->Filtrele();
    TKVRXDBGrid* grid = F_IslemF->ASRXDBGrid1();
    for (int kolon = 0; kolon < 2; ++kolon) {
        const QString metin = grid->model()->index(0, kolon).data().toString();
        EXPECT_FALSE(metin.isEmpty());
        EXPECT_GE(grid->columnWidth(kolon), grid->fontMetrics().horizontalAdvance(metin) + 8) << metin.toStdString();
    }
}

} // namespace
} // namespace zv::lists::test
