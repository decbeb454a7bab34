/*
 * Checks pop-up notifications at two levels: the grid that hands out screen cells, and the
 * component that grows, shows, queues and closes pop-ups in those cells. The grid belongs to the
 * whole process, so the grid tests clear it at start and end, while the fixture's tests rely on a
 * destroyed component giving its cells back. The fixture also swaps the sound player for a
 * recorder. Growing, shrinking and queueing are driven by timers and are waited for, whereas the
 * effect of a click is checked straight after it.
 */
#include "services/notify/kvnotify.h"
#include "services/notify/wavsound.h"

#include "tests/support/settle.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zv::notify;

// Slots are {row, column} counted from 1, with row 1 at the bottom and column 1 at the right. Only
// whole cells count: 738 / 120 gives 6 rows and 1024 / 200 gives 5 columns.
TEST(NotifySlots, StackInTheRightmostColumnFromTheBottom)
{
    clearSlots();
    const QRect area(0, 0, 1024, 738);
    EXPECT_EQ(usableRows(area, 120), 6);
    EXPECT_EQ(usableColumns(area, 200), 5);

    const NotifySlot first = takeFreeSlot(6, 5);
    const NotifySlot second = takeFreeSlot(6, 5);
    EXPECT_EQ(first, (NotifySlot{1, 1}));
    EXPECT_EQ(second, (NotifySlot{2, 1}));
    // x is 1024 - column * 200 and y is 738 - (row - 1) * 120, so {2, 1} gives 824 and 618.
    EXPECT_EQ(slotBottomLeft(area, 200, 120, first), QPoint(824, 738));
    EXPECT_EQ(slotBottomLeft(area, 200, 120, second), QPoint(824, 618));
    EXPECT_EQ(slotBottomLeft(area, 200, 120, NotifySlot{1, 2}), QPoint(624, 738));

    // A freed cell is the first one found again.
    freeSlot(first);
    EXPECT_FALSE(slotTaken(first));
    EXPECT_EQ(takeFreeSlot(6, 5), first);
    // A full column moves on to the next one.
    for (int i = 0; i < 4; ++i)
        takeFreeSlot(6, 5);
    // Rows 1 and 2 were taken before the loop and its four calls took rows 3 to 6, so column 1 is
    // full here.
    EXPECT_EQ(takeFreeSlot(6, 5), (NotifySlot{1, 2}));
    clearSlots();
}

TEST(NotifySlots, NeverLeaveTheGrid)
{
    clearSlots();
    // A huge work area offers more cells than the grid has: the grid's 4096
    // cells are handed out, then none.
    for (int i = 0; i < kSlotGridSize * kSlotGridSize; ++i)
        ASSERT_TRUE(takeFreeSlot(1000, 1000).valid()) << i;
    // A full grid still returns a slot, but one whose valid() is false, so a caller has to test it
    // before placing anything.
    EXPECT_FALSE(takeFreeSlot(1000, 1000).valid());
    EXPECT_TRUE(slotTaken({64, 64}));
    // Row 65 lies past the last row; a slot outside the grid reads as not taken.
    EXPECT_FALSE(slotTaken({65, 1}));
    freeSlot({65, 65}); // ignored
    freeSlot({0, 0});
    clearSlots();
    EXPECT_FALSE(slotTaken({64, 64}));
}

// Counts a widget's move events and those that came on another thread.
struct MoveWatcher : QObject
{
    // Returning false passes the event on to the widget, so watching does not change how the
    // pop-up behaves.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            ++moves;
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++otherThread;
        }
        return false;
    }
    int moves = 0;
    int otherThread = 0;
};

class Notify : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder captures this fixture, so the previous player has to be put back before the
        // fixture goes away.
        previousPlayer = setSoundPlayer([this](const QString& file) { sounds << file; });
        notify = std::make_unique<TKvNotify>();
        notify->setNotifyWidth(200);
        notify->setNotifyHeight(40);
    }
    void TearDown() override
    {
        // The component goes first, while the recorder is still installed, so a sound played on
        // its way out could not reach the real player.
        notify.reset();
        setSoundPlayer(previousPlayer);
    }

    SoundPlayer previousPlayer;
    QStringList sounds;
    std::unique_ptr<TKvNotify> notify;
};

