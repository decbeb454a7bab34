#pragma once

#include <QStringList>

// What the program's command line (the program, then its parameters) asks for.
namespace zv::program {

// A first parameter "-sp" (in any case): the program starts without its splash
// window and without the background pictures of the main window and the menu page.
bool resimsizAcilis(const QStringList& arguments);

} // namespace zv::program
