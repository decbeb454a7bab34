#include "platform/widgets/activation.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace zv::widgets {

void restoreActivation(QWidget* parent)
{
    if (QApplication::activeWindow() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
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
