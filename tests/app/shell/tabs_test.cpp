#include "app/shell/childwindow.h"
#include "app/shell/kvjvtabmenu.h"
#include "library/controls/kvformheader.h"
#include "tests/app/forms/formstest.h"
#include "tests/app/shell/childform.h"

#include <QMainWindow>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using zv::forms::test::settle;
using zv::shell::TKvJvTabMenu;

namespace {

// A main window with a multiple-document area and the tab bar above it.
class TabsTest : public ::testing::Test
{
protected:
    QMainWindow main;
    QWidget* central = new QWidget(&main);
    TKvJvTabMenu* bar = new TKvJvTabMenu(central);
    QMdiArea* area = new QMdiArea(central);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(bar);
        layout->addWidget(area);
        main.setCentralWidget(central);
        bar->setMdiArea(area);
        bar->setMinVisibleTab(1);
        bar->SetActive(true);
        main.show();
    }

    // Opens a child window as the form opener does: a form with a header (or
    // none), shown in the area and registered with the bar.
    QMdiSubWindow* open(const QString& name, const QString& title, bool withHeader = true)
    {
        QWidget* form = zv::shell::test::childForm(name, title, withHeader);
        QMdiSubWindow* window = area->addSubWindow(form);
        window->show();
        bar->FormEkle(form);
        settle();
        return window;
    }

    QStringList captions() const
    {
        QStringList texts;
        for (int i = 0; i < bar->count(); ++i)
            texts << bar->tabText(i);
        return texts;
    }

    // Clicks a tab as the user does.
    void click(int index)
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        settle();
    }

    bool barShown() const { return bar->isVisibleTo(&main); }
};

TEST_F(TabsTest, TabsFollowTheWindowsBothWays)
{
    EXPECT_FALSE(barShown());
    QMdiSubWindow* list = open(QStringLiteral("K_IslemListeF"), QStringLiteral("İşlem Listesi"));
    EXPECT_TRUE(barShown());
    QMdiSubWindow* record = open(QStringLiteral("K_IslemF"), QStringLiteral("İşlem Kaydı"));
    EXPECT_EQ(captions(), QStringList({QStringLiteral("İşlem Listesi"), QStringLiteral("İşlem Kaydı")}));
    EXPECT_EQ(bar->currentIndex(), 1);

    // Clicking a tab brings its window forward.
    click(0);
    EXPECT_EQ(area->activeSubWindow(), list);
    // Activating a window selects its tab.
    area->setActiveSubWindow(record);
    settle();
    EXPECT_EQ(bar->currentIndex(), 1);

    // A minimised window is restored from its tab.
    list->showMinimized();
    settle();
    click(0);
    EXPECT_FALSE(list->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), list);

    // A hidden window keeps its tab; a closed one loses it.
    record->hide();
    settle();
    EXPECT_EQ(bar->count(), 2);
    list->close();
    settle();
    EXPECT_EQ(captions(), QStringList({QStringLiteral("İşlem Kaydı")}));
    EXPECT_EQ(bar->formAt(0), record->widget());
    record->close();
    settle();
    EXPECT_EQ(bar->count(), 0);
    EXPECT_FALSE(barShown());
}

TEST_F(TabsTest, CloseButtonClosesTheWindowOfItsTab)
{
    open(QStringLiteral("A"), QStringLiteral("Birinci"));
    QMdiSubWindow* second = open(QStringLiteral("B"), QStringLiteral("İkinci"));
    emit bar->tabCloseRequested(0);
    settle();
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow*>({second}));
    EXPECT_EQ(captions(), QStringList({QStringLiteral("İkinci")}));
}

TEST_F(TabsTest, CaptionsAreCutAndFollowTheHeader)
{
    const QString forty = QStringLiteral("Müşteri Hareketleri ve Tahsilat Analizi.");
    ASSERT_EQ(forty.size(), 40);
    QMdiSubWindow* window = open(QStringLiteral("K_AnalizF"), forty);
    EXPECT_EQ(captions(), QStringList({forty.left(27) + QStringLiteral("...")}));

    zv::TKVFormHeader* header = zv::shell::formHeader(window->widget());
    ASSERT_NE(header, nullptr);
    header->setTitle(QStringLiteral("Kayıt 12"));
    EXPECT_EQ(captions(), QStringList({QStringLiteral("Kayıt 12")}));
}

TEST_F(TabsTest, WindowsWithoutHeaderOrWhileOffGetNoTab)
{
    open(QStringLiteral("Baslıksız"), QString(), false);
    EXPECT_EQ(bar->count(), 0);

    open(QStringLiteral("A"), QStringLiteral("Birinci"));
    bar->SetActive(false);
    EXPECT_EQ(bar->count(), 0);
    EXPECT_FALSE(barShown());
    open(QStringLiteral("B"), QStringLiteral("İkinci"));
    EXPECT_EQ(bar->count(), 0);

    // Switched on again it starts empty; windows opened from then on get tabs.
    bar->SetActive(true);
    EXPECT_EQ(bar->count(), 0);
    open(QStringLiteral("C"), QStringLiteral("Üçüncü"));
    EXPECT_EQ(captions(), QStringList({QStringLiteral("Üçüncü")}));
}

TEST_F(TabsTest, TwoWindowsOfOneFormEachHaveTheirTab)
{
    QMdiSubWindow* first = open(QStringLiteral("K_IslemF"), QStringLiteral("İşlem 1"));
    QMdiSubWindow* second = open(QStringLiteral("K_IslemF"), QStringLiteral("İşlem 2"));
    EXPECT_EQ(captions(), QStringList({QStringLiteral("İşlem 1"), QStringLiteral("İşlem 2")}));
    click(0);
    EXPECT_EQ(area->activeSubWindow(), first);
    first->close();
    settle();
    EXPECT_EQ(bar->formAt(0), second->widget());
}

