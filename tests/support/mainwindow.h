#pragma once

#include "app/mainwindow/anaf.h"

#include <memory>

// The main window as the program shows it once the login is done, for tests
// that open forms inside it.
namespace zv::test {

enum class MainMenu { Classic, Tabbed };

// Shown at 1280x800 and active, with no start-up continuation waiting.
std::unique_ptr<mainwindow::TAnaF> showMainWindow(MainMenu menu = MainMenu::Classic);

// Closes the child windows, as before the main window goes.
void closeChildWindows(mainwindow::TAnaF& window);

} // namespace zv::test
