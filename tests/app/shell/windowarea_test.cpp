// Child windows kept inside the main window's area: a window that stood inside
// stays inside when the area's room shrinks (the tab bar above it shows) and
// gets its place back when the room grows again, a least size given for placing
// yields to the room, and a window the user left hanging over an edge, sized or
// moved is left alone.
#include "app/shell/windowarea.h"
#include "tests/app/forms/formstest.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ostream>

using zv::forms::test::settle;

// Rectangles read as x,y widthxheight in a failure (found by the argument's
// namespace, so not in an unnamed one).
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

class WindowAreaTest : public ::testing::Test
{
protected:
    QMainWindow main;
    QWidget* central = new QWidget(&main);
    QWidget* bar = new QWidget(central); // stands in for the tab bar
    QMdiArea* area = new QMdiArea(central);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addWidget(area);
        bar->setFixedHeight(60);
        bar->hide();
        main.setCentralWidget(central);
        main.resize(800, 600);
        zv::shell::AlaniKoru(*area);
        main.show();
        settle();
    }

    QMdiSubWindow* open(const QRect& place)
    {
        QMdiSubWindow* window = area->addSubWindow(new QWidget);
        window->show();
        window->setGeometry(place);
        settle();
        return window;
    }

    QRect room() const { return area->viewport()->rect(); }
};

TEST_F(WindowAreaTest, WindowsThatStoodInsideStayInsideWhenTheRoomShrinks)
{
    const QSize full = room().size();
    // Filling the area, and one given a least size of the area's full height.
    QMdiSubWindow* filling = open(QRect(QPoint(0, 0), full));
    QMdiSubWindow* placed = open(QRect(QPoint(10, 0), QSize(300, full.height())));
    placed->setMinimumSize(200, full.height());
    // One the user left hanging over the right edge.
    QMdiSubWindow* hanging = open(QRect(full.width() - 50, 10, 200, 100));

    bar->show();
    settle();
    ASSERT_LT(room().height(), full.height());
    EXPECT_TRUE(room().contains(filling->geometry()));
    EXPECT_TRUE(room().contains(placed->geometry()));
    EXPECT_EQ(hanging->geometry(), QRect(full.width() - 50, 10, 200, 100));

    // The user's window hangs over the edge; closing it, the area needs no
    // scroll bars.
    hanging->close();
    settle();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

// When the room grows again (the tab bar goes), a window the area fitted takes
// back the size and place it had, as far as the room allows, however many
// times it was fitted in between; a window the user sized or moved after the
// fitting stays as the user left it.
TEST_F(WindowAreaTest, FittedWindowsGetTheirPlaceBackWhenTheRoomGrowsAgain)
{
    const QSize full = room().size();
    const QRect filling(QPoint(0, 0), full);
    const QRect low(20, full.height() - 150, 300, 150); // moved up by the fitting
    const QRect sized(QPoint(0, 0), full);
    const QRect moved(QPoint(0, 0), full);
    QMdiSubWindow* fillingWindow = open(filling);
    QMdiSubWindow* lowWindow = open(low);
    QMdiSubWindow* sizedWindow = open(sized);
    QMdiSubWindow* movedWindow = open(moved);

    bar->show();
    settle();
    ASSERT_LT(room().height(), full.height());
    ASSERT_TRUE(room().contains(lowWindow->geometry()));
    ASSERT_NE(lowWindow->geometry(), low);
    // The user sizes one and moves another while the bar shows.
    sizedWindow->resize(400, 300);
    movedWindow->move(30, 20);
    settle();
    const QRect sizedByUser = sizedWindow->geometry();
    const QRect movedByUser = movedWindow->geometry();

    // A smaller main window fits the windows again; the room grows part of the
    // way back: the window fills it.
    main.resize(main.width(), main.height() - 100);
    settle();
    bar->hide();
    settle();
    ASSERT_LT(room().height(), full.height());
    EXPECT_EQ(fillingWindow->geometry(), QRect(QPoint(0, 0), room().size()));

    // The whole room back: the place they had.
    main.resize(800, 600);
    settle();
    ASSERT_EQ(room().size(), full);
    EXPECT_EQ(fillingWindow->geometry(), filling);
    EXPECT_EQ(lowWindow->geometry(), low);
    EXPECT_EQ(sizedWindow->geometry(), sizedByUser);
    EXPECT_EQ(movedWindow->geometry(), movedByUser);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

TEST_F(WindowAreaTest, AWindowKeepsTheLeastSizeItsLayoutNeeds)
{
    QMdiSubWindow* window = open(QRect(QPoint(0, 0), room().size()));
    auto* layout = new QVBoxLayout(window->widget());
    auto* tall = new QWidget;
    tall->setMinimumHeight(room().height());
    layout->addWidget(tall);
    settle();
    bar->show();
    settle();
    EXPECT_GE(window->height(), window->minimumSizeHint().height());
    EXPECT_EQ(window->pos(), QPoint(0, 0)) << "it starts at the top left; the scroll bars reach the rest";
}

} // namespace