// The main menu (maximised, no header, no tab) was opened first; whichever way
// a window goes, the window in front is the one whose tab is marked.
TEST_F(TabsTest, AfterAClosedWindowTheWindowOfTheMarkedTabIsInFront)
{
    QMdiSubWindow* menu = open(QStringLiteral("K_KisayolCubuguF"), QString(), false);
    menu->showMaximized();
    open(QStringLiteral("A"), QStringLiteral("Birinci"));
    QMdiSubWindow* second = open(QStringLiteral("B"), QStringLiteral("İkinci"));
    QMdiSubWindow* third = open(QStringLiteral("C"), QStringLiteral("Üçüncü"));
    const auto marked = [this] { return zv::shell::subWindowOf(area, bar->formAt(bar->currentIndex())); };

    // The window in front closes.
    click(1);
    ASSERT_EQ(area->activeSubWindow(), second);
    second->close();
    settle();
    ASSERT_EQ(bar->count(), 2);
    EXPECT_NE(area->activeSubWindow(), menu);
    EXPECT_EQ(area->activeSubWindow(), marked());

    // A window closes through its tab's button.
    emit bar->tabCloseRequested(bar->indexOfForm(third->widget()));
    settle();
    ASSERT_EQ(bar->count(), 1);
    EXPECT_EQ(area->activeSubWindow(), marked());
}

// A day at the counter: the transaction menu opens a transaction window from a
// tile while others are open; when that window closes (its save, Esc, its
// tab's button, its own close button), the menu comes forward again, not the
// window whose tab stands beside the closed one.
TEST_F(TabsTest, AClosedWindowGivesWayToTheWindowWorkedInBefore)
{
    open(QStringLiteral("K_IslemF"), QStringLiteral("İşlem 1"));
    QMdiSubWindow* menu = open(QStringLiteral("K_IslemMenuF"), QStringLiteral("İşlem Menüsü"));
    open(QStringLiteral("K_IslemF"), QStringLiteral("İşlem 2"));
    const auto front = [this] { return area->activeSubWindow(); };
    const auto fromTheMenu = [&] {
        click(bar->indexOfForm(menu->widget()));
        EXPECT_EQ(front(), menu);
        return open(QStringLiteral("K_IslemF"), QStringLiteral("Yeni İşlem"));
    };
    const std::vector<std::pair<const char*, std::function<void(QMdiSubWindow*)>>> closings = {
        {"the form closes itself", [](QMdiSubWindow* w) { zv::shell::ChildFormKapat(*w->widget()); }},
        {"its tab's close button",
         [this](QMdiSubWindow* w) { emit bar->tabCloseRequested(bar->indexOfForm(w->widget())); }},
        {"its own close button", [](QMdiSubWindow* w) { w->close(); }},
    };
    for (const auto& [how, closing] : closings) {
        QMdiSubWindow* record = fromTheMenu();
        ASSERT_EQ(front(), record) << how;
        closing(record);
        settle();
        EXPECT_EQ(front(), menu) << how;
        EXPECT_EQ(bar->formAt(bar->currentIndex()), menu->widget()) << how;
    }

    // A window closed behind the one in front leaves the front alone.
    QMdiSubWindow* record = fromTheMenu();
    zv::shell::ChildFormKapat(*menu->widget());
    settle();
    EXPECT_EQ(front(), record);
}

// Without the tab bar the area alone decides no better: the window worked in
// before comes forward all the same.
TEST_F(TabsTest, WithTheBarOffTheWindowWorkedInBeforeComesForward)
{
    bar->SetActive(false);
    QMdiSubWindow* menu = open(QStringLiteral("K_IslemMenuF"), QStringLiteral("İşlem Menüsü"));
    QMdiSubWindow* first = open(QStringLiteral("K_IslemF"), QStringLiteral("İşlem 1"));
    open(QStringLiteral("K_IslemF"), QStringLiteral("İşlem 2"));
    area->setActiveSubWindow(menu);
    settle();
    QMdiSubWindow* record = open(QStringLiteral("K_IslemF"), QStringLiteral("Yeni İşlem"));
    zv::shell::ChildFormKapat(*record->widget());
    settle();
    EXPECT_EQ(area->activeSubWindow(), menu);

    // A minimised window is passed over.
    area->setActiveSubWindow(first);
    settle();
    menu->showMinimized();
    area->setActiveSubWindow(first);
    QMdiSubWindow* another = open(QStringLiteral("K_IslemF"), QStringLiteral("Yeni İşlem"));
    zv::shell::ChildFormKapat(*another->widget());
    settle();
    EXPECT_EQ(area->activeSubWindow(), first);
}

TEST_F(TabsTest, PicturesComeFromTheSourceWhenSwitchedOn)
{
    zv::ImageList source(QSize(32, 32));
    QPixmap red(32, 32);
    red.fill(Qt::red);
    source.add(QPixmap(32, 32));
    source.add(red);
    bar->SetActive(false);
    zv::shell::KvJVTabMENUAyarla(*bar, &source);
    bar->SetActive(true);
    ASSERT_EQ(bar->images().count(), 2);
    QMdiSubWindow* window = open(QStringLiteral("A"), QStringLiteral("Birinci"));
    EXPECT_TRUE(bar->tabIcon(0).isNull());
    zv::shell::formHeader(window->widget())->setImageIndex(1);
    EXPECT_EQ(bar->tabIcon(0).pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
}

} // namespace
