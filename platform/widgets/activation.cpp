#include "platform/widgets/activation.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

namespace zv::widgets {

void restoreActivation(QWidget* parent)
{
    if (QApplication::activePopupWidget())
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A modal window still open (a dialog that showed a message) takes the
        // keyboard back once the closed window has left the screen, which
        // hands the keyboard to nobody.
        QTimer::singleShot(0, modal, [modal] {
            if (modal->isVisible() && QApplication::activeModalWidget() == modal && !QApplication::activePopupWidget())
                modal->activateWindow();
        });
        return;
    }
    if (QApplication::activeWindow())
        return;
    QWidget* target = parent ? parent->window() : nullptr;
    if (!target || !target->isVisible()) {
        target = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(top) && top->isVisible()) {
                target = top;
                break;
            }
    }
    if (target)
        target->activateWindow();
}

} // namespace zv::widgets
