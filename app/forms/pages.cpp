#include "app/forms/pages.h"

#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace zv::forms {
namespace {

// A form is a window of its own or a child window in the MDI area.
bool isForm(const QWidget* widget)
{
    return widget->isWindow() || qobject_cast<const QMdiSubWindow*>(widget);
}

void makeCurrent(QWidget* page)
{
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    if (!stack)
        return;
    // A tab widget keeps its tab bar in step only when it is asked itself.
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && tabs->indexOf(page) >= 0)
        tabs->setCurrentWidget(page);
    else
        stack->setCurrentWidget(page);
}

} // namespace

QWidget* KapsayanBul(const QWidget* control, const QMetaObject& widgetClass)
{
    if (!control)
        return nullptr;
    for (QWidget* widget = control->parentWidget(); widget; widget = widget->parentWidget()) {
        if (isForm(widget))
            return nullptr;
        if (widget->metaObject()->inherits(&widgetClass))
            return widget;
    }
    return nullptr;
}

void SekmesiniGoster(QWidget* control)
{
    if (!control)
        return;
    for (QWidget* widget = control; widget && !isForm(widget); widget = widget->parentWidget())
        makeCurrent(widget);
    if (control->isEnabled() && control->isVisibleTo(control->window()))
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace zv::forms
