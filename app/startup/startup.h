#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zv::app {
class TD_Genel;
}
namespace zv::mainwindow {
class TAnaF;
}

// The program's entry: the steps from the client check to the event loop.
namespace zv::startup {

// The application title until the first login replaces it.
inline const QString kProgramBasligi = QStringLiteral("KORVEDAN Zelvanor");

// What the start made; it lives until the event loop ends and goes in reverse
// order of creation: the main window first, then the data module.
struct Program
{
    std::unique_ptr<app::TD_Genel> D_Genel;
    std::unique_ptr<mainwindow::TAnaF> AnaF;
    bool splashGosterildi = false;
};

// The main window: its creation prepares the settings, the error handler and the
// window; its first activation runs the login and the rest of the start-up.
std::unique_ptr<mainwindow::TAnaF> AnaPencereOlustur();

// True when the client library loads with every function the program calls.
bool istemciKutuphanesiCevapVeriyor();

// The look every window of the program has: the application's style (rows
// tall enough for Turkish capitals, edit panels drawn once and copied) and
// the display formats of dates and numbers. Set by the start; a benchmark
// that measures the windows as the user meets them sets it too.
void GorunumuKur();

// The steps before the event loop: the client checks, the title, the shipped
// files, the splash while the data module and the main window are made.
// Nothing when a check stops the start (the user has been told).
std::optional<Program> ProgramiHazirla(const QStringList& arguments);

// The entry: prepares the program, shows the main window and runs the event
// loop until it ends; answers the process's exit code.
int ProgramiCalistir();

} // namespace zv::startup
