/*
 * Builds the main window that form tests work in and removes its child windows again, with the
 * event loop settled after each so that no posted event is left for the test's next step.
 */
#include "tests/support/mainwindow.h"

#include "app/shell/kvjvtabmenu.h"
#include "tests/support/settle.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zv::test {

std::unique_ptr<mainwindow::TAnaF> showMainWindow(MainMenu menu)
{
    auto window = std::make_unique<mainwindow::TAnaF>();
    window->setArguments({QStringLiteral("zelvanor")});
    window->BaslangicBekliyor = false;
    if (menu == MainMenu::Tabbed)
        window->KvJVTabMENU()->SetActive(true);
    window->resize(1280, 800);
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
    return window;
}

void closeChildWindows(mainwindow::TAnaF& window)
{
    // The list is a copy, so deleting a child does not disturb the loop.
    for (QMdiSubWindow* child : window.mdiArea()->subWindowList())
        delete child;
    settle();
}

} // namespace zv::test
