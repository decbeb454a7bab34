#include "app/shell/k_mesajf.h"
#include "app/shell/k_panelformf.h"
#include "app/shell/ttaskmenuf.h"
#include "library/controls/datasetaction.h"
#include "tests/app/forms/formstest.h"
#include "tests/app/shell/childform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using zv::forms::test::settle;
using zv::shell::TTaskMenuF;

namespace {

void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(target, &event);
}

void altPress(QWidget* target, Qt::Key letter)
{
    sendKey(target, QEvent::KeyPress, letter, Qt::AltModifier);
}

void altRelease(QWidget* target)
{
    sendKey(target, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
}

struct ModalWatch
{
    bool finished = false;
    bool seen = false; // whether a modal window came at all
};

// Runs the step on the modal window once it is up (waiting for it a few rounds
// of the event loop), and closes it should the step leave it open.
std::shared_ptr<ModalWatch> onModal(std::function<void(QWidget*)> step, std::shared_ptr<ModalWatch> watch = {},
                                    int rounds = 20)
{
    if (!watch)
        watch = std::make_shared<ModalWatch>();
    QTimer::singleShot(0, [step = std::move(step), watch, rounds]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && rounds > 0) {
            onModal(std::move(step), watch, rounds - 1);
            return;
        }
        watch->finished = true;
        watch->seen = modal != nullptr;
        if (!modal)
            return;
        step(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    return watch;
}

// Child windows with headers, activated in the order opened (the last is current).
class SwitcherTest : public ::testing::Test
{
protected:
    QMainWindow main;
    QMdiArea* area = new QMdiArea(&main);
    QList<QMdiSubWindow*> windows;

    void SetUp() override
    {
        main.setCentralWidget(area);
        main.show();
    }

    void open(const QString& title, bool withHeader = true)
    {
        QMdiSubWindow* window = area->addSubWindow(zv::shell::test::childForm(QString(), title, withHeader));
        window->show();
        area->setActiveSubWindow(window);
        windows << window;
        settle();
    }

    static QStringList rows(const TTaskMenuF& switcher)
    {
        QStringList texts;
        for (int row = 0; row < switcher.rowCount(); ++row)
            texts << switcher.rowText(row);
        return texts;
    }
};

TEST_F(SwitcherTest, AltKeysCycleAndReleasingAltChooses)
{
    open(QStringLiteral("Birinci"));
    open(QStringLiteral("Başlıksız"), false);
    open(QStringLiteral("İkinci"));
    open(QStringLiteral("Üçüncü"));

    TTaskMenuF switcher(*area, nullptr, &main);
    switcher.show();
    EXPECT_EQ(switcher.windowTitle(), QStringLiteral("Zelvanor Pencere Yoneticisi"));
    EXPECT_EQ(rows(switcher),
              QStringList({QStringLiteral("Üçüncü"), QStringLiteral("İkinci"), QStringLiteral("Birinci")}));
    EXPECT_EQ(switcher.currentRow(), 1); // the window used before the current one
    QWidget* list = switcher.findChild<QWidget*>(QStringLiteral("ListView1"));
    ASSERT_NE(list, nullptr);
    altPress(list, Qt::Key_A);
    EXPECT_EQ(switcher.currentRow(), 2);
    altPress(list, Qt::Key_A);
    EXPECT_EQ(switcher.currentRow(), 0);
    altPress(list, Qt::Key_Z);
    EXPECT_EQ(switcher.currentRow(), 2);
    altRelease(list);
    EXPECT_FALSE(switcher.isVisible());
    EXPECT_EQ(switcher.tag(), 2);
    // The row's own window, although a window without a header stands between.
    EXPECT_EQ(switcher.chosenWindow(), windows[0]);
}

TEST_F(SwitcherTest, PressingAOnceMoreWithThreeWindowsActivatesTheThirdRow)
{
    open(QStringLiteral("Birinci"));
    windows[0]->showMinimized();
    open(QStringLiteral("İkinci"));
    open(QStringLiteral("Üçüncü"));
    onModal([](QWidget* modal) {
        QWidget* list = modal->findChild<QWidget*>(QStringLiteral("ListView1"));
        altPress(list, Qt::Key_A);
        altRelease(list);
    });
    zv::shell::PencereYoneticisi(*area, nullptr, &main);
    settle();
    EXPECT_EQ(area->activeSubWindow(), windows[0]);
    EXPECT_FALSE(windows[0]->isMinimized());
}

TEST_F(SwitcherTest, DoesNothingWithOneWindow)
{
    open(QStringLiteral("Birinci"));
    const auto watch = onModal([](QWidget*) {});
    zv::shell::PencereYoneticisi(*area, nullptr, &main);
    while (!watch->finished)
        QCoreApplication::processEvents();
    EXPECT_FALSE(watch->seen);
    EXPECT_EQ(area->activeSubWindow(), windows[0]);
}

TEST(MessageWindowTest, ShowsTheTextAndEnterEmptiesAndClosesIt)
{
    zv::shell::TK_MesajF window;
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QString text = QStringLiteral("----\nIslem_Q\nSELECT * FROM ISLEM");
    window.MesajYaz(text);
    window.show();
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(window.text(), text);
    sendKey(memo, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.text(), QString());

    window.MesajYaz(text);
    onModal([](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("BtnTamam"))->click(); });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(window.text(), QString());
}

TEST(PanelFormTest, KapatClosesAndTheSecondListStartsEmpty)
{
    zv::shell::TK_PanelFormF frame;
    EXPECT_TRUE(frame.actionList2().actions().isEmpty());
    ASSERT_EQ(frame.actionList1().actions().size(), 1);
    QAction* kapat = frame.actionList1().actions().front();
    EXPECT_EQ(kapat->shortcut(), QKeySequence(Qt::Key_Escape));
    bool closed = false;
    QTimer::singleShot(0, &frame, [&frame, kapat, &closed] {
        EXPECT_TRUE(frame.isVisible());
        kapat->trigger();
        closed = !frame.isVisible();
    });
    EXPECT_EQ(frame.exec(), QDialog::Rejected);
    EXPECT_TRUE(closed);
}

} // namespace
