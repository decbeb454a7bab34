#pragma once

#include <QMetaObject>

class QWidget;

namespace zv::forms {

// The first widget of the given class enclosing the control (its parent, the
// parent's parent, ...); nullptr when the walk reaches the control's form first.
QWidget* KapsayanBul(const QWidget* control, const QMetaObject& widgetClass);

template <class T>
T* KapsayanBul(const QWidget* control)
{
    return static_cast<T*>(KapsayanBul(control, T::staticMetaObject));
}

// Makes every tab or stack page holding the control its container's current page,
// so that the control can be seen, then focuses the control when it is enabled and
// visible. Nothing happens without a control.
void SekmesiniGoster(QWidget* control);

} // namespace zv::forms
