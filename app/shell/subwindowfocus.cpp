#include "app/shell/subwindowfocus.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QWidget>

namespace zv::shell {
namespace {

// The sub-window's own handler of the program's focus changes.
constexpr char kOdakYuvasi[] = "_q_processFocusChanged";

// Whether the sub-window is the active one of its area and knows it: its
// activation would change nothing.
bool zatenEtkin(const QMdiSubWindow& pencere)
{
    const QMdiArea* alan = pencere.mdiArea();
    return alan && alan->activeSubWindow() == &pencere && pencere.windowState().testFlag(Qt::WindowActive);
}

} // namespace

void OdakTakibiniSadelestir(QMdiSubWindow& pencere)
{
    // Where the handler cannot be taken over (another toolkit version), the
    // sub-window keeps following every change itself.
    const int yuva = pencere.metaObject()->indexOfSlot("_q_processFocusChanged(QWidget*,QWidget*)");
    if (yuva < 0
        || !QObject::disconnect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), &pencere,
                                SLOT(_q_processFocusChanged(QWidget*, QWidget*))))
        return;
    QObject::connect(qApp, &QApplication::focusChanged, &pencere, [p = &pencere](QWidget* eski, QWidget* yeni) {
        if (!yeni || (yeni != p && !p->isAncestorOf(yeni)))
            return;
        if (yeni != p && zatenEtkin(*p))
            return;
        QMetaObject::invokeMethod(p, kOdakYuvasi, Qt::DirectConnection, Q_ARG(QWidget*, eski), Q_ARG(QWidget*, yeni));
    });
}

} // namespace zv::shell
