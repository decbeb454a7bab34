#include "app/mainwindow/application.h"
#include "app/startup/startup.h"

#include "platform/fb/client.h"
#include "platform/widgets/messagebox.h"

#include <QScopeGuard>

#include <exception>

int main(int argc, char** argv)
{
    // Its notify() hands every exception that leaves an event handler to the
    // main window's error handler.
    zv::mainwindow::ZelvanorApplication app(argc, argv);
    // The Firebird client ends its work before the exit handlers run: an engine
    // thread still running then (one ending a connection the server cut, for
    // one) would use what those handlers take down.
    const auto istemciyiKapat = qScopeGuard([] { zv::fb::shutdownClient(); });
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
