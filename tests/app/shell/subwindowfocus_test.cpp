// A child window that follows only the focus changes that concern it: the focus
// coming into a window in the back still makes it the active one, the focus
// given to the window itself still goes on to a box of its form, and moving
// from box to box in the active window leaves its frame and title unpainted.
#include "app/shell/subwindowfocus.h"
#include "tests/support/settle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zv::test::settle;
using zv::test::waitUntil;

namespace {

// Counts the paints a widget gets outside the rectangle of `inside` (for a
// sub-window: of its frame and title bar, not of the form it holds).
class Paints : public QObject
{
public:
    explicit Paints(QWidget& widget, const QRect& inside = {})
        : m_inside(inside)
    {
        widget.installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !(static_cast<QPaintEvent*>(event)->region() - m_inside).isEmpty())
            ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    QRect m_inside;
};

struct Window
{
    QMdiSubWindow* sub = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

class SubWindowFocusTest : public ::testing::Test
{
protected:
    QMainWindow main;
    QMdiArea* area = new QMdiArea(&main);

    void SetUp() override
    {
        main.setCentralWidget(area);
        main.resize(900, 700);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    // A form with two boxes in its own sub-window, as the form opener puts it.
    Window open()
    {
        auto* form = new QWidget;
        auto* layout = new QVBoxLayout(form);
        Window w;
        w.first = new QLineEdit(form);
        w.second = new QLineEdit(form);
        layout->addWidget(w.first);
        layout->addWidget(w.second);
        w.sub = area->addSubWindow(form);
        zv::shell::OdakTakibiniSadelestir(*w.sub);
        w.sub->resize(300, 200);
        w.sub->show();
        settle();
        return w;
    }

    bool active(const Window& w) const
    {
        return area->activeSubWindow() == w.sub && w.sub->windowState().testFlag(Qt::WindowActive);
    }
};

TEST_F(SubWindowFocusTest, TheFocusComingIntoAWindowInTheBackMakesItTheActiveOne)
{
    const Window back = open();
    const Window front = open();
    area->setActiveSubWindow(front.sub);
    front.first->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return active(front); }));

    back.second->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(waitUntil([&] { return active(back); }));
    EXPECT_FALSE(front.sub->windowState().testFlag(Qt::WindowActive));
    EXPECT_EQ(QApplication::focusWidget(), back.second);

    front.second->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(waitUntil([&] { return active(front); }));
    EXPECT_FALSE(back.sub->windowState().testFlag(Qt::WindowActive));
}

TEST_F(SubWindowFocusTest, TheFocusGivenToTheWindowItselfGoesOnToItsForm)
{
    const Window back = open();
    const Window front = open();
    back.second->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return active(back); }));
    front.first->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return active(front); }));

    back.sub->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(waitUntil([&] {
        const QWidget* box = QApplication::focusWidget();
        return box == back.first || box == back.second;
    })) << "a box of the form takes the focus, not the window";
    EXPECT_TRUE(active(back));
}

TEST_F(SubWindowFocusTest, MovingFromBoxToBoxInTheActiveWindowLeavesItsFrameUnpainted)
{
    const Window w = open();
    w.first->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return active(w); }));
    settle();

    Paints frame(*w.sub, w.sub->widget()->geometry());
    Paints box(*w.second);
    w.second->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return box.count > 0; })) << "the box that took the focus is repainted";
    settle();
    EXPECT_EQ(frame.count, 0);
    EXPECT_TRUE(active(w));
}

} // namespace
