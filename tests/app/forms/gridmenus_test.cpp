#include "app/forms/gridmenus.h"

#include "app/program/folders.h"

#include "formstest.h"
#include "library/controls/imagelist.h"
#include "platform/text/cp1254.h"
#include "tests/library/grid/gridfixture.h"
#include "tests/support/filebytes.h"
#include "tests/support/urlcatcher.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zv::TKVRXDBGrid;
using zv::forms::GridMenuleri;
using zv::forms::test::ScopedEnv;
using zv::test::GridTable;

struct MenuFixture
{
    QTemporaryDir home;
    ScopedEnv env{"ZELVANOR_HOME", home.path().toUtf8()};
    QMainWindow mainWindow;
    zv::ImageList images{QSize(32, 32)};
    GridMenuleri* menus = new GridMenuleri(&mainWindow, &images, QStringLiteral("Zelvanor s1.02.01"));
    QWidget form;
    GridTable data;
    TKVRXDBGrid* grid1 = new TKVRXDBGrid(&form);
    TKVRXDBGrid* grid2 = new TKVRXDBGrid(&form);
    QStringList rights{QStringLiteral("EXCELAKTAR"), QStringLiteral("HTMLAKTAR")};
    bool developer = false;

    MenuFixture()
    {
        mainWindow.setWindowTitle(QStringLiteral("KORVEDAN Zelvanor s1.02.01"));
        form.setObjectName(QStringLiteral("F_IslemF"));
        grid1->setObjectName(QStringLiteral("RxDBGrid1"));
        grid2->setObjectName(QStringLiteral("RxDBGrid2"));
        grid1->setDataSource(&data.source);
        grid2->setDataSource(&data.source);
        menus->yetkiVarMi = [this](const QString& right) { return rights.contains(right); };
        menus->programciModu = [this] { return developer; };
    }
    QString ini(const QString& name) const { return zv::program::IniDizini() + name; }
    void run(const char* menu, const char* action, TKVRXDBGrid& grid)
    {
        QMenu* shown = menus->hazirla(grid, QString::fromLatin1(menu));
        ASSERT_NE(shown, nullptr);
        shown->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
};

TEST(GridMenus, LayoutsAreKeptPerGridAndOldFormFilesMove)
{
    MenuFixture f;
    zv::test::writeFileBytes(f.ini(QStringLiteral("F_IslemF_o.kgr")), "[KOD]\r\nWIDTH=77\r\n");
    zv::test::writeFileBytes(f.ini(QStringLiteral("F_IslemF.kgr")), "[KOD]\r\nWIDTH=99\r\n");
    zv::forms::RaporGridSakla(*f.grid1);
    EXPECT_FALSE(QFile::exists(f.ini(QStringLiteral("F_IslemF_o.kgr"))));
    EXPECT_FALSE(QFile::exists(f.ini(QStringLiteral("F_IslemF.kgr"))));
    EXPECT_TRUE(QFile::exists(f.ini(QStringLiteral("F_IslemF_RxDBGrid1_o.kgr"))));
    EXPECT_EQ(f.grid1->columns()[0].width, 99); // the saved layout, loaded

    // Save, change, load the saved one, load the designed one.
    zv::forms::RaporGridSakla(*f.grid2);
    zv::grid::GridColumns columns = f.grid2->columns();
    const int designed = columns[1].width;
    columns[1].width = 140;
    f.grid2->setColumns(columns);
    f.run("PopupGrid", "abloYerleiminiKaydet2", *f.grid2);
    EXPECT_TRUE(QFile::exists(f.ini(QStringLiteral("F_IslemF_RxDBGrid2.kgr"))));
    columns[1].width = 30;
    f.grid2->setColumns(columns);
    f.run("PopupGrid", "KaytlTabloYerleiminiYkle2", *f.grid2);
    EXPECT_EQ(f.grid2->columns()[1].width, 140);
    f.run("PopupGrid", "OrjinalTabloYerleiminiYkle1", *f.grid2);
    EXPECT_EQ(f.grid2->columns()[1].width, designed);
    EXPECT_EQ(f.grid1->columns()[0].width, 99); // the other grid keeps its own
}

TEST(GridMenus, ItemsFollowRightsSelectionAndDeveloperMode)
{
    MenuFixture f;
    f.rights = {QStringLiteral("HTMLAKTAR")};
    QMenu* menu = f.menus->hazirla(*f.grid1, QStringLiteral("PopupGrid"));
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("ExceleAktar1"))->isVisible());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("HTMLyeAktar1"))->isVisible());
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("AlanAktar1"))->isVisible());
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("zelletir2"))->text(), QStringLiteral("Özelleştir"));
    f.developer = true;
    f.menus->hazirla(*f.grid1, QStringLiteral("PopupGrid"));
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("AlanAktar1"))->isVisible());

    QMenu* second = f.menus->hazirla(*f.grid1, QStringLiteral("PopupGrid2"));
    EXPECT_FALSE(second->findChild<QAction*>(QStringLiteral("TumunuSec1"))->isVisible());
    f.grid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    f.grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    f.run("PopupGrid2", "TumunuSec1", *f.grid1);
    EXPECT_EQ(f.grid1->selectionModel()->selectedRows().size(), 3);
    EXPECT_EQ(f.menus->hazirla(*f.grid1, QStringLiteral("Baska")), nullptr);

    // A right click pops up the grid's menu for that grid.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), f.grid2->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(f.grid2->viewport(), &click);
    EXPECT_EQ(f.menus->grid(), f.grid2);
    EXPECT_TRUE(f.menus->PopupGrid().isVisible());
    f.menus->PopupGrid().hide();
}

