#include "app/mainwindow/application.h"
#include "app/startup/startup.h"

#include "platform/widgets/messagebox.h"

#include <exception>

int main(int argc, char** argv)
{
    // Its notify() hands every exception that leaves an event handler to the
    // main window's error handler.
    zv::mainwindow::ZelvanorApplication app(argc, argv);
    try {
        return zv::startup::ProgramiCalistir();
    } catch (const std::exception& error) {
        // A failure while the data module or the main window is made: nothing
        // handles errors yet, so the start ends with the error's text.
        zv::widgets::MessageBoxRequest request;
        request.icon = QMessageBox::Critical;
        request.caption = zv::startup::kProgramBasligi;
        request.text = QString::fromUtf8(error.what());
        zv::widgets::showMessageBox(request);
        return 1;
    }
}
