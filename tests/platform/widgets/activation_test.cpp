#include "platform/widgets/activation.h"

#include "tests/support/settle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace zv::widgets {
namespace {

using zv::test::waitUntil;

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
        othersTurn = waitUntil([&] { return QApplication::activeWindow() == &other; });
        other.hide();
        nobodys = waitUntil([&] { return QApplication::activeWindow() == nullptr; });
        restoreActivation(&modal);
        modalsAgain = waitUntil([&] { return QApplication::activeWindow() == &modal; });
        modal.accept();
    });
    modal.exec();
    EXPECT_TRUE(othersTurn);
    EXPECT_TRUE(nobodys);
    EXPECT_TRUE(modalsAgain);
}

} // namespace
} // namespace zv::widgets
