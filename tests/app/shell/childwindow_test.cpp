// Closing a child window: the sub-window that holds the form goes with it (and
// at once out of the area), a form that refuses stays with its window, and the
// later close waits for the event loop and skips a form that is gone by then.
#include "app/shell/childwindow.h"
#include "tests/app/forms/formstest.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

using zv::forms::test::settle;
using zv::shell::ChildFormKapat;
using zv::shell::ChildFormKapatSonra;

namespace {

// A form that frees itself when closed, or refuses while it keeps work.
class Form : public QWidget
{
public:
    Form() { setAttribute(Qt::WA_DeleteOnClose); }

    bool keepsWork = false;
    int closeAsked = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeAsked;
        event->setAccepted(!keepsWork);
    }
};

class ChildWindowTest : public ::testing::Test
{
protected:
    QMainWindow main;
    QMdiArea* area = new QMdiArea(&main);

    void SetUp() override
    {
        main.setCentralWidget(area);
        main.resize(800, 600);
        main.show();
    }

    // A form in its own sub-window, as the form opener puts it there.
    Form* open()
    {
        auto* form = new Form;
        QMdiSubWindow* window = area->addSubWindow(form);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        settle();
        return form;
    }
};

TEST_F(ChildWindowTest, TheFormsSubWindowClosesWithItAndLeavesTheAreaAtOnce)
{
    Form* first = open();
    Form* second = open();
    QPointer<QMdiSubWindow> window(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    QPointer<Form> form(second);

    EXPECT_TRUE(ChildFormKapat(*second));
    EXPECT_EQ(second->closeAsked, 1) << "the form is asked first";
    EXPECT_EQ(area->subWindowList().size(), 1) << "the area lists the window no more";
    settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow*>{qobject_cast<QMdiSubWindow*>(first->parentWidget())});
}

TEST_F(ChildWindowTest, AFormThatKeepsWorkStaysOpenWithItsWindow)
{
    Form* form = open();
    form->keepsWork = true;
    EXPECT_FALSE(ChildFormKapat(*form));
    settle();
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().first()->widget(), form);
    EXPECT_TRUE(form->isVisible());

    form->keepsWork = false;
    EXPECT_TRUE(ChildFormKapat(*area->subWindowList().first())) << "the sub-window itself closes alike";
    settle();
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(ChildWindowTest, TheLaterCloseWaitsForTheEventLoopAndSkipsAFormGoneByThen)
{
    QPointer<Form> form(open());
    ChildFormKapatSonra(*form);
    EXPECT_EQ(form->closeAsked, 0) << "the step that asked finishes first";
    EXPECT_EQ(area->subWindowList().size(), 1);
    settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());

    QPointer<Form> gone(open());
    ChildFormKapatSonra(*gone);
    delete gone->parentWidget();
    settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST(ChildWindowAlone, AWindowOutsideTheAreaClosesItself)
{
    QPointer<Form> form(new Form);
    form->show();
    EXPECT_TRUE(ChildFormKapat(*form));
    settle();
    EXPECT_TRUE(form.isNull());
}

} // namespace
