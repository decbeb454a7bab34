#include "app/shell/childwindow.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace zv::shell {

bool ChildFormKapat(QWidget& form)
{
    if (qobject_cast<QMdiSubWindow*>(&form))
        return form.close();
    if (auto* pencere = qobject_cast<QMdiSubWindow*>(form.parentWidget()))
        return pencere->close();
    return form.close();
}

void ChildFormKapatSonra(QWidget& form)
{
    QTimer::singleShot(0, &form, [f = &form] { ChildFormKapat(*f); });
}

} // namespace zv::shell
