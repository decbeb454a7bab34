#include "platform/widgets/activation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

namespace zv::widgets {
namespace {

// Waits until cond holds or a second has passed.
template <class Cond>
bool waitFor(Cond cond)
{
    QElapsedTimer clock;
    clock.start();
    while (!cond() && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

TEST(Activation, AModalWindowStillOpenTakesTheKeyboardBack)
{
    QDialog modal;
    bool othersTurn = false;
    bool nobodys = false;
    bool modalsAgain = false;
    QTimer::singleShot(0, &modal, [&] {
        // A window that the modal one opened takes the keyboard, then closes:
        // nobody has the keyboard.
        QWidget other;
        other.show();
        other.activateWindow();
        othersTurn = waitFor([&] { return QApplication::activeWindow() == &other; });
        other.hide();
        nobodys = waitFor([&] { return QApplication::activeWindow() == nullptr; });
        restoreActivation(&modal);
        modalsAgain = waitFor([&] { return QApplication::activeWindow() == &modal; });
        modal.accept();
    });
    modal.exec();
    EXPECT_TRUE(othersTurn);
    EXPECT_TRUE(nobodys);
    EXPECT_TRUE(modalsAgain);
}

} // namespace
} // namespace zv::widgets
