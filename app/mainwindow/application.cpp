#include "app/mainwindow/application.h"

#include "platform/core/guard.h"

namespace zv::mainwindow {

ZelvanorApplication::ZelvanorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{}

bool ZelvanorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        zv::handleException(std::current_exception());
        return false;
    }
}

} // namespace zv::mainwindow
