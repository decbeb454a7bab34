#include "app/mainwindow/application.h"

#include "platform/core/guard.h"
#include "platform/widgets/qttranslations.h"

namespace zv::mainwindow {

ZelvanorApplication::ZelvanorApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's own texts (context menus, the key-sequence box) in Turkish too.
    widgets::installQtTranslations(QLocale(QLocale::Turkish, QLocale::Turkey));
}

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
