#pragma once

#include <QApplication>

namespace zv::mainwindow {

// The program's application object. Exceptions must not cross Qt's event loop:
// notify() catches every exception that an event handler lets out and hands it
// to the installed error handler (zv::handleException), then carries on.
class ZelvanorApplication : public QApplication
{
    Q_OBJECT

public:
    ZelvanorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zv::mainwindow