TEST(GridMenus, ExportsGoToTheTempFolderAndFieldsToAList)
{
    MenuFixture f;
    zv::test::UrlCatcher opened(QStringLiteral("file"));
    f.run("PopupGrid", "ExceleAktar1", *f.grid1);
    f.run("PopupGrid2", "MenuItem2", *f.grid1);
    ASSERT_EQ(opened.opened.size(), 2);
    EXPECT_EQ(opened.opened[0].toLocalFile(), zv::program::TempDizini() + QStringLiteral("Temp1.txt"));
    EXPECT_EQ(opened.opened[1].toLocalFile(), zv::program::TempDizini() + QStringLiteral("Temp.html"));

    // The developer's field list: one line per field with its column's title.
    QStringList asked;
    f.menus->girdi = [&](const QString& caption, const QString& prompt) -> std::optional<QString> {
        EXPECT_EQ(caption, QStringLiteral("KORVEDAN Zelvanor s1.02.01"));
        asked.append(prompt);
        return QStringLiteral("ISLEM|İşlemler|ISLEMLISTESI|İşlem/Liste|");
    };
    f.run("PopupGrid", "AlanAktar1", *f.grid1);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Grup Adı")});
    const QString path = zv::program::ProgramDizini() + QStringLiteral("İşlem-Liste.txt");
    const QString text = zv::text::fromCp1254(zv::test::readFileBytes(path));
    EXPECT_TRUE(text.startsWith(QStringLiteral("ISLEM|İşlemler|ISLEMLISTESI|İşlem/Liste|KOD|KOD|\r\n"
                                               "ISLEM|İşlemler|ISLEMLISTESI|İşlem/Liste|ADI|Adı|\r\n")));
    EXPECT_EQ(opened.opened.last().toLocalFile(), path);

    // Four questions when the answer is not a whole prefix.
    asked.clear();
    f.menus->girdi = [&](const QString&, const QString& prompt) -> std::optional<QString> {
        asked.append(prompt);
        return QStringLiteral("X");
    };
    f.run("PopupGrid", "AlanAktar1", *f.grid1);
    EXPECT_EQ(asked, (QStringList{"Grup Adı", "Grup Adı Display", "DataSet Adı", "DataSet Adı Display"}));
    EXPECT_TRUE(QFile::exists(zv::program::ProgramDizini() + QStringLiteral("X.txt")));
}

TEST(GridMenus, MarginCarriesTheGradient)
{
    MenuFixture f;
    QMenu* menu = f.menus->hazirla(*f.grid1, QStringLiteral("PopupGrid"));
    menu->resize(menu->sizeHint());
    const QImage image = menu->grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(2, image.height() - 1).blue() < 128, true);
}

// The band's text, written upwards from 20 pixels above the bottom, fits the
// menu of a user with few rights too.
TEST(GridMenus, TheMarginTextFitsAMenuOfFewItems)
{
    MenuFixture f;
    f.rights.clear();
    QMenu* menu = f.menus->hazirla(*f.grid1, QStringLiteral("PopupGrid"));
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 10000));
    QFont font(QStringLiteral("Arial"), 14);
    font.setBold(true);
    const QFontMetrics metrics(font);
    EXPECT_GE(menu->height(), metrics.horizontalAdvance(QStringLiteral("Zelvanor s1.02.01")) + 20);
    EXPECT_GE(menu->contentsMargins().left(), metrics.height());
    menu->hide();
}

} // namespace
