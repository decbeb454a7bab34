// The pictures of the image numbers: every number a menu, the window list or the
// SQL button asks for shows a picture of the program's own.
#include "app/forms/developer.h"
#include "app/forms/gridmenus.h"
#include "app/forms/programpictures.h"
#include "app/mainwindow/anaf.h"
#include "app/mainwindow/reportmenus.h"
#include "app/shell/ttaskmenuf.h"
#include "library/controls/imagelist.h"
#include "library/controls/kvformheader.h"
#include "library/controls/kvspeedbutton.h"
#include "tests/app/data/datamodulefixture.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

namespace {

using zv::mainwindow::TAnaF;

// The main window over fresh databases, with one account that has a web address.
class PicturesTest : public ::testing::Test
{
public:
    PicturesTest()
    {
        zv::app::D_Genel = &module.dm();
        module.execute(QStringLiteral("INSERT INTO HESAP (BLKODU, TANIM, WEB_URL) VALUES (1, 'Banka', 'http://b')"));
        window = std::make_unique<TAnaF>();
        zv::fb::Transaction transaction(module.dm().Ana_DB.attachment());
        window->HesapAdresleriDoldur(transaction);
    }
    ~PicturesTest() override
    {
        window.reset();
        zv::app::D_Genel = nullptr;
    }

    zv::app::test::ConnectedModule module;
    std::unique_ptr<TAnaF> window;
};

// The menu items that carry an image number, by their menu and name.
struct NumberedItem
{
    QString where;
    const QAction* item;
    int number;
};

void collect(const QList<QAction*>& items, const QString& where, QList<NumberedItem>& into)
{
    for (const QAction* item : items) {
        const QVariant number = item->property(zv::TKVFormHeader::imageIndexProperty);
        if (number.isValid() && number.toInt() >= 0)
            into.append({where + u'/' + item->objectName() + u'/' + item->text(), item, number.toInt()});
    }
}

TEST_F(PicturesTest, EveryImageNumberOfTheMenusGivesAPictureAndTheItemShowsIt)
{
    // The main menu's items (the commands on the bar too: the shortcut bar and
    // the main-menu page show their pictures) and the drop-down menus' items.
    QList<NumberedItem> items;
    collect(window->findChildren<QAction*>(), QStringLiteral("main menu"), items);
    std::set<const QAction*> inMenus;
    for (const QMenu* menu : window->findChildren<QMenu*>())
        for (const QAction* item : menu->actions())
            inMenus.insert(item);
    const auto* grids = window->findChild<zv::forms::GridMenuleri*>();
    ASSERT_NE(grids, nullptr);
    collect(grids->PopupGrid().actions(), QStringLiteral("PopupGrid"), items);
    collect(grids->PopupGrid2().actions(), QStringLiteral("PopupGrid2"), items);
    const auto* reports = window->findChild<zv::mainwindow::RaporBaglantisi*>();
    ASSERT_NE(reports, nullptr);
    collect(reports->PopupOzelRapor()->actions(), QStringLiteral("PopupOzelRapor"), items);

    std::set<int> numbers;
    std::set<QString> places;
    for (const NumberedItem& numbered : items) {
        numbers.insert(numbered.number);
        places.insert(numbered.where.section(u'/', 0, 0));
        const QPixmap picture = window->ImageLIST32().pixmap(numbered.number);
        EXPECT_FALSE(picture.isNull()) << numbered.number << " for " << numbered.where.toStdString();
        EXPECT_EQ(picture.size(), QSize(32, 32)) << numbered.where.toStdString();
        if (!numbered.where.startsWith(QStringLiteral("main menu")) || inMenus.contains(numbered.item))
            EXPECT_FALSE(numbered.item->icon().isNull()) << "the item shows it: " << numbered.where.toStdString();
    }
    EXPECT_EQ(places.size(), 4u) << "every menu was searched";
    EXPECT_GE(numbers.size(), 40u) << "the menus ask for the numbers of their items";
    EXPECT_TRUE(numbers.contains(245)) << "the account address carries its number";
}

TEST_F(PicturesTest, TheWindowListAndTheSqlButtonFindTheirPictures)
{
    EXPECT_FALSE(window->ImageLIST32().pixmap(zv::shell::TTaskMenuF::kDefaultImage).isNull());

    QWidget form;
    form.setObjectName(QStringLiteral("F_IslemF"));
    auto* statusBar = new QStatusBar(&form);
    (new QVBoxLayout(&form))->addWidget(statusBar);
    const zv::TKvSpeedButton* button = zv::forms::SqlDugmesiEkle(true, statusBar, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->imageList(), &window->ImageLIST16()) << "the main window's small pictures";
    EXPECT_FALSE(button->glyph().isNull());
    EXPECT_EQ(button->glyph().size(), QSize(16, 16));
}

TEST(ProgramPictures, EachNumberHasOnePictureAndTheListLeavesTheOthersEmpty)
{
    for (const int size : {32, 16}) {
        zv::ImageList list(QSize(size, size));
        zv::forms::ResimListesiDoldur(list);
        const auto numbers = size == 32 ? zv::forms::ResimNumaralari32() : zv::forms::ResimNumaralari16();
        std::set<int> numbered;
        for (const zv::forms::ResimNumarasi& picture : numbers) {
            EXPECT_TRUE(numbered.insert(picture.numara).second) << "number " << picture.numara << " twice";
            EXPECT_EQ(list.pixmap(picture.numara).size(), QSize(size, size)) << picture.ad;
        }
        EXPECT_EQ(list.count(), *numbered.rbegin() + 1);
        for (int i = 0; i < list.count(); ++i)
            if (!numbered.contains(i))
                EXPECT_TRUE(list.pixmap(i).isNull()) << i;
    }
    EXPECT_FALSE(zv::forms::AnaMenuArkaPlanResmi().isNull());
}

} // namespace