TEST_F(Notify, PopupsGrowInTheirSlotsShowAndGoAway)
{
    EXPECT_TRUE(notify->queueTimer().isActive());
    EXPECT_EQ(notify->queueTimer().interval(), 10000);
    EXPECT_FALSE(notify->animationTimer().isActive());

    // The fourth argument is the display time and the last one the sound. An empty sound name
    // plays nothing, so two pop-ups leave one entry in the recorder.
    notify->ShowNotify("Başlık", "Birinci", "id1", 60, 0, 0, false, ":/ses.wav");
    notify->ShowNotify("Başlık", "İkinci", "id2", 60, 255, 0, false, {});
    EXPECT_EQ(sounds, QStringList{":/ses.wav"});
    ASSERT_EQ(notify->popups().size(), 2u);
    EXPECT_EQ(notify->openCount(), 2);
    EXPECT_TRUE(notify->animationTimer().isActive());

    TNotifyForm* first = notify->popups()[0];
    TNotifyForm* second = notify->popups()[1];
    // Every move and resize of a pop-up happens on the interface thread.
    MoveWatcher watcher;
    // Installed after ShowNotify, so only the moves that follow that call are counted.
    first->installEventFilter(&watcher);
    EXPECT_EQ(notify->animationTimer().thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(first->slot(), (NotifySlot{1, 1}));
    EXPECT_EQ(second->slot(), (NotifySlot{2, 1}));
    EXPECT_TRUE(slotTaken({1, 1}));
    EXPECT_TRUE(slotTaken({2, 1}));
    EXPECT_TRUE(first->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(first->findChild<QLabel*>("LabelNotify")->text(), "Birinci");
    EXPECT_EQ(first->toolTip(), "id1");
    EXPECT_FALSE(first->findChild<QPushButton*>("ButtonSecenek")->isVisibleTo(first));

    // Growing upwards from the slot's bottom edge.
    const QRect area = TKvNotify::workArea();
    EXPECT_EQ(first->animatedHeight(), 0);
    EXPECT_EQ(first->state(), TNotifyForm::Growing);
    ASSERT_EVENTUALLY(first->state() == TNotifyForm::Showing);
    // QRect's right() and bottom() lie one pixel inside the real edge, hence the + 1. The second
    // pop-up sits one height of 40 above the first, so its top is 80 above the bottom edge.
    EXPECT_EQ(first->geometry(), QRect(area.right() + 1 - 200, area.bottom() + 1 - 40, 200, 40));
    EXPECT_EQ(second->geometry(), QRect(area.right() + 1 - 200, area.bottom() + 1 - 80, 200, 40));
    // The bottom edge stays put while the height grows, so each growing step has to move the top
    // edge up as well.
    EXPECT_GE(watcher.moves, 9);
    EXPECT_EQ(watcher.otherThread, 0);

    // After the display time both shrink away, close and free their slots.
    ASSERT_EVENTUALLY(notify->openCount() == 0);
    // The list has let go of both pop-ups, so the pointers first and second must not be used from
    // here on.
    EXPECT_TRUE(notify->popups().empty());
    EXPECT_FALSE(slotTaken({1, 1}));
    EXPECT_FALSE(slotTaken({2, 1}));
    EXPECT_FALSE(notify->animationTimer().isActive());
}

TEST_F(Notify, BeyondMaxNotifyWaitsInTheQueue)
{
    notify->setMaxNotify(2);
    // The default interval of 10000 ms would make the waits below far too long.
    notify->queueTimer().setInterval(50);
    notify->ShowNotify("A", "1", "1", -1, 0, 0, false, {});
    notify->ShowNotify("A", "2", "2", -1, 0, 0, false, {});
    notify->ShowNotify("A", "3", "3", -1, 0, 0, false, "x.wav");
    EXPECT_EQ(notify->openCount(), 2);
    EXPECT_EQ(notify->queuedCount(), 1);
    // A queued pop-up is silent; its sound is played when it is shown.
    EXPECT_TRUE(sounds.isEmpty());

    // The queue timer finds no room while both stay open.
    const QSignalSpy queueTicks(&notify->queueTimer(), &QTimer::timeout);
    ASSERT_EVENTUALLY(queueTicks.count() >= 2);
    EXPECT_EQ(notify->queuedCount(), 1);

    notify->popups()[0]->close();
    ASSERT_EVENTUALLY(notify->queuedCount() == 0);
    ASSERT_EQ(notify->openCount(), 2);
    // Closing the first pop-up moved "2" to index 0, and the one from the queue was added behind
    // it.
    EXPECT_EQ(notify->popups()[1]->clickId(), "3");
    // It took the slot the closed one freed.
    EXPECT_EQ(notify->popups()[1]->slot(), (NotifySlot{1, 1}));
    EXPECT_EQ(sounds, QStringList{"x.wav"});
}

TEST_F(Notify, WithoutDelayAPopupStaysUntilItsTextIsClicked)
{
    QMenu menu;
    // The menu is set before the pop-up is made, and the pop-up asks for the option button with
    // its seventh argument, true.
    notify->setPopupMenu(&menu);
    QSignalSpy clicks(notify.get(), &TKvNotify::KvNotifyClick);
    notify->ShowNotify("Haber", "Tıklayın", "tık-7", -1, 0, 0, true, {});
    TNotifyForm* popup = notify->popups().at(0);
    EXPECT_TRUE(popup->findChild<QPushButton*>("ButtonSecenek")->isVisibleTo(popup));

    ASSERT_EVENTUALLY(popup->state() == TNotifyForm::Showing);
    const QSignalSpy steps(&notify->animationTimer(), &QTimer::timeout);
    ASSERT_EVENTUALLY(steps.count() >= 5) << "the animation steps on";
    EXPECT_EQ(popup->state(), TNotifyForm::Showing);
    // With a display time of -1 the shown time is not counted, so it stays at 0 although the
    // animation timer keeps ticking.
    EXPECT_EQ(popup->shownMs(), 0);
    EXPECT_EQ(notify->openCount(), 1);

    QTest::mouseClick(popup->findChild<QLabel*>("LabelNotify"), Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1);
    // The signal carries the pop-up first and its click id second.
    EXPECT_EQ(clicks[0][1].toString(), "tık-7");
    EXPECT_EQ(clicks[0][0].value<QObject*>(), popup);
    EXPECT_EQ(notify->openCount(), 0);
    EXPECT_FALSE(slotTaken({1, 1}));
    EXPECT_FALSE(notify->animationTimer().isActive());
}

TEST_F(Notify, TheClosePictureClosesWithoutAClick)
{
    QSignalSpy clicks(notify.get(), &TKvNotify::KvNotifyClick);
    notify->ShowNotify("A", "B", "C", -1, 0, 0, false, {});
    QTest::mouseClick(notify->popups().at(0)->findChild<QLabel*>("Image1"), Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_EQ(notify->openCount(), 0);
    EXPECT_TRUE(notify->popups().empty());
}

TEST_F(Notify, DestroyingTheComponentFreesItsPopupsAndSlots)
{
    notify->ShowNotify("A", "1", "1", -1, 0, 0, false, {});
    notify->ShowNotify("A", "2", "2", -1, 0, 0, false, {});
    QPointer<TNotifyForm> popup = notify->popups().at(1);
    notify.reset();
    // Checked without running the event loop: the pop-up has to be deleted within the component's
    // destructor, not later.
    EXPECT_TRUE(popup.isNull());
    EXPECT_FALSE(slotTaken({1, 1}));
    EXPECT_FALSE(slotTaken({2, 1}));
}

} // namespace
